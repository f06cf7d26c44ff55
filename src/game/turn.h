// A turn's outcome: what pressing Build does to the level, computed at once
// from the level's state by a function that draws nothing and waits for
// nothing. The build then applies the outcome to the level and lays out its
// presentation (pieces jumping, lights, "+ 1" texts, envy flights) from it.
//
// The rules: every person below its maximum happiness compares the
// invention's pieces, in order, with its needs, in row order; a piece
// matches the first need of its kind not matched yet, and at most one need
// of each person. Each match is one happiness point for the person and one
// score point for the player; matches beyond the maximum count as extra.
// Then a person who envies someone that gained more in the same turn loses
// the difference (persons at their maximum neither envy nor are envied).
#pragma once

#include <vector>

struct T_TurnNeed {
  int kind = 0;
  bool hidden = false;
};

struct T_TurnPerson {
  int happiness = 0;
  int happinessMax = 0;
  std::vector<T_TurnNeed> needs;  // in row order
  std::vector<int> envies;        // indices of the persons it envies
};

struct T_TurnInput {
  std::vector<T_TurnPerson> persons;  // in the level's order
  std::vector<int> invention;         // the pieces' kinds, in the invention's order
  bool envy = false;                  // the level compares persons
};

// One match: the invention piece and the need it satisfied (indices into the
// invention and into the person's needs before the build).
struct T_TurnMatch {
  int piece = 0;
  int need = 0;
};

struct T_PersonTurn {
  std::vector<T_TurnMatch> matches;  // in the order they happen
  int gained = 0;                    // happiness gained by matches
  int extra = 0;                     // matches beyond the maximum
  int penalty = 0;                   // happiness lost to envy
  int happinessAfter = 0;            // after matches and penalties
  bool newNeeds = false;             // no need left, or only a hidden one
};

// `envious` lost `points` because `envied` gained that many more; its
// happiness is then `happinessAfter` (what its number shows after this
// penalty).
struct T_EnvyPenalty {
  int envious = 0;
  int envied = 0;
  int points = 0;
  int happinessAfter = 0;
};

struct T_TurnOutcome {
  std::vector<T_PersonTurn> persons;     // in the level's order
  std::vector<T_EnvyPenalty> penalties;  // in the order they happen
  int matches = 0;
  int extraMatches = 0;
  int penaltyPoints = 0;
  int points = 0;  // score points of the build: one per match
  int personsWithMatches = 0;
  bool countsAsTurn = false;  // an empty invention is built but is no turn
  bool levelEnds = false;     // every person at its maximum afterwards
};

T_TurnOutcome ResolveTurn(const T_TurnInput& turn);

// The envy penalties alone. `happiness` holds each person's happiness after
// the build's matches and is lowered by the penalties; `gained` what each
// gained. A penalty counts at once: a person lowered earlier in the pass is
// compared with its lowered happiness.
std::vector<T_EnvyPenalty> ResolveEnvy(std::vector<int>& happiness,
                                       const std::vector<int>& happinessMax,
                                       const std::vector<int>& gained,
                                       const std::vector<std::vector<int>>& envies);
