// Random numbers, the level's generator, the shuffle dealer and geometry.
#include "core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/clock.h"

namespace {

// Both orders of the bounds are drawn 2000 times, but only the first draw is tallied. Five
// distinct keys in seen therefore mean that each of 3, 4, 5, 6 and 7 came up at least once, so
// both ends can be reached.
TEST(Rand, StaysWithinBothBoundsInEitherOrderAndReachesThem) {
  SeedRnd(42);
  std::map<int, int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int a = Rand(3, 7);
    const int b = Rand(7, 3);
    ASSERT_GE(a, 3);
    ASSERT_LE(a, 7);
    ASSERT_GE(b, 3);
    ASSERT_LE(b, 7);
    ++seen[a];
  }
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(Rand(4, 4), 4);
  for (int i = 0; i < 1000; ++i) {
    const float f = Rnd();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
  }
}

// Seeding again with the same value restarts the sequence, so the first two draws come back in the
// same order.
TEST(Rand, SameStartValueGivesTheSameSequence) {
  SeedRnd(7);
  const int a = Rand(0, 1000000), b = Rand(0, 1000000);
  SeedRnd(7);
  EXPECT_EQ(Rand(0, 1000000), a);
  EXPECT_EQ(Rand(0, 1000000), b);
}

// The cases show that rounding depends on the first decimal only: 4.49 and 4.4999999999999 both
// give 4. Negatives do not mirror positives: -4.5 gives -4 while -4.2 gives -5.
TEST(TRandom, RoundsByTheFirstDecimalOfItsSeventeenDigits) {
  struct Case {
    double x;
    int expected;
  };
  for (const Case c : {Case{4.5, 5}, Case{4.49, 4}, Case{0.0, 0}, Case{9.999, 10},
                       Case{4.4999999999999, 4}, Case{-4.5, -4}, Case{-4.2, -5}}) {
    EXPECT_EQ(T_Random::RoundByFirstDecimal(c.x), c.expected) << c.x;
  }
}

TEST(TRandom, RndOverARangeUsesTheLehmerSequence) {
  // The virtual clock sets the starting state. seedValue and last both equal 1234, not the 99
  // passed to Create.
  platform::UseVirtualClock(1234);
  auto r = T_Random::Create(99);
  EXPECT_EQ(r->seedValue, 1234);
  EXPECT_EQ(r->last, 1234);
  // getnumber() 0.45 → x = 4.5 → 5; 0.449 → 4.49 → 4.
  EXPECT_EQ(T_Random::RoundByFirstDecimal(0 + (10 - 0) * 0.45), 5);
  EXPECT_EQ(T_Random::RoundByFirstDecimal(0 + (10 - 0) * 0.449), 4);
  // Rnd draws the next number of the sequence and rounds it that way.
  for (int i = 0; i < 100; ++i) {
    // Copying the generator lets the test read the next number without advancing r. Rnd(0, 10) is
    // then compared with 10 times that number, rounded.
    T_Random copy = *r;
    const double number = copy.getnumber();
    EXPECT_EQ(r->Rnd(0, 10), T_Random::RoundByFirstDecimal(10 * number));
  }
  // The sequence itself: 16807 × 1234 is below the modulus.
  r->last = 1234;
  // 16807 × 1234 = 20739838, so this step needs no reduction by the modulus.
  EXPECT_DOUBLE_EQ(r->getnumber(), 16807.0 * 1234 / 2147483646.0);
  for (int i = 0; i < 1000; ++i) {
    const double d = r->RndDouble(2, 3);
    ASSERT_GE(d, 2.0);
    ASSERT_LE(d, 3.0);
  }
  platform::UseRealClock();
}

TEST(TRandom, AZeroStateDoesNotRepeatZeroForEver) {
  // A clock of 0 gives a zero state. The first draw must still be positive, and the second must
  // differ from it.
  platform::UseVirtualClock(0);
  auto r = T_Random::Create(0);
  const double a = r->getnumber(), b = r->getnumber();
  EXPECT_GT(a, 0.0);
  EXPECT_NE(a, b);
  platform::UseRealClock();
}

// For 200 deals of seven, each value lies in 0..6 and appears at most twice, so a deal need not be
// a permutation.
TEST(RandShuffle, RandomArrayHoldsNoNumberMoreThanTwice) {
  SeedRnd(3);
  for (int round = 0; round < 200; ++round) {
    T_rand_shuffle s;
    s.Create_random_array(7);
    ASSERT_EQ(s.Max_lenght, 7);
    ASSERT_EQ(s.MyArray->size(), 7u);
    std::map<int, int> count;
    for (int v : *s.MyArray) {
      ASSERT_GE(v, 0);
      ASSERT_LE(v, 6);
      ASSERT_LE(++count[v], 2);
    }
  }
}

// GetNumber deals the shared array in stored order. After the seventh number, ActualIndex wraps to
// 0 and the same array is reordered in place, keeping its values.
TEST(RandShuffle, DealsInOrderAndReshufflesAfterTheLast) {
  SeedRnd(11);
  auto arr = std::make_shared<std::vector<int>>(std::vector<int>{0, 1, 2, 3, 4, 5, 6});
  auto s = T_rand_shuffle::createme(arr);
  EXPECT_EQ(s->MyArray, arr);  // shared, not copied
  for (int i = 0; i < 7; ++i) EXPECT_EQ(s->GetNumber(), i);
  EXPECT_EQ(s->ActualIndex, 0);
  std::vector<int> sorted = *arr;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));  // the same numbers, reshuffled
  // An array shorter than the deal length starts over instead of overrunning.
  s->change_Array(std::make_shared<std::vector<int>>(std::vector<int>{9, 8}));
  // With ActualIndex at 0 on a two-entry array, the third call wraps back to 9 instead of reading
  // past the end.
  s->ActualIndex = 0;
  EXPECT_EQ(s->GetNumber(), 9);
  EXPECT_EQ(s->GetNumber(), 8);
  EXPECT_EQ(s->GetNumber(), 9);
}

TEST(Geometry, DistanceTruncatesAndPointAtAngleTurnsClockwiseOnScreen) {
  // Distance truncates, so (0,0)–(1,1) gives 1, not 1.414. PointAtAngle at 90° adds the length to
  // y (downward on screen), and at 180° subtracts it from x.
  EXPECT_EQ(Distance(0, 0, 3, 4), 5);
  EXPECT_EQ(Distance(0, 0, 1, 1), 1);
  EXPECT_EQ(Distance(5, 5, 5, 5), 0);
  float px = 0, py = 0;
  PointAtAngle(100, 100, 20, 90, px, py);
  EXPECT_NEAR(px, 100, 1e-4);
  EXPECT_NEAR(py, 120, 1e-4);
  PointAtAngle(100, 100, 20, 180, px, py);
  EXPECT_NEAR(px, 80, 1e-4);
  EXPECT_NEAR(py, 100, 1e-4);
}

}  // namespace
