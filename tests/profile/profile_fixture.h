// A temporary data folder for each test, and the profile globals returned to
// their start-up state around it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/debug_log.h"
#include "app/startup.h"
#include "core/random.h"
#include "locale/locale.h"
#include "platform/files.h"
#include "profile/active_profile.h"
#include "profile/profile.h"
#include "profile/profiles_list.h"
#include "profile/settings.h"

class ProfileFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/brolm-profile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    saved_data_folder_ = DataFolder;
    DataFolder = folder_ + "/";
    // The mosaic's default picture comes from the game folder; an empty one
    // of our own keeps the tests independent of the built assets.
    game_folder_ = folder_ + "-game/";
    std::filesystem::create_directories(game_folder_);
    WriteBytes(game_folder_ + "achiBackDef0.png", {'p', 'n', 'g'});
    platform::SetGameFolder(game_folder_);
    ResetProfileState();
    TLocale::Reset();
    T_DebugLog::ClearLog();
    SeedRnd(12345);
  }

  void TearDown() override {
    ResetProfileState();
    TLocale::Reset();
    DataFolder = saved_data_folder_;
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    std::filesystem::remove_all(game_folder_, ec);
  }

  static void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  }

  static std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    auto b = platform::ReadFile(path);
    return b ? *b : std::vector<std::uint8_t>{};
  }

  // A profile file for `name` with `score` as the game writes it.
  void PutProfile(const std::string& file, const std::string& name, int score) {
    T_profile p;
    p.Player_Name = name;
    p.Player_Score = score;
    WriteBytes(DataFolder + file, p.ToFileBytes());
  }

  bool Exists(const std::string& file) const { return platform::FileExists(DataFolder + file); }

  std::string folder_;
  std::string game_folder_;
  std::string saved_data_folder_;
};

// While it lives, no file of this process may grow past `bytes`: a write
// beyond fails like a full disk (the signal that would end the process is
// ignored, as the game does).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &before_);
    rlimit lower = before_;
    lower.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &before_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit before_{};
};

// A non-empty folder where a file should be: it can be neither replaced nor
// removed, even by root.
inline void PutFolderInPlaceOf(const std::string& path) {
  std::filesystem::remove(path);
  std::filesystem::create_directories(path + "/in-the-way");
}

// Little-endian pieces for hand-written file images.
inline void PutI32(std::vector<std::uint8_t>& b, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}
inline void PutStr(std::vector<std::uint8_t>& b, const std::string& latin1) {
  PutI32(b, static_cast<std::int32_t>(latin1.size()));
  b.insert(b.end(), latin1.begin(), latin1.end());
}
inline void PutI32At(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
}
