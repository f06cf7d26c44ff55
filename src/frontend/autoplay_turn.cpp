// The autoplayer in a level: planning a turn, trading, filling the invention,
// Build, and the end-of-level screen.
#include <algorithm>

#include "core/timer.h"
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

// What the player knows of a hidden need: the kinds it was found not to be.
unsigned NotKinds(const std::vector<AutoHiddenNote>& notes, const T_Pieza* need) {
  for (const AutoHiddenNote& n : notes) {
    if (n.need.lock().get() == need) return n.not_kinds;
  }
  return 0;
}

// What the player sees of the persons and the market, with what it has
// learnt about the hidden needs.
autoplay::PlanInput SeeLevel(const std::vector<AutoHiddenNote>& notes) {
  autoplay::PlanInput in;
  in.kinds = Kinds();
  in.slots = InventoActual ? InventoActual->Size_Max : 0;
  for (int k = 0; k < in.kinds; ++k) in.prices[static_cast<size_t>(k)] = Price(k);
  const bool envy = NivelActual && NivelActual->PermitirCalculodeRelaciones != 0;
  for (const PersonaPtr& p : ListaPersonas) {
    autoplay::PersonView view;
    view.happiness = p->Felicidad;
    view.max_happiness = p->FelicidadMax;
    bool first_hidden = true;
    for (const PiezaPtr& need : p->Array_Necesidad) {
      if (need->Hidden) {
        // A kind is ruled out for the person when it is for every hidden need.
        const unsigned not_kinds = NotKinds(notes, need.get());
        view.hidden_not = first_hidden ? not_kinds : (view.hidden_not & not_kinds);
        first_hidden = false;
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

void T_AutoPlayer::NoteBuild() {
  last_build_ = {};
  for (const PiezaPtr& piece : ContenidoInvento) {
    const int k = piece->CaracteristicaId;
    if (k >= 0 && k < autoplay::kKinds) ++last_build_[static_cast<size_t>(k)];
  }
  last_seen_.clear();
  for (const PersonaPtr& p : ListaPersonas) {
    SeenPerson seen;
    seen.person = p;
    seen.full = p->Felicidad >= p->FelicidadMax;
    for (const PiezaPtr& need : p->Array_Necesidad) {
      if (need->Hidden) {
        seen.hidden.push_back(need);
      } else if (need->CaracteristicaId >= 0 && need->CaracteristicaId < autoplay::kKinds) {
        ++seen.visible[static_cast<size_t>(need->CaracteristicaId)];
      }
    }
    last_seen_.push_back(std::move(seen));
  }
  last_build_valid_ = true;
}

void T_AutoPlayer::LearnFromLastBuild() {
  if (!last_build_valid_) return;
  last_build_valid_ = false;
  std::erase_if(notes_, [](const AutoHiddenNote& n) { return n.need.expired(); });
  for (const SeenPerson& seen : last_seen_) {
    const PersonaPtr p = seen.person.lock();
    if (!p || seen.full || seen.hidden.empty()) continue;
    // The "+N" over the face: matches of the last build. When the visible
    // needs account for all of them, no hidden need was of a kind offered
    // beyond them.
    int visible_matches = 0;
    unsigned offered_beyond = 0;
    for (int k = 0; k < autoplay::kKinds; ++k) {
      const auto i = static_cast<size_t>(k);
      visible_matches += std::min(last_build_[i], seen.visible[i]);
      if (last_build_[i] > seen.visible[i]) offered_beyond |= 1u << k;
    }
    if (p->cantsatisfaccion != visible_matches || offered_beyond == 0) continue;
    for (const auto& weak : seen.hidden) {
      const PiezaPtr need = weak.lock();
      if (!need) continue;
      auto note = std::find_if(notes_.begin(), notes_.end(),
                               [&](const AutoHiddenNote& n) { return n.need.lock() == need; });
      if (note == notes_.end()) note = notes_.insert(notes_.end(), AutoHiddenNote{need, 0});
      note->not_kinds |= offered_beyond;
    }
  }
}

void T_AutoPlayer::PlanTurn() {
  LearnFromLastBuild();
  const autoplay::PlanInput in = SeeLevel(notes_);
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
    autoplay::PlanInput one = SeeLevel(notes_);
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
    NoteBuild();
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
    RecordLevel(CurrentProfile->Player_Score);
    return;
  }
  auto next = T_Boton_Terminar_Nivel::Me();
  if (next && next->CanBeUsed()) Click(next->X, next->y);
}

void T_AutoPlayer::RecordLevel(int score) {
  auto screen = T_PantallaEndLevel::Me();
  if (result_recorded_ || !screen || !NivelActual) return;
  const int level = levels_done_ + 1;
  if (level_end_ < 0) level_end_ = now_;
  result_recorded_ = true;
  AutoLevelResult r;
  r.level = level;
  r.persons = NivelActual->cantPersonas;
  r.pieces = NivelActual->catPiezaspPersona;
  r.envy = NivelActual->RankingPorPersona;
  r.turns = NivelActual->TurnosUsados;
  r.bonus = screen->Report().total;
  r.score = score;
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
}
