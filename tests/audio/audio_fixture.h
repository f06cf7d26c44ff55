// Shared set-up of the audio tests: a temporary folder, the game folder of
// the build tree, and small sound files written on the spot.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/files.h"

namespace audio_test {

inline std::string GameDir() {
  return std::string(BROLM_TEST_GAME_DIR) + "/";
}

// A fresh, empty folder under the system's temporary folder, ending in '/'.
inline std::string MakeTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "brolm-audio-XXXXXX").string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const char* made = mkdtemp(buf.data());
  if (made == nullptr) {
    ADD_FAILURE() << "cannot make a temporary folder";
    return "/tmp/";
  }
  return std::string(made) + "/";
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  auto bytes = platform::ReadFile(path);
  return bytes ? *bytes : std::vector<std::uint8_t>{};
}

// A mono 16-bit WAV file holding a quiet sine tone of `seconds`.
inline void WriteToneWav(const std::string& path, double seconds) {
  const int rate = 22050;
  const auto frames = static_cast<std::uint32_t>(seconds * rate);
  std::vector<std::uint8_t> b;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  tag("RIFF");
  u32(36 + frames * 2);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  tag("data");
  u32(frames * 2);
  for (std::uint32_t i = 0; i < frames; ++i) {
    const double s = 0.25 * std::sin(2 * 3.14159265358979 * 440.0 * i / rate);
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(s * 32767)));
  }
  WriteBytes(path, b);
}

// Opens the audio device on SDL's dummy driver for each test and closes it
// afterwards, so that every test starts from a closed device.
class DummyAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::audio::SelectDriver("");
    ASSERT_EQ(platform::audio::Open(), platform::audio::DeviceState::kMuted);
  }
  void TearDown() override { platform::audio::Close(); }
};

}  // namespace audio_test
