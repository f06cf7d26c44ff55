// The debug log file in the data folder.
#include "app/debug_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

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
    T_DebugLog::SaveLog();
    T_DebugLog::SetLimits(T_DebugLog::kDefaultFileLimit, T_DebugLog::kDefaultTextLimit);
    T_DebugLog::ClearLog();
    platform::SetMessageBoxSink({});
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
};

TEST_F(DebugLogTest, EntriesReachTheFileInOrder) {
  T_DebugLog::NewPrint("Graphic Drivers Initialization");
  T_DebugLog::SaveLog();
  EXPECT_EQ(ReadText(DataFolder + "DebugLog.txt"), "Graphic Drivers Initialization | \n");
  T_DebugLog::NewPrint("Projection Matrix initialization");
  T_DebugLog::SaveLog();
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
  T_DebugLog::SaveLog();
  ASSERT_EQ(boxes.size(), 1u);  // once, however many writes failed
  EXPECT_EQ(boxes.front(), "Unable to save DebugLog");
  EXPECT_EQ(T_DebugLog::Text(), "one | \ntwo | \n");  // nothing is lost from the text
}

// "entry N | " lines from `first` to `last`.
std::string Entries(int first, int last) {
  std::string text;
  for (int i = first; i <= last; ++i) text += "entry " + std::to_string(i) + " | \n";
  return text;
}

// The numbers of the "entry N" lines of `text`; -1 for a line of any other form.
std::vector<int> Numbers(const std::string& text) {
  std::vector<int> numbers;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    int n = -1;
    if (std::sscanf(line.c_str(), "entry %d | ", &n) != 1) n = -1;
    numbers.push_back(n);
  }
  return numbers;
}

// Numbers that run up to `last` without a gap.
bool Consecutive(const std::vector<int>& numbers, int last) {
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (numbers[i] != last - static_cast<int>(numbers.size() - 1 - i)) return false;
  }
  return true;
}

TEST_F(DebugLogTest, TheFileAndTheTextStayWithinTheirBoundsAndKeepTheLatestEntries) {
  struct Case {
    std::size_t file_limit, text_limit;
    int entries;
  };
  for (const Case c : {Case{1000, 400, 500}, Case{4096, 4096, 2000}, Case{60, 40, 40}}) {
    SCOPED_TRACE(std::to_string(c.file_limit) + "/" + std::to_string(c.text_limit));
    T_DebugLog::ClearLog();
    std::filesystem::remove(DataFolder + "DebugLog.old.txt");
    T_DebugLog::SetLimits(c.file_limit, c.text_limit);
    // Flushed now and then, so the writer sees the file grow in steps.
    for (int i = 1; i <= c.entries; ++i) {
      T_DebugLog::NewPrint("entry " + std::to_string(i));
      if (i % 37 == 0) T_DebugLog::SaveLog();
    }
    T_DebugLog::SaveLog();
    const std::string now = ReadText(DataFolder + "DebugLog.txt");
    const std::string old = ReadText(DataFolder + "DebugLog.old.txt");
    EXPECT_LE(now.size(), c.file_limit);
    EXPECT_LE(old.size(), c.file_limit);
    // The two files hold the latest entries in order, without a gap, and
    // together more than the limit (so the rotation lost no more than it must).
    const auto numbers = Numbers(old + now);
    EXPECT_TRUE(Consecutive(numbers, c.entries)) << old << "---\n" << now;
    EXPECT_GT(old.size() + now.size(), c.file_limit);
    // The text in memory: whole lines, the latest ones, at most its limit.
    const std::string& text = T_DebugLog::Text();
    EXPECT_LE(text.size(), c.text_limit);
    EXPECT_GE(text.size(), c.text_limit / 2);
    EXPECT_TRUE(Consecutive(Numbers(text), c.entries)) << text;
  }
}

TEST_F(DebugLogTest, ALongEntryIsKeptWholeInTheText) {
  T_DebugLog::SetLimits(1000, 100);
  T_DebugLog::NewPrint("short");
  const std::string long_entry(300, 'x');
  T_DebugLog::NewPrint(long_entry);
  EXPECT_EQ(T_DebugLog::Text(), long_entry + " | \n");
  T_DebugLog::NewPrint("after");
  EXPECT_EQ(T_DebugLog::Text(), "after | \n");
}

TEST_F(DebugLogTest, EntriesMadeBeforeTheDataFolderIsKnownReachItsFile) {
  const std::string folder = DataFolder;
  DataFolder.clear();
  T_DebugLog::NewPrint("Language table loaded");
  T_DebugLog::SaveLog();
  DataFolder = folder;
  T_DebugLog::NewPrint("Graphic Drivers Initialization");
  T_DebugLog::SaveLog();
  EXPECT_EQ(ReadText(DataFolder + "DebugLog.txt"),
            "Language table loaded | \nGraphic Drivers Initialization | \n");
}

TEST_F(DebugLogTest, ANewRunStartsTheFileAfresh) {
  platform::WriteFilePlain(DataFolder + "DebugLog.txt",
                           std::vector<std::uint8_t>{'o', 'l', 'd', '\n'});
  T_DebugLog::NewPrint("entry 1");
  T_DebugLog::SaveLog();
  EXPECT_EQ(ReadText(DataFolder + "DebugLog.txt"), Entries(1, 1));
}

// The program ends with std::exit right after logging, without asking for
// the log to be saved: every entry still reaches the file, in order. (The
// child process runs the test again from its start: it finds the folder by
// the parent's process id.)
TEST_F(DebugLogTest, NothingIsLostWhenTheProgramEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto folder = [](int pid) {
    return std::filesystem::temp_directory_path() / ("brolm-log-exit-" + std::to_string(pid));
  };
  std::filesystem::remove_all(folder(getpid()));
  EXPECT_EXIT(
      {
        ASSERT_TRUE(PrepareDataFolder(folder(getppid()).string()));
        for (int i = 1; i <= 3000; ++i) T_DebugLog::NewPrint("entry " + std::to_string(i));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadText((folder(getpid()) / "DebugLog.txt").string()), Entries(1, 3000));
  std::filesystem::remove_all(folder(getpid()));
}

TEST_F(DebugLogTest, DataFolderIsCreatedOnceAndThenFound) {
  const std::string nested = (folder_ / "a" / "b").string();
  EXPECT_TRUE(PrepareDataFolder(nested));
  EXPECT_EQ(DataFolder, nested + "/");
  EXPECT_TRUE(platform::IsDirectory(nested));
  EXPECT_TRUE(PrepareDataFolder(nested));  // second start: found, unchanged
}

}  // namespace
