// The autoplayer in a level: planning a turn, trading, filling the invention,
// Build, and the end-of-level screen.
#include <algorithm>

#include "app/timer.h"
#include "frontend/autoplay.h"
#include "game/end_level.h"
#include "game/gameplay.h"
#include "game/invento.h"
#include "game/level.h"
#include "game/mercado.h"
#include "game/persona.h"
#include "game/pieza.h"
#include "platform/input.h"
#include "profile/profile.h"

namespace {

// The level is over for the player once every person is fully happy: the
// end-of-level event follows.
bool EveryoneFull() {
  if (ListaPersonas.empty()) return false;
  return std::all_of(ListaPersonas.begin(), ListaPersonas.end(),
                     [](const PersonaPtr& p) { return p->Felicidad >= p->FelicidadMax; });
}

int Kinds() {
  return MercadoActual ? std::min(MercadoActual->Filas(), autoplay::kKinds) : 0;
}

int Price(int kind) {
  return MercadoActual->Arr_Precios[static_cast<size_t>(kind)];
}

int Stock(int kind) {
  return CurrentProfile->Arr_Inventario[static_cast<size_t>(kind)];
}

// What the player sees of the persons and the market.
autoplay::PlanInput SeeLevel() {
  autoplay::PlanInput in;
  in.kinds = Kinds();
  in.slots = InventoActual ? InventoActual->Size_Max : 0;
  for (int k = 0; k < in.kinds; ++k) in.prices[static_cast<size_t>(k)] = Price(k);
  const bool envy = NivelActual && NivelActual->PermitirCalculodeRelaciones != 0;
  for (const PersonaPtr& p : ListaPersonas) {
    autoplay::PersonView view;
    view.happiness = p->Felicidad;
    view.max_happiness = p->FelicidadMax;
    for (const PiezaPtr& need : p->Array_Necesidad) {
      if (need->Hidden) {
        ++view.hidden;
      } else if (need->CaracteristicaId >= 0 && need->CaracteristicaId < autoplay::kKinds) {
        ++view.visible[static_cast<size_t>(need->CaracteristicaId)];
      }
    }
    // The envy icons under the face, in order; only the first two cost
    // happiness.
    for (size_t j = 0; envy && j < 2; ++j) {
      const PersonaPtr envied = p->Array_OpinionPersona[j].lock();
      if (!envied) continue;
      const auto at = std::find(ListaPersonas.begin(), ListaPersonas.end(), envied);
      if (at != ListaPersonas.end()) {
        view.envied.push_back(static_cast<int>(at - ListaPersonas.begin()));
      }
    }
    in.persons.push_back(std::move(view));
  }
  return in;
}

}  // namespace

void T_AutoPlayer::PlanTurn() {
  const autoplay::PlanInput in = SeeLevel();
  autoplay::Counts stock{};
  for (int k = 0; k < in.kinds; ++k) stock[static_cast<size_t>(k)] = Stock(k);
  const autoplay::TurnPlan plan =
      autoplay::PlanTurn(in, stock, CurrentProfile->Player_Money, NivelActual->MarketMoney);
  build_ = plan.build;
  sell_ = plan.sell;
  debt_ = plan.debt;
}

bool T_AutoPlayer::PrepareBuild() {
  T_InventoConjunto& invention = *InventoActual;
  T_MercadodePiezas& market = *MercadoActual;
  const int kinds = Kinds();
  autoplay::Counts inside{};
  for (const PiezaPtr& piece : ContenidoInvento) {
    const int k = piece->CaracteristicaId;
    if (k >= 0 && k < kinds) ++inside[static_cast<size_t>(k)];
  }
  // A piece the plan does not want (left from an earlier try) goes back.
  for (const PiezaPtr& piece : ContenidoInvento) {
    const int k = piece->CaracteristicaId;
    if (k < 0 || k >= kinds || inside[static_cast<size_t>(k)] > build_[static_cast<size_t>(k)]) {
      Click(piece->X, piece->y);
      return true;
    }
  }
  // Sales first: they pay for the purchases.
  for (int k = 0; k < kinds; ++k) {
    auto& sales = sell_[static_cast<size_t>(k)];
    if (sales <= 0) continue;
    sales -= 1;
    const auto& button = market.Att_BotonesSellPieza[static_cast<size_t>(k)];
    if (button && Stock(k) > 0 && Price(k) > 0 && NivelActual->MarketMoney > 0) {
      Click(button->X, button->y);
      return true;
    }
  }
  // Each wanted piece from the stock, bought first when the stock has none.
  for (int k = 0; k < kinds; ++k) {
    auto& wanted = build_[static_cast<size_t>(k)];
    if (inside[static_cast<size_t>(k)] >= wanted) continue;
    const PiezaPtr market_piece = static_cast<size_t>(k) < market.MisPiezas.size()
                                      ? market.MisPiezas[static_cast<size_t>(k)]
                                      : nullptr;
    if (invention.Lleno() || !market_piece) {
      wanted = inside[static_cast<size_t>(k)];
      continue;
    }
    if (Stock(k) > 0) {
      Click(market_piece->X, market_piece->y);
      return true;
    }
    const auto& buy = market.Arr_BotonesBuyPieza[static_cast<size_t>(k)];
    if (buy && Price(k) > 0 && (CurrentProfile->Player_Money >= Price(k) || debt_)) {
      Click(buy->X, buy->y);
      return true;
    }
    wanted = inside[static_cast<size_t>(k)];  // not to be had this turn
  }
  if (invention.Size_Actual == 0) {
    if (debt_) return false;  // nothing at all can be had: an empty build
    // Nothing could be placed after all: one piece on credit.
    debt_ = true;
    autoplay::PlanInput one = SeeLevel();
    one.slots = 1;
    autoplay::Counts priced{};
    for (int k = 0; k < kinds; ++k) priced[static_cast<size_t>(k)] = Price(k) > 0 ? 1 : 0;
    build_ = autoplay::ChooseInvention(one, &priced);
    sell_ = {};
    return true;
  }
  return false;
}

void T_AutoPlayer::OnGameplay() {
  if (T_PantallaEndLevel::Me()) {
    OnEndOfLevel();
    return;
  }
  if (!InventoActual || !MercadoActual || !NivelActual || !CurrentProfile) return;
  T_InventoConjunto& invention = *InventoActual;
  const int level = levels_done_ + 1;
  if (play_shot_at_ >= 0 && now_ >= play_shot_at_) {
    play_shot_at_ = -1;
    Shot("level-" + std::to_string(level) + "-play");
    return;
  }
  if (build_pending_) {
    if (invention.BuildAble == 0) {
      // The build was taken: the turn plays out.
      build_pending_ = false;
      turn_planned_ = false;
      ++builds_;
      // The pieces stand before the first person, its needs lit.
      if (builds_ == 1) play_shot_at_ = build_clicked_at_ + DividirPorSpeedup(2600);
      if (builds_ > options_.max_builds_per_level) {
        Fail("level " + std::to_string(level) + " has not ended after " +
             std::to_string(options_.max_builds_per_level) + " builds");
      }
    } else if (now_ - build_clicked_at_ > 500) {
      build_pending_ = false;  // the click was not taken; look again
    }
    return;
  }
  if (invention.BuildAble == 0) return;  // the turn plays out
  const auto& prices_timer = MercadoActual->DelayDemandaTimer;
  if (prices_timer && prices_timer->Active) return;  // the new prices are not up yet
  if (EveryoneFull()) return;                        // the level is ending
  if (!turn_planned_) {
    PlanTurn();
    turn_planned_ = true;
  }
  if (PrepareBuild()) return;
  if (invention.BotonBuild) {
    Click(invention.BotonBuild->X, invention.BotonBuild->y);
    build_pending_ = true;
    build_clicked_at_ = now_;
  }
}

void T_AutoPlayer::OnEndOfLevel() {
  auto screen = T_PantallaEndLevel::Me();
  const int level = levels_done_ + 1;
  if (level_end_ < 0) level_end_ = now_;
  if (!screen->SequenceFinished) {
    // Every second level the count is cut short with Enter, the way an
    // impatient player does it.
    if (screen->SequenceStarted && !enter_pressed_ && level % 2 == 0) {
      enter_pressed_ = true;
      PressKey(static_cast<int>(platform::input::Key::Enter));
    }
    return;
  }
  if (!result_recorded_) {
    result_recorded_ = true;
    AutoLevelResult r;
    r.level = level;
    r.persons = NivelActual->cantPersonas;
    r.pieces = NivelActual->catPiezaspPersona;
    r.envy = NivelActual->RankingPorPersona;
    r.turns = NivelActual->TurnosUsados;
    r.bonus = screen->sumadebonustotal;
    r.score = CurrentProfile->Player_Score;
    r.game_ms = level_end_ - level_start_;
    results_.push_back(r);
    levels_done_ += 1;
    std::fprintf(options_.out,
                 "autoplay: level %d: %d persons, %d pieces, %d envy, %d turns, total bonus %d, "
                 "new score %d, game time %d.%01d s\n",
                 r.level, r.persons, r.pieces, r.envy, r.turns, r.bonus, r.score, r.game_ms / 1000,
                 r.game_ms % 1000 / 100);
    std::fflush(options_.out);
    Shot("level-" + std::to_string(level) + "-end");
    return;
  }
  auto next = T_Boton_Terminar_Nivel::Me();
  if (next && next->Usable) Click(next->X, next->y);
}
