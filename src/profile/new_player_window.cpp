/*
 * Builds the new-player window with its Accept and Cancel buttons and the "player exists" error
 * window, and ties them to the name field, the profiles list and the mouse pointer.
 * OpenNewPlayerWindow creates the window, puts a name field at FieldX/FieldY and limits the
 * pointer to the window's buttons. Accept reads the field's NewName, trims it, and either ignores
 * it, opens the error window (remembered in open_error) or creates and activates a profile.
 * Closing the window by any route runs deleteMe_Extra, which removes the error window, the name
 * field and the pointer restriction.
 */
#include "profile/new_player_window.h"

#include "app/debug_log.h"
#include "core/projection.h"
#include "locale/locale.h"
#include "profile/active_profile.h"
#include "profile/profile.h"
#include "profile/profiles_list.h"
#include "profile/save_failed_window.h"
#include "profile/welcome_line.h"
#include "render/mouse_pointer.h"
#include "ui/name_input.h"

namespace {

constexpr float kCentreX = static_cast<float>(kLogicalWidth) / 2;
constexpr float kCentreY = static_cast<float>(kLogicalHeight) / 2;

// The room kept for the name field: its picture is 300 × 44.
constexpr int kFieldW = 300, kFieldH = 44;

// The error window; Accept waits while it is open.
std::weak_ptr<T_Ventana_PlayerExists_Error> open_error;

// The weak pointer can still lock after the window has been taken off the object list, so
// InObjectList is checked too; otherwise a closed error window would keep blocking Accept.
std::shared_ptr<T_Ventana_PlayerExists_Error> OpenError() {
  auto w = open_error.lock();
  return w && w->InObjectList() ? w : nullptr;
}

// The profiles list is created on first use. Only a PlayerExists result of exactly 1 counts as
// taken.
bool NameTaken(const std::string& name) {
  if (!CurrentProfilesList) T_Profiles_List::createme();
  return CurrentProfilesList->PlayerExists(name) == 1;
}

}  // namespace

// Only trailing spaces are cut; leading spaces stay. "Ada  " gives end = 2 and "Ada"; an empty or
// all-space string gives npos and an empty name, which Accept ignores.
std::string AcceptedName(const std::string& typed) {
  const std::size_t end = typed.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : typed.substr(0, end + 1);
}

// ---- the new-player window ---------------------------------------------------------

std::shared_ptr<T_Ventana_NewPlayer_Input> T_Ventana_NewPlayer_Input::createNPlay_Inp(float x,
                                                                                      float y) {
  auto w = CreateGeneral<T_Ventana_NewPlayer_Input>(x, y, 400, 300);
  w->SetUp();
  return w;
}

void T_Ventana_NewPlayer_Input::InitButtons() {
  // The button factories take a T_ventanaSimple, so the window's own shared pointer is cast to
  // that type.
  const auto self = std::static_pointer_cast<T_ventanaSimple>(shared_from_this());
  SetupInitializedButton(T_VentanaButton_Ok_NewProfile::CreateOK_NP(X, y, self));
  SetupInitializedButton(T_VentanaButton_Cancel_NewProfile::CreateCanc_NP(X, y, self));
}

void T_Ventana_NewPlayer_Input::SetUp() {
  InitButtons();
  Setup_TextTile("EnterYourName");
  field_area_ = Add_ContentArea(kFieldW, kFieldH);
  // Layout runs only after the buttons, the title text and the field's content area have all been
  // added, so it places every part.
  LayoutDefault();
  InitMyAppearance();
}

// If no content area exists, the field falls back to the window's own position.
float T_Ventana_NewPlayer_Input::FieldX() const {
  return field_area_ ? field_area_->X : X;
}

float T_Ventana_NewPlayer_Input::FieldY() const {
  return field_area_ ? field_area_->y : y;
}

void T_Ventana_NewPlayer_Input::deleteMe_Extra() {
  if (auto error = OpenError()) error->DeleteMe();
  if (auto field = CurrentNameInput.lock()) field->DeleteMe();
  if (auto pointer = T_mousePointer::Me()) pointer->Unrestrict();
}

std::shared_ptr<T_Ventana_NewPlayer_Input> OpenNewPlayerWindow() {
  auto w = T_Ventana_NewPlayer_Input::createNPlay_Inp(kCentreX, kCentreY);
  w->MoveAble = 0;
  // An existing name field is reused as it is and is not moved to this window's field position.
  if (!CurrentNameInput.lock()) T_Name_Input::Createme(w->FieldX(), w->FieldY());
  if (auto pointer = T_mousePointer::Me()) {
    // Only the window's buttons are permitted; the pointer is freed in deleteMe_Extra.
    pointer->Restrict({w->MyButtons.begin(), w->MyButtons.end()});
    pointer->Pointer_Above_all();
  }
  return w;
}

// ---- Accept and Cancel -----------------------------------------------------------------

std::shared_ptr<T_VentanaButton_Ok_NewProfile> T_VentanaButton_Ok_NewProfile::CreateOK_NP(
    float x, float y, const std::shared_ptr<T_ventanaSimple>& window) {
  auto b = std::make_shared<T_VentanaButton_Ok_NewProfile>();
  b->Build(x, y, "button-S-1.png", "Accept", window);
  return b;
}

unsigned char T_VentanaButton_Ok_NewProfile::WhenReleased() {
  // While the error window is open, Accept does nothing, so a second error window cannot be
  // stacked on the first.
  if (OpenError()) return 0;
  const auto field = CurrentNameInput.lock();
  const std::string name = field ? AcceptedName(field->NewName) : "";
  if (name.empty()) return 0;
  if (NameTaken(name)) {
    T_DebugLog::NewPrint("New player: the name \"" + name + "\" is taken");
    // Storing the window here is what lets OpenError block Accept and lets deleteMe_Extra close
    // it.
    open_error = T_Ventana_PlayerExists_Error::createPlayerExistsError();
    return 0;
  }
  SaveProblem problem = SaveProblem::None;
  // CreateProfileForName reports the kind of failure through problem. Only a failed profile file
  // shows a window; any other failure returns silently with the window still open.
  if (!CreateProfileForName(name, &problem)) {
    if (problem == SaveProblem::ProfileFile) {
      // Nothing was made: the window stays, so the player may try again or
      // cancel, and the active player is the one before.
      T_DebugLog::NewPrint("New player: " + name + " could not be saved");
      OpenSaveFailedWindow("NewPlayerNotSaved");
    }
    return 0;
  }
  T_DebugLog::NewPrint("New player: " + name + ", file " + CurrentProfile->MyFile_name + ".prf");
  UpdateWelcomeLine();
  // The window must close before the settings warning opens, so the warning appears only after the
  // new-player window is gone.
  T_VentanaButton_Default::WhenReleased();  // closes the window
  if (problem == SaveProblem::Settings) OpenSaveFailedWindow("SettingsNotSaved");
  return 0;
}

std::shared_ptr<T_VentanaButton_Cancel_NewProfile> T_VentanaButton_Cancel_NewProfile::CreateCanc_NP(
    float x, float y, const std::shared_ptr<T_ventanaSimple>& window) {
  auto b = std::make_shared<T_VentanaButton_Cancel_NewProfile>();
  b->Build(x, y, "button-S-2.png", "Cancel", window);
  return b;
}

// ---- the error window --------------------------------------------------------------------

std::shared_ptr<T_Ventana_PlayerExists_Error>
T_Ventana_PlayerExists_Error::createPlayerExistsError() {
  auto w = CreateGeneral<T_Ventana_PlayerExists_Error>(kCentreX, kCentreY, 420, 420);
  w->MoveAble = 0;
  w->Setup_All_Texts("Error", "PlayerExistsError");
  if (auto pointer = T_mousePointer::Me()) {
    // Close is added to the pointer's permitted objects, not swapped in for them. deleteMe_Extra
    // removes it again.
    if (!w->MyButtons.empty()) pointer->AddPermitted(w->MyButtons.front());
    pointer->Pointer_Above_all();
  }
  return w;
}

void T_Ventana_PlayerExists_Error::InitButtons() {
  const auto self = std::static_pointer_cast<T_ventanaSimple>(shared_from_this());
  SetupInitializedButton(T_Button_CloseError::createmeClose(X, y, self));
}

void T_Ventana_PlayerExists_Error::SetUp() {
  InitButtons();
  LayoutDefault();
  InitMyAppearance();
}

void T_Ventana_PlayerExists_Error::deleteMe_Extra() {
  if (auto pointer = T_mousePointer::Me()) {
    for (const BotonPtr& b : MyButtons) pointer->RemovePermitted(b.get());
  }
}

std::shared_ptr<T_Button_CloseError> T_Button_CloseError::createmeClose(
    float x, float y, const std::shared_ptr<T_ventanaSimple>& window) {
  auto b = std::make_shared<T_Button_CloseError>();
  b->SpriteLoad("button-S-1.png");
  b->SetOnCreationProps(x, y, b);
  b->MyContentText = T_TextB_VentanaButon::createme(x, y);
  b->MyContentText->MyTexto = getText("Close");
  b->ParentVentana = window;
  return b;
}

// A click only plays the sound; the window closes on release.
unsigned char T_Button_CloseError::whenclicked() {
  ClickSound();
  return 0;
}

unsigned char T_Button_CloseError::WhenReleased() {
  if (auto w = ParentVentana.lock()) w->DeleteMe();
  return 0;
}
