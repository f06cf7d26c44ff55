// How the autoplayer chooses the pieces of a build. It sees what a player
// sees: each person's visible needs, how many hidden needs it shows, its
// happiness and maximum, whom it envies, and the market's prices. A hidden
// need's kind is not read; it is guessed from the prices, which count hidden
// needs under their secret kind (a price above the visible needs of its kind
// gives the rest away).
#pragma once

#include <array>
#include <vector>

namespace autoplay {

inline constexpr int kKinds = 7;  // piece kinds on sale at most
using Counts = std::array<int, kKinds>;

struct PersonView {
  int happiness = 0;
  int max_happiness = 0;
  Counts visible{};  // visible needs per kind
  int hidden = 0;    // hidden needs shown
  // Kinds the hidden needs are known not to be (bit k): a build that offered
  // more of a kind than the visible needs took, without matching a hidden
  // need, rules that kind out.
  unsigned hidden_not = 0;
  // Persons (indexes into the view) whose larger gain in a build costs this
  // person happiness: the first two of its opinion list, when envy is on.
  std::vector<int> envied;
  bool Full() const { return happiness >= max_happiness; }
};

struct PlanInput {
  std::vector<PersonView> persons;
  Counts prices{};
  int kinds = 0;  // kinds on sale: 0 … kinds − 1
  int slots = 0;  // invention slots
};

// How good a build of `counts` pieces is expected to be: happiness gained up
// to each person's maximum, a little for matches beyond it (they still
// score), minus envy penalties, minus a little per piece (pieces cost money
// and lower the inventor bonus).
double PlanValue(const PlanInput& in, const Counts& counts);

// The best build of at most `slots` pieces, with at most `limit[k]` pieces of
// kind k when a limit is given (all multisets are tried: at most 3432 for 7
// kinds and 7 slots). Among equal values the one with fewer pieces wins.
// Never empty while some person below its maximum shows a need: when no
// build has a positive value, the single piece that helps most is chosen.
Counts ChooseInvention(const PlanInput& in, const Counts* limit = nullptr);

int Total(const Counts& counts);

// The player's side of a turn: which pieces to build with, which to sell
// first, and whether a piece is bought without the money for it.
struct TurnPlan {
  Counts build{};
  Counts sell{};
  bool debt = false;
};

// Plans a turn with the stock, the player's money and the market's money:
// the best build; when buying what is missing costs more than the player
// has, pieces the build leaves over are sold first (dearest first, while the
// market has money); a large surplus is sold while its price is good; if the
// money still does not reach, the best build the money and stock allow; and
// when that is nothing, one piece is bought on credit (the market allows a
// negative balance), so that the level always goes on.
// Any stock and money are accepted, also those of a damaged profile.
TurnPlan PlanTurn(const PlanInput& in, const Counts& stock, int money, int market_money);

}  // namespace autoplay
