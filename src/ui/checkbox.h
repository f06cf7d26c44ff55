// The check box: a window button that toggles a tick on every release over
// it, instead of closing its window. The state is the inherited Checked byte
// (1 = ticked); the tick is a separate picture inserted after the box, so it
// is drawn on top of it, and it leaves ObjectList with the box.
//
// Subclasses bind the box to a setting: initPropChecked loads Checked from it
// when the box is made, UpdatePropertie writes it back after every toggle. A
// plain box starts ticked.
#pragma once

#include <memory>

#include "ui/window.h"

class T_Button_CheckBox;
using CheckBoxPtr = std::shared_ptr<T_Button_CheckBox>;

class T_Button_CheckBox : public T_VentanaButton_Default {
 public:
  ObjetoPtr Image_check;  // the tick

  // Checked := not Checked, then UpdateGrafic() and UpdatePropertie(). The
  // window stays open.
  unsigned char WhenReleased() override;
  // Removes the tick with the box.
  void Deleteme_Extra() override;

  // A box ("checkbox0.png") inserted at (x, y) beneath the mouse pointer,
  // with its tick. The window is not needed: a box never closes it.
  static CheckBoxPtr CreateCheckB(float x, float y,
                                  const std::shared_ptr<T_ventanaSimple>& window = nullptr);
  // Makes the tick ("checkbox_ch0.png") at the box's position, loads Checked
  // (initPropChecked) and shows or hides the tick.
  void InitCheck();
  // The tick is shown while Checked is non-zero.
  void UpdateGrafic();
  // Writes Checked to the box's setting; the plain box has none.
  virtual void UpdatePropertie() {}
  // Loads Checked from the box's setting; the plain box has none.
  virtual void initPropChecked() {}

 protected:
  // Picture, insertion and tick: the common part of every box's maker.
  void Build(float x, float y);
};
