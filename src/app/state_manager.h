// Game states, the state stack, the objects shared across states, and the
// holder through which the end-of-level screen reaches the gameplay state.
#pragma once

#include <memory>
#include <vector>

#include "render/object.h"

class T_FixedStepAndTween;
class T_mousePointer;
class T_profile;
class T_Tutorial;
class T_Tutorial_Step_Scroller;

class T_GameState {
 public:
  virtual ~T_GameState() = default;
  unsigned char paused = 0;

  virtual void HandleEvents() {}
  virtual void Pause() { paused = 1; }
  virtual void Resume() { paused = 0; }
  virtual void ChangeState(const std::shared_ptr<T_GameState>& s);
  virtual void Cleanup() {}
  virtual void Update_Me() {}
  virtual void DrawMe() {}
  virtual void EndState() {}
  virtual void Previous_State() {}
  virtual void Restart_State() {}

 protected:
  // The per-step walk shared by every state: StoreOldProperties then
  // Update_Me on every object of ObjectList.
  static void UpdateObjects();
  // Draws ObjectList without changing any object. `draw_first` draws each
  // object as it stands after the last step (the gameplay screen); otherwise
  // each is drawn between its values before and after the last step, blended
  // by the tween factor of the step clock (menu, level selection, scenes).
  void DrawObjects(bool draw_first);
};

using GameStatePtr = std::shared_ptr<T_GameState>;

class T_Global_Objects {
 public:
  std::shared_ptr<T_mousePointer> MousePointer;
  std::shared_ptr<T_profile> ActivePlayer;
  std::shared_ptr<T_Tutorial> Tutorial;
  std::shared_ptr<T_Tutorial_Step_Scroller> Tut_step_scroller;
  std::vector<ObjetoPtr> Background_Objects;

  static std::shared_ptr<T_Global_Objects> CreateMe();
  static std::shared_ptr<T_Global_Objects> Me();  // the current instance

  void Store_MousePointer(std::shared_ptr<T_mousePointer> p);
  void Store_ActivePlayer(std::shared_ptr<T_profile> p);
  void When_StateEnd() {}
  void Put_in_Background(const ObjetoPtr& o, T_ObjectList& list);
  void Put_in_Foreground(const ObjetoPtr& o, T_ObjectList& list);
  // The tutorial's part, defined with the tutorial (guide/tutorial.cpp),
  // which owns the step scroller:
  // holds the running tutorial and shows a new step scroller at (700, 550);
  void Store_Tutorial(std::shared_ptr<T_Tutorial> t);
  // forgets the tutorial and removes the scroller;
  void Tutorial_End();
  // after a change of screen: the scroller on top, then the pointer above it.
  void When_StateStart();
};

class T_StateManager {
 public:
  std::vector<GameStatePtr> Stack;
  unsigned char Running = 1;
  std::shared_ptr<T_Global_Objects> GlobalObjetos;

  static void CreateMe(std::shared_ptr<T_FixedStepAndTween> fs);
  void Init() {}
  // Drops the top (without any call to it) and appends s.
  void ChangeState(const GameStatePtr& s);
  void PushState(const GameStatePtr& s);
  void PopState();
  void HandleEvents();
  void Update_Me();
  void DrawMe();
  void Quit() { Running = 0; }
  unsigned char IsRunning() const { return Running; }
  GameStatePtr GetActiveState() const;
};

extern std::shared_ptr<T_StateManager> StateManager;
// The step clock the states read the tween factor from.
std::shared_ptr<T_FixedStepAndTween> StateManagerClock();

class T_state_interface {
 public:
  std::weak_ptr<T_GameState> myState;
  static std::shared_ptr<T_state_interface> createme(const GameStatePtr& state);
  static std::shared_ptr<T_state_interface> Me();
};

// Returns every global of the frame (state manager, lists, clocks) to its
// start-up state; tests call it between cases.
void ResetFrameGlobals();
