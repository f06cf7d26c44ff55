// The tutorial test fixture: a new player's first level started with the
// mouse, and the moves a player makes through the tutorial (the question's
// answers, the step window's button, the scroller's arrows, a build, the
// level's end).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/frontend_fixture.h"
#include "game/achievements.h"
#include "game/end_level.h"
#include "game/gameplay.h"
#include "game/invento.h"
#include "game/level.h"
#include "game/level_select.h"
#include "game/mercado.h"
#include "game/persona.h"
#include "game/pieza.h"
#include "guide/tutorial.h"
#include "guide/tutorial_script.h"
#include "platform/graphics.h"
#include "render/mouse_pointer.h"
#include "ui/help_arrow.h"
#include "ui/window.h"

class TutorialTest : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    platform::RegisterBuiltInFiles();
    ASSERT_TRUE(LoadLocaleFile());
    TLocale::SetCurrentLocale("en");
    InstallTutorial();
  }

  using FrontendTest::Click;
  void Click(const std::shared_ptr<T_Objeto>& o) {
    ASSERT_TRUE(o);
    ClickAt(o->X, o->y);
    platform::input::OnMouseMoveLogical(790, 590);
    Step();
  }

  // A new player (who has answered the good person test's offer) at the
  // start of a level, with pieces in stock and money to spend.
  void StartFirstLevel() {
    auto select = OpenLevelSelect([](T_profile& p) {
      p.byte_GoodPersonQuestions = 0;
      p.Arr_Inventario.fill(5);
      p.Player_Money = 100;
    });
    ASSERT_TRUE(select);
    Click(select->Boton_EmpezarNivel);
    ASSERT_TRUE(Level());
  }
  std::shared_ptr<T_GameState_GamePlay> Level() const {
    return std::dynamic_pointer_cast<T_GameState_GamePlay>(Active());
  }
  void Accept() {
    auto q = OpenTutorialQuestion();
    ASSERT_TRUE(q);
    Click(q->MyButtons.at(0));
  }
  void Decline() {
    auto q = OpenTutorialQuestion();
    ASSERT_TRUE(q);
    Click(q->MyButtons.at(1));
  }
  static int StepNow() {
    auto t = T_Tutorial::Me();
    return t ? t->Active_Step_Index + 1 : 0;
  }
  static std::shared_ptr<T_Tutorial_Step_Scroller> Scroller() {
    return StateManager->GlobalObjetos->Tut_step_scroller;
  }
  void Right() { Click(Scroller()->Arrow_Right); }
  void Left() { Click(Scroller()->Arrow_Left); }
  // The step window's only button: Continue, or Close.
  void PressWindowButton() {
    auto w = OpenTutorialStepWindow();
    ASSERT_TRUE(w);
    Click(w->MyButtons.at(0));
  }
  void ContinueTo(int step) {
    for (int guard = 0; guard < kTutorialSteps && StepNow() < step; ++guard) PressWindowButton();
    ASSERT_EQ(StepNow(), step);
  }
  // Puts the tutorial on `step` at once, as the arrows would.
  static void JumpTo(int step) {
    auto t = T_Tutorial::Me();
    if (auto s = t->Current()) s->DeActivate();
    t->Active_Step_Index = step - 1;
    t->StartStep();
    Scroller()->Update_StepActual();
  }
  void RunUntil(const std::function<bool()>& done, int max_ms = 120000) {
    for (int ms = 0; ms < max_ms && !done(); ms += 5) Step();
    ASSERT_TRUE(done());
  }

  // Every person one point short of full, needing a piece of the first
  // market kind, which goes into the invention: Build ends the level.
  void OneBuildFromTheEnd() {
    for (const PersonaPtr& p : ListaPersonas) {
      for (const PiezaPtr& n : p->Array_Necesidad) n->DeleteMe();
      p->Array_Necesidad.clear();
      PiezaPtr n = T_Pieza::CreateMePieza(p->X + 60, p->y, 0, kUbicacionNecesidad);
      n->CaracteristicaId = 0;
      n->SlotNumber = 0;
      p->Array_Necesidad.push_back(n);
      p->Felicidad = p->FelicidadMax - 1;
    }
    Click(MercadoActual->MisPiezas.front());
  }
  void Build() {
    Click(InventoActual->BotonBuild);
    RunUntil([] { return InventoActual->BuildAble == 1; });
  }
  // The level's last build, then the numbers of the end-of-level screen.
  void FinishLevel() {
    OneBuildFromTheEnd();
    Click(InventoActual->BotonBuild);
    RunUntil([] {
      auto screen = T_PantallaEndLevel::Me();
      return screen && screen->SequenceFinished == 1;
    });
  }
  // A won cup asks for the next one before Continue can be used: the player
  // takes the first.
  void ChooseTheNextCupIfAsked() {
    const std::vector<ObjetoPtr> cups = CupWindowButtons();
    if (!cups.empty()) Click(cups.front());
  }
  static bool EndContinueUsable() {
    auto c = T_Boton_Terminar_Nivel::Me();
    return c && c->CanBeUsed();
  }
  static bool StartUsable() {
    auto s = T_BotonEmpezarNivel::Me();
    return s && s->CanBeUsed();
  }
  std::vector<std::shared_ptr<T_Help_Arrow>> Arrows() const {
    std::vector<std::shared_ptr<T_Help_Arrow>> arrows;
    for (const auto& o : T_Tutorial::Me()->Current()->ObjetosCreados) {
      if (auto a = std::dynamic_pointer_cast<T_Help_Arrow>(o)) arrows.push_back(a);
    }
    return arrows;
  }
};
