// A level's report computed from its counters and the player's profile,
// without a screen: the sixteen numbers, the streaks the arrows show, the cup
// objective, keys and category, and a profile that receives it whole.
#include "game/level_report.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// A level of difficulty 49 with envy: inventor 62 (27 × single(21 / 9)),
// diplomat 32 (62 / 4 × 2.0999999), merchant 20, time bonus 15: total 129.
T_LevelTally Tally() {
  T_LevelTally t;
  t.turns = 4, t.bought = 6, t.sold = 1, t.spent = 20, t.earned = 30, t.needs = 9;
  t.matches = 9, t.extraMatches = 1, t.partsUsed = 9, t.penaltyPoints = 3;
  t.pointsToFull = 21, t.envyRelations = 1, t.difficulty = 49, t.timeBonus = 15;
  return t;
}

T_profile Player() {
  T_profile p;
  p.Player_Name = "Ada";
  p.MyFile_name = "3";
  p.Player_Score = 1000;
  p.Player_Money = 77;
  p.Arr_Inventario = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  p.NextObjective = 5000;
  return p;
}

TEST(LevelReport, NumbersInCountingOrder) {
  struct Case {
    const char* what;
    T_LevelTally level;
    std::vector<int> want;
  };
  T_LevelTally noEnvyLoss = Tally();
  noEnvyLoss.envyRelations = 0, noEnvyLoss.spent = 50, noEnvyLoss.earned = 10;
  T_LevelTally noMatch = Tally();
  noMatch.matches = 0, noMatch.timeBonus = 0, noMatch.earned = 0, noMatch.spent = 0;
  const Case cases[] = {
      {"envy and a profit", Tally(), {4, 6, 1, 20, 30, 9, 9, 1, 9, 3, 62, 32, 20, 15, 129, 1129}},
      {"no envy and a loss", noEnvyLoss, {4, 6, 1, 50, 10, 9, 9, 1, 9, 3, 62, 0, 0, 15, 77, 1077}},
      // The diplomat bonus follows the inventor bonus the level earned.
      {"no match", noMatch, {4, 6, 1, 0, 0, 9, 0, 1, 9, 3, 0, 0, 0, 0, 0, 1000}},
  };
  for (const Case& c : cases) {
    const T_EndLevelReport r = ResolveLevelEnd(c.level, Player());
    EXPECT_EQ(std::vector<int>(r.values.begin(), r.values.end()), c.want) << c.what;
    EXPECT_EQ(r.total, c.want[kRowTotal]) << c.what;
    EXPECT_EQ(r.scoreBefore, 1000) << c.what;
  }
}

TEST(LevelReport, LifetimeTotalsRecordsAndPreviousValues) {
  T_profile before = Player();
  before.int_PiezasCompradas = 100, before.int_MatchesEntotal = 50;
  before.int_DiplomacyBonus = 7, before.MostPoints_Inventor = 500, before.MostPoints_Bonus = 10;
  const T_EndLevelReport r = ResolveLevelEnd(Tally(), before);
  const T_profile& a = r.after;
  EXPECT_EQ(a.int_PiezasCompradas, 106);
  EXPECT_EQ(a.int_MatchesEntotal, 59);
  EXPECT_EQ(a.int_PuntosPenalizadosenTotal, 3);
  EXPECT_EQ(a.int_EficienciaSatisfaccion, 62);
  EXPECT_EQ(a.int_DiplomacyBonus, 39);
  EXPECT_EQ(a.int_MerchantBonus, 20);
  EXPECT_EQ(a.MostPoints_Inventor, 500) << "a record is only beaten by more";
  EXPECT_EQ(a.MostPoints_Bonus, 129);
  EXPECT_EQ(a.int_Last_Dificulty, 49);
  EXPECT_EQ(a.int_Inventorpts_Anterior, 62);
  EXPECT_EQ(a.int_TimeBonus_Anterior, 15);
  EXPECT_EQ(a.int_BonusTotal_Anterior, 129);
  EXPECT_EQ(a.Player_Score, 1129);
  // What the level does not own stays as it was.
  EXPECT_EQ(a.Player_Money, 77);
  EXPECT_EQ(a.Arr_Inventario, before.Arr_Inventario);
}

TEST(LevelReport, StreaksStepOnlyAtTheSameDifficulty) {
  struct Case {
    const char* what;
    int lastDifficulty;
    int inventorBefore, merchantBefore;
    bool counted;
    T_StreakShown inventor, merchant;
    int timeCounterAfter;
  };
  const Case cases[] = {
      // A new difficulty restarts four streaks; the time streak goes on
      // untouched and no arrow is shown.
      {"new difficulty", 30, 62, 0, false, {false, 0, 0, 1}, {false, 0, 0, 1}, 3},
      // Same inventor bonus: no change (no arrow), no improvement; a better
      // merchant: up by 20, its streak one longer. The time bonus, equal and
      // after a level without improvement, lengthens its bad streak.
      {"same difficulty", 49, 62, 0, true, {true, 0, 0, 0}, {true, 20, 3, 1}, 4},
      // A worse inventor bonus: down by 8, the arrow turned.
      {"worse inventor", 49, 70, 0, true, {true, 8, 0, 0}, {true, 20, 3, 1}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    T_profile before = Player();
    before.int_Last_Dificulty = c.lastDifficulty;
    before.int_Inventorpts_Anterior = c.inventorBefore;
    before.int_Racha_Counter_Inventorpts = 5, before.Byte_Racha_Buena_Inventorpts = 1;
    before.int_Merchantpts_Anterior = c.merchantBefore;
    before.int_Racha_Counter_Merchantpts = 2, before.Byte_Racha_Buena_Merchantpts = 1;
    before.int_TimeBonus_Anterior = 15, before.int_Racha_Counter_TimeBonus = 3;
    before.Byte_Racha_Buena_TimeBonus = 0;
    const T_EndLevelReport r = ResolveLevelEnd(Tally(), before);
    const T_StreakShown& inv = r.Streak(kRowInventor);
    const T_StreakShown& mer = r.Streak(kRowMerchant);
    EXPECT_EQ(inv.counted, c.inventor.counted);
    EXPECT_EQ(inv.difference, c.inventor.difference);
    EXPECT_EQ(inv.better, c.inventor.better);
    EXPECT_EQ(mer.counted, c.merchant.counted);
    EXPECT_EQ(mer.difference, c.merchant.difference);
    EXPECT_EQ(mer.counter, c.merchant.counter);
    EXPECT_EQ(mer.better, c.merchant.better);
    EXPECT_EQ(r.Streak(kRowTotal).counted, c.counted);
    if (!c.counted) {
      EXPECT_EQ(r.after.int_Racha_Counter_Inventorpts, 0);
      EXPECT_EQ(r.after.Byte_Racha_Buena_Inventorpts, 1);
    }
    EXPECT_EQ(r.after.int_Racha_Counter_TimeBonus, c.timeCounterAfter);
    EXPECT_EQ(r.after.int_Inventorpts_Anterior, 62) << "this level is the next one's previous";
  }
}

TEST(LevelReport, CupObjectiveKeysAndCategory) {
  struct Case {
    const char* what;
    int score, nextObjective;
    std::array<int, 3> cups;
    int cupObjective, keyCups;
    bool reached, key;
    std::array<int, 3> cupsAfter;
    int keysAfter, keyCupsAfter;
    const char* category;
    int missing;
  };
  const Case cases[] = {
      {"objective not reached",
       1000,
       5000,
       {0, 0, 0},
       0,
       1,
       false,
       false,
       {0, 0, 0},
       0,
       1,
       "Novice",
       10000 - 1129},
      {"bronze won",
       1000,
       100,
       {0, 1, 1},
       0,
       1,
       true,
       true,
       {1, 1, 1},
       1,
       2,
       "Novice",
       10000 - 1129},
      {"gold won, a key still missing a bronze",
       9900,
       129,
       {0, 1, 1},
       2,
       1,
       true,
       false,
       {0, 1, 2},
       0,
       1,
       "Amateur",
       500000 - 10029},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    T_profile before = Player();
    before.Player_Score = c.score;
    before.NextObjective = c.nextObjective;
    before.Arr_Cups_Won = c.cups;
    before.Cup_Objetive = static_cast<std::uint8_t>(c.cupObjective);
    before.byte_Key_ObjectiveCups = static_cast<std::uint8_t>(c.keyCups);
    const T_EndLevelReport r = ResolveLevelEnd(Tally(), before);
    EXPECT_EQ(r.objectiveReached, c.reached);
    EXPECT_EQ(r.keyEarned, c.key);
    EXPECT_EQ(r.after.Arr_Cups_Won, c.cupsAfter);
    EXPECT_EQ(r.after.PLayer_Keys, c.keysAfter);
    EXPECT_EQ(r.keyObjectiveCups, c.keyCupsAfter);
    EXPECT_EQ(r.category, c.category);
    EXPECT_EQ(r.missingForNextCategory, c.missing);
    // A cup won never leaves the objective spent: the player plays on for the
    // same colour, so the next level cannot win a cup with any total.
    EXPECT_GT(r.after.NextObjective, 0);
    if (!c.reached) {
      EXPECT_EQ(r.after.NextObjective, c.nextObjective - 129);
    }
  }
}

TEST(LevelReport, DamagedCountersSaturate) {
  constexpr int kMax = 2147483647;
  T_profile before = Player();
  before.Player_Score = kMax;
  before.int_DineroGanado = kMax, before.int_MerchantBonus = kMax - 5;
  const T_EndLevelReport r = ResolveLevelEnd(Tally(), before);
  EXPECT_EQ(r.after.Player_Score, kMax);
  EXPECT_EQ(r.Value(kRowNewScore), kMax);
  EXPECT_EQ(r.after.int_DineroGanado, kMax);
  EXPECT_EQ(r.after.int_MerchantBonus, kMax);
}

TEST(LevelReport, TheProfileReceivesTheReportWhole) {
  // Profiles in several states; applying the report to the player must give
  // exactly the file of the report's profile, and only the level's fields
  // may differ from before.
  std::vector<T_profile> players;
  players.push_back(Player());
  T_profile veteran = Player();
  veteran.int_Last_Dificulty = 49, veteran.int_Inventorpts_Anterior = 80;
  veteran.int_Racha_Counter_Diplomatpts = 4, veteran.Byte_Racha_Buena_Diplomatpts = 0;
  veteran.Arr_Cups_Won = {3, 3, 2}, veteran.Cup_Objetive = 2, veteran.NextObjective = 50;
  veteran.byte_Key_ObjectiveCups = 2, veteran.PLayer_Keys = 2, veteran.MostPoints_Bonus = 900;
  players.push_back(veteran);
  for (const T_profile& before : players) {
    SCOPED_TRACE(before.NextObjective);
    const T_EndLevelReport r = ResolveLevelEnd(Tally(), before);
    T_profile p = before;
    ApplyLevelEnd(p, r);
    EXPECT_EQ(p.ToFileBytes(), r.after.ToFileBytes());
    EXPECT_EQ(p.Str_MyCategoria, r.category);
    EXPECT_NE(p.ToFileBytes(), before.ToFileBytes());
    // Applying twice is harmless: the report holds values, not increments.
    ApplyLevelEnd(p, r);
    EXPECT_EQ(p.ToFileBytes(), r.after.ToFileBytes());
  }
}

}  // namespace
