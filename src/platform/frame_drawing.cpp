// <SDL.h> before frame_drawing.h, which uses its types.
// clang-format off
#include <SDL.h>
// clang-format on

#include "platform/frame_drawing.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

bool SameRect(const SDL_Rect& x, const SDL_Rect& y) {
  return x.x == y.x && x.y == y.y && x.w == y.w && x.h == y.h;
}

bool SameVertex(const SDL_Vertex& x, const SDL_Vertex& y) {
  return x.position.x == y.position.x && x.position.y == y.position.y && x.color.r == y.color.r &&
         x.color.g == y.color.g && x.color.b == y.color.b && x.color.a == y.color.a;
}

bool Empty(const SDL_Rect& r) {
  return r.w <= 0 || r.h <= 0;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
  return !Empty(Intersection(a, b));
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Whole pixels around the points, with `margin` to spare.
SDL_Rect Around(float x0, float y0, float x1, float y1, int margin) {
  const int left = static_cast<int>(std::floor(x0)) - margin;
  const int top = static_cast<int>(std::floor(y0)) - margin;
  const int right = static_cast<int>(std::ceil(x1)) + margin;
  const int bottom = static_cast<int>(std::ceil(y1)) + margin;
  return {left, top, right - left, bottom - top};
}

// Whether the renderer may draw the drawing differently when an area cuts
// it: scaled pictures (the renderer maps the cut part anew) and turned ones.
// Pictures copied pixel for pixel and shapes (filled pixel by pixel from
// their corners) come out the same however they are cut.
bool DrawnWhole(const DrawCommand& c) {
  if (c.kind == DrawCommand::Kind::kShape) return false;
  return c.kind == DrawCommand::Kind::kTurnedCopy || c.src.w != static_cast<int>(c.dst.w) ||
         c.src.h != static_cast<int>(c.dst.h);
}

// Joins areas that overlap, until none does.
void Merge(std::vector<SDL_Rect>& areas) {
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < areas.size() && !joined; ++i) {
      for (size_t j = i + 1; j < areas.size(); ++j) {
        if (!Overlap(areas[i], areas[j])) continue;
        areas[i] = Union(areas[i], areas[j]);
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
        joined = true;  // the grown area may now meet any other
        break;
      }
    }
  }
}

constexpr size_t kMaxAreas = 16;
// Past this share of the screen, drawing it all again costs about as much.
constexpr double kMostOfTheScreen = 0.6;

}  // namespace

bool SameDrawing(const DrawCommand& x, const DrawCommand& y) {
  if (x.kind != y.kind || x.image != y.image || x.r != y.r || x.g != y.g || x.b != y.b ||
      x.a != y.a || x.tinted != y.tinted || x.blend != y.blend || x.clipped != y.clipped ||
      (x.clipped && !SameRect(x.clip, y.clip))) {
    return false;
  }
  if (x.kind == DrawCommand::Kind::kShape) {
    return x.indices == y.indices && x.vertices.size() == y.vertices.size() &&
           std::equal(x.vertices.begin(), x.vertices.end(), y.vertices.begin(), SameVertex);
  }
  return SameRect(x.src, y.src) && x.dst.x == y.dst.x && x.dst.y == y.dst.y && x.dst.w == y.dst.w &&
         x.dst.h == y.dst.h && x.angle == y.angle && x.centre.x == y.centre.x &&
         x.centre.y == y.centre.y && x.flip == y.flip;
}

bool FrameDrawing::SameAs(const FrameDrawing& o) const {
  return cleared && o.cleared && r == o.r && g == o.g && b == o.b &&
         commands.size() == o.commands.size() &&
         std::equal(commands.begin(), commands.end(), o.commands.begin(), SameDrawing);
}

SDL_Rect DrawingBounds(const DrawCommand& c, int w, int h) {
  SDL_Rect box{};
  if (c.kind == DrawCommand::Kind::kShape) {
    if (c.vertices.empty()) return {};
    float x0 = c.vertices[0].position.x, x1 = x0;
    float y0 = c.vertices[0].position.y, y1 = y0;
    for (const SDL_Vertex& v : c.vertices) {
      x0 = std::min(x0, v.position.x);
      x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, v.position.y);
      y1 = std::max(y1, v.position.y);
    }
    box = Around(x0, y0, x1, y1, 1);
  } else if (std::fmod(c.angle, 360.0) == 0.0) {
    box = Around(c.dst.x, c.dst.y, c.dst.x + c.dst.w, c.dst.y + c.dst.h, 1);
  } else {
    // The corners turned about the centre, either way round, with room for
    // the turned picture's own rounding.
    const float px = c.dst.x + c.centre.x, py = c.dst.y + c.centre.y;
    const float rad = static_cast<float>(c.angle * 3.14159265358979 / 180.0);
    const float cs = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
    const float dx[2] = {-c.centre.x, c.dst.w - c.centre.x};
    const float dy[2] = {-c.centre.y, c.dst.h - c.centre.y};
    const float reach_x = std::max(std::fabs(dx[0]), std::fabs(dx[1])) * cs +
                          std::max(std::fabs(dy[0]), std::fabs(dy[1])) * sn;
    const float reach_y = std::max(std::fabs(dx[0]), std::fabs(dx[1])) * sn +
                          std::max(std::fabs(dy[0]), std::fabs(dy[1])) * cs;
    box = Around(px - reach_x, py - reach_y, px + reach_x, py + reach_y, 2);
  }
  if (c.clipped) box = Intersection(box, c.clip);
  box = Intersection(box, SDL_Rect{0, 0, w, h});
  return Empty(box) ? SDL_Rect{} : box;
}

bool ChangedAreas(const FrameDrawing& shown, const FrameDrawing& next, int w, int h,
                  std::vector<SDL_Rect>* areas) {
  areas->clear();
  if (!shown.cleared || !next.cleared || shown.r != next.r || shown.g != next.g ||
      shown.b != next.b || w <= 0 || h <= 0) {
    return false;
  }
  const std::vector<DrawCommand>& was = shown.commands;
  const std::vector<DrawCommand>& now = next.commands;
  const size_t shorter = std::min(was.size(), now.size());
  size_t prefix = 0;
  while (prefix < shorter && SameDrawing(was[prefix], now[prefix])) ++prefix;
  size_t suffix = 0;
  while (prefix + suffix < shorter &&
         SameDrawing(was[was.size() - 1 - suffix], now[now.size() - 1 - suffix])) {
    ++suffix;
  }
  auto add = [&](const DrawCommand& c) {
    const SDL_Rect box = DrawingBounds(c, w, h);
    if (!Empty(box)) areas->push_back(box);
  };
  if (was.size() == now.size()) {
    // Drawing for drawing: only those that differ changed the screen.
    for (size_t i = prefix; i + suffix < now.size(); ++i) {
      if (SameDrawing(was[i], now[i])) continue;
      add(was[i]);
      add(now[i]);
    }
  } else {
    for (size_t i = prefix; i + suffix < was.size(); ++i) add(was[i]);
    for (size_t i = prefix; i + suffix < now.size(); ++i) add(now[i]);
  }
  // An area grows over every drawing it may not cut, until none is cut
  // (joining two areas may cut a drawing neither touched).
  for (bool grown = true; grown;) {
    Merge(*areas);
    if (areas->size() > kMaxAreas) return false;
    grown = false;
    for (const DrawCommand& c : now) {
      if (!DrawnWhole(c)) continue;
      const SDL_Rect box = DrawingBounds(c, w, h);
      if (Empty(box)) continue;
      for (SDL_Rect& area : *areas) {
        if (Overlap(area, box) && !Contains(area, box)) {
          area = Union(area, box);
          grown = true;
        }
      }
    }
  }
  double covered = 0;
  for (const SDL_Rect& area : *areas) covered += static_cast<double>(area.w) * area.h;
  return covered <= kMostOfTheScreen * w * h;
}

}  // namespace platform
