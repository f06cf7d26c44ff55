// A screen for widget tests: ObjectList with the mouse pointer last, a plain
// scene state that runs fixed steps of 5 ms on the virtual clock, and a mouse
// driven through the input layer the way a person's mouse drives it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "app/state_manager.h"
#include "core/timer.h"
#include "locale/locale.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "render/mouse_pointer.h"
#include "text/text_style.h"
#include "ui/button.h"

// A button that writes down the hooks it receives.
class RecordingButton : public T_Boton {
 public:
  std::vector<std::string> events;
  int Count(const std::string& e) const {
    int n = 0;
    for (const auto& s : events) n += s == e ? 1 : 0;
    return n;
  }
  unsigned char whenclicked() override {
    events.push_back("clicked");
    return 0;
  }
  unsigned char WhenPressed() override {
    events.push_back("pressed");
    return 0;
  }
  unsigned char WhenReleased() override {
    events.push_back("released");
    return 0;
  }
};

// A plain white picture of w × h pixels.
inline platform::ImagePtr Picture(int w, int h) {
  return platform::Image::FromPixmap(platform::Pixmap(w, h, {255, 255, 255, 255}));
}

template <class B = RecordingButton>
std::shared_ptr<B> PlaceButton(float x, float y, int w = 100, int h = 40) {
  auto b = std::make_shared<B>();
  b->SpriteChange(Picture(w, h));
  b->SetOnCreationProps(x, y, b);
  return b;
}

class UiScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFrameGlobals();
    T_mousePointer::ForgetCurrent();
    platform::UseVirtualClock(1000);
    platform::input::Reset();
    TLocale::Reset();
    for (const char* key : {"Close", "Continue", "Yes", "No", "Back"}) {
      TLocale::addText(key, key, "en", "");
    }
    BeginScene();
    pointer = T_mousePointer::CreateMousePointer();
    scene = std::make_shared<T_GameState_Scene>();
  }
  void TearDown() override {
    scene.reset();
    pointer.reset();
    ResetFrameGlobals();
    T_mousePointer::ForgetCurrent();
    platform::input::Reset();
    TLocale::Reset();
    platform::UseRealClock();
  }

  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      platform::AdvanceClock(5);
      scene->Update_Me();
    }
  }
  void Move(float x, float y) { platform::input::OnMouseMoveLogical(x, y); }
  void Press() { platform::input::OnMouseButton(1, true); }
  void Release() { platform::input::OnMouseButton(1, false); }
  // Move, hold the button for `held` steps, release and let one step pass.
  void ClickAt(float x, float y, int held = 4) {
    Move(x, y);
    Step();
    Press();
    Step(held);
    Release();
    Step();
  }
  // Press at one point, move to another while held, release there.
  void DragFromTo(float x0, float y0, float x1, float y1) {
    Move(x0, y0);
    Step();
    Press();
    Step(3);
    Move((x0 + x1) / 2, (y0 + y1) / 2);
    Step(2);
    Move(x1, y1);
    Step(2);
    Release();
    Step();
  }

  std::shared_ptr<T_mousePointer> pointer;
  std::shared_ptr<T_GameState_Scene> scene;
};
