// A level built on the virtual clock with the game folder of the build tree,
// a fresh current profile, and the frame and level globals returned to their
// start-up state around each test. Steps run like the gameplay state's: the
// timers, then every object of ObjectList, then the level's countdown.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/state_manager.h"
#include "core/random.h"
#include "core/timer.h"
#include "faces/cara.h"
#include "game/invento.h"
#include "game/level.h"
#include "game/mercado.h"
#include "game/persona.h"
#include "game/pieza.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "profile/profile.h"
#include "render/effects.h"

class LevelTest : public ::testing::Test {
 protected:
  static constexpr int kStart = 50000;

  void SetUp() override {
    ResetFrameGlobals();
    ResetLevelGlobals();
    platform::UseVirtualClock(kStart);
    platform::SetGameFolder(std::string(BROLM_TEST_GAME_DIR) + "/");
    platform::input::Reset();
    platform::input::OnMouseMoveLogical(790, 590);  // far from every person
    ResetProfileGlobals();
    T_profile::createme();
    SeedRnd(4242);
  }

  void TearDown() override {
    ResetLevelGlobals();
    ResetFrameGlobals();
    ResetProfileGlobals();
    ClearFacePictureCache();
    platform::input::Reset();
    platform::UseRealClock();
  }

  static void Step() {
    platform::AdvanceClock(5);
    TimerList.UpdateAll();
    ObjectList.ForEach([](const ObjetoPtr& o) {
      o->StoreOldProperties();
      o->Update_Me();
    });
    if (NivelActual) NivelActual->Update_Me();
  }
  static void RunFor(int ms) {
    const int end = platform::MilliSecs() + ms;
    while (platform::MilliSecs() < end) Step();
  }

  static int CountKind(int kind) {
    int n = 0;
    for (const PersonaPtr& p : ListaPersonas) {
      for (const PiezaPtr& need : p->Array_Necesidad) n += need->CaracteristicaId == kind ? 1 : 0;
    }
    return n;
  }
  static int Stock(int kind) { return CurrentProfile->Arr_Inventario[static_cast<size_t>(kind)]; }
};
