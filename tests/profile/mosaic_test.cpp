// The face mosaic: faces pasted left to right, a new row once a face crosses
// the right edge, the top again below the bottom, the level's faces left as
// they were, the empty mosaic of a new profile, damaged pictures skipped and
// replaced, and the painting of one picture (placement, mirror, rotation,
// tint, alpha).
#include "game/mosaic.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/state_manager.h"
#include "core/random.h"
#include "faces/cara.h"
#include "game/achievements.h"
#include "game/events.h"
#include "game/gameplay.h"
#include "game/level.h"
#include "game/persona.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "profile/profile.h"

namespace {

using platform::Pixmap;
using platform::Rgba;

class MosaicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFrameGlobals();
    ResetLevelGlobals();
    ResetProfileGlobals();
    platform::UseVirtualClock(50000);
    platform::SetGameFolder(std::string(BROLM_TEST_GAME_DIR) + "/");
    char pattern[] = "/tmp/brolm-mosaic-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    ASSERT_TRUE(PrepareDataFolder(folder_));
    T_profile::createme();
    CurrentProfile->Set_Profile("3", "Mosaic Tester");
    SeedRnd(31);
    auto empty = LoadMosaicPicture(platform::GameFolder() + "achiBackDef0.png");
    ASSERT_TRUE(empty);
    empty_ = *empty;
  }

  void TearDown() override {
    ResetAchievements();
    ResetLevelGlobals();
    ResetFrameGlobals();
    ResetProfileGlobals();
    ClearFacePictureCache();
    platform::UseRealClock();
    std::filesystem::remove_all(folder_);
  }

  // A level of `persons` persons made ready as the gameplay state does.
  static void BuildLevel(int persons) {
    ResetLevelGlobals();
    ObjectList.Clear();
    PrepareLevelFaces();
    CrearNivel(3, persons, 0);
  }
  // Each face's width and height in the mosaic.
  static std::vector<float> FaceSizes(bool heights) {
    std::vector<float> v;
    for (const CaraPtr& c : ListaCarasNivel) {
      const auto& head = *c->Parte_cabeza;
      v.push_back(static_cast<float>(heights ? head.ImageH() : head.ImageW()) * 0.6f);
    }
    return v;
  }
  static Pixmap Mosaic() {
    auto m = LoadMosaicPicture(CurrentProfile->Str_AchBack);
    EXPECT_TRUE(m);
    return m ? *m : Pixmap();
  }
  // Whether any pixel of the rectangle differs from the empty mosaic.
  bool Changed(const Pixmap& m, int x0, int y0, int x1, int y1) const {
    for (int y = std::max(0, y0); y < std::min(m.Height(), y1); ++y) {
      for (int x = std::max(0, x0); x < std::min(m.Width(), x1); ++x) {
        if (!(m.Get(x, y) == empty_.Get(x, y))) return true;
      }
    }
    return false;
  }
  static void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  }
  static std::vector<std::uint8_t> Read(const std::string& path) {
    auto b = platform::ReadFile(path);
    return b ? *b : std::vector<std::uint8_t>{};
  }

  std::string folder_;
  Pixmap empty_;
};

TEST_F(MosaicTest, FivePersonsPasteLeftToRightAndTheLevelStaysAsItWas) {
  CurrentProfile->CreateAchievementBackground();
  BuildLevel(5);
  ASSERT_EQ(ListaCarasNivel.size(), 5u);
  // Each part's position, picture handle, angle and scale.
  struct Seen {
    float x, y, hx, hy, angle, scale;
  };
  const auto seen = [] {
    std::vector<Seen> v;
    for (const CaraPtr& c : ListaCarasNivel) {
      for (const T_CaraParte* p : c->Parts()) {
        v.push_back(
            {p->X, p->y, p->My_Imagen->HandleX(), p->My_Imagen->HandleY(), p->Angulo, p->Escala});
      }
    }
    return v;
  };
  const std::vector<Seen> before = seen();

  // The level's end pastes its faces even when the holder of the face list
  // has been forgotten since the level started.
  ForgetAchievementBackground();
  PasteLevelFacesIntoMosaic();

  const std::vector<float> w = FaceSizes(false), h = FaceSizes(true);
  float left = 0, tallest = 0;
  const Pixmap m = Mosaic();
  ASSERT_EQ(m.Width(), empty_.Width());
  ASSERT_EQ(m.Height(), empty_.Height());
  for (size_t i = 0; i < w.size(); ++i) {
    const int mid = static_cast<int>(left + w[i] / 2);
    EXPECT_TRUE(Changed(m, mid - 2, 0, mid + 3, static_cast<int>(2 * h[i])))
        << "face " << i << " at x " << mid;
    left += w[i];
    tallest = std::max(tallest, h[i]);
  }
  EXPECT_NEAR(CurrentProfile->flt_LastFace_X, left, 0.01);
  EXPECT_FLOAT_EQ(CurrentProfile->flt_lastFace_y, 0);
  // Nothing right of the row (hair may be a fifth wider than the head), and
  // nothing below it.
  EXPECT_FALSE(Changed(m, static_cast<int>(left + 0.2f * w.back()) + 1, 0, m.Width(), m.Height()));
  EXPECT_FALSE(Changed(m, 0, static_cast<int>(1.7f * tallest), m.Width(), m.Height()));

  const std::vector<Seen> after = seen();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    // Position and handle both as they were: the mouth that changes its mood
    // later, or a part that moves, shows where it did.
    EXPECT_NEAR(after[i].x, before[i].x, 0.01) << "part " << i;
    EXPECT_NEAR(after[i].y, before[i].y, 0.01) << "part " << i;
    EXPECT_NEAR(after[i].hx, before[i].hx, 0.01) << "part " << i;
    EXPECT_NEAR(after[i].hy, before[i].hy, 0.01) << "part " << i;
    EXPECT_NEAR(after[i].angle, before[i].angle, 0.01) << "part " << i;
    EXPECT_FLOAT_EQ(after[i].scale, before[i].scale) << "part " << i;
  }
}

TEST_F(MosaicTest, AFaceCrossingTheRightEdgeStartsANewRowAtTheLeft) {
  CurrentProfile->CreateAchievementBackground();
  BuildLevel(5);
  const std::vector<float> w = FaceSizes(false), h = FaceSizes(true);
  // The first face fits; the second one's centre is on the right edge.
  CurrentProfile->flt_LastFace_X = 800 - w[0] - w[1] / 2;
  CurrentProfile->flt_lastFace_y = 0;
  ASSERT_TRUE(T_AchievementBackground::Me()->Update_AchievementBackground());

  EXPECT_NEAR(CurrentProfile->flt_LastFace_X, w[2] + w[3] + w[4], 0.01);
  // The new row starts below the second face: its centre (half a face plus a
  // random fifth to third of it down) plus a 2.8th of its height.
  const float y = CurrentProfile->flt_lastFace_y;
  EXPECT_GE(y, h[1] / 2 + std::trunc(h[1] / 5) + h[1] / 2.8f - 0.01f);
  EXPECT_LE(y, h[1] / 2 + std::trunc(h[1] / 3) + h[1] / 2.8f + 0.01f);
  const Pixmap m = Mosaic();
  EXPECT_TRUE(Changed(m, 797, 0, 800, static_cast<int>(h[1])))
      << "the crossing face is drawn, cut at the edge";
  const int x2 = static_cast<int>(w[2] / 2);
  EXPECT_FALSE(Changed(m, 0, 0, static_cast<int>(w[2]), static_cast<int>(y)))
      << "the first row leaves the left edge free";
  EXPECT_TRUE(Changed(m, x2 - 2, static_cast<int>(y), x2 + 3, static_cast<int>(y + 2 * h[2])))
      << "the third face opens the new row at the left edge";
}

TEST_F(MosaicTest, BelowTheBottomTheCursorWrapsToTheTop) {
  CurrentProfile->CreateAchievementBackground();
  BuildLevel(3);
  const std::vector<float> w = FaceSizes(false);
  CurrentProfile->flt_LastFace_X = 0;
  CurrentProfile->flt_lastFace_y = 560;
  ASSERT_TRUE(T_AchievementBackground::Me()->Update_AchievementBackground());
  EXPECT_FLOAT_EQ(CurrentProfile->flt_lastFace_y, 0);
  EXPECT_NEAR(CurrentProfile->flt_LastFace_X, w[0] + w[1] + w[2], 0.01);
  const Pixmap m = Mosaic();
  const int x0 = static_cast<int>(w[0] / 2), x1 = static_cast<int>(w[0] + w[1] / 2);
  EXPECT_TRUE(Changed(m, x0 - 2, 585, x0 + 3, 600)) << "the first face, cut at the bottom";
  EXPECT_TRUE(Changed(m, x1 - 2, 0, x1 + 3, 150)) << "the next face at the top";
  EXPECT_FALSE(Changed(m, 0, 0, static_cast<int>(w[0] * 0.85f), 540));
}

TEST_F(MosaicTest, ANewProfileStartsFromTheEmptyMosaic) {
  ASSERT_TRUE(CurrentProfile->Str_AchBack.empty());
  auto bg = T_AchievementsBackground::createme();
  EXPECT_EQ(CurrentProfile->Str_AchBack, DataFolder + "achiBackDef03.png");
  EXPECT_EQ(Read(CurrentProfile->Str_AchBack), Read(platform::GameFolder() + "achiBackDef0.png"));
  ASSERT_TRUE(bg->My_Imagen);
  EXPECT_EQ(bg->My_Imagen->Pixels().Data(), empty_.Data());
  EXPECT_FLOAT_EQ(bg->X, 400);
  EXPECT_FLOAT_EQ(bg->y, 300);
}

TEST_F(MosaicTest, AnUnreadablePictureIsSkippedThenReplaced) {
  std::vector<std::uint8_t> png = Read(platform::GameFolder() + "achiBackDef0.png");
  ASSERT_GT(png.size(), 200u);
  // A real PNG header that declares 60000 × 60000 pixels.
  std::vector<std::uint8_t> huge(png.begin(), png.begin() + 33);
  for (int i : {16, 20}) huge[i] = 0, huge[i + 1] = 0, huge[i + 2] = 0xEA, huge[i + 3] = 0x60;
  huge.resize(400, 0x55);
  // A chunk after the header that claims 184 MB: the decoder would read on
  // past the end of the file for minutes (found by fuzzing).
  std::vector<std::uint8_t> long_chunk(png.begin(), png.begin() + 33);
  const std::string header("\x0B\x00\x00\x06" "bKGD", 8);
  long_chunk.insert(long_chunk.end(), header.begin(), header.end());
  long_chunk.insert(long_chunk.end(), png.begin() + 33, png.end());
  struct Case {
    const char* what;
    bool present;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"missing", false, {}},
      {"empty", true, {}},
      {"not a picture", true, std::vector<std::uint8_t>(500, 'x')},
      {"truncated", true, std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2)},
      {"hostile size", true, huge},
      {"chunk longer than the file", true, long_chunk},
      {"no closing chunk", true, std::vector<std::uint8_t>(png.begin(), png.end() - 12)},
  };
  for (const Case& c : cases) {
    T_profile& p = *CurrentProfile;
    p.Str_AchBack = p.AchievementBackgroundPath();
    std::filesystem::remove(p.Str_AchBack);
    std::filesystem::remove(p.Str_AchBack + ".damaged");
    if (c.present) Write(p.Str_AchBack, c.bytes);
    p.flt_LastFace_X = 123, p.flt_lastFace_y = 45;
    BuildLevel(3);
    EXPECT_FALSE(T_AchievementBackground::Me()->Update_AchievementBackground()) << c.what;
    EXPECT_FLOAT_EQ(p.flt_LastFace_X, 123) << c.what;
    EXPECT_FLOAT_EQ(p.flt_lastFace_y, 45) << c.what;
    EXPECT_EQ(platform::FileExists(p.Str_AchBack), c.present) << c.what;
    if (c.present) {
      EXPECT_EQ(Read(p.Str_AchBack), c.bytes) << c.what << ": left alone";
    }

    // The level selection shows the empty mosaic, and the next level's faces
    // go into a fresh one; a damaged file is kept aside.
    auto bg = T_AchievementsBackground::createme();
    ASSERT_TRUE(bg->My_Imagen) << c.what;
    EXPECT_EQ(bg->My_Imagen->Pixels().Data(), empty_.Data()) << c.what;
    if (c.present) {
      EXPECT_EQ(Read(p.Str_AchBack + ".damaged"), c.bytes) << c.what;
      EXPECT_FLOAT_EQ(p.flt_LastFace_X, 0) << c.what;
    }
    BuildLevel(3);
    EXPECT_TRUE(T_AchievementBackground::Me()->Update_AchievementBackground()) << c.what;
  }
}

TEST_F(MosaicTest, AMosaicOfAnotherSizeKeepsTheEmptyMosaicsSize) {
  T_profile& p = *CurrentProfile;
  p.Str_AchBack = p.AchievementBackgroundPath();
  ASSERT_TRUE(Pixmap(320, 200, Rgba{10, 200, 30, 255}).SavePng(p.Str_AchBack));
  BuildLevel(3);
  ASSERT_TRUE(T_AchievementBackground::Me()->Update_AchievementBackground());
  const Pixmap m = Mosaic();
  EXPECT_EQ(m.Width(), empty_.Width());
  EXPECT_EQ(m.Height(), empty_.Height());
  EXPECT_EQ(m.Get(319, 199), (Rgba{10, 200, 30, 255})) << "the old picture is kept";
  EXPECT_EQ(m.Get(700, 500), empty_.Get(700, 500)) << "the rest is the empty mosaic";
}

TEST(PaintImage, PlacesMirrorsTurnsTintsAndBlends) {
  // 4 × 2 pixels: red left half, green right half; handle in the middle.
  Pixmap src(4, 2, Rgba{255, 0, 0, 255});
  for (int y = 0; y < 2; ++y) src.Set(2, y, {0, 255, 0, 255}), src.Set(3, y, {0, 255, 0, 255});
  auto image = platform::Image::FromPixmap(src, 0, 0, 1, platform::kImageMidHandle);
  ASSERT_TRUE(image);
  const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, none{0, 0, 0, 0};
  struct Probe {
    int x, y;
    Rgba want;
  };
  struct Case {
    const char* what;
    float sx, sy, degrees;
    int r, g, b;
    float alpha;
    Rgba paper;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {"placed by its handle",
       1,
       1,
       0,
       255,
       255,
       255,
       1,
       none,
       {{4, 5, red},
        {5, 6, red},
        {6, 5, green},
        {7, 6, green},
        {3, 5, none},
        {8, 5, none},
        {5, 4, none},
        {5, 7, none}}},
      {"mirrored about the handle", -1, 1, 0, 255, 255, 255, 1, none, {{4, 5, green}, {7, 5, red}}},
      {"turned a quarter clockwise",
       1,
       1,
       90,
       255,
       255,
       255,
       1,
       none,
       {{5, 4, red}, {5, 7, green}, {4, 5, none}}},
      {"scaled about the handle",
       2,
       2,
       0,
       255,
       255,
       255,
       1,
       none,
       {{2, 4, red}, {9, 7, green}, {1, 5, none}, {10, 5, none}}},
      {"tinted by multiplication",
       1,
       1,
       0,
       128,
       255,
       255,
       1,
       none,
       {{4, 5, {128, 0, 0, 255}}, {7, 5, green}}},
      {"half transparent over white",
       1,
       1,
       0,
       255,
       255,
       255,
       0.5f,
       {255, 255, 255, 255},
       {{4, 5, {255, 128, 128, 255}}, {2, 5, {255, 255, 255, 255}}}},
  };
  for (const Case& c : cases) {
    Pixmap canvas(12, 12, c.paper);
    PaintImage(canvas, *image, 0, 6, 6, c.sx, c.sy, c.degrees, c.r, c.g, c.b, c.alpha,
               platform::kBlendAlpha);
    for (const Probe& p : c.probes) {
      const Rgba got = canvas.Get(p.x, p.y);
      EXPECT_NEAR(got.r, p.want.r, 1) << c.what << " at " << p.x << "," << p.y;
      EXPECT_NEAR(got.g, p.want.g, 1) << c.what << " at " << p.x << "," << p.y;
      EXPECT_NEAR(got.b, p.want.b, 1) << c.what << " at " << p.x << "," << p.y;
      EXPECT_NEAR(got.a, p.want.a, 1) << c.what << " at " << p.x << "," << p.y;
    }
  }
}

}  // namespace
