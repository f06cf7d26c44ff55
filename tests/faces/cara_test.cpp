// Faces: random assembly with its proportions, mirrored left parts, resized
// mouth strips, the mouth mood from happiness, the range queries, the three
// expressions and the whole-face drawing of the mosaic.
#include "faces/cara.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "app/state_manager.h"
#include "core/random.h"
#include "core/timer.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace {

// Builds a solid-colour test image. With several frames, the pixmap is a horizontal strip of w×h
// cells. A single frame passes 0 for the cell size.
platform::ImagePtr Plain(int w, int h, int frames = 1) {
  return platform::Image::FromPixmap(platform::Pixmap(w * frames, h, {200, 100, 50, 255}),
                                     frames > 1 ? w : 0, frames > 1 ? h : 0, frames);
}

// The size of a picture of the game folder as drawn.
std::pair<int, int> FileSize(const std::string& file) {
  // Loads the unscaled file, so assembly checks can compare scaled part sizes with the source
  // picture.
  auto img = LoadGameImage(file);
  return {img->Width(), img->Height()};
}

class CaraTest : public ::testing::Test {
 protected:
  // Each test starts with cleared frame globals, a virtual clock at 1000 ms, the test game folder
  // and seed 777, so animations, timers and random assembly repeat exactly.
  void SetUp() override {
    ResetFrameGlobals();
    platform::UseVirtualClock(1000);
    platform::SetGameFolder(std::string(BROLM_TEST_GAME_DIR) + "/");
    SeedRnd(777);
  }
  void TearDown() override {
    ResetFrameGlobals();
    // Clearing the picture cache keeps images loaded by one test from reaching the next.
    ClearFacePictureCache();
    platform::UseRealClock();
  }
  static CaraPtr Face(float x = 300, float y = 220) {
    // Faces are built in this order: position, then colours, then random parts. The skin red of
    // 108 is checked later against the head and the blink tint.
    CaraPtr c = T_cara::createCara(x, y);
    c->SetupColors(108, 115, 255);
    c->CreateRandom();
    return c;
  }
};

// ---- Mouth mood -----------------------------------------------------------------

TEST_F(CaraTest, MouthMoodAndFrameFromHappiness) {
  auto boca = T_CaraParte_Boca::createBoca(0, 0);
  // The sad and happy images are four-frame strips; anger and surprise are single pictures.
  boca->UpdateImage(kBocaTriste, Plain(10, 5, 4));
  boca->UpdateImage(kBocaFeliz, Plain(10, 5, 4));
  boca->UpdateImage(kBocaEnojo, Plain(10, 5));
  boca->UpdateImage(kBocaSorpresa, Plain(4, 3));
  struct Case {
    int felicidad, maximo, mood, frame;
  };
  // The cases show that happiness at or above half the maximum picks the happy strip and below it
  // the sad one. The frame grows with distance from the middle, for example 87/100 → frame 3 and
  // 63/100 → frame 1. Out-of-range values (-6/26, 27/26, 400/8) stay at frame 3. 13/26 is exactly
  // half and gives happy frame 0.
  for (const Case& c :
       {Case{87, 100, kBocaFeliz, 3}, Case{86, 100, kBocaFeliz, 2}, Case{75, 100, kBocaFeliz, 2},
        Case{63, 100, kBocaFeliz, 1}, Case{50, 100, kBocaFeliz, 0}, Case{49, 100, kBocaTriste, 0},
        Case{38, 100, kBocaTriste, 0}, Case{37, 100, kBocaTriste, 1}, Case{25, 100, kBocaTriste, 1},
        Case{13, 100, kBocaTriste, 2}, Case{12, 100, kBocaTriste, 3}, Case{0, 26, kBocaTriste, 3},
        Case{-6, 26, kBocaTriste, 3}, Case{27, 26, kBocaFeliz, 3}, Case{400, 8, kBocaFeliz, 3},
        Case{13, 26, kBocaFeliz, 0}}) {
    boca->Mood_TristeFeliz(c.felicidad, c.maximo);
    EXPECT_EQ(boca->IndexActual, c.mood) << c.felicidad << "/" << c.maximo;
    EXPECT_EQ(boca->My_Frame, c.frame) << c.felicidad << "/" << c.maximo;
    // The drawn image must follow the chosen mood's entry in Array_Timagenes.
    EXPECT_EQ(boca->My_Imagen, boca->Array_Timagenes[static_cast<size_t>(c.mood)]);
  }
  // Switching to a single-picture mood resets the frame to 0. An unknown index such as 9 leaves
  // the current mood in place.
  boca->ChangeMyMood(kBocaEnojo);
  EXPECT_EQ(boca->My_Frame, 0);
  boca->ChangeMyMood(9);  // unknown moods are ignored
  EXPECT_EQ(boca->IndexActual, kBocaEnojo);
}

// ---- Range queries ----------------------------------------------------------------

TEST(CaraRangoTest, ZeroGivesMaxHundredGivesMinAndBeyondExtrapolates) {
  // CaraRango is linear from max at p = 0 to min at p = 100 and keeps going past 100. For example,
  // (10, 30, 150) → 10 + 20 × 1.5 = 40, and (100, 80, 255) → 100 − 20 × 2.55 = 49.
  struct Case {
    float max, min;
    int p;
    float want;
  };
  for (const Case& c : {Case{10, 30, 0, 10}, Case{10, 30, 100, 30}, Case{10, 30, 50, 20},
                        Case{10, 30, 150, 40}, Case{30, -30, 0, 30}, Case{30, -30, 100, -30},
                        Case{-30, 30, 100, 30}, Case{100, 80, 255, 49}}) {
    EXPECT_FLOAT_EQ(CaraRango(c.max, c.min, c.p), c.want);
  }
}

TEST_F(CaraTest, EyebrowRotationAndPartRanges) {
  CaraPtr c = Face();
  // The right brow turns from 30° to −30° as the value goes from 0 to 100, and the left brow turns
  // the opposite way. Distances and pupil positions take a part's Anim_Max at 0 and its Anim_Min
  // at 100.
  EXPECT_FLOAT_EQ(c->GetRotation_Ceja_Der(0), 30);
  EXPECT_FLOAT_EQ(c->GetRotation_Ceja_Der(100), -30);
  EXPECT_FLOAT_EQ(c->GetRotation_Ceja_Izk(0), -30);
  EXPECT_FLOAT_EQ(c->GetRotation_Ceja_Izk(100), 30);
  EXPECT_FLOAT_EQ(c->GetDistance_Cejas(0), c->Parte_Ceja->Anim_Max_y);
  EXPECT_FLOAT_EQ(c->GetDistance_Ceja_Izk(100), c->Parte_Ceja_izk->Anim_Min_y);
  EXPECT_FLOAT_EQ(c->GetPosition_Pupila_Der_x(0), c->Parte_Pupila->Anim_Max_x);
  EXPECT_FLOAT_EQ(c->GetPosition_Pupila_Izk_Y(100), c->Parte_Pupila_izk->Anim_Min_y);
  // Half way the pupils sit in the middle of their eye whites.
  EXPECT_NEAR(c->GetPosition_Pupila_Der_x(50), c->Parte_Globo->X, 0.5f);
  EXPECT_NEAR(c->GetPosition_Pupila_Izk_x(50), c->Parte_Globo_izk->X, 0.5f);
}

// ---- Assembly -----------------------------------------------------------------------

TEST_F(CaraTest, RandomAssemblyKeepsEveryProportion) {
  // Thirty seeds are tried. ObjectList is emptied each time, so parts from earlier faces do not
  // build up.
  for (int s = 1; s <= 30; ++s) {
    SeedRnd(s);
    ObjectList.Clear();
    CaraPtr c = Face(300, 220);
    SCOPED_TRACE("start value " + std::to_string(s));
    const auto [w0, h0] = FileSize(c->Parte_cabeza->ImagePath);
    const int hw = c->Parte_cabeza->ImageW(), hh = c->Parte_cabeza->ImageH();
    // The head is exactly a quarter wider than its file (80 → 100) and between a sixth and a
    // quarter taller.
    EXPECT_EQ(hw, w0 + w0 / 4);
    EXPECT_GE(hh, h0 + h0 / 6);
    EXPECT_LE(hh, h0 + h0 / 4);
    EXPECT_EQ(c->Parte_cabeza->C_red, 108);  // the skin colour

    // The hair is up to a fifth wider than the head and hh/1.7 tall, truncated. It sits hh/3 above
    // the face's y.
    EXPECT_GE(c->Parte_Pelo->ImageW(), hw);
    EXPECT_LE(c->Parte_Pelo->ImageW(), hw + hw / 5);
    EXPECT_EQ(c->Parte_Pelo->ImageH(), static_cast<int>(static_cast<float>(hh) / 1.7f));
    EXPECT_FLOAT_EQ(c->Parte_Pelo->y, 220.0f - static_cast<float>(hh / 3));
    EXPECT_GE(c->Parte_Pelo->C_red, 100);
    EXPECT_EQ(c->Parte_Ceja->C_red, c->C_Pelo_R);  // eyebrows share the hair colour

    // Each eye white is between hw/3 − hw/12 and hw/3 wide; its height has the same hw/12 slack
    // below hh/3. Both eyes share one file and one width and sit mirrored about x = 300.
    const int gw = c->Parte_Globo->ImageW(), gh = c->Parte_Globo->ImageH();
    EXPECT_LE(gw, hw / 3);
    EXPECT_GE(gw, hw / 3 - hw / 12);
    EXPECT_LE(gh, hh / 3);
    EXPECT_GE(gh, hh / 3 - hw / 12);
    EXPECT_EQ(c->Parte_Globo_izk->ImageW(), gw);
    EXPECT_EQ(c->Parte_Globo->ImagePath, c->Parte_Globo_izk->ImagePath);
    EXPECT_FLOAT_EQ(c->Parte_Globo->X - 300, 300 - c->Parte_Globo_izk->X);  // symmetric

    // The pupil is square, sized between gw/2.7 and gw/2.1. min and max keep the check valid
    // whichever bound comes out larger.
    const int ps = c->Parte_Pupila->ImageW();
    const int lo = static_cast<int>(static_cast<float>(gw) / 2.7f);
    const int hi = static_cast<int>(static_cast<float>(gw) / 2.1f);
    EXPECT_GE(ps, std::min(lo, hi));
    EXPECT_LE(ps, std::max(lo, hi));
    EXPECT_EQ(c->Parte_Pupila->ImageH(), ps);
    EXPECT_EQ(c->Parte_Pupila->ImagePath, "cara-pupila0.png");
    EXPECT_EQ(c->Parte_Pupila_izk->ImagePath, "cara-pupila0.png");

    // All four lids are as wide as the eye white and half its height, and they start at
    // Anim_Min_y.
    for (T_CaraParte* lid : {c->Parte_ParpadoSup.get(), c->Parte_ParpadoInf.get(),
                             c->Parte_ParpadoSup_izk.get(), c->Parte_ParpadoInf_izk.get()}) {
      EXPECT_EQ(lid->ImageW(), gw);
      EXPECT_EQ(lid->ImageH(), gh / 2);
      EXPECT_FLOAT_EQ(lid->y, lid->Anim_Min_y);  // eyes start fully open
    }

    EXPECT_EQ(c->Parte_NarizInf->ImageW(), gw);
    // The lower nose must lie between gh/3 and hh/4, in whichever order those fall.
    const int nlo = std::min(gh / 3, hh / 4), nhi = std::max(gh / 3, hh / 4);
    EXPECT_GE(c->Parte_NarizInf->ImageH(), nlo);  // a reversed range still holds
    EXPECT_LE(c->Parte_NarizInf->ImageH(), nhi);
    EXPECT_GE(c->Parte_NarizInf->y, 220);
    EXPECT_LE(c->Parte_NarizInf->y, 225);

    // The sad and happy mouth strips share one size and kBocaFrames frames. Anger keeps the width,
    // while surprise is a third as wide and half as tall. A new face starts on the sad mouth,
    // below a third of the half-head under y.
    const auto& boca = *c->Parte_Boca;
    const int mw = boca.Array_Timagenes[kBocaTriste]->Width();
    const int mh = boca.Array_Timagenes[kBocaTriste]->Height();
    EXPECT_GE(mw, hw / 3);
    EXPECT_LE(mw, hw / 3 + hw / 5);
    EXPECT_GE(mh, static_cast<int>(static_cast<float>(hh) / 5.5f));
    for (int m : {kBocaTriste, kBocaFeliz}) {
      EXPECT_EQ(boca.Array_Timagenes[m]->Frames(), kBocaFrames);
      EXPECT_EQ(boca.Array_Timagenes[m]->Width(), mw);
      EXPECT_EQ(boca.Array_Timagenes[m]->Height(), mh);
    }
    EXPECT_EQ(boca.Array_Timagenes[kBocaEnojo]->Width(), mw);
    EXPECT_EQ(boca.Array_Timagenes[kBocaSorpresa]->Width(), mw / 3);
    EXPECT_EQ(boca.Array_Timagenes[kBocaSorpresa]->Height(), mh / 2);
    EXPECT_EQ(boca.IndexActual, kBocaTriste);
    EXPECT_GT(boca.y, 220 + (hh / 2) / 3);
    // Every file of the mouth belongs to one set.
    const char set = boca.Array_FilesPngs[0][9];
    for (const std::string& f : boca.Array_FilesPngs) EXPECT_EQ(f[9], set) << f;
  }
}

TEST_F(CaraTest, LeftPartsAreTheRightOnesMirrored) {
  CaraPtr c = Face();
  struct Pair {
    T_CaraParte *right, *left;
  };
  for (const Pair& p : {Pair{c->Parte_ParpadoSup.get(), c->Parte_ParpadoSup_izk.get()},
                        Pair{c->Parte_ParpadoInf.get(), c->Parte_ParpadoInf_izk.get()},
                        Pair{c->Parte_Ceja.get(), c->Parte_Ceja_izk.get()}}) {
    // Each left part uses the right part's file, and its first frame equals that frame mirrored
    // pixel for pixel.
    EXPECT_EQ(p.right->ImagePath, p.left->ImagePath);
    const platform::Pixmap r = p.right->My_Imagen->FramePixels(0);
    const platform::Pixmap l = p.left->My_Imagen->FramePixels(0);
    ASSERT_EQ(r.Width(), l.Width());
    EXPECT_EQ(r.Mirrored().Data(), l.Data()) << p.right->ImagePath;
  }
}

TEST_F(CaraTest, EyebrowsMayRestAtDifferentHeights) {
  bool differ = false;
  // Seeds are tried until the two brows rest (Anim_Max_y) at different heights. Their raised
  // height (Anim_Min_y) must match on every seed.
  for (int s = 1; s <= 20 && !differ; ++s) {
    SeedRnd(s);
    CaraPtr c = Face();
    differ = c->Parte_Ceja->Anim_Max_y != c->Parte_Ceja_izk->Anim_Max_y;
    EXPECT_FLOAT_EQ(c->Parte_Ceja->Anim_Min_y, c->Parte_Ceja_izk->Anim_Min_y);
  }
  EXPECT_TRUE(differ);
}

TEST_F(CaraTest, ResizingAStripResizesEveryFrameAndKeepsTheHandle) {
  auto part = T_CaraParte::createCaraParte(10, 10);
  platform::Pixmap strip(40, 5);
  for (int f = 0; f < 4; ++f) {
    for (int y = 0; y < 5; ++y) {
      // Each 10×5 frame is filled with its own red value, 60 × f, so a mix-up between frames would
      // show in the colour.
      for (int x = 0; x < 10; ++x) strip.Set(f * 10 + x, y, {std::uint8_t(60 * f), 0, 0, 255});
    }
  }
  part->My_Imagen = platform::Image::FromPixmap(strip, 10, 5, 4);
  part->My_Imagen->SetHandle(3, 2);
  // The sizes 21.7 × 9.2 truncate to 21 × 9. The handle stays at x = 3, and each frame keeps its
  // own colour at (10, 4).
  part->ChangeProportions(21.7f, 9.2f, false, true);
  ASSERT_EQ(part->My_Imagen->Frames(), 4);
  EXPECT_EQ(part->ImageW(), 21);
  EXPECT_EQ(part->ImageH(), 9);
  EXPECT_FLOAT_EQ(part->My_Imagen->HandleX(), 3);
  for (int f = 0; f < 4; ++f) {
    EXPECT_EQ(part->My_Imagen->FramePixels(f).Get(10, 4).r, 60 * f) << "frame " << f;
  }
  // A single picture gets a new image with its handle in the middle.
  part->ChangeProportions(8, 6, true, false);
  // The handle 4, 3 is half of the new 8 × 6 size.
  EXPECT_EQ(part->My_Imagen->Frames(), 1);
  EXPECT_FLOAT_EQ(part->My_Imagen->HandleX(), 4);
  EXPECT_FLOAT_EQ(part->My_Imagen->HandleY(), 3);
}

// ---- Expressions ---------------------------------------------------------------------

TEST_F(CaraTest, HappinessExpressionMovesBrowsAndLids) {
  CaraPtr c = Face();
  // For happiness 76 with 20 and 26, the mouth turns happy at frame 2. The brow gets a 400 ms move
  // and the left upper lid a 500 ms move, both to integer-truncated targets; the brow keeps its X.
  c->Expresion_Felicidad(20, 26, 76);
  EXPECT_EQ(c->Parte_Boca->IndexActual, kBocaFeliz);
  EXPECT_EQ(c->Parte_Boca->My_Frame, 2);
  auto brow = c->Parte_Ceja->animaciones->LastAnimation();
  ASSERT_TRUE(brow);
  EXPECT_EQ(brow->durationtime, 400);
  EXPECT_FLOAT_EQ(brow->yDestino, static_cast<int>(c->GetDistance_Cejas(76)));
  EXPECT_FLOAT_EQ(brow->xDestino, static_cast<int>(c->Parte_Ceja->X));
  auto lid = c->Parte_ParpadoSup_izk->animaciones->LastAnimation();
  EXPECT_EQ(lid->durationtime, 500);
  EXPECT_FLOAT_EQ(lid->yDestino, static_cast<int>(c->GetPosition_ParpadoSup_Izk(76)));
  // Played out on the clock, the brow rotates to its 40 % angle.
  for (int t = 0; t < 100; ++t) {
    platform::AdvanceClock(5);
    TimerList.UpdateAll();
    ObjectList.ForEach([](const ObjetoPtr& o) { o->Update_Me(); });
  }
  EXPECT_NEAR(c->Parte_Ceja->Angulo, c->GetRotation_Ceja_Der(40), 0.01f);
  EXPECT_NEAR(c->Parte_Ceja->y, static_cast<int>(c->GetDistance_Cejas(76)), 0.01f);
}

TEST_F(CaraTest, MatchExpressionIsShortenedBySpeedUp) {
  CaraPtr c = Face();
  // With speed 3, the left brow moves in 133 ms. The right pupil gets two queued moves: to its 0
  // position in 66 ms, then back to 50 in 200 ms after a 333 ms delay.
  c->Expresion_Match(3, 3);
  EXPECT_EQ(c->Parte_Boca->IndexActual, kBocaSorpresa);
  auto brow = c->Parte_Ceja_izk->animaciones->LastAnimation();
  EXPECT_EQ(brow->durationtime, 133);
  EXPECT_FLOAT_EQ(brow->yDestino, static_cast<int>(c->GetDistance_Ceja_Izk(70)));
  auto& pupil = *c->Parte_Pupila->animaciones;
  ASSERT_EQ(pupil.AnimationList.size(), 2u);
  EXPECT_EQ(pupil.AnimationList[0]->durationtime, 66);
  EXPECT_FLOAT_EQ(pupil.AnimationList[0]->xDestino,
                  static_cast<int>(c->GetPosition_Pupila_Der_x(0)));
  EXPECT_EQ(pupil.AnimationList[1]->durationtime, 200);
  EXPECT_EQ(pupil.AnimationList[1]->DelayTime, 333);
  EXPECT_FLOAT_EQ(pupil.AnimationList[1]->xDestino,
                  static_cast<int>(c->GetPosition_Pupila_Der_x(50)));
}

TEST_F(CaraTest, EnvyExpressionMakesTheFacesLookAtEachOther) {
  // The envied face is lower on screen, so its pupils go to the 100 position while the envious
  // face's pupils go to 0. Only the envied face's upper lid moves, and the envious face's lower
  // lid moves.
  CaraPtr envied = Face(300, 330), envious = Face(300, 110);  // the envied one is lower
  T_cara::Expresion_Envidia(*envied, 330, *envious, 110);
  EXPECT_EQ(envied->Parte_Boca->IndexActual, kBocaSorpresa);
  EXPECT_EQ(envious->Parte_Boca->IndexActual, kBocaEnojo);
  auto look = [](T_CaraParte& p) { return p.animaciones->AnimationAtIndex(0)->yDestino; };
  EXPECT_FLOAT_EQ(look(*envied->Parte_Pupila),
                  static_cast<int>(envied->GetPosition_Pupila_Der_Y(100)));
  EXPECT_FLOAT_EQ(look(*envious->Parte_Pupila_izk),
                  static_cast<int>(envious->GetPosition_Pupila_Izk_Y(0)));
  EXPECT_FALSE(envied->Parte_ParpadoInf->animaciones->LastAnimation());
  EXPECT_TRUE(envied->Parte_ParpadoSup->animaciones->LastAnimation());
  EXPECT_TRUE(envious->Parte_ParpadoInf->animaciones->LastAnimation());
  // The envious pupils return to the middle after a 3000 ms delay, over 600 ms.
  auto back = envious->Parte_Pupila->animaciones->LastAnimation();
  EXPECT_EQ(back->DelayTime, 3000);
  EXPECT_EQ(back->durationtime, 600);
  EXPECT_FLOAT_EQ(back->yDestino, static_cast<int>(envious->GetPosition_Pupila_Der_Y(50)));
}

// ---- Life between expressions ----------------------------------------------------

class CaraVidaTest : public CaraTest {
 protected:
  // StoreOldProperties is called before Update_Me on every object, matching the order of a real
  // frame.
  static void Step() {
    platform::AdvanceClock(5);
    TimerList.UpdateAll();
    ObjectList.ForEach([](const ObjetoPtr& o) {
      o->StoreOldProperties();
      o->Update_Me();
    });
  }
  static int Now() { return platform::MilliSecs(); }
  // Still: no blink or glance under way, every eye part where it rests.
  static void ExpectOpenEyes(const T_cara& c) {
    EXPECT_FALSE(c.Parpadeando());
    EXPECT_FALSE(c.MirandoAlLado());
    for (const T_CaraParte* g : {c.Parte_Globo.get(), c.Parte_Globo_izk.get()}) {
      EXPECT_EQ(std::make_tuple(g->C_red, g->C_Green, g->C_Blue), std::make_tuple(255, 255, 255));
    }
    EXPECT_FLOAT_EQ(c.Parte_Pupila->AlphaTransp, 1);
    EXPECT_FLOAT_EQ(c.Parte_Pupila_izk->AlphaTransp, 1);
  }
};

TEST_F(CaraVidaTest, AnIdleFaceBlinksWithinSixSecondsAndGlancesAside) {
  CaraPtr c = Face();
  const float open = c->Parte_ParpadoSup->y, openIzk = c->Parte_ParpadoSup_izk->y;
  const float pupil = c->Parte_Pupila->X;
  const int t0 = Now();
  int blinkAt = -1, blinkEnd = -1, glanceAt = -1, glanceEnd = -1;
  // A larger y is a lower lid, so lowest is tracked with max. The eye-white tint is tracked as its
  // smallest red value.
  float lowest = open, widest = 0, faintest = 1;
  int tint = 255;
  // The loop stops at 14 s or once both a blink and a glance have finished.
  while (Now() < t0 + 14000 && (blinkEnd < 0 || glanceEnd < 0)) {
    Step();
    if (c->Parpadeando() && blinkAt < 0) blinkAt = Now();
    if (blinkAt >= 0 && blinkEnd < 0) {
      if (!c->Parpadeando()) {
        blinkEnd = Now();
        EXPECT_FLOAT_EQ(c->Parte_ParpadoSup->y, open);
        EXPECT_FLOAT_EQ(c->Parte_ParpadoSup_izk->y, openIzk);
        ExpectOpenEyes(*c);
      }
      lowest = std::max(lowest, c->Parte_ParpadoSup->y);
      faintest = std::min(faintest, c->Parte_Pupila->AlphaTransp);
      tint = std::min(tint, c->Parte_Globo->C_red);
    }
    if (c->MirandoAlLado() && glanceAt < 0) glanceAt = Now();
    if (glanceAt >= 0 && glanceEnd < 0) {
      widest = std::max(widest, std::abs(c->Parte_Pupila->X - pupil));
      if (!c->MirandoAlLado()) {
        glanceEnd = Now();
        EXPECT_FLOAT_EQ(c->Parte_Pupila->X, pupil);
      }
    }
  }
  ASSERT_GE(blinkAt, 0);
  // The blink must start within 6 s and last kParpadeoMs within 10 ms.
  EXPECT_LE(blinkAt - t0, 6000);
  EXPECT_NEAR(blinkEnd - blinkAt, T_cara::kParpadeoMs, 10);
  // Closed: the upper lid came down onto the lower one, the eye under it.
  EXPECT_GT(lowest, open + 0.6f * (c->Parte_ParpadoInf->y - open) - 1);
  EXPECT_FLOAT_EQ(faintest, 0);
  EXPECT_EQ(tint, c->C_red);
  // A glance: the pupils a few pixels aside for about a second, and back.
  ASSERT_GE(glanceEnd, 0);
  // The glance moves the pupils 1 to 4 px for 1 to 1.6 s, then returns them exactly.
  EXPECT_GE(widest, 1);
  EXPECT_LE(widest, 4);
  EXPECT_GE(glanceEnd - glanceAt, 1000);
  EXPECT_LE(glanceEnd - glanceAt, 1600);
}

TEST_F(CaraVidaTest, NeighboursDoNotBlinkInStep) {
  std::vector<CaraPtr> faces;
  // Five faces are placed 110 px apart and watched for 20 s.
  for (int i = 1; i <= 5; ++i) faces.push_back(Face(300, 110.0f * static_cast<float>(i)));
  std::vector<std::vector<int>> blinks(faces.size());
  const int t0 = Now();
  while (Now() < t0 + 20000) {
    Step();
    for (size_t i = 0; i < faces.size(); ++i) {
      // A new blink is counted only when more than 200 ms have passed since the last one counted,
      // so one long blink is not counted on every step.
      if (faces[i]->Parpadeando() && (blinks[i].empty() || blinks[i].back() < Now() - 200)) {
        blinks[i].push_back(Now());
      }
    }
  }
  for (size_t i = 0; i < faces.size(); ++i) {
    // Each face blinks at least three times, and no two faces share the same list of blink times.
    EXPECT_GE(blinks[i].size(), 3u) << "face " << i;  // every 2 to 6 s
    for (size_t j = 0; j < i; ++j) EXPECT_NE(blinks[i], blinks[j]) << i << " and " << j;
  }
}

TEST_F(CaraVidaTest, AnExpressionIsNeverInterrupted) {
  CaraPtr c = Face(300, 330), other = Face(300, 110);
  const float open = c->Parte_ParpadoSup->y;
  // An expression that begins halfway through a blink ends the blink first
  // and starts from the open eye.
  const int start = Now();
  while (!(c->Parpadeando() && c->Parte_ParpadoSup->y > open + 2) && Now() < start + 7000) Step();
  ASSERT_TRUE(c->Parpadeando());
  c->Expresion_Felicidad(20, 26, 76);
  ExpectOpenEyes(*c);
  auto lid = c->Parte_ParpadoSup->animaciones->AnimationAtIndex(0);
  ASSERT_TRUE(lid);
  // The lid move starts from the open y, truncated to int, not from the half-closed lid.
  EXPECT_FLOAT_EQ(lid->yOrigen, static_cast<int>(open));
  // The envy reaction holds the faces for over three seconds: no blink and
  // no glance while any part still plays a queued move, and the moves end
  // where the expression sent them.
  T_cara::Expresion_Envidia(*c, 330, *other, 110);
  const float target = c->Parte_Pupila->animaciones->LastAnimation()->yDestino;
  const int t0 = Now();
  // The loop runs while either face is in an expression, checking that its eyes stay open. The
  // ASSERT stops a loop that never ends after 10 s.
  while (c->EnExpresion() || other->EnExpresion()) {
    Step();
    for (const CaraPtr& f : {c, other}) {
      if (f->EnExpresion()) ExpectOpenEyes(*f);
    }
    ASSERT_LT(Now(), t0 + 10000);
  }
  EXPECT_GT(Now() - t0, 3000);
  EXPECT_FLOAT_EQ(c->Parte_Pupila->y, target);
  // At the end, the pupil sits at its queued target and the upper lid at its 100 position.
  EXPECT_FLOAT_EQ(c->Parte_ParpadoSup->y, static_cast<int>(c->GetPosition_ParpadoSup_Der(100)));
  // Afterwards the face comes alive again.
  const int t1 = Now();
  while (!c->Parpadeando() && Now() < t1 + 6000) Step();
  EXPECT_TRUE(c->Parpadeando());
}

// ---- Whole-face drawing ------------------------------------------------------------

TEST_F(CaraTest, CentredHandlesKeepEveryPartWhereItWas) {
  CaraPtr c = Face(300, 220);
  // The brow is turned by 12° before recentring, so the test can check that the angle is kept in
  // OldAngulo.
  c->Parte_Ceja->NewAngulo(12);
  std::vector<std::pair<float, float>> corners;
  for (T_CaraParte* p : c->Parts()) {
    // Each part's top-left corner is recorded as its position minus its handle.
    corners.emplace_back(p->X - p->My_Imagen->HandleX(), p->y - p->My_Imagen->HandleY());
  }
  c->CenterAllPartsHandles();
  EXPECT_FLOAT_EQ(c->Parte_Ceja->Angulo, 0);
  EXPECT_FLOAT_EQ(c->Parte_Ceja->OldAngulo, 12);
  // PlaceAllParts moves every part to x = 300 and shifts nothing on screen, since every corner
  // must stay where it was.
  c->PlaceAllParts();
  size_t i = 0;
  for (T_CaraParte* p : c->Parts()) {
    EXPECT_FLOAT_EQ(p->X, 300);
    EXPECT_NEAR(p->X - p->My_Imagen->HandleX(), corners[i].first, 0.01f) << p->ImagePath;
    EXPECT_NEAR(p->y - p->My_Imagen->HandleY(), corners[i].second, 0.01f) << p->ImagePath;
    ++i;
  }
  const float bx = c->Parte_Ceja->X, hx = c->Parte_Ceja->oldHandle_X;
  // Drawing at 0.5 leaves Escala at 1 but moves the brow by a quarter of its old handle.
  // RestoreCejasHandles then moves it back by the whole handle.
  c->DrawAllParts(0.5f);
  for (T_CaraParte* p : c->Parts()) EXPECT_FLOAT_EQ(p->Escala, 1);
  EXPECT_FLOAT_EQ(c->Parte_Ceja->X, bx + hx * 0.25f);
  c->ClearAllPartsAnims();
  c->RestoreCejasHandles();
  EXPECT_FLOAT_EQ(c->Parte_Ceja->X, bx + hx * 0.25f - hx);
}

TEST_F(CaraTest, DeletingTheFaceRemovesItsParts) {
  CaraPtr c = Face();
  const int before = ObjectList.Count();
  // The face and its fourteen parts make 15 objects, and DeleteMe removes all of them.
  EXPECT_EQ(before, 15);  // the face and its fourteen parts
  c->DeleteMe();
  EXPECT_EQ(ObjectList.Count(), 0);
}

}  // namespace
