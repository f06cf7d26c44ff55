#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

std::function<void(const std::string&, const std::string&, bool)>& Sink() {
  static std::function<void(const std::string&, const std::string&, bool)> sink;
  return sink;
}

std::function<void()>& FatalHandler() {
  static std::function<void()> handler;
  return handler;
}

// A message box needs a real display; the dummy and offscreen drivers have none.
bool CanShowWindow() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  const std::string name = driver;
  return name != "dummy" && name != "offscreen" && name != "evdev";
}

// Letters in a UTF-8 text: every byte that does not continue a sequence.
std::size_t Letters(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

std::string WrapMessageText(const std::string& text, std::size_t columns) {
  std::string out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // One paragraph: words joined by single spaces, broken before the word
    // that would pass the column.
    std::string line;
    std::size_t pos = start;
    while (pos < end) {
      std::size_t space = text.find(' ', pos);
      if (space == std::string::npos || space > end) space = end;
      const std::string word = text.substr(pos, space - pos);
      pos = space + 1;
      if (word.empty()) continue;
      if (!line.empty() && Letters(line) + 1 + Letters(word) > columns) {
        out += line + '\n';
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
    }
    out += line;
    if (end == text.size()) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

void ShowMessageBox(const std::string& title, const std::string& text, bool serious) {
  if (Sink()) {
    Sink()(title, text, serious);
    return;
  }
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  if (CanShowWindow()) {
    SDL_ShowSimpleMessageBox(serious ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION,
                             title.c_str(), WrapMessageText(text, 60).c_str(), nullptr);
  }
}

void SetMessageBoxSink(std::function<void(const std::string&, const std::string&, bool)> sink) {
  Sink() = std::move(sink);
}

void SetFatalErrorHandler(std::function<void()> handler) {
  FatalHandler() = std::move(handler);
}

void FatalError(const std::string& text) {
  ShowMessageBox("Brolm", text, true);
  // Taken out first: a second fatal error on the way out ends the process.
  const std::function<void()> handler = std::move(FatalHandler());
  FatalHandler() = nullptr;
  if (handler) handler();
  std::exit(1);
}

}  // namespace platform
