// One level played by the autoplayer through the game executable (BROLM_EXE,
// defined by the test programs that use this), headless and undrawn, and the
// replay the game wrote of it: what the replay and verifier tests play again.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/files.h"

// A folder made under the system's temporary folder, removed with the object.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  bool Made() const { return !path_.empty(); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct LevelToRecord {
  LevelToRecord(std::string level_setup, int start)
      : setup(std::move(level_setup)), random_start(start) {}

  std::string setup;  // persons:pieces:envy
  int random_start;
  bool impatient = false;  // clicks more than the game needs
  // The data folder to play in (it may hold a prepared profile); a throwaway
  // one when empty. It must hold no replay yet.
  std::string data;
};

// Plays `level` and gives the bytes of the one replay it wrote.
inline ::testing::AssertionResult RecordLevel(const LevelToRecord& level,
                                              std::vector<std::uint8_t>& replay) {
  ScratchFolder scratch("brolm-recorded-level");
  if (level.data.empty() && !scratch.Made()) {
    return ::testing::AssertionFailure() << "cannot make a temporary folder";
  }
  const std::string data = level.data.empty() ? (scratch.Path() / "data").string() : level.data;
  const std::string command = std::string(BROLM_EXE) + " --headless --no-draw --autoplay 1" +
                              " --setup " + level.setup + (level.impatient ? " --impatient" : "") +
                              " --random-start " + std::to_string(level.random_start) +
                              " --data '" + data + "' > /dev/null 2>&1";
  const int rc = std::system(command.c_str());
  if (rc == -1 || !WIFEXITED(rc) || WEXITSTATUS(rc) != 0) {
    return ::testing::AssertionFailure() << command << " failed (" << rc << ")";
  }
  const std::string folder = data + "/replays";
  const auto names = platform::ListFolder(folder);
  if (!names || names->size() != 1u) {
    return ::testing::AssertionFailure()
           << folder << " holds " << (names ? names->size() : 0u) << " files, not one replay";
  }
  const auto bytes = platform::ReadFile(folder + "/" + names->front());
  if (!bytes) return ::testing::AssertionFailure() << "cannot read " << names->front();
  replay.assign(bytes->begin(), bytes->end());
  return ::testing::AssertionSuccess();
}
