// The change-player window: a list of every player of this installation.
// Clicking a name makes that player the active one (the window stays open);
// Delete profile asks for confirmation and then deletes the active player,
// after which "New Player" is the active player. The windows hold the mouse
// pointer to their own buttons and the list.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/window.h"

class T_Lista_ScrollBar;
class T_Ventana_Del_ProfileConfirmation;

class T_Ventana_ChangePlayerList : public T_Ventana_Default {
 public:
  std::weak_ptr<T_Ventana_Del_ProfileConfirmation> MyChildWindow1;  // the open confirmation
  std::shared_ptr<T_Lista_ScrollBar> myPlayerLista;
  float AnchoVentana = 480;
  float AnchoLista = 300;
  float AltoVentana = 300;
  float AltoLista = 230;  // AltoVentana - 70

  // The window centred on (x, y), laid out with its player list.
  static std::shared_ptr<T_Ventana_ChangePlayerList> createPlayerChngList(float x, float y);
  // The open change-player window, or nullptr.
  static std::shared_ptr<T_Ventana_ChangePlayerList> Current();

  // Close, then Delete profile.
  void InitButtons();
  void SetUp() override;
  // (Re)builds the list from the data folder, one button per player in scan
  // order, the active player marked; the pointer permits the window's
  // buttons, the list's controls and every player button.
  void initPlayerLista();
  // Removes the list, and the confirmation when one is open; the pointer is
  // free again.
  void deleteMe_Extra() override;
  // The list is rebuilt here, between steps, when choosing a player fell back
  // to "New Player" (the chosen file had gone).
  void Update_Me() override;

  // What the pointer permits while this window is on top.
  std::vector<ObjetoPtr> PermittedObjects() const;
  // The player a list button's label stands for.
  std::string PlayerOfLabel(const std::string& label) const;
  // Releasing a player button: that player becomes the active one.
  void ChoosePlayerNamed(const std::string& label);

 private:
  ObjetoPtr list_area_;                       // the room kept for the list
  std::map<std::string, std::string> names_;  // button label -> player name
  bool rebuild_pending_ = false;
};

// Delete profile: opens the confirmation, unless one is already open.
class T_VentanaButton_Del_Profile : public T_VentanaButton_Default {
 public:
  std::weak_ptr<T_Ventana_ChangePlayerList> MyParentChngPlayer;
  std::weak_ptr<T_Ventana_Del_ProfileConfirmation> CreatedWindow;

  static std::shared_ptr<T_VentanaButton_Del_Profile> CreateDelPrf(
      float x, float y, const std::shared_ptr<T_Ventana_ChangePlayerList>& window);
  unsigned char WhenReleased() override;  // does not close its window
};

// "This profile will be deleted for good: <name>", naming the active player.
class T_Ventana_Del_ProfileConfirmation : public T_Ventana_Default {
 public:
  std::weak_ptr<T_Ventana_ChangePlayerList> MyParentVentana;

  static std::shared_ptr<T_Ventana_Del_ProfileConfirmation> createDelPrfConf(
      float x, float y, const std::shared_ptr<T_Ventana_ChangePlayerList>& parent);
  // Yes, then Close.
  void InitButtons();
  void SetUp() override;
  // The change-player window forgets it and takes the pointer back.
  void deleteMe_Extra() override;
};

// Yes: deletes the active player ("New Player" takes over), rebuilds the
// list and closes the confirmation.
class T_VentanaButton_Confirm_Del_Profile : public T_VentanaButton_Default {
 public:
  std::weak_ptr<T_Ventana_ChangePlayerList> VentanaPlayerLista;

  static std::shared_ptr<T_VentanaButton_Confirm_Del_Profile> CreateConfDelPrf(
      float x, float y, const std::shared_ptr<T_ventanaSimple>& window,
      const std::shared_ptr<T_Ventana_ChangePlayerList>& list);
  unsigned char WhenReleased() override;
};

// What the main menu's Change Player button does: the window at the screen
// centre, not draggable, the pointer restricted to it. The list buttons of ui
// know only their labels; opening the window makes them choose players.
std::shared_ptr<T_Ventana_ChangePlayerList> OpenChangePlayerWindow();
