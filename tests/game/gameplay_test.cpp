// The gameplay state driven like a player drives it: mouse events on the
// virtual clock, one fixed step at a time through the state manager. Leaving
// with Back during a build, Back after the level's end, Continue crediting
// the bonuses, and a second level after the first.
#include "game/gameplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/fixed_step.h"
#include "app/scenes.h"
#include "app/startup.h"
#include "core/random.h"
#include "core/timer.h"
#include "faces/cara.h"
#include "frontend/game_reset.h"
#include "game/end_level.h"
#include "game/events.h"
#include "game/invento.h"
#include "game/level.h"
#include "game/level_select.h"
#include "game/persona.h"
#include "game/pieza.h"
#include "locale/locale.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "play_fixture.h"
#include "profile/profile.h"
#include "render/mouse_pointer.h"

namespace {

class GameplayTest : public PlayScreenTest {
 protected:
  void SetUp() override { StartScreen("gameplay", 777); }
  void TearDown() override {
    EndScreen();  // the reset empties the hooks
  }

  // A level started as the level selection's Start starts it: the screen
  // before it goes first.
  GameStatePtr StartLevel(int pieces, int persons, int envy) {
    if (GameStatePtr before = StateManager->GetActiveState()) before->Cleanup();
    GameStatePtr s = CreateGamePlayState(pieces, persons, envy);
    StateManager->ChangeState(s);
    return s;
  }
  static void Step() {
    platform::AdvanceClock(5);
    StateManager->Update_Me();
  }
  static void RunFor(int ms) {
    const int end = platform::MilliSecs() + ms;
    while (platform::MilliSecs() < end) Step();
  }
  // A real click: move, press for a few steps, release, move away.
  static void ClickAt(float x, float y) {
    platform::input::OnMouseMoveLogical(x, y);
    Step();
    platform::input::OnMouseButton(1, true);
    for (int i = 0; i < 4; ++i) Step();
    platform::input::OnMouseButton(1, false);
    Step();
    platform::input::OnMouseMoveLogical(790, 590);
    Step();
  }
  static void Needs(const PersonaPtr& p, const std::vector<int>& kinds) {
    for (const PiezaPtr& n : p->Array_Necesidad) n->DeleteMe();
    p->Array_Necesidad.clear();
    for (size_t i = 0; i < kinds.size(); ++i) {
      PiezaPtr n = T_Pieza::CreateMePieza(p->X + 40.0f * static_cast<float>(i + 1) + 20, p->y,
                                          kinds[i], kUbicacionNecesidad);
      n->CaracteristicaId = kinds[i];
      n->SlotNumber = static_cast<int>(i);
      p->Array_Necesidad.push_back(n);
    }
  }
  // Every person one point short of full, needing a piece of kind 2, which
  // stands in the invention: the next build ends the level.
  static void OneBuildFromTheEnd() {
    for (const PersonaPtr& p : ListaPersonas) {
      Needs(p, {2});
      p->Felicidad = p->FelicidadMax - 1;
    }
    InventoActual->Agrandar_Conjunto(2);
  }
  static void PressBuild() { ClickAt(InventoActual->BotonBuild->X, InventoActual->BotonBuild->y); }
  static void RunUntilContinue() {
    for (int i = 0; i < 40000 && !T_Boton_Terminar_Nivel::Me(); ++i) Step();
  }
  static bool AtTheLevelSelection() {
    return std::dynamic_pointer_cast<T_GameState_GamePlayCnfg>(StateManager->GetActiveState()) !=
           nullptr;
  }
  // The objects and timers alive now.
  static std::pair<int, size_t> Counts() { return {ObjectList.Count(), TimerList.Count()}; }
};

TEST_F(GameplayTest, StartBuildsTheLevelUnderThePointer) {
  GameStatePtr s = StartLevel(5, 4, 2);
  ASSERT_TRUE(NivelActual);
  EXPECT_EQ(ListaPersonas.size(), 4u);
  EXPECT_EQ(ObjectList.Last(), StateManager->GlobalObjetos->MousePointer);
  auto back = T_Boton_StateAnterior::Me();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->X, 720);
  EXPECT_EQ(back->y, 40);
  EXPECT_EQ(T_state_interface::Me()->myState.lock(), s);
}

TEST_F(GameplayTest, TopTextsFitBetweenTheirNeighboursAndMaxClearsTheEdge) {
  platform::RegisterBuiltInFiles();
  ASSERT_TRUE(LoadLocaleFile());
  // The left and right edges of a one-line text as drawn.
  auto edges = [](const T_TextBox& t) {
    platform::gfx::SetScale(t.Escala, t.Escala);
    const float w = t.MyEstilo->TextWidth(t.MyTexto, -1);
    const float x = t.X - t.XcoordOffset;
    const float left = t.MyAlignment < 0 ? x : t.MyAlignment > 0 ? x - w : x - w / 2;
    return std::make_pair(left, left + w);
  };
  for (const std::string& language : TLocale::getLocales()) {
    SCOPED_TRACE(language);
    SetCurrentLocale(language);
    StartLevel(12, 5, 2);
    T_Nivel& n = *NivelActual;
    n.TurnosUsados = 98;
    n.NextTurn();  // the widest count a long level shows
    const auto back = T_Boton_StateAnterior::Me();
    ASSERT_TRUE(back && back->My_Imagen);
    const float backLeft = back->X - static_cast<float>(back->My_Imagen->Width()) / 2;
    EXPECT_FLOAT_EQ(n.Text_TimeBonusText->X, 540);
    EXPECT_FLOAT_EQ(n.Text_TimeBonusText_Numb->X, 540);
    for (const TextBoxPtr& t : {n.Text_TimeBonusText, n.Text_TimeBonusText_Numb}) {
      EXPECT_GT(edges(*t).first, edges(*n.TextBoxTurnos).second + 4) << t->MyTexto;
      EXPECT_LT(edges(*t).second, backLeft - 4) << t->MyTexto;
    }
    // "Max" stands clear of the screen's left edge.
    EXPECT_GE(edges(*InventoActual->Textbox_MaximoPiezas).first, 8);
    StateManager->GetActiveState()->Cleanup();
  }
  TLocale::Reset();
}

TEST_F(GameplayTest, BackDuringABuildDropsPendingPointsAndStatistics) {
  StartLevel(3, 3, 0);
  for (const PersonaPtr& p : ListaPersonas) Needs(p, {1, 2});
  InventoActual->Agrandar_Conjunto(1);
  InventoActual->Agrandar_Conjunto(2);
  CurrentProfile->Player_Score = 500;
  CurrentProfile->NivelesJugados = 7;
  PressBuild();
  ASSERT_EQ(InventoActual->BuildAble, 0) << "the build is playing out";
  RunFor(500);  // the pieces are still jumping; no score text has shown
  const int scoreBefore = CurrentProfile->Player_Score;
  ClickAt(720, 40);
  ASSERT_TRUE(AtTheLevelSelection());
  // Nothing of the level stays: there is exactly what a level selection
  // opened afresh holds.
  const auto leftBehind = Counts();
  StateManager->GetActiveState()->Cleanup();
  TimerList.Clear();
  StateManager->ChangeState(T_GameState_GamePlayCnfg::createme());
  EXPECT_EQ(leftBehind, Counts());
  EXPECT_TRUE(ListaPersonas.empty());
  EXPECT_TRUE(ListaPiezas.empty());
  EXPECT_FALSE(NivelActual);
  RunFor(30000);  // nothing the level queued may still run
  EXPECT_EQ(CurrentProfile->Player_Score, scoreBefore);
  EXPECT_EQ(CurrentProfile->int_MatchesEntotal, 0);
  EXPECT_EQ(CurrentProfile->int_PiezasUsadasenTotal, 0);
  EXPECT_EQ(CurrentProfile->int_EficienciaSatisfaccion, 0);
  EXPECT_EQ(CurrentProfile->NivelesJugados, 7);
}

TEST_F(GameplayTest, BackDuringATutorialKeepsTheTutorialOn) {
  bool running = true;
  T_EnlacesGamePlay::TutorialEnCurso = [&] { return running; };
  int tutorialStarts = 0;
  T_EnlacesGamePlay::IniciarTutorial = [&] {
    ++tutorialStarts;
    EXPECT_TRUE(T_Boton_StateAnterior::Me()) << "the tutorial starts after Back exists";
  };
  for (bool tutorial : {true, false}) {
    running = tutorial;
    StartLevel(3, 3, 0);
    CurrentProfile->byte_Tutorial = 0;
    ClickAt(720, 40);
    EXPECT_EQ(CurrentProfile->byte_Tutorial, tutorial ? 1 : 0);
  }
  EXPECT_EQ(tutorialStarts, 2);
}

TEST_F(GameplayTest, BackHeldThroughTheEndDoesNothingAndContinueCreditsTheTotal) {
  CurrentProfile->NextObjective = 100000;  // no cup window holds Continue
  GameStatePtr s = StartLevel(3, 3, 1);
  OneBuildFromTheEnd();
  PressBuild();
  // Press Back and keep it held while the level ends.
  platform::input::OnMouseMoveLogical(720, 40);
  Step();
  platform::input::OnMouseButton(1, true);
  for (int i = 0; i < 40000 && !T_PantallaEndLevel::Me(); ++i) Step();
  ASSERT_TRUE(T_PantallaEndLevel::Me());
  EXPECT_EQ(T_Boton_StateAnterior::Me()->Usable, 0);
  platform::input::OnMouseButton(1, false);
  Step();
  ClickAt(720, 40);
  EXPECT_EQ(StateManager->GetActiveState(), s);

  const int scoreAtStart = CurrentProfile->Player_Score;
  RunUntilContinue();
  auto cont = T_Boton_Terminar_Nivel::Me();
  ASSERT_TRUE(cont);
  EXPECT_EQ(cont->X, 400);
  EXPECT_EQ(cont->y, 540);
  // Continue released before the new score shows: the total is credited once.
  const int total = T_PantallaEndLevel::Me()->sumadebonustotal;
  ClickAt(400, 540);
  EXPECT_TRUE(AtTheLevelSelection());
  EXPECT_EQ(CurrentProfile->Player_Score, scoreAtStart + total);
  RunFor(3000);
  EXPECT_EQ(CurrentProfile->Player_Score, scoreAtStart + total);
}

TEST_F(GameplayTest, BackAndContinueLeadToTheLevelSelectionAndStartComesBack) {
  StartLevel(3, 3, 0);
  ClickAt(720, 40);
  auto selection =
      std::dynamic_pointer_cast<T_GameState_GamePlayCnfg>(StateManager->GetActiveState());
  ASSERT_TRUE(selection) << "Back leads to the level selection";
  EXPECT_FALSE(NivelActual);
  // Its Start button builds the next level as a gameplay state.
  auto start = T_BotonEmpezarNivel::Me();
  ASSERT_TRUE(start);
  ClickAt(start->X, start->y);
  ASSERT_TRUE(std::dynamic_pointer_cast<T_GameState_GamePlay>(StateManager->GetActiveState()));
  ASSERT_TRUE(NivelActual);
  OneBuildFromTheEnd();
  PressBuild();
  RunUntilContinue();
  ASSERT_TRUE(T_Boton_Terminar_Nivel::Me());
  ClickAt(400, 540);
  EXPECT_TRUE(std::dynamic_pointer_cast<T_GameState_GamePlayCnfg>(StateManager->GetActiveState()))
      << "Continue leads to the level selection";
}

TEST_F(GameplayTest, ASecondLevelStartsClean) {
  StartLevel(3, 3, 0);
  const size_t timersOfAFreshLevel = TimerList.Count();
  const int freshBonus = NivelActual->Puntos_TimeBonus;
  OneBuildFromTheEnd();
  PressBuild();
  RunUntilContinue();
  ASSERT_TRUE(T_Boton_Terminar_Nivel::Me());
  ClickAt(400, 540);
  ASSERT_TRUE(AtTheLevelSelection());
  EXPECT_FALSE(T_PantallaEndLevel::Me());

  StartLevel(3, 3, 0);
  EXPECT_EQ(TimerList.Count(), timersOfAFreshLevel);
  EXPECT_EQ(NivelActual->Puntos_TimeBonus, freshBonus);
  EXPECT_EQ(NivelActual->TurnosUsados, 0);
  EXPECT_EQ(ListaCarasNivel.size(), 3u);
  EXPECT_EQ(T_Boton_StateAnterior::Me()->Usable, 1);
  EXPECT_EQ(InventoActual->BuildAble, 1);
  EXPECT_EQ(ObjectList.Last(), StateManager->GlobalObjetos->MousePointer);
  // The new level is playable to its end again.
  OneBuildFromTheEnd();
  PressBuild();
  RunUntilContinue();
  EXPECT_TRUE(T_Boton_Terminar_Nivel::Me());
}

}  // namespace
