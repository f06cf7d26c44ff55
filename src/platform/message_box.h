// System message boxes, for the few problems a player must see even when the
// game cannot draw (a broken install, an unwritable debug log).
#pragma once

#include <functional>
#include <string>

namespace platform {

// Shows a modal message box; without a display it goes to standard error.
// `serious` picks the error icon instead of the information icon.
void ShowMessageBox(const std::string& title, const std::string& text, bool serious);

// Replaces where message boxes go (tests capture them); an empty function
// restores the system message box.
void SetMessageBoxSink(std::function<void(const std::string&, const std::string&, bool)> sink);

// Shows a serious message box and ends the process with a non-zero status.
[[noreturn]] void FatalError(const std::string& text);

}  // namespace platform
