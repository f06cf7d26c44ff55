// The language window: the languages of the locale catalogue, each shown by
// its own name; choosing one makes it the game's language and saves it at
// once. It opens by itself on a first start (no language stored yet) and from
// the options window. Closing it rebuilds the screen behind it, so every text
// appears in the language chosen; closed without a choice, the game stays in
// English for this run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/state_manager.h"
#include "ui/list_buttons.h"
#include "ui/scroll_list.h"
#include "ui/window.h"

class T_Ventana_Menu;
class T_Ventana_ChangeLanguage;

// The open language window, if any.
extern std::weak_ptr<T_Ventana_ChangeLanguage> OpenLanguageWindow;

class T_Ventana_ChangeLanguage : public T_Ventana_Default {
 public:
  std::weak_ptr<T_Ventana_Menu> MyParentWindow;  // the options window it came from
  std::shared_ptr<T_Lista_ScrollBar> myLanguageLista;
  float AnchoVentana = 430;
  float AnchoLista = 160;
  float AltoVentana = 150;
  float AltoLista = 90;
  std::weak_ptr<T_GameState> ParentState;  // restarted when the window closes

  // The window at (x, y) over the active game state; `options` is the options
  // window it was opened from, or nullptr.
  static std::shared_ptr<T_Ventana_ChangeLanguage> createLangChngList(
      float x, float y, const std::shared_ptr<T_Ventana_Menu>& options);
  // The Close button.
  void InitButtons();
  // Title, Close button, the height fitted around the list, the list; the
  // list grows to show every language of the catalogue.
  void SetUp() override;
  // The height of a list that shows every language of the catalogue.
  float ListHeightForAllLanguages() const;
  // One entry per language of the catalogue; the pointer is restricted to
  // the list, its entries and the Close button.
  void initLanguageLista();
  // The list goes; English when nothing was chosen; the pointer is freed;
  // the screen behind is rebuilt in the language now current (an options
  // window it came from is closed, saved and opened again).
  void deleteMe_Extra() override;

  // The language entries, in list order.
  std::vector<std::shared_ptr<T_ListaButton_Language>> Entries() const;
  // The entry of the language `code`, or nullptr.
  std::shared_ptr<T_ListaButton_Language> Entry(const std::string& code) const;
};
