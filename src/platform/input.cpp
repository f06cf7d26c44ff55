/*
 * Keeps the mouse, keyboard, typed-text, wheel and close-request state in one shared State, which
 * only the On... handlers change. Pump drains SDL's queue and turns each SDL event into an Event
 * in logical coordinates. Deliver hands that Event to the capture function if one is set;
 * otherwise Apply feeds it to the handlers and the tap sees it afterwards. When SDL's event
 * subsystem runs, the Push... functions inject synthetic SDL events that take this same path at
 * the next Pump; otherwise they call the handlers at once. Hit counts and typed characters are
 * cleared by their readers, and wheel turns wait for TakeWheelTurns or DropWheelTurns.
 */
#include "platform/input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>

#include "platform/graphics.h"

namespace platform::input {
namespace {

constexpr int kButtons = 4;
constexpr size_t kKeys = static_cast<size_t>(Key::Count);

struct State {
  float mouse_x = 0, mouse_y = 0;    // logical
  // Read by PushMouseButton so a pushed click lands where the last pushed move went.
  // RestoreSnapshot sets it to the restored pointer.
  float pushed_x = 0, pushed_y = 0;  // last position pushed by a script
  std::array<bool, kButtons> down{};
  // Presses counted since the last MouseHit for that button, which reads and clears them.
  std::array<int, kButtons> hits{};
  std::array<bool, kKeys> key_down{};
  std::array<int, kKeys> key_hits{};
  // FIFO of Latin-1 codes from text events, plus 8 and 13 that OnKey adds for Backspace and Enter.
  std::deque<int> chars;
  std::vector<WheelTurn> wheel;  // turns waiting for the next step
  bool quit = false;
  // SetScreenMapping keeps both scales above zero, so the divisions in OnMouseMoveWindow and
  // MoveTo are always defined.
  float scale_x = 1, scale_y = 1, offset_x = 0, offset_y = 0;
};

// A function-local static, built on first use; every function in this file shares this one
// instance.
State& S() {
  static State s;
  return s;
}

// Relies on A..Z, 1..9 and F1..F12 being consecutive in both SDL's scancodes and Key. For example,
// SDL_SCANCODE_C gives Key::A + 2 = Key::C. SDL puts 0 after 9, so it is mapped on its own. Keypad
// Enter also maps to Enter.
Key FromScancode(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
    return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
  }
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) {
    return static_cast<Key>(static_cast<int>(Key::Num1) + (sc - SDL_SCANCODE_1));
  }
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
  }
  switch (sc) {
    case SDL_SCANCODE_0:
      return Key::Num0;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Enter;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_DELETE:
      return Key::Delete;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_HOME:
      return Key::Home;
    case SDL_SCANCODE_END:
      return Key::End;
    case SDL_SCANCODE_PAGEUP:
      return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
      return Key::PageDown;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightCtrl;
    default:
      return Key::Unknown;
  }
}

// For example, 2 gives 2, while 0, 4 or -1 give 0.
int ButtonIndex(int button) {
  return button >= 1 && button < kButtons ? button : 0;
}

// Decodes UTF-8 into code points; malformed bytes are dropped.
void AppendLatin1(const std::string& utf8, std::deque<int>& out) {
  size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    // cp stays -1 for a byte that cannot start a sequence, such as a stray continuation byte; that
    // byte alone is skipped.
    int cp = -1, extra = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    }
    // On a bad continuation the loop breaks before moving i, so the offending byte is read again
    // as the start of the next character.
    ++i;
    bool ok = cp >= 0;
    for (int k = 0; k < extra && ok; ++k, ++i) {
      if (i >= utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // For example, "é" (C3 A9) gives cp = 0x03 from the lead byte, then (0x03 << 6) | 0x29 =
      // 0xE9, which is kept.
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    }
    // Zero is dropped so that GetChar's 0 still means "none". Code points above 0xFF are not
    // Latin-1 and are dropped too.
    if (ok && cp > 0 && cp <= 0xFF) out.push_back(cp);
  }
}

}  // namespace

Key KeyFromName(const std::string& raw) {
  std::string name;
  // Lowercased first, so "ESC", "Esc" and "esc" all match.
  for (char c : raw) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const std::map<std::string, Key> names = {{"escape", Key::Escape},
                                                   {"esc", Key::Escape},
                                                   {"enter", Key::Enter},
                                                   {"return", Key::Enter},
                                                   {"backspace", Key::Backspace},
                                                   {"delete", Key::Delete},
                                                   {"tab", Key::Tab},
                                                   {"space", Key::Space},
                                                   {"left", Key::Left},
                                                   {"right", Key::Right},
                                                   {"up", Key::Up},
                                                   {"down", Key::Down},
                                                   {"home", Key::Home},
                                                   {"end", Key::End},
                                                   {"pageup", Key::PageUp},
                                                   {"pagedown", Key::PageDown},
                                                   {"shift", Key::LeftShift},
                                                   {"ctrl", Key::LeftCtrl}};
  // The table is checked first, so multi-letter names such as "end" are never read as a letter.
  // "shift" and "ctrl" give only the left-hand keys.
  if (auto it = names.find(name); it != names.end()) return it->second;
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
    return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'a'));
  }
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
    return static_cast<Key>(static_cast<int>(Key::Num0) + (name[0] - '0'));
  }
  // atoi reads the digits right after 'f', so "f12" gives F12, while "f0", "f13" and "fx" fall
  // through to Unknown. A single "f" was already taken as the letter F.
  if (name.size() >= 2 && name[0] == 'f') {
    const int n = std::atoi(name.c_str() + 1);
    if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
  }
  return Key::Unknown;
}

int MouseX() {
  // The cast truncates toward zero, so -0.7 reads as 0.
  return static_cast<int>(S().mouse_x);
}
int MouseY() {
  return static_cast<int>(S().mouse_y);
}
float MouseXf() {
  return S().mouse_x;
}
float MouseYf() {
  return S().mouse_y;
}
bool MouseDown(int button) {
  // A button outside 1..3 is never down.
  return ButtonIndex(button) != 0 && S().down[ButtonIndex(button)];
}

// Reads and then clears the count: two presses between calls return 2, and the next call returns 0
// until a new press.
int MouseHit(int button) {
  const int b = ButtonIndex(button);
  if (b == 0) return 0;
  const int n = S().hits[b];
  S().hits[b] = 0;
  return n;
}

bool KeyDown(Key key) {
  return S().key_down[static_cast<size_t>(key)];
}

int KeyHit(Key key) {
  // Same read-and-clear rule as MouseHit, per key.
  const int n = S().key_hits[static_cast<size_t>(key)];
  S().key_hits[static_cast<size_t>(key)] = 0;
  return n;
}

int GetChar() {
  // Oldest character first; 0 when the queue is empty.
  if (S().chars.empty()) return 0;
  const int c = S().chars.front();
  S().chars.pop_front();
  return c;
}

bool AppTerminate() {
  return S().quit;
}

void SetScreenMapping(float scale_x, float scale_y, float offset_x, float offset_y) {
  State& s = S();
  // A zero or negative scale falls back to 1.
  s.scale_x = scale_x > 0 ? scale_x : 1;
  s.scale_y = scale_y > 0 ? scale_y : 1;
  s.offset_x = offset_x;
  s.offset_y = offset_y;
}

void LogicalToWindow(float lx, float ly, int& wx, int& wy) {
  const State& s = S();
  // Rounds to the nearest pixel. With scale 2 and offset 10, logical 5.3 gives 20.6, which becomes
  // 21.
  wx = static_cast<int>(std::lround(lx * s.scale_x + s.offset_x));
  wy = static_cast<int>(std::lround(ly * s.scale_y + s.offset_y));
}

void OnMouseMoveWindow(float wx, float wy) {
  State& s = S();
  // The inverse of LogicalToWindow without rounding: window 21 maps back to (21 - 10) / 2 = 5.5,
  // not 5.3.
  s.mouse_x = (wx - s.offset_x) / s.scale_x;
  s.mouse_y = (wy - s.offset_y) / s.scale_y;
}

void OnMouseMoveLogical(float lx, float ly) {
  S().mouse_x = lx;
  S().mouse_y = ly;
}

void OnMouseButton(int button, bool down) {
  const int b = ButtonIndex(button);
  if (b == 0) return;
  // A press counts only on an up-to-down change, so a second "down" without a release in between
  // adds no hit.
  if (down && !S().down[b]) ++S().hits[b];
  S().down[b] = down;
}

void OnKey(Key key, bool down) {
  // Unknown is ignored, so index 0 of the key arrays is never set.
  if (key == Key::Unknown) return;
  const size_t k = static_cast<size_t>(key);
  if (down && !S().key_down[k]) ++S().key_hits[k];
  S().key_down[k] = down;
  // Keys that type a character without a text event.
  if (down && key == Key::Backspace) S().chars.push_back(8);
  if (down && key == Key::Enter) S().chars.push_back(13);
}

// A held key repeats: letters come again as text events, and Backspace,
// which types without one, deletes again like them. A repeat is not a new
// press of the key.
void OnKeyRepeat(Key key) {
  // A repeat for a key that is not down adds nothing.
  if (key == Key::Backspace && S().key_down[static_cast<size_t>(key)]) S().chars.push_back(8);
}

void OnText(const std::string& utf8) {
  AppendLatin1(utf8, S().chars);
}

void OnQuit() {
  S().quit = true;
}

void OnWheel(int clicks) {
  if (clicks == 0) return;
  // Stores the pointer position already applied when the turn arrives, which is the position
  // TakeWheelTurns tests later.
  S().wheel.push_back(WheelTurn{clicks, S().mouse_x, S().mouse_y});
}

std::vector<int> TakeWheelTurns(const std::function<bool(float x, float y)>& over) {
  std::vector<int> taken;
  auto& wheel = S().wheel;
  // Returning early skips calling `over` when nothing waits.
  if (wheel.empty()) return taken;
  // erase_if keeps the relative order, so taken clicks come out oldest first. Turns `over` rejects
  // stay queued.
  std::erase_if(wheel, [&](const WheelTurn& t) {
    if (!over(t.x, t.y)) return false;
    taken.push_back(t.clicks);
    return true;
  });
  return taken;
}

bool HasWheelTurns() {
  return !S().wheel.empty();
}

void DropWheelTurns() {
  S().wheel.clear();
}

namespace {
// Empty functions mean no tap and no capture.
std::function<void(const Event&)> event_tap;
std::function<void(const Event&)> event_capture;
}  // namespace

void Apply(const Event& e) {
  switch (e.type) {
    // A Move event already carries logical coordinates, so no mapping is applied here.
    case Event::Type::Move:
      OnMouseMoveLogical(e.x, e.y);
      break;
    case Event::Type::Button:
      OnMouseButton(e.code, e.down);
      break;
    case Event::Type::Key:
      // Rejects Unknown (0) and any value from Count up, so recorded data can never index past the
      // key arrays.
      if (e.code > 0 && e.code < static_cast<int>(Key::Count))
        OnKey(static_cast<Key>(e.code), e.down);
      break;
    case Event::Type::KeyRepeat:
      if (e.code > 0 && e.code < static_cast<int>(Key::Count))
        OnKeyRepeat(static_cast<Key>(e.code));
      break;
    case Event::Type::Text:
      OnText(e.text);
      break;
    case Event::Type::Wheel:
      OnWheel(e.code);
      break;
    case Event::Type::Quit:
      OnQuit();
      break;
  }
}

void SetEventTap(std::function<void(const Event&)> tap) {
  event_tap = std::move(tap);
}

void SetEventCapture(std::function<void(const Event&)> capture) {
  event_capture = std::move(capture);
}

Snapshot TakeSnapshot() {
  const State& s = S();
  Snapshot out;
  out.mouse_x = s.mouse_x;
  out.mouse_y = s.mouse_y;
  // Starts at 1, skipping the unused slot 0. Only pressed entries and nonzero counts are stored.
  for (int b = 1; b < kButtons; ++b) {
    if (s.down[b]) out.buttons_down.push_back(b);
    if (s.hits[b] != 0) out.button_hits.emplace_back(b, s.hits[b]);
  }
  for (size_t k = 1; k < kKeys; ++k) {
    if (s.key_down[k]) out.keys_down.push_back(static_cast<int>(k));
    if (s.key_hits[k] != 0) out.key_hits.emplace_back(static_cast<int>(k), s.key_hits[k]);
  }
  out.chars.assign(s.chars.begin(), s.chars.end());
  out.wheel = s.wheel;
  out.quit = s.quit;
  return out;
}

void RestoreSnapshot(const Snapshot& snap) {
  // Reset first, so anything missing from the snapshot ends up cleared. Reset keeps the screen
  // mapping.
  Reset();
  State& s = S();
  s.mouse_x = snap.mouse_x;
  s.mouse_y = snap.mouse_y;
  // Makes a PushMouseButton right after restoring land at the restored pointer position.
  s.pushed_x = snap.mouse_x;
  s.pushed_y = snap.mouse_y;
  for (int b : snap.buttons_down) {
    // Entries outside the arrays' real ranges are ignored.
    if (b >= 1 && b < kButtons) s.down[b] = true;
  }
  for (const auto& [b, n] : snap.button_hits) {
    if (b >= 1 && b < kButtons) s.hits[b] = n;
  }
  for (int k : snap.keys_down) {
    if (k > 0 && k < static_cast<int>(kKeys)) s.key_down[k] = true;
  }
  for (const auto& [k, n] : snap.key_hits) {
    if (k > 0 && k < static_cast<int>(kKeys)) s.key_hits[k] = n;
  }
  s.chars.assign(snap.chars.begin(), snap.chars.end());
  s.wheel = snap.wheel;
  s.quit = snap.quit;
}

void Reset() {
  State& s = S();
  // The mapping describes the window rather than input, so it is saved around the reassignment and
  // put back.
  const float sx = s.scale_x, sy = s.scale_y, ox = s.offset_x, oy = s.offset_y;
  s = State{};
  s.scale_x = sx;
  s.scale_y = sy;
  s.offset_x = ox;
  s.offset_y = oy;
}

namespace {

SDL_Scancode ToScancode(Key key) {
  const int k = static_cast<int>(key);
  // The consecutive ranges are mapped by offset, mirroring FromScancode.
  if (key >= Key::A && key <= Key::Z) {
    return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (k - static_cast<int>(Key::A)));
  }
  if (key >= Key::Num1 && key <= Key::Num9) {
    return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (k - static_cast<int>(Key::Num1)));
  }
  if (key >= Key::F1 && key <= Key::F12) {
    return static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (k - static_cast<int>(Key::F1)));
  }
  // Other keys take the lowest scancode that maps back to them. Enter gets SDL_SCANCODE_RETURN,
  // which comes before the keypad Enter.
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
    if (FromScancode(static_cast<SDL_Scancode>(sc)) == key) return static_cast<SDL_Scancode>(sc);
  }
  return SDL_SCANCODE_UNKNOWN;
}

bool QueueRuns() {
  // Pushing only makes sense when SDL's event subsystem is initialised; otherwise the Push...
  // functions act directly.
  return SDL_WasInit(SDL_INIT_EVENTS) != 0;
}

}  // namespace

void FlushChars() {
  S().chars.clear();
  // Text still waiting in SDL's queue was typed before this moment too.
  if (QueueRuns()) SDL_FlushEvent(SDL_TEXTINPUT);
}

void PushMouseMove(float lx, float ly) {
  if (!QueueRuns()) {
    OnMouseMoveLogical(lx, ly);
    return;
  }
  // Saved before the event is queued, because PushMouseButton may run before Pump delivers the
  // move.
  S().pushed_x = lx;
  S().pushed_y = ly;
  int wx = 0, wy = 0;
  // The event carries rounded window pixels, so after Pump maps them back the position read may
  // differ slightly from lx, ly.
  LogicalToWindow(lx, ly, wx, wy);
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = wx;
  e.motion.y = wy;
  SDL_PushEvent(&e);
}

void PushMouseButton(int button, bool down) {
  if (!QueueRuns()) {
    OnMouseButton(button, down);
    return;
  }
  // At the latest position pushed, which the queue may not have delivered yet.
  int wx = 0, wy = 0;
  LogicalToWindow(S().pushed_x, S().pushed_y, wx, wy);
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  // Maps 2 to right and 3 to middle; any other value, 1 included, becomes left. Pump maps these
  // back to 1, 2 and 3.
  e.button.button = button == 2   ? SDL_BUTTON_RIGHT
                    : button == 3 ? SDL_BUTTON_MIDDLE
                                  : SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = wx;
  e.button.y = wy;
  SDL_PushEvent(&e);
}

void PushKey(Key key, bool down, bool repeat) {
  if (!QueueRuns()) {
    // Without the queue, a repeat skips OnKey entirely, so it never counts as a new press.
    if (repeat) {
      OnKeyRepeat(key);
    } else {
      OnKey(key, down);
    }
    return;
  }
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  // A repeat makes sense only on a press; asking for a repeat release gives a plain key-up.
  e.key.repeat = repeat && down ? 1 : 0;
  e.key.keysym.scancode = ToScancode(key);
  // Pump reads only the scancode; the key code is filled from the current layout for completeness.
  e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
  SDL_PushEvent(&e);
}

void PushWheel(int clicks) {
  if (!QueueRuns()) {
    OnWheel(clicks);
    return;
  }
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = clicks;
  // Normal direction, so Pump passes the clicks through unchanged.
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&e);
}

void PushText(const std::string& utf8) {
  if (!QueueRuns()) {
    OnText(utf8);
    return;
  }
  // A text event holds at most 31 bytes; split between whole characters.
  size_t i = 0;
  while (i < utf8.size()) {
    size_t n = std::min<size_t>(utf8.size() - i, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
    // Backs off while the cut would fall on a continuation byte, so each event ends on a whole
    // character. For example, 30 ASCII bytes followed by "é" give n = 31, the byte at the cut is
    // A9, so n becomes 30 and "é" goes out in the next event.
    while (n > 0 && i + n < utf8.size() &&
           (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) {
      --n;
    }
    // n reaches 0 only on a run of continuation bytes longer than one event; the rest of the text
    // is then not pushed.
    if (n == 0) break;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::memcpy(e.text.text, utf8.data() + i, n);
    // memcpy copies no terminator, so one is written at n.
    e.text.text[n] = '\0';
    SDL_PushEvent(&e);
    i += n;
  }
}

void PushQuit() {
  if (!QueueRuns()) {
    OnQuit();
    return;
  }
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

namespace {

// An event read from SDL's queue: to the viewer that captures them, or to the
// game's state and the recorder.
void Deliver(const Event& e) {
  // A close request always reaches the game, even while a viewer captures everything else.
  if (event_capture && e.type != Event::Type::Quit) {
    event_capture(e);
    return;
  }
  // Applied before the tap, so the tap runs after the event has already taken effect.
  Apply(e);
  if (event_tap) event_tap(e);
}

// Uses the same mapping as OnMouseMoveWindow, but returns an Event so the move can be recorded in
// logical coordinates.
Event MoveTo(float wx, float wy) {
  const State& s = S();
  Event e;
  e.type = Event::Type::Move;
  e.x = (wx - s.offset_x) / s.scale_x;
  e.y = (wy - s.offset_y) / s.scale_y;
  return e;
}

Event Coded(Event::Type type, int code, bool down = false) {
  Event e;
  e.type = type;
  e.code = code;
  e.down = down;
  return e;
}

}  // namespace

void Pump() {
  // Does nothing until SDL's event subsystem is initialised.
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT:
        Deliver(Coded(Event::Type::Quit, 0));
        break;
      case SDL_MOUSEMOTION:
        Deliver(MoveTo(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // The button's own position is delivered as a move first, so the press is applied and
        // recorded where it happened, even without an earlier motion event.
        Deliver(MoveTo(e.button.x, e.button.y));
        // SDL numbers the middle button 2 and the right one 3.
        const int b = e.button.button == SDL_BUTTON_LEFT     ? 1
                      : e.button.button == SDL_BUTTON_RIGHT  ? 2
                      : e.button.button == SDL_BUTTON_MIDDLE ? 3
                                                             : 0;
        // Any other button (0) delivers only the move.
        if (b != 0) Deliver(Coded(Event::Type::Button, b, e.type == SDL_MOUSEBUTTONDOWN));
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const Key key = FromScancode(e.key.keysym.scancode);
        // Keys with no Key value are neither applied nor recorded.
        if (key == Key::Unknown) break;
        if (e.type == SDL_KEYDOWN && e.key.repeat != 0) {
          Deliver(Coded(Event::Type::KeyRepeat, static_cast<int>(key)));
        } else {
          Deliver(Coded(Event::Type::Key, static_cast<int>(key), e.type == SDL_KEYDOWN));
        }
        break;
      }
      case SDL_TEXTINPUT: {
        Event t;
        t.type = Event::Type::Text;
        // Copies SDL's null-terminated text into the Event.
        t.text = e.text.text;
        Deliver(t);
        break;
      }
      case SDL_WINDOWEVENT:
        // The screen may have lost what it showed: draw the next frame even
        // when nothing in it changed.
        switch (e.window.event) {
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            gfx::RedrawNextFrame();
            break;
          default:
            break;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        gfx::RedrawNextFrame();
        break;
      case SDL_MOUSEWHEEL: {
        // Vertical turns only; some systems report them flipped.
        const int clicks = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        // A zero result is not delivered, matching OnWheel, which ignores zero too.
        if (clicks != 0) Deliver(Coded(Event::Type::Wheel, clicks));
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace platform::input
