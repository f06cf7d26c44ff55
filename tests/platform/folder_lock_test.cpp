// One game per data folder: the folder's lock, and a folder made private.
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files.h"

namespace {

class FolderLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/brolm-lock-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    platform::UnlockFolder();
    std::filesystem::remove_all(folder_);
  }
  std::string folder_;
};

// Another game holds the folder (its own open of the folder, as another
// process has): this one does not get it until that one lets go.
TEST_F(FolderLockTest, AFolderAnotherGameHoldsIsRefused) {
  const int other = open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(platform::LockFolder(folder_), platform::FolderLock::kHeldByOther);
  close(other);
  EXPECT_EQ(platform::LockFolder(folder_), platform::FolderLock::kHeld);
  EXPECT_EQ(platform::LockFolder(folder_), platform::FolderLock::kHeld);  // again: still ours

  // While this game holds it, another one is refused.
  const int later = open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(later, 0);
  EXPECT_NE(flock(later, LOCK_EX | LOCK_NB), 0);
  close(later);
  EXPECT_EQ(platform::LockFolder(folder_ + "/missing"), platform::FolderLock::kFailed);
}

TEST_F(FolderLockTest, AnOpenFolderIsMadePrivate) {
  for (const mode_t mode : {0755, 0777, 0700, 0750}) {
    ASSERT_EQ(chmod(folder_.c_str(), mode), 0);
    EXPECT_TRUE(platform::MakeFolderPrivate(folder_));
    struct stat st {};
    ASSERT_EQ(stat(folder_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << std::oct << mode;
  }
  EXPECT_FALSE(platform::MakeFolderPrivate(folder_ + "/missing"));
}

// Profiles and waiting scores hold the id that submits as their player.
TEST_F(FolderLockTest, FilesWrittenSafelyAreTheirOwnersOnly) {
  const std::string path = folder_ + "/1.prf";
  const std::uint8_t bytes[] = {1, 2, 3};
  for (int i = 0; i < 2; ++i) {  // made, then replaced
    ASSERT_TRUE(platform::WriteFileSafely(path, bytes));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
}

}  // namespace
