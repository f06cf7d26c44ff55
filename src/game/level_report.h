// A finished level's report: the sixteen numbers of the end-of-level screen
// and everything the level changes in the player's profile, computed at once
// from the level's counters and the profile as it was when the level ended.
// Nothing here draws or waits; the end-of-level screen plays the report as a
// count, and the profile receives it whole, in one assignment.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "profile/profile.h"

class T_Nivel;

// The bonus formulas. Single-precision roundings are part of the result.
// Inventor: 0 without matches; else trunc(single(trunc(difficulty / 1.8) ×
// single(pointsToFull / partsUsed))).
int BonusInventor(int matches, int pointsToFull, int partsUsed, int difficulty);
// Diplomat: 0 without envy relations; else trunc(I / (penalties + 1) × f)
// with f = difficulty / (difficulty / single(2.1)); below 1 gives 0.
int BonusDiplomat(int inventor, int penalties, int envyRelations, int difficulty);
// Merchant: trunc((earned − spent) × ceil(difficulty / 45)), never negative.
int BonusMerchant(int earned, int spent, int difficulty);

// The counters of a level when it ended (the time bonus already frozen).
struct T_LevelTally {
  int turns = 0, bought = 0, sold = 0, spent = 0, earned = 0, needs = 0, matches = 0,
      extraMatches = 0, partsUsed = 0, penaltyPoints = 0;
  int pointsToFull = 0, envyRelations = 0, difficulty = 0, timeBonus = 0;
};
T_LevelTally TallyOf(const T_Nivel& level);

// The screen's sixteen numbers, in counting order.
enum T_EndLevelRow : int {
  kRowTurns,
  kRowBought,
  kRowSold,
  kRowSpent,
  kRowEarned,
  kRowNeeds,
  kRowMatches,
  kRowExtraMatches,
  kRowPartsUsed,
  kRowPenaltyPoints,
  kRowInventor,
  kRowDiplomat,
  kRowMerchant,
  kRowTimeBonus,
  kRowTotal,
  kRowNewScore,
  kEndLevelRows
};
inline constexpr int kFirstBonusRow = kRowInventor;

// One bonus row's streak as its arrow shows it. Arrows exist only when the
// previous finished level had the same difficulty.
struct T_StreakShown {
  bool counted = false;     // same difficulty: the streak stepped on
  int difference = 0;       // against the previous level (0: no arrow)
  int counter = 0;          // the streak counter after the step
  std::uint8_t better = 1;  // 0: no improvement (the arrow points down)
};

struct T_EndLevelReport {
  std::array<int, kEndLevelRows> values{};
  // Inventor, diplomat, merchant, time bonus, total.
  std::array<T_StreakShown, kRowTotal - kFirstBonusRow + 1> streaks{};
  int total = 0;
  int scoreBefore = 0;
  bool objectiveReached = false;  // the total wins a cup: its window opens
  bool keyEarned = false;         // ... and a key: its message opens
  int keyObjectiveCups = 0;       // the cups of each colour the next key asks
  std::string category;           // after the level
  int missingForNextCategory = 0;
  // The profile with the whole level applied.
  T_profile after;

  int Value(T_EndLevelRow row) const { return values[static_cast<size_t>(row)]; }
  const T_StreakShown& Streak(T_EndLevelRow row) const {
    return streaks[static_cast<size_t>(row - kFirstBonusRow)];
  }
};

// The report of a level with counters `level` finished by the player `before`.
T_EndLevelReport ResolveLevelEnd(const T_LevelTally& level, const T_profile& before);

// Gives the player the level's result: every field the report changes takes
// its value from the report at once (score, lifetime totals, records,
// streaks, cup objective, cups, keys, category); nothing else is touched.
void ApplyLevelEnd(T_profile& player, const T_EndLevelReport& report);
