/*
 * Saves what the player sees of the logical screen as a PNG. When a text check is hooked, each
 * line it returns is counted into a file-wide fault counter, which RunGame resets before a run and
 * reads after the loop.
 */
#include "app/frame_driver.h"

#include <cstdio>

#include "core/projection.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"

// Called only after the picture has been written; an unset hook means no check.
Hook<std::vector<std::string>()> ScreenshotCheck("screenshots: the check of the texts on them");

namespace {
int screenshot_faults = 0;
}  // namespace

int ScreenshotFaults() {
  return screenshot_faults;
}

void ResetScreenshotFaults() {
  screenshot_faults = 0;
}

bool SaveScreenshot(const std::string& dir, const std::string& name, std::string& error) {
  namespace gfx = platform::gfx;
  // The logical screen's part of the back buffer, whatever the window's scale.
  const int x = static_cast<int>(gfx::Settings().origin_x * gfx::PixelScaleX());
  const int y = static_cast<int>(gfx::Settings().origin_y * gfx::PixelScaleY());
  // The logical rectangle is scaled to back-buffer pixels: at a pixel scale of 2, the 800 by 600
  // screen is grabbed as 1600 by 1200 and shrunk back below.
  const int w = static_cast<int>(kLogicalWidth * gfx::PixelScaleX());
  const int h = static_cast<int>(kLogicalHeight * gfx::PixelScaleY());
  platform::Pixmap shot = gfx::GrabPixels(x, y, w, h);
  // Resized only when the grab differs, so at scale 1 the pixels are saved as grabbed.
  if (shot.Width() != kLogicalWidth || shot.Height() != kLogicalHeight) {
    shot = shot.Resized(kLogicalWidth, kLogicalHeight);
  }
  platform::CreateFolder(dir);
  const std::string path = dir + "/" + name + ".png";
  if (!shot.SavePng(path)) {
    error = "cannot write the screenshot " + path;
    return false;
  }
  std::printf("Screenshot %s\n", path.c_str());
  // Faults do not make the save fail; they only raise the count that turns a clean run's status
  // into 4.
  if (ScreenshotCheck) {
    for (const std::string& fault : ScreenshotCheck()) {
      std::fprintf(stderr, "brolm: %s: %s\n", name.c_str(), fault.c_str());
      ++screenshot_faults;
    }
  }
  return true;
}
