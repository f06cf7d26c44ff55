// The one reset of the game leaves no hook installed, whoever installed it:
// the main menu, the program's wiring, or a test by hand.
#include "frontend/game_reset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hook.h"
#include "frontend_fixture.h"
#include "game/level_select.h"
#include "ui/button.h"

namespace {

using GameReset = FrontendTest;

TEST_F(GameReset, LeavesNoHookInstalled) {
  ASSERT_EQ(InstalledHooks(), std::vector<std::string>{});
  ASSERT_TRUE(OpenMenu());  // the menu installs the level selection's way back
  EXPECT_TRUE(OpenMainMenu);
  ButtonClickSound = [] {};
  EXPECT_EQ(InstalledHooks().size(), 2u);

  ResetGame();
  EXPECT_EQ(InstalledHooks(), std::vector<std::string>{});
  EXPECT_FALSE(OpenMainMenu);
  EXPECT_FALSE(ButtonClickSound);
}

}  // namespace
