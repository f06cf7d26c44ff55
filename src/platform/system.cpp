/*
 * Thin wrappers over the environment, signal handling and SDL for headless runs, file-size limits
 * and shutdown.
 */
#include "platform/system.h"

#include <SDL.h>

#include <csignal>
#include <cstdlib>

namespace platform {

void UseHeadlessDrivers() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

void WritesPastTheSizeLimitFail() {
  std::signal(SIGXFSZ, SIG_IGN);
}

void ShutdownPlatform() {
  SDL_Quit();
}

}  // namespace platform
