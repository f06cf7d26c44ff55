/*
 * Keeps the game's state stack and the file-level singletons around it: one state manager, the
 * step clock, the shared globals and the interface holder, each set by its own CreateMe or
 * createme and all cleared together by ResetFrameGlobals. Only the top of the stack receives
 * events, steps and drawing. PushState pauses the old top, while ChangeState and PopState drop it
 * without any call to it. States walk ObjectList each step through UpdateObjects and draw it
 * through DrawObjects, which reads the tween from the clock that T_StateManager::CreateMe stores.
 */
#include "app/state_manager.h"

#include <algorithm>

#include "app/fixed_step.h"
#include "core/timer.h"
#include "platform/input.h"

std::shared_ptr<T_StateManager> StateManager;

namespace {
std::shared_ptr<T_FixedStepAndTween> state_clock;
std::shared_ptr<T_Global_Objects> current_globals;
std::shared_ptr<T_state_interface> current_interface;
}  // namespace

std::shared_ptr<T_FixedStepAndTween> StateManagerClock() { return state_clock; }

// ---- T_GameState -----------------------------------------------------------

void T_GameState::ChangeState(const std::shared_ptr<T_GameState>& s) {
  if (StateManager) StateManager->ChangeState(s);
}

void T_GameState::UpdateObjects() {
  ObjectList.ForEach([](const ObjetoPtr& o) {
    o->StoreOldProperties();
    o->Update_Me();
  });
  // A wheel turn acts in the step after it happened, on what lay under the
  // pointer then, or not at all.
  platform::input::DropWheelTurns();
}

void T_GameState::DrawObjects(bool draw_first) {
  // Blending only lends the drawing its values (see T_Objeto::DrawBlended):
  // the objects are the same after the drawing as before it.
  const float tween = state_clock ? state_clock->tween : 1.0f;
  ObjectList.ForEach([&](const ObjetoPtr& o) {
    if (draw_first) {
      o->DrawMe();
    } else {
      o->DrawBlended(tween);
    }
  });
}

// ---- T_Global_Objects -----------------------------------------------------

std::shared_ptr<T_Global_Objects> T_Global_Objects::CreateMe() {
  current_globals = std::make_shared<T_Global_Objects>();
  return current_globals;
}

std::shared_ptr<T_Global_Objects> T_Global_Objects::Me() { return current_globals; }

void T_Global_Objects::Store_MousePointer(std::shared_ptr<T_mousePointer> p) {
  MousePointer = std::move(p);
}

void T_Global_Objects::Store_ActivePlayer(std::shared_ptr<T_profile> p) {
  ActivePlayer = std::move(p);
}

void T_Global_Objects::Put_in_Background(const ObjetoPtr& o, T_ObjectList& list) {
  Background_Objects.push_back(o);
  // Background_Objects holds a shared_ptr to the object, so it stays alive after it leaves the
  // list.
  list.Remove(o.get());
}

void T_Global_Objects::Put_in_Foreground(const ObjetoPtr& o, T_ObjectList& list) {
  // Removes every copy of o from the background, so an object put there twice leaves in one call.
  Background_Objects.erase(std::remove(Background_Objects.begin(), Background_Objects.end(), o),
                           Background_Objects.end());
  list.AddLast(o);
}

// ---- T_StateManager -------------------------------------------------------

void T_StateManager::CreateMe(std::shared_ptr<T_FixedStepAndTween> fs) {
  // A second call keeps the existing manager and its stack, but replaces the clock and makes a
  // fresh T_Global_Objects, which also becomes the one Me returns.
  if (!StateManager) StateManager = std::make_shared<T_StateManager>();
  state_clock = std::move(fs);
  StateManager->GlobalObjetos = T_Global_Objects::CreateMe();
}

void T_StateManager::ChangeState(const GameStatePtr& s) {
  // On an empty stack this is a plain push, so the first state can be set with ChangeState.
  if (!Stack.empty()) Stack.pop_back();
  Stack.push_back(s);
}

void T_StateManager::PushState(const GameStatePtr& s) {
  if (!Stack.empty()) Stack.back()->Pause();
  Stack.push_back(s);
}

void T_StateManager::PopState() {
  if (!Stack.empty()) Stack.pop_back();
}

void T_StateManager::HandleEvents() {
  if (!Stack.empty()) Stack.back()->HandleEvents();
}

void T_StateManager::Update_Me() {
  // Hold the state: its step may replace it on the stack.
  if (GameStatePtr top = GetActiveState()) top->Update_Me();
}

void T_StateManager::DrawMe() {
  if (GameStatePtr top = GetActiveState()) top->DrawMe();
}

GameStatePtr T_StateManager::GetActiveState() const {
  return Stack.empty() ? nullptr : Stack.back();
}

// ---- T_state_interface ----------------------------------------------------

std::shared_ptr<T_state_interface> T_state_interface::createme(const GameStatePtr& state) {
  // Each call replaces the held interface. myState is weak, so the holder does not keep a state
  // alive once the stack drops it.
  current_interface = std::make_shared<T_state_interface>();
  current_interface->myState = state;
  return current_interface;
}

std::shared_ptr<T_state_interface> T_state_interface::Me() { return current_interface; }

void ResetFrameGlobals() {
  ObjectList.Clear();
  ObjectList.ReleaseRemoved();
  TimerList.Clear();
  // The stack is emptied before the pointer is dropped, so the states are released even when
  // another holder keeps the manager itself.
  if (StateManager) StateManager->Stack.clear();
  StateManager.reset();
  current_globals.reset();
  current_interface.reset();
  state_clock.reset();
  FixedStep.reset();
}
