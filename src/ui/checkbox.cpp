/*
 * Flips the inherited Checked byte on each release over the box and mirrors it in a separate tick
 * object. Build loads the picture and registers the box, then InitCheck makes the tick, loads
 * Checked from the subclass's setting and sets the tick's visibility.
 */
#include "ui/checkbox.h"

unsigned char T_Button_CheckBox::WhenReleased() {
  Checked = Checked == 0 ? 1 : 0;
  UpdateGrafic();
  UpdatePropertie();
  return 0;
}

void T_Button_CheckBox::Deleteme_Extra() {
  if (Image_check) Image_check->DeleteMe();
}

CheckBoxPtr T_Button_CheckBox::CreateCheckB(float x, float y,
                                            const std::shared_ptr<T_ventanaSimple>& /*window*/) {
  auto box = std::make_shared<T_Button_CheckBox>();
  box->Build(x, y);
  return box;
}

void T_Button_CheckBox::Build(float x, float y) {
  SpriteLoad("checkbox0.png");
  SetOnCreationProps(x, y, shared_from_this());
  InitCheck();
}

void T_Button_CheckBox::InitCheck() {
  // Deleting the old tick first keeps a repeated InitCheck from leaving a stray tick in
  // ObjectList.
  if (Image_check) Image_check->DeleteMe();
  Image_check = T_Objeto::CreateMe(X, y, LoadGameImage("checkbox_ch0.png"));
  initPropChecked();
  UpdateGrafic();
}

void T_Button_CheckBox::UpdateGrafic() {
  if (Image_check) Image_check->HasAppearance = Checked != 0 ? 1 : 0;
}
