// The platform's audio layer: device opening with and without a sound
// device, samples and bad files, channels (new, paused, volume, stop, more
// channels when all are busy) and streams (paused open, one heard at a time).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "audio_fixture.h"

namespace audio = platform::audio;
using audio_test::DummyAudio;
using audio_test::GameDir;

namespace {

// Everything the process writes to one of its file descriptors (1 or 2)
// while this lives, the C library's buffers included.
class CapturedFd {
 public:
  explicit CapturedFd(int fd) : fd_(fd), file_(audio_test::MakeTempFolder() + "captured") {
    std::fflush(nullptr);
    saved_ = dup(fd_);
    const int to = open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(to, fd_);
    close(to);
  }
  ~CapturedFd() { Take(); }
  std::string Take() {
    if (saved_ >= 0) {
      std::fflush(nullptr);
      dup2(saved_, fd_);
      close(saved_);
      saved_ = -1;
    }
    const auto bytes = audio_test::ReadBytes(file_);
    return std::string(bytes.begin(), bytes.end());
  }

 private:
  int fd_;
  std::string file_;
  int saved_ = -1;
};

TEST(AudioDevice, DriverListAndNamesOutOfRange) {
  const auto names = audio::DriverNames();
  ASSERT_FALSE(names.empty());
  EXPECT_NE(std::find(names.begin(), names.end(), "dummy"), names.end());
  for (int n = 0; n < static_cast<int>(names.size()); ++n)
    EXPECT_EQ(audio::DriverName(n), names[n]);
  EXPECT_EQ(audio::DriverName(static_cast<int>(names.size())), "");
  EXPECT_EQ(audio::DriverName(-1), "");
}

// No usable sound device is not an error: the game runs muted on the silent
// driver and the sounds still load and run their course.
TEST(AudioDevice, UnusableDriverFallsBackToMutedMixer) {
  audio::SelectDriver("no-such-sound-driver");
  std::string note;
  EXPECT_EQ(audio::Open(&note), audio::DeviceState::kMuted);
  EXPECT_NE(note.find("muted"), std::string::npos) << note;
  EXPECT_EQ(audio::CurrentDriver(), "dummy");
  auto sample = audio::LoadSample(GameDir() + "Boton.ogg");
  ASSERT_TRUE(sample);
  EXPECT_GT(audio::SampleLengthMs(sample), 0);
  audio::Close();
  audio::SelectDriver("");
  EXPECT_EQ(audio::State(), audio::DeviceState::kClosed);
}

// Without a sound card the game says in one line that it plays muted, and
// the sound library's own complaints do not reach the terminal. ALSA is
// pointed at a card no machine has, so this holds with or without a real one.
TEST(AudioDevice, NoSoundCardGivesOneLineAndNothingOnStandardError) {
  const auto names = audio::DriverNames();
  if (std::find(names.begin(), names.end(), "alsa") == names.end()) {
    GTEST_SKIP() << "this SDL has no ALSA driver";
  }
  setenv("AUDIODEV", "hw:99", 1);
  audio::SelectDriver("alsa");
  std::string note;
  CapturedFd out(1), err(2);
  const audio::DeviceState state = audio::Open(&note);
  const std::string printed = out.Take();
  const std::string complaints = err.Take();
  audio::Close();
  audio::SelectDriver("");
  unsetenv("AUDIODEV");

  EXPECT_EQ(state, audio::DeviceState::kMuted);
  EXPECT_NE(note.find("ALSA"), std::string::npos) << "ALSA was not tried: " << note;
  EXPECT_EQ(complaints, "");
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
  EXPECT_NE(printed.find("muted"), std::string::npos) << printed;
}

// The generated sounds keep to their brief: effects are short (under a
// second), tracks last at least a minute.
TEST_F(DummyAudio, GeneratedEffectsAreShortAndTracksLastAMinute) {
  for (const auto& effect : kSoundEffects) {
    auto sample = audio::LoadSample(GameDir() + effect.file);
    ASSERT_TRUE(sample) << effect.file;
    EXPECT_GT(audio::SampleLengthMs(sample), 50) << effect.file;
    EXPECT_LT(audio::SampleLengthMs(sample), 1000) << effect.file;
  }
  for (const char* track : kMusicTracks) {
    auto stream = audio::OpenStream(GameDir() + track, false);
    ASSERT_TRUE(stream) << track;
    EXPECT_GE(audio::StreamLengthMs(stream), 60000) << track;
  }
}

// Bad files never crash the game: missing, empty, garbage, a truncated OGG
// and an OGG header followed by garbage all give no sample and no stream.
TEST_F(DummyAudio, BadFilesGiveNoSampleAndNoStream) {
  const std::string dir = audio_test::MakeTempFolder();
  const auto good = audio_test::ReadBytes(GameDir() + "Comprar.ogg");
  ASSERT_GT(good.size(), 200u);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> header_then_garbage(good.begin(), good.begin() + 60);
  for (int i = 0; i < 5000; ++i) header_then_garbage.push_back(static_cast<std::uint8_t>(i * 37));
  const std::vector<Case> cases = {
      {"empty.ogg", {}},
      {"text.ogg", {'h', 'e', 'l', 'l', 'o'}},
      {"cut.ogg", std::vector<std::uint8_t>(good.begin(), good.begin() + 100)},
      {"garbage.ogg", header_then_garbage},
  };
  for (const Case& c : cases) {
    audio_test::WriteBytes(dir + c.name, c.bytes);
    EXPECT_FALSE(audio::LoadSample(dir + c.name)) << c.name;
    EXPECT_FALSE(audio::OpenStream(dir + c.name, false)) << c.name;
  }
  EXPECT_FALSE(audio::LoadSample(dir + "missing.ogg"));
  EXPECT_FALSE(audio::OpenStream(dir + "missing.ogg", false));
  EXPECT_FALSE(audio::LoadSample(dir));  // a folder
  // A file cut in its second half still plays what it has.
  audio_test::WriteBytes(dir + "half.ogg",
                         std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2));
  auto half = audio::LoadSample(dir + "half.ogg");
  if (half) {
    auto ch = audio::CueSample(half);
    audio::Resume(ch);
    audio::Stop(ch);
  }
}

// Effects loaded for their first use: files that are no sound are refused
// at once by their first bytes; a file that looks like one but does not
// decode plays silence when cued; a good one is the same sound as one
// decoded at load, and plays.
TEST_F(DummyAudio, SamplesDecodedAtFirstUseAreRefusedOrSilentOrTheSameSound) {
  const std::string dir = audio_test::MakeTempFolder();
  const auto good = audio_test::ReadBytes(GameDir() + "Comprar.ogg");
  ASSERT_GT(good.size(), 200u);
  std::vector<std::uint8_t> header_then_garbage(good.begin(), good.begin() + 60);
  for (int i = 0; i < 5000; ++i) header_then_garbage.push_back(static_cast<std::uint8_t>(i * 37));
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool loads;
    int length_ms;  // -1: the length of the same file decoded at load
  };
  const std::vector<Case> cases = {
      {"empty.ogg", {}, false, 0},
      {"text.ogg", {'h', 'e', 'l', 'l', 'o'}, false, 0},
      {"garbage.ogg", header_then_garbage, true, 0},
      {"good.ogg", good, true, -1},
  };
  for (const Case& c : cases) {
    audio_test::WriteBytes(dir + c.name, c.bytes);
    auto later = audio::LoadSampleOnFirstUse(dir + c.name);
    EXPECT_EQ(static_cast<bool>(later), c.loads) << c.name;
    if (!later) continue;
    const int want =
        c.length_ms >= 0 ? c.length_ms : audio::SampleLengthMs(audio::LoadSample(dir + c.name));
    EXPECT_EQ(audio::SampleLengthMs(later), want) << c.name;
    auto ch = audio::CueSample(later);
    audio::Resume(ch);
    EXPECT_EQ(audio::IsPlaying(ch), want > 0) << c.name;
    audio::Stop(ch);
  }
  EXPECT_FALSE(audio::LoadSampleOnFirstUse(dir + "missing.ogg"));
  // Cued before its length was asked for: decoded by the cue.
  auto cued_first = audio::LoadSampleOnFirstUse(GameDir() + "Boton.ogg");
  ASSERT_TRUE(cued_first);
  auto ch = audio::CueSample(cued_first);
  audio::Resume(ch);
  EXPECT_TRUE(audio::IsPlaying(ch));
  audio::Stop(ch);
  EXPECT_GT(audio::SampleLengthMs(cued_first), 50);
}

TEST_F(DummyAudio, ChannelStartsPausedAndPlaysOnResume) {
  auto sample = audio::LoadSample(GameDir() + "Boton.ogg");
  ASSERT_TRUE(sample);
  const long before = audio::ChannelsStarted();
  auto ch = audio::CueSample(sample);
  ASSERT_TRUE(ch);
  EXPECT_FALSE(audio::IsPlaying(ch));
  EXPECT_TRUE(audio::Info(ch).paused);
  EXPECT_FALSE(audio::Info(ch).started);
  EXPECT_EQ(audio::ChannelsStarted(), before);

  audio::Resume(ch);
  EXPECT_TRUE(audio::Info(ch).started);
  EXPECT_FALSE(audio::Info(ch).paused);
  EXPECT_EQ(audio::ChannelsStarted(), before + 1);

  audio::Stop(ch);
  EXPECT_FALSE(audio::IsPlaying(ch));
  audio::Resume(ch);  // a stopped channel never plays again
  EXPECT_FALSE(audio::IsPlaying(ch));
  EXPECT_EQ(audio::ChannelsStarted(), before + 1);
  EXPECT_FALSE(audio::CueSample(nullptr));
}

TEST_F(DummyAudio, VolumeIsClampedToZeroToOne) {
  auto ch = audio::CueSample(audio::LoadSample(GameDir() + "Boton.ogg"));
  ASSERT_TRUE(ch);
  const std::vector<std::pair<float, float>> cases = {
      {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-3.0f, 0.0f}, {7.0f, 1.0f}};
  for (const auto& [set, want] : cases) {
    audio::SetVolume(ch, set);
    EXPECT_FLOAT_EQ(audio::Info(ch).volume, want) << set;
  }
  audio::Resume(ch);
  audio::SetVolume(ch, 0.25f);
  EXPECT_FLOAT_EQ(audio::Info(ch).volume, 0.25f);
}

// Every playing gets its own channel: far more sounds than the mixer's first
// channels all play at once. The tone is long and each channel is paused right
// after its start, so none can end during the test.
TEST_F(DummyAudio, MoreChannelsWhenAllAreBusy) {
  const std::string dir = audio_test::MakeTempFolder();
  audio_test::WriteToneWav(dir + "tone.wav", 30.0);
  auto sample = audio::LoadSample(dir + "tone.wav");
  ASSERT_TRUE(sample);
  std::vector<audio::ChannelPtr> channels;
  for (int i = 0; i < 40; ++i) {
    auto ch = audio::CueSample(sample);
    audio::Resume(ch);
    audio::Pause(ch);
    channels.push_back(ch);
  }
  for (int i = 0; i < 40; ++i) EXPECT_TRUE(audio::IsPlaying(channels[i])) << i;
  audio::Stop(channels[3]);
  EXPECT_FALSE(audio::IsPlaying(channels[3]));
  EXPECT_TRUE(audio::IsPlaying(channels[4]));
  // A channel stopped earlier is not revived by the next sound reusing its
  // mixer slot.
  auto next = audio::CueSample(sample);
  audio::Resume(next);
  audio::Pause(next);
  EXPECT_TRUE(audio::IsPlaying(next));
  EXPECT_FALSE(audio::IsPlaying(channels[3]));
}

TEST_F(DummyAudio, StreamOpensPausedAndOnlyOnePlays) {
  const long before = audio::StreamsOpened();
  auto a = audio::OpenStream(GameDir() + "HighScores.ogg", false);
  auto b = audio::OpenStream(GameDir() + "Juego.ogg", true);
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  EXPECT_EQ(audio::StreamsOpened(), before + 2);
  EXPECT_TRUE(audio::Info(a).paused);
  EXPECT_FALSE(audio::Info(a).loop);
  EXPECT_TRUE(audio::Info(b).loop);
  EXPECT_FALSE(audio::IsPlaying(a));

  audio::SetVolume(a, 0.5f);
  audio::Play(a);
  EXPECT_TRUE(audio::IsPlaying(a));  // a track of more than a minute
  EXPECT_FLOAT_EQ(audio::Info(a).volume, 0.5f);
  audio::Pause(a);
  EXPECT_TRUE(audio::IsPlaying(a));
  audio::Play(a);

  audio::Play(b);  // takes over
  EXPECT_FALSE(audio::IsPlaying(a));
  EXPECT_TRUE(audio::IsPlaying(b));
  audio::Stop(b);
  EXPECT_FALSE(audio::IsPlaying(b));
  EXPECT_TRUE(audio::Info(b).stopped);
  audio::Play(b);
  EXPECT_FALSE(audio::IsPlaying(b));
}

// Handles outlive the device: after Close they go quiet instead of touching
// a closed mixer.
TEST_F(DummyAudio, HandlesGoQuietWhenTheDeviceCloses) {
  auto sample = audio::LoadSample(GameDir() + "Boton.ogg");
  auto ch = audio::CueSample(sample);
  audio::Resume(ch);
  auto stream = audio::OpenStream(GameDir() + "CanonD.ogg", false);
  audio::Play(stream);
  audio::Close();
  EXPECT_FALSE(audio::IsPlaying(ch));
  EXPECT_FALSE(audio::IsPlaying(stream));
  audio::SetVolume(ch, 0.3f);
  audio::SetVolume(stream, 0.3f);
  audio::Stop(ch);
  audio::Stop(stream);
  ASSERT_EQ(audio::Open(), audio::DeviceState::kMuted);
  auto again = audio::CueSample(sample);  // a sample of the old device stays silent
  audio::Resume(again);
  EXPECT_FALSE(audio::IsPlaying(again));
}

}  // namespace
