#include "platform/clock.h"

#include <SDL.h>

#include <chrono>

namespace platform {
namespace {

bool virtual_clock = false;
int virtual_now = 0;

// SDL's counter once SDL runs; before that (and in tests without SDL) a
// steady clock that starts with the process.
int RealMillis() {
  if (SDL_WasInit(0) != 0) return static_cast<int>(SDL_GetTicks64());
  static const auto start = std::chrono::steady_clock::now();
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - start)
                              .count());
}

}  // namespace

int RealMilliSecs() { return RealMillis(); }

int MilliSecs() { return virtual_clock ? virtual_now : RealMillis(); }

void UseVirtualClock(int start) {
  virtual_clock = true;
  virtual_now = start;
}

void UseRealClock() { virtual_clock = false; }

bool IsVirtualClock() { return virtual_clock; }

void AdvanceClock(int ms) {
  if (virtual_clock) virtual_now += ms;
}

void SetVirtualClock(int ms) {
  if (virtual_clock) virtual_now = ms;
}

std::uint64_t EntropyCounter() {
  if (SDL_WasInit(0) != 0) return SDL_GetPerformanceCounter();
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace platform
