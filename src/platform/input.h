// Mouse and keyboard state, kept by the game itself from events.
//
// SDL's events are turned into calls of the On... functions below; a script or
// a test can push SDL events or call those functions directly, and the game
// cannot tell either from a person. Mouse positions are logical screen
// coordinates: the window position mapped through the current screen mapping.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform::input {

enum class Key {
  Unknown,
  Escape,
  Enter,
  Backspace,
  Delete,
  Tab,
  Space,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  PageUp,
  PageDown,
  LeftShift,
  RightShift,
  LeftCtrl,
  RightCtrl,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Count
};
Key KeyFromName(const std::string& name);  // "escape", "enter", "a", "f1" ...

// Mouse buttons: 1 left, 2 right, 3 middle.
int MouseX();
int MouseY();
float MouseXf();
float MouseYf();
bool MouseDown(int button);
// Number of presses since the last call for that button (then cleared).
int MouseHit(int button);
bool KeyDown(Key key);
int KeyHit(Key key);
// Next typed character as a Latin-1 code (0 when none). Characters outside
// Latin-1 are dropped.
int GetChar();
// Forgets every character typed so far and not yet taken.
void FlushChars();
// Whether the window was asked to close.
bool AppTerminate();

// The mapping from window pixels to logical coordinates:
// logical = (window − offset) / scale.
void SetScreenMapping(float scale_x, float scale_y, float offset_x, float offset_y);
// Window pixel position of a logical point (scripts use it to push events).
void LogicalToWindow(float lx, float ly, int& wx, int& wy);

// Reads SDL's pending events into the state (called by gfx::Flip).
void Pump();

// The state changes that events cause.
void OnMouseMoveWindow(float wx, float wy);   // window pixels
void OnMouseMoveLogical(float lx, float ly);  // logical coordinates
void OnMouseButton(int button, bool down);
void OnKey(Key key, bool down);
void OnKeyRepeat(Key key);  // a held key's repeat (not a new press)
void OnText(const std::string& utf8);
void OnQuit();

// Events as a person would cause them: through SDL's event queue when it
// runs (read at the next Pump), else straight into the state.
void PushMouseMove(float lx, float ly);  // logical coordinates
void PushMouseButton(int button, bool down);
void PushKey(Key key, bool down, bool repeat = false);  // repeat: the key is held
void PushText(const std::string& utf8);
// The window's close button.
void PushQuit();

// The mouse wheel. Every turn is kept with the pointer's position at the
// moment it happened, for the fixed step that follows: whatever lies under
// that position takes it (TakeWheelTurns), and the turns nothing took are
// dropped at the end of the step (DropWheelTurns), so a turn never acts later
// somewhere else. `clicks` is positive when the wheel is rolled away from the
// player. One event of several clicks stays one turn.
struct WheelTurn {
  int clicks = 0;
  float x = 0, y = 0;  // logical position of the pointer
};
void OnWheel(int clicks);
// A turn as a person would make it (through SDL's queue when it runs).
void PushWheel(int clicks);
// Removes the queued turns made over a place (`over(x, y)` true) and answers
// their clicks, oldest first.
std::vector<int> TakeWheelTurns(const std::function<bool(float x, float y)>& over);
bool HasWheelTurns();
void DropWheelTurns();

// Forgets every button, key, character and close request.
void Reset();

// One input event as it reached the game at a frame's end (Pump), in logical
// coordinates: what a replay records and plays back.
struct Event {
  enum class Type : unsigned char { Move, Button, Key, KeyRepeat, Text, Wheel, Quit };
  Type type = Type::Move;
  float x = 0, y = 0;  // Move
  int code = 0;        // Button: 1 left, 2 right, 3 middle; Key, KeyRepeat: a Key; Wheel: clicks
  bool down = false;   // Button, Key
  std::string text;    // Text (UTF-8)
};
// Applies an event to the state, as Pump does with SDL's.
void Apply(const Event& event);
// Called with every event Pump applies (nullptr: none). A replay's recorder.
void SetEventTap(std::function<void(const Event&)> tap);
// While set, Pump hands every event to `capture` instead of applying it: the
// game sees only what is applied (a replay being watched), and the person at
// the window steers the viewer. The close request still reaches the game.
void SetEventCapture(std::function<void(const Event&)> capture);

// The whole state the game reads (pointer, buttons, keys, typed characters,
// wheel turns, close request), to start a replay exactly where it was
// recorded. The screen mapping is not part of it.
struct Snapshot {
  float mouse_x = 0, mouse_y = 0;
  std::vector<int> buttons_down;                 // 1 … 3
  std::vector<std::pair<int, int>> button_hits;  // button, presses not yet taken
  std::vector<int> keys_down;                    // Key values
  std::vector<std::pair<int, int>> key_hits;     // Key, presses not yet taken
  std::vector<int> chars;                        // Latin-1 codes
  std::vector<WheelTurn> wheel;
  bool quit = false;
};
Snapshot TakeSnapshot();
void RestoreSnapshot(const Snapshot& snapshot);

}  // namespace platform::input
