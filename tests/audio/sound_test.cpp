// The effect table and the music player, watched through the platform's
// audio layer: which sample each identifier plays, new channels for every
// playing, volumes from the profile, track choice and restarts, the sound
// start-up entries of the debug log, and the broken-install stop.
#include "audio/sound.h"

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/debug_log.h"
#include "app/startup.h"
#include "audio_fixture.h"
#include "core/random.h"
#include "platform/message_box.h"
#include "profile/profile.h"
#include "render/object.h"

namespace audio = platform::audio;

namespace {

// Every test gets the dummy-driver device from the base fixture, a fresh temporary data folder, an
// empty debug log, the generated game sounds as game folder and a new profile; TearDown undoes
// them in reverse order and ends with the base TearDown.
class SoundTest : public audio_test::DummyAudio {
 protected:
  void SetUp() override {
    DummyAudio::SetUp();
    DataFolder = audio_test::MakeTempFolder();
    T_DebugLog::ClearLog();
    // Createme and the music player load their files from the game folder, so it must be set
    // before any test builds a player; tests that want missing files point it elsewhere
    // afterwards.
    platform::SetGameFolder(audio_test::GameDir());
    // Both players read their volumes from CurrentProfile when a sound starts, so each test begins
    // with the profile's default volumes and not with what an earlier test left behind.
    CurrentProfile = std::make_shared<T_profile>();
  }
  void TearDown() override {
    ResetAudioGlobals();
    // The effect entries are registered in ObjectList, as the first test checks, so the list is
    // emptied after the audio globals are reset and before the next test's Createme.
    ObjectList.Clear();
    CurrentProfile.reset();
    T_DebugLog::ClearLog();
    DummyAudio::TearDown();
  }
};

TEST_F(SoundTest, EachIdentifierPlaysItsOwnFile) {
  auto player = T_Sound_Player::Createme();
  ASSERT_EQ(SoundPlayer, player);
  // Raw sample pointers: the set reaches kSoundEffectCount only if no two identifiers play the
  // same loaded sample.
  std::set<const audio::Sample*> distinct;
  for (int i = 0; i < kSoundEffectCount; ++i) {
    ASSERT_TRUE(player->SoundsArray[i]) << i;
    EXPECT_EQ(player->SoundsArray[i]->SoundID, kSoundEffects[i].id);
    EXPECT_EQ(player->SoundsArray[i]->File, kSoundEffects[i].file);
    EXPECT_TRUE(ObjectList.Contains(player->SoundsArray[i].get()));
    player->PlaySfx(kSoundEffects[i].id);
    // Channel holds the channel cued by the last PlaySfx, so after each call it shows which sample
    // that identifier chose.
    ASSERT_TRUE(player->Channel) << kSoundEffects[i].id;
    EXPECT_EQ(audio::Info(player->Channel).sample, player->SoundsArray[i]->SoundObj);
    EXPECT_TRUE(audio::Info(player->Channel).started);
    distinct.insert(player->SoundsArray[i]->SoundObj.get());
  }
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kSoundEffectCount));
  // Slot 19 exists in the array but Createme leaves it empty.
  EXPECT_FALSE(player->SoundsArray[19]);
  // The identifier of an effect and its file name differ for the penalty.
  EXPECT_EQ(player->SoundsArray[17]->SoundID, "RestaFel");
  EXPECT_EQ(player->SoundsArray[17]->File, "RestaValor.ogg");
}

// Identifiers match exactly and case-sensitively: other casings, surrounding spaces, the empty
// string, the file name of entry 17 in place of its identifier and close variants of real
// identifiers must all start nothing.
TEST_F(SoundTest, UnknownOrWrongCaseIdentifierPlaysNothing) {
  auto player = T_Sound_Player::Createme();
  for (const char* id : {"boton", "BOTON", "Boton ", " Boton", "", "RestaValor", "RestaValor.ogg",
                         "Exito carita", "ExitoCarita", "Coinc-Niv8", "Coinc-Niv0"}) {
    // ChannelsStarted grows only when a cued channel is resumed, so an unchanged count means no
    // sound began.
    const long before = audio::ChannelsStarted();
    player->PlaySfx(id);
    EXPECT_EQ(audio::ChannelsStarted(), before) << '"' << id << '"';
    // An empty Channel shows that not even a paused channel was cued for the unknown identifier.
    EXPECT_FALSE(player->Channel) << '"' << id << '"';
  }
}

// Two quick clicks: two channels of the same sample play at once; only the
// newest is remembered, by the player and by the entry.
TEST_F(SoundTest, QuickRepeatsOverlapOnNewChannels) {
  // Entry 0 is "Boton": the second call cues a new channel without stopping the first, so both
  // play at once, and entry 0 keeps only the newer one.
  auto player = T_Sound_Player::Createme();
  const long before = audio::ChannelsStarted();
  player->PlaySfx("Boton");
  const audio::ChannelPtr first = player->Channel;
  player->PlaySfx("Boton");
  const audio::ChannelPtr second = player->Channel;
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_NE(first, second);
  EXPECT_EQ(audio::ChannelsStarted(), before + 2);
  EXPECT_EQ(audio::Info(first).sample, audio::Info(second).sample);
  EXPECT_FALSE(audio::Info(first).stopped);  // the first copy is not cut off
  EXPECT_TRUE(audio::Info(first).started);
  EXPECT_EQ(player->SoundsArray[0]->Channel, second);
}

// The effect volume is byte_Volume_sound / 255, read at every start: 0 gives 0.0, 100 gives about
// 0.392, 255 gives 1.0.
TEST_F(SoundTest, EffectVolumeComesFromTheProfileAtEveryStart) {
  auto player = T_Sound_Player::Createme();
  for (int v : {0, 1, 100, 254, 255}) {
    CurrentProfile->byte_Volume_sound = static_cast<std::uint8_t>(v);
    player->PlaySfx("Vender");
    EXPECT_FLOAT_EQ(audio::Info(player->Channel).volume, v / 255.0f) << v;
  }
  // A moved slider changes the newest sound at once.
  CurrentProfile->byte_Volume_sound = 255;
  player->PlaySfx("Comprar");
  CurrentProfile->byte_Volume_sound = 40;
  // UpdateVolume applies the current profile to the newest channel, here 40 / 255, about 0.157.
  player->UpdateVolume();
  EXPECT_FLOAT_EQ(audio::Info(player->Channel).volume, 40 / 255.0f);
  // A new profile takes effect with the next sound.
  CurrentProfile = std::make_shared<T_profile>();
  CurrentProfile->byte_Volume_sound = 0;
  player->PlaySfx("Boton");
  EXPECT_FLOAT_EQ(audio::Info(player->Channel).volume, 0.0f);
}

// With Active at 0, PlaySfx still cues a paused channel and records it, but never resumes it, so
// ChannelsStarted stays the same.
TEST_F(SoundTest, InactivePlayerCuesButStartsNothing) {
  auto player = T_Sound_Player::Createme();
  player->Active = 0;
  const long before = audio::ChannelsStarted();
  player->PlaySfx("Boton");
  ASSERT_TRUE(player->Channel);
  EXPECT_FALSE(audio::Info(player->Channel).started);
  EXPECT_EQ(audio::ChannelsStarted(), before);
}

// Update_Me drops the entry's channel only once IsPlaying is false; a paused channel still counts
// as playing, a stopped one does not.
TEST_F(SoundTest, EntryForgetsItsChannelOnceTheSoundHasEnded) {
  auto player = T_Sound_Player::Createme();
  player->PlaySfx("Enojo");
  const auto entry = player->SoundsArray[13];
  ASSERT_EQ(entry->SoundID, "Enojo");
  audio::Pause(entry->Channel);  // held: still playing
  entry->Update_Me();
  EXPECT_TRUE(entry->Channel);
  audio::Stop(entry->Channel);  // over
  entry->Update_Me();
  EXPECT_FALSE(entry->Channel);
}

// Createme starts track 0, MenuPrincipal.ogg, not looped, at byte_Volume_Music / 255 (200 gives
// about 0.784); unlike the effect entries, the music player is not put in ObjectList.
TEST_F(SoundTest, MusicPlayerStartsTheMenuTrackAtTheMusicVolume) {
  CurrentProfile->byte_Volume_Music = 200;
  auto music = T_MusicaStream::Createme();
  ASSERT_EQ(MusicPlayer, music);
  EXPECT_EQ(music->File, "MenuPrincipal.ogg");
  EXPECT_EQ(music->SongIndex, 0);
  ASSERT_TRUE(music->Channel);
  const auto info = audio::Info(music->Channel);
  EXPECT_EQ(info.path, audio_test::GameDir() + "MenuPrincipal.ogg");
  EXPECT_TRUE(info.started);
  EXPECT_FALSE(info.loop);
  EXPECT_FLOAT_EQ(info.volume, 200 / 255.0f);
  EXPECT_FALSE(ObjectList.Contains(music.get()));
  // The music slider.
  CurrentProfile->byte_Volume_Music = 0;
  music->UpdateVolume();
  EXPECT_FLOAT_EQ(audio::Info(music->Channel).volume, 0.0f);
}

// Opening the highscores window twice restarts its track from the beginning:
// the old stream is stopped and the file opened afresh.
TEST_F(SoundTest, ChangingToTheSameTrackRestartsIt) {
  // Index 1 is HighScores.ogg. Asking for the same index again opens a new stream (StreamsOpened
  // rises by one) and stops the old one, so the track starts from the beginning.
  auto music = T_MusicaStream::Createme();
  music->ChangeSong(1);
  const audio::StreamPtr first = music->Channel;
  ASSERT_TRUE(first);
  EXPECT_EQ(music->File, "HighScores.ogg");
  const long opened = audio::StreamsOpened();
  music->ChangeSong(1);
  ASSERT_TRUE(music->Channel);
  EXPECT_NE(music->Channel, first);
  EXPECT_EQ(audio::StreamsOpened(), opened + 1);
  EXPECT_TRUE(audio::Info(first).stopped);
  EXPECT_FALSE(audio::IsPlaying(first));
  EXPECT_TRUE(audio::IsPlaying(music->Channel));
  EXPECT_EQ(audio::Info(music->Channel).path, audio_test::GameDir() + "HighScores.ogg");
}

// Each index in the table sets File and opens that file. An index with no track still sets
// SongIndex, but File keeps the last name, and that file is opened again.
TEST_F(SoundTest, TrackTableAndIndicesOutsideIt) {
  auto music = T_MusicaStream::Createme();
  for (int i = 0; i < kMusicTrackCount; ++i) {
    music->ChangeSong(i);
    EXPECT_EQ(music->File, kMusicTracks[i]);
    ASSERT_TRUE(music->Channel) << kMusicTracks[i];
    EXPECT_EQ(audio::Info(music->Channel).path, audio_test::GameDir() + kMusicTracks[i]);
  }
  music->ChangeSong(9);  // File stays "ToccataF.ogg", which starts again
  EXPECT_EQ(music->SongIndex, 9);
  EXPECT_EQ(music->File, "ToccataF.ogg");
  EXPECT_TRUE(audio::IsPlaying(music->Channel));
}

// Seed 7 makes the draws repeatable. Over 60 shuffles only indices 3 to 6 come up, all four of
// them, and each shuffle stops the stream it replaces.
TEST_F(SoundTest, ShufflePicksAmongTheGameTracks) {
  SeedRnd(7);
  auto music = T_MusicaStream::Createme();
  std::set<int> seen;
  audio::StreamPtr previous = music->Channel;
  for (int i = 0; i < 60; ++i) {
    music->ShuffleSong();
    seen.insert(music->SongIndex);
    EXPECT_EQ(music->File, kMusicTracks[music->SongIndex]);
    EXPECT_TRUE(audio::Info(previous).stopped);
    previous = music->Channel;
  }
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
}

// A stopped stream counts as ended: Update_Me clears LoopSong and starts a shuffled track, whose
// index falls between 3 and 6.
TEST_F(SoundTest, FinishedTrackIsFollowedByAShuffledOne) {
  auto music = T_MusicaStream::Createme();
  music->LoopSong = 1;
  audio::Stop(music->Channel);  // as if the track had ended
  music->Update_Me();
  EXPECT_EQ(music->LoopSong, 0);
  EXPECT_GE(music->SongIndex, 3);
  EXPECT_LE(music->SongIndex, 6);
  EXPECT_TRUE(audio::IsPlaying(music->Channel));
}

// An empty folder as game folder: no stream opens, and UpdateVolume, ChangeSong and Update_Me must
// all cope with an empty Channel and leave it empty.
TEST_F(SoundTest, MissingTrackIsSilentAndTheGameGoesOn) {
  platform::SetGameFolder(audio_test::MakeTempFolder());
  auto music = T_MusicaStream::Createme();
  EXPECT_FALSE(music->Channel);
  music->UpdateVolume();
  music->ChangeSong(1);
  EXPECT_FALSE(music->Channel);
  music->Update_Me();  // no track, nothing to follow it
  EXPECT_FALSE(music->Channel);
}

// With Active at 0, ChangeSong still stops the playing menu stream but opens no new one.
TEST_F(SoundTest, InactiveMusicPlayerLoadsNothing) {
  auto music = T_MusicaStream::Createme();
  const audio::StreamPtr menu = music->Channel;
  music->Active = 0;
  const long opened = audio::StreamsOpened();
  music->ChangeSong(1);
  EXPECT_EQ(audio::StreamsOpened(), opened);
  EXPECT_TRUE(audio::Info(menu).stopped);
}

TEST_F(SoundTest, StartUpLogsTheDriverAndTenDriverSlots) {
  // The fixture's device is closed first, so SoundStartUp opens it itself; with the dummy driver
  // it ends muted.
  audio::Close();
  SoundStartUp();
  std::vector<std::string> entries;
  std::stringstream log(T_DebugLog::Text());
  for (std::string line; std::getline(log, line);) {
    ASSERT_GE(line.size(), 3u);
    // Each debug-log entry is one line ending in " | ", which is cut off before the entries are
    // compared.
    ASSERT_EQ(line.substr(line.size() - 3), " | ");
    entries.push_back(line.substr(0, line.size() - 3));
  }
  ASSERT_GE(entries.size(), 13u);
  EXPECT_EQ(entries[0], "Sound and Music Start");
  EXPECT_EQ(entries[1], "Sound Diver: dummy");
  std::size_t k = 2;
  while (k < entries.size() && entries[k] != "Sound Drivers available:") ++k;
  ASSERT_LT(k, entries.size());
  // After the header come exactly ten slot lines and nothing else.
  ASSERT_EQ(entries.size(), k + 11);
  for (int n = 0; n <= 9; ++n) {
    EXPECT_EQ(entries[k + 1 + n],
              "Sound Drivers number " + std::to_string(n) + ": " + audio::DriverName(n));
  }
  EXPECT_EQ(audio::State(), audio::DeviceState::kMuted);
}

// A missing effect file means a broken installation: the program stops with
// a message box and a non-zero status.
TEST_F(SoundTest, MissingEffectFileStopsTheProgram) {
  // The threadsafe style makes the child run the test binary again for this one test, instead of
  // forking the process as it is.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string dir = audio_test::MakeTempFolder();
  for (int i = 0; i < kSoundEffectCount; ++i) {
    // Index 12 is the effect whose file is left out of the copied folder.
    if (i == 12) continue;  // "Deshacer.ogg" is missing
    platform::CopyFile(audio_test::GameDir() + kSoundEffects[i].file, dir + kSoundEffects[i].file);
  }
  platform::SetGameFolder(dir);
  EXPECT_EXIT(
      {
        platform::SetMessageBoxSink([](const std::string&, const std::string& text, bool serious) {
          // The sink writes each message box to stderr, where the EXPECT_EXIT pattern looks for
          // it; the pattern escapes the parentheses and also needs the serious flag and exit
          // status 1.
          std::fprintf(stderr, "box(%s): %s\n", serious ? "serious" : "info", text.c_str());
        });
        T_Sound_Player::Createme();
      },
      ::testing::ExitedWithCode(1), "box\\(serious\\): Couldn't load the sound sample!");
}

}  // namespace
