// The new-player window: the player types a name into the name field and
// Accept makes a new player of it, who becomes the active player. A name that
// is already taken opens the error window on top; Cancel leaves everything as
// it was. Both windows hold the mouse pointer to their own buttons.
#pragma once

#include <memory>
#include <string>

#include "ui/window.h"

class T_Ventana_NewPlayer_Input : public T_Ventana_Default {
 public:
  // The window centred on (x, y), laid out with room for the name field.
  static std::shared_ptr<T_Ventana_NewPlayer_Input> createNPlay_Inp(float x, float y);
  // Accept, then Cancel.
  void InitButtons();
  void SetUp() override;
  // Closing it in any way removes the name field and frees the pointer.
  void deleteMe_Extra() override;

  // Where the name field goes: the middle of the room kept for it.
  float FieldX() const;
  float FieldY() const;

 private:
  ObjetoPtr field_area_;
};

// Accept: an empty name does nothing; a taken name opens the error window;
// any other name becomes a new player, and the window closes.
class T_VentanaButton_Ok_NewProfile : public T_VentanaButton_Default {
 public:
  static std::shared_ptr<T_VentanaButton_Ok_NewProfile> CreateOK_NP(
      float x, float y, const std::shared_ptr<T_ventanaSimple>& window);
  unsigned char WhenReleased() override;
};

// Cancel: closes the window, nothing is created.
class T_VentanaButton_Cancel_NewProfile : public T_VentanaButton_Default {
 public:
  static std::shared_ptr<T_VentanaButton_Cancel_NewProfile> CreateCanc_NP(
      float x, float y, const std::shared_ptr<T_ventanaSimple>& window);
};

// "That player already exists": centred, over the new-player window, which
// stays open underneath.
class T_Ventana_PlayerExists_Error : public T_Ventana_Default {
 public:
  static std::shared_ptr<T_Ventana_PlayerExists_Error> createPlayerExistsError();
  void InitButtons();
  void SetUp() override;
  // Its Close button leaves the pointer's permitted list.
  void deleteMe_Extra() override;
};

// The error window's Close: a plain button that closes its window.
class T_Button_CloseError : public T_Boton {
 public:
  std::weak_ptr<T_ventanaSimple> ParentVentana;

  static std::shared_ptr<T_Button_CloseError> createmeClose(
      float x, float y, const std::shared_ptr<T_ventanaSimple>& window);
  void Update_Me() override { CheckMouseClick(); }
  unsigned char CheckHoverMethod_Variable() override { return HandleRectHit(); }
  unsigned char whenclicked() override;
  unsigned char WhenReleased() override;
};

// The typed name as it is accepted: trailing spaces are dropped, so "Ada "
// and "Ada" are one player.
std::string AcceptedName(const std::string& typed);

// What the main menu's New Player button does: the window at the screen
// centre, not draggable, with a name field (unless one is open already), the
// pointer restricted to Accept and Cancel.
std::shared_ptr<T_Ventana_NewPlayer_Input> OpenNewPlayerWindow();
