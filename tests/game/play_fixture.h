// The set-up shared by the tests of the gameplay screens: a temporary data
// folder, a fresh profile, the virtual clock, the state manager with its
// mouse pointer resting in a corner, and everything put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/fixed_step.h"
#include "app/startup.h"
#include "core/random.h"
#include "faces/cara.h"
#include "frontend/game_reset.h"
#include "game/events.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "profile/profile.h"
#include "render/mouse_pointer.h"

class PlayScreenTest : public ::testing::Test {
 protected:
  // `name` names the temporary folder; `start` starts the random numbers.
  void StartScreen(const std::string& name, std::uint64_t start) {
    ResetGame();
    platform::UseVirtualClock(100000);
    platform::SetGameFolder(std::string(BROLM_TEST_GAME_DIR) + "/");
    std::string tmpl = "/tmp/brolm-" + name + "-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    folder_ = tmpl;
    ASSERT_TRUE(PrepareDataFolder(folder_));
    platform::input::Reset();
    platform::input::OnMouseMoveLogical(790, 590);
    T_profile::createme();
    SeedRnd(start);
    T_StateManager::CreateMe(T_FixedStepAndTween::CreateMe());
    auto pointer = T_mousePointer::CreateMousePointer();
    StateManager->GlobalObjetos->Store_MousePointer(pointer);
    ObjectList.Clear();  // the previous state's cleanup
  }

  void EndScreen() {
    ResetGame();
    ClearFacePictureCache();
    platform::UseRealClock();
    std::filesystem::remove_all(folder_);
  }

  std::string folder_;
};
