/*
 * Implements the name field: one object that each step reads at most one queued character, filters
 * it, updates NewName, and shows it in its own text box scaled down when it outgrows the field.
 * CurrentNameInput is a weak global pointing at the live field, set on creation and cleared by
 * DeleteMe.
 */
#include "ui/name_input.h"

#include <cstdio>

#include "platform/graphics.h"
#include "platform/input.h"

std::weak_ptr<T_Name_Input> CurrentNameInput;

namespace {

constexpr int kBackspace = 8;
constexpr int kSpace = 32;
// Room kept free at each end of the field, inside its frame.
constexpr float kFieldMargin = 14;

bool Accepted(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == kBackspace || c == kSpace;
}

}  // namespace

NameInputPtr T_Name_Input::Createme(float x, float y) {
  auto field = std::make_shared<T_Name_Input>();
  field->SetOnCreationProps(x, y, field);
  field->SpriteLoad("input_newname0.png");
  // Set before Init and before the queue is flushed, so the field is current as soon as it exists.
  CurrentNameInput = field;
  field->Init();
  // Keys pressed before the field opened (in the menu, say) are not a name.
  platform::input::FlushChars();
  return field;
}

void T_Name_Input::Init() {
  TextBox_NewName = T_TextB_VentanaContenido::createme(X, y);
  TextBox_NewName->MyAlignment = 0;
  TextBox_NewName->MyTexto = NewName;
  text_scale_ = TextBox_NewName->Escala;
}

void T_Name_Input::UpdateName() {
  const int c = platform::input::GetChar();
  if (c == 0 || !Accepted(c)) return;
  // At the limit only backspace passes: with Maxchars 18 and 18 characters typed, an 'a' is
  // dropped but a backspace removes one.
  if (static_cast<int>(NewName.size()) >= Maxchars && c != kBackspace) return;
  if (c == kBackspace) {
    DeleteCharInName();
    return;
  }
  // Only a leading space is refused; later, repeated or trailing spaces are kept.
  if (c == kSpace && NewName.empty()) return;  // a name never starts with a space
  AddCharToName(std::string(1, static_cast<char>(c)));
  std::printf("Newname: %s.\n", NewName.c_str());
}

void T_Name_Input::AddCharToName(const std::string& c) {
  NewName += c;
}

void T_Name_Input::DeleteCharInName() {
  if (!NewName.empty()) NewName.pop_back();
}

void T_Name_Input::Update_Me() {
  UpdateName();
  if (!TextBox_NewName) return;
  TextBox_NewName->MyTexto = NewName;
  FitNameInField();
}

void T_Name_Input::FitNameInField() {
  T_TextBox& box = *TextBox_NewName;
  if (!box.MyEstilo || !My_Imagen) return;
  platform::gfx::SetScale(text_scale_, text_scale_);
  const float width = box.MyEstilo->TextWidth(NewName, -1);
  const float room = static_cast<float>(My_Imagen->Width()) - 2 * kFieldMargin;
  // For a 228-pixel field the room is 200; a name 250 wide at base scale 1 gets scale 1 × 200 /
  // 250 = 0.8.
  const float scale = width > room && room > 0 ? text_scale_ * room / width : text_scale_;
  // Unchanged scale skips rescaling and re-centering, so this is cheap on most steps.
  if (scale == box.Escala) return;
  box.NewEscala(scale);
  box.CenterTextHandle_Y(0);
}

void T_Name_Input::DeleteMe() {
  // Only cleared if it still refers to this field, so a newer field stays current.
  if (CurrentNameInput.lock().get() == this) CurrentNameInput.reset();
  if (TextBox_NewName) TextBox_NewName->Clearme();
  T_Objeto::DeleteMe();
}
