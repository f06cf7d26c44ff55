// The data folder as start-up prepares it: made private to its owner.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "app/startup.h"

namespace {

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST(DataFolder, ItIsMadeAndKeptPrivate) {
  char pattern[] = "/tmp/brolm-data-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string saved = DataFolder;
  const std::string folder = std::string(pattern) + "/BrolmDemo";
  ASSERT_TRUE(PrepareDataFolder(folder));
  EXPECT_EQ(DataFolder, folder + "/");
  EXPECT_EQ(ModeOf(folder), 0700u);

  // One an older game made open to others.
  ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  ASSERT_TRUE(PrepareDataFolder(folder));
  MakeDataFolderPrivate();
  EXPECT_EQ(ModeOf(folder), 0700u);

  DataFolder = saved;
  std::filesystem::remove_all(pattern);
}

}  // namespace
