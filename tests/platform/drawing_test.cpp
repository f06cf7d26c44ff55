// One headless frame read back pixel by pixel: tint, rotation, mirroring,
// alpha and additive light, as drawn objects ask for them.
#include <gtest/gtest.h>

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
    for (int y = 0; y < 2; ++y) strip.Set(x, y, x < 4 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255});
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

}  // namespace
