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

// A message box needs a real display; the dummy and offscreen drivers have none.
bool CanShowWindow() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  const std::string name = driver;
  return name != "dummy" && name != "offscreen" && name != "evdev";
}

}  // namespace

void ShowMessageBox(const std::string& title, const std::string& text, bool serious) {
  if (Sink()) {
    Sink()(title, text, serious);
    return;
  }
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  if (CanShowWindow()) {
    SDL_ShowSimpleMessageBox(serious ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION,
                             title.c_str(), text.c_str(), nullptr);
  }
}

void SetMessageBoxSink(std::function<void(const std::string&, const std::string&, bool)> sink) {
  Sink() = std::move(sink);
}

void FatalError(const std::string& text) {
  ShowMessageBox("Brolm", text, true);
  std::exit(1);
}

}  // namespace platform
