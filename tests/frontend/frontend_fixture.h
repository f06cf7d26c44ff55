// The game from its main menu, for tests: a temporary data folder, the built
// game folder, the state manager on the virtual clock, and a mouse driven
// through the input layer the way a person's mouse drives it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/debug_log.h"
#include "app/fixed_step.h"
#include "app/startup.h"
#include "app/state_manager.h"
#include "frontend/game_reset.h"
#include "frontend/menu.h"
#include "frontend/wiring.h"
#include "game/level_select.h"
#include "locale/locale.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "profile/profile.h"
#include "profile/settings.h"
#include "ui/button.h"

class FrontendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGame();
    WireMainMenu();  // Back from the level selection leads to the menu
    char pattern[] = "/tmp/brolm-menu-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    ASSERT_TRUE(PrepareDataFolder(folder_));
    platform::SetGameFolder(BROLM_TEST_GAME_DIR);
    platform::UseVirtualClock(1000);
    platform::input::Reset();
    T_DebugLog::ClearLog();
    for (const char* key :
         {"Start", "Options", "Statistics", "Quit", "NewPlayer", "ChangePlayer", "Back", "Level",
          "Score", "Money", "Objective", "People", "Pieces2", "Envy", "Dificulty"}) {
      TLocale::addText(key, key, "en", "");
    }
    TLocale::addText("MenuWelcome", "Welcome", "en", "");
    T_FixedStepAndTween::CreateMe();
    T_StateManager::CreateMe(FixedStep);
    // The tests of the first start's question take this answer back.
    ChooseEnglishForThisRun();
  }
  void TearDown() override {
    ResetGame();
    platform::input::Reset();
    platform::UseRealClock();
    platform::SetGameFolder("");
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  GameStatePtr Active() const { return StateManager ? StateManager->GetActiveState() : nullptr; }
  std::shared_ptr<T_GameState_Menu> Menu() const {
    return std::dynamic_pointer_cast<T_GameState_Menu>(Active());
  }
  std::shared_ptr<T_GameState_GamePlayCnfg> LevelSelect() const {
    return std::dynamic_pointer_cast<T_GameState_GamePlayCnfg>(Active());
  }

  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      platform::AdvanceClock(5);
      StateManager->Update_Me();
    }
  }
  // Move, hold the button for a few steps, release and let one step pass.
  void ClickAt(float x, float y) {
    platform::input::OnMouseMoveLogical(x, y);
    Step();
    platform::input::OnMouseButton(1, true);
    Step(4);
    platform::input::OnMouseButton(1, false);
    Step();
  }
  void Click(const T_Objeto& o) { ClickAt(o.X, o.y); }

  // A player who has answered the first start's language question in this
  // run (English, nothing stored): the menu opens without the language window
  // over it.
  static void ChooseEnglishForThisRun() {
    if (!CurrentIni) T_INI::createme();
    CurrentIni->Language = "en";
  }
  // The first start's question is not answered yet: the menu asks it.
  static void NoLanguageChosen() { CurrentIni->Language.clear(); }

  // The main menu as the program starts it.
  std::shared_ptr<T_GameState_Menu> OpenMenu() {
    T_GameState_Menu::createme();
    Step();
    return Menu();
  }
  // From a fresh menu, with `setup` applied to the profile, Start clicked.
  template <class F>
  std::shared_ptr<T_GameState_GamePlayCnfg> OpenLevelSelect(F setup) {
    auto menu = OpenMenu();
    if (!menu) return nullptr;
    setup(*CurrentProfile);
    Click(*menu->TBoton_Start);
    return LevelSelect();
  }

  std::string folder_;
};
