// Sprite animations and the animation manager, played on the virtual clock in
// fixed steps of 5 ms the way the game's states play them.
#include "render/animation.h"

#include <gtest/gtest.h>

#include <string>

#include "app/state_manager.h"
#include "core/timer.h"
#include "platform/clock.h"

namespace {

// A start far from 0 separates elapsed time from absolute clock readings. The expected timer
// activation times below include it.
constexpr int kStart = 10000;  // a clock that does not start at 0

// Each test gets fresh frame globals, a virtual clock at kStart, and one animated object at (100,
// 100). The tests fill that object's animation manager.
class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFrameGlobals();
    platform::UseVirtualClock(kStart);
    obj = std::make_shared<T_ObjetoAnimado>();
    obj->X = 100.0f;
    obj->y = 100.0f;
  }
  void TearDown() override {
    obj.reset();
    ResetFrameGlobals();
    platform::UseRealClock();
  }

  // One fixed step: time moves, timers tick, then the object updates.
  void Step(int ms = 5) {
    platform::AdvanceClock(ms);
    TimerList.UpdateAll();
    obj->StoreOldProperties();
    obj->Update_Me();
  }
  // Steps until the clock reads kStart + t (t a multiple of 5).
  void RunTo(int t) {
    while (platform::MilliSecs() < kStart + t) Step();
  }
  T_AnimationManager& anims() { return *obj->animaciones; }

  std::shared_ptr<T_ObjetoAnimado> obj;
};

// AtoB moves linearly: 100 + (300 − 100) × 500 / 1000 = 200 at half time. At 1000 ms it lands
// exactly on 300 and the manager reports IsEmpty.
TEST_F(AnimationTest, StraightMoveIsHalfWayAtHalfTimeAndEndsExactlyOnItsDestination) {
  anims().NewAnimation("AtoB", 100, 100, 300, 100, 1000);
  RunTo(500);
  EXPECT_FLOAT_EQ(obj->X, 200.0f);
  EXPECT_FLOAT_EQ(obj->y, 100.0f);
  EXPECT_EQ(anims().IsEmpty, 0);

  RunTo(1000);
  EXPECT_EQ(obj->X, 300.0f);
  EXPECT_EQ(obj->y, 100.0f);
  EXPECT_EQ(anims().IsEmpty, 1);

  RunTo(1200);  // the object keeps the last values written to it
  EXPECT_EQ(obj->X, 300.0f);
}

// At 500 ms of 1000, position and scale lag one step in their old* copies: oldX is 495, and
// OldEscala is below 1.5. Angle (45, half of 90) and alpha (1 → 0.5 at half, 0.75) have old values
// equal to their current ones.
TEST_F(AnimationTest, MovesAreBlendedButKeyframedRotationAndAlphaAreNot) {
  auto a = anims().NewAnimation("AtoB", 0, 0, 1000, 0, 1000);
  a->SetScaletrails(2.0f, 100.0f, "");
  a->SetRotationTrails(90.0f, 100.0f, "");
  a->SetAlphaBlinkTrails(0.5f, 100.0f, "");
  RunTo(500);
  EXPECT_FLOAT_EQ(obj->oldX, 495.0f);
  EXPECT_FLOAT_EQ(obj->X, 500.0f);
  EXPECT_FLOAT_EQ(obj->Escala, 1.5f);
  EXPECT_LT(obj->OldEscala, obj->Escala);
  EXPECT_FLOAT_EQ(obj->Angulo, 45.0f);
  EXPECT_EQ(obj->OldAngulo, obj->Angulo);
  EXPECT_FLOAT_EQ(obj->AlphaTransp, 0.75f);
  EXPECT_EQ(obj->OldAlphaTransp, obj->AlphaTransp);
}

// DoBias rewrites p in place, so each row works on a copy. biasin gives p³ (0.5 → 0.125) and
// biasout gives 1 − (1 − p)³ (0.875). "" and "linear" leave p unchanged. biasboth gives 0.5 at
// half and 0.14644661 at a quarter, which equals (1 − cos(π/4)) / 2.
TEST(Easing, ValuesAtHalfAndAtTheEnds) {
  T_Animation_Quiet a;  // k = 3
  struct Case {
    const char* bias;
    float p, expected;
  } cases[] = {
      {"biasin", 0.5f, 0.125f}, {"biasout", 0.5f, 0.875f},
      {"biasboth", 0.5f, 0.5f}, {"", 0.5f, 0.5f},
      {"linear", 0.3f, 0.3f},   {"biasin", 1.0f, 1.0f},
      {"biasout", 1.0f, 1.0f},  {"biasboth", 1.0f, 1.0f},
      {"biasout", 0.0f, 0.0f},  {"biasboth", 0.25f, 0.14644661f},
  };
  for (const auto& c : cases) {
    float p = c.p;
    a.DoBias(p, c.bias);
    EXPECT_FLOAT_EQ(p, c.expected) << c.bias << " at " << c.p;
  }
}

// Each bias resets the globals and clock and builds a new object, so the runs share no state. At
// half time the move is 100 + 200 × 0.125 = 125 for biasin, 100 + 200 × 0.875 = 275 for biasout,
// and 200 for biasboth.
TEST_F(AnimationTest, EasingShapesTheMoveAndItStillEndsOnTime) {
  for (const char* bias : {"biasin", "biasout", "biasboth"}) {
    SCOPED_TRACE(bias);
    ResetFrameGlobals();
    platform::UseVirtualClock(kStart);
    obj = std::make_shared<T_ObjetoAnimado>();
    anims().NewAnimation("AtoB", 100, 100, 300, 100, 1000, bias);
    RunTo(500);
    const float expected = std::string(bias) == "biasin"    ? 125.0f
                           : std::string(bias) == "biasout" ? 275.0f
                                                            : 200.0f;
    EXPECT_NEAR(obj->X, expected, 1e-3f);
    RunTo(1000);
    EXPECT_EQ(obj->X, 300.0f);
    EXPECT_EQ(anims().IsEmpty, 1);
  }
}

// EscalaOrigen is taken from the object's scale, 1.0. Keyframes put 2.0 at 50% and 1.0 at 100%. At
// 250 ms the scale is half-way through the first segment, 1 + (2 − 1) × 0.5 = 1.5, and at 750 ms
// it is half-way back.
TEST_F(AnimationTest, ScaleKeyframesInterpolateFromTheObjectsScale) {
  auto a = anims().NewAnimation("Quiet", 0, 0, 0, 0, 1000);
  a->SetScaletrails(2.0f, 50.0f, "");
  a->SetScaletrails(1.0f, 100.0f, "");
  EXPECT_FLOAT_EQ(a->EscalaOrigen, 1.0f);
  RunTo(250);
  EXPECT_FLOAT_EQ(obj->Escala, 1.5f);
  RunTo(500);
  EXPECT_FLOAT_EQ(obj->Escala, 2.0f);
  RunTo(750);
  EXPECT_FLOAT_EQ(obj->Escala, 1.5f);
  RunTo(1000);
  EXPECT_FLOAT_EQ(obj->Escala, 1.0f);
  EXPECT_EQ(anims().IsEmpty, 1);
}

// Each segment's bias applies to progress within that segment. At 250 ms the first segment is at
// 0.5, eased by biasin from 0 to 100. At 750 ms the second segment is at 0.5, eased by biasout
// from 100 to 200.
TEST_F(AnimationTest, KeyframeEasingAppliesPerSegment) {
  auto a = anims().NewAnimation("Quiet", 0, 0, 0, 0, 1000);
  a->SetRotationTrails(100.0f, 50.0f, "biasin");
  a->SetRotationTrails(200.0f, 100.0f, "biasout");
  RunTo(250);
  EXPECT_FLOAT_EQ(obj->Angulo, 12.5f);  // 100 × 0.5³
  RunTo(750);
  EXPECT_FLOAT_EQ(obj->Angulo, 187.5f);  // 100 + 100 × (1 − 0.5³)
}

// Four keyframes go evenly at 25%, 50%, 75% and 100% of the duration. Their values alternate,
// starting near transparent at 0.0001. Slot 4 stays 0, and AlphablinkFinished 0 marks the blink as
// active. At 125 ms (12.5%) alpha is half-way from 1 to 0.0001, about 0.5.
TEST_F(AnimationTest, BlinkSequenceSpreadsAlternatingAlphaKeyframes) {
  auto a = anims().NewAnimation("Quiet", 0, 0, 0, 0, 1000);
  a->SetBlinkSequence(4, "");
  const float positions[] = {25.0f, 50.0f, 75.0f, 100.0f};
  const float values[] = {0.0001f, 1.0f, 0.0001f, 1.0f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(a->Arr_trailpositionsAlphablink[i], positions[i]);
    EXPECT_FLOAT_EQ(a->Arr_trailposAlphablink[i], values[i]);
    EXPECT_EQ(a->Arr_trailBiasesAlphablink[i], "");
  }
  EXPECT_EQ(a->Arr_trailpositionsAlphablink[4], 0.0f);
  EXPECT_EQ(a->AlphablinkFinished, 0);

  RunTo(125);
  EXPECT_NEAR(obj->AlphaTransp, 0.5f, 1e-4f);
  RunTo(250);
  EXPECT_NEAR(obj->AlphaTransp, 0.0001f, 1e-6f);
  RunTo(500);
  EXPECT_FLOAT_EQ(obj->AlphaTransp, 1.0f);
  RunTo(1000);
  EXPECT_FLOAT_EQ(obj->AlphaTransp, 1.0f);
}

// Scale and rotation hold 10 keyframes and blink holds 50. The 11th add returns false. For 60
// blinks only the first 50 positions are kept, the 50th at 100 × 50 / 60 ≈ 83.3%, and the now-full
// alpha array rejects SetAlphaBlinkTrails. The positions i × 9 put the 10th keyframe at 90%.
TEST_F(AnimationTest, KeyframesBeyondCapacityAreIgnored) {
  auto a = anims().NewAnimation("Quiet", 0, 0, 0, 0, 1000);
  for (int i = 1; i <= 11; ++i) {
    EXPECT_EQ(a->SetScaletrails(static_cast<float>(i), static_cast<float>(i) * 9.0f, ""), i <= 10);
    EXPECT_EQ(a->SetRotationTrails(static_cast<float>(i), static_cast<float>(i) * 9.0f, ""),
              i <= 10);
  }
  a->SetBlinkSequence(60, "biasboth");  // only the first 50 fit
  EXPECT_FLOAT_EQ(a->Arr_trailpositionsAlphablink[49], 100.0f * 50.0f / 60.0f);
  EXPECT_FALSE(a->SetAlphaBlinkTrails(0.5f, 100.0f, ""));
  EXPECT_FLOAT_EQ(a->Arr_trailposScale[9], 10.0f);
  EXPECT_FLOAT_EQ(a->Arr_trailpositionsRotations[9], 90.0f);

  // Playing full arrays never reads past them.
  RunTo(1005);
  EXPECT_FLOAT_EQ(obj->Escala, 10.0f);
  EXPECT_EQ(a->ScalingFinished, 1);
  EXPECT_EQ(a->RotationsFinished, 1);
  EXPECT_EQ(a->AlphablinkFinished, 1);
}

// Positions must be above 0 and at most 100, so 0, −10 and 120 are rejected. With nothing stored,
// ScalingFinished stays 1.
TEST_F(AnimationTest, KeyframesWithAPositionOutsideTheProgressAreIgnored) {
  auto a = anims().NewAnimation("Quiet", 0, 0, 0, 0, 1000);
  EXPECT_FALSE(a->SetScaletrails(2.0f, 0.0f, ""));
  EXPECT_FALSE(a->SetScaletrails(2.0f, -10.0f, ""));
  EXPECT_FALSE(a->SetScaletrails(2.0f, 120.0f, ""));
  EXPECT_EQ(a->ScalingFinished, 1);
  // A value of exactly 0 stays in its own slot.
  EXPECT_TRUE(a->SetAlphaBlinkTrails(0.0f, 50.0f, ""));
  EXPECT_TRUE(a->SetAlphaBlinkTrails(1.0f, 100.0f, ""));
  EXPECT_FLOAT_EQ(a->Arr_trailposAlphablink[0], 0.0f);
  EXPECT_FLOAT_EQ(a->Arr_trailposAlphablink[1], 1.0f);
  RunTo(500);
  EXPECT_FLOAT_EQ(obj->AlphaTransp, 0.0f);
}

// The final argument 1 makes the animation continue. Its origin becomes the previous destination
// (100, 0), and 999, 999 is ignored. It is timed from the end of the first animation, so at 200 ms
// it is half-way through 200 ms: y = 0 + 200 × 0.5 = 100.
TEST_F(AnimationTest, ChainedMoveContinuesFromThePreviousDestinationAndCountsFromItsEnd) {
  anims().NewAnimation("AtoB", 0, 0, 100, 0, 100);
  auto second = anims().NewAnimation("AtoB", 999, 999, 100, 200, 200, "", 0, 0, 0, 0, 0, 0, 1);
  EXPECT_FLOAT_EQ(second->xOrigen, 100.0f);
  EXPECT_FLOAT_EQ(second->yOrigen, 0.0f);
  EXPECT_EQ(anims().AnimationList.size(), 2u);

  RunTo(100);  // the first one ends on this step; the second starts counting now
  EXPECT_EQ(anims().ActualAnimation, second);
  EXPECT_EQ(second->MyTimer->ActivationTime, kStart + 100);
  RunTo(200);
  EXPECT_FLOAT_EQ(obj->X, 100.0f);
  EXPECT_FLOAT_EQ(obj->y, 100.0f);
  RunTo(300);
  EXPECT_FLOAT_EQ(obj->y, 200.0f);
  EXPECT_EQ(anims().IsEmpty, 1);
}

// Without continuation, the second move starts from its own origin: 5 ms into 500 → 600 over 100
// ms gives 505.
TEST_F(AnimationTest, WithoutContinuationTheNextMoveStartsFromItsOwnOrigin) {
  anims().NewAnimation("AtoB", 0, 0, 100, 0, 100);
  anims().NewAnimation("AtoB", 500, 500, 600, 500, 100);
  RunTo(105);
  EXPECT_FLOAT_EQ(obj->X, 505.0f);
  EXPECT_FLOAT_EQ(obj->y, 500.0f);
}

// A continuing Quiet takes the previous destination (40, 60) as its own and holds the object
// there. Its scale keyframe of 3 at 100% ends at 100 + 400 = 500 ms.
TEST_F(AnimationTest, QuietContinuationHoldsThePreviousDestinationWhileItsKeyframesPlay) {
  anims().NewAnimation("AtoB", 0, 0, 40, 60, 100);
  auto quiet = anims().NewAnimation("Quiet", 0, 0, 0, 0, 400, "", 0, 0, 0, 0, 0, 0, 1);
  EXPECT_FLOAT_EQ(quiet->xDestino, 40.0f);
  EXPECT_FLOAT_EQ(quiet->yDestino, 60.0f);
  anims().LastAnimation("")->SetScaletrails(3.0f, 100.0f, "");
  RunTo(100);
  EXPECT_EQ(anims().ActualAnimation, quiet);
  for (int t : {200, 300, 500}) {
    RunTo(t);
    EXPECT_FLOAT_EQ(obj->X, 40.0f);
    EXPECT_FLOAT_EQ(obj->y, 60.0f);
  }
  EXPECT_FLOAT_EQ(obj->Escala, 3.0f);
  EXPECT_EQ(anims().IsEmpty, 1);
}

// An AtoB with no distance to cover finishes on its first step despite its 1000 ms duration. The
// scale keyframe advanced by only 5 / 1000 of 1 → 2 (1.005) and then stays frozen.
TEST_F(AnimationTest, ZeroLengthMoveFinishesOnItsFirstStep) {
  auto a = anims().NewAnimation("AtoB", 50, 50, 50, 50, 1000);
  a->SetScaletrails(2.0f, 100.0f, "");
  Step();
  EXPECT_EQ(a->Finished(), 1);
  EXPECT_EQ(anims().IsEmpty, 1);
  EXPECT_FLOAT_EQ(obj->Escala, 1.005f);  // the keyframe played that one step
  RunTo(500);
  EXPECT_FLOAT_EQ(obj->Escala, 1.005f);
}

// With a duration of 0, the object lands on the destination on the first step. The curve's control
// points play no part.
TEST_F(AnimationTest, ZeroDurationFinishesAtOnceOnItsDestination) {
  auto a = anims().NewAnimation("AtoBezier", 0, 0, 80, 90, 0, "", 10, 10, 20, 20);
  Step();
  EXPECT_FLOAT_EQ(obj->X, 80.0f);
  EXPECT_FLOAT_EQ(obj->y, 90.0f);
  EXPECT_EQ(anims().IsEmpty, 1);
}

// The cubic runs over (0,0), (0,300), (300,300) and (300,0). At t = 0.5 the weights are 1/8, 3/8,
// 3/8 and 1/8. That gives x = 3/8 × 300 + 1/8 × 300 = 150 and y = 3/8 × 300 + 3/8 × 300 = 225. The
// last argument 1 turns Trace on.
TEST_F(AnimationTest, BezierFollowsTheCubicCurveAndTracesWithoutGraphics) {
  auto a = anims().NewAnimation("AtoBezier", 0, 0, 300, 0, 1000, "", 0, 300, 300, 300, 1);
  auto* b = dynamic_cast<T_Animation_AtoBezier*>(a.get());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Trace, 1);
  RunTo(500);
  EXPECT_FLOAT_EQ(obj->X, 150.0f);
  EXPECT_FLOAT_EQ(obj->y, 225.0f);
  RunTo(1000);
  EXPECT_FLOAT_EQ(obj->X, 300.0f);
  EXPECT_NEAR(obj->y, 0.0f, 1e-4f);
  EXPECT_EQ(anims().IsEmpty, 1);
}

// The move starts at 55 ms, the first step after its 50 ms delay timer ticks, and jumps X to its
// origin 0. It then counts from 55: at 105 ms X = 100 × 50 / 100 = 50. DelayTimer is cleared once
// used.
TEST_F(AnimationTest, DelayedAnimationWaitsForItsTimerAndThenCountsFromThere) {
  anims().NewAnimation("AtoB", 0, 0, 100, 0, 100, "", 0, 0, 0, 0, 0, 50);
  obj->X = 7.0f;
  RunTo(50);
  EXPECT_FLOAT_EQ(obj->X, 7.0f);  // the delay timer ticks only after 50 ms have passed
  RunTo(55);
  EXPECT_FLOAT_EQ(obj->X, 0.0f);  // started on this step
  RunTo(105);
  EXPECT_FLOAT_EQ(obj->X, 50.0f);
  EXPECT_EQ(anims().ActualAnimation->DelayTimer, nullptr);
}

// The delay only ends when its timer ticks, and timers tick only in TimerList.UpdateAll. So here
// the move never starts.
TEST_F(AnimationTest, DelayNeverEndsWhereTimersDoNotTick) {
  anims().NewAnimation("AtoB", 0, 0, 100, 0, 100, "", 0, 0, 0, 0, 0, 50);
  obj->X = 7.0f;
  for (int i = 0; i < 100; ++i) {
    platform::AdvanceClock(5);
    obj->Update_Me();  // no TimerList.UpdateAll(): a main-menu step
  }
  EXPECT_FLOAT_EQ(obj->X, 7.0f);
}

// The first animation adds one timer. The second, with a 20 ms delay, adds its own timer plus a
// delay timer, giving 3 in all. Both finishing and ClearAnims must return TimerList to its
// previous size.
TEST_F(AnimationTest, FinishedAndClearedChainsTakeTheirTimersOutOfTimerList) {
  const size_t before = TimerList.Count();
  anims().NewAnimation("AtoB", 0, 0, 10, 0, 50);
  anims().NewAnimation("AtoB", 0, 0, 10, 0, 50, "", 0, 0, 0, 0, 0, 20, 1);
  EXPECT_EQ(TimerList.Count(), before + 3);
  RunTo(300);
  EXPECT_EQ(anims().IsEmpty, 1);
  EXPECT_EQ(TimerList.Count(), before);

  anims().NewAnimation("AtoB", 0, 0, 10, 0, 50);
  anims().NewAnimation("Quiet", 0, 0, 10, 0, 50);
  anims().ClearAnims();
  EXPECT_EQ(anims().IsEmpty, 1);
  EXPECT_EQ(anims().LastAnimation(""), nullptr);
  EXPECT_EQ(TimerList.Count(), before);
  Step();  // an empty manager does nothing
}

// Continuation with nothing to continue from keeps the given origin 20. The new animation becomes
// both first and playing. Started at 50 ms, at 100 ms it is 20 + 20 × 0.5 = 30.
TEST_F(AnimationTest, ANewChainStartsAfterTheLastOneEnded) {
  anims().NewAnimation("AtoB", 0, 0, 10, 0, 50);
  RunTo(50);
  ASSERT_EQ(anims().IsEmpty, 1);
  auto a = anims().NewAnimation("AtoB", 20, 0, 40, 0, 100, "", 0, 0, 0, 0, 0, 0, 1);
  EXPECT_EQ(anims().FirstAnimation, a);
  EXPECT_EQ(anims().ActualAnimation, a);
  EXPECT_FLOAT_EQ(a->xOrigen, 20.0f);  // nothing to continue from
  RunTo(100);
  EXPECT_FLOAT_EQ(obj->X, 30.0f);
}

// AnimationAtIndex counts from 0 and returns nullptr outside the list. Deleting the playing
// animation makes the next one both first and playing, timed from that moment. At 100 ms it is 50
// ms into 200 → 300, which gives 250.
TEST_F(AnimationTest, DeletingThePlayingAnimationHandsOverToTheNext) {
  auto first = anims().NewAnimation("AtoB", 0, 0, 100, 0, 100);
  auto second = anims().NewAnimation("AtoB", 200, 0, 300, 0, 100);
  EXPECT_EQ(anims().AnimationAtIndex(1), second);
  EXPECT_EQ(anims().AnimationAtIndex(2), nullptr);
  EXPECT_EQ(anims().AnimationAtIndex(-1), nullptr);
  RunTo(50);
  anims().DelAnim(first);
  EXPECT_EQ(anims().ActualAnimation, second);
  EXPECT_EQ(anims().FirstAnimation, second);
  RunTo(100);
  EXPECT_FLOAT_EQ(obj->X, 250.0f);
  anims().DelAnim(second);
  EXPECT_EQ(anims().IsEmpty, 1);
}

// An unrecognised kind becomes a Quiet whose MyType reads "Quiet". It puts the object at the given
// destination rather than moving it there.
TEST_F(AnimationTest, UnknownKindPlaysAsQuiet) {
  auto a = anims().NewAnimation("Spin", 0, 0, 100, 100, 100);
  EXPECT_EQ(a->MyType, "Quiet");
  EXPECT_NE(dynamic_cast<T_Animation_Quiet*>(a.get()), nullptr);
  RunTo(50);
  EXPECT_FLOAT_EQ(obj->X, 100.0f);
}

}  // namespace
