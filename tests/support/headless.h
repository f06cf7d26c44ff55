// Opens a headless window with the software renderer for tests that draw.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/graphics.h"

inline bool OpenHeadlessGraphics(int w, int h) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  platform::GraphicsMode mode;
  mode.width = w;
  mode.height = h;
  mode.renderer = platform::RendererKind::Software;
  mode.vsync = false;
  std::string error;
  const bool ok = platform::gfx::Open(mode, &error);
  if (!ok) ADD_FAILURE() << "cannot open headless graphics: " << error;
  return ok;
}

// Colour channels within a tolerance (blending rounds differently per renderer).
inline ::testing::AssertionResult Near(platform::Rgba got, platform::Rgba want, int tol = 3) {
  auto close = [tol](int a, int b) { return std::abs(a - b) <= tol; };
  if (close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ") want ("
         << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
}
