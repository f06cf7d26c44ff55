// The window that tells the player a save or a deletion failed: what could
// not be done, in their language, over whatever window asked for it. It holds
// the mouse pointer to its own Close button while it is open and gives the
// pointer back as it was when it closes, so the window underneath goes on
// working.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "render/mouse_pointer.h"
#include "ui/window.h"

class T_Ventana_SaveFailed : public T_Ventana_Default {
 public:
  // Centred on the screen, title "Error", the text of `text_key`.
  static std::shared_ptr<T_Ventana_SaveFailed> createSaveFailed(const std::string& text_key);
  void InitButtons();
  void SetUp() override;
  // The pointer's restriction before the window opened comes back.
  void deleteMe_Extra() override;

  // The locale key of the message shown.
  const std::string& TextKey() const { return text_key_; }

 private:
  std::string text_key_;
  std::vector<T_mousePointer::ObjRef> permitted_before_;
  unsigned char restricted_before_ = 0;
};

// Opens the window (one at a time: a second failure while one is open
// replaces its text by opening over it) and writes the failure to the log.
std::shared_ptr<T_Ventana_SaveFailed> OpenSaveFailedWindow(const std::string& text_key);
// The failure window on screen, if any (tests and scripts).
std::shared_ptr<T_Ventana_SaveFailed> OpenSaveFailed();
