/*
 * Keeps the 800 × 600 logical screen scaled into the graphics area. SetLetterbox widens one side
 * of the canvas so its aspect matches the window. The sizes it sets at file scope are read by the
 * size getters, by DrawLetterbox and by the mouse mapping. ApplyLogicalScreen ties these together
 * once the window exists. DeActivate_scale and ReActivate_Scale come in pairs, each Push on the
 * render stack matched by a Pop. The monitor list is rebuilt by EnumerateMonitors and read by
 * DisplayWidth and DisplayHeight.
 */
#include "core/projection.h"

#include <algorithm>

#include "platform/graphics.h"
#include "platform/input.h"

namespace gfx = platform::gfx;

std::vector<TDisplay> DisplayList;

namespace {
// canvas_* is the projected area in units and logical_* the part of it the game uses; both stay 0
// until a scale is set.
int canvas_w = 0, canvas_h = 0;
int logical_w = 0, logical_h = 0;
// The logical size ReActivate_Scale returns to.
int remembered_w = kLogicalWidth, remembered_h = kLogicalHeight;
std::vector<RenderState> render_stack;
}  // namespace

// Sets canvas and logical size alike, so there are no bars until SetLetterbox narrows logical_*.
void ProjectionMatrix::SetScale(int w, int h) {
  canvas_w = w;
  canvas_h = h;
  logical_w = w;
  logical_h = h;
  gfx::SetProjection(w, h);
}

void ProjectionMatrix::SetLetterbox(int w, int h) {
  // Before the window exists a graphics size of 0 falls back to w × h, giving a canvas of exactly
  // w × h.
  const double gw = gfx::Width() > 0 ? gfx::Width() : w;
  const double gh = gfx::Height() > 0 ? gfx::Height() : h;
  // d is the canvas height that keeps the window's aspect at width w. For a 1280 × 720 window and
  // 800 × 600, d = 450 < 600, so the canvas becomes 1066 × 600; a 1024 × 768 window gives d = 600
  // and a canvas of 800 × 600.
  const double d = gh * w / gw;
  if (d >= h) {
    SetScale(w, static_cast<int>(d));
  } else {
    SetScale(static_cast<int>(gw * h / gh), h);
  }
  logical_w = w;
  logical_h = h;
}

void ProjectionMatrix::DrawLetterbox() {
  // Push moves the origin to the corner, so the bars are placed in canvas coordinates, not logical
  // ones.
  RenderState::Push();
  gfx::SetColor(0, 0, 0);
  // Bars go top and bottom when extra height was added, otherwise left and right; with the 1066 ×
  // 600 canvas each side bar is 133 units wide.
  if (logical_h < canvas_h) {
    const int m = (canvas_h - logical_h) / 2;
    gfx::DrawRect(0, 0, static_cast<float>(canvas_w), static_cast<float>(m));
    gfx::DrawRect(0, static_cast<float>(canvas_h - m), static_cast<float>(canvas_w),
                  static_cast<float>(m));
  } else {
    const int m = (canvas_w - logical_w) / 2;
    if (m > 0) {
      gfx::DrawRect(0, 0, static_cast<float>(m), static_cast<float>(canvas_h));
      gfx::DrawRect(static_cast<float>(canvas_w - m), 0, static_cast<float>(m),
                    static_cast<float>(canvas_h));
    }
  }
  RenderState::Pop();
}

void ProjectionMatrix::DeActivate_scale() {
  // The pushed state holds the scaled settings for ReActivate_Scale; letterboxing to the window
  // size gives one unit per pixel.
  RenderState::Push();
  SetLetterbox(gfx::Width(), gfx::Height());
}

void ProjectionMatrix::ReActivate_Scale() {
  RenderState::Pop();
  // Goes back to the size last passed to RememberLogicalSize, 800 × 600 unless changed.
  SetLetterbox(remembered_w, remembered_h);
}

float ProjectionMatrix::Width() { return static_cast<float>(logical_w); }
float ProjectionMatrix::Height() { return static_cast<float>(logical_h); }
// Integer halving: a 1066-wide canvas has its centre at 533.
float ProjectionMatrix::CenterX() { return static_cast<float>(canvas_w / 2); }
float ProjectionMatrix::CenterY() { return static_cast<float>(canvas_h / 2); }
int ProjectionMatrix::CanvasWidth() { return canvas_w; }
int ProjectionMatrix::CanvasHeight() { return canvas_h; }

void ProjectionMatrix::RememberLogicalSize(int w, int h) {
  remembered_w = w;
  remembered_h = h;
}

void ProjectionMatrix::ApplyLogicalScreen() {
  SetLetterbox(kLogicalWidth, kLogicalHeight);
  // The logical screen's top-left inside the canvas, truncated to whole units: 533 − 400 = 133
  // across in the 1066 × 600 case.
  const float ox = static_cast<float>(static_cast<int>(CenterX() - Width() / 2));
  const float oy = static_cast<float>(static_cast<int>(CenterY() - Height() / 2));
  gfx::SetOrigin(ox, oy);
  RememberLogicalSize(kLogicalWidth, kLogicalHeight);
  // Mouse events come in window units: map them onto the logical screen so
  // the drawn pointer stays under the real one at any scale.
  const float units_x = gfx::WindowWidthPoints() > 0 && gfx::Width() > 0
                            ? static_cast<float>(gfx::WindowWidthPoints()) / gfx::Width()
                            : 1.0f;
  const float units_y = gfx::WindowHeightPoints() > 0 && gfx::Height() > 0
                            ? static_cast<float>(gfx::WindowHeightPoints()) / gfx::Height()
                            : 1.0f;
  // The mouse scale combines the platform pixel scale with window points per graphics pixel, and
  // the offset is the origin in those same units.
  const float sx = gfx::PixelScaleX() * units_x, sy = gfx::PixelScaleY() * units_y;
  platform::input::SetScreenMapping(sx, sy, ox * sx, oy * sy);
}

void ProjectionMatrix::Reset() {
  // Also empties the render stack, so Pops left over from before the reset do nothing.
  canvas_w = canvas_h = logical_w = logical_h = 0;
  remembered_w = kLogicalWidth;
  remembered_h = kLogicalHeight;
  render_stack.clear();
  gfx::SetProjection(0, 0);
  gfx::SetOrigin(0, 0);
  platform::input::SetScreenMapping(1, 1, 0, 0);
}

void RenderState::Push() {
  RenderState r;
  r.settings = gfx::Settings();
  // The origin is zeroed after the settings are saved, so drawing between Push and Pop starts at
  // the canvas corner until Pop restores it.
  gfx::SetOrigin(0, 0);
  render_stack.push_back(std::move(r));
}

void RenderState::Pop() {
  // Every Pop pairs with a Push; an unpaired one changes nothing.
  if (render_stack.empty()) return;
  gfx::RestoreSettings(render_stack.back().settings);
  render_stack.pop_back();
}

size_t RenderState::Depth() { return render_stack.size(); }

void EnumerateMonitors() {
  DisplayList.clear();
  // Ids count from 1 in ListMonitors order, and the handle is the same number.
  int id = 1;
  for (const auto& m : platform::ListMonitors()) {
    TDisplay d;
    d.id = id;
    d.handle = id++;
    d.x = m.x;
    d.y = m.y;
    d.width = m.width;
    d.height = m.height;
    DisplayList.push_back(d);
  }
}

int DisplayWidth(int n) {
  // −1 spans all monitors, measured from 0 or the leftmost edge, whichever is smaller: monitors at
  // x = 0 (1920 wide) and x = −1280 (1280 wide) give 1920 − (−1280) = 3200.
  if (n == -1) {
    int right = 0, left = 0;
    for (const auto& d : DisplayList) {
      left = std::min(left, d.x);
      right = std::max(right, d.x + d.width);
    }
    return right - left;
  }
  for (const auto& d : DisplayList) {
    // Monitor n has id n + 1; an unknown n gives 0.
    if (d.id == n + 1) return d.width;
  }
  return 0;
}

int DisplayHeight(int n) {
  if (n == -1) {
    int bottom = 0, top = 0;
    for (const auto& d : DisplayList) {
      // Same span rule as DisplayWidth, taken vertically.
      top = std::min(top, d.y);
      bottom = std::max(bottom, d.y + d.height);
    }
    return bottom - top;
  }
  for (const auto& d : DisplayList) {
    if (d.id == n + 1) return d.height;
  }
  return 0;
}
