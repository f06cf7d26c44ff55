#include "frontend/language_window.h"

#include <algorithm>
#include <cmath>

#include "app/debug_log.h"
#include "core/projection.h"
#include "frontend/options_window.h"
#include "locale/locale.h"
#include "profile/save_failed_window.h"
#include "profile/settings.h"
#include "render/mouse_pointer.h"

std::weak_ptr<T_Ventana_ChangeLanguage> OpenLanguageWindow;

namespace {

// The language the game falls back to when the player closes the window
// without choosing.
constexpr const char* kFallbackLanguage = "en";

// Gap between the title and the list, and between the list and the button.
constexpr float kListGap = 10;

// A chosen language is the game's language from now on: saved at once.
void SaveChosenLanguage(const std::string& code) {
  if (!CurrentIni) T_INI::createme();
  CurrentIni->Language = code;
  T_DebugLog::NewPrint("Language chosen: " + code);
  // The window's own texts change only when it closes; the message is read
  // in the language the player just chose.
  if (!CurrentIni->Save_ini()) OpenSaveFailedWindow("SettingsNotSaved");
}

}  // namespace

std::shared_ptr<T_Ventana_ChangeLanguage> T_Ventana_ChangeLanguage::createLangChngList(
    float x, float y, const std::shared_ptr<T_Ventana_Menu>& options) {
  auto win = std::make_shared<T_Ventana_ChangeLanguage>();
  win->HasAppearance = 0;
  win->SetOnCreationProps(x, y, win);
  win->SetDimensions(win->AnchoVentana, win->AltoVentana);
  win->initDefaults();
  win->MyParentWindow = options;
  win->ParentState = StateManager ? StateManager->GetActiveState() : nullptr;
  win->Setup_TextTile("Selectlanguage");
  win->SetUp();
  OpenLanguageWindow = win;
  return win;
}

void T_Ventana_ChangeLanguage::InitButtons() {
  const auto self = std::static_pointer_cast<T_ventanaSimple>(shared_from_this());
  SetupInitializedButton(T_VentanaButton_Close::createmeClose(X, y, self));
}

float T_Ventana_ChangeLanguage::ListHeightForAllLanguages() const {
  // A list laid out out of sight, as tall as the screen, measured and dropped.
  auto probe = T_Lista_ScrollBar::createListScroller(-2000, -2000);
  for (const std::string& code : TLocale::getLocales()) probe->Inster_Language_Button(code, 1);
  probe->Start_Grid(AnchoLista, kLogicalHeight, 0);
  float height = 0;
  if (!probe->Array_Display_Filas.empty()) {
    const FilaPtr& last = probe->Array_Display_Filas.back();
    height = last->y + last->MyHeight - probe->y + probe->Default_Margen_Inferior;
  }
  probe->DeleteMe();
  return height;
}

void T_Ventana_ChangeLanguage::SetUp() {
  // Every language on view at once, so that a player finds their own
  // without scrolling; never shorter than the usual list.
  AltoLista = std::max(AltoLista, std::ceil(ListHeightForAllLanguages()));
  InitButtons();
  // The list stands between the title and the Close button.
  Height_To_Contents(kListGap + AltoLista + Y_ButtonAndText, Y_TextsAndTitle - kListGap,
                     Y_TextAndGrafics, X_Grafics, X_Buttons);
  InitMyAppearance();
  initLanguageLista();
}

void T_Ventana_ChangeLanguage::initLanguageLista() {
  const float title_h = Get_MyText_TitleHeight();
  const float list_top = TopEdge() + 3 * MarginContent + title_h + Y_TextsAndTitle;
  myLanguageLista = T_Lista_ScrollBar::createListScroller(X - AnchoLista / 2, list_top);
  // Every language the catalogue has, so a new language needs no code.
  // Each entry spans the list (a name alone would make a narrow column at its
  // left), a little less than the viewport so that it stays on view.
  for (const std::string& code : TLocale::getLocales()) {
    if (const SlotPtr cell = myLanguageLista->Inster_Language_Button(code, 1)) {
      cell->Update_Width(std::max(cell->MyWidth, AnchoLista - 2));
    }
  }
  myLanguageLista->Start_Grid(AnchoLista, AltoLista, 0);

  ListButtonActions().SaveLanguage = SaveChosenLanguage;
  // The language in use is shown chosen; at a first start, the system's
  // language the question is asked in.
  std::string current = CurrentIni ? CurrentIni->Language : "";
  if (current.empty()) current = FirstStartLanguage();
  T_ListaButton_Language::UncheckAllbuttons();
  if (auto entry = Entry(current)) {
    entry->SetSelectedColors();
    SelectedLanguageButtons.push_back(entry);
  }

  if (auto pointer = T_mousePointer::Me()) {
    std::vector<ObjetoPtr> permitted = myLanguageLista->ScrollControls();
    for (const ObjetoPtr& b : myLanguageLista->ListButtons()) permitted.push_back(b);
    if (!MyButtons.empty()) permitted.push_back(MyButtons.front());
    pointer->Restrict(permitted);
  }
}

std::vector<std::shared_ptr<T_ListaButton_Language>> T_Ventana_ChangeLanguage::Entries() const {
  std::vector<std::shared_ptr<T_ListaButton_Language>> out;
  if (!myLanguageLista) return out;
  for (const ObjetoPtr& b : myLanguageLista->ListButtons()) {
    if (auto entry = std::dynamic_pointer_cast<T_ListaButton_Language>(b)) out.push_back(entry);
  }
  return out;
}

std::shared_ptr<T_ListaButton_Language> T_Ventana_ChangeLanguage::Entry(
    const std::string& code) const {
  for (const auto& entry : Entries()) {
    if (entry->MyLanguage == code) return entry;
  }
  return nullptr;
}

void T_Ventana_ChangeLanguage::deleteMe_Extra() {
  if (myLanguageLista) myLanguageLista->DeleteMe();
  myLanguageLista.reset();
  ListButtonActions().SaveLanguage = nullptr;
  if (!CurrentIni) T_INI::createme();
  if (CurrentIni->Language.empty()) {
    // Kept in memory only: the file still says "not chosen" until the
    // settings are saved (Quit), so the question comes back next time. The
    // language shown chosen (the system's) is kept; without one, English.
    const std::string system = FirstStartLanguage();
    const std::string kept = system.empty() ? kFallbackLanguage : system;
    CurrentIni->Language = kept;
    TLocale::SetCurrentLocale(kept);
  }
  if (auto pointer = T_mousePointer::Me()) pointer->Unrestrict();
  if (OpenLanguageWindow.lock().get() == this) OpenLanguageWindow.reset();

  // The options window it came from is closed first (which saves the
  // profile), then opened again over the rebuilt screen, in the new language.
  auto options = MyParentWindow.lock();
  const float ox = options ? options->X : 0, oy = options ? options->y : 0;
  if (options) options->DeleteMe();
  // A failure window opened on the way (the options could not be saved)
  // must outlive the rebuilt screen.
  std::string failure;
  if (auto w = OpenSaveFailed()) failure = w->TextKey();
  if (auto state = ParentState.lock()) state->Restart_State();
  if (options) {
    auto again = T_Ventana_Menu::createMenuOpciones(ox, oy);
    again->MoveAble = 0;
  }
  if (!failure.empty() && !OpenSaveFailed()) OpenSaveFailedWindow(failure);
}
