// The cup window: what choosing a colour costs and saves, the end-of-level
// Continue held while the window is open, the pointer handed between the key
// message and the window, and the cup counters that close with it.
#include "game/achievements.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "game/end_level.h"
#include "game/gameplay.h"
#include "game/level.h"
#include "game/play_fixture.h"
#include "platform/input.h"
#include "profile/profile.h"
#include "render/mouse_pointer.h"
#include "ui/window.h"

namespace {

class CupWindowTest : public PlayScreenTest {
 protected:
  void SetUp() override {
    StartScreen("cups", 77);
    CurrentProfile->Set_Profile("7", "Cup Tester");
    InstallAchievements();
  }
  void TearDown() override {
    if (StateManager && StateManager->GetActiveState()) StateManager->GetActiveState()->Cleanup();
    ResetAchievements();
    OpenKeyMessage.reset();
    platform::input::Reset();
    EndScreen();
  }

  // A plain screen that updates ObjectList, with the pointer on top.
  static void PlainScreen() {
    ObjectList.AddLast(T_mousePointer::Me());
    StateManager->ChangeState(std::make_shared<T_GameState_Scene>());
  }
  static void Step() {
    platform::AdvanceClock(5);
    StateManager->Update_Me();
  }
  static void Click(const T_Objeto& o) {
    platform::input::OnMouseMoveLogical(o.X, o.y);
    Step();
    platform::input::OnMouseButton(1, true);
    for (int i = 0; i < 4; ++i) Step();
    platform::input::OnMouseButton(1, false);
    Step();
  }
  // The profile as its file holds it.
  static T_profile Saved() {
    T_profile saved;
    saved.Set_Profile("7", "");
    EXPECT_TRUE(saved.LoadMe());
    return saved;
  }
  static bool Alive(const ObjetoPtr& o) { return o && o->InObjectList(); }
};

TEST_F(CupWindowTest, ChoosingAColourSetsItsCostAndSavesIt) {
  struct Case {
    const char* what;
    int button;              // 0 bronze, 1 silver, 2 gold
    std::array<int, 3> won;  // cups won before the choice
    int objective;           // NextObjective afterwards
  };
  const Case cases[] = {
      {"bronze, none won", 0, {0, 0, 0}, 700},
      {"silver with one silver won", 1, {2, 1, 0}, 2000},
      {"gold again after two golds", 2, {0, 0, 2}, 1600 * 3},
  };
  PlainScreen();
  for (const Case& c : cases) {
    T_profile& p = *CurrentProfile;
    p.Arr_Cups_Won = c.won;
    p.Cup_Objetive = 0;
    p.NextObjective = -40;  // what the won cup left
    OpenCupWonWindow();
    auto w = T_Ventana_Choose_Objective::Current();
    ASSERT_TRUE(w) << c.what;
    ASSERT_EQ(w->MyButtons.size(), 3u);
    Click(*w->MyButtons[static_cast<size_t>(c.button)]);
    EXPECT_FALSE(T_Ventana_Choose_Objective::Current()) << c.what << ": a choice closes it";
    EXPECT_EQ(p.Cup_Objetive, c.button) << c.what;
    EXPECT_EQ(p.NextObjective, c.objective) << c.what;
    const T_profile saved = Saved();
    EXPECT_EQ(saved.Cup_Objetive, c.button) << c.what;
    EXPECT_EQ(saved.NextObjective, c.objective) << c.what << ": the file holds the new cost";
  }
}

TEST_F(CupWindowTest, ButtonsCountersAndAnUnchosenWindow) {
  PlainScreen();
  T_profile& p = *CurrentProfile;
  p.Arr_Cups_Won = {3, 1, 2};
  p.Cup_Objetive = 1;
  p.NextObjective = 0;
  OpenCupWonWindow();
  auto w = T_Ventana_Choose_Objective::Current();
  ASSERT_TRUE(w);
  ASSERT_EQ(w->MyButtons.size(), 3u);
  EXPECT_TRUE(dynamic_cast<T_VentanaButton_NextObj_Bronze*>(w->MyButtons[0].get()));
  EXPECT_TRUE(dynamic_cast<T_VentanaButton_NextObj_plata*>(w->MyButtons[1].get()));
  EXPECT_TRUE(dynamic_cast<T_VentanaButton_NextObj_Oro*>(w->MyButtons[2].get()));
  ASSERT_EQ(OpenChooseObjectiveButtons().size(), 3u);
  EXPECT_EQ(OpenChooseObjectiveButtons()[2], w->MyButtons[2]);
  // A game left now keeps playing for silver at its proper cost, not for a
  // spent objective that the next level would turn into a free cup.
  EXPECT_EQ(p.NextObjective, 2000);

  ASSERT_EQ(w->CupCounters.size(), 3u);
  const char* counts[] = {"3", "1", "2"};
  const float xs[] = {290, 400, 510};
  std::vector<ObjetoPtr> counters;
  for (int i = 0; i < 3; ++i) {
    const auto& c = w->CupCounters[static_cast<size_t>(i)];
    EXPECT_FLOAT_EQ(c->X, xs[i]);
    EXPECT_FLOAT_EQ(c->y, 30);
    EXPECT_EQ(c->TextBox_CopasNumber->MyTexto, counts[i]);
    counters.push_back(c);
    counters.push_back(c->TextBox_CopasNumber);
  }
  // A second cup in a row replaces the window rather than stacking two.
  OpenCupWonWindow();
  auto again = T_Ventana_Choose_Objective::Current();
  ASSERT_TRUE(again);
  EXPECT_NE(again, w);
  EXPECT_FALSE(Alive(w));
  for (const ObjetoPtr& o : counters) EXPECT_FALSE(Alive(o)) << "the new counters replace them";
  ASSERT_EQ(again->CupCounters.size(), 3u);
  for (const auto& c : again->CupCounters) EXPECT_TRUE(Alive(c));
  int windows = 0;
  ObjectList.ForEach([&](const ObjetoPtr& o) {
    windows += dynamic_cast<T_Ventana_Choose_Objective*>(o.get()) ? 1 : 0;
  });
  EXPECT_EQ(windows, 1);
}

class CupAtLevelEndTest : public CupWindowTest {
 protected:
  // A level of the gameplay state ended with a known total (62 + 32 + 20 + 15).
  void EndLevel() {
    StateManager->ChangeState(CreateGamePlayState(3, 3, 1));
    T_Nivel& n = *NivelActual;
    n.TurnosUsados = 4, n.PiezasCompradas = 6, n.PiezasVendidas = 1, n.DineroGastado = 20;
    n.DineroGanado = 30, n.NecesidadesenTotal = 9, n.MatchesEntotal = 9;
    n.MatchesqueSuperaronelMaximo = 1, n.PiezasUsadasenTotal = 9, n.PuntosPenalizadosenTotal = 3;
    n.PuntosParaFelMax = 21, n.Dificultad = 49, n.RankingPorPersona = 1;
    n.StopBonusTimer();
    n.Puntos_TimeBonus = 15;
    T_PantallaEndLevel::createme(1000);
    const int end = platform::MilliSecs() + 20000;
    while (platform::MilliSecs() < end) Step();
  }
};

TEST_F(CupAtLevelEndTest, GoldAgainHoldsContinueUntilChosenAfterTheKeyMessage) {
  // One gold cup won already; this level's total wins the second, which is
  // also the last cup missing for a key.
  T_profile& p = *CurrentProfile;
  p.Arr_Cups_Won = {2, 2, 1};
  p.Cup_Objetive = 2;
  p.NextObjective = 100;
  p.byte_Key_ObjectiveCups = 2;
  EndLevel();
  EXPECT_EQ(p.Arr_Cups_Won[2], 2);
  auto w = T_Ventana_Choose_Objective::Current();
  ASSERT_TRUE(w);
  auto cont = T_Boton_Terminar_Nivel::Me();
  ASSERT_TRUE(cont);
  EXPECT_EQ(cont->Usable, 0);
  auto key = OpenKeyMessage.lock();
  ASSERT_TRUE(key) << "a key was earned too";
  auto pointer = T_mousePointer::Me();

  // While the key message is open only its Close can be clicked: a click on
  // a cup button does nothing.
  Click(*w->MyButtons[0]);
  EXPECT_EQ(T_Ventana_Choose_Objective::Current(), w);
  Click(*key->MyButtons.front());
  EXPECT_FALSE(OpenKeyMessage.lock());
  for (const BotonPtr& b : w->MyButtons) EXPECT_TRUE(pointer->IsPermitted(b.get()));
  EXPECT_EQ(cont->Usable, 0) << "still held by the cup window";

  // Continue does nothing while the window is open.
  const auto level_state = StateManager->GetActiveState();
  Click(*cont);
  EXPECT_EQ(StateManager->GetActiveState(), level_state);

  Click(*w->MyButtons[2]);  // gold again
  EXPECT_FALSE(T_Ventana_Choose_Objective::Current());
  EXPECT_EQ(p.NextObjective, 1600 * (2 + 1));
  EXPECT_EQ(Saved().NextObjective, 1600 * 3);
  EXPECT_EQ(cont->Usable, 1);
  EXPECT_EQ(pointer->RestricedUse, 0);
  EXPECT_TRUE(pointer->List_PermitedObject.empty());
  // The counters stay on the end-of-level screen.
  for (const auto& c : w->CupCounters) {
    EXPECT_TRUE(Alive(c));
    EXPECT_TRUE(Alive(c->TextBox_CopasNumber));
  }

  Click(*cont);
  EXPECT_NE(StateManager->GetActiveState(), level_state) << "Continue leaves the level";
}

TEST_F(CupWindowTest, ClosingUnderAnOpenKeyMessageLeavesItsRestriction) {
  PlainScreen();
  OpenCupWonWindow();
  auto w = T_Ventana_Choose_Objective::Current();
  ASSERT_TRUE(w);
  auto key = T_Ventana_Close::createMeClose(400, 300);
  key->Setup_All_Texts("KeyEarned", "");
  OpenKeyMessage = key;
  auto pointer = T_mousePointer::Me();
  pointer->Restrict({key->MyButtons.front()});
  pointer->AddPermitted(w->MyButtons[1]);
  w->DeleteMe();
  EXPECT_EQ(pointer->RestricedUse, 1);
  EXPECT_TRUE(pointer->IsPermitted(key->MyButtons.front().get()));
  EXPECT_FALSE(pointer->IsPermitted(w->MyButtons[1].get()));
  EXPECT_TRUE(OpenChooseObjectiveButtons().empty());
  key->DeleteMe();
  EXPECT_EQ(pointer->RestricedUse, 0);
}

}  // namespace
