// Display scaling: the 800 × 600 logical screen scaled uniformly into the
// graphics area and centred, with black bars over the rest; the drawing
// settings stack used around real-pixel work; the monitor list.
#pragma once

#include <memory>
#include <vector>

#include "platform/graphics.h"

constexpr int kLogicalWidth = 800;
constexpr int kLogicalHeight = 600;

class ProjectionMatrix {
 public:
  static void SetScale(int w, int h);
  static void SetLetterbox(int w, int h);
  static void DrawLetterbox();
  // Real pixels from the top-left corner until ReActivate_Scale.
  static void DeActivate_scale();
  static void ReActivate_Scale();
  static float Width();
  static float Height();
  static float CenterX();
  static float CenterY();
  static int CanvasWidth();
  static int CanvasHeight();
  static void RememberLogicalSize(int w, int h);
  // Letterboxes 800 × 600 into the graphics area, moves the drawing origin to
  // the logical screen's corner and maps the mouse into logical coordinates.
  static void ApplyLogicalScreen();
  // Back to the start-up state: nothing set, one unit per pixel.
  static void Reset();
};

class RenderState {
 public:
  platform::DrawSettings settings;
  static void Push();
  static void Pop();
  static size_t Depth();
};

struct TRect {
  int rLeft = 0, rTop = 0, rRight = 0, rBottom = 0;
};

class TDisplay {
 public:
  int id = 0;
  int handle = 0;
  int x = 0, y = 0, width = 0, height = 0;
};

// The monitors found at start-up, in the system's order.
extern std::vector<TDisplay> DisplayList;
void EnumerateMonitors();
// Size of monitor n + 1 (n = 0: the first), or of the whole desktop for −1; 0 if none.
int DisplayWidth(int n);
int DisplayHeight(int n);
