// 2D graphics: the window, drawable images and the global drawing settings.
//
// Drawing follows one set of global settings (colour, alpha, blend mode, scale,
// rotation, origin, handle, viewport, line width), the way the game's drawing
// code expects: every routine sets what it needs and leaves it set.
//
// Coordinates are canvas units. The projection (SetProjection) maps a canvas of
// w × h units onto the whole graphics area; until it is set, one unit is one
// pixel. The drawing origin is added to every position drawn.
//
// Without open graphics every drawing call does nothing, so game logic runs in
// tests without a window.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/pixmap.h"

struct SDL_Texture;

namespace platform {

struct TextureState;

// Blend modes, by the game's codes.
enum BlendMode : int {
  kBlendMask = 1,   // alpha test: drawn like alpha blending
  kBlendSolid = 2,  // no blending
  kBlendAlpha = 3,  // alpha blending
  kBlendLight = 4,  // additive light
  kBlendShade = 5,  // multiply
};

// Image loading flags.
enum ImageFlags : int {
  kImageFiltered = 1,   // smooth scaling
  kImageMasked = 2,     // files without alpha: black becomes transparent
  kImageMidHandle = 4,  // handle in the centre
  kImageDefault = kImageFiltered | kImageMasked,
};

// A drawable image: one picture or a strip of equal frames laid out left to
// right, top to bottom. Keeps its pixels so they can be read back; the GPU
// texture is made on first draw and remade after graphics are reopened.
// Copies made with Share() use the same pixels and texture but have a handle
// of their own.
class Image {
 public:
  static std::shared_ptr<Image> FromPixmap(Pixmap pixels, int frame_w = 0, int frame_h = 0,
                                           int count = 1, int flags = kImageDefault);
  // nullptr when the file cannot be read.
  static std::shared_ptr<Image> Load(const std::string& path, int flags = kImageDefault);
  static std::shared_ptr<Image> LoadFrames(const std::string& path, int frame_w, int frame_h,
                                           int first, int count, int flags = kImageDefault);
  std::shared_ptr<Image> Share() const;

  int Width() const { return frame_w_; }  // one frame
  int Height() const { return frame_h_; }
  int Frames() const { return count_; }
  int Flags() const { return flags_; }

  float HandleX() const { return handle_x_; }
  float HandleY() const { return handle_y_; }
  void SetHandle(float x, float y) {
    handle_x_ = x;
    handle_y_ = y;
  }
  void MidHandle() { SetHandle(frame_w_ / 2.0f, frame_h_ / 2.0f); }

  // The whole strip.
  const Pixmap& Pixels() const;
  Pixmap FramePixels(int frame) const;
  // Replaces the pixels of this image only (same size and frame layout).
  void SetPixels(Pixmap pixels);

  // Used by the graphics layer: the texture and a frame's top-left pixel.
  SDL_Texture* Texture();
  bool FrameSource(int frame, int& sx, int& sy) const;
  // Readies the textures for a drawing with this tint, alpha and blend mode
  // (a colour drawn frame after frame gets a tinted copy) and gives the
  // renderer's blend mode for it. `unrotated`: the picture is drawn without
  // turning, so a fully opaque one blended at full alpha may simply be copied
  // (the same pixels, faster); `copied` tells whether it will be, `tinted`
  // whether the drawing uses a tinted copy (whose rounding differs a little
  // from the renderer's tint). False when the picture cannot be drawn.
  bool PrepareDraw(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a, int blend,
                   bool unrotated, int* mode, bool* copied, bool* tinted);

  struct Data;  // pixels and textures, shared by copies
  const std::shared_ptr<Data>& SharedData() const { return data_; }
  // A whole picture, as Load makes it, around pixels another image holds
  // (their textures are shared too).
  static std::shared_ptr<Image> FromData(std::shared_ptr<Data> data);

 private:
  Image() = default;
  TextureState* TintedState(std::uint8_t r, std::uint8_t g, std::uint8_t b);
  std::shared_ptr<Data> data_;
  int frame_w_ = 0, frame_h_ = 0, count_ = 1, per_row_ = 1, flags_ = 0;
  float handle_x_ = 0, handle_y_ = 0;
};
using ImagePtr = std::shared_ptr<Image>;

// Every drawing setting, for saving and restoring around real-pixel work.
struct DrawSettings {
  float alpha = 1.0f;
  int blend = kBlendAlpha;
  int cls_r = 0, cls_g = 0, cls_b = 0;
  int r = 255, g = 255, b = 255;
  float handle_x = 0, handle_y = 0;
  std::shared_ptr<void> image_font;  // the text layer's current font
  float line_width = 1.0f;
  int mask_r = 0, mask_g = 0, mask_b = 0;
  float origin_x = 0, origin_y = 0;
  float rotation = 0;
  float scale_x = 1, scale_y = 1;
  int viewport_x = 0, viewport_y = 0, viewport_w = 0, viewport_h = 0;  // w, h 0: whole area
};

enum class RendererKind { Accelerated, Software };

struct GraphicsMode {
  int width = 800, height = 600;
  bool fullscreen = false;  // desktop full screen at the display's size
  int refresh = 60;
  RendererKind renderer = RendererKind::Accelerated;
  bool vsync = true;
  std::string title = "Brolm";
};

namespace gfx {

// Initialises SDL's video (once). false, with the reason in `error`, when there
// is no display.
bool InitVideo(std::string* error);
// Headless runs only: pretends the first display is width × height, so full
// screen opens a window of that size (the dummy drivers have one fixed
// display). 0 × 0 goes back to the real displays. Also set at InitVideo from
// BROLM_DESKTOP_SIZE=WxH when the video driver is "dummy" or "offscreen".
void SimulateDesktop(int width, int height);
// Opens graphics, or reopens them in a new mode keeping every image usable.
bool Open(const GraphicsMode& mode, std::string* error);
void Close();
void ShutdownVideo();
bool IsOpen();
// The mode graphics were last opened in.
const GraphicsMode& CurrentMode();
int Width();  // graphics area in pixels
int Height();
// The window's size in the units of mouse events (smaller than the pixel size
// on high-density displays).
int WindowWidthPoints();
int WindowHeightPoints();
bool IsFullscreen();
std::string RendererName();
void SetWindowIcon(const Pixmap& icon);
void ShowSystemCursor(bool show);

// Projection: a canvas of w × h units covers the graphics area (0: pixels).
void SetProjection(int canvas_w, int canvas_h);
float PixelScaleX();  // pixels per canvas unit
float PixelScaleY();

// Global drawing settings.
const DrawSettings& Settings();
void RestoreSettings(const DrawSettings& s);
void SetColor(int r, int g, int b);
void SetAlpha(float a);
void SetBlend(int mode);
void SetScale(float sx, float sy);
void SetRotation(float degrees);
void SetOrigin(float x, float y);
void SetHandle(float x, float y);
void SetLineWidth(float w);
void SetMaskColor(int r, int g, int b);
void SetClsColor(int r, int g, int b);
void SetViewport(int x, int y, int w, int h);
void SetImageFont(std::shared_ptr<void> font);

// Drawing with the current settings. The image's handle lands on (x, y).
void DrawImage(Image& image, float x, float y, int frame = 0);
// A part of one frame, (sx, sy, sw, sh) in the frame's pixels, drawn at (x, y)
// with size (w, h) before scaling; the drawing handle applies.
void DrawImageRect(Image& image, float x, float y, float w, float h, float sx, float sy, float sw,
                   float sh, int frame = 0);
void DrawRect(float x, float y, float w, float h);
void DrawLine(float x1, float y1, float x2, float y2);
void DrawOval(float x, float y, float w, float h);

void Cls();
// Presents the frame and collects pending input and window events. The
// drawings are carried out here: a frame that draws exactly what the screen
// shows already (or nothing) is neither drawn nor presented, unless
// BROLM_SKIP_UNCHANGED=0 asks for every frame. Input is read either way.
void Flip();
// Whether the last Flip presented its frame.
bool FramePresented();
// Frames presented and frames left out as unchanged since the program began.
unsigned long FramesPresented();
unsigned long FramesSkipped();
// Frames drawn only where they differ from the frame before (the software
// renderer), and of those, the ones that differed from the whole frame drawn
// again when BROLM_CHECK_CHANGED_AREAS=1 asks to compare (tests).
unsigned long FramesDrawnInPart();
unsigned long ChangedAreaMismatches();
// The next frame is presented even when it is unchanged (the window was
// uncovered or resized, and the screen may have lost what it showed).
void RedrawNextFrame();

// The back buffer, in real pixels (clipped), with the frame's drawings so
// far; empty without graphics.
Pixmap GrabPixels(int x, int y, int w, int h);
ImagePtr GrabImage(int x, int y, int w, int h, int flags = kImageDefault);

// Counts texture uploads and draw calls (benchmarks, tests).
unsigned TextureGeneration();
// Tinted copies made so far: a picture drawn in the same colour frame after
// frame gets a copy already in that colour (tests).
unsigned TintedCopies();

}  // namespace gfx

// Monitors, in the order the system lists them.
struct MonitorRect {
  int x = 0, y = 0, width = 0, height = 0;
};
std::vector<MonitorRect> ListMonitors();
int DesktopRefreshRate();  // Hz, 60 when unknown
int DesktopDepth();        // bits per pixel, 32 when unknown

}  // namespace platform
