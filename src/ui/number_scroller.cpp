/*
 * Builds a number scroller: a text box showing MyNumber, with a minus arrow to its left and a plus
 * arrow to its right. Construction runs Createme, then Build, Setup_TextBox and SetUp. Each arrow
 * holds the scroller only weakly and, on release, calls Decrease_number or Increase_number, which
 * clamp to the limits and refresh the text through Update_TextBox_Number.
 */
#include "ui/number_scroller.h"

#include <string>

#include "platform/graphics.h"

std::shared_ptr<T_Number_Scroller> T_Number_Scroller::Createme(float x, float y) {
  // make_shared comes before Build because Build and SetUp call shared_from_this, which needs an
  // owning shared_ptr.
  auto s = std::make_shared<T_Number_Scroller>();
  s->Build(x, y);
  return s;
}

void T_Number_Scroller::Build(float x, float y) {
  SetOnCreationProps(x, y, shared_from_this());
  Setup_TextBox();
  SetUp();
}

void T_Number_Scroller::Setup_TextBox() {
  TextBox_Number = T_TextB_Pantalla_cnfg_Level::createme(X, y);
  MyNumber = MinNumber;
  Update_TextBox_Number();
}

void T_Number_Scroller::SetUp() {
  float w = 0;
  if (TextBox_Number && TextBox_Number->MyEstilo) {
    platform::gfx::SetScale(TextBox_Number->Escala, TextBox_Number->Escala);
    w = TextBox_Number->MyEstilo->TextWidth(std::to_string(MinNumber), -1);
  }
  auto self = std::static_pointer_cast<T_Number_Scroller>(shared_from_this());
  Button_Decrease = T_boton_Decrease::createDecr(X, y, self);
  Button_Increase = T_boton_Increase::createIncr(X, y, self);
  const auto half_width = [](const T_Objeto& o) {
    return o.My_Imagen ? o.My_Imagen->Width() / 2 : 0;
  };
  // Each arrow's centre sits half the number's width, half its own image width and
  // X_distance_Buttons from X; with w 20, a 30-pixel arrow and the default 10, Decrease lands at X
  // - 35.
  Button_Decrease->X = X - (w / 2 + half_width(*Button_Decrease) + X_distance_Buttons);
  Button_Increase->X = X + (w / 2 + half_width(*Button_Increase) + X_distance_Buttons);
  Button_Decrease->StoreOldProperties();
  Button_Increase->StoreOldProperties();
}

void T_Number_Scroller::Decrease_number() {
  // At the minimum nothing changes and the change hook does not run.
  if (MyNumber == MinNumber) return;
  // A value stored outside the limits comes back into them in one step.
  MyNumber = MyNumber > MaxNumber ? MaxNumber : MyNumber - 1;
  // With limits 0…3: 7 becomes 3, 2 becomes 1, and -2 becomes -3 and is lifted to 0.
  if (MyNumber < MinNumber) MyNumber = MinNumber;
  Update_TextBox_Number();
}

void T_Number_Scroller::Increase_number() {
  if (MyNumber == MaxNumber) return;
  MyNumber = MyNumber < MinNumber ? MinNumber : MyNumber + 1;
  if (MyNumber > MaxNumber) MyNumber = MaxNumber;
  Update_TextBox_Number();
}

void T_Number_Scroller::Increase_ToMax() {
  MyNumber = MaxNumber;
  Update_TextBox_Number();
}

void T_Number_Scroller::Update_TextBox_Number() {
  WhenNumberChange();
  if (TextBox_Number) TextBox_Number->MyTexto = std::to_string(MyNumber);
}

unsigned char T_Number_Scroller::Check_for_Change() {
  // Reports 1 once for each time I_Changed was set, clearing it so the next call gives 0 until it
  // is set again.
  if (I_Changed == 0) return 0;
  I_Changed = 0;
  return 1;
}

void T_Number_Scroller::ShowNumber(int n) {
  MyNumber = n;
  if (TextBox_Number) TextBox_Number->MyTexto = std::to_string(MyNumber);
}

void T_Number_Scroller::DeleteMe() {
  if (Button_Decrease) Button_Decrease->DeleteMe();
  if (Button_Increase) Button_Increase->DeleteMe();
  if (TextBox_Number) TextBox_Number->Clearme();
  T_Objeto::DeleteMe();
}

std::shared_ptr<T_boton_Decrease> T_boton_Decrease::createDecr(
    float x, float y, const std::shared_ptr<T_Number_Scroller>& scroller) {
  auto b = std::make_shared<T_boton_Decrease>();
  b->SetOnCreationProps(x, y, b);
  // The arrow holds the scroller weakly, so a release after the scroller is gone does nothing.
  b->MyParent = scroller;
  b->SpriteLoad("arrow1.PNG");
  b->MirroredImageWidth = 1;
  return b;
}

unsigned char T_boton_Decrease::whenclicked() {
  // Pressing only plays the sound; the number changes on release.
  ClickSound();
  return 0;
}

unsigned char T_boton_Decrease::WhenReleased() {
  if (auto p = MyParent.lock()) p->Decrease_number();
  return 0;
}

std::shared_ptr<T_boton_Increase> T_boton_Increase::createIncr(
    float x, float y, const std::shared_ptr<T_Number_Scroller>& scroller) {
  auto b = std::make_shared<T_boton_Increase>();
  b->SetOnCreationProps(x, y, b);
  b->MyParent = scroller;
  b->SpriteLoad("arrow1.PNG");
  return b;
}

unsigned char T_boton_Increase::whenclicked() {
  ClickSound();
  return 0;
}

unsigned char T_boton_Increase::WhenReleased() {
  if (auto p = MyParent.lock()) p->Increase_number();
  return 0;
}
