// Sound effects and music: the table of named effects (T_Sound_Player with
// its T_Sound entries), the music player (T_MusicaStream), and the sound
// start-up that opens the audio device.
//
// Effects are loaded once from the game folder (each decoded the first time
// it is played) and played by identifier with PlaySfx; every playing gets a
// new channel, so an effect can overlap itself. One music track is streamed
// at a time and played once. Both volumes come from the current profile
// whenever a sound or track starts and whenever the volume sliders call
// UpdateVolume.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio.h"
#include "render/object.h"

// One row of the effect table: the identifier PlaySfx takes and its file.
struct SoundEffectEntry {
  const char* id;
  const char* file;
};
inline constexpr int kSoundEffectCount = 19;
inline constexpr std::array<SoundEffectEntry, kSoundEffectCount> kSoundEffects = {{
    {"Boton", "Boton.ogg"},
    {"Comprar", "Comprar.ogg"},
    {"Exito Carita", "ExitoCarita.ogg"},
    {"Simbolos", "Simbolos.ogg"},
    {"Coinc-Niv1", "Coinc-Niv1.ogg"},
    {"Coinc-Niv2", "Coinc-Niv2.ogg"},
    {"Coinc-Niv3", "Coinc-Niv3.ogg"},
    {"Coinc-Niv4", "Coinc-Niv4.ogg"},
    {"Coinc-Niv5", "Coinc-Niv5.ogg"},
    {"Coinc-Niv6", "Coinc-Niv6.ogg"},
    {"Coinc-Niv7", "Coinc-Niv7.ogg"},
    {"Contador", "Contador.ogg"},
    {"Deshacer", "Deshacer.ogg"},
    {"Enojo", "Enojo.ogg"},
    {"Operacion", "Operacion.ogg"},
    {"SumaValor", "SumaValor.ogg"},
    {"Vender", "Vender.ogg"},
    {"RestaFel", "RestaValor.ogg"},
    {"CalculoCortina", "Calculo-Cortina.ogg"},
}};

// The music tracks by SongIndex.
inline constexpr int kMusicTrackCount = 7;
inline constexpr std::array<const char*, kMusicTrackCount> kMusicTracks = {
    "MenuPrincipal.ogg", "HighScores.ogg", "EndLevel.ogg", "Juego.ogg",
    "CanonD.ogg",        "NocturneF.ogg",  "ToccataF.ogg",
};

// The message shown (and the program ended) when an effect file is missing:
// the installation is broken.
inline constexpr const char* kSoundSampleError = "Couldn't load the sound sample!";

class T_Sound;
using SoundPtr = std::shared_ptr<T_Sound>;
using SoundTable = std::array<SoundPtr, 20>;

// One loaded effect. It has no image and is never drawn; it sits in
// ObjectList (until the next state change empties it) only to forget its
// channel once the sound is over.
class T_Sound : public T_Objeto {
 public:
  std::string File;
  platform::audio::SamplePtr SoundObj;
  std::string SoundID;
  int SoundNumber = 0;  // not used
  // The channel of the most recent playing of this effect, or null.
  platform::audio::ChannelPtr Channel;

  // Loads `file` from the game folder into table[index] and registers the
  // entry in ObjectList. A file that cannot be loaded ends the program with
  // kSoundSampleError.
  static SoundPtr Createme(const std::string& file, const std::string& id, SoundTable& table,
                           int index);
  void Update_Me() override;
  void DrawMe() override {}
  // Forgets the channel once its sound has ended.
  void CheckSfxEnd();
};

// The effect table. One instance: SoundPlayer.
class T_Sound_Player {
 public:
  // The channel of the most recently started effect.
  platform::audio::ChannelPtr Channel;
  SoundTable SoundsArray;  // entries 0 … 18 are used
  int Active = 1;          // effects start only while it is non-zero

  // Creates the player, makes it SoundPlayer and loads the effects.
  static std::shared_ptr<T_Sound_Player> Createme();
  void LoadSFX();
  // Puts entry i on a new, paused channel, remembered by the entry and by
  // the player.
  void CueSoundObj(int i);
  // Plays the effect whose identifier is exactly id (case matters); an
  // unknown identifier plays nothing.
  void PlaySfx(const std::string& id);
  // Applies the current profile's effect volume to the newest channel.
  void UpdateVolume();
};

// The music player. One instance: MusicPlayer. Never drawn.
class T_MusicaStream : public T_Objeto {
 public:
  // The stream of the current track (null when its file could not be opened).
  platform::audio::StreamPtr Channel;
  std::string File = kMusicTracks[0];
  std::uint8_t SongIndex = 0;
  std::uint8_t LoopSong = 0;  // the stream's loop flag; 0 in the game
  // Tracks are loaded only while the inherited Active is non-zero.

  // Creates the player, makes it MusicPlayer and starts "MenuPrincipal.ogg".
  static std::shared_ptr<T_MusicaStream> Createme();
  // Opens File from the game folder (paused), sets its volume and starts it.
  void LoadSong();
  // A random track among 3 … 6 replaces the current one.
  void ShuffleSong();
  // Stops the current track and starts track `index` from its beginning,
  // even when it is the one already playing.
  void ChangeSong(int index);
  // File from the track table; an index outside it leaves File unchanged.
  void SetFile();
  // Applies the current profile's music volume to the current track.
  void UpdateVolume();
  void Update_Me() override;
  void DrawMe() override {}
  // When the track has ended, a random one follows.
  void CheckSongEnd();
};

extern std::shared_ptr<T_Sound_Player> SoundPlayer;
extern std::shared_ptr<T_MusicaStream> MusicPlayer;

// Sound start-up, once before the main program: writes the sound entries of
// the debug log and opens the audio device (no device: the game runs muted).
void SoundStartUp();
// Drops both players and closes the audio device (end of the program).
void SoundShutDown();
// Drops both players without touching the device (tests, between cases).
void ResetAudioGlobals();
