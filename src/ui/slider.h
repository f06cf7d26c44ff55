// The slider: a knob the player drags along a horizontal track to choose a
// value from 0 to 255. The track runs from X_Start (value 0) to X_End (value
// 255); the knob's centre never leaves it and its y never changes.
//
// Like every button the knob accepts a press on its second held step; from
// the step after that, while the press is held (even off the knob), its
// centre follows the mouse's X, clamped to the track, and every step the value
// is read back from the position and handed to UpdatePropertie, the hook
// through which a subclass applies it at once.
//
// Making one (a volume slider does the first three steps itself):
//   auto knob = T_Slider::CreateMeSlider(x, y);   // no picture yet
//   knob->InitMe();                                // the knob picture
//   knob->InitInputPropertie(stored_value);
//   knob->SetLongitude(track_left, track_right);   // puts the knob at the value
//
// The scroll-list knobs derive from it and run the same rules on their own
// axis, so the placing and reading operations are virtual.
#pragma once

#include <memory>

#include "ui/button.h"

class T_Slider;
using SliderPtr = std::shared_ptr<T_Slider>;

class T_Slider : public T_Dragable_obj {
 public:
  float X_Start = 0;                 // left end of the track: value 0
  float X_End = 0;                   // right end: value 255
  unsigned char PropertieValue = 0;  // value read from the knob position
  unsigned char InputPropertie = 0;  // value the knob is placed at by SetLongitude

  // The knob keeps its centred handle when grabbed (other draggable objects
  // re-anchor theirs at the grab point).
  unsigned char whenclicked() override { return 0; }
  // Every held step: ControlSliding.
  unsigned char WhenPressed() override;
  // Moves obj's image handle horizontally only, by mx - obj.X. The slider
  // itself never calls it; it is kept for code that re-anchors a knob.
  static void InitCoordsToMouse(T_Objeto& obj, float mx, float my);

  // A knob without a picture, inserted at (x, y) beneath the mouse pointer.
  static SliderPtr CreateMeSlider(float x, float y);
  // Loads the knob picture "slider0.png".
  virtual void InitMe();
  void InitInputPropertie(unsigned char v) { InputPropertie = v; }
  // Sets the track's ends and places the knob at InputPropertie.
  virtual void SetLongitude(float xs, float xe);
  // X := X_Start + InputPropertie × (X_End − X_Start) / 255. The knob is
  // placed there, not moved: it is not blended from where it stood.
  virtual void InitSliderPosition();
  // PropertieValue := the value at the knob's X (0 … 255, truncated), then
  // UpdatePropertie(). Answers PropertieValue.
  virtual unsigned char GetSliderPosition();
  // One drag step: the knob's centre to the mouse's X, clamped to the track;
  // then GetSliderPosition().
  virtual void ControlSliding();
  // Called with every value read; the plain slider does nothing with it.
  virtual void UpdatePropertie() {}
};
