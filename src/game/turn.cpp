/*
 * Computes a turn from plain numbers. ResolveTurn matches the invention's pieces against each
 * person's needs and totals the matches. When the level compares persons, it then hands happiness,
 * maximums, gains and envy lists to ResolveEnvy, which lowers happiness in place and lists the
 * penalties. ResolveTurn reads the lowered happiness back into each person's result and sums the
 * penalties.
 */
#include "game/turn.h"

#include <algorithm>

namespace {

bool Envies(const std::vector<int>& envies, int who) {
  return std::find(envies.begin(), envies.end(), who) != envies.end();
}

}  // namespace

std::vector<T_EnvyPenalty> ResolveEnvy(std::vector<int>& happiness,
                                       const std::vector<int>& happinessMax,
                                       const std::vector<int>& gained,
                                       const std::vector<std::vector<int>>& envies) {
  std::vector<T_EnvyPenalty> out;
  const int n = static_cast<int>(happiness.size());
  auto at = [](const auto& v, int i) { return v[static_cast<size_t>(i)]; };
  // A person can be lowered by several envied persons in turn, each penalty recording the
  // happiness after it: at 4, having gained 1 against gains of 3 and 2, it drops to 2, then 1.
  for (int s = 0; s < n; ++s) {
    if (at(happiness, s) >= at(happinessMax, s)) continue;
    for (int e = 0; e < n; ++e) {
      if (e == s || at(happiness, e) >= at(happinessMax, e)) continue;
      // Only a strictly larger gain costs anything; equal gains give no penalty.
      if (at(gained, e) <= at(gained, s)) continue;
      if (!Envies(at(envies, s), e)) continue;
      const int points = at(gained, e) - at(gained, s);
      happiness[static_cast<size_t>(s)] -= points;
      out.push_back({s, e, points, at(happiness, s)});
    }
  }
  return out;
}

T_TurnOutcome ResolveTurn(const T_TurnInput& turn) {
  T_TurnOutcome out;
  const size_t n = turn.persons.size();
  out.persons.resize(n);
  out.countsAsTurn = !turn.invention.empty();
  std::vector<int> happiness(n), happinessMax(n), gained(n);
  std::vector<std::vector<int>> envies(n);

  for (size_t i = 0; i < n; ++i) {
    const T_TurnPerson& p = turn.persons[i];
    T_PersonTurn& r = out.persons[i];
    int h = p.happiness;
    std::vector<bool> taken(p.needs.size(), false);
    if (h < p.happinessMax) {
      for (size_t b = 0; b < turn.invention.size(); ++b) {
        for (size_t e = 0; e < p.needs.size(); ++e) {
          // `taken` keeps a need from being filled twice, and the break lets each piece fill at
          // most one need of this person.
          if (taken[e] || p.needs[e].kind != turn.invention[b]) continue;
          taken[e] = true;
          ++h;
          // h may pass the maximum: at 4 of 5, two matches reach 6 and count 1 extra.
          if (h > p.happinessMax) ++r.extra;
          r.matches.push_back({static_cast<int>(b), static_cast<int>(e)});
          break;
        }
      }
    }
    r.gained = static_cast<int>(r.matches.size());
    // New needs come when the row ran out, or holds only a hidden need.
    int left = 0, hiddenLeft = 0;
    for (size_t e = 0; e < p.needs.size(); ++e) {
      if (taken[e]) continue;
      ++left;
      hiddenLeft += p.needs[e].hidden ? 1 : 0;
    }
    r.newNeeds = left == 0 || (left == 1 && hiddenLeft == 1);
    out.matches += r.gained;
    out.extraMatches += r.extra;
    out.personsWithMatches += r.gained > 0 ? 1 : 0;
    happiness[i] = h;
    happinessMax[i] = p.happinessMax;
    gained[i] = r.gained;
    envies[i] = p.envies;
  }
  // Score points count matches only; envy penalties do not lower them.
  out.points = out.matches;

  if (turn.envy) out.penalties = ResolveEnvy(happiness, happinessMax, gained, envies);
  // With no persons the level does not end; happiness above the maximum counts as reaching it.
  out.levelEnds = n > 0;
  for (size_t i = 0; i < n; ++i) {
    out.persons[i].happinessAfter = happiness[i];
    out.levelEnds = out.levelEnds && happiness[i] >= happinessMax[i];
  }
  for (const T_EnvyPenalty& pen : out.penalties) {
    out.persons[static_cast<size_t>(pen.envious)].penalty += pen.points;
    out.penaltyPoints += pen.points;
  }
  return out;
}
