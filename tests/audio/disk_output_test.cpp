// An effect really reaches the sound device: SDL's "disk" driver writes the
// mixed output to a file, which must hold the effect and not silence.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "app/debug_log.h"
#include "app/startup.h"
#include "audio/sound.h"
#include "audio_fixture.h"
#include "profile/profile.h"
#include "render/object.h"

namespace audio = platform::audio;

namespace {

// The loudest 16-bit sample value in the raw output from byte `from` on.
int LoudestSample(const std::vector<std::uint8_t>& raw, std::size_t from) {
  int loudest = 0;
  for (std::size_t i = from & ~std::size_t{1}; i + 1 < raw.size(); i += 2) {
    std::int16_t s;
    std::memcpy(&s, &raw[i], 2);
    loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  }
  return loudest;
}

std::size_t FileSize(const std::string& path) {
  std::error_code ec;
  const auto n = std::filesystem::file_size(path, ec);
  return ec ? 0 : static_cast<std::size_t>(n);
}

// Waits (without asserting on time) until the driver has written `bytes`; a
// generous limit only keeps a broken driver from hanging the test.
bool WaitForOutput(const std::string& path, std::size_t bytes) {
  for (int i = 0; i < 6000 && FileSize(path) < bytes; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return FileSize(path) >= bytes;
}

TEST(DiskOutput, EffectIsAudibleInTheDeviceOutput) {
  const std::string dir = audio_test::MakeTempFolder();
  const std::string raw_path = dir + "output.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw_path.c_str(), 1);
  DataFolder = dir;
  platform::SetGameFolder(audio_test::GameDir());
  CurrentProfile = std::make_shared<T_profile>();
  CurrentProfile->byte_Volume_sound = 255;

  ASSERT_EQ(audio::Open(), audio::DeviceState::kSound);
  ASSERT_EQ(audio::CurrentDriver(), "disk");
  T_Sound_Player::Createme();

  // A quarter of a second of the device's output before the effect: silence.
  constexpr std::size_t kBytesPerSecond = 44100 * 2 * 2;
  ASSERT_TRUE(WaitForOutput(raw_path, kBytesPerSecond / 4));
  const std::size_t before = FileSize(raw_path);
  SoundPlayer->PlaySfx("Comprar");
  ASSERT_TRUE(WaitForOutput(raw_path, before + kBytesPerSecond));
  ResetAudioGlobals();
  audio::Close();

  const auto raw = audio_test::ReadBytes(raw_path);
  ASSERT_GE(raw.size(), before + kBytesPerSecond);
  EXPECT_EQ(LoudestSample(std::vector<std::uint8_t>(raw.begin(), raw.begin() + before / 2), 0), 0);
  // The effect peaks about 6 dB below full scale; anything above -30 dB
  // shows that it was mixed into the output at full effect volume.
  EXPECT_GT(LoudestSample(raw, before / 2), 1000);

  ObjectList.Clear();
  CurrentProfile.reset();
  T_DebugLog::ClearLog();
  unsetenv("SDL_DISKAUDIOFILE");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
