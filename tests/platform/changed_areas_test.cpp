// A frame that changes a few places of the one shown is drawn only there
// (software renderer): whatever changed, the screen must then hold exactly
// the pixels of the whole frame drawn afresh.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "support/headless.h"

namespace {

using platform::Image;
using platform::ImagePtr;
using platform::Pixmap;
using platform::Rgba;
namespace gfx = platform::gfx;

constexpr int kW = 320, kH = 200;

// A picture with a gradient (and a see-through border unless it is opaque),
// so that a shifted or wrongly cut drawing shows in the pixels.
ImagePtr Picture(int w, int h, Rgba base, int flags = 0) {
  Pixmap p(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool edge = base.a < 255 && (x == 0 || y == 0 || x == w - 1 || y == h - 1);
      p.Set(x, y,
            {static_cast<std::uint8_t>((base.r + x * 7) % 256),
             static_cast<std::uint8_t>((base.g + y * 11) % 256),
             static_cast<std::uint8_t>((base.b + x * y) % 256),
             static_cast<std::uint8_t>(edge ? 90 : base.a)});
    }
  }
  return Image::FromPixmap(std::move(p), 0, 0, 1, flags);
}

// The back buffer as the screen shows it.
Pixmap Screen() {
  return gfx::GrabPixels(0, 0, kW, kH);
}

// The frame drawn whole, from a clear, read back before it is presented.
Pixmap Whole(const std::function<void()>& draw) {
  gfx::Cls();
  draw();
  Pixmap p = gfx::GrabPixels(0, 0, kW, kH);
  gfx::Flip();
  return p;
}

std::string FirstDifference(const Pixmap& a, const Pixmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return "sizes differ";
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      const Rgba p = a.Get(x, y), q = b.Get(x, y);
      if (!(p == q)) {
        return "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(p.r) +
               "," + std::to_string(p.g) + "," + std::to_string(p.b) + " against " +
               std::to_string(q.r) + "," + std::to_string(q.g) + "," + std::to_string(q.b);
      }
    }
  }
  return "";
}

class ChangedAreasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OpenHeadlessGraphics(kW, kH));
    gfx::RestoreSettings(platform::DrawSettings{});
    paper = Picture(kW, kH, {40, 60, 80, 255});
    sprite = Picture(24, 18, {200, 30, 10, 254});
    glass = Picture(30, 30, {10, 200, 90, 140});
    big = Picture(40, 30, {90, 90, 200, 255}, platform::kImageFiltered);
    // The window's first events ask for a whole frame; they come with the
    // first frames.
    for (int i = 0; i < 3; ++i) Whole([] {});
  }
  void TearDown() override { gfx::Close(); }

  // The scene both frames share: the paper, a scaled picture, a turned one,
  // a translucent rectangle and a picture clipped to a viewport.
  void Scene() {
    gfx::DrawImage(*paper, 0, 0);
    gfx::SetScale(1.7f, 1.3f);
    gfx::DrawImage(*big, 150, 60);
    gfx::SetScale(1, 1);
    gfx::SetRotation(30);
    gfx::DrawImage(*glass, 40, 120);
    gfx::SetRotation(0);
    gfx::SetColor(255, 255, 0);
    gfx::SetAlpha(0.4f);
    gfx::DrawRect(100, 20, 60, 150);
    gfx::SetAlpha(1);
    gfx::SetColor(255, 255, 255);
    gfx::SetViewport(250, 10, 40, 40);
    gfx::DrawImage(*glass, 240, 20);
    gfx::SetViewport(0, 0, 0, 0);
  }

  ImagePtr paper, sprite, glass, big;
};

TEST_F(ChangedAreasTest, AFrameDrawnOnlyWhereItChangedLooksLikeTheWholeFrame) {
  struct Case {
    const char* what;
    std::function<void()> before, after;
    bool in_part;  // drawn only in its changed areas
  };
  auto at = [this](float x, float y) { return [this, x, y] { gfx::DrawImage(*sprite, x, y); }; };
  const std::vector<Case> cases = {
      {"a picture moves over the paper", at(10, 10), at(14, 12), true},
      {"a picture moves half into the scaled picture", at(10, 60), at(140, 70), true},
      {"a picture moves under the translucent rectangle", at(60, 40), at(110, 50), true},
      {"a picture moves onto the turned picture", at(200, 160), at(45, 125), true},
      {"a picture moves into the viewport's picture", at(200, 160), at(255, 25), true},
      {"a picture moves off the screen's edge", at(300, 190), at(310, 195), true},
      {"a picture changes colour", at(20, 20),
       [this] {
         gfx::SetColor(90, 255, 120);
         gfx::DrawImage(*sprite, 20, 20);
         gfx::SetColor(255, 255, 255);
       },
       true},
      {"a picture fades", at(20, 20),
       [this] {
         gfx::SetAlpha(0.3f);
         gfx::DrawImage(*sprite, 20, 20);
         gfx::SetAlpha(1);
       },
       true},
      {"a picture goes", at(20, 20), [] {}, true},
      {"a picture comes", [] {}, at(20, 20), true},
      {"a rectangle grows", [] { gfx::DrawRect(5, 150, 10, 10); },
       [] { gfx::DrawRect(5, 150, 30, 20); }, true},
      {"a line turns", [] { gfx::DrawLine(200, 150, 260, 150); },
       [] { gfx::DrawLine(200, 150, 250, 180); }, true},
      {"a picture turns in place", at(60, 60),
       [this] {
         gfx::SetRotation(45);
         gfx::DrawImage(*sprite, 60, 60);
         gfx::SetRotation(0);
       },
       true},
      {"two pictures far apart move",
       [&] {
         at(5, 5)();
         at(290, 170)();
       },
       [&] {
         at(8, 5)();
         at(290, 174)();
       },
       true},
      {"a picture as large as the screen fades in", [] {},
       [this] {
         gfx::SetAlpha(0.5f);
         gfx::DrawImage(*paper, 0, 0);
         gfx::SetAlpha(1);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gfx::SetClsColor(0, 0, 0);
    Whole([&] {
      Scene();
      c.before();
    });
    const unsigned long in_part = gfx::FramesDrawnInPart();
    gfx::Cls();
    Scene();
    c.after();
    gfx::Flip();
    EXPECT_EQ(gfx::FramesDrawnInPart() - in_part, c.in_part ? 1u : 0u);
    const Pixmap shown = Screen();
    const Pixmap whole = Whole([&] {
      Scene();
      c.after();
    });
    EXPECT_EQ(FirstDifference(shown, whole), "");
  }
}

TEST_F(ChangedAreasTest, APictureThatGetsItsTintedCopyIsDrawnAgainFromIt) {
  // The copy rounds a little differently from the renderer's tint: the frame
  // that first uses it must show it, though nothing else changed there.
  const unsigned copies = gfx::TintedCopies();
  for (int frame = 0; frame < 5; ++frame) {
    SCOPED_TRACE(frame);
    auto draw = [&] {
      Scene();
      gfx::SetColor(90, 200, 120);
      gfx::DrawImage(*sprite, 20, 20);
      gfx::SetColor(255, 255, 255);
      gfx::DrawImage(*sprite, 200 + frame * 3.0f, 160);  // a change elsewhere
    };
    gfx::Cls();
    draw();
    gfx::Flip();
    const Pixmap shown = Screen();
    EXPECT_EQ(FirstDifference(shown, Whole(draw)), "");
  }
  EXPECT_GT(gfx::TintedCopies(), copies);
}

TEST_F(ChangedAreasTest, TheWholeFrameIsDrawnWhenTheBackBufferNoLongerHoldsTheOneShown) {
  // A picture read back in the middle of a frame (a photograph of the
  // screen, a face assembled) draws into the back buffer; the frame after
  // it must not build on those pixels.
  Whole([&] { Scene(); });
  gfx::Cls();
  gfx::DrawImage(*big, 0, 0);
  gfx::DrawImage(*sprite, 100, 100);
  (void)gfx::GrabPixels(0, 0, 10, 10);
  gfx::Cls();
  Scene();
  gfx::DrawImage(*sprite, 10, 10);
  gfx::Flip();
  const Pixmap shown = Screen();
  EXPECT_EQ(FirstDifference(shown, Whole([&] {
                              Scene();
                              gfx::DrawImage(*sprite, 10, 10);
                            })),
            "");
}

TEST_F(ChangedAreasTest, ANewClearColourOrAWindowToRedrawDrawsTheWholeFrame) {
  // Without the paper, the clear shows: a new colour changes every pixel.
  gfx::SetClsColor(10, 20, 30);
  Whole([this] { gfx::DrawImage(*sprite, 10, 10); });
  // The same colour: the clear is made again only where the picture was.
  unsigned long in_part = gfx::FramesDrawnInPart();
  gfx::Cls();
  gfx::DrawImage(*sprite, 11, 12);
  gfx::Flip();
  EXPECT_EQ(gfx::FramesDrawnInPart(), in_part + 1);
  const Pixmap moved = Screen();
  EXPECT_EQ(FirstDifference(moved, Whole([this] { gfx::DrawImage(*sprite, 11, 12); })), "");
  Whole([this] { gfx::DrawImage(*sprite, 10, 10); });
  in_part = gfx::FramesDrawnInPart();
  gfx::SetClsColor(200, 20, 30);
  gfx::Cls();
  gfx::DrawImage(*sprite, 12, 10);
  gfx::Flip();
  EXPECT_EQ(gfx::FramesDrawnInPart(), in_part);
  EXPECT_EQ(Screen().Get(300, 190), (Rgba{200, 20, 30, 255}));
  // An uncovered window has lost what it showed.
  in_part = gfx::FramesDrawnInPart();
  gfx::RedrawNextFrame();
  gfx::Cls();
  gfx::DrawImage(*sprite, 14, 10);
  gfx::Flip();
  EXPECT_EQ(gfx::FramesDrawnInPart(), in_part);
}

TEST_F(ChangedAreasTest, DrawingsUnderAnOpaquePictureOverEverythingAreLeftOut) {
  // What lies under the paper can change without the screen changing.
  Whole([this] {
    gfx::DrawImage(*sprite, 10, 10);
    Scene();
  });
  const unsigned long presented = gfx::FramesPresented();
  gfx::Cls();
  gfx::DrawImage(*sprite, 50, 50);
  gfx::DrawRect(0, 0, 100, 100);
  Scene();
  gfx::Flip();
  EXPECT_FALSE(gfx::FramePresented());
  EXPECT_EQ(gfx::FramesPresented(), presented);
}

}  // namespace
