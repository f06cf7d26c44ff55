// Number scrollers: a whole number between a minus arrow on its left and a
// plus arrow on its right. Releasing an arrow lowers or raises the number by
// one within MinNumber … MaxNumber. Subclasses set the limits before the
// number is first shown and react to changes in WhenNumberChange, which runs
// before every refresh of the shown number and may still change MyNumber.
#pragma once

#include <memory>

#include "render/object.h"
#include "text/textbox.h"
#include "ui/button.h"

class T_Number_Scroller;
class T_boton_Decrease;
class T_boton_Increase;

class T_Number_Scroller : public T_Objeto {
 public:
  int MinNumber = 0;
  int MaxNumber = 3;
  int MyNumber = 0;
  TextBoxPtr TextBox_Number;
  std::shared_ptr<T_boton_Decrease> Button_Decrease;
  std::shared_ptr<T_boton_Increase> Button_Increase;
  float X_distance_Buttons = 10.0f;
  unsigned char I_Changed = 0;  // read (and cleared) by Check_for_Change

  // A scroller at (x, y) with the default limits, its number and its arrows.
  static std::shared_ptr<T_Number_Scroller> Createme(float x, float y);

  // Inserts the scroller at (x, y), then Setup_TextBox and SetUp: the way
  // every scroller type is built once its limits are set.
  void Build(float x, float y);
  // The number's text box at the scroller's position; MyNumber := MinNumber.
  virtual void Setup_TextBox();
  // Creates the two arrows, placed once from the width of the minimum's text.
  virtual void SetUp();
  virtual void Decrease_number();
  virtual void Increase_number();
  // MyNumber := MaxNumber, shown (the hook runs even when nothing changed).
  virtual void Increase_ToMax();
  // Runs WhenNumberChange, then shows MyNumber.
  virtual void Update_TextBox_Number();
  virtual unsigned char Check_for_Change();
  // Sets the number directly and shows it, without the change hook.
  void ShowNumber(int n);
  // Removes the arrows and the number with the scroller.
  void DeleteMe() override;
  virtual void WhenNumberChange() {}
  void DrawMe() override {}
};

// The minus arrow: "arrow1.PNG" drawn mirrored.
class T_boton_Decrease : public T_Boton {
 public:
  std::weak_ptr<T_Number_Scroller> MyParent;
  static std::shared_ptr<T_boton_Decrease> createDecr(
      float x, float y, const std::shared_ptr<T_Number_Scroller>& scroller);
  unsigned char whenclicked() override;
  unsigned char WhenReleased() override;
};

// The plus arrow: "arrow1.PNG".
class T_boton_Increase : public T_Boton {
 public:
  std::weak_ptr<T_Number_Scroller> MyParent;
  static std::shared_ptr<T_boton_Increase> createIncr(
      float x, float y, const std::shared_ptr<T_Number_Scroller>& scroller);
  unsigned char whenclicked() override;
  unsigned char WhenReleased() override;
};
