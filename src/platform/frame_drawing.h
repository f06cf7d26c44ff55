// A frame's drawings as the graphics layer keeps them until the present, and
// the parts of the screen a new frame changes against the one shown.
//
// The software renderer draws into the window's pixels, which keep the frame
// last presented. A frame that differs from it in a few drawings (the mouse
// pointer, a blinking face) is drawn again only where they lie: each changed
// area is cleared and every drawing that reaches into it is made again,
// clipped to it. Scaled and turned pictures are never cut by such an area
// (their pixels depend on where the renderer starts them), so an area grows
// over the whole of any of them it touches.
//
// Private to the platform layer, whose sources include <SDL.h> before it (a
// platform header hands no SDL to the game code).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics.h"

namespace platform {

// One drawing of the frame, kept until the frame is presented: a frame
// whose drawings are all the same as those on the screen is not drawn again.
struct DrawCommand {
  enum class Kind : std::uint8_t { kCopy, kTurnedCopy, kShape };
  Kind kind = Kind::kCopy;
  std::shared_ptr<Image::Data> image;  // kept while the drawing may be compared
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  bool tinted = false;  // drawn from a tinted copy rather than tinted by the renderer
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_Rect src{};
  SDL_FRect dst{};
  double angle = 0;
  SDL_FPoint centre{};
  int flip = SDL_FLIP_NONE;
  bool covers = false;  // an opaque copy over the whole area
  bool clipped = false;
  SDL_Rect clip{};
  SDL_Rect bounds{};                 // DrawingBounds, when the frame is drawn in parts
  std::vector<SDL_Vertex> vertices;  // shapes
  std::vector<int> indices;
};

bool SameDrawing(const DrawCommand& x, const DrawCommand& y);

// A frame's drawing: whether it starts with a clear (and its colour), then
// the drawings in order.
struct FrameDrawing {
  bool cleared = false;
  std::uint8_t r = 0, g = 0, b = 0;
  std::vector<DrawCommand> commands;

  bool SameAs(const FrameDrawing& o) const;
};

// The pixels a drawing may touch on a w × h screen (empty when none), with a
// pixel to spare on each side for the renderer's rounding.
SDL_Rect DrawingBounds(const DrawCommand& c, int w, int h);

// The areas of a w × h screen where `next` may differ from `shown`, which the
// screen shows; each is to be cleared and drawn again in full. Empty when
// nothing differs. False when the whole screen must be drawn again (no
// common clear, or the changes cover most of it).
bool ChangedAreas(const FrameDrawing& shown, const FrameDrawing& next, int w, int h,
                  std::vector<SDL_Rect>* areas);

}  // namespace platform
