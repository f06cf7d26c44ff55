// The options window, opened by the main menu's Options button: the player's
// own settings, one row each, all kept in the current profile.
//
//   music volume     slider, heard at once
//   sound volume     slider, heard at once
//   tutorial         check box, then "Speed x3" and its check box
//   good person test Activate
//   language         Change: opens the language window
//   full screen      Change: window <-> full screen
//   (credits)        Credits: opens the credits window
//
// Opening it reloads the profile from its file; every control writes the
// profile in memory at once and closing the window saves it. While it is open
// the mouse pointer only lets its own controls take clicks. At most one is
// open; OpenOptionsWindow points to it.
#pragma once

#include <memory>

#include "frontend/option_widgets.h"
#include "ui/window.h"

class T_Ventana_Menu;

// The open options window, if any.
extern std::weak_ptr<T_Ventana_Menu> OpenOptionsWindow;

// The options window's own buttons: they act on release and leave the window
// open (a plain window button would close it).
class T_VentanaButton_Opcion : public T_VentanaButton_Default {
 public:
  std::weak_ptr<T_Ventana_Menu> ParentMenuOpciones;
  void SetParentMenuOpciones(const std::shared_ptr<T_Ventana_Menu>& window);

 protected:
  template <class B>
  static std::shared_ptr<B> Make(float x, float y, const char* key);
};

class T_VentanaButton_ActivateGoodPrsTest : public T_VentanaButton_Opcion {
 public:
  static std::shared_ptr<T_VentanaButton_ActivateGoodPrsTest> CreateGDTactivate(float x, float y);
  unsigned char WhenReleased() override;  // starts the good person test
};

class T_VentanaButton_ChangeIdioma : public T_VentanaButton_Opcion {
 public:
  static std::shared_ptr<T_VentanaButton_ChangeIdioma> CreateChngIdioma(float x, float y);
  unsigned char WhenReleased() override;  // the language window at the screen centre
};

class T_VentanaButton_ChangeResolucion : public T_VentanaButton_Opcion {
 public:
  static std::shared_ptr<T_VentanaButton_ChangeResolucion> CreateChngRes(float x, float y);
  // Full screen <-> the 800 × 600 window; the profile remembers the mode.
  unsigned char WhenReleased() override;
};

class T_VentanaButton_Creditos : public T_VentanaButton_Opcion {
 public:
  static std::shared_ptr<T_VentanaButton_Creditos> CreateCreditosBoton(float x, float y);
  unsigned char WhenReleased() override;  // opens the credits window
};

class T_Ventana_Menu : public T_Ventana_Default {
 public:
  float AnchoVentana = 700;
  float AnchoLista = 600;  // not used by the layout
  float AltoVentana = 380;
  float AltoLista = 120;            // not used by the layout
  float EspacioEntreBotones = 160;  // not used by the layout

  // Row labels.
  TextBoxPtr TextBox_Volumen_Musica, TextBox_Volumen_Sonido, TextBox_AskForTutorial,
      TextBox_AskForGoodPersonTest, TextBox_SpeedUp, TextBox_Idioma, TextBox_Resolucion;
  std::shared_ptr<T_Slider_Musica> SliderMusica;
  std::shared_ptr<T_Slider_Sonido> SliderSonidos;
  ObjetoPtr Slider_1, Slider_2;  // the slider tracks
  std::shared_ptr<T_CheckBox_TutorialAsk> TutCheckBox;
  std::shared_ptr<T_CheckBox_SpeedupAsk> SpeedUpCheckBox;
  std::shared_ptr<T_VentanaButton_ActivateGoodPrsTest> ActivateGPT;
  std::shared_ptr<T_VentanaButton_ChangeIdioma> ChangeIdioma;
  std::shared_ptr<T_VentanaButton_ChangeResolucion> ChangeResolucion;
  std::shared_ptr<T_VentanaButton_Creditos> ActivateCredits;

  // The window at (x, y), built, and made OpenOptionsWindow.
  static std::shared_ptr<T_Ventana_Menu> createMenuOpciones(float x, float y);
  // The Close button.
  void InitButtons();
  // Reloads the profile, then title, Close button and the seven rows.
  void SetUp() override;
  // Only the Close button and the controls take clicks.
  void SetPermitedButtons();
  // Saves the profile, frees the pointer, removes every control.
  void deleteMe_Extra() override;

  // Row r (1 … 7) in logical y.
  float RowY(int r) const;
  // Every control of the rows, for the pointer's permitted list.
  std::vector<ObjetoPtr> Controls() const;

 private:
  TextBoxPtr Label(int row, const char* key, float x);
};
