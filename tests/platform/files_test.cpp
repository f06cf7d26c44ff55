// Files and folders: safe saving, listing, reading limits, embedded files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the running test, so each test works in its own folder under the
    // system's temporary directory.
    dir_ = fs::temp_directory_path() /
           ("brolm-files-" + std::string(::testing::UnitTest::GetInstance()
                                             ->current_test_info()
                                             ->name()));
    // Removing first clears anything left by an earlier run that stopped before TearDown.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // Owner permissions are given back before removing, since one test takes write permission from
    // the folder and would otherwise leave entries remove_all cannot delete.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Converts text to bytes without a terminating zero, so the file contents compared are exactly
  // the characters given.
  static std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
  // Removed and made again for each test, so no test sees another's files.
  fs::path dir_;
};

// Writing twice to the same path checks that an existing file is replaced; the listing holding
// only its name shows no second file was left in the folder.
TEST_F(FilesTest, SafeWriteReplacesTheFileAndLeavesNoTemporaries) {
  const std::string p = Path("1.prf");
  ASSERT_TRUE(platform::WriteFileSafely(p, Bytes("old")));
  ASSERT_TRUE(platform::WriteFileSafely(p, Bytes("new contents")));
  EXPECT_EQ(platform::ReadFile(p), Bytes("new contents"));
  EXPECT_EQ(platform::ListFolder(dir_.string()), std::vector<std::string>{"1.prf"});
}

TEST_F(FilesTest, FailedSafeWriteKeepsTheOldFile) {
  if (geteuid() == 0) {
    // Root writes into read-only folders; use a folder that cannot exist.
    std::string error;
    EXPECT_FALSE(platform::WriteFileSafely(Path("none/x.prf"), Bytes("x"), &error));
    EXPECT_FALSE(error.empty());
    return;
  }
  const std::string p = Path("1.prf");
  ASSERT_TRUE(platform::WriteFileSafely(p, Bytes("keep me")));
  // Without write permission on the folder no new entry can be made in it, so the second write
  // must fail while the first contents stay readable.
  fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::remove);
  std::string error;
  EXPECT_FALSE(platform::WriteFileSafely(p, Bytes("lost"), &error));
  EXPECT_FALSE(error.empty());
  fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(platform::ReadFile(p), Bytes("keep me"));
}

TEST_F(FilesTest, ListingIsSortedAndMissingFoldersSayNo) {
  for (const char* name : {"b.prf", "a.txt", "10.prf"}) {
    ASSERT_TRUE(platform::WriteFilePlain(Path(name), Bytes("x")));
  }
  fs::create_directories(dir_ / "sub");
  // Names come back sorted by character value, so "10.prf" comes before "a.txt", and subfolders
  // are listed along with files.
  EXPECT_EQ(platform::ListFolder(dir_.string()),
            (std::vector<std::string>{"10.prf", "a.txt", "b.prf", "sub"}));
  // A missing folder gives a result that tests false, not a listing.
  EXPECT_FALSE(platform::ListFolder(Path("missing")));
  EXPECT_TRUE(platform::IsDirectory(Path("sub")));
  // FileExists is false for a folder even though the path exists.
  EXPECT_FALSE(platform::FileExists(Path("sub")));
  EXPECT_TRUE(platform::FileExists(Path("a.txt")));
}

TEST_F(FilesTest, ReadingRefusesMissingAndOversizedFiles) {
  EXPECT_FALSE(platform::ReadFile(Path("missing")));
  ASSERT_TRUE(platform::WriteFilePlain(Path("big"), std::vector<std::uint8_t>(1000, 7)));
  // The limit is inclusive: a 1000-byte file is refused at 999 and read at 1000, and the default
  // limit allows at least 1000.
  EXPECT_FALSE(platform::ReadFile(Path("big"), 999));
  EXPECT_EQ(platform::ReadFile(Path("big"), 1000)->size(), 1000u);
  EXPECT_TRUE(platform::ReadFile(Path("big"))->size() == 1000u);
}

TEST_F(FilesTest, CopyAndDelete) {
  ASSERT_TRUE(platform::WriteFilePlain(Path("a"), Bytes("abc")));
  EXPECT_TRUE(platform::CopyFile(Path("a"), Path("b")));
  EXPECT_EQ(platform::ReadFile(Path("b")), Bytes("abc"));
  EXPECT_TRUE(platform::DeleteFile(Path("a")));
  // Deleting or copying a file that is no longer there fails.
  EXPECT_FALSE(platform::DeleteFile(Path("a")));
  EXPECT_FALSE(platform::CopyFile(Path("a"), Path("c")));
}

// BROLM_DATA_DIR wins over XDG_DATA_HOME, which wins over HOME; each result ends with a slash.
TEST(Folders, DataFolderComesFromTheEnvironment) {
  setenv("BROLM_DATA_DIR", "/tmp/brolm-env-test", 1);
  EXPECT_EQ(platform::DefaultDataFolder(), "/tmp/brolm-env-test/");
  unsetenv("BROLM_DATA_DIR");
  setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(platform::DefaultDataFolder(), "/tmp/xdg/BrolmDemo/");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(platform::DefaultDataFolder(), "/home/player/.local/share/BrolmDemo/");
}

TEST(Embedded, FilesAreFoundByNameOnly) {
  // Static storage keeps the bytes alive for the rest of the run after registration.
  static const unsigned char data[] = {1, 2, 3};
  platform::RegisterEmbeddedFile("test.bin", data, 3);
  const auto f = platform::EmbeddedFile("test.bin");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->size(), 3u);
  // Lookup is by exact name, so a change of case does not match.
  EXPECT_FALSE(platform::EmbeddedFile("TEST.bin"));
}

}  // namespace
