// Hooks: installed, called, and emptied all at once by the one reset.
#include "core/hook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

Hook<int(int)> doubled("test: doubled");
Hook<int()> speed("test: speed", [] { return 1; });

bool Installed(const std::string& name) {
  const auto names = InstalledHooks();
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(Hooks, AnInstalledHookIsCalledAndTheResetEmptiesIt) {
  EXPECT_FALSE(doubled);
  doubled = [](int x) { return 2 * x; };
  ASSERT_TRUE(doubled);
  EXPECT_EQ(doubled(21), 42);
  EXPECT_TRUE(Installed("test: doubled"));
  ResetHooks();
  EXPECT_FALSE(doubled);
  EXPECT_FALSE(Installed("test: doubled"));
}

TEST(Hooks, AHookWithADefaultGetsItBackAndDoesNotCountAsInstalled) {
  EXPECT_EQ(speed(), 1);
  EXPECT_FALSE(Installed("test: speed"));
  speed = [] { return 3; };
  EXPECT_EQ(speed(), 3);
  EXPECT_TRUE(Installed("test: speed"));
  speed = nullptr;  // emptied by hand: the default again
  EXPECT_EQ(speed(), 1);
  speed = [] { return 3; };
  ResetHooks();
  EXPECT_EQ(speed(), 1);
  EXPECT_FALSE(Installed("test: speed"));
}

// The list holds the installed hooks and no others (the program's own are
// all empty here).
TEST(Hooks, TheListNamesExactlyTheInstalledOnes) {
  ResetHooks();
  EXPECT_EQ(InstalledHooks(), std::vector<std::string>{});
  doubled = [](int x) { return x; };
  speed = [] { return 2; };
  EXPECT_EQ(InstalledHooks().size(), 2u);
  ResetHooks();
}

}  // namespace
