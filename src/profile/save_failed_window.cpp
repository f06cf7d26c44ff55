/*
 * Shows a centred, fixed error window with the localized text for a key and holds the mouse
 * pointer to the window's buttons while it is open. The pointer's permitted list and restriction
 * flag are copied before Restrict and put back in deleteMe_Extra. A file-local weak pointer
 * remembers the latest window for OpenSaveFailed.
 */
#include "profile/save_failed_window.h"

#include "app/debug_log.h"
#include "core/projection.h"
#include "locale/locale.h"
#include "profile/new_player_window.h"

namespace {

std::weak_ptr<T_Ventana_SaveFailed> open_window;

}  // namespace

std::shared_ptr<T_Ventana_SaveFailed> T_Ventana_SaveFailed::createSaveFailed(
    const std::string& text_key) {
  auto w = CreateGeneral<T_Ventana_SaveFailed>(static_cast<float>(kLogicalWidth) / 2,
                                               static_cast<float>(kLogicalHeight) / 2, 420, 300);
  w->MoveAble = 0;
  w->text_key_ = text_key;
  // Copied before Restrict below, so the restore gives back the state from before this window.
  if (auto pointer = T_mousePointer::Me()) {
    w->permitted_before_ = pointer->List_PermitedObject;
    w->restricted_before_ = pointer->RestricedUse;
  }
  w->Setup_All_Texts("Error", text_key);
  if (auto pointer = T_mousePointer::Me()) {
    pointer->Restrict({w->MyButtons.begin(), w->MyButtons.end()});
    pointer->Pointer_Above_all();
  }
  return w;
}

void T_Ventana_SaveFailed::InitButtons() {
  const auto self = std::static_pointer_cast<T_ventanaSimple>(shared_from_this());
  SetupInitializedButton(T_Button_CloseError::createmeClose(X, y, self));
}

void T_Ventana_SaveFailed::SetUp() {
  InitButtons();
  LayoutDefault();
  InitMyAppearance();
}

void T_Ventana_SaveFailed::deleteMe_Extra() {
  if (auto pointer = T_mousePointer::Me()) {
    pointer->List_PermitedObject = permitted_before_;
    pointer->RestricedUse = restricted_before_;
  }
  // Cleared only while it still names this window, so closing an older window underneath keeps the
  // newer one findable.
  if (open_window.lock().get() == this) open_window.reset();
}

std::shared_ptr<T_Ventana_SaveFailed> OpenSaveFailedWindow(const std::string& text_key) {
  T_DebugLog::NewPrint("Shown to the player: " + text_key);
  auto w = T_Ventana_SaveFailed::createSaveFailed(text_key);
  open_window = w;
  return w;
}

std::shared_ptr<T_Ventana_SaveFailed> OpenSaveFailed() {
  auto w = open_window.lock();
  // A window taken out of the object list may still be alive through other owners; it then counts
  // as closed.
  return w && w->InObjectList() ? w : nullptr;
}
