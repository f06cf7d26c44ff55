#include "platform/graphics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/frame_drawing.h"
#include "platform/input.h"

namespace platform {

// One texture of an image and the modulation last given to it, so unchanged
// values are not set again.
struct TextureState {
  SDL_Texture* texture = nullptr;
  std::uint8_t mod_r = 255, mod_g = 255, mod_b = 255, mod_a = 255;
  SDL_BlendMode sdl_blend = SDL_BLENDMODE_INVALID;
};

// A copy of an image's pixels already multiplied by a colour. The software
// renderer blends a tinted picture three times slower than a plain one, so a
// colour an image is drawn in again and again gets a copy of its own.
struct TintedCopy {
  std::uint8_t r = 255, g = 255, b = 255;
  TextureState state;
  unsigned last_use = 0;  // for giving way to a newer colour
};

// A colour an image was drawn in and not yet copied: the frames of its
// latest run of frames in a row.
struct TintWatch {
  std::uint32_t colour;
  unsigned first_frame, last_frame;
};

struct Image::Data {
  Pixmap pixels;
  int flags = 0;  // ImageFlags
  TextureState plain;
  unsigned generation = 0;
  int blend = -1;
  bool opaque = false;  // no pixel is transparent
  // Tinted copies, and the colours asked for once (a second time makes a copy).
  std::vector<TintedCopy> tints;
  std::vector<TintWatch> watch;
  ~Data();
};

namespace {

struct Graphics {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  unsigned generation = 1;  // changes whenever the renderer is made or destroyed
  GraphicsMode mode;
  int out_w = 0, out_h = 0;
  int canvas_w = 0, canvas_h = 0;
  DrawSettings s;
  bool video_ready = false;
  // The frame being drawn, and what the screen shows. Drawings are carried
  // out when the frame is presented (or read back); a clear is left out when
  // the first drawing is an opaque copy over the whole area.
  FrameDrawing frame_drawing;
  FrameDrawing shown;
  size_t carried_out = 0;      // drawings of the frame already in the back buffer
  bool clear_pending = false;  // the frame's clear is not in the back buffer yet
  bool must_present = true;    // the screen needs the next frame whatever it shows
  bool skip_unchanged = true;  // a frame the same as the one shown is not drawn
  bool last_presented = false;
  unsigned long presented = 0, skipped = 0;
  // The software renderer's back buffer keeps the frame presented: a frame
  // that changes a few places of it is drawn only there.
  bool draw_in_part = false;
  bool back_is_shown = false;  // the back buffer holds `shown` and nothing else
  bool check_areas = false;    // draw such frames in full too and compare
  std::vector<SDL_Rect> areas;
  unsigned long drawn_in_part = 0, area_mismatches = 0;
  // Textures without transparency in the frame's own format are copied
  // pixel rows at a time by the software renderer.
  Uint32 opaque_format = SDL_PIXELFORMAT_ARGB8888;
  unsigned tinted_copies = 0;  // tinted copies made so far
  unsigned frame = 0;          // frames presented
  // A desktop size given for headless runs (0: the real displays).
  int simulated_w = 0, simulated_h = 0;
  // Headless runs that look at no frame: every drawing call is made, but the
  // renderer clips it all away but one pixel.
  bool blank_frames = false;
};

Graphics& G() {
  // Never destroyed: images may outlive the program's static objects.
  static Graphics* g = new Graphics();
  return *g;
}

constexpr float kPi = 3.14159265358979f;

SDL_BlendMode ToSdlBlend(int mode) {
  switch (mode) {
    case kBlendSolid:
      return SDL_BLENDMODE_NONE;
    case kBlendLight:
      return SDL_BLENDMODE_ADD;
    case kBlendShade:
      return SDL_BLENDMODE_MOD;
    default:
      return SDL_BLENDMODE_BLEND;
  }
}

std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
}
std::uint8_t ToByte(int v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

void UpdateOutputSize() {
  Graphics& g = G();
  if (g.renderer == nullptr || SDL_GetRendererOutputSize(g.renderer, &g.out_w, &g.out_h) != 0) {
    g.out_w = g.mode.width;
    g.out_h = g.mode.height;
  }
}

// The viewport in pixels, given to each drawing (false: none). Blank frames
// give every drawing one pixel.
bool CurrentClip(SDL_Rect& r) {
  const Graphics& g = G();
  if (g.blank_frames) {
    r = SDL_Rect{0, 0, 1, 1};
    return true;
  }
  const DrawSettings& s = g.s;
  if (s.viewport_w <= 0 || s.viewport_h <= 0) return false;
  const float psx = gfx::PixelScaleX(), psy = gfx::PixelScaleY();
  r = SDL_Rect{static_cast<int>(std::lround(s.viewport_x * psx)),
               static_cast<int>(std::lround(s.viewport_y * psy)),
               static_cast<int>(std::lround(s.viewport_w * psx)),
               static_cast<int>(std::lround(s.viewport_h * psy))};
  return true;
}

void Record(DrawCommand c) {
  Graphics& g = G();
  c.clipped = CurrentClip(c.clip);
  FrameDrawing& f = g.frame_drawing;
  if (c.covers && !g.blank_frames) {
    // Nothing drawn before an opaque copy over the whole area can be seen:
    // the frame starts here, as after a clear that the copy leaves out.
    f.commands.clear();
    f.cleared = true;
    f.r = f.g = f.b = 0;
    g.carried_out = 0;
    g.clear_pending = true;
  }
  f.commands.push_back(std::move(c));
}

void CarryOut();  // the frame's drawings into the back buffer

// A point of the current drawing transform, from local coordinates (relative
// to the drawing position, after the handle) to pixels.
struct Transform {
  float ix, iy, jx, jy, tx, ty;
  SDL_FPoint Apply(float px, float py) const {
    return {px * ix + py * iy + tx, px * jx + py * jy + ty};
  }
};

Transform CurrentTransform(float x, float y) {
  const DrawSettings& s = G().s;
  const float psx = gfx::PixelScaleX(), psy = gfx::PixelScaleY();
  const float rad = s.rotation * kPi / 180.0f;
  const float c = std::cos(rad), sn = std::sin(rad);
  Transform t;
  t.ix = c * s.scale_x * psx;
  t.iy = -sn * s.scale_y * psx;
  t.jx = sn * s.scale_x * psy;
  t.jy = c * s.scale_y * psy;
  t.tx = (x + s.origin_x) * psx;
  t.ty = (y + s.origin_y) * psy;
  return t;
}

void FillQuad(const SDL_FPoint p[4]) {
  Graphics& g = G();
  const DrawSettings& s = g.s;
  const SDL_Color col{ToByte(s.r), ToByte(s.g), ToByte(s.b), ToByte(s.alpha * 255.0f)};
  DrawCommand c;
  c.kind = DrawCommand::Kind::kShape;
  c.blend = ToSdlBlend(s.blend);
  for (int i = 0; i < 4; ++i) c.vertices.push_back(SDL_Vertex{p[i], col, SDL_FPoint{0, 0}});
  c.indices = {0, 1, 2, 0, 2, 3};
  Record(std::move(c));
}

// Draws (sx, sy, sw, sh) of a texture as a w × h box whose local corner is
// (-hx, -hy) relative to (x, y), with the current settings.
void DrawTexturePart(Image& image, float x, float y, float w, float h, float hx, float hy, float sx,
                     float sy, float sw, float sh) {
  Graphics& g = G();
  if (g.renderer == nullptr) return;
  const DrawSettings& s = g.s;
  const bool unrotated = std::fmod(s.rotation, 360.0f) == 0.0f;
  DrawCommand c;
  c.r = ToByte(s.r);
  c.g = ToByte(s.g);
  c.b = ToByte(s.b);
  c.a = ToByte(s.alpha * 255.0f);
  int mode = SDL_BLENDMODE_BLEND;
  bool copied = false;
  bool tinted = false;
  if (!image.PrepareDraw(c.r, c.g, c.b, c.a, s.blend, unrotated, &mode, &copied, &tinted)) return;
  c.tinted = tinted;
  c.blend = static_cast<SDL_BlendMode>(mode);
  c.image = image.SharedData();
  const float psx = gfx::PixelScaleX(), psy = gfx::PixelScaleY();
  const float ex = s.scale_x * psx, ey = s.scale_y * psy;
  const float ax = std::fabs(ex), ay = std::fabs(ey);
  const float px = (x + s.origin_x) * psx, py = (y + s.origin_y) * psy;
  // With a negative scale the picture is mirrored about the handle.
  const float left = ex >= 0 ? hx : w - hx;
  const float top = ey >= 0 ? hy : h - hy;
  const SDL_FRect dst{px - left * ax, py - top * ay, w * ax, h * ay};
  const SDL_FPoint centre{left * ax, top * ay};
  const SDL_Rect src{static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(sw),
                     static_cast<int>(sh)};
  int flip = SDL_FLIP_NONE;
  if (ex < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (ey < 0) flip |= SDL_FLIP_VERTICAL;
  // An opaque copy over the whole area, unclipped, leaves nothing of a clear
  // before it to be seen.
  c.covers = copied && unrotated && flip == SDL_FLIP_NONE && s.viewport_w <= 0 && dst.x <= 0 &&
             dst.y <= 0 && dst.x + dst.w >= g.out_w && dst.y + dst.h >= g.out_h;
  // The software renderer's plain copy blits straight into the frame, where
  // the turning copy makes temporary surfaces.
  c.kind = flip == SDL_FLIP_NONE && unrotated ? DrawCommand::Kind::kCopy
                                              : DrawCommand::Kind::kTurnedCopy;
  c.src = src;
  c.dst = dst;
  c.angle = s.rotation;
  c.centre = centre;
  c.flip = flip;
  Record(std::move(c));
}

}  // namespace

Image::Data::~Data() {
  if (generation != G().generation || G().renderer == nullptr) return;
  if (plain.texture != nullptr) SDL_DestroyTexture(plain.texture);
  for (TintedCopy& t : tints) SDL_DestroyTexture(t.state.texture);
}

std::shared_ptr<Image> Image::FromPixmap(Pixmap pixels, int frame_w, int frame_h, int count,
                                         int flags) {
  if (pixels.Empty()) return nullptr;
  std::shared_ptr<Image> img(new Image());
  img->frame_w_ = frame_w > 0 ? std::min(frame_w, pixels.Width()) : pixels.Width();
  img->frame_h_ = frame_h > 0 ? std::min(frame_h, pixels.Height()) : pixels.Height();
  img->per_row_ = std::max(1, pixels.Width() / img->frame_w_);
  const int capacity = img->per_row_ * std::max(1, pixels.Height() / img->frame_h_);
  img->count_ = std::clamp(count, 1, capacity);
  img->flags_ = flags;
  img->data_ = std::make_shared<Data>();
  img->data_->pixels = std::move(pixels);
  img->data_->flags = flags;
  if (flags & kImageMidHandle) img->MidHandle();
  return img;
}

std::shared_ptr<Image> Image::FromData(std::shared_ptr<Data> data) {
  if (!data || data->pixels.Empty()) return nullptr;
  std::shared_ptr<Image> img(new Image());
  img->frame_w_ = data->pixels.Width();
  img->frame_h_ = data->pixels.Height();
  img->flags_ = data->flags;
  img->data_ = std::move(data);
  if (img->flags_ & kImageMidHandle) img->MidHandle();
  return img;
}

std::shared_ptr<Image> Image::Load(const std::string& path, int flags) {
  auto pixels = Pixmap::LoadPng(path, (flags & kImageMasked) != 0);
  if (!pixels) return nullptr;
  return FromPixmap(std::move(*pixels), 0, 0, 1, flags);
}

std::shared_ptr<Image> Image::LoadFrames(const std::string& path, int frame_w, int frame_h,
                                         int first, int count, int flags) {
  auto pixels = Pixmap::LoadPng(path, (flags & kImageMasked) != 0);
  if (!pixels || frame_w <= 0 || frame_h <= 0) return nullptr;
  const int per_row = std::max(1, pixels->Width() / frame_w);
  const int available = per_row * (pixels->Height() / frame_h);
  if (first < 0 || count <= 0 || first + count > available) return nullptr;
  if (first == 0) return FromPixmap(std::move(*pixels), frame_w, frame_h, count, flags);
  // Re-lay the wanted frames in a strip of their own.
  Pixmap strip(frame_w * count, frame_h);
  for (int i = 0; i < count; ++i) {
    const int f = first + i;
    strip.Blit(pixels->Crop((f % per_row) * frame_w, (f / per_row) * frame_h, frame_w, frame_h),
               i * frame_w, 0);
  }
  return FromPixmap(std::move(strip), frame_w, frame_h, count, flags);
}

std::shared_ptr<Image> Image::Share() const {
  std::shared_ptr<Image> img(new Image(*this));
  return img;
}

const Pixmap& Image::Pixels() const {
  return data_->pixels;
}

Pixmap Image::FramePixels(int frame) const {
  int sx = 0, sy = 0;
  if (!FrameSource(frame, sx, sy)) return {};
  return data_->pixels.Crop(sx, sy, frame_w_, frame_h_);
}

void Image::SetPixels(Pixmap pixels) {
  auto fresh = std::make_shared<Data>();
  fresh->pixels = std::move(pixels);
  fresh->flags = flags_;
  data_ = std::move(fresh);
}

bool Image::FrameSource(int frame, int& sx, int& sy) const {
  if (frame < 0 || frame >= count_) return false;
  sx = (frame % per_row_) * frame_w_;
  sy = (frame / per_row_) * frame_h_;
  return true;
}

namespace {

bool Opaque(const Pixmap& pixels) {
  const std::vector<std::uint8_t>& bytes = pixels.Data();
  for (size_t i = 3; i < bytes.size(); i += 4) {
    if (bytes[i] != 255) return false;
  }
  return true;
}

// A texture of the pixels, multiplied by (r, g, b) unless that is white.
// Pictures with transparency are kept in the frame's channel order (ARGB),
// opaque ones in the frame's own format when the renderer has one, so that
// the software renderer draws them without converting every pixel.
SDL_Texture* MakeTexture(const Pixmap& pixels, bool opaque, int flags, std::uint8_t r,
                         std::uint8_t g, std::uint8_t b) {
  Graphics& gr = G();
  const Uint32 format = opaque ? gr.opaque_format : Uint32{SDL_PIXELFORMAT_ARGB8888};
  const int w = pixels.Width(), h = pixels.Height();
  SDL_Texture* tex = SDL_CreateTexture(gr.renderer, format, SDL_TEXTUREACCESS_STATIC, w, h);
  if (tex == nullptr) return nullptr;
  const std::uint8_t* source = pixels.Data().data();
  std::vector<std::uint8_t> tinted;
  if ((r & g & b) != 255) {
    // The sums the renderer makes for a tint: channel × colour / 255.
    tinted = pixels.Data();
    for (size_t i = 0; i + 3 < tinted.size(); i += 4) {
      tinted[i] = static_cast<std::uint8_t>(tinted[i] * r / 255);
      tinted[i + 1] = static_cast<std::uint8_t>(tinted[i + 1] * g / 255);
      tinted[i + 2] = static_cast<std::uint8_t>(tinted[i + 2] * b / 255);
    }
    source = tinted.data();
  }
  std::vector<std::uint8_t> converted(pixels.Data().size());
  SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, source, w * 4, format, converted.data(), w * 4);
  SDL_UpdateTexture(tex, nullptr, converted.data(), w * 4);
  SDL_SetTextureScaleMode(tex,
                          (flags & kImageFiltered) ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return tex;
}

void Modulate(TextureState& t, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
              SDL_BlendMode mode) {
  if (r != t.mod_r || g != t.mod_g || b != t.mod_b) {
    SDL_SetTextureColorMod(t.texture, r, g, b);
    t.mod_r = r;
    t.mod_g = g;
    t.mod_b = b;
  }
  if (a != t.mod_a) {
    SDL_SetTextureAlphaMod(t.texture, a);
    t.mod_a = a;
  }
  if (mode != t.sdl_blend) {
    SDL_SetTextureBlendMode(t.texture, mode);
    t.sdl_blend = mode;
  }
}

// A colour gets its tinted copy once the image has been drawn in it three
// frames in a row: colours that change every frame (a flash, a fade) keep
// the renderer's tint rather than making a copy per frame. A copy unused for
// two seconds is dropped; an image with eight copies in use makes no more
// (its other colours keep the renderer's tint), so no copy is ever made
// again and again.
constexpr size_t kMaxTintedCopies = 8;
constexpr size_t kMaxTintsWatched = 16;
constexpr unsigned kTintFrames = 3;
constexpr unsigned kTintUnusedFrames = 120;

// The image's textures for the current renderer, made when missing.
bool EnsureTextures(Image::Data& d) {
  Graphics& g = G();
  if (g.renderer == nullptr || d.pixels.Empty()) return false;
  if (d.plain.texture != nullptr && d.generation == g.generation) return true;
  // A new renderer: the textures of the old one went with it.
  d.tints.clear();
  d.watch.clear();
  d.generation = g.generation;
  d.blend = -1;
  d.opaque = Opaque(d.pixels);
  d.plain = TextureState{};
  d.plain.texture = MakeTexture(d.pixels, d.opaque, d.flags, 255, 255, 255);
  return d.plain.texture != nullptr;
}

// The texture a drawing uses (the tinted copy of its colour when there is
// one), modulated for it.
SDL_Texture* ModulatedTexture(Image::Data& d, const DrawCommand& c) {
  if (!EnsureTextures(d)) return nullptr;
  TextureState* state = &d.plain;
  std::uint8_t r = c.r, g = c.g, b = c.b;
  if ((r & g & b) != 255) {
    for (TintedCopy& t : d.tints) {
      if (t.r == r && t.g == g && t.b == b) {
        state = &t.state;
        r = g = b = 255;
        break;
      }
    }
  }
  Modulate(*state, r, g, b, c.a, c.blend);
  return state->texture;
}

// Sets the renderer's clip when it differs from the one set (`clipped`,
// `clip`), which it then becomes.
void SetClip(bool want_clipped, const SDL_Rect& want, bool& clipped, SDL_Rect& clip) {
  if (want_clipped == clipped && (!want_clipped || SDL_RectEquals(&want, &clip))) return;
  clipped = want_clipped;
  clip = want;
  SDL_RenderSetClipRect(G().renderer, clipped ? &clip : nullptr);
}

void Carry(const DrawCommand& c) {
  Graphics& g = G();
  if (c.kind == DrawCommand::Kind::kShape) {
    SDL_SetRenderDrawBlendMode(g.renderer, c.blend);
    SDL_RenderGeometry(g.renderer, nullptr, c.vertices.data(), static_cast<int>(c.vertices.size()),
                       c.indices.data(), static_cast<int>(c.indices.size()));
    return;
  }
  SDL_Texture* tex = c.image ? ModulatedTexture(*c.image, c) : nullptr;
  if (tex == nullptr) return;
  if (c.kind == DrawCommand::Kind::kCopy) {
    SDL_RenderCopyF(g.renderer, tex, &c.src, &c.dst);
  } else {
    SDL_RenderCopyExF(g.renderer, tex, &c.src, &c.dst, c.angle, &c.centre,
                      static_cast<SDL_RendererFlip>(c.flip));
  }
}

void CarryOut() {
  Graphics& g = G();
  FrameDrawing& f = g.frame_drawing;
  if (g.renderer == nullptr) return;
  if (g.clear_pending || g.carried_out < f.commands.size()) g.back_is_shown = false;
  if (g.clear_pending) {
    g.clear_pending = false;
    if (g.carried_out > 0 || f.commands.empty() || !f.commands.front().covers) {
      SDL_RenderSetClipRect(g.renderer, nullptr);
      SDL_SetRenderDrawColor(g.renderer, f.r, f.g, f.b, 255);
      SDL_RenderClear(g.renderer);
    }
  }
  bool clipped = SDL_RenderIsClipEnabled(g.renderer) == SDL_TRUE;
  SDL_Rect clip{};
  SDL_RenderGetClipRect(g.renderer, &clip);
  for (; g.carried_out < f.commands.size(); ++g.carried_out) {
    const DrawCommand& c = f.commands[g.carried_out];
    SetClip(c.clipped, c.clip, clipped, clip);
    Carry(c);
  }
}

// The whole frame's drawings carried out only in `areas` of a back buffer
// that holds the frame shown: each area is cleared and gets every drawing
// that reaches into it, clipped to it.
void CarryOutIn(const std::vector<SDL_Rect>& areas) {
  Graphics& g = G();
  FrameDrawing& f = g.frame_drawing;
  const bool covered = !f.commands.empty() && f.commands.front().covers;
  bool clipped = SDL_RenderIsClipEnabled(g.renderer) == SDL_TRUE;
  SDL_Rect clip{};
  SDL_RenderGetClipRect(g.renderer, &clip);
  for (const SDL_Rect& area : areas) {
    if (!covered) {
      SetClip(true, area, clipped, clip);
      SDL_SetRenderDrawBlendMode(g.renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(g.renderer, f.r, f.g, f.b, 255);
      SDL_RenderFillRect(g.renderer, &area);
    }
    for (const DrawCommand& c : f.commands) {
      SDL_Rect part{};
      if (!SDL_IntersectRect(&area, &c.bounds, &part)) continue;
      SDL_Rect limit = area;
      if (c.clipped) SDL_IntersectRect(&c.clip, &area, &limit);
      SetClip(true, limit, clipped, clip);
      Carry(c);
    }
  }
  g.carried_out = f.commands.size();
  g.clear_pending = false;
}

// Reads the whole back buffer (tests of the changed areas).
std::vector<std::uint8_t> BackBuffer() {
  Graphics& g = G();
  std::vector<std::uint8_t> pixels(static_cast<size_t>(g.out_w) * g.out_h * 4);
  if (SDL_RenderReadPixels(g.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                           g.out_w * 4) != 0) {
    pixels.clear();
  }
  return pixels;
}

// Draws the frame only in the areas where it differs from the one shown,
// when the back buffer still holds that one. With BROLM_CHECK_CHANGED_AREAS=1
// the frame is then drawn again in full and any pixel that differs counted.
bool CarryOutChanges() {
  Graphics& g = G();
  if (!g.draw_in_part || !g.back_is_shown || g.must_present || g.carried_out > 0 ||
      !g.clear_pending || !ChangedAreas(g.shown, g.frame_drawing, g.out_w, g.out_h, &g.areas)) {
    return false;
  }
  for (DrawCommand& c : g.frame_drawing.commands) c.bounds = DrawingBounds(c, g.out_w, g.out_h);
  CarryOutIn(g.areas);
  ++g.drawn_in_part;
  if (g.check_areas) {
    const std::vector<std::uint8_t> in_part = BackBuffer();
    g.carried_out = 0;
    g.clear_pending = true;
    CarryOut();
    const std::vector<std::uint8_t> whole = BackBuffer();
    if (in_part != whole) {
      ++g.area_mismatches;
      std::fprintf(stderr,
                   "frame %u: drawn in %zu changed areas, it differs from the whole frame\n",
                   g.frame, g.areas.size());
    }
  }
  return true;
}

}  // namespace

TextureState* Image::TintedState(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  Data& d = *data_;
  const unsigned frame = G().frame;
  for (TintedCopy& t : d.tints) {
    if (t.r == r && t.g == g && t.b == b) {
      t.last_use = frame;
      return &t.state;
    }
  }
  const std::uint32_t colour = (static_cast<std::uint32_t>(r) << 16) | (g << 8) | b;
  auto it = std::find_if(d.watch.begin(), d.watch.end(),
                         [colour](const TintWatch& w) { return w.colour == colour; });
  if (it == d.watch.end()) {
    if (d.watch.size() >= kMaxTintsWatched) d.watch.erase(d.watch.begin());
    d.watch.push_back({colour, frame, frame});
    return nullptr;
  }
  if (it->last_frame + 1 < frame) it->first_frame = frame;  // not in a row: start again
  it->last_frame = frame;
  if (frame - it->first_frame + 1 < kTintFrames) return nullptr;
  d.watch.erase(it);
  std::erase_if(d.tints, [frame](const TintedCopy& t) {
    if (t.last_use + kTintUnusedFrames >= frame) return false;
    SDL_DestroyTexture(t.state.texture);
    return true;
  });
  if (d.tints.size() >= kMaxTintedCopies) return nullptr;
  SDL_Texture* tex = MakeTexture(d.pixels, d.opaque, d.flags, r, g, b);
  if (tex == nullptr) return nullptr;
  TintedCopy copy;
  copy.r = r;
  copy.g = g;
  copy.b = b;
  copy.state.texture = tex;
  copy.last_use = frame;
  d.tints.push_back(copy);
  ++G().tinted_copies;
  return &d.tints.back().state;
}

bool Image::PrepareDraw(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a, int blend,
                        bool unrotated, int* mode, bool* copied, bool* tinted) {
  if (!data_ || !EnsureTextures(*data_)) return false;
  Data& d = *data_;
  d.blend = blend;
  // An opaque picture blended at full alpha covers what is under it: it is
  // copied, which the software renderer does several times faster.
  SDL_BlendMode m = ToSdlBlend(blend);
  if (unrotated && d.opaque && blend == kBlendAlpha && a == 255) m = SDL_BLENDMODE_NONE;
  *mode = m;
  *copied = m == SDL_BLENDMODE_NONE && d.opaque;
  *tinted = (r & g & b) != 255 && TintedState(r, g, b) != nullptr;
  return true;
}

SDL_Texture* Image::Texture() {
  if (!data_ || !EnsureTextures(*data_)) return nullptr;
  return data_->plain.texture;
}

namespace gfx {

bool InitVideo(std::string* error) {
  Graphics& g = G();
  if (g.video_ready) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error != nullptr) *error = SDL_GetError();
    return false;
  }
  g.video_ready = true;
  // Headless runs may pretend to have a desktop of another size, e.g.
  // BROLM_DESKTOP_SIZE=1920x1080, to show full screen with its bars.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* size = SDL_getenv("BROLM_DESKTOP_SIZE");
  const bool headless_driver = driver != nullptr && (SDL_strcmp(driver, "dummy") == 0 ||
                                                     SDL_strcmp(driver, "offscreen") == 0);
  int w = 0, h = 0;
  if (headless_driver && size != nullptr && std::sscanf(size, "%dx%d", &w, &h) == 2) {
    SimulateDesktop(w, h);
  }
  // BROLM_BLANK_FRAMES=1: the game draws each frame as ever, but the software
  // renderer fills no pixel of it (runs that play many frames and look at
  // none; a screenshot would be blank).
  const char* blank = SDL_getenv("BROLM_BLANK_FRAMES");
  g.blank_frames = headless_driver && blank != nullptr && SDL_strcmp(blank, "1") == 0;
  return true;
}

void SimulateDesktop(int width, int height) {
  Graphics& g = G();
  const bool valid = width >= 320 && height >= 240 && width <= 16384 && height <= 16384;
  g.simulated_w = valid ? width : 0;
  g.simulated_h = valid ? height : 0;
}

bool Open(const GraphicsMode& mode, std::string* error) {
  Graphics& g = G();
  if (!InitVideo(error)) return false;
  const bool reopen = g.window != nullptr && g.renderer != nullptr &&
                      g.mode.renderer == mode.renderer && g.mode.vsync == mode.vsync;
  const bool simulated = mode.fullscreen && g.simulated_w > 0;
  if (reopen) {
    // Same window and renderer in a new mode: every texture stays valid.
    if (simulated) {
      // Full screen on a pretended desktop: a window of the desktop's size.
      SDL_SetWindowFullscreen(g.window, 0);
      SDL_SetWindowSize(g.window, g.simulated_w, g.simulated_h);
    } else if (mode.fullscreen) {
      SDL_SetWindowFullscreen(g.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      SDL_SetWindowFullscreen(g.window, 0);
      SDL_SetWindowSize(g.window, mode.width, mode.height);
      SDL_SetWindowPosition(g.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    g.mode = mode;
    UpdateOutputSize();
    g.must_present = true;
    return true;
  }
  Close();
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (mode.fullscreen && !simulated) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  g.window = SDL_CreateWindow(mode.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              simulated ? g.simulated_w : mode.width,
                              simulated ? g.simulated_h : mode.height, flags);
  if (g.window == nullptr) {
    if (error != nullptr) *error = SDL_GetError();
    return false;
  }
  Uint32 rflags =
      mode.renderer == RendererKind::Software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
  if (mode.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
  g.renderer = SDL_CreateRenderer(g.window, -1, rflags);
  if (g.renderer == nullptr) {
    if (error != nullptr) *error = SDL_GetError();
    SDL_DestroyWindow(g.window);
    g.window = nullptr;
    return false;
  }
  ++g.generation;
  g.mode = mode;
  // The new renderer's back buffer has none of the frame yet.
  g.carried_out = 0;
  g.must_present = true;
  g.back_is_shown = false;
  g.shown = FrameDrawing{};
  const char* skip = SDL_getenv("BROLM_SKIP_UNCHANGED");
  g.skip_unchanged = skip == nullptr || SDL_strcmp(skip, "0") != 0;
  g.opaque_format = SDL_PIXELFORMAT_ARGB8888;
  g.draw_in_part = false;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(g.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
    // Its back buffer is the window's own pixels, kept from one present to
    // the next (other renderers may hand back any buffer). Frames are drawn
    // in parts unless BROLM_DRAW_IN_PARTS=0; blank frames, which make every
    // drawing call, and runs that draw every frame whole
    // (BROLM_SKIP_UNCHANGED=0) are drawn whole.
    const char* parts = SDL_getenv("BROLM_DRAW_IN_PARTS");
    g.draw_in_part =
        g.skip_unchanged && !g.blank_frames && (parts == nullptr || SDL_strcmp(parts, "0") != 0);
    const char* check = SDL_getenv("BROLM_CHECK_CHANGED_AREAS");
    g.check_areas = check != nullptr && SDL_strcmp(check, "1") == 0;
    // The software renderer draws into the window's own pixels: a texture of
    // that format without transparency is copied row by row.
    const Uint32 window_format = SDL_GetWindowPixelFormat(g.window);
    if (window_format == SDL_PIXELFORMAT_RGB888 || window_format == SDL_PIXELFORMAT_BGR888) {
      g.opaque_format = window_format;
    }
  }
  UpdateOutputSize();
  return true;
}

void Close() {
  Graphics& g = G();
  // The frames' drawings hold textures of this renderer.
  g.frame_drawing = FrameDrawing{};
  g.shown = FrameDrawing{};
  g.carried_out = 0;
  g.clear_pending = false;
  g.back_is_shown = false;
  if (g.renderer != nullptr) {
    SDL_DestroyRenderer(g.renderer);  // destroys every texture made with it
    g.renderer = nullptr;
    ++g.generation;
  }
  if (g.window != nullptr) {
    SDL_DestroyWindow(g.window);
    g.window = nullptr;
  }
  g.out_w = g.out_h = 0;
}

void ShutdownVideo() {
  Close();
  Graphics& g = G();
  if (g.video_ready) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    g.video_ready = false;
  }
}

bool IsOpen() {
  return G().renderer != nullptr;
}
const GraphicsMode& CurrentMode() {
  return G().mode;
}
int Width() {
  return IsOpen() ? G().out_w : 0;
}
int Height() {
  return IsOpen() ? G().out_h : 0;
}
int WindowWidthPoints() {
  int w = 0, h = 0;
  if (G().window != nullptr) SDL_GetWindowSize(G().window, &w, &h);
  return w;
}

int WindowHeightPoints() {
  int w = 0, h = 0;
  if (G().window != nullptr) SDL_GetWindowSize(G().window, &w, &h);
  return h;
}

bool IsFullscreen() {
  return IsOpen() && G().mode.fullscreen;
}

std::string RendererName() {
  SDL_RendererInfo info;
  if (!IsOpen() || SDL_GetRendererInfo(G().renderer, &info) != 0) return "";
  return info.name;
}

void SetWindowIcon(const Pixmap& icon) {
  if (G().window == nullptr || icon.Empty()) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.Data().data()),
                                                      icon.Width(), icon.Height(), 32,
                                                      icon.Width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (s == nullptr) return;
  SDL_SetWindowIcon(G().window, s);
  SDL_FreeSurface(s);
}

void ShowSystemCursor(bool show) {
  if (G().video_ready) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void SetProjection(int canvas_w, int canvas_h) {
  G().canvas_w = std::max(0, canvas_w);
  G().canvas_h = std::max(0, canvas_h);
}

float PixelScaleX() {
  const Graphics& g = G();
  return g.canvas_w > 0 && g.out_w > 0 ? static_cast<float>(g.out_w) / g.canvas_w : 1.0f;
}

float PixelScaleY() {
  const Graphics& g = G();
  return g.canvas_h > 0 && g.out_h > 0 ? static_cast<float>(g.out_h) / g.canvas_h : 1.0f;
}

const DrawSettings& Settings() {
  return G().s;
}

void RestoreSettings(const DrawSettings& s) {
  G().s = s;
}

void SetColor(int r, int g, int b) {
  G().s.r = r;
  G().s.g = g;
  G().s.b = b;
}
void SetAlpha(float a) {
  G().s.alpha = a;
}
void SetBlend(int mode) {
  G().s.blend = mode;
}
void SetScale(float sx, float sy) {
  G().s.scale_x = sx;
  G().s.scale_y = sy;
}
void SetRotation(float degrees) {
  G().s.rotation = degrees;
}
void SetOrigin(float x, float y) {
  G().s.origin_x = x;
  G().s.origin_y = y;
}
void SetHandle(float x, float y) {
  G().s.handle_x = x;
  G().s.handle_y = y;
}
void SetLineWidth(float w) {
  G().s.line_width = w;
}
void SetMaskColor(int r, int g, int b) {
  G().s.mask_r = r;
  G().s.mask_g = g;
  G().s.mask_b = b;
}
void SetClsColor(int r, int g, int b) {
  G().s.cls_r = r;
  G().s.cls_g = g;
  G().s.cls_b = b;
}
void SetViewport(int x, int y, int w, int h) {
  G().s.viewport_x = x;
  G().s.viewport_y = y;
  G().s.viewport_w = w;
  G().s.viewport_h = h;
}
void SetImageFont(std::shared_ptr<void> font) {
  G().s.image_font = std::move(font);
}

void DrawImage(Image& image, float x, float y, int frame) {
  int sx = 0, sy = 0;
  if (!IsOpen() || !image.FrameSource(frame, sx, sy)) return;
  DrawTexturePart(image, x, y, image.Width(), image.Height(), image.HandleX(), image.HandleY(), sx,
                  sy, image.Width(), image.Height());
}

void DrawImageRect(Image& image, float x, float y, float w, float h, float sx, float sy, float sw,
                   float sh, int frame) {
  int fx = 0, fy = 0;
  if (!IsOpen() || !image.FrameSource(frame, fx, fy) || sw <= 0 || sh <= 0) return;
  const DrawSettings& s = G().s;
  // The source rectangle never reaches outside its frame.
  const float x0 = std::clamp(sx, 0.0f, static_cast<float>(image.Width()));
  const float y0 = std::clamp(sy, 0.0f, static_cast<float>(image.Height()));
  const float x1 = std::clamp(sx + sw, 0.0f, static_cast<float>(image.Width()));
  const float y1 = std::clamp(sy + sh, 0.0f, static_cast<float>(image.Height()));
  if (x1 <= x0 || y1 <= y0) return;
  DrawTexturePart(image, x, y, w * (x1 - x0) / sw, h * (y1 - y0) / sh, s.handle_x, s.handle_y,
                  fx + x0, fy + y0, x1 - x0, y1 - y0);
}

void DrawRect(float x, float y, float w, float h) {
  if (!IsOpen()) return;
  const DrawSettings& s = G().s;
  const Transform t = CurrentTransform(x, y);
  const float x0 = -s.handle_x, y0 = -s.handle_y;
  const SDL_FPoint p[4] = {t.Apply(x0, y0), t.Apply(x0 + w, y0), t.Apply(x0 + w, y0 + h),
                           t.Apply(x0, y0 + h)};
  FillQuad(p);
}

void DrawLine(float x1, float y1, float x2, float y2) {
  if (!IsOpen()) return;
  const DrawSettings& s = G().s;
  const Transform t = CurrentTransform(0, 0);
  SDL_FPoint a = t.Apply(x1 - s.handle_x, y1 - s.handle_y);
  SDL_FPoint b = t.Apply(x2 - s.handle_x, y2 - s.handle_y);
  // A quad as wide as the line width, in pixels.
  float dx = b.x - a.x, dy = b.y - a.y;
  const float len = std::sqrt(dx * dx + dy * dy);
  if (len <= 0.0f) return;
  const float half = std::max(1.0f, s.line_width * PixelScaleX()) / 2.0f;
  const float nx = -dy / len * half, ny = dx / len * half;
  const SDL_FPoint p[4] = {
      {a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
  FillQuad(p);
}

void DrawOval(float x, float y, float w, float h) {
  if (!IsOpen()) return;
  const DrawSettings& s = G().s;
  const Transform t = CurrentTransform(x, y);
  constexpr int kSegments = 48;
  const SDL_Color col{ToByte(s.r), ToByte(s.g), ToByte(s.b), ToByte(s.alpha * 255.0f)};
  DrawCommand c;
  c.kind = DrawCommand::Kind::kShape;
  c.blend = ToSdlBlend(s.blend);
  c.vertices.resize(kSegments + 1);
  c.indices.resize(kSegments * 3);
  const float cx = w / 2 - s.handle_x, cy = h / 2 - s.handle_y;
  c.vertices[0] = SDL_Vertex{t.Apply(cx, cy), col, {0, 0}};
  for (int i = 0; i < kSegments; ++i) {
    const float a = 2 * kPi * i / kSegments;
    c.vertices[i + 1] =
        SDL_Vertex{t.Apply(cx + std::cos(a) * w / 2, cy + std::sin(a) * h / 2), col, {0, 0}};
    c.indices[i * 3] = 0;
    c.indices[i * 3 + 1] = i + 1;
    c.indices[i * 3 + 2] = (i + 1) % kSegments + 1;
  }
  Record(std::move(c));
}

void Cls() {
  Graphics& g = G();
  if (!IsOpen()) return;
  // Whatever was drawn so far goes; the clear itself is made with the
  // frame's drawings.
  FrameDrawing& f = g.frame_drawing;
  f.commands.clear();
  f.cleared = true;
  f.r = ToByte(g.s.cls_r);
  f.g = ToByte(g.s.cls_g);
  f.b = ToByte(g.s.cls_b);
  g.carried_out = 0;
  g.clear_pending = true;
}

void Flip() {
  Graphics& g = G();
  g.last_presented = false;
  if (IsOpen()) {
    FrameDrawing& f = g.frame_drawing;
    // A frame that draws nothing, or exactly what the screen already shows,
    // is not drawn again: the screen keeps showing it.
    const bool nothing = !f.cleared && f.commands.empty();
    const bool unchanged =
        g.skip_unchanged && !g.must_present && g.carried_out == 0 && (nothing || f.SameAs(g.shown));
    if (unchanged) {
      ++g.skipped;
    } else {
      if (!CarryOutChanges()) CarryOut();
      SDL_RenderPresent(g.renderer);
      g.back_is_shown = true;
      g.last_presented = true;
      g.must_present = false;
      ++g.presented;
      g.shown = std::move(f);
    }
    g.frame_drawing = FrameDrawing{};
    g.carried_out = 0;
    g.clear_pending = false;
  }
  ++g.frame;
  input::Pump();
}

bool FramePresented() {
  return G().last_presented;
}

unsigned long FramesPresented() {
  return G().presented;
}

unsigned long FramesSkipped() {
  return G().skipped;
}

void RedrawNextFrame() {
  G().must_present = true;
}

unsigned long FramesDrawnInPart() {
  return G().drawn_in_part;
}

unsigned long ChangedAreaMismatches() {
  return G().area_mismatches;
}

Pixmap GrabPixels(int x, int y, int w, int h) {
  Graphics& g = G();
  if (!IsOpen()) return {};
  const int x0 = std::clamp(x, 0, g.out_w), y0 = std::clamp(y, 0, g.out_h);
  const int x1 = std::clamp(x + w, 0, g.out_w), y1 = std::clamp(y + h, 0, g.out_h);
  if (x1 <= x0 || y1 <= y0) return {};
  CarryOut();
  Pixmap out(x1 - x0, y1 - y0);
  const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
  if (SDL_RenderReadPixels(g.renderer, &r, SDL_PIXELFORMAT_RGBA32, out.Data().data(),
                           out.Width() * 4) != 0) {
    return {};
  }
  return out;
}

ImagePtr GrabImage(int x, int y, int w, int h, int flags) {
  return Image::FromPixmap(GrabPixels(x, y, w, h), 0, 0, 1, flags);
}

unsigned TextureGeneration() {
  return G().generation;
}

unsigned TintedCopies() {
  return G().tinted_copies;
}

}  // namespace gfx

std::vector<MonitorRect> ListMonitors() {
  std::vector<MonitorRect> out;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return out;
  if (G().simulated_w > 0) {
    out.push_back({0, 0, G().simulated_w, G().simulated_h});
    return out;
  }
  const int n = SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) == 0) out.push_back({r.x, r.y, r.w, r.h});
  }
  return out;
}

int DesktopRefreshRate() {
  SDL_DisplayMode m;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDesktopDisplayMode(0, &m) != 0 ||
      m.refresh_rate <= 0) {
    return 60;
  }
  return m.refresh_rate;
}

int DesktopDepth() {
  SDL_DisplayMode m;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDesktopDisplayMode(0, &m) != 0) return 32;
  const int bits = static_cast<int>(SDL_BITSPERPIXEL(m.format));
  return bits > 0 ? bits : 32;
}

}  // namespace platform
