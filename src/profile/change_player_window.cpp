/*
 * Builds the window that lists saved players, lets the player pick one and asks for confirmation
 * before deleting the current one. The list window is tracked through a file-level weak pointer,
 * so the row action installed by OpenChangePlayerWindow reaches it only while it is still in the
 * object list. The rows come from the profile names, read again on each build, and the mouse
 * pointer is limited to the window's buttons, scroll controls and rows. The delete confirmation,
 * held as MyChildWindow1, narrows that limit to its own buttons and restores the list's set when
 * it closes.
 */
#include "profile/change_player_window.h"

#include <algorithm>

#include "app/debug_log.h"
#include "core/projection.h"
#include "locale/locale.h"
#include "profile/active_profile.h"
#include "profile/profile.h"
#include "profile/profiles_list.h"
#include "profile/save_failed_window.h"
#include "profile/welcome_line.h"
#include "render/mouse_pointer.h"
#include "ui/list_buttons.h"
#include "ui/scroll_list.h"

namespace {

// The centre of the logical screen, where both windows open.
constexpr float kCentreX = static_cast<float>(kLogicalWidth) / 2;
constexpr float kCentreY = static_cast<float>(kLogicalHeight) / 2;

// Weak, so it never keeps a closed window alive; Current also checks that the window is still in
// the object list.
std::weak_ptr<T_Ventana_ChangePlayerList> open_window;

void Append(std::vector<ObjetoPtr>& to, const std::vector<ObjetoPtr>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

// ---- the change-player window -------------------------------------------------------

std::shared_ptr<T_Ventana_ChangePlayerList> T_Ventana_ChangePlayerList::createPlayerChngList(
    float x, float y) {
  auto w = std::make_shared<T_Ventana_ChangePlayerList>();
  w->HasAppearance = 0;
  w->SetOnCreationProps(x, y, w);
  w->SetDimensions(w->AnchoVentana, w->AltoVentana);
  w->initDefaults();
  open_window = w;
  w->SetUp();
  return w;
}

std::shared_ptr<T_Ventana_ChangePlayerList> T_Ventana_ChangePlayerList::Current() {
  auto w = open_window.lock();
  // A window removed from the object list but still held elsewhere counts as closed.
  return w && w->InObjectList() ? w : nullptr;
}

void T_Ventana_ChangePlayerList::InitButtons() {
  // The shared pointer is cast back to this type because the Delete button keeps the list window
  // as its parent.
  const auto self = std::static_pointer_cast<T_Ventana_ChangePlayerList>(shared_from_this());
  SetupInitializedButton(T_VentanaButton_Close::createmeClose(X, y, self));
  SetupInitializedButton(T_VentanaButton_Del_Profile::CreateDelPrf(X, y, self));
}

void T_Ventana_ChangePlayerList::SetUp() {
  InitButtons();
  Setup_TextTile("ChooseProfile");
  list_area_ = Add_ContentArea(static_cast<int>(AnchoLista), static_cast<int>(AltoLista));
  LayoutDefault();
  InitMyAppearance();
  initPlayerLista();
}

void T_Ventana_ChangePlayerList::initPlayerLista() {
  // X and y are centres: the list's top-left corner is half the list's size to the left of and
  // above the content area's centre, or the window's centre when no area was made.
  const float left = list_area_ ? list_area_->X - AnchoLista / 2 : X - AnchoLista / 2;
  const float top = list_area_ ? list_area_->y - AltoLista / 2 : y - AltoLista / 2;
  myPlayerLista = T_Lista_ScrollBar::createListScroller(left, top);
  if (!CurrentProfilesList) T_Profiles_List::createme();
  // Names are read again on every build, so the list shows the folder as it is now.
  CurrentProfilesList->Read_ProfileNames();
  names_.clear();
  const std::string active = CurrentProfile ? CurrentProfile->Player_Name : std::string();
  std::shared_ptr<T_ListaButton_Player> active_button;
  for (const auto& f : CurrentProfilesList->List_Profile_Name) {
    if (f->Profile_Name.empty()) continue;  // nothing readable: not a player
    const std::string label = ShownPlayerName(f->Profile_Name);
    names_.emplace(label, f->Profile_Name);  // the first of equal labels, as the game chooses
    // Insert_Button may return no cell; that row is then skipped for width and selection.
    const SlotPtr cell = myPlayerLista->Insert_Button(label, 1);
    // Every row spans the list (a name alone would make a narrow column at
    // its left), a little less than the viewport so that it stays on view.
    if (cell) cell->Update_Width(std::max(cell->MyWidth, AnchoLista - 2));
    // Only rows whose content is a player button can be marked, and the first row whose stored
    // name equals the current player's is the one marked.
    auto button =
        cell ? std::dynamic_pointer_cast<T_ListaButton_Player>(cell->MyContenido) : nullptr;
    if (button && !active_button && f->Profile_Name == active) active_button = button;
  }
  myPlayerLista->Start_Grid(AnchoLista, AltoLista, 0);
  // All selections are cleared before the active row is marked, so a rebuilt list shows only the
  // current player as selected.
  T_ListaButton_Player::UncheckAllbuttons();
  if (active_button) {
    active_button->SetSelectedColors();
    SelectedPlayerButtons.push_back(active_button);
  }
  // The pointer may reach only this window's buttons, the scroll controls and the rows.
  if (auto pointer = T_mousePointer::Me()) pointer->Restrict(PermittedObjects());
}

std::vector<ObjetoPtr> T_Ventana_ChangePlayerList::PermittedObjects() const {
  std::vector<ObjetoPtr> objects(MyButtons.begin(), MyButtons.end());
  if (myPlayerLista) {
    Append(objects, myPlayerLista->ScrollControls());
    Append(objects, myPlayerLista->ListButtons());
  }
  return objects;
}

std::string T_Ventana_ChangePlayerList::PlayerOfLabel(const std::string& label) const {
  const auto it = names_.find(label);
  // A label not in the map is taken as the player's name itself.
  return it != names_.end() ? it->second : label;
}

void T_Ventana_ChangePlayerList::ChoosePlayerNamed(const std::string& label) {
  const std::string name = PlayerOfLabel(label);
  SaveProblem problem = SaveProblem::None;
  // False means the chosen player was not loaded and New Player took over; problem still carries a
  // settings failure from either path.
  if (ChoosePlayerOrFallBack(name, &problem)) {
    T_DebugLog::NewPrint("Player chosen: " + name);
  } else {
    // The file had gone (or can no longer be read): "New Player" took over,
    // and the list must show the folder as it is now.
    T_DebugLog::NewPrint("Player " + name + " could not be loaded; New Player is active");
    // The rebuild is left to Update_Me, which deletes and remakes the list outside this call.
    rebuild_pending_ = true;
  }
  UpdateWelcomeLine();
  // SettingsNotSaved covers both a failed settings save and a New Player that could not be
  // written, since both report Settings.
  if (problem != SaveProblem::None) OpenSaveFailedWindow("SettingsNotSaved");
}

void T_Ventana_ChangePlayerList::Update_Me() {
  if (rebuild_pending_) {
    rebuild_pending_ = false;
    // The rebuild runs only when no confirmation is open.
    if (MyChildWindow1.expired()) {
      if (myPlayerLista) myPlayerLista->DeleteMe();
      initPlayerLista();
    }
  }
  T_Ventana_Default::Update_Me();
}

void T_Ventana_ChangePlayerList::deleteMe_Extra() {
  // Closing the list also closes its confirmation and lifts the pointer limit. open_window is
  // cleared only if it still points here, so a newer window stays registered.
  if (auto child = MyChildWindow1.lock()) child->DeleteMe();
  MyChildWindow1.reset();
  if (myPlayerLista) myPlayerLista->DeleteMe();
  myPlayerLista.reset();
  names_.clear();
  if (auto pointer = T_mousePointer::Me()) pointer->Unrestrict();
  if (open_window.lock().get() == this) open_window.reset();
}

std::shared_ptr<T_Ventana_ChangePlayerList> OpenChangePlayerWindow() {
  // Each opening installs a row action that looks up the window through Current, so a click after
  // the window has closed does nothing.
  ListButtonActions().ChoosePlayer = [](const std::string& label) {
    if (auto w = T_Ventana_ChangePlayerList::Current()) w->ChoosePlayerNamed(label);
  };
  auto w = T_Ventana_ChangePlayerList::createPlayerChngList(kCentreX, kCentreY);
  w->MoveAble = 0;
  if (auto pointer = T_mousePointer::Me()) pointer->Pointer_Above_all();
  return w;
}

// ---- Delete profile --------------------------------------------------------------------

std::shared_ptr<T_VentanaButton_Del_Profile> T_VentanaButton_Del_Profile::CreateDelPrf(
    float x, float y, const std::shared_ptr<T_Ventana_ChangePlayerList>& window) {
  auto b = std::make_shared<T_VentanaButton_Del_Profile>();
  b->Build(x, y, "button-S-1.png", "DeleteProfile", window);
  b->MyParentChngPlayer = window;
  return b;
}

unsigned char T_VentanaButton_Del_Profile::WhenReleased() {
  auto parent = MyParentChngPlayer.lock();
  // Nothing happens without a live list window or while a confirmation is already open, so at most
  // one confirmation exists at a time.
  if (!parent || !parent->MyChildWindow1.expired()) return 0;
  auto confirmation =
      T_Ventana_Del_ProfileConfirmation::createDelPrfConf(kCentreX, kCentreY, parent);
  // Recorded as the list's child, so the list's deleteMe_Extra closes it and a pending rebuild
  // waits for it.
  parent->MyChildWindow1 = confirmation;
  CreatedWindow = confirmation;
  if (auto pointer = T_mousePointer::Me()) {
    // The pointer is limited to the confirmation's buttons until it closes.
    pointer->Restrict({confirmation->MyButtons.begin(), confirmation->MyButtons.end()});
    pointer->Pointer_Above_all();
  }
  return 0;
}

// ---- the confirmation ----------------------------------------------------------------

std::shared_ptr<T_Ventana_Del_ProfileConfirmation>
T_Ventana_Del_ProfileConfirmation::createDelPrfConf(
    float x, float y, const std::shared_ptr<T_Ventana_ChangePlayerList>& parent) {
  auto w = std::make_shared<T_Ventana_Del_ProfileConfirmation>();
  w->HasAppearance = 0;
  w->SetOnCreationProps(x, y, w);
  w->SetDimensions(400, 300);
  w->initDefaults();
  w->MoveAble = 0;
  w->MyParentVentana = parent;
  w->Setup_TextTile("Confirm");
  // The name shown is the current player's, since only the current profile can be deleted.
  const std::string name = CurrentProfile ? ShownPlayerName(CurrentProfile->Player_Name) : "";
  w->Setup_TextFromString(getText("DelProfile_Confirmation") + " <" + name + ">");
  w->SetUp();
  return w;
}

void T_Ventana_Del_ProfileConfirmation::InitButtons() {
  const auto self = std::static_pointer_cast<T_ventanaSimple>(shared_from_this());
  SetupInitializedButton(
      T_VentanaButton_Confirm_Del_Profile::CreateConfDelPrf(X, y, self, MyParentVentana.lock()));
  SetupInitializedButton(T_VentanaButton_Close::createmeClose(X, y, self));
}

void T_Ventana_Del_ProfileConfirmation::SetUp() {
  InitButtons();
  LayoutDefault();
  InitMyAppearance();
}

void T_Ventana_Del_ProfileConfirmation::deleteMe_Extra() {
  auto parent = MyParentVentana.lock();
  if (!parent) return;
  // The parent's child link is cleared only while it still points to this window.
  if (parent->MyChildWindow1.lock().get() == this) parent->MyChildWindow1.reset();
  if (!parent->InObjectList()) return;  // the parent is closing and frees the pointer
  // The pointer gets back the list window's buttons, scroll controls and rows.
  if (auto pointer = T_mousePointer::Me()) pointer->Restrict(parent->PermittedObjects());
}

std::shared_ptr<T_VentanaButton_Confirm_Del_Profile>
T_VentanaButton_Confirm_Del_Profile::CreateConfDelPrf(
    float x, float y, const std::shared_ptr<T_ventanaSimple>& window,
    const std::shared_ptr<T_Ventana_ChangePlayerList>& list) {
  auto b = std::make_shared<T_VentanaButton_Confirm_Del_Profile>();
  b->Build(x, y, "button-S-1.png", "Yes", window);
  b->VentanaPlayerLista = list;
  return b;
}

unsigned char T_VentanaButton_Confirm_Del_Profile::WhenReleased() {
  // The name is taken before deleting, because DeleteCurrentProfile replaces the current profile
  // with New Player.
  const std::string deleted = CurrentProfile ? CurrentProfile->Player_Name : "";
  SaveProblem problem = SaveProblem::None;
  if (DeleteCurrentProfile(&problem)) {
    T_DebugLog::NewPrint("Player deleted: " + deleted + "; active: " + CurrentProfile->Player_Name);
    UpdateWelcomeLine();
    // The limit is lifted and the list is rebuilt at once. Closing the confirmation below then
    // limits the pointer again, to the rebuilt list's objects.
    if (auto pointer = T_mousePointer::Me()) pointer->Unrestrict();
    if (auto list = VentanaPlayerLista.lock()) {
      if (list->myPlayerLista) list->myPlayerLista->DeleteMe();
      list->initPlayerLista();
    }
  } else {
    T_DebugLog::NewPrint("Player " + deleted + " could not be deleted");
  }
  T_VentanaButton_Default::WhenReleased();  // closes the confirmation
  if (problem != SaveProblem::None) {
    // DeleteNotDone when the file could not be removed; SettingsNotSaved when New Player or the
    // settings could not be written.
    OpenSaveFailedWindow(problem == SaveProblem::ProfileFile ? "DeleteNotDone"
                                                             : "SettingsNotSaved");
  }
  return 0;
}
