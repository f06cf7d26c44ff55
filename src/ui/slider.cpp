/*
 * Each held step moves the knob to the mouse's X, clamped to the track, then reads the value back
 * and passes it to UpdatePropertie. SetLongitude and InitSliderPosition do the reverse: they place
 * the knob from InputPropertie.
 */
#include "ui/slider.h"

#include "platform/input.h"

unsigned char T_Slider::WhenPressed() {
  ControlSliding();
  return 0;
}

void T_Slider::InitCoordsToMouse(T_Objeto& obj, float mx, float /*my*/) {
  if (!obj.My_Imagen) return;
  auto& img = *obj.My_Imagen;
  img.SetHandle(img.HandleX() + (mx - obj.X), img.HandleY());
}

SliderPtr T_Slider::CreateMeSlider(float x, float y) {
  auto s = std::make_shared<T_Slider>();
  s->SetOnCreationProps(x, y, s);
  return s;
}

void T_Slider::InitMe() {
  SpriteLoad("slider0.png");
}

void T_Slider::SetLongitude(float xs, float xe) {
  X_Start = xs;
  X_End = xe;
  InitSliderPosition();
}

void T_Slider::InitSliderPosition() {
  // Example: on a track from 100 to 355 each value step is one pixel, so InputPropertie 128 puts
  // the knob at X 228.
  X = X_Start + static_cast<float>(InputPropertie) * ((X_End - X_Start) / 255.0f);
  oldX = X;
}

unsigned char T_Slider::GetSliderPosition() {
  const float length = X_End - X_Start;
  // A track without length has only the value 0; a knob placed outside the
  // track by hand reads as the nearer end.
  float v = length > 0 ? (X - X_Start) * (255.0f / length) : 0.0f;
  if (v < 0) v = 0;
  if (v > 255) v = 255;
  PropertieValue = static_cast<unsigned char>(v);
  UpdatePropertie();
  return PropertieValue;
}

void T_Slider::ControlSliding() {
  const float mx = static_cast<float>(platform::input::MouseX());
  // Only X follows the mouse: the knob's own y is passed back unchanged.
  if (X_Start <= mx && mx <= X_End) {
    NewCoords(mx, y);
  } else if (mx > X_End) {
    NewCoords(X_End, y);
  } else {
    NewCoords(X_Start, y);
  }
  GetSliderPosition();
}
