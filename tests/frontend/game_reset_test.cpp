// The one reset of the game leaves no hook installed, whoever installed it:
// the main menu, the program's wiring, or a test by hand.
#include "frontend/game_reset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_loop.h"
#include "core/hook.h"
#include "frontend/wiring.h"
#include "frontend_fixture.h"
#include "game/level_select.h"
#include "render/effects.h"
#include "ui/button.h"
#include "ui/list_buttons.h"

namespace {

using GameReset = FrontendTest;

TEST_F(GameReset, LeavesNoHookInstalled) {
  WireGame({"", true});  // everything the program installs at its start
  ASSERT_TRUE(OpenMenu());
  CurrentLevelSpeedup = [] { return 3; };  // as a running level does
  ListButtonActions().ChoosePlayer = [](const std::string&) {};  // by hand
  EXPECT_GT(InstalledHooks().size(), 30u);

  ResetGame();
  EXPECT_EQ(InstalledHooks(), std::vector<std::string>{});
  EXPECT_FALSE(OpenMainMenu);
  EXPECT_FALSE(ExitHook);
  EXPECT_FALSE(ButtonClickSound);
  EXPECT_FALSE(ListButtonActions().ChoosePlayer);
  EXPECT_EQ(CurrentLevelSpeedup(), 1);
}

}  // namespace
