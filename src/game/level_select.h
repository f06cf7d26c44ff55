// Level selection: the screen before every level. It shows the player's
// progress (cups, levels played, score, money, points still missing for the
// chosen cup) over the player's face mosaic and sets up the next level with
// three number scrollers: persons, pieces each person needs, envy relations
// each person has. Keys won by the player raise a scroller's upper limit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/state_manager.h"
#include "core/hook.h"
#include "game/achievements.h"
#include "profile/profile.h"
#include "text/textbox.h"
#include "ui/button.h"
#include "ui/number_scroller.h"

class T_GameState_GamePlayCnfg;
using LevelSelectPtr = std::shared_ptr<T_GameState_GamePlayCnfg>;

// Opens the main menu, where Back leads. The program's wiring installs it
// (the menu is in a later folder); without it Back stays here.
extern Hook<void()> OpenMainMenu;

// Opens the good person test's offer; the level selection runs it when it
// opens while the profile still asks for the test. The test installs it.
extern Hook<void()> GoodPersonTestOffer;

// What the level selection asks of the tutorial: each is called when set.
struct T_EnlacesSeleccion {
  // The screen is built and the good person test offered: the tutorial's
  // steps of this screen.
  static Hook<void()> AlAbrir;
  // Whether a tutorial is running; its levels have exactly one envy
  // relation per person, whatever the selection.
  static Hook<bool()> TutorialEnCurso;
  // Whether the tutorial holds the Start button (it explains the screen).
  static Hook<bool()> EmpezarRetenido;
};

// The Start button of the level selection.
class T_BotonEmpezarNivel : public T_Boton {
 public:
  std::weak_ptr<T_GameState> ActualState;
  static std::shared_ptr<T_BotonEmpezarNivel> createEmpezar(float x, float y);
  static std::shared_ptr<T_BotonEmpezarNivel> Me();  // the current Start button
  void SetActualState(const GameStatePtr& state) { ActualState = state; }
  unsigned char whenclicked() override;
  // Whether it reacts now: usable and not held by the tutorial.
  bool CanBeUsed() const;
  // Faded, with its label, while it cannot be used.
  void BeforeDraw() override;
  // Ignores the mouse while it cannot be used.
  unsigned char CheckMouseClick() override;
  // One more level played, then the level selection hands over to gameplay.
  unsigned char WhenReleased() override;
};

// The three scrollers of the screen. Each reports its value to its parent
// state and recomputes the difficulty on every change.
class T_Persona_scroller : public T_Number_Scroller {
 public:
  std::weak_ptr<T_GameState_GamePlayCnfg> Parent;
  static std::shared_ptr<T_Persona_scroller> Createme(float x, float y);
  static std::shared_ptr<T_Persona_scroller> Me();
  void SetParent(const LevelSelectPtr& state);
  void WhenNumberChange() override;
};

class T_Pieza_scroller : public T_Number_Scroller {
 public:
  std::weak_ptr<T_GameState_GamePlayCnfg> Parent;
  static std::shared_ptr<T_Pieza_scroller> Createme(float x, float y);
  static std::shared_ptr<T_Pieza_scroller> Me();
  void SetParent(const LevelSelectPtr& state);
  // Never more than 12 pieces a person.
  void WhenNumberChange() override;
};

class T_Relaciones_scroller : public T_Number_Scroller {
 public:
  std::weak_ptr<T_GameState_GamePlayCnfg> Parent;
  static std::shared_ptr<T_Relaciones_scroller> Createme(float x, float y);
  static std::shared_ptr<T_Relaciones_scroller> Me();
  void SetParent(const LevelSelectPtr& state);
  // Fewer envy relations than persons: at most persons − 1.
  void WhenNumberChange() override;
};

// A key button beside a scroller: spends one of the player's keys to raise
// that scroller's maximum by one for good.
class T_Boton_UseKey : public T_Boton {
 public:
  std::uint8_t T_profile::*thingToIncrease = nullptr;  // the profile's maximum it raises
  unsigned char MyButtonId = 0;                        // 0 pieces, 1 persons, 2 envy
  std::weak_ptr<T_Number_Scroller> ControledScroller;
  int MyMaximunLimit = 0;  // the maximum at which the button goes away
  static std::shared_ptr<T_Boton_UseKey> createUseKey(float x, float y);
  // The live key button of slot id (0 pieces, 1 persons, 2 envy), or none.
  static std::shared_ptr<T_Boton_UseKey> Slot(int id);
  unsigned char whenclicked() override;
  unsigned char WhenReleased() override;
};

class T_GameState_GamePlayCnfg : public T_GameState {
 public:
  int nupiezas = 0;
  int nupersonas = 0;
  int Relaciones_number = 0;
  std::shared_ptr<T_BotonEmpezarNivel> Boton_EmpezarNivel;
  std::shared_ptr<T_CopaGrafico> Grafico_CopasBronze, Grafico_CopasPlata, Grafico_CopasOro;
  TextBoxPtr TextBox_Nivel, TextBox_Nivel_numb;
  TextBoxPtr TextBox_Puntaje, TextBox_Puntaje_numb;
  TextBoxPtr TextBox_Objetivo, TextBox_Objetivo_numb;
  TextBoxPtr TextBox_Dinero, TextBox_Dinero_numb;
  TextBoxPtr TextBox_Personas;
  std::shared_ptr<T_Persona_scroller> Personas_NumberScroller;
  TextBoxPtr TextBox_Piezas;
  std::shared_ptr<T_Pieza_scroller> Piezas_NumberScroller;
  TextBoxPtr TextBox_Relaciones;
  std::shared_ptr<T_Relaciones_scroller> Relaciones_Ranking_Numberscroller;
  TextBoxPtr TextBox_Dificultad, TextBox_Dificultad_numb;
  int Dificultad_Nivel = 0;
  std::shared_ptr<T_AchievementsBackground> MiFondo;

  // Builds the screen (the mouse pointer goes back on top first) and saves
  // the profile. The caller makes the new state current.
  static LevelSelectPtr createme();
  virtual void Init();

  void Cleanup() override;
  void Update_Me() override;
  void DrawMe() override;
  // Stores the chosen set-up in the profile and starts the level.
  void EndState() override;
  // Stores the chosen set-up, saves the profile, back to the main menu.
  void Previous_State() override;
  // ceiling((e + 1) × (12 p + 12 k + 1) / 2) from the shown values; with
  // onlyIfChanged, only when a scroller reports a change.
  void UpdateDificultad(bool onlyIfChanged);

 private:
  void StoreLastSetUp();
  std::weak_ptr<T_GameState_GamePlayCnfg> self_;
};

// ceiling((envy + 1) × (12 × persons + 12 × pieces + 1) / 2).
int LevelDifficulty(int persons, int pieces, int envy);
