#include "frontend/autoplay_plan.h"

#include <algorithm>

namespace autoplay {

namespace {

constexpr double kExtraMatchWorth = 0.25;  // a match beyond the maximum still scores
constexpr double kPieceCost = 0.05;

// The share of the hidden needs each kind is guessed to have: what the prices
// count beyond the visible needs; evenly spread when the prices tell nothing.
std::array<double, kKinds> HiddenShares(const PlanInput& in) {
  std::array<double, kKinds> share{};
  const int kinds = std::clamp(in.kinds, 0, kKinds);
  for (int k = 0; k < kinds; ++k) {
    int visible = 0;
    for (const PersonView& p : in.persons) visible += p.visible[static_cast<size_t>(k)];
    share[static_cast<size_t>(k)] = std::max(0, in.prices[static_cast<size_t>(k)] - visible);
  }
  return share;
}

// One person's guess: the shares without the kinds its hidden needs are
// known not to be, as fractions.
std::array<double, kKinds> PersonShares(const PersonView& p,
                                        const std::array<double, kKinds>& shares, int kinds) {
  std::array<double, kKinds> out{};
  const auto allowed = [&](int k) { return (p.hidden_not & (1u << k)) == 0; };
  double total = 0;
  int open = 0;
  for (int k = 0; k < kinds; ++k) {
    if (!allowed(k)) continue;
    ++open;
    out[static_cast<size_t>(k)] = shares[static_cast<size_t>(k)];
    total += out[static_cast<size_t>(k)];
  }
  for (int k = 0; k < kinds; ++k) {
    const auto i = static_cast<size_t>(k);
    if (total > 0) {
      out[i] /= total;
    } else if (open > 0) {
      out[i] = allowed(k) ? 1.0 / open : 0.0;
    } else {
      out[i] = 1.0 / kinds;  // everything ruled out: the notes were wrong
    }
  }
  return out;
}

// Expected matches of one person with the invention `counts`.
double Matches(const PersonView& p, const Counts& counts, const std::array<double, kKinds>& shares,
               int kinds) {
  const std::array<double, kKinds> share = PersonShares(p, shares, kinds);
  double m = 0;
  for (int k = 0; k < kinds; ++k) {
    const auto i = static_cast<size_t>(k);
    const double wanted = p.visible[i] + p.hidden * share[i];
    m += std::min(static_cast<double>(counts[i]), wanted);
  }
  return m;
}

double Value(const PlanInput& in, const Counts& counts, const std::array<double, kKinds>& share) {
  const int kinds = std::clamp(in.kinds, 0, kKinds);
  std::vector<double> gain(in.persons.size(), 0.0);
  double value = 0;
  for (size_t i = 0; i < in.persons.size(); ++i) {
    const PersonView& p = in.persons[i];
    if (p.Full()) continue;
    gain[i] = Matches(p, counts, share, kinds);
    const double room = p.max_happiness - p.happiness;
    value += std::min(gain[i], room) + kExtraMatchWorth * std::max(0.0, gain[i] - room);
  }
  for (size_t i = 0; i < in.persons.size(); ++i) {
    if (in.persons[i].Full()) continue;
    for (int e : in.persons[i].envied) {
      if (e < 0 || static_cast<size_t>(e) >= in.persons.size() || in.persons[e].Full()) continue;
      value -= std::max(0.0, gain[static_cast<size_t>(e)] - gain[i]);
    }
  }
  return value - kPieceCost * Total(counts);
}

}  // namespace

int Total(const Counts& counts) {
  int n = 0;
  for (int c : counts) n += c;
  return n;
}

double PlanValue(const PlanInput& in, const Counts& counts) {
  return Value(in, counts, HiddenShares(in));
}

Counts ChooseInvention(const PlanInput& in, const Counts* limit) {
  const auto share = HiddenShares(in);
  const int kinds = std::clamp(in.kinds, 0, kKinds);
  const int slots = std::max(0, in.slots);
  Counts best{};
  double best_value = 0;  // the empty build
  Counts counts{};
  // Every multiset of at most `slots` pieces, kind by kind.
  auto search = [&](auto&& self, int kind, int left) -> void {
    if (kind == kinds) {
      const double v = Value(in, counts, share);
      if (v > best_value + 1e-9 || (v > best_value - 1e-9 && Total(counts) < Total(best))) {
        best_value = v;
        best = counts;
      }
      return;
    }
    const auto i = static_cast<size_t>(kind);
    // No build needs more pieces of a kind than there are slots left.
    const int most = limit ? std::clamp((*limit)[i], 0, left) : left;
    for (int n = 0; n <= most; ++n) {
      counts[i] = n;
      self(self, kind + 1, left - n);
    }
    counts[i] = 0;
  };
  search(search, 0, slots);
  if (Total(best) > 0 || slots == 0) return best;

  // Nothing is expected to pay off (envy would cost more than it gains):
  // the single piece that helps most, so that the level goes on.
  double most_help = 0;
  int chosen = -1;
  for (int k = 0; k < kinds; ++k) {
    const auto i = static_cast<size_t>(k);
    if (limit && (*limit)[i] < 1) continue;
    Counts one{};
    one[i] = 1;
    double help = 0;
    for (const PersonView& p : in.persons) {
      if (!p.Full()) help += Matches(p, one, share, kinds);
    }
    if (help > most_help + 1e-9) {
      most_help = help;
      chosen = k;
    }
  }
  if (chosen >= 0) best[static_cast<size_t>(chosen)] = 1;
  return best;
}

TurnPlan PlanTurn(const PlanInput& in, const Counts& stock_held, int money, int market_money) {
  const int kinds = std::clamp(in.kinds, 0, kKinds);
  // A damaged or edited profile may hold any stock or money. No level can
  // use more than these, and inside them the sums below cannot overflow.
  constexpr int kMostStock = 1000000, kMostMoney = 1000000;
  Counts stock{};
  for (size_t k = 0; k < stock.size(); ++k) stock[k] = std::clamp(stock_held[k], 0, kMostStock);
  money = std::clamp(money, -kMostMoney, kMostMoney);
  market_money = std::clamp(market_money, -kMostMoney, kMostMoney);
  TurnPlan t;
  t.build = ChooseInvention(in);
  const auto price = [&](int k) { return in.prices[static_cast<size_t>(k)]; };
  const auto left = [&](int k) {  // stock after the planned sales
    return stock[static_cast<size_t>(k)] - t.sell[static_cast<size_t>(k)];
  };
  const auto cost = [&](const Counts& b) {
    int c = 0;
    for (int k = 0; k < kinds; ++k) {
      c += std::max(0, b[static_cast<size_t>(k)] - left(k)) * std::max(0, price(k));
    }
    return c;
  };
  const auto spare = [&](int k) { return left(k) - t.build[static_cast<size_t>(k)]; };
  const auto affordable = [&] { return std::max(0, money); };  // money may be negative
  const auto sell_one = [&](int k) {
    t.sell[static_cast<size_t>(k)] += 1;
    money += price(k);
    market_money -= price(k);
  };

  // Money for what is missing: sell what this build leaves over.
  while (cost(t.build) > affordable() && market_money > 0) {
    int dearest = -1;
    for (int k = 0; k < kinds; ++k) {
      if (spare(k) > 0 && price(k) > 0 && (dearest < 0 || price(k) > price(dearest))) dearest = k;
    }
    if (dearest < 0) break;
    sell_one(dearest);
  }
  // A merchant's habit: a large surplus goes while it fetches a good price.
  constexpr int kKeep = 6, kGoodPrice = 3, kSalesPerTurn = 2;
  int extra_sales = 0;
  for (int k = 0; k < kinds && extra_sales < kSalesPerTurn; ++k) {
    while (spare(k) > kKeep && price(k) >= kGoodPrice && market_money > 0 &&
           extra_sales < kSalesPerTurn) {
      sell_one(k);
      ++extra_sales;
    }
  }

  if (cost(t.build) > affordable()) {
    // The best build that the stock and the money allow.
    Counts limit{};
    for (int k = 0; k < kinds; ++k) {
      limit[static_cast<size_t>(k)] = left(k) + (price(k) > 0 && money > 0 ? money / price(k) : 0);
    }
    for (;;) {
      t.build = ChooseInvention(in, &limit);
      if (cost(t.build) <= affordable()) break;  // a build from the stock alone costs 0
      int dearest = -1;
      for (int k = 0; k < kinds; ++k) {
        if (t.build[static_cast<size_t>(k)] > left(k) &&
            (dearest < 0 || price(k) > price(dearest))) {
          dearest = k;
        }
      }
      limit[static_cast<size_t>(dearest)] = t.build[static_cast<size_t>(dearest)] - 1;
    }
  }
  if (Total(t.build) == 0) {
    // Nothing in stock helps and nothing is affordable: one piece on credit,
    // of a kind somebody is known to need (its price is above 0).
    PlanInput one = in;
    one.slots = 1;
    Counts wanted{};
    for (int k = 0; k < kinds; ++k) wanted[static_cast<size_t>(k)] = price(k) > 0 ? 1 : 0;
    t.build = ChooseInvention(one, &wanted);
    t.debt = Total(t.build) > 0;
  }
  return t;
}

}  // namespace autoplay
