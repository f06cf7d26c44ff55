// The letterboxed logical screen and the drawing-settings stack.
#include "core/projection.h"

#include <gtest/gtest.h>

#include "app/startup.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "support/headless.h"

namespace {

namespace gfx = platform::gfx;
namespace input = platform::input;

// Expected canvas size in logical units across the whole screen, and the logical screen's origin
// in canvas units. For 1920x1080 the height of 600 fits, the width is 1920·600/1080, truncated to
// 1066, and the origin x is (1066−800)/2 = 133.
struct LetterboxCase {
  int screen_w, screen_h;
  int canvas_w, canvas_h;
  int origin_x, origin_y;
};

class LetterboxTest : public ::testing::TestWithParam<LetterboxCase> {
 protected:
  // TearDown runs even when an assertion ends the test early, so the next case starts with no
  // projection and no open graphics.
  void TearDown() override {
    ProjectionMatrix::Reset();
    gfx::Close();
  }
};

TEST_P(LetterboxTest, FitsTheLogicalScreenCentredWithBars) {
  const LetterboxCase c = GetParam();
  ASSERT_TRUE(OpenHeadlessGraphics(c.screen_w, c.screen_h));
  // Default settings first, so no scale, colour or origin left by another test changes the result.
  gfx::RestoreSettings(platform::DrawSettings{});
  ProjectionMatrix::ApplyLogicalScreen();
  EXPECT_EQ(ProjectionMatrix::CanvasWidth(), c.canvas_w);
  EXPECT_EQ(ProjectionMatrix::CanvasHeight(), c.canvas_h);
  EXPECT_FLOAT_EQ(ProjectionMatrix::Width(), 800);
  EXPECT_FLOAT_EQ(ProjectionMatrix::Height(), 600);
  EXPECT_FLOAT_EQ(gfx::Settings().origin_x, c.origin_x);
  EXPECT_FLOAT_EQ(gfx::Settings().origin_y, c.origin_y);

  // Fill the logical screen white, then paint the bars.
  gfx::SetClsColor(200, 0, 0);
  gfx::Cls();
  gfx::SetColor(255, 255, 255);
  gfx::DrawRect(0, 0, 800, 600);
  // White again just before the bars, so the black checked below comes from DrawLetterbox itself
  // and not from the current colour.
  gfx::SetColor(255, 255, 255);
  ProjectionMatrix::DrawLetterbox();
  const platform::Pixmap px = gfx::GrabPixels(0, 0, c.screen_w, c.screen_h);
  // Real pixels per canvas unit. For 1920x1080 this is 1920/1066 ≈ 1.801, so left = 133·1.801 =
  // 239; for 1280x1024 it is 1.6, so top = 20·1.6 = 32.
  const float scale = static_cast<float>(c.screen_w) / c.canvas_w;
  const int left = static_cast<int>(c.origin_x * scale), top = static_cast<int>(c.origin_y * scale);
  EXPECT_TRUE(Near(px.Get(c.screen_w / 2, c.screen_h / 2), {255, 255, 255}));
  // Bars are only sampled when wider than one pixel; 1024x768 and 800x600 have none.
  if (left > 1) {
    EXPECT_TRUE(Near(px.Get(left / 2, c.screen_h / 2), {0, 0, 0}));
    EXPECT_TRUE(Near(px.Get(c.screen_w - left / 2, c.screen_h / 2), {0, 0, 0}));
  }
  if (top > 1) {
    EXPECT_TRUE(Near(px.Get(c.screen_w / 2, top / 2), {0, 0, 0}));
    EXPECT_TRUE(Near(px.Get(c.screen_w / 2, c.screen_h - top / 2), {0, 0, 0}));
  }
  // Nothing red is left: the logical screen and the bars cover everything.
  EXPECT_TRUE(Near(px.Get(0, 0), {0, 0, 0}) || Near(px.Get(0, 0), {255, 255, 255}));

  // The mouse maps into logical coordinates: the logical centre is the
  // screen's centre, and the logical corner is the corner inside the bars.
  input::OnMouseMoveWindow(c.screen_w / 2.0f, c.screen_h / 2.0f);
  EXPECT_NEAR(input::MouseXf(), 400, 1);
  EXPECT_NEAR(input::MouseYf(), 300, 1);
  // The inner corner (left, top), for example (239, 0) on 1920x1080, must map back to logical (0,
  // 0) within one unit.
  input::OnMouseMoveWindow(static_cast<float>(left), static_cast<float>(top));
  EXPECT_NEAR(input::MouseXf(), 0, 1);
  EXPECT_NEAR(input::MouseYf(), 0, 1);
}

// 1920x1080 gets side bars, 1280x1024 gets top and bottom bars (1024·800/1280 = 640 high,
// (640−600)/2 = 20), 4:3 screens get none. The name generator labels each case like "1920x1080".
INSTANTIATE_TEST_SUITE_P(Displays, LetterboxTest,
                         ::testing::Values(LetterboxCase{1920, 1080, 1066, 600, 133, 0},
                                           LetterboxCase{1280, 1024, 800, 640, 0, 20},
                                           LetterboxCase{1024, 768, 800, 600, 0, 0},
                                           LetterboxCase{800, 600, 800, 600, 0, 0}),
                         [](const auto& info) {
                           return std::to_string(info.param.screen_w) + "x" +
                                  std::to_string(info.param.screen_h);
                         });

// DeActivate_scale saves the settings on the RenderState stack (depth 1) and switches to one unit
// per real pixel at origin 0; ReActivate_Scale pops them and puts back every setting, including
// the logical screen's origin.
TEST(RenderState, RealPixelWorkRestoresEverySetting) {
  ASSERT_TRUE(OpenHeadlessGraphics(1280, 1024));
  ProjectionMatrix::ApplyLogicalScreen();
  gfx::SetColor(10, 20, 30);
  gfx::SetAlpha(0.5f);
  gfx::SetScale(2, 3);
  gfx::SetRotation(45);
  gfx::SetBlend(platform::kBlendLight);
  gfx::SetHandle(4, 5);
  gfx::SetClsColor(7, 8, 9);
  gfx::SetViewport(1, 2, 300, 400);
  // Any shared object can serve as font here, since only the pointer is compared afterwards.
  auto font = std::make_shared<int>(1);
  gfx::SetImageFont(font);
  const platform::DrawSettings before = gfx::Settings();

  ProjectionMatrix::DeActivate_scale();
  EXPECT_EQ(RenderState::Depth(), 1u);
  EXPECT_FLOAT_EQ(gfx::Settings().origin_x, 0);
  EXPECT_FLOAT_EQ(gfx::Settings().origin_y, 0);
  EXPECT_EQ(ProjectionMatrix::CanvasWidth(), 1280);  // one unit per real pixel
  // Drawn at (0, 0) lands in the top-left pixel of the graphics area.
  gfx::RestoreSettings(platform::DrawSettings{});
  gfx::SetClsColor(0, 0, 0);
  gfx::Cls();
  gfx::SetColor(0, 255, 0);
  gfx::DrawRect(0, 0, 2, 2);
  EXPECT_TRUE(Near(gfx::GrabPixels(0, 0, 1, 1).Get(0, 0), {0, 255, 0}));
  // A colour set just before the pop must not survive it.
  gfx::SetColor(99, 99, 99);
  ProjectionMatrix::ReActivate_Scale();

  EXPECT_EQ(RenderState::Depth(), 0u);
  const platform::DrawSettings& after = gfx::Settings();
  EXPECT_EQ(after.r, before.r);
  EXPECT_EQ(after.g, before.g);
  EXPECT_FLOAT_EQ(after.alpha, before.alpha);
  EXPECT_FLOAT_EQ(after.scale_x, before.scale_x);
  EXPECT_FLOAT_EQ(after.scale_y, before.scale_y);
  EXPECT_FLOAT_EQ(after.rotation, before.rotation);
  EXPECT_EQ(after.blend, before.blend);
  EXPECT_FLOAT_EQ(after.handle_x, before.handle_x);
  EXPECT_EQ(after.cls_r, before.cls_r);
  EXPECT_EQ(after.viewport_w, before.viewport_w);
  EXPECT_EQ(after.image_font, before.image_font);
  EXPECT_FLOAT_EQ(after.origin_y, 20);  // the logical screen's origin again
  EXPECT_EQ(ProjectionMatrix::CanvasHeight(), 640);
  ProjectionMatrix::Reset();
  gfx::Close();
}

TEST(Monitors, DisplaySizesComeFromTheList) {
  // The two monitors sit side by side. An index past the list gives 0, and −1 spans them all: 1920
  // + 1280 = 3200 wide and 1080 high, the taller of the two.
  DisplayList = {TDisplay{1, 1, 0, 0, 1920, 1080}, TDisplay{2, 2, 1920, 0, 1280, 1024}};
  EXPECT_EQ(DisplayWidth(0), 1920);
  EXPECT_EQ(DisplayHeight(1), 1024);
  EXPECT_EQ(DisplayWidth(2), 0);
  EXPECT_EQ(DisplayWidth(-1), 3200);
  EXPECT_EQ(DisplayHeight(-1), 1080);
  DisplayList.clear();
}

}  // namespace

namespace {

// Mode 1 switches to full screen at the first monitor's size while the logical screen stays 800
// wide; mode 0 returns to an 800x600 window where the origin is 0 again.
TEST(ScreenMode, FullScreenUsesTheFirstMonitorAndWindowedReturnsTo800x600) {
  ASSERT_TRUE(OpenHeadlessGraphics(800, 600));
  EnumerateMonitors();
  ASSERT_FALSE(DisplayList.empty());
  SetScreenMode(0);  // already windowed: nothing changes
  EXPECT_FALSE(gfx::IsFullscreen());
  EXPECT_EQ(gfx::Width(), 800);
  SetScreenMode(1);
  EXPECT_TRUE(gfx::IsFullscreen());
  EXPECT_EQ(gfx::Width(), DisplayWidth(0));
  EXPECT_EQ(gfx::Height(), DisplayHeight(0));
  EXPECT_FLOAT_EQ(ProjectionMatrix::Width(), 800);  // the logical screen is letterboxed in
  SetScreenMode(0);
  EXPECT_FALSE(gfx::IsFullscreen());
  EXPECT_EQ(gfx::Width(), 800);
  EXPECT_EQ(gfx::Height(), 600);
  EXPECT_FLOAT_EQ(gfx::Settings().origin_x, 0);
  ProjectionMatrix::Reset();
  gfx::Close();
}

}  // namespace
