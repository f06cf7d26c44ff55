// A turn's outcome decided from the level's state alone, without a screen:
// which piece matches which need, happiness and extra matches, the score
// points, envy penalties and the happiness they leave, new needs, whether
// the build counts as a turn and whether it ends the level.
#include "game/turn.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Builds a person whose needs are all shown (the second field false), of the given kinds in order;
// `envies` holds indexes of other persons in the input.
T_TurnPerson Person(int happiness, int most, std::vector<int> kinds, std::vector<int> envies = {}) {
  T_TurnPerson p;
  p.happiness = happiness;
  p.happinessMax = most;
  for (int k : kinds) p.needs.push_back({k, false});
  p.envies = std::move(envies);
  return p;
}

// Renders a person's matches as "piece>need" pairs joined by spaces, where piece indexes the
// invention and need indexes the person's needs, or an empty string when nothing matched.
std::string Matches(const T_PersonTurn& p) {
  std::string s;
  for (const T_TurnMatch& m : p.matches) {
    if (!s.empty()) s += " ";
    s += std::to_string(m.piece) + ">" + std::to_string(m.need);
  }
  return s;
}

// In the past-maximum case, happiness 3 of 4 with needs {1,2,3} meets pieces {3,2,1}: piece 0
// takes need 2, piece 1 need 1, piece 2 need 0, so happiness reaches 6, uncapped, and 2 of the 3
// matches lie beyond the single point of room left.
TEST(ResolveTurn, Matching) {
  struct Case {
    const char* what;
    std::vector<T_TurnPerson> persons;
    std::vector<int> invention;
    std::vector<std::string> matches;  // "piece>need" per person
    std::vector<int> happiness;
    int extra;
  };
  const Case cases[] = {
      {"two pieces of a kind take two needs of it, the third need stays",
       {Person(0, 9, {2, 2, 3})},
       {2, 2},
       {"0>0 1>1"},
       {2},
       0},
      {"one piece matches one need of every person",
       {Person(0, 9, {2}), Person(0, 9, {5, 2})},
       {2},
       {"0>0", "0>1"},
       {1, 1},
       0},
      {"a piece takes the first need of its kind, in the invention's order",
       {Person(0, 9, {2, 3, 3})},
       {3, 2},
       {"0>1 1>0"},
       {2},
       0},
      {"a person at its maximum is skipped",
       {Person(4, 4, {1}), Person(0, 4, {1})},
       {1},
       {"", "0>0"},
       {4, 1},
       0},
      {"matches go on past the maximum and count as extra",
       {Person(3, 4, {1, 2, 3})},
       {3, 2, 1},
       {"0>2 1>1 2>0"},
       {6},
       2},
      {"no piece of a needed kind", {Person(1, 4, {1, 2})}, {5, 6}, {""}, {1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    T_TurnInput in;
    in.persons = c.persons;
    in.invention = c.invention;
    const T_TurnOutcome out = ResolveTurn(in);
    ASSERT_EQ(out.persons.size(), c.persons.size());
    // Totals are rebuilt from the per-person gains, so the outcome's sums must agree with its own
    // parts.
    int matches = 0, withMatches = 0;
    for (size_t i = 0; i < c.persons.size(); ++i) {
      EXPECT_EQ(Matches(out.persons[i]), c.matches[i]) << "person " << i;
      EXPECT_EQ(out.persons[i].happinessAfter, c.happiness[i]) << "person " << i;
      matches += out.persons[i].gained;
      withMatches += out.persons[i].gained > 0 ? 1 : 0;
    }
    EXPECT_EQ(out.matches, matches);
    EXPECT_EQ(out.points, matches) << "one score point per match";
    EXPECT_EQ(out.extraMatches, c.extra);
    EXPECT_EQ(out.personsWithMatches, withMatches);
    // Every case has a non-empty invention, so each must count as a turn.
    EXPECT_TRUE(out.countsAsTurn);
  }
}

// A hidden need is written as {kind, true}. New needs come only when no shown need is left
// unmatched, so a leftover hidden need alone still brings them.
TEST(ResolveTurn, HiddenNeedsMatchByTheirKindAndDecideNewNeeds) {
  struct Case {
    const char* what;
    std::vector<T_TurnNeed> needs;
    std::vector<int> invention;
    int gained;
    bool newNeeds;
  };
  const Case cases[] = {
      {"a hidden need matches its secret kind", {{4, true}, {1, false}}, {4, 1}, 2, true},
      {"only a hidden need left: new needs come", {{4, true}, {1, false}}, {1}, 1, true},
      {"a hidden and a shown need left: none come",
       {{4, true}, {1, false}, {2, false}},
       {2},
       1,
       false},
      {"needs left: none come", {{1, false}, {2, false}}, {1}, 1, false},
      {"every need matched", {{1, false}}, {1}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    T_TurnInput in;
    // A maximum of 20 keeps the person from ever being skipped for being full.
    T_TurnPerson p = Person(0, 20, {});
    p.needs = c.needs;
    in.persons = {p};
    in.invention = c.invention;
    const T_TurnOutcome out = ResolveTurn(in);
    EXPECT_EQ(out.persons[0].gained, c.gained);
    EXPECT_EQ(out.persons[0].newNeeds, c.newNeeds);
  }
}

// In the first case person 0 (5, needs {1}) gains 1 and reaches 6, and person 1 gains 3; the
// difference 3 − 1 = 2 is taken off, leaving 4.
TEST(ResolveTurn, EnvyPenalties) {
  struct Case {
    const char* what;
    bool envy;
    std::vector<T_TurnPerson> persons;
    std::vector<int> invention;
    std::vector<int> happiness;
    std::vector<T_EnvyPenalty> penalties;  // envious, envied, points, happiness after
  };
  // In the last case gains are 0, 1 and 4. Person 0 drops from 6 by 1 to 5, then by 4 to 1; person
  // 1 drops from 1 by 4 − 1 = 3 to −2, so happiness may go negative.
  const Case cases[] = {
      {"the envious loses the difference",
       true,
       {Person(5, 9, {1}, {1}), Person(0, 9, {1, 2, 3})},
       {1, 2, 3},
       {4, 3},
       {{0, 1, 2, 4}}},
      {"envy switched off",
       false,
       {Person(5, 9, {1}, {1}), Person(0, 9, {1, 2, 3})},
       {1, 2, 3},
       {6, 3},
       {}},
      {"equal gains", true, {Person(5, 9, {1}, {1}), Person(0, 9, {1})}, {1}, {6, 1}, {}},
      {"an envied person at its maximum causes nothing",
       true,
       {Person(5, 9, {1}, {1}), Person(7, 9, {1, 2, 3})},
       {1, 2, 3},
       {6, 10},
       {}},
      {"an envious person at its maximum loses nothing",
       true,
       {Person(8, 9, {1}, {1}), Person(0, 9, {1, 2, 3})},
       {1, 2, 3},
       {9, 3},
       {}},
      // Person 0 envies both others; its number drops twice, to what each
      // penalty leaves. Then person 1 envies person 2.
      {"two penalties in the list's order",
       true,
       {Person(6, 9, {}, {1, 2}), Person(0, 9, {1}, {2}), Person(0, 9, {1, 2, 3, 4})},
       {1, 2, 3, 4},
       {1, -2, 4},
       {{0, 1, 1, 5}, {0, 2, 4, 1}, {1, 2, 3, -2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    T_TurnInput in;
    in.envy = c.envy;
    in.persons = c.persons;
    in.invention = c.invention;
    const T_TurnOutcome out = ResolveTurn(in);
    std::vector<int> happiness;
    int lost = 0;
    // Each person's own penalty is summed here, so the per-person losses, the listed penalties and
    // penaltyPoints must all agree.
    for (const T_PersonTurn& p : out.persons)
      happiness.push_back(p.happinessAfter), lost += p.penalty;
    EXPECT_EQ(happiness, c.happiness);
    ASSERT_EQ(out.penalties.size(), c.penalties.size());
    int points = 0;
    for (size_t i = 0; i < c.penalties.size(); ++i) {
      const T_EnvyPenalty& got = out.penalties[i];
      const T_EnvyPenalty& want = c.penalties[i];
      EXPECT_EQ(got.envious, want.envious) << i;
      EXPECT_EQ(got.envied, want.envied) << i;
      EXPECT_EQ(got.points, want.points) << i;
      EXPECT_EQ(got.happinessAfter, want.happinessAfter) << i;
      points += want.points;
    }
    EXPECT_EQ(out.penaltyPoints, points);
    EXPECT_EQ(lost, points);
  }
}

// The level ends only when every person is at its maximum after the build and any envy penalties.
TEST(ResolveTurn, TurnsAndTheLevelsEnd) {
  struct Case {
    const char* what;
    std::vector<T_TurnPerson> persons;
    std::vector<int> invention;
    bool envy, countsAsTurn, levelEnds;
  };
  // In the penalised case person 1 gains 1 to reach 1 of 2, then loses 2 − 1 = 1 for envying
  // person 2, ending at 0, so the level goes on even though person 0 is full.
  const Case cases[] = {
      {"an empty invention is built but is no turn", {Person(0, 3, {1})}, {}, false, false, false},
      {"everyone reaches the maximum",
       {Person(2, 3, {1}), Person(3, 3, {2}), Person(1, 3, {1, 1})},
       {1, 1},
       false,
       true,
       true},
      {"one person still short", {Person(2, 3, {1}), Person(1, 3, {2})}, {1}, false, true, false},
      // The penalty lowers person 1, who was short anyway.
      {"a penalised person keeps the level going",
       {Person(0, 2, {1, 2}), Person(0, 2, {1}, {2}), Person(0, 9, {1, 2})},
       {1, 2},
       true,
       true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    T_TurnInput in;
    in.persons = c.persons;
    in.invention = c.invention;
    in.envy = c.envy;
    // Only the two flags are checked, since the matching and the penalties are covered by the
    // tests above.
    const T_TurnOutcome out = ResolveTurn(in);
    EXPECT_EQ(out.countsAsTurn, c.countsAsTurn);
    EXPECT_EQ(out.levelEnds, c.levelEnds);
  }
}

}  // namespace
