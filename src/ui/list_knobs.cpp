#include "ui/list_knobs.h"

#include <algorithm>
#include <cmath>

#include "platform/input.h"

namespace {

constexpr const char* kKnobPicture = "sliderVH-1.png";

}  // namespace

// ---- T_Slider_Scroller_Vert ------------------------------------------------------

std::shared_ptr<T_Slider_Scroller_Vert> T_Slider_Scroller_Vert::CreateSliderScroller(
    const ListaPtr& list) {
  auto knob = std::make_shared<T_Slider_Scroller_Vert>();
  knob->InitMe();
  knob->Parent = list;
  knob->InitScrollSlider();
  return knob;
}

void T_Slider_Scroller_Vert::InitMe() {
  SpriteLoad(kKnobPicture);
}

void T_Slider_Scroller_Vert::InitScrollSlider() {
  auto list = Parent.lock();
  if (!list || !list->Vert_Rango) return;
  const auto& bar = *list->Vert_Rango;
  SetOnCreationProps(bar.X, bar.y, shared_from_this());
  SetStriggers();
  const float half = std::max(0.0f, bar.ScrollerLength) / 2;
  SetLongitude(bar.y - half, bar.y + half);
}

void T_Slider_Scroller_Vert::SetStriggers() {
  auto list = Parent.lock();
  Triggers.clear();
  totalDisplays = 1;
  ActualTriger = 0;
  if (!list || !list->Vert_Rango) return;
  const auto& bar = *list->Vert_Rango;
  TotalTriggers = list->TotalRows;
  const int L = static_cast<int>(bar.ScrollerLength);
  const float top = bar.y - bar.ScrollerLength / 2;  // the knob's track starts here
  if (L <= 0) {                                      // a bar without length has one position
    sectionSize = 0;
    Triggers.push_back(std::trunc(bar.y));
    return;
  }
  // Counting starts once the rows' heights have filled the bar's length.
  int sum = 0;
  bool started = false;
  for (int i = 0; i < TotalTriggers && static_cast<size_t>(i) < list->Lista_Filas.size(); ++i) {
    if (sum < L) sum += static_cast<int>(list->Lista_Filas[static_cast<size_t>(i)]->MyHeight);
    if (sum >= L) started = true;
    if (started) ++totalDisplays;
  }
  // The first position at the bar's top end, the last at its bottom end and
  // the others evenly between, in fractions of a pixel: whole-pixel spacing
  // left the last one short of the end, so a knob dragged to the bottom
  // jumped back up at the next arrow.
  const float length = bar.ScrollerLength;
  sectionSize = totalDisplays == 1 ? length : length / static_cast<float>(totalDisplays - 1);
  for (int k = 0; k < totalDisplays; ++k) {
    Triggers.push_back(k == totalDisplays - 1 ? top + length
                                              : top + sectionSize * static_cast<float>(k));
  }
}

void T_Slider_Scroller_Vert::CheckScrollerPos() {
  auto list = Parent.lock();
  if (!list || totalDisplays <= 1 || Triggers.empty()) return;
  const size_t a = static_cast<size_t>(ActualTriger);
  // The neighbouring positions themselves, so that the ends are reached
  // exactly whatever the rounding of the spacing.
  if (ActualTriger < totalDisplays - 1 && Triggers[a + 1] <= y) {
    ++ActualTriger;
    list->Show_Next_Fila();
  } else if (ActualTriger > 0 && Triggers[a - 1] >= y) {
    --ActualTriger;
    list->Show_Previous_Fila();
  }
}

void T_Slider_Scroller_Vert::Update_ScrollPos(unsigned char forward) {
  if (forward == 1) {
    if (ActualTriger >= 0 && ActualTriger < totalDisplays - 1) ++ActualTriger;
  } else if (ActualTriger > 0 && ActualTriger <= TotalTriggers) {
    --ActualTriger;
  }
  if (static_cast<size_t>(ActualTriger) < Triggers.size()) {
    y = Triggers[static_cast<size_t>(ActualTriger)];
  }
}

void T_Slider_Scroller_Vert::ControlSliding() {
  const float my = static_cast<float>(platform::input::MouseY());
  if (Y_Start <= my && my <= Y_End) {
    NewCoords(X, my);
  } else if (my > Y_End) {
    NewCoords(X, Y_End);
  } else {
    NewCoords(X, Y_Start);
  }
  GetSliderPosition();
}

void T_Slider_Scroller_Vert::SetLongitude(float ys, float ye) {
  Y_Start = ys;
  Y_End = ye;
  InitSliderPosition();
}

void T_Slider_Scroller_Vert::InitSliderPosition() {
  y = Y_Start + static_cast<float>(InputPropertie) * ((Y_End - Y_Start) / 255.0f);
  OldY = y;
}

unsigned char T_Slider_Scroller_Vert::GetSliderPosition() {
  const float length = Y_End - Y_Start;
  float v = length > 0 ? (y - Y_Start) * (255.0f / length) : 0.0f;
  v = std::clamp(v, 0.0f, 255.0f);
  PropertieValue = static_cast<unsigned char>(v);
  UpdatePropertie();
  return PropertieValue;
}

// ---- T_Slider_Scroller_Hor ---------------------------------------------------------

std::shared_ptr<T_Slider_Scroller_Hor> T_Slider_Scroller_Hor::CreateSliderScroller(
    const ListaPtr& list) {
  auto knob = std::make_shared<T_Slider_Scroller_Hor>();
  knob->InitMe();
  knob->Parent = list;
  knob->InitScrollSlider();
  return knob;
}

void T_Slider_Scroller_Hor::InitMe() {
  SpriteLoad(kKnobPicture);
}

void T_Slider_Scroller_Hor::InitScrollSlider() {
  auto list = Parent.lock();
  if (!list || !list->Horiz_Rango) return;
  const auto& bar = *list->Horiz_Rango;
  SetOnCreationProps(bar.X, bar.y, shared_from_this());
  SetStriggers();
  const float half = std::max(0.0f, bar.ScrollerLength) / 2;
  SetLongitude(bar.X - half, bar.X + half);
}

void T_Slider_Scroller_Hor::SetStriggers() {
  auto list = Parent.lock();
  Triggers.clear();
  SectionsWidths.clear();
  ActualTriger = 0;
  totalDisplays = 1;
  if (!list || !list->Horiz_Rango) return;
  const auto& bar = *list->Horiz_Rango;
  TotalTriggers = list->TotalColumns;
  sectionSize = static_cast<int>(list->MyWidth);
  // One position per first column the list can scroll to.
  const int positions = list->ColumnPositions();
  const float length = std::max(0.0f, bar.ScrollerLength);
  totalDisplays = positions <= 1 ? 1 : positions + 1;
  const float step = positions <= 1 ? length : length / static_cast<float>(positions - 1);
  SectionsWidths.assign(static_cast<size_t>(totalDisplays), step);
  // From the bar's left end (the knob's track) to its right end.
  const float left = bar.X - length / 2;
  float x = left;
  for (int k = 0; k < totalDisplays; ++k) {
    Triggers.push_back(std::min(x, left + length));
    x += SectionsWidths[static_cast<size_t>(k)];
  }
}

void T_Slider_Scroller_Hor::CheckScrollerPos() {
  auto list = Parent.lock();
  if (!list || totalDisplays <= 2 || Triggers.empty()) return;
  const size_t a = static_cast<size_t>(ActualTriger);
  // The last position is totalDisplays - 2: the bar's right end.
  if (ActualTriger < totalDisplays - 2 && Triggers[a] + SectionsWidths[a] <= X + 1) {
    ++ActualTriger;
    list->Show_Next_Column();
  } else if (ActualTriger > 0 && Triggers[a] - SectionsWidths[a] >= X) {
    --ActualTriger;
    list->Show_Previous_Column();
  }
}

void T_Slider_Scroller_Hor::Update_ScrollPos(unsigned char forward) {
  if (forward == 1) {
    if (ActualTriger >= 0 && ActualTriger < totalDisplays - 2) ++ActualTriger;
  } else if (ActualTriger > 0 && ActualTriger <= TotalTriggers) {
    --ActualTriger;
  }
  if (static_cast<size_t>(ActualTriger) < Triggers.size()) {
    X = Triggers[static_cast<size_t>(ActualTriger)];
  }
}
