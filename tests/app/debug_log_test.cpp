// The debug log file in the data folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/debug_log.h"
#include "app/startup.h"
#include "platform/files.h"
#include "platform/message_box.h"

namespace {

std::string ReadText(const std::string& path) {
  const auto bytes = platform::ReadFile(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
}

class DebugLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("brolm-log-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    ASSERT_TRUE(PrepareDataFolder(folder_.string()));
    T_DebugLog::ClearLog();
  }
  void TearDown() override {
    T_DebugLog::ClearLog();
    platform::SetMessageBoxSink({});
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
};

TEST_F(DebugLogTest, EveryEntryRewritesTheWholeFile) {
  T_DebugLog::NewPrint("Graphic Drivers Initialization");
  EXPECT_EQ(ReadText(DataFolder + "DebugLog.txt"), "Graphic Drivers Initialization | \n");
  T_DebugLog::NewPrint("Projection Matrix initialization");
  EXPECT_EQ(ReadText(DataFolder + "DebugLog.txt"),
            "Graphic Drivers Initialization | \nProjection Matrix initialization | \n");
}

TEST_F(DebugLogTest, AnEmptyLogStillWritesAnEmptyFile) {
  T_DebugLog::SaveLog();
  EXPECT_EQ(ReadText(DataFolder + "DebugLog.txt"), "");
}

TEST_F(DebugLogTest, AnUnwritableFolderIsReportedAndTheGameGoesOn) {
  std::vector<std::string> boxes;
  platform::SetMessageBoxSink(
      [&](const std::string&, const std::string& text, bool) { boxes.push_back(text); });
  DataFolder = (folder_ / "missing" / "deeper/").string();
  T_DebugLog::NewPrint("one");
  T_DebugLog::NewPrint("two");
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.front(), "Unable to save DebugLog");
  EXPECT_EQ(T_DebugLog::Text(), "one | \ntwo | \n");  // nothing is lost from the text
}

TEST_F(DebugLogTest, DataFolderIsCreatedOnceAndThenFound) {
  const std::string nested = (folder_ / "a" / "b").string();
  EXPECT_TRUE(PrepareDataFolder(nested));
  EXPECT_EQ(DataFolder, nested + "/");
  EXPECT_TRUE(platform::IsDirectory(nested));
  EXPECT_TRUE(PrepareDataFolder(nested));  // second start: found, unchanged
}

}  // namespace
