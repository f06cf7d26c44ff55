/*
 * Loads the 19 named effects and streams music through the platform audio layer.
 * T_Sound_Player::Createme publishes itself in SoundPlayer and fills SoundsArray from
 * kSoundEffects. Each entry is a T_Sound registered as an object, so its Update_Me can drop a
 * finished channel. PlaySfx finds an entry by identifier, cues a paused channel, sets its volume
 * and resumes it. T_MusicaStream::Createme publishes MusicPlayer and opens the first track; when a
 * track stops on its own, CheckSongEnd picks a random track among 3 … 6. ResetAudioGlobals runs
 * before audio::Close so both players stop and leave the object list first.
 */
#include "audio/sound.h"

#include "app/debug_log.h"
#include "core/random.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "profile/profile.h"

namespace audio = platform::audio;

std::shared_ptr<T_Sound_Player> SoundPlayer;
std::shared_ptr<T_MusicaStream> MusicPlayer;

namespace {

// Volumes are read from the current profile at every use, so a change of
// player or a moved slider is heard with the next sound.
float EffectVolume() {
  // With no profile the level is 100 of 255, about 0.39; a full byte of 255 gives 1.0.
  const int v = CurrentProfile ? CurrentProfile->byte_Volume_sound : 100;
  return static_cast<float>(v) / 255.0f;
}

float MusicVolume() {
  const int v = CurrentProfile ? CurrentProfile->byte_Volume_Music : 100;
  return static_cast<float>(v) / 255.0f;
}

}  // namespace

// ---- T_Sound ----

SoundPtr T_Sound::Createme(const std::string& file, const std::string& id, SoundTable& table,
                           int index) {
  // Decoded when first played: the menu does not wait for every effect.
  auto sample = audio::LoadSampleOnFirstUse(platform::GameFolder() + file);
  if (!sample) {
    // Every effect is part of the installation; without one the game is broken.
    platform::FatalError(kSoundSampleError);
  }
  auto s = std::make_shared<T_Sound>();
  s->File = file;
  s->SoundObj = std::move(sample);
  s->SoundID = id;
  // An index outside the 20-slot table still creates, returns and registers the entry, but PlaySfx
  // can never find it.
  if (index >= 0 && index < static_cast<int>(table.size())) table[index] = s;
  // Registers the entry in ObjectList at (0, 0) with itself as owner; that registration is what
  // makes Update_Me run each step.
  s->SetOnCreationProps(0, 0, s);
  return s;
}

void T_Sound::Update_Me() {
  CheckSfxEnd();
}

void T_Sound::CheckSfxEnd() {
  // Checks only the newest channel, since CueSoundObj overwrites Channel on each playing of the
  // effect.
  if (Channel && !audio::IsPlaying(Channel)) {
    audio::Stop(Channel);
    Channel.reset();
  }
}

// ---- T_Sound_Player ----

std::shared_ptr<T_Sound_Player> T_Sound_Player::Createme() {
  auto p = std::make_shared<T_Sound_Player>();
  SoundPlayer = p;
  p->LoadSFX();
  return p;
}

void T_Sound_Player::LoadSFX() {
  for (int i = 0; i < kSoundEffectCount; ++i) {
    T_Sound::Createme(kSoundEffects[i].file, kSoundEffects[i].id, SoundsArray, i);
  }
}

void T_Sound_Player::CueSoundObj(int i) {
  // Out-of-range or empty slots are ignored, and the player's Channel keeps its previous value.
  if (i < 0 || i >= static_cast<int>(SoundsArray.size()) || !SoundsArray[i]) return;
  Channel = audio::CueSample(SoundsArray[i]->SoundObj);
  SoundsArray[i]->Channel = Channel;
}

void T_Sound_Player::PlaySfx(const std::string& id) {
  for (int i = 0; i < static_cast<int>(SoundsArray.size()); ++i) {
    if (!SoundsArray[i] || SoundsArray[i]->SoundID != id) continue;
    CueSoundObj(i);
    // With Active at 0 the channel is still cued (paused) and stored, but never resumed, so
    // nothing is heard.
    if (Active != 0) {
      // Volume is set before Resume so the effect starts at the profile's level.
      UpdateVolume();
      audio::Resume(Channel);
    }
    // Stops at the first matching identifier; a duplicate later in the table would never play.
    return;
  }
}

void T_Sound_Player::UpdateVolume() {
  audio::SetVolume(Channel, EffectVolume());
}

// ---- T_MusicaStream ----

std::shared_ptr<T_MusicaStream> T_MusicaStream::Createme() {
  auto m = std::make_shared<T_MusicaStream>();
  MusicPlayer = m;
  m->LoadSong();
  return m;
}

void T_MusicaStream::LoadSong() {
  // With Active at 0 the previous Channel is kept as it is, stopped or null.
  if (Active == 0) return;
  // A missing track gives no stream: nothing is heard and the game goes on.
  Channel = audio::OpenStream(platform::GameFolder() + File, LoopSong != 0);
  UpdateVolume();
  audio::Play(Channel);
}

void T_MusicaStream::ShuffleSong() {
  // Rand includes both ends: one of Juego, CanonD, NocturneF or ToccataF, and the current track
  // can come again.
  SongIndex = static_cast<std::uint8_t>(Rand(3, 6));
  SetFile();
  // SetFile has already changed File; the old stream is stopped only now, just before the new one
  // opens.
  if (Channel) audio::Stop(Channel);
  LoadSong();
}

void T_MusicaStream::ChangeSong(int index) {
  if (Channel) audio::Stop(Channel);
  // The index is narrowed to a byte, so 300 becomes 44; any index of 7 or more leaves File as it
  // was, and that track restarts.
  SongIndex = static_cast<std::uint8_t>(index);
  SetFile();
  LoadSong();
}

void T_MusicaStream::SetFile() {
  if (SongIndex < kMusicTracks.size()) File = kMusicTracks[SongIndex];
}

void T_MusicaStream::UpdateVolume() {
  audio::SetVolume(Channel, MusicVolume());
}

void T_MusicaStream::Update_Me() {
  CheckSongEnd();
}

void T_MusicaStream::CheckSongEnd() {
  if (Channel && !audio::IsPlaying(Channel)) {
    // Clearing the loop flag makes every following track open without looping, so this check fires
    // again at its end.
    LoopSong = 0;
    ShuffleSong();
  }
}

// ---- start-up and end ----

void SoundStartUp() {
  T_DebugLog::NewPrint("Sound and Music Start");
  std::string note;
  const audio::DeviceState state = audio::Open(&note);
  const std::string driver = audio::CurrentDriver();
  T_DebugLog::NewPrint("Sound Diver: " + (driver.empty() ? std::string("none") : driver));
  // The device note is logged only when the device came up muted or silent.
  if (state == audio::DeviceState::kMuted || state == audio::DeviceState::kSilent) {
    T_DebugLog::NewPrint("Sound: " + note);
  }
  T_DebugLog::NewPrint("Sound Drivers available:");
  // Logs ten driver slots, 0 through 9, with whatever name each slot returns.
  for (int n = 0; n <= 9; ++n) {
    T_DebugLog::NewPrint("Sound Drivers number " + std::to_string(n) + ": " + audio::DriverName(n));
  }
}

void ResetAudioGlobals() {
  // Stops the music while the stream is still reachable, and takes each effect out of ObjectList
  // before the table is dropped.
  if (MusicPlayer && MusicPlayer->Channel) audio::Stop(MusicPlayer->Channel);
  if (SoundPlayer) {
    for (auto& s : SoundPlayer->SoundsArray) {
      if (s) ObjectList.Remove(s.get());
    }
  }
  SoundPlayer.reset();
  MusicPlayer.reset();
}

void SoundShutDown() {
  ResetAudioGlobals();
  audio::Close();
}
