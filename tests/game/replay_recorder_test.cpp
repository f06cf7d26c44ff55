// The replays' folder: each replay goes in under a new name that sorts after
// every earlier one, the newest 100 are kept and none that still waits to be
// sent is removed; a write that fails says why and touches nothing else.
#include "game/replay_recorder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "frontend/game_reset.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

class ReplayFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGame();
    char pattern[] = "/tmp/brolm-replays-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    DataFolder = root_.string() + "/";
    replay_.game_version = GameVersion();
    replay_.pieces = replay_.persons = 3;
    replay_.frames.resize(2);
  }
  void TearDown() override {
    ResetGame();
    DataFolder.clear();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root_ / "replays")) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // An old replay file, from a day long past.
  void OldFile(int i) {
    fs::create_directories(root_ / "replays");
    char name[64];
    std::snprintf(name, sizeof name, "20200101-000000-%03d.replay", i);
    std::ofstream(root_ / "replays" / name) << "old";
  }

  fs::path root_;
  Replay replay_;
};

TEST_F(ReplayFolderTest, NamesSortByTimeAndNeverRepeat) {
  std::vector<std::string> written;
  for (int i = 0; i < 5; ++i) {
    std::string error;
    written.push_back(WriteReplayFile(replay_, error));
    ASSERT_FALSE(written.back().empty()) << error;
  }
  EXPECT_TRUE(std::is_sorted(written.begin(), written.end()));
  EXPECT_EQ(std::adjacent_find(written.begin(), written.end()), written.end());
  EXPECT_EQ(Names(), written);
  // What was written reads back as the replay.
  const auto bytes = platform::ReadFile((root_ / "replays" / written.front()).string());
  ASSERT_TRUE(bytes);
  EXPECT_TRUE(DecodeReplay(*bytes).replay);
}

TEST_F(ReplayFolderTest, KeepsTheNewestHundredAndEveryOneStillWaiting) {
  for (int i = 0; i < 110; ++i) OldFile(i);
  // The two oldest still wait for their scores to be sent.
  ReplaysStillWaiting = [] {
    return std::vector<std::string>{"20200101-000000-000.replay", "20200101-000000-001.replay"};
  };
  std::ofstream(root_ / "replays" / "notes.txt") << "not a replay";
  std::string error;
  const std::string name = WriteReplayFile(replay_, error);
  ASSERT_FALSE(name.empty()) << error;
  const auto names = Names();
  // 100 newest (the new one among them), the 2 waiting, and the other file.
  EXPECT_EQ(names.size(), 103u);
  EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "20200101-000000-000.replay"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "20200101-000000-001.replay"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "notes.txt"), names.end());
  // The oldest not waiting went: 2 … 10 (9 of them), 11 is the oldest kept.
  EXPECT_EQ(std::find(names.begin(), names.end(), "20200101-000000-010.replay"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "20200101-000000-011.replay"), names.end());
}

TEST_F(ReplayFolderTest, AFolderThatCannotBeMadeFailsWithAReasonAndKeepsEverything) {
  // A file where the folder should be.
  std::ofstream(root_ / "replays") << "in the way";
  std::string error;
  EXPECT_EQ(WriteReplayFile(replay_, error), "");
  EXPECT_FALSE(error.empty());
  std::ifstream in(root_ / "replays");
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "in the way");
}

}  // namespace
