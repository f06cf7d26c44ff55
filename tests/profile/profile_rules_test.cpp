// The rules that live in the profile record: category, keys, cup objective,
// bonus streaks, records and the piece stock.
#include <gtest/gtest.h>

#include <limits>

#include "core/random.h"
#include "profile/profile.h"

namespace {

// createme both returns the new record and makes it CurrentProfile. Every one of the nine stock
// slots starts at 999. A second createme replaces CurrentProfile with a different record.
TEST(ProfileDefaults, NewRecordHasTheStartingValues) {
  auto p = T_profile::createme();
  EXPECT_EQ(CurrentProfile, p);
  EXPECT_EQ(p->byte_Key_ObjectiveCups, 1);
  EXPECT_EQ(p->NextObjective, 1000);
  EXPECT_EQ(p->byte_Max_Personas, 3);
  EXPECT_EQ(p->byte_Max_Piezas, 3);
  EXPECT_EQ(p->byte_Max_Envidia, 2);
  EXPECT_EQ(p->byte_Tutorial, 1);
  EXPECT_EQ(p->byte_GoodPersonQuestions, 1);
  EXPECT_EQ(p->byte_Volume_sound, 100);
  EXPECT_EQ(p->byte_Volume_Music, 100);
  EXPECT_EQ(p->str_Online_id, "0");
  for (int v : p->Arr_Inventario) EXPECT_EQ(v, 999);
  // createme drops the previous current profile.
  auto q = T_profile::createme();
  EXPECT_EQ(CurrentProfile, q);
  EXPECT_NE(p, q);
  ResetProfileGlobals();
}

// One row of the category table: the score fed in, the category held before the call, the category
// expected after it, and the expected return value. The return value is the points still missing
// to the next threshold.
struct CategoryCase {
  int score;
  const char* before;  // Str_MyCategoria before the call
  const char* category;
  int missing;
};

// Below 10000 is Novice, below 500000 is Amateur, and above 900000 is Professional. Exactly 900000
// matches no branch, so Str_MyCategoria keeps whatever it held. The return is the next threshold
// minus the score, for example 500000 − 10000 = 490000 and 900000 − 900001 = −1. At INT_MIN, 10000
// − score would overflow, and the test expects it to stop at INT_MAX.
TEST(ProfileCategory, ThresholdsAndTheNineHundredThousandQuirk) {
  const CategoryCase cases[] = {
      {0, "", "Novice", 10000},
      {9999, "", "Novice", 1},
      {10000, "", "Amateur", 490000},
      {499999, "", "Amateur", 1},
      {500000, "", "Professional", 400000},
      {899999, "", "Professional", 1},
      {900000, "Amateur", "Amateur", 0},  // exactly 900000 keeps the old category
      {900001, "", "Professional", -1},
      {-50, "", "Novice", 10050},
      {std::numeric_limits<int>::min(), "", "Novice", std::numeric_limits<int>::max()},
      {std::numeric_limits<int>::max(), "", "Professional",
       900000 - std::numeric_limits<int>::max()},
  };
  for (const auto& c : cases) {
    // A fresh record for each row, so one row's category cannot carry into the next.
    T_profile p;
    p.Player_Score = c.score;
    p.Str_MyCategoria = c.before;
    EXPECT_EQ(p.Calc_Categoria(), c.missing) << "score " << c.score;
    EXPECT_EQ(p.Str_MyCategoria, c.category) << "score " << c.score;
  }
}

// Calc_KeyEarned returns 1 only when every entry of Arr_Cups_Won is at least
// byte_Key_ObjectiveCups. On success it raises that objective by one and PLayer_Keys by one. Cups
// are not spent, so {1, 1, 1} fails the second time only because the objective is now 2. {2, 2, 1}
// fails on its last colour.
TEST(ProfileKey, EarnedWhenEveryColourReachesTheThreshold) {
  T_profile p;
  p.Arr_Cups_Won = {1, 1, 1};
  EXPECT_EQ(p.Calc_KeyEarned(), 1);
  EXPECT_EQ(p.byte_Key_ObjectiveCups, 2);
  EXPECT_EQ(p.PLayer_Keys, 1);
  // The next key needs two of each colour.
  EXPECT_EQ(p.Calc_KeyEarned(), 0);
  p.Arr_Cups_Won = {2, 2, 1};
  EXPECT_EQ(p.Calc_KeyEarned(), 0);
  EXPECT_EQ(p.byte_Key_ObjectiveCups, 2);
  EXPECT_EQ(p.PLayer_Keys, 1);
  p.Arr_Cups_Won = {3, 2, 2};
  EXPECT_EQ(p.Calc_KeyEarned(), 1);
  EXPECT_EQ(p.byte_Key_ObjectiveCups, 3);
  EXPECT_EQ(p.PLayer_Keys, 2);
}

// Calc_ObjectiveReached subtracts the points from NextObjective. Once the result is zero or below,
// it returns 1 and adds a cup at Arr_Cups_Won[Cup_Objetive]: 1000 − 400 = 600 wins nothing, and
// 600 − 650 = −50 wins.
TEST(ProfileObjective, PointsCountDownAndWinTheChosenCup) {
  T_profile p;
  p.Cup_Objetive = 1;
  p.NextObjective = 1000;
  EXPECT_EQ(p.Calc_ObjectiveReached(400), 0);
  EXPECT_EQ(p.NextObjective, 600);
  EXPECT_EQ(p.Arr_Cups_Won[1], 0);
  EXPECT_EQ(p.Calc_ObjectiveReached(650), 1);
  EXPECT_EQ(p.NextObjective, -50);  // left as it is until the next objective is set
  EXPECT_EQ(p.Arr_Cups_Won, (std::array<int, 3>{0, 1, 0}));
  // Choosing silver again with one silver cup won costs two base amounts.
  EXPECT_EQ(p.Calc_NextObjective(), 2000);
  // Calc_NextObjective both returns the new goal and stores it.
  EXPECT_EQ(p.NextObjective, 2000);
}

TEST(ProfileObjective, ExactlyZeroWinsTheCup) {
  T_profile p;
  p.NextObjective = 700;
  EXPECT_EQ(p.Calc_ObjectiveReached(700), 1);
  EXPECT_EQ(p.Arr_Cups_Won[0], 1);
}

// The goal is the colour's base amount times (cups of that colour already won + 1). The base
// amounts are 700, 1000 and 1600 for colours 0, 1 and 2. For example, colour 2 with three won
// gives 1600 × 4 = 6400, and colour 0 with two won gives 700 × 3 = 2100. Colour 7 has no base, so
// the goal is 0.
TEST(ProfileObjective, BaseAmountsPerColour) {
  struct {
    std::uint8_t cup;
    std::array<int, 3> won;
    int next;
  } cases[] = {
      {0, {0, 0, 0}, 700},  {0, {2, 0, 0}, 2100}, {1, {0, 0, 0}, 1000},
      {1, {0, 1, 0}, 2000}, {2, {0, 0, 3}, 6400}, {7, {5, 5, 5}, 0},
  };
  for (const auto& c : cases) {
    T_profile p;
    p.Cup_Objetive = c.cup;
    p.Arr_Cups_Won = c.won;
    EXPECT_EQ(p.Calc_NextObjective(), c.next) << int(c.cup);
  }
}

// Colour 200 still counts down (10 − 10 = 0) and reports the win, but no entry of the three-slot
// array is touched.
TEST(ProfileObjective, UnknownCupColourWinsNothingAndStaysInBounds) {
  T_profile p;
  p.Cup_Objetive = 200;
  p.NextObjective = 10;
  EXPECT_EQ(p.Calc_ObjectiveReached(10), 1);
  EXPECT_EQ(p.Arr_Cups_Won, (std::array<int, 3>{0, 0, 0}));
}

// Each streak operation with the fields it must use.
struct StreakFields {
  const char* name;
  // Member pointers let one test body drive all five streak methods, each against the fields it
  // reads and writes.
  int (T_profile::*op)(int);
  int T_profile::*previous;
  int T_profile::*counter;
  std::uint8_t T_profile::*good;
};

const StreakFields kStreaks[] = {
    {"bonus", &T_profile::Calc_Racha_BnsAnterior, &T_profile::int_BonusTotal_Anterior,
     &T_profile::int_Racha_counter_bonus, &T_profile::Byte_Racha_Buena_Bonus},
    {"time", &T_profile::Calc_Racha_TimeBonusAnt, &T_profile::int_TimeBonus_Anterior,
     &T_profile::int_Racha_Counter_TimeBonus, &T_profile::Byte_Racha_Buena_TimeBonus},
    {"inventor", &T_profile::Calc_Racha_InventorPTS, &T_profile::int_Inventorpts_Anterior,
     &T_profile::int_Racha_Counter_Inventorpts, &T_profile::Byte_Racha_Buena_Inventorpts},
    {"merchant", &T_profile::Calc_Racha_MerchantPTS, &T_profile::int_Merchantpts_Anterior,
     &T_profile::int_Racha_Counter_Merchantpts, &T_profile::Byte_Racha_Buena_Merchantpts},
    {"diplomat", &T_profile::Calc_Racha_DiplomatPTS, &T_profile::int_Diplomatpts_Anterior,
     &T_profile::int_Racha_Counter_Diplomatpts, &T_profile::Byte_Racha_Buena_Diplomatpts},
};

// The previous value stays at 10 throughout, so every call compares against 10. The observed
// return codes are: 2 extends a good streak (counter 4 → 5), 0 ends a good streak on an equal
// value, 3 extends a bad streak (counter 0 → 1), and 5 turns a bad streak into a good one with the
// counter back at 0.
TEST(ProfileStreaks, ImprovementAndDeclineSequence) {
  for (const auto& s : kStreaks) {
    SCOPED_TRACE(s.name);
    T_profile p;
    p.*s.previous = 10;
    p.*s.good = 1;
    p.*s.counter = 4;
    // Improving while improving extends the streak.
    EXPECT_EQ((p.*s.op)(12), 2);
    EXPECT_EQ(p.*s.counter, 5);
    EXPECT_EQ(p.*s.good, 1);
    EXPECT_EQ(p.*s.previous, 10);  // the previous value is not replaced
    // Equal is no improvement: a good streak ends.
    EXPECT_EQ((p.*s.op)(10), 0);
    EXPECT_EQ(p.*s.counter, 0);
    EXPECT_EQ(p.*s.good, 0);
    // Declining while declining extends the bad streak.
    EXPECT_EQ((p.*s.op)(7), 3);
    EXPECT_EQ(p.*s.counter, 1);
    EXPECT_EQ(p.*s.good, 0);
    // An improvement after a decline starts again at 0.
    EXPECT_EQ((p.*s.op)(15), 5);
    EXPECT_EQ(p.*s.counter, 0);
    EXPECT_EQ(p.*s.good, 1);
  }
}

// An improvement from INT_MIN to INT_MAX with the counter already at INT_MAX must leave the
// counter at INT_MAX rather than wrapping.
TEST(ProfileStreaks, ExtremeValuesDoNotOverflow) {
  T_profile p;
  p.int_BonusTotal_Anterior = std::numeric_limits<int>::min();
  p.int_Racha_counter_bonus = std::numeric_limits<int>::max();
  p.Byte_Racha_Buena_Bonus = 1;
  EXPECT_EQ(p.Calc_Racha_BnsAnterior(std::numeric_limits<int>::max()),
            std::numeric_limits<int>::max());
  EXPECT_EQ(p.int_Racha_counter_bonus, std::numeric_limits<int>::max());
}

// Each Calc_Highest* keeps the larger of the stored and given values. Lower, negative and equal
// values leave the record as it is.
TEST(ProfileRecords, KeepTheHighestValue) {
  T_profile p;
  p.Calc_HighestBonus(50);
  p.Calc_HighestBonus(20);
  p.Calc_HighestDiplomacy(7);
  p.Calc_HighestDiplomacy(-3);
  p.Calc_HighestMerchant(0);
  p.Calc_HighestMerchant(9);
  p.Calc_HighestInventor(100);
  p.Calc_HighestInventor(100);
  EXPECT_EQ(p.MostPoints_Bonus, 50);
  EXPECT_EQ(p.MostPoints_Diplomacy, 7);
  EXPECT_EQ(p.MostPoints_Merchant, 9);
  EXPECT_EQ(p.MostPoints_Inventor, 100);
}

// AddPieza and quitarPieza change Arr_Inventario[kind] by one. Kinds outside 0..8 (−1, 9 and 100)
// change nothing. Slot 0 goes 999 → 1000, and slot 8 goes 999 → 997 after two removals.
TEST(ProfileStock, AddRemoveAndIgnoreUnknownKinds) {
  T_profile p;
  p.AddPieza(0);
  p.quitarPieza(8);
  p.quitarPieza(8);
  p.AddPieza(-1);
  p.AddPieza(9);
  p.quitarPieza(100);
  EXPECT_EQ(p.Arr_Inventario, (std::array<int, 9>{1000, 999, 999, 999, 999, 999, 999, 999, 997}));
}

// SeedRnd(7) makes the run repeatable. 50 rounds of 9 slots give 450 draws, every one of which
// must lie in 1..10, with both ends seen at least once.
TEST(ProfileStock, RandomStockIsOneToTen) {
  SeedRnd(7);
  T_profile p;
  bool saw_one = false, saw_ten = false;
  for (int round = 0; round < 50; ++round) {
    p.RandomizeContentInventario();
    for (int v : p.Arr_Inventario) {
      ASSERT_GE(v, 1);
      ASSERT_LE(v, 10);
      saw_one |= v == 1;
      saw_ten |= v == 10;
    }
  }
  EXPECT_TRUE(saw_one && saw_ten);
}

// CreateMyFile(n) names the file after n + 1 in decimal, as 0 → "1" and 10 → "11". Set_Profile
// writes the file name and player name as given.
TEST(ProfileFileName, NextNumberIsOneAboveTheHighest) {
  T_profile p;
  p.CreateMyFile(0);
  EXPECT_EQ(p.MyFile_name, "1");
  p.CreateMyFile(10);
  EXPECT_EQ(p.MyFile_name, "11");
  p.Set_Profile("42", "Ana");
  EXPECT_EQ(p.MyFile_name, "42");
  EXPECT_EQ(p.Player_Name, "Ana");
}

}  // namespace
