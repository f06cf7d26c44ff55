// The whole-game reset leaves nothing of a played level behind.
#include "frontend/game_reset.h"

#include <gtest/gtest.h>

#include "app/fixed_step.h"
#include "app/state_manager.h"
#include "core/timer.h"
#include "game/level.h"
#include "platform/files.h"
#include "profile/profile.h"

namespace {

TEST(GameReset, ALevelLeavesNoObjectTimerOrGlobalBehind) {
  platform::SetGameFolder(BROLM_TEST_GAME_DIR);
  T_FixedStepAndTween::CreateMe();
  T_StateManager::CreateMe(FixedStep);
  CrearNivel(12, 5, 4);
  ASSERT_TRUE(NivelActual);
  ASSERT_GT(ObjectList.Count(), 0);
  CurrentProfile->Player_Name = "Ada";
  ResetGame();
  EXPECT_EQ(ObjectList.Count(), 0);
  EXPECT_EQ(TimerList.Count(), 0u);
  EXPECT_FALSE(NivelActual);
  EXPECT_FALSE(StateManager);
  ASSERT_TRUE(CurrentProfile);  // a fresh default profile, never none
  EXPECT_NE(CurrentProfile->Player_Name, "Ada");
  platform::SetGameFolder("");
}

}  // namespace
