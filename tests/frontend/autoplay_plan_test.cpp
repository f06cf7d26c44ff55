// How the autoplayer chooses a build and pays for it.
#include "frontend/autoplay_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using autoplay::Counts;
using autoplay::PersonView;
using autoplay::PlanInput;

PersonView Person(int happiness, int max, Counts visible, int hidden = 0,
                  std::vector<int> envied = {}) {
  PersonView p;
  p.happiness = happiness;
  p.max_happiness = max;
  p.visible = visible;
  p.hidden = hidden;
  p.envied = std::move(envied);
  return p;
}

// Prices as the market counts them: every need of every person, hidden ones
// under `hidden_kinds`.
PlanInput Level(std::vector<PersonView> persons, int kinds, int slots, Counts hidden_kinds = {}) {
  PlanInput in;
  in.persons = std::move(persons);
  in.kinds = kinds;
  in.slots = slots;
  for (const PersonView& p : in.persons) {
    for (int k = 0; k < autoplay::kKinds; ++k) in.prices[k] += p.visible[k];
  }
  for (int k = 0; k < autoplay::kKinds; ++k) in.prices[k] += hidden_kinds[k];
  return in;
}

TEST(AutoplayChoice, BuildsWhatThePersonsNeed) {
  struct Case {
    std::string what;
    PlanInput in;
    Counts want;
  };
  const std::vector<Case> cases = {
      {"one piece serves every person who needs its kind",
       Level({Person(0, 8, {0, 0, 1}), Person(0, 8, {0, 0, 1})}, 3, 3),
       {0, 0, 1}},
      {"two needs of a kind take two pieces",
       Level({Person(0, 8, {0, 2, 0, 1})}, 4, 3),
       {0, 2, 0, 1}},
      {"the slots limit the build to the most wanted kinds",
       Level({Person(0, 8, {1, 1, 1}), Person(0, 8, {1, 1, 0}), Person(0, 8, {1, 0, 0})}, 3, 2),
       {1, 1, 0}},
      {"a fully happy person's needs are not built for",
       Level({Person(8, 8, {3, 0, 0}), Person(0, 8, {0, 1, 0})}, 3, 3),
       {0, 1, 0}},
      {"a hidden need is guessed from the price its kind shows",
       Level({Person(0, 8, {}, 1)}, 4, 3, {0, 0, 0, 1}),
       {0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(autoplay::ChooseInvention(c.in), c.want) << c.what;
  }
}

TEST(AutoplayChoice, AKindAHiddenNeedWasFoundNotToBeIsNotGuessedAgain) {
  // Two hidden needs; the prices point at kinds 1 and 3 equally, but kind 3
  // was offered before without a match.
  PlanInput in = Level({Person(0, 8, {}, 2)}, 4, 1, {0, 1, 0, 1});
  in.persons[0].hidden_not = 1u << 3;
  EXPECT_EQ(autoplay::ChooseInvention(in), (Counts{0, 1, 0, 0}));
  // Both kinds the prices show ruled out: one of the others is tried.
  in.persons[0].hidden_not = (1u << 1) | (1u << 3);
  const Counts other = autoplay::ChooseInvention(in);
  EXPECT_EQ(autoplay::Total(other), 1);
  EXPECT_EQ(other[1] + other[3], 0);
}

TEST(AutoplayChoice, KeepsWithinTheStockLimitAndTheSlots) {
  const PlanInput in = Level({Person(0, 26, {3, 3, 3, 3, 3, 3, 3})}, 7, 7);
  const Counts best = autoplay::ChooseInvention(in);
  EXPECT_EQ(autoplay::Total(best), 7);
  const Counts limit = {0, 1, 0, 0, 0, 0, 2};
  EXPECT_EQ(autoplay::ChooseInvention(in, &limit), limit);
}

TEST(AutoplayChoice, EnvyMakesTheEnviousGainAsMuch) {
  // Person 0 envies person 1. A build that helps only person 1 costs person
  // 0 as much as it gives; one that helps both equally costs nothing.
  PlanInput in = Level({Person(0, 8, {0, 1}, 0, {1}), Person(0, 8, {1, 0})}, 2, 1);
  EXPECT_LT(autoplay::PlanValue(in, {1, 0}), autoplay::PlanValue(in, {0, 1}));
  in.slots = 2;
  EXPECT_EQ(autoplay::ChooseInvention(in), (Counts{1, 1}));
}

TEST(AutoplayChoice, AlwaysOfferSomethingWhileAPersonHasNeeds) {
  // Every piece helps only the envied person: no build pays off, yet the
  // level must go on.
  const PlanInput in = Level({Person(0, 8, {}, 0, {1}), Person(0, 8, {0, 1})}, 2, 2);
  EXPECT_EQ(autoplay::ChooseInvention(in), (Counts{0, 1}));
}

TEST(AutoplayTurn, PaysForTheBuildWithStockAndMoney) {
  // Kind 0 is wanted (price 2), kind 1 is not needed by the build but is
  // spare in the stock and fetches 5.
  PlanInput in = Level({Person(0, 8, {1, 0}), Person(0, 8, {0, 0})}, 2, 3);
  in.prices = {2, 5};
  struct Case {
    std::string what;
    Counts stock;
    int money, market_money;
    Counts build, sell;
    bool debt;
  };
  const std::vector<Case> cases = {
      {"from the stock, nothing traded", {1, 0}, 0, 10, {1, 0}, {0, 0}, false},
      {"bought with the player's money", {0, 0}, 2, 10, {1, 0}, {0, 0}, false},
      {"a spare piece sold to pay", {0, 1}, 0, 10, {1, 0}, {0, 1}, false},
      {"the market cannot pay: one piece on credit", {0, 1}, 0, 0, {1, 0}, {0, 0}, true},
      {"in debt with nothing to sell: one piece on credit", {0, 0}, -30, 10, {1, 0}, {0, 0}, true},
      {"a large surplus is sold at a good price", {1, 9}, 0, 10, {1, 0}, {0, 2}, false},
  };
  for (const Case& c : cases) {
    const autoplay::TurnPlan t = autoplay::PlanTurn(in, c.stock, c.money, c.market_money);
    EXPECT_EQ(t.build, c.build) << c.what;
    EXPECT_EQ(t.sell, c.sell) << c.what;
    EXPECT_EQ(t.debt, c.debt) << c.what;
  }
}

TEST(AutoplayTurn, ADamagedProfilesHugeStockAndMoneyStillGiveAPlan) {
  // Millions of pieces, or the largest values a file can hold: the plan
  // stays within the slots and computes without overflowing.
  constexpr int kMax = 2147483647;
  const PlanInput in = Level({Person(0, 26, {2, 2, 1, 1, 1, 0, 0}, 2),
                              Person(0, 26, {1, 1, 1, 1, 1, 1, 1}, 0, {0})},
                             7, 7, {1, 1, 0, 0, 0, 0, 0});
  struct Case {
    const char* what;
    int stock, money, market;
  };
  for (const Case& c : {Case{"millions in stock", 5000000, 40, 100},
                        Case{"largest stock and money", kMax, kMax, kMax},
                        Case{"largest stock, deepest debt", kMax, -kMax - 1, 0}}) {
    Counts stock;
    stock.fill(c.stock);
    const autoplay::TurnPlan t = autoplay::PlanTurn(in, stock, c.money, c.market);
    EXPECT_GT(autoplay::Total(t.build), 0) << c.what;
    EXPECT_LE(autoplay::Total(t.build), 7) << c.what;
    EXPECT_FALSE(t.debt) << c.what;
  }
  // A limit far beyond the slots, or below zero, is no more than the slots
  // and no less than nothing.
  Counts limit;
  limit.fill(kMax);
  limit[3] = -5;
  const Counts best = autoplay::ChooseInvention(in, &limit);
  EXPECT_LE(autoplay::Total(best), 7);
  EXPECT_EQ(best[3], 0);
}

TEST(AutoplayTurn, BuildsWhatTheMoneyAllowsRatherThanBorrow) {
  // Two kinds wanted by two persons each, price 2; money for one purchase,
  // one piece of kind 1 in stock.
  PlanInput in = Level({Person(0, 8, {1, 1}), Person(0, 8, {1, 1})}, 2, 2);
  const autoplay::TurnPlan t = autoplay::PlanTurn(in, {0, 1}, 2, 0);
  EXPECT_EQ(t.build, (Counts{1, 1}));
  EXPECT_FALSE(t.debt);
  const autoplay::TurnPlan poor = autoplay::PlanTurn(in, {0, 1}, 1, 0);
  EXPECT_EQ(poor.build, (Counts{0, 1}));
  EXPECT_FALSE(poor.debt);
}

}  // namespace
