/*
 * Turns a finished level's statistics into the end-of-level report and an updated player profile.
 * TallyOf copies the level's counters. ResolveLevelEnd works on a copy of the profile: it adds
 * each statistic to its lifetime total, computes the inventor, diplomat and merchant bonuses,
 * steps the streaks when the difficulty repeats, checks the cup objective and the key, adds the
 * total to the score and fills the report rows. ApplyLevelEnd copies the resulting fields into the
 * live profile; resolving alone leaves that profile untouched.
 */
#include "game/level_report.h"

#include <cmath>

#include "game/level.h"

int BonusInventor(int matches, int pointsToFull, int partsUsed, int difficulty) {
  // A level always uses pieces when it has matches; a corrupt count must not
  // divide by zero.
  if (matches < 1 || partsUsed < 1) return 0;
  const float q = static_cast<float>(static_cast<double>(pointsToFull) / partsUsed);
  const double t = std::trunc(difficulty / 1.8);
  // E.g. 20 points to full with 8 pieces used and difficulty 37: q = 2.5, t = trunc(20.55) = 20,
  // giving a bonus of 50; the product is truncated through float.
  return static_cast<int>(static_cast<float>(t * static_cast<double>(q)));
}

int BonusDiplomat(int inventor, int penalties, int envyRelations, int difficulty) {
  if (envyRelations < 1 || difficulty <= 0 || penalties < 0) return 0;
  // For any positive difficulty, f is 2.1f widened to double, just under 2.1.
  const double f = difficulty / (difficulty / static_cast<double>(2.1f));
  // E.g. inventor 50 with 4 penalty points: 50 / 5 = 10, times f gives 20.999…, truncated to 20;
  // with no penalties the result is 104.
  const double d = static_cast<double>(inventor) / (penalties + 1) * f;
  const int result = static_cast<int>(d);
  return result < 1 ? 0 : result;
}

int BonusMerchant(int earned, int spent, int difficulty) {
  // The factor rises one step per 45 of difficulty: 37 gives 1 and 100 gives 3. Earned 120 and
  // spent 80 at difficulty 100 give 120; a loss gives 0.
  const double factor = std::ceil(difficulty / 45.0);
  const int m = static_cast<int>(static_cast<double>(earned - spent) * factor);
  return m < 0 ? 0 : m;
}

T_LevelTally TallyOf(const T_Nivel& n) {
  T_LevelTally t;
  t.turns = n.TurnosUsados;
  t.bought = n.PiezasCompradas;
  t.sold = n.PiezasVendidas;
  t.spent = n.DineroGastado;
  t.earned = n.DineroGanado;
  t.needs = n.NecesidadesenTotal;
  t.matches = n.MatchesEntotal;
  t.extraMatches = n.MatchesqueSuperaronelMaximo;
  t.partsUsed = n.PiezasUsadasenTotal;
  t.penaltyPoints = n.PuntosPenalizadosenTotal;
  t.pointsToFull = n.PuntosParaFelMax;
  // The envy relations are the level's RankingPorPersona, and the time bonus is whatever is left
  // of Puntos_TimeBonus when the tally is taken.
  t.envyRelations = n.RankingPorPersona;
  t.difficulty = n.Dificultad;
  t.timeBonus = n.Puntos_TimeBonus;
  return t;
}

namespace {

// One bonus row: the streak steps on only after a level of the same
// difficulty; the row's previous-level value is this level's either way.
using StreakStep = int (T_profile::*)(int);
T_StreakShown StepStreak(T_profile& p, bool sameDifficulty, StreakStep step, int value,
                         const int& counter, const std::uint8_t& flag) {
  T_StreakShown s;
  // When the difficulty changes, no streak is shown and counted stays false.
  if (!sameDifficulty) return s;
  s.counted = true;
  // counter and flag refer into the profile and are read after the step, so they show the values
  // the step has just left.
  s.difference = (p.*step)(value);
  s.counter = counter;
  s.better = flag;
  return s;
}

}  // namespace

T_EndLevelReport ResolveLevelEnd(const T_LevelTally& n, const T_profile& before) {
  T_EndLevelReport r;
  // All changes go to this copy and before is only read; ApplyLevelEnd brings the copy back.
  r.after = before;
  T_profile& p = r.after;
  r.scoreBefore = before.Player_Score;
  // Compared before int_Last_Dificulty is overwritten near the end, so it tells whether the
  // previous level had the same difficulty.
  const bool sameDifficulty = p.int_Last_Dificulty == n.difficulty;
  if (!sameDifficulty) {
    // A new difficulty: four streaks start over; the time bonus streak goes on.
    p.int_Racha_counter_bonus = p.int_Racha_Counter_Inventorpts = 0;
    p.int_Racha_Counter_Merchantpts = p.int_Racha_Counter_Diplomatpts = 0;
    p.int_BonusTotal_Anterior = p.int_Inventorpts_Anterior = 0;
    p.int_Merchantpts_Anterior = p.int_Diplomatpts_Anterior = 0;
    p.Byte_Racha_Buena_Bonus = p.Byte_Racha_Buena_Inventorpts = 1;
    p.Byte_Racha_Buena_Merchantpts = p.Byte_Racha_Buena_Diplomatpts = 1;
  }
  auto set = [&r](T_EndLevelRow row, int v) { r.values[static_cast<size_t>(row)] = v; };
  auto streak = [&r](T_EndLevelRow row) -> T_StreakShown& {
    // streaks holds only the bonus rows, indexed from kFirstBonusRow.
    return r.streaks[static_cast<size_t>(row - kFirstBonusRow)];
  };

  // The statistics, added to the lifetime totals.
  set(kRowTurns, n.turns);
  const struct {
    T_EndLevelRow row;
    int value;
    int* lifetime;
  } stats[] = {
      {kRowBought, n.bought, &p.int_PiezasCompradas},
      {kRowSold, n.sold, &p.int_PiezasVendidas},
      {kRowSpent, n.spent, &p.int_DineroGastado},
      {kRowEarned, n.earned, &p.int_DineroGanado},
      {kRowNeeds, n.needs, &p.int_NecesidadesenTotal},
      {kRowMatches, n.matches, &p.int_MatchesEntotal},
      {kRowExtraMatches, n.extraMatches, &p.int_MatchesqueSuperaronelMaximo},
      {kRowPartsUsed, n.partsUsed, &p.int_PiezasUsadasenTotal},
      {kRowPenaltyPoints, n.penaltyPoints, &p.int_PuntosPenalizadosenTotal},
  };
  // Each statistic fills its row and is added to its lifetime total with SumaSaturada.
  for (const auto& s : stats) {
    set(s.row, s.value);
    *s.lifetime = SumaSaturada(*s.lifetime, s.value);
  }

  // The bonuses: lifetime total, record, streak, previous-level value.
  const int inventor = BonusInventor(n.matches, n.pointsToFull, n.partsUsed, n.difficulty);
  set(kRowInventor, inventor);
  p.int_EficienciaSatisfaccion = SumaSaturada(p.int_EficienciaSatisfaccion, inventor);
  p.Calc_HighestInventor(inventor);
  streak(kRowInventor) =
      StepStreak(p, sameDifficulty, &T_profile::Calc_Racha_InventorPTS, inventor,
                 p.int_Racha_Counter_Inventorpts, p.Byte_Racha_Buena_Inventorpts);
  // Each _Anterior field is written only after its StepStreak, so the step runs while the field
  // still holds the previous level's value.
  p.int_Inventorpts_Anterior = inventor;

  const int diplomat = BonusDiplomat(inventor, n.penaltyPoints, n.envyRelations, n.difficulty);
  set(kRowDiplomat, diplomat);
  p.int_DiplomacyBonus = SumaSaturada(p.int_DiplomacyBonus, diplomat);
  p.Calc_HighestDiplomacy(diplomat);
  streak(kRowDiplomat) =
      StepStreak(p, sameDifficulty, &T_profile::Calc_Racha_DiplomatPTS, diplomat,
                 p.int_Racha_Counter_Diplomatpts, p.Byte_Racha_Buena_Diplomatpts);
  p.int_Diplomatpts_Anterior = diplomat;

  const int merchant = BonusMerchant(n.earned, n.spent, n.difficulty);
  set(kRowMerchant, merchant);
  p.int_MerchantBonus = SumaSaturada(p.int_MerchantBonus, merchant);
  p.Calc_HighestMerchant(merchant);
  streak(kRowMerchant) =
      StepStreak(p, sameDifficulty, &T_profile::Calc_Racha_MerchantPTS, merchant,
                 p.int_Racha_Counter_Merchantpts, p.Byte_Racha_Buena_Merchantpts);
  p.int_Merchantpts_Anterior = merchant;

  // The time bonus has no lifetime total and no record.
  set(kRowTimeBonus, n.timeBonus);
  streak(kRowTimeBonus) =
      StepStreak(p, sameDifficulty, &T_profile::Calc_Racha_TimeBonusAnt, n.timeBonus,
                 p.int_Racha_Counter_TimeBonus, p.Byte_Racha_Buena_TimeBonus);
  p.int_TimeBonus_Anterior = n.timeBonus;

  // E.g. inventor 50, diplomat 20, merchant 0 and time bonus 30 give 100.
  const int total = inventor + diplomat + merchant + n.timeBonus;
  r.total = total;
  set(kRowTotal, total);
  p.Calc_HighestBonus(total);
  streak(kRowTotal) = StepStreak(p, sameDifficulty, &T_profile::Calc_Racha_BnsAnterior, total,
                                 p.int_Racha_counter_bonus, p.Byte_Racha_Buena_Bonus);
  // Written after every streak step, so the next level is compared with this level's difficulty.
  p.int_Last_Dificulty = n.difficulty;
  p.int_BonusTotal_Anterior = total;

  // The total counts towards the cup objective. A cup won: the player plays
  // on for the same colour until another one is chosen, so the objective is
  // never left spent. Then the key, which asks for cups of every colour.
  r.objectiveReached = p.Calc_ObjectiveReached(total) != 0;
  if (r.objectiveReached) p.Calc_NextObjective();
  r.keyEarned = p.Calc_KeyEarned() != 0;
  r.keyObjectiveCups = p.byte_Key_ObjectiveCups;

  p.Player_Score = SumaSaturada(p.Player_Score, total);
  set(kRowNewScore, p.Player_Score);
  // The category is worked out from the new score; its return value is kept as what is missing for
  // the next category.
  r.missingForNextCategory = p.Calc_Categoria();
  r.category = p.Str_MyCategoria;
  return r;
}

// Only the fields listed here are taken from the report; every other field of p keeps its value,
// so a field that ResolveLevelEnd changes reaches p only if it is copied here.
void ApplyLevelEnd(T_profile& p, const T_EndLevelReport& r) {
  const T_profile& a = r.after;
  p.Player_Score = a.Player_Score;
  p.PLayer_Keys = a.PLayer_Keys;
  p.byte_Key_ObjectiveCups = a.byte_Key_ObjectiveCups;
  p.Arr_Cups_Won = a.Arr_Cups_Won;
  p.NextObjective = a.NextObjective;
  p.int_PiezasCompradas = a.int_PiezasCompradas;
  p.int_PiezasVendidas = a.int_PiezasVendidas;
  p.int_DineroGastado = a.int_DineroGastado;
  p.int_DineroGanado = a.int_DineroGanado;
  p.int_NecesidadesenTotal = a.int_NecesidadesenTotal;
  p.int_MatchesEntotal = a.int_MatchesEntotal;
  p.int_MatchesqueSuperaronelMaximo = a.int_MatchesqueSuperaronelMaximo;
  p.int_PiezasUsadasenTotal = a.int_PiezasUsadasenTotal;
  p.int_PuntosPenalizadosenTotal = a.int_PuntosPenalizadosenTotal;
  p.int_EficienciaSatisfaccion = a.int_EficienciaSatisfaccion;
  p.int_DiplomacyBonus = a.int_DiplomacyBonus;
  p.int_MerchantBonus = a.int_MerchantBonus;
  p.int_Last_Dificulty = a.int_Last_Dificulty;
  p.int_TimeBonus_Anterior = a.int_TimeBonus_Anterior;
  p.int_BonusTotal_Anterior = a.int_BonusTotal_Anterior;
  p.int_Inventorpts_Anterior = a.int_Inventorpts_Anterior;
  p.int_Merchantpts_Anterior = a.int_Merchantpts_Anterior;
  p.int_Diplomatpts_Anterior = a.int_Diplomatpts_Anterior;
  p.int_Racha_Counter_TimeBonus = a.int_Racha_Counter_TimeBonus;
  p.int_Racha_counter_bonus = a.int_Racha_counter_bonus;
  p.int_Racha_Counter_Inventorpts = a.int_Racha_Counter_Inventorpts;
  p.int_Racha_Counter_Merchantpts = a.int_Racha_Counter_Merchantpts;
  p.int_Racha_Counter_Diplomatpts = a.int_Racha_Counter_Diplomatpts;
  p.Byte_Racha_Buena_TimeBonus = a.Byte_Racha_Buena_TimeBonus;
  p.Byte_Racha_Buena_Bonus = a.Byte_Racha_Buena_Bonus;
  p.Byte_Racha_Buena_Inventorpts = a.Byte_Racha_Buena_Inventorpts;
  p.Byte_Racha_Buena_Merchantpts = a.Byte_Racha_Buena_Merchantpts;
  p.Byte_Racha_Buena_Diplomatpts = a.Byte_Racha_Buena_Diplomatpts;
  p.MostPoints_Inventor = a.MostPoints_Inventor;
  p.MostPoints_Diplomacy = a.MostPoints_Diplomacy;
  p.MostPoints_Merchant = a.MostPoints_Merchant;
  p.MostPoints_Bonus = a.MostPoints_Bonus;
  p.Str_MyCategoria = a.Str_MyCategoria;
}
