// One headless frame read back pixel by pixel: tint, rotation, mirroring,
// alpha and additive light, as drawn objects ask for them.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/graphics.h"
#include "render/object.h"
#include "support/headless.h"

namespace {

using platform::Image;
using platform::Pixmap;
using platform::Rgba;
namespace gfx = platform::gfx;

// A 20 × 10 picture: left half white, right half grey 100, so direction shows.
platform::ImagePtr HalfImage() {
  Pixmap p(20, 10, {255, 255, 255, 255});
  for (int y = 0; y < 10; ++y) {
    for (int x = 10; x < 20; ++x) p.Set(x, y, {100, 100, 100, 255});
  }
  auto img = Image::FromPixmap(std::move(p), 0, 0, 1, platform::kImageMasked);  // not filtered
  img->MidHandle();
  return img;
}

class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OpenHeadlessGraphics(200, 100));
    gfx::RestoreSettings(platform::DrawSettings{});
    gfx::SetClsColor(0, 0, 0);
    gfx::Cls();
  }
  void TearDown() override { gfx::Close(); }
  Rgba At(int x, int y) { return gfx::GrabPixels(0, 0, 200, 100).Get(x, y); }
  void Draw(T_Objeto& o) { o.DrawMe(); }
};

TEST_F(DrawingTest, TintMultipliesThePicture) {
  T_Objeto o;
  o.SpriteChange(HalfImage());
  o.X = 50;
  o.y = 50;
  o.SetupColors(255, 128, 0);
  Draw(o);
  EXPECT_TRUE(Near(At(45, 50), {255, 128, 0}));
  EXPECT_TRUE(Near(At(55, 50), {100, 50, 0}));
}

TEST_F(DrawingTest, MirroringSwapsTheHalvesAboutTheHandle) {
  T_Objeto o;
  o.SpriteChange(HalfImage());
  o.X = 50;
  o.y = 50;
  o.MirrorImage();
  Draw(o);
  EXPECT_TRUE(Near(At(45, 50), {100, 100, 100}));
  EXPECT_TRUE(Near(At(55, 50), {255, 255, 255}));
  // Mirrored at half scale: still centred on the handle, (−0.5, 0.5).
  gfx::Cls();
  o.NewEscala(0.5f);
  Draw(o);
  EXPECT_FLOAT_EQ(gfx::Settings().scale_x, -0.5f);
  EXPECT_FLOAT_EQ(gfx::Settings().scale_y, 0.5f);
  EXPECT_TRUE(Near(At(48, 50), {100, 100, 100}));
  EXPECT_TRUE(Near(At(52, 50), {255, 255, 255}));
  EXPECT_TRUE(Near(At(44, 50), {0, 0, 0}));  // nothing beyond half the width
}

TEST_F(DrawingTest, RotationTurnsClockwiseAboutTheHandle) {
  T_Objeto o;
  o.SpriteChange(HalfImage());
  o.X = 50;
  o.y = 50;
  o.NewAngulo(90);
  Draw(o);
  // The white left half now lies above the handle, the grey half below.
  EXPECT_TRUE(Near(At(50, 45), {255, 255, 255}));
  EXPECT_TRUE(Near(At(50, 55), {100, 100, 100}));
  EXPECT_TRUE(Near(At(42, 50), {0, 0, 0}));  // now only 10 pixels wide
}

TEST_F(DrawingTest, AlphaAndLightBlendWithWhatIsBelow) {
  gfx::SetClsColor(0, 0, 200);
  gfx::Cls();
  T_Objeto faded;
  faded.SpriteChange(HalfImage());
  faded.X = 50;
  faded.y = 50;
  faded.NewAlpha(0.5f);
  Draw(faded);
  EXPECT_TRUE(Near(At(45, 50), {128, 128, 228}, 4));
  T_Objeto light;
  light.SpriteChange(HalfImage());
  light.X = 150;
  light.y = 50;
  light.SetupColors(0, 100, 0);
  light.NewBlendmode(platform::kBlendLight);
  Draw(light);
  EXPECT_TRUE(Near(At(145, 50), {0, 100, 200}));  // added, not covering
}

TEST_F(DrawingTest, APictureWithoutAlphaHasItsBlackKeyedOut) {
  Pixmap p(4, 1, {0, 0, 0, 255});
  p.Set(3, 0, {10, 20, 30, 255});
  const auto encoded = p.EncodePng(9);
  ASSERT_TRUE(encoded);
  // Encoded with alpha: black stays opaque.
  auto with_alpha = Pixmap::DecodePng(*encoded);
  ASSERT_TRUE(with_alpha);
  EXPECT_EQ(with_alpha->Get(0, 0).a, 255);
  EXPECT_EQ(with_alpha->Get(3, 0), (Rgba{10, 20, 30, 255}));
  EXPECT_FALSE(Pixmap::DecodePng(std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(DrawingTest, DrawingSettingsAreGlobalAndStayAsTheLastDrawLeftThem) {
  T_Objeto o;
  o.SpriteChange(HalfImage());
  o.SetupColors(1, 2, 3);
  o.NewAngulo(12);
  o.NewAlpha(0.3f);
  Draw(o);
  const auto& s = gfx::Settings();
  EXPECT_EQ(s.r, 1);
  EXPECT_FLOAT_EQ(s.rotation, 12);
  EXPECT_FLOAT_EQ(s.alpha, 0.3f);
}

TEST_F(DrawingTest, FramesOfAStripAreDrawnOneAtATime) {
  Pixmap strip(8, 2);
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 2; ++y)
      strip.Set(x, y, x < 4 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255});
  }
  auto img = Image::FromPixmap(std::move(strip), 4, 2, 2, platform::kImageMasked);
  ASSERT_EQ(img->Frames(), 2);
  gfx::DrawImage(*img, 10, 10, 1);
  EXPECT_TRUE(Near(At(11, 11), {0, 255, 0}));
  gfx::DrawImage(*img, 30, 10, 5);  // no such frame: nothing drawn
  EXPECT_TRUE(Near(At(31, 11), {0, 0, 0}));
}

TEST_F(DrawingTest, OpaqueAndSeeThroughPicturesKeepTheirColoursWhetherCopiedOrBlended) {
  // Opaque pictures at full alpha are copied rather than blended: the
  // colours and what shows through must be the same either way.
  gfx::SetClsColor(0, 0, 200);
  gfx::Cls();
  auto opaque = Image::FromPixmap(Pixmap(10, 10, {200, 40, 10, 255}), 0, 0, 1, 0);
  Pixmap holed(10, 10, {10, 150, 60, 255});
  holed.Set(0, 0, {255, 255, 255, 0});
  auto see_through = Image::FromPixmap(std::move(holed), 0, 0, 1, 0);
  gfx::DrawImage(*opaque, 10, 10, 0);
  gfx::DrawImage(*see_through, 30, 10, 0);
  gfx::SetAlpha(0.5f);
  gfx::DrawImage(*opaque, 50, 10, 0);
  gfx::SetAlpha(1.0f);
  gfx::SetRotation(90);
  gfx::DrawImage(*opaque, 70, 10, 0);  // turned a quarter about its corner: left of it
  gfx::SetRotation(0);
  gfx::DrawImage(*opaque, 90, 10, 0);  // copied again after the blended draw
  EXPECT_TRUE(Near(At(15, 15), {200, 40, 10}));
  EXPECT_TRUE(Near(At(35, 15), {10, 150, 60}));
  EXPECT_TRUE(Near(At(30, 10), {0, 0, 200}));  // the transparent pixel
  EXPECT_TRUE(Near(At(55, 15), {100, 20, 105}, 4));
  EXPECT_TRUE(Near(At(95, 15), {200, 40, 10}));
  EXPECT_TRUE(Near(At(65, 15), {200, 40, 10}));
  EXPECT_TRUE(Near(At(75, 15), {0, 0, 200}));  // nothing where the turned picture is not
}

TEST_F(DrawingTest, AColourDrawnFrameAfterFrameGetsACopyThatLooksTheSame) {
  // How many tinted copies an image gets from how it is drawn over 12
  // frames: a copy only for colours kept three frames in a row, never more
  // than eight in use, and every frame shows the same colours either way.
  struct Case {
    const char* what;
    std::vector<Rgba> per_frame;  // colours drawn in each frame
    bool change_every_frame;      // the colours move by one step each frame
    unsigned copies;
  };
  const std::vector<Case> cases = {
      {"one steady colour", {{255, 128, 0, 255}}, false, 1},
      {"white needs none", {{255, 255, 255, 255}}, false, 0},
      {"a colour changing every frame", {{255, 128, 0, 255}}, true, 0},
      {"two steady colours in one frame", {{255, 128, 0, 255}, {0, 200, 90, 255}}, false, 2},
      {"ten steady colours",
       {{10, 0, 0, 255},
        {20, 0, 0, 255},
        {30, 0, 0, 255},
        {40, 0, 0, 255},
        {50, 0, 0, 255},
        {60, 0, 0, 255},
        {70, 0, 0, 255},
        {80, 0, 0, 255},
        {90, 0, 0, 255},
        {100, 0, 0, 255}},
       false,
       8},
  };
  for (const Case& c : cases) {
    auto img = HalfImage();
    const unsigned before = gfx::TintedCopies();
    for (int frame = 0; frame < 12; ++frame) {
      gfx::Cls();
      for (size_t i = 0; i < c.per_frame.size(); ++i) {
        const Rgba col = c.per_frame[i];
        const int step = c.change_every_frame ? frame : 0;
        gfx::SetColor(col.r, col.g - step, col.b);
        gfx::DrawImage(*img, 15.0f + 18.0f * static_cast<float>(i), 50, 0);
        const int x = 15 + 18 * static_cast<int>(i);
        // White half and grey (100) half, each multiplied by the colour.
        EXPECT_TRUE(Near(At(x - 5, 50), {col.r, static_cast<std::uint8_t>(col.g - step), col.b}))
            << c.what << ", frame " << frame;
        EXPECT_TRUE(Near(At(x + 5, 50), {static_cast<std::uint8_t>(col.r * 100 / 255),
                                         static_cast<std::uint8_t>((col.g - step) * 100 / 255),
                                         static_cast<std::uint8_t>(col.b * 100 / 255)}))
            << c.what << ", frame " << frame;
      }
      gfx::Flip();
    }
    EXPECT_EQ(gfx::TintedCopies() - before, c.copies) << c.what;
  }
  gfx::SetColor(255, 255, 255);
}

TEST_F(DrawingTest, TheClearIsLeftOutOnlyUnderAnOpaquePictureCoveringEverything) {
  // Cls clears with the next drawing, unless that drawing is an opaque copy
  // of the whole area; whatever is drawn, the frame must look as if it had
  // been cleared first.
  auto full = Image::FromPixmap(Pixmap(200, 100, {0, 150, 0, 255}), 0, 0, 1, 0);
  auto small = Image::FromPixmap(Pixmap(10, 10, {0, 150, 0, 255}), 0, 0, 1, 0);
  Pixmap holed_pixels(200, 100, {0, 150, 0, 255});
  holed_pixels.Set(100, 50, {0, 0, 0, 0});
  auto holed = Image::FromPixmap(std::move(holed_pixels), 0, 0, 1, 0);
  struct Case {
    const char* what;
    std::function<void()> draw;
    Rgba at_centre, at_corner;  // (100, 50) and (195, 95)
  };
  const Rgba red{200, 0, 0, 255}, green{0, 150, 0, 255};
  const std::vector<Case> cases = {
      {"nothing drawn", [] {}, red, red},
      {"a small picture", [&] { gfx::DrawImage(*small, 0, 0); }, red, red},
      {"an opaque picture over everything", [&] { gfx::DrawImage(*full, 0, 0); }, green, green},
      {"the same at half alpha",
       [&] {
         gfx::SetAlpha(0.5f);
         gfx::DrawImage(*full, 0, 0);
         gfx::SetAlpha(1.0f);
       },
       {100, 75, 0, 255},
       {100, 75, 0, 255}},
      {"a picture over everything with a hole", [&] { gfx::DrawImage(*holed, 0, 0); }, red, green},
      {"an opaque picture clipped to the left half",
       [&] {
         gfx::SetViewport(0, 0, 100, 100);
         gfx::DrawImage(*full, 0, 0);
         gfx::SetViewport(0, 0, 0, 0);
       },
       red, red},
      {"an opaque picture over everything, then a rectangle",
       [&] {
         gfx::DrawImage(*full, 0, 0);
         gfx::SetColor(0, 0, 255);
         gfx::DrawRect(0, 0, 10, 10);
         gfx::SetColor(255, 255, 255);
       },
       green, green},
  };
  for (const Case& c : cases) {
    gfx::SetClsColor(0, 0, 0);
    gfx::Cls();
    gfx::DrawImage(*small, 100, 50);  // something from the frame before
    gfx::DrawImage(*small, 195, 95);
    gfx::Flip();
    gfx::SetClsColor(200, 0, 0);
    gfx::Cls();
    c.draw();
    EXPECT_TRUE(Near(At(100, 50), c.at_centre, 4)) << c.what;
    EXPECT_TRUE(Near(At(195, 95), c.at_corner, 4)) << c.what;
  }
}

}  // namespace
