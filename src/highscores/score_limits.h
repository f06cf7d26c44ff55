// What a highscore server accepts: the largest total one level can produce,
// and how many submissions one online id may make in a minute. The server's
// routines hold the same two numbers (server/schema.sql, max_level_total()
// and max_submissions_per_minute()); a test checks that they agree.
#pragma once

#include <cstddef>

// The largest total bonus of one level, by the game's rules. A level's total
// is inventor + diplomat + merchant + time bonus, and each is largest at the
// largest level: 5 persons, 12 pieces each, 4 envy relations, whose
// difficulty is ceil(5 × (12 × 5 + 12 × 12 + 1) / 2) = 513.
//   time bonus   the countdown starts at ceil(513 × 1.9) = 975 and only falls.
//   inventor     trunc(trunc(513 / 1.8) × q) with q = happiness missing at the
//                start / pieces used. A piece matches at most one need of each
//                person, so one piece gives at most 5 happiness, and the level
//                ends only when the missing happiness (envy only adds to it)
//                has been given: q <= 5, inventor <= 285 × 5 = 1425.
//   diplomat     trunc(inventor / (penalties + 1) × 2.0999999) <= 2992.
//   merchant     (earned − spent) × ceil(513 / 45) = (earned − spent) × 12.
//                The market buys only while its money is above 0, and it
//                starts with at most 975, so earned − spent is at most 975
//                plus one sale's price less 1; a price is the number of needs
//                of a kind shown, at most 13 a person, 65 in all:
//                merchant <= (975 + 64) × 12 = 12468.
// Largest total: 975 + 1425 + 2992 + 12468 = 17860. The limit keeps a margin
// of about 40 % over it, for a rule that changes a little; anything above it
// (or below 1: a total is never negative, and 0 is not sent) is not a score
// this game made.
inline constexpr int kMaxLevelTotal = 25000;

// A player finishes a level in no less than several seconds (the end-of-level
// screen alone counts for 15 s unless Enter is pressed): 30 a minute leaves a
// waiting backlog room to drain while refusing a flood.
inline constexpr int kMaxSubmissionsPerMinute = 30;

// The largest replay a score may carry to the score service, which plays it
// again: a replay of the game's longest level is a small fraction of it.
inline constexpr std::size_t kMaxReplayBytes = 256 * 1024;

// Whether a level's total is one the server would record.
constexpr bool IsPossibleLevelTotal(long long total) {
  return total >= 1 && total <= kMaxLevelTotal;
}
