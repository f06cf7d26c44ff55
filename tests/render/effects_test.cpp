// The blinking copy, the envy-icon disc, the match light and the paper
// background, stepped on the virtual clock like the gameplay state steps them:
// timers first, then every object of ObjectList.
#include "render/effects.h"

#include <gtest/gtest.h>

#include "app/state_manager.h"
#include "core/random.h"
#include "core/timer.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace {

// A different start from the animation tests. The tests measure offsets from it.
constexpr int kStart = 20000;

// A solid white image of the given size, so no file is read.
platform::ImagePtr Picture(int w, int h) {
  return platform::Image::FromPixmap(platform::Pixmap(w, h, {255, 255, 255, 255}));
}

// SetUp registers the three pictures the effects look them up by name, and adds a pointer object
// that the tests expect to stay last in ObjectList.
class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFrameGlobals();
    platform::UseVirtualClock(kStart);
    SeedRnd(12345);
    SetEffectPicture("matchlight1.png", Picture(32, 32));
    SetEffectPicture("haterankicon1-wh.png", Picture(24, 24));
    SetEffectPicture("fondopapel-4.png", Picture(800, 600));
    pointer = T_Objeto::CreateMe(0, 0, Picture(8, 8));  // stays last, like the mouse pointer
  }
  void TearDown() override {
    pointer.reset();
    ResetFrameGlobals();
    ClearEffectPictures();
    // Restored because one test makes the level speed-up read 3.
    CurrentLevelSpeedup = [] { return 1; };
    platform::UseRealClock();
  }

  // Mirrors the gameplay step: timers first, then each object stores its old values and updates.
  static void Step() {
    platform::AdvanceClock(5);
    TimerList.UpdateAll();
    ObjectList.ForEach([](const ObjetoPtr& o) {
      o->StoreOldProperties();
      o->Update_Me();
    });
  }
  static void RunTo(int t) {
    while (platform::MilliSecs() < kStart + t) Step();
  }

  ObjetoPtr pointer;
};

// ---- Blinking copy ----------------------------------------------------------

TEST_F(EffectsTest, TwelveFadesOverTwoAndAHalfSecondsThenOpaqueAndGone) {
  // Twelve fades over 2400 ms give a period of 2400 / 12 = 200. Alpha moves linearly over each
  // period, so it reaches 0.5 at 100 ms. At 2405 ms the end timer sets alpha and its old copy to
  // 1, switches the blink off, and, because deleteOnEnd is 1, takes the copy out of ObjectList.
  auto parent = T_Objeto::CreateMe(200, 150, Picture(24, 24));
  auto copy = T_DummyImageCopy_forFX::createme(parent);
  copy->SetAlphaBlinkSequence(12, 2400, 1);
  EXPECT_EQ(copy->Alarm_1->Frequency, 200);

  RunTo(100);
  EXPECT_NEAR(copy->AlphaTransp, 0.5f, 1e-5f);  // first fade goes out
  RunTo(200);
  EXPECT_NEAR(copy->AlphaTransp, 0.0f, 1e-5f);
  RunTo(205);  // the period timer ticks: a hair past transparent
  EXPECT_LT(copy->AlphaTransp, 0.0f);
  RunTo(305);
  EXPECT_NEAR(copy->AlphaTransp, 0.5f, 1e-5f);  // coming back in
  RunTo(310);
  EXPECT_GT(copy->AlphaTransp, 0.5f);

  // The fades alternate until the end timer cuts the last one short.
  int turns = 0;
  // Each change of direction in alpha counts as a turn. Eleven turns are possible; the loop stops
  // before the end timer fires.
  float prev = copy->AlphaTransp;
  bool rising = true;
  while (platform::MilliSecs() < kStart + 2400) {
    Step();
    const bool now_rising = copy->AlphaTransp > prev;
    if (now_rising != rising) ++turns;
    rising = now_rising;
    prev = copy->AlphaTransp;
  }
  EXPECT_GE(turns, 9);
  EXPECT_TRUE(copy->InObjectList());
  EXPECT_EQ(copy->FXAlphablinkON, 1);

  Step();  // 2405: the end timer has ticked
  EXPECT_FLOAT_EQ(copy->AlphaTransp, 1.0f);
  EXPECT_FLOAT_EQ(copy->OldAlphaTransp, 1.0f);
  EXPECT_EQ(copy->FXAlphablinkON, 0);
  EXPECT_FALSE(copy->InObjectList());
}

// The end alpha follows the count's parity: odd counts (5 and 1) end at 0, while 12 and 0 end at
// 1. With 0 fades alpha never moves. The copy is gone one step after the total time.
TEST_F(EffectsTest, SequenceEndsOnTheCountsParity) {
  struct Case {
    int n, total;
    float end_alpha;
  } cases[] = {{5, 1000, 0.0f}, {12, 1000, 1.0f}, {1, 300, 0.0f}, {0, 300, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    auto parent = T_Objeto::CreateMe(200, 150, Picture(24, 24));
    auto copy = T_DummyImageCopy_forFX::createme(parent);
    copy->SetAlphaBlinkSequence(c.n, c.total, 1);
    // The clock keeps running across rows, so each row measures from its own start.
    const int started = platform::MilliSecs() - kStart;
    RunTo(started + c.total);
    EXPECT_TRUE(copy->InObjectList());
    if (c.n == 0) {
      EXPECT_FLOAT_EQ(copy->AlphaTransp, 1.0f);  // no fade at all
    }
    Step();
    EXPECT_FLOAT_EQ(copy->AlphaTransp, c.end_alpha);
    EXPECT_FALSE(copy->InObjectList());
    parent->DeleteMe();
  }
}

// The period uses integer division: 1000 / 12 = 83. At 80 ms alpha is 1 − 80 / 83. The step to 85
// passes 83, and cambioDeVars becomes 1.
TEST_F(EffectsTest, TruncatedPeriod) {
  auto parent = T_Objeto::CreateMe(200, 150, Picture(24, 24));
  auto copy = T_DummyImageCopy_forFX::createme(parent);
  copy->SetAlphaBlinkSequence(12, 1000, 1);
  EXPECT_EQ(copy->Alarm_1->Frequency, 83);
  EXPECT_EQ(copy->Alarm_2->Frequency, 1000);
  RunTo(80);
  EXPECT_NEAR(copy->AlphaTransp, 1.0f - 80.0f / 83.0f, 1e-5f);
  RunTo(85);  // 85 > 83: the fade turns at this step
  EXPECT_EQ(copy->cambioDeVars, 1);
}

// The copy shares the parent's image. Each step it follows the parent's position and frame but
// keeps its own scale, angle and colour.
TEST_F(EffectsTest, CopyFollowsImageFrameAndPositionButKeepsItsOwnLook) {
  auto strip =
      platform::Image::FromPixmap(platform::Pixmap(48, 24, {255, 255, 255, 255}), 24, 24, 2);
  auto parent = T_Objeto::CreateMe(200, 150, strip);
  auto copy = T_DummyImageCopy_forFX::createme(parent);
  EXPECT_EQ(copy->My_Imagen, parent->My_Imagen);  // shared, not loaded again
  EXPECT_EQ(copy->HasAppearance, 1);
  copy->SetupColors(255, 255, 255);

  parent->NewCoords(260, 170);
  parent->My_Frame = 1;
  parent->NewEscala(2.0f);
  parent->NewAngulo(45.0f);
  parent->SetupColors(10, 20, 30);
  Step();
  EXPECT_FLOAT_EQ(copy->X, 260.0f);
  EXPECT_FLOAT_EQ(copy->y, 170.0f);
  EXPECT_EQ(copy->My_Frame, 1);
  EXPECT_FLOAT_EQ(copy->Escala, 1.0f);
  EXPECT_FLOAT_EQ(copy->Angulo, 0.0f);
  EXPECT_EQ(copy->C_red, 255);
}

// createme places the copy after the pointer, so it is drawn over it. Once the parent is gone, the
// copy stays at the parent's last position (200) and still leaves at the end of its 600 ms.
TEST_F(EffectsTest, CopyIsDrawnOverTheMousePointerAndOutlivesItsParent) {
  auto parent = T_Objeto::CreateMe(200, 150, Picture(24, 24));
  ASSERT_EQ(ObjectList.Last(), pointer);
  auto copy = T_DummyImageCopy_forFX::createme(parent);
  EXPECT_EQ(ObjectList.Last(), copy);

  copy->SetAlphaBlinkSequence(12, 600, 1);
  RunTo(100);
  parent->DeleteMe();
  parent.reset();  // the copy does not keep its parent alive
  RunTo(300);
  EXPECT_FLOAT_EQ(copy->X, 200.0f);
  EXPECT_TRUE(copy->InObjectList());
  RunTo(605);
  EXPECT_FALSE(copy->InObjectList());
}

// Each sequence uses a period timer and an end timer. Restarting replaces both, so the count is
// before + 2, and both are gone at the end.
TEST_F(EffectsTest, FinishedSequencesLeaveNoTimersBehind) {
  const size_t before = TimerList.Count();
  auto parent = T_Objeto::CreateMe(200, 150, Picture(24, 24));
  auto copy = T_DummyImageCopy_forFX::createme(parent);
  copy->SetAlphaBlinkSequence(4, 400, 0);
  copy->SetAlphaBlinkSequence(4, 400, 0);  // restarting replaces the timers
  EXPECT_EQ(TimerList.Count(), before + 2);
  RunTo(405);
  EXPECT_EQ(TimerList.Count(), before);
  EXPECT_TRUE(copy->InObjectList());  // deleteOnEnd 0: it stays and shadows its parent
  EXPECT_FLOAT_EQ(copy->AlphaTransp, 1.0f);
}

// ---- Envy-icon disc ---------------------------------------------------------

TEST_F(EffectsTest, DiscTakesTheIconsColourAndPlaceAndFlashesWhite) {
  // The disc takes the icon's position and colour and sits before the pointer in ObjectList.
  // Flash(2400) makes a blinking copy with green at 255, 12 blinks and delete-on-end. Only the
  // latest copy is held in MydummyImage, and only that copy goes with the disc's DeleteMe. The
  // first copy ends on its own at 2405 ms.
  auto icon = T_Objeto::CreateMe(120, 80, Picture(24, 24));
  icon->SetupColors(200, 60, 40);
  auto disc = T_Image_Whitecirclesmall1::createme(*icon);
  EXPECT_EQ(disc->ImagePath, "haterankicon1-wh.png");
  EXPECT_FLOAT_EQ(disc->X, 120.0f);
  EXPECT_FLOAT_EQ(disc->y, 80.0f);
  EXPECT_EQ(disc->C_red, 200);
  EXPECT_EQ(disc->C_Green, 60);
  EXPECT_EQ(disc->C_Blue, 40);
  EXPECT_EQ(ObjectList.Last(), pointer);
  EXPECT_TRUE(disc->InObjectList());

  auto first = disc->Flash(2400);
  auto second = disc->Flash(2400);  // replaces the reference; the first carries on
  EXPECT_EQ(disc->MydummyImage, second);
  EXPECT_EQ(second->C_Green, 255);
  EXPECT_EQ(second->CantidadBlinks, 12);
  EXPECT_EQ(second->FXDeleteOnEnd, 1);
  RunTo(100);
  EXPECT_TRUE(first->InObjectList());

  disc->DeleteMe();  // takes its current copy with it
  EXPECT_FALSE(disc->InObjectList());
  EXPECT_FALSE(second->InObjectList());
  RunTo(2405);
  EXPECT_FALSE(first->InObjectList());
}

// ---- Match light -----------------------------------------------------------

TEST_F(EffectsTest, MatchLightLivesItsDurationDividedByTheSpeedUp) {
  // The lifetime is the duration divided by the speed-up, in integers: 700 / 3 = 233. A speed-up
  // of 0 acts as 1. RunTo rounds 233 down to 230, and the step to 235 passes the lifetime and
  // removes the light.
  struct Case {
    int speedup, lifetime;
  } cases[] = {{1, 700}, {3, 233}, {0, 700}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speedup);
    const int t0 = platform::MilliSecs() - kStart;
    auto light = T_Fx_Matchlight1::CreateMe(300, 200, 700, c.speedup);
    EXPECT_EQ(light->MyTimer->Frequency, c.lifetime);
    RunTo(t0 + c.lifetime / 5 * 5);
    EXPECT_TRUE(light->InObjectList());
    Step();  // the first step after its lifetime
    EXPECT_FALSE(light->InObjectList());
  }
}

// With no speed-up given, CreateMe reads CurrentLevelSpeedup. Both the life timer and the
// animation get 700 / 3 = 233.
TEST_F(EffectsTest, MatchLightReadsTheLevelsSpeedUp) {
  CurrentLevelSpeedup = [] { return 3; };
  auto light = T_Fx_Matchlight1::CreateMe(300, 200, 700);
  EXPECT_EQ(light->MyTimer->Frequency, 233);
  EXPECT_EQ(light->animaciones->LastAnimation("")->durationtime, 233);
}

TEST_F(EffectsTest, MatchLightSwellsShrinksAndTurnsHalfACircle) {
  // The start angle is a whole number from the seeded random source, between 0 and 360. Over its
  // life the light turns linearly through 180°, so it has turned 45° at 250 ms and 144° at 800 ms.
  // The scale starts at 0.6, peaks at 1.7 at half time, and returns to 0.6 at the end.
  auto light = T_Fx_Matchlight1::CreateMe(300, 200, 1000, 1);
  const float start_angle = light->Angulo;
  EXPECT_GE(start_angle, 0.0f);
  EXPECT_LE(start_angle, 360.0f);
  EXPECT_EQ(start_angle, static_cast<float>(static_cast<int>(start_angle)));
  EXPECT_FLOAT_EQ(light->Escala, 0.6f);
  EXPECT_FLOAT_EQ(light->AlphaTransp, 0.9f);
  EXPECT_EQ(light->Blendmode, platform::kBlendLight);
  EXPECT_EQ(light->ImagePath, "matchlight1.png");
  EXPECT_EQ(ObjectList.Last(), pointer);

  struct Point {
    int t;
    float scale, turned;
  } points[] = {
      {250, 1.5625f, 45.0f}, {500, 1.7f, 90.0f}, {800, 1.2f, 144.0f}, {1000, 0.6f, 180.0f}};
  for (const auto& p : points) {
    RunTo(p.t);
    EXPECT_NEAR(light->Escala, p.scale, 1e-5f) << "at " << p.t;
    EXPECT_NEAR(light->Angulo - start_angle, p.turned, 1e-3f) << "at " << p.t;
    EXPECT_FLOAT_EQ(light->X, 300.0f);
    EXPECT_FLOAT_EQ(light->y, 200.0f);
  }
  Step();
  EXPECT_FALSE(light->InObjectList());
}

// Twenty lights of 233 ms, one per step, are all gone by 2000 ms. That leaves only the pointer and
// the original timer count.
TEST_F(EffectsTest, ManyMatchLightsComeAndGoWithoutGrowingTimerList) {
  const size_t before = TimerList.Count();
  for (int i = 0; i < 20; ++i) {
    T_Fx_Matchlight1::CreateMe(static_cast<float>(20 * i), 100, 700, 3);
    Step();
  }
  RunTo(2000);
  EXPECT_EQ(ObjectList.Count(), 1);  // only the pointer is left
  EXPECT_EQ(TimerList.Count(), before);
}

TEST_F(EffectsTest, LightsReadTheirPictureFromTheGameFolderOnce) {
  // The picture is read from the game folder on first use and kept. After the file is deleted, the
  // second light gets the same 16-pixel image.
  const std::string folder = ::testing::TempDir() + "effects_game/";
  ASSERT_TRUE(platform::CreateFolder(folder));
  const std::string saved = platform::GameFolder();
  platform::SetGameFolder(folder);
  ClearEffectPictures();
  ASSERT_TRUE(platform::Pixmap(16, 16, {255, 240, 200, 255}).SavePng(folder + "matchlight1.png"));

  auto first = T_Fx_Matchlight1::CreateMe(100, 100, 700, 1);
  ASSERT_TRUE(platform::DeleteFile(folder + "matchlight1.png"));
  auto second = T_Fx_Matchlight1::CreateMe(200, 100, 700, 1);
  EXPECT_EQ(second->My_Imagen, first->My_Imagen);
  EXPECT_EQ(second->My_Imagen->Width(), 16);
  EXPECT_EQ(second->ImagePath, "matchlight1.png");
  platform::SetGameFolder(saved);
}

// ---- Paper background ----------------------------------------------------------

TEST_F(EffectsTest, PaperIsCentredOnTheLogicalScreenUnderEverything) {
  // The paper's handle is at its centre, and it sits at (400, 300), the centre of an 800 × 600
  // logical screen. It is first in ObjectList, under every other object.
  auto paper = T_Fondo_Grafico::createme();
  EXPECT_FLOAT_EQ(paper->X, 400.0f);
  EXPECT_FLOAT_EQ(paper->y, 300.0f);
  EXPECT_EQ(ObjectList.First(), paper);
  EXPECT_EQ(paper->ImagePath, "fondopapel-4.png");
  ASSERT_NE(paper->My_Imagen, nullptr);
  EXPECT_FLOAT_EQ(paper->My_Imagen->HandleX(), 400.0f);
  EXPECT_FLOAT_EQ(paper->My_Imagen->HandleY(), 300.0f);
  EXPECT_EQ(paper->HasAppearance, 1);
}

}  // namespace
