// The gameplay state: hosts one level from its start to the moment the player
// leaves it, with Back at any time before the level has ended or with
// Continue once the end-of-level screen has counted its numbers. Both lead
// back to the level selection.
#pragma once

#include <functional>
#include <memory>

#include "app/state_manager.h"
#include "core/hook.h"
#include "ui/button.h"

// What a level start and a Back ask of the tutorial, a later folder: each is
// called when set.
struct T_EnlacesGamePlay {
  // After the Back button exists: the tutorial question, or the current
  // tutorial step shown again.
  static Hook<void()> IniciarTutorial;
  // Whether a tutorial is running; leaving with Back then keeps the
  // tutorial on for the next level.
  static Hook<bool()> TutorialEnCurso;
};

class T_GameState_GamePlay : public T_GameState {
 public:
  std::shared_ptr<T_state_interface> MyInterface;

  // Builds the state and its level; the caller makes it current with
  // ChangeState.
  static std::shared_ptr<T_GameState_GamePlay> CreateMe(int nupiezas, int nupersonas,
                                                        unsigned char relaciones);
  // The pointer back on top, the level's face list made ready, the paper,
  // the level and the Back button.
  virtual void Init(int nupiezas, int nupersonas, unsigned char relaciones);

  void HandleEvents() override {}
  // Drops every drawable, timer, piece, person and pending event of the level.
  void Cleanup() override;
  // Timers, then every object, then the level's time bonus countdown.
  void Update_Me() override;
  // Every object drawn at its post-step values, then blended for the next step.
  void DrawMe() override;
  // After Continue: on to the level selection.
  void EndState() override;
  // After Back: on to the level selection; what the level had not yet
  // credited is lost.
  void Previous_State() override;

 private:
  void LeaveToLevelSelection();
  std::weak_ptr<T_GameState_GamePlay> self_;
};

// Makes the gameplay state of a level (pieces per person, persons, envy
// relations); the signature the level selection's Start button expects.
GameStatePtr CreateGamePlayState(int nupiezas, int nupersonas, int relaciones);

// The end-of-level Continue button.
class T_Boton_Terminar_Nivel : public T_Boton {
 public:
  std::weak_ptr<T_GameState> ActualState;

  // "button-S-1.png" at (x, y) with its "Continue" label; becomes the current
  // Continue button.
  static std::shared_ptr<T_Boton_Terminar_Nivel> createmeEndLevel(float x, float y);
  // The current Continue button (nullptr when none is alive).
  static std::shared_ptr<T_Boton_Terminar_Nivel> Me();
  void SetActualState(const GameStatePtr& state) { ActualState = state; }
  unsigned char whenclicked() override;
  // Whether it reacts now: usable (a won cup's window holds it until the
  // next cup is chosen) and not held by the tutorial.
  bool CanBeUsed() const;
  // Faded, with its label, while it cannot be used.
  void BeforeDraw() override;
  // Ignores the mouse while it cannot be used; a press already taken is
  // dropped.
  unsigned char CheckMouseClick() override;
  // Ends the counting first when it is still running (so the bonus total
  // reaches the score exactly once), then leaves the level, unless the end of
  // the counting brought something that holds the button (the tutorial's
  // end-of-level explanations): the player then stays to read them.
  unsigned char WhenReleased() override;
};

// The end-of-level Replay button: watches the level just played
// (WatchLastReplay). It finishes the count first, as Continue does, and is
// held while Continue is.
class T_Boton_VerRepeticion : public T_Boton {
 public:
  // "button-S-1.png" at (x, y) with its "Replay" label.
  static std::shared_ptr<T_Boton_VerRepeticion> createme(float x, float y);
  unsigned char whenclicked() override;
  void BeforeDraw() override;
  unsigned char CheckMouseClick() override;
  unsigned char WhenReleased() override;
};

// Developer scene "gameplay": a level of 4 persons, 5 pieces each and 2 envy
// relations, started directly.
void RegisterGameplayScenes();
