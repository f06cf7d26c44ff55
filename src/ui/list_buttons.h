// List buttons: the clickable cells of a scroll list (scroll_list.h). A list
// button is exactly as large as its cell and wears the cell's background, with
// its label centred on it. The player list and the language list use them.
//
// Releasing a player or a language button marks it as the selected one (alpha
// Alpha_Selected, label in ink; the button selected before returns to its
// row's alpha) and
// runs the matching action of ListButtonActions(). The actions belong to the
// folders that own profiles and settings, which install them; ui only knows
// the label and the language code:
//
//   ListButtonActions().ChoosePlayer = [](const std::string& name) {
//     // load the profile of that name, save it as the settings' active
//     // player, rewrite the menu's welcome line
//   };
//   ListButtonActions().SaveLanguage = [](const std::string& code) {
//     // the settings' Language := code; save the settings file
//   };
//
// An action left unset does nothing. The language button switches the locale
// catalogue's current language itself before SaveLanguage runs, so texts built
// afterwards are in the new language. The whole-game reset forgets the
// selected buttons (ResetListButtons) and, as every hook, the actions.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/hook.h"
#include "ui/button.h"

class T_Lista_ScrollBar;

class T_ListaButton_default : public T_Boton {
 public:
  unsigned char R_Selected = 255, G_Selected = 255, B_Selected = 255;  // not used
  unsigned char R_Original = 0, G_Original = 0, B_Original = 0;        // the cell's colour
  float Alpha_Selected = 0.85f;                                        // alpha while selected
  float Alpha_Original = 1.0f;  // alpha when not selected (the row's)

  // Inserted at (x, y) with its label (window-button text kind) at (x, y).
  static std::shared_ptr<T_ListaButton_default> createmeLB(float x, float y);

  void Update_Me() override { CheckMouseClick(); }
  unsigned char CheckHoverMethod_Variable() override { return HandleRectHit(); }
  // Alpha_Original with a white label, or Alpha_Selected with the label in
  // sepia ink (readable on the light face of a selected button).
  virtual void SetOriginalColor();
  virtual void SetSelectedColors();

 protected:
  template <class B>
  static std::shared_ptr<B> Build(float x, float y);
};

class T_ListaButton_Player : public T_ListaButton_default {
 public:
  std::weak_ptr<T_Lista_ScrollBar> ListaParent;

  static std::shared_ptr<T_ListaButton_Player> createButPlayer(float x, float y);
  unsigned char whenclicked() override;
  // Chooses the player named by the label (ListButtonActions().ChoosePlayer),
  // then marks this button as the selected player button.
  unsigned char WhenReleased() override;
  // Every selected player button back to its row's alpha; the list emptied.
  static void UncheckAllbuttons();
};

class T_ListaButton_Language : public T_ListaButton_default {
 public:
  std::weak_ptr<T_Lista_ScrollBar> ListaParent;
  std::string MyLanguage;  // the language code

  static std::shared_ptr<T_ListaButton_Language> createButLanguage(float x, float y);
  // MyLanguage := code; the label is the language's own name (its English
  // name when the table has no native name).
  void InitMyLanguage(const std::string& code);
  unsigned char whenclicked() override;
  // The locale's current language := MyLanguage, then
  // ListButtonActions().SaveLanguage; marks this button as selected.
  unsigned char WhenReleased() override;
  static void UncheckAllbuttons();
};

// The selected button of each kind (at most one in normal use). Non-owning:
// a button that leaves with its list drops out.
extern std::vector<std::weak_ptr<T_ListaButton_Player>> SelectedPlayerButtons;
extern std::vector<std::weak_ptr<T_ListaButton_Language>> SelectedLanguageButtons;

// What the list buttons do beyond ui, installed by the windows that use them.
struct T_ListButtonActions {
  // A player button was released: `name` is its label.
  Hook<void(const std::string& name)> ChoosePlayer{"list buttons: a player chosen"};
  // A language button was released: `code` is its language code; the locale's
  // current language is already `code`.
  Hook<void(const std::string& code)> SaveLanguage{"list buttons: a language chosen"};
};
T_ListButtonActions& ListButtonActions();

// Forgets the selected buttons (the whole-game reset).
void ResetListButtons();
