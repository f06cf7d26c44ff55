// System message boxes, for the few problems a player must see even when the
// game cannot draw (a broken install, an unwritable debug log).
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace platform {

// Shows a modal message box; without a display it goes to standard error.
// `serious` picks the error icon instead of the information icon.
void ShowMessageBox(const std::string& title, const std::string& text, bool serious);

// Breaks each paragraph of `text` at spaces into lines of at most `columns`
// letters (UTF-8 letters, not bytes); a word longer than a line keeps a line
// of its own. The system's message box draws one line per line of text and
// never wraps, so a long sentence would run off the screen.
std::string WrapMessageText(const std::string& text, std::size_t columns);

// Replaces where message boxes go (tests capture them); an empty function
// restores the system message box.
void SetMessageBoxSink(std::function<void(const std::string&, const std::string&, bool)> sink);

// Shows a serious message box, then hands over to the handler set with
// SetFatalErrorHandler (the running game ends in order from there, so the
// handler does not return); without one, or when it returns, the process
// ends with status 1.
[[noreturn]] void FatalError(const std::string& text);
// The handler FatalError calls after its message box; an empty function
// removes it.
void SetFatalErrorHandler(std::function<void()> handler);

}  // namespace platform
