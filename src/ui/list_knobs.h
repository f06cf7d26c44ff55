// The knobs of a scroll list: one on the vertical range bar, one on the
// horizontal bar in horizontal mode. A knob does not scroll continuously: it
// has a fixed set of positions (triggers) along its bar, one per scroll step,
// and each time the dragged knob passes the next or the previous trigger the
// list moves one row (column). At most one row moves per step, so a fast drag
// catches up over the following steps while the knob is held. The list's
// arrows step the knob from trigger to trigger (Update_ScrollPos); the wheel
// scrolls the list without moving the knob, so the knob shows the position
// only approximately.
//
// The list creates its knobs in Start_Grid and removes them in DeleteMe.
//
// Sound behaviour where a plain reading of the rules would fail:
//   - the vertical knob's positions are spread evenly in fractions of a
//     pixel from the bar's top end to its bottom end, for any number of rows;
//   - the horizontal knob counts its positions by the list's own column
//     scrolling, so a column wider than the viewport is one position like
//     any other; the positions run from the bar's left end to its right end.
#pragma once

#include <memory>
#include <vector>

#include "ui/scroll_list.h"
#include "ui/slider.h"

class T_Slider_Scroller_Vert : public T_Slider {
 public:
  std::weak_ptr<T_Lista_ScrollBar> Parent;
  std::vector<float> Triggers;   // knob y of each position
  int TotalTriggers = 0;         // rows counted when the positions were built
  int ActualTriger = 0;          // the current position
  float sectionSize = 0;         // distance between positions
  float Y_Start = 0, Y_End = 0;  // the bar's ends
  int totalDisplays = 1;         // number of positions

  // The knob ("sliderVH-1.png") on the list's vertical bar, at its top end.
  static std::shared_ptr<T_Slider_Scroller_Vert> CreateSliderScroller(const ListaPtr& list);
  void InitMe() override;
  // Inserts the knob at its bar, builds the positions and sets the track.
  void InitScrollSlider();
  void SetStriggers();
  // One row onwards or back when the knob has passed the next or the
  // previous position.
  void CheckScrollerPos();
  // After an arrow scrolled the list: one position onwards (1) or back (0).
  void Update_ScrollPos(unsigned char forward);
  void UpdatePropertie() override { CheckScrollerPos(); }

  // The slider's rules on the Y axis.
  void ControlSliding() override;
  void SetLongitude(float ys, float ye) override;
  void InitSliderPosition() override;
  unsigned char GetSliderPosition() override;
};

class T_Slider_Scroller_Hor : public T_Slider {
 public:
  std::weak_ptr<T_Lista_ScrollBar> Parent;
  std::vector<float> Triggers;  // knob X of each position
  int TotalTriggers = 0;        // columns counted
  int ActualTriger = 0;
  int sectionSize = 0;                // the viewport width
  std::vector<float> SectionsWidths;  // distance from each position to the next
  int totalDisplays = 0;              // positions plus one (1 when all columns fit)

  static std::shared_ptr<T_Slider_Scroller_Hor> CreateSliderScroller(const ListaPtr& list);
  void InitMe() override;
  void InitScrollSlider();
  void SetStriggers();
  void CheckScrollerPos();
  void Update_ScrollPos(unsigned char forward);
  void UpdatePropertie() override { CheckScrollerPos(); }
};
