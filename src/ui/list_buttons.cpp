/*
 * Creates the list buttons, keeps non-owning references to the selected buttons of each kind, and
 * holds the hooks their release runs. The three factories share Build, which inserts the button
 * and gives it a window-button label at the same point. Releasing a player or language button
 * follows one order: run its action, reset every button recorded as selected of that kind, colour
 * itself as selected, then record itself. ResetListButtons only forgets the records.
 */
#include "ui/list_buttons.h"

#include "locale/languages.h"
#include "locale/locale.h"
#include "text/textbox.h"

// Each release clears the list before pushing, so it normally holds one entry; a destroyed button
// leaves an expired reference that Uncheck skips.
std::vector<std::weak_ptr<T_ListaButton_Player>> SelectedPlayerButtons;
std::vector<std::weak_ptr<T_ListaButton_Language>> SelectedLanguageButtons;

namespace {
// At namespace scope, so that its hooks are registered from the start.
T_ListButtonActions list_button_actions;
}  // namespace

T_ListButtonActions& ListButtonActions() {
  return list_button_actions;
}

// Only references are dropped; the buttons keep whatever colours they have.
void ResetListButtons() {
  SelectedPlayerButtons.clear();
  SelectedLanguageButtons.clear();
}

namespace {

// Every selected button back to its row's alpha; the list emptied.
template <class B>
void Uncheck(std::vector<std::weak_ptr<B>>& selected) {
  for (auto& ref : selected) {
    if (auto b = ref.lock()) b->SetOriginalColor();
  }
  selected.clear();
}

}  // namespace

// ---- T_ListaButton_default ----------------------------------------------------

template <class B>
std::shared_ptr<B> T_ListaButton_default::Build(float x, float y) {
  // The new button is passed to SetOnCreationProps as its own shared pointer, so it must be
  // created through make_shared here and not on the stack.
  auto b = std::make_shared<B>();
  b->SetOnCreationProps(x, y, b);
  b->MyContentText = T_TextB_VentanaButon::createme(x, y);
  return b;
}

std::shared_ptr<T_ListaButton_default> T_ListaButton_default::createmeLB(float x, float y) {
  return Build<T_ListaButton_default>(x, y);
}

namespace {
// The label of a selected button is written in the sketchbook's sepia ink:
// white would vanish on the nearly white face of a selected button.
constexpr int kInkRed = 59, kInkGreen = 42, kInkBlue = 26;
}  // namespace

void T_ListaButton_default::SetOriginalColor() {
  NewAlpha(Alpha_Original);
  if (MyContentText) MyContentText->SetupColors(255, 255, 255);
}

void T_ListaButton_default::SetSelectedColors() {
  NewAlpha(Alpha_Selected);
  if (MyContentText) MyContentText->SetupColors(kInkRed, kInkGreen, kInkBlue);
}

// ---- T_ListaButton_Player -----------------------------------------------------

std::shared_ptr<T_ListaButton_Player> T_ListaButton_Player::createButPlayer(float x, float y) {
  return Build<T_ListaButton_Player>(x, y);
}

unsigned char T_ListaButton_Player::whenclicked() {
  ClickSound();
  return 0;
}

unsigned char T_ListaButton_Player::WhenReleased() {
  // The action may rebuild screens; keep this button alive through it.
  auto self = std::static_pointer_cast<T_ListaButton_Player>(shared_from_this());
  // Without a content text box the name falls back to the button's own text field.
  const std::string name = MyContentText ? MyContentText->MyTexto : text;
  // The hook runs first, so buttons destroyed during it are already expired and skipped when
  // unchecking.
  if (ListButtonActions().ChoosePlayer) ListButtonActions().ChoosePlayer(name);
  // Unchecking comes before recolouring: releasing the already selected button resets it, then
  // colours it selected again, and it ends as the only entry.
  UncheckAllbuttons();
  SetSelectedColors();
  SelectedPlayerButtons.push_back(self);
  return 0;
}

void T_ListaButton_Player::UncheckAllbuttons() {
  Uncheck(SelectedPlayerButtons);
}

// ---- T_ListaButton_Language ---------------------------------------------------

std::shared_ptr<T_ListaButton_Language> T_ListaButton_Language::createButLanguage(float x,
                                                                                  float y) {
  return Build<T_ListaButton_Language>(x, y);
}

void T_ListaButton_Language::InitMyLanguage(const std::string& code) {
  MyLanguage = code;
  // Without a content text box only MyLanguage is set and the label is left as it was.
  if (MyContentText) MyContentText->MyTexto = TLanguages::GetLanguage(code, 1);
}

unsigned char T_ListaButton_Language::whenclicked() {
  ClickSound();
  return 0;
}

unsigned char T_ListaButton_Language::WhenReleased() {
  auto self = std::static_pointer_cast<T_ListaButton_Language>(shared_from_this());
  TLocale::SetCurrentLocale(MyLanguage);
  if (ListButtonActions().SaveLanguage) ListButtonActions().SaveLanguage(MyLanguage);
  // Same order as the player button, so re-releasing the selected language keeps it selected once.
  UncheckAllbuttons();
  SetSelectedColors();
  SelectedLanguageButtons.push_back(self);
  return 0;
}

void T_ListaButton_Language::UncheckAllbuttons() {
  Uncheck(SelectedLanguageButtons);
}
