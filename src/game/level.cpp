/*
 * Sets up and runs a level. CrearNivel clamps the size, clears the previous level through
 * ResetLevelGlobals, then creates the level, the invention, the market's pieces and the persons,
 * and has the market compute its demand last. The globals defined here are the gameplay state the
 * other files read. T_Nivel::Update_Me counts the time bonus down one point per timer tick, and
 * NivelSpeedup gives the divisor for timed effects.
 */
#include "game/level.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/sound.h"
#include "core/random.h"
#include "core/timer.h"
#include "faces/cara.h"
#include "game/invento.h"
#include "game/mercado.h"
#include "game/persona.h"
#include "game/pieza.h"
#include "locale/locale.h"
#include "platform/graphics.h"
#include "profile/profile.h"
#include "render/effects.h"
#include "ui/text_fit.h"

std::shared_ptr<T_Nivel> NivelActual;
std::shared_ptr<T_MercadodePiezas> MercadoActual;
std::shared_ptr<T_InventoConjunto> InventoActual;
std::list<PiezaPtr> ContenidoInvento;
std::list<PiezaPtr> ListaPiezas;
std::vector<PersonaPtr> ListaPersonas;

namespace {
constexpr int kPantallaW = 800;

int ProfileScore() {
  return CurrentProfile ? CurrentProfile->Player_Score : 0;
}
}  // namespace

T_TamanoNivel ClampTamanoNivel(int personas, int piezas, int envidia) {
  T_TamanoNivel t;
  t.personas = std::clamp(personas, kMinPersonas, kMaxPersonas);
  t.piezas = std::clamp(piezas, kMinPiezas, kMaxPiezas);
  t.envidia = std::clamp(envidia, kMinEnvidia, kMaxEnvidia);
  return t;
}

int DificultadNivel(int personas, int piezas, int envidia) {
  if (envidia >= personas) envidia = personas - 1;
  // E.g. 3 persons, 3 pieces, envy 0: 1 × 73 / 2 = 36.5, ceiled to 37; 5 persons, 12 pieces, envy
  // 4: 5 × 205 / 2 = 512.5, ceiled to 513.
  const double v = (envidia + 1.0) * (12.0 * personas + 12.0 * piezas + 1.0) / 2.0;
  return static_cast<int>(std::ceil(v));
}

int NivelSpeedup() {
  // No level, or a speed-up below 1, gives 1, so DividirPorSpeedup never divides by zero.
  return NivelActual && NivelActual->speedup > 0 ? NivelActual->speedup : 1;
}

int DividirPorSpeedup(int ms) {
  return ms / NivelSpeedup();
}

void LevelSfx(const std::string& id) {
  if (SoundPlayer) SoundPlayer->PlaySfx(id);
}

// ---------------------------------------------------------------------------
// T_Nivel

std::shared_ptr<T_Nivel> T_Nivel::CreateMe(int persons, int pieces, int envy) {
  auto n = std::make_shared<T_Nivel>();
  // Only the low byte of envy is kept; envy is already within 0 … 4 here, so the value is zero
  // only on a level without envy.
  n->PermitirCalculodeRelaciones = static_cast<unsigned char>(envy & 0xff);
  n->cantPersonas = persons;
  n->catPiezaspPersona = pieces;
  n->createTextos();
  n->Preload_Images();
  n->RankingPorPersona = envy;
  // An envy count stays below the number of persons: 3 persons with envy 4 get 2.
  if (n->RankingPorPersona >= n->cantPersonas) n->RankingPorPersona = n->cantPersonas - 1;
  n->Dificultad = DificultadNivel(persons, pieces, n->RankingPorPersona);
  // 1.9 in single precision, as the game has always computed it.
  const int lo = static_cast<int>(std::ceil(static_cast<float>(n->Dificultad / 4)));
  const int hi = static_cast<int>(std::ceil(static_cast<float>(n->Dificultad) * 1.9f));
  n->MarketMoney = Rand(lo, hi);
  // Must come before init_TimerBonus, which reads speedup to shrink the bonus.
  n->checkforSpeedUp();
  n->init_TimerBonus();
  return n;
}

void T_Nivel::createTextos() {
  TextBoxTurnos = T_TextBox_TurnosNivel::createme(kPantallaW / 2.0f - 40.0f, 30.0f);
  TextBoxTurnos->MyTexto = LabelText(TLocale::getText("Turns")) + std::to_string(TurnosUsados);
  TextBoxTurnos->X += TextBoxTurnos->CenterTextHandle_Y(0) + 10.0f;
  TextBoxTurnos->StoreOldProperties();

  Text_PlayerScore = T_TextBox_PuntajeNivel::createme(20.0f, 30.0f);
  Text_PlayerScore->MyAlignment = -1;
  UpdateText("Score", ProfileScore());
}

void T_Nivel::Preload_Images() {
  // Decoded once per run and shared; this copy keeps the default handle.
  Preloaded_BlckScreen = SharedGamePicture("blackscreen.png");
  Preloaded_BlckScreen->SetHandle(0, 0);
}

void T_Nivel::init_TimerBonus() {
  Timer_TimeBonus = T_Timer::CreateMe(900, 1);
  Puntos_TimeBonus = static_cast<int>(std::ceil(static_cast<float>(Dificultad) * 1.9f));
  // At speed-up 3 the bonus is divided by 1.5 and truncated: 71 becomes 47.
  if (speedup == 3) Puntos_TimeBonus = static_cast<int>(Puntos_TimeBonus / 1.5);
  // Label and number centred on one x, between the turn counter and the
  // Back button.
  Text_TimeBonusText = T_TextBox_PuntajeNivel::createme(kPantallaW / 2.0f + 140.0f, 30.0f);
  Text_TimeBonusText->MyTexto = TLocale::getText("TimeBonus");
  Text_TimeBonusText_Numb = T_TextBox_PuntajeNivel::createme(kPantallaW / 2.0f + 140.0f, 60.0f);
  UpdateText("TimeBonus", Puntos_TimeBonus);
  KeepTurnsClearOfExtra();
}

void T_Nivel::NextTurn() {
  ++TurnosUsados;
  if (TextBoxTurnos) {
    TextBoxTurnos->MyTexto = LabelText(TLocale::getText("Turns")) + std::to_string(TurnosUsados);
    KeepTurnsClearOfExtra();
  }
}

void T_Nivel::KeepTurnsClearOfExtra() {
  // The counter grows to both sides with its number; in a language with a
  // long word for turns ("Rodadas: 12") it would run into the Extra label on
  // its right, so it moves left as far as it must.
  constexpr float kGap = 12;
  if (!TextBoxTurnos || !Text_TimeBonusText) return;
  const auto turns = DrawnTextRect(*TextBoxTurnos);
  const auto extra = DrawnTextRect(*Text_TimeBonusText);
  // Nothing moves when either rectangle is unavailable or the counter already ends kGap pixels
  // short of the label. E.g. counter right 420, label left 425: 420 > 413, so it moves 7 to the
  // left.
  if (!turns || !extra || turns->right <= extra->left - kGap) return;
  TextBoxTurnos->X -= turns->right - (extra->left - kGap);
  TextBoxTurnos->StoreOldProperties();
}

void T_Nivel::UpdateText(const std::string& key, int value) {
  if (key == "Score") {
    if (Text_PlayerScore) {
      Text_PlayerScore->MyTexto = LabelText(TLocale::getText("Score")) + std::to_string(value);
    }
  } else if (key == "TimeBonus") {
    if (Text_TimeBonusText_Numb) Text_TimeBonusText_Numb->MyTexto = std::to_string(value);
  }
}

void T_Nivel::checkforSpeedUp() {
  // speedup starts at 1, so a profile that allows it gets 3; a second call sets it back to 1.
  if (CurrentProfile && CurrentProfile->byte_SpeedupAble != 0) speedup = speedup == 1 ? 3 : 1;
}

void T_Nivel::Update_Me() {
  if (!Timer_TimeBonus || !Timer_TimeBonus->HasTicked()) return;
  // One point per tick; the first tick after it reaches zero switches the timer off, so the bonus
  // never goes negative.
  if (Puntos_TimeBonus != 0) {
    --Puntos_TimeBonus;
    UpdateText("TimeBonus", Puntos_TimeBonus);
  } else {
    Timer_TimeBonus->DeActivate();
  }
}

void T_Nivel::StopBonusTimer() {
  if (Timer_TimeBonus) Timer_TimeBonus->DeActivate();
}

// ---------------------------------------------------------------------------
// Building a level

void ResetLevelGlobals() {
  // The queues are emptied before the lists drop their pointers, so queued events go even when
  // something else still holds the person or the invention.
  for (const PersonaPtr& p : ListaPersonas) p->MyEvents.clear(), p->MyStackEvents.clear();
  ListaPersonas.clear();
  ListaCarasNivel.clear();
  ContenidoInvento.clear();
  ListaPiezas.clear();
  if (InventoActual) InventoActual->MyEvents.clear(), InventoActual->MyEventsScoreUp.clear();
  InventoActual.reset();
  MercadoActual.reset();
  NivelActual.reset();
  CurrentLevelSpeedup = nullptr;  // 1 again
}

void CrearNivel(int piecesPerPerson, int persons, int envy) {
  // ClampTamanoNivel takes persons first, while CrearNivel takes pieces first.
  const T_TamanoNivel t = ClampTamanoNivel(persons, piecesPerPerson, envy);
  ResetLevelGlobals();
  NivelActual = T_Nivel::CreateMe(t.personas, t.piezas, t.envidia);
  CurrentLevelSpeedup = [] { return NivelSpeedup(); };
  T_InventoConjunto::CreateMe(t.piezas);
  T_MercadodePiezas::CreateMe();
  // One piece per kind, for kinds 0 to min(pieces, 7) − 1, in a column at x 100, 40 px apart.
  for (int i = 0; i < t.piezas && i < kTiposDePieza; ++i) {
    PiezaPtr p = T_Pieza::CreateMePieza(100.0f, 100.0f + 40.0f * i, i, kUbicacionMercado);
    MercadoActual->AddPieza(p);
  }
  CrearPersonas(t.personas, t.piezas, t.envidia);
  // Runs after CrearPersonas, so ListaPersonas is filled when the market computes its demand.
  MercadoActual->Calculate_Demanda();
  platform::gfx::SetColor(255, 255, 255);
}

void CrearPersonas(int n, int pieces, int envy) {
  (void)envy;  // the level has already lowered it to RankingPorPersona
  n = std::clamp(n, kMinPersonas, kMaxPersonas);
  for (int i = 1; i <= n; ++i) {
    // Rows 110 px apart from y 110. Ids 0 … n − 1 follow creation order, and taken[] below is
    // indexed by them.
    T_Persona::Createme(300.0f, 110.0f * i, Rand(3, pieces), i - 1);
  }
  // Opinion lists: each person ranks the others in a random order.
  std::array<int, kMaxPersonas> taken{};
  for (const PersonaPtr& p : ListaPersonas) {
    // 111 lies outside 0 … n − 2, so it never matches a drawn index; p's own entry keeps it.
    taken.fill(111);  // 111: a free index
    for (const PersonaPtr& q : ListaPersonas) {
      if (q == p) continue;
      int idx;
      do {
        // Redrawn until no other person in p's list holds idx: with 3 persons, each list gets the
        // other two at 0 and 1 in random order.
        idx = Rand(0, n - 2);
      } while (std::find(taken.begin(), taken.begin() + n, idx) != taken.begin() + n);
      taken[static_cast<size_t>(q->id)] = idx;
      p->Array_OpinionPersona[static_cast<size_t>(idx)] = q;
    }
  }
  // Envy counts: the first person envies RankingPorPersona others, each
  // following one fewer, down to none.
  int k = NivelActual ? NivelActual->RankingPorPersona : 0;
  for (const PersonaPtr& p : ListaPersonas) {
    p->Envidias = k;
    // Entries from k on are cleared, so only the first k opinions remain: with 4 persons and
    // RankingPorPersona 2, the persons envy 2, 1, 0 and 0 others.
    for (int j = k; j <= n && j < kOpiniones; ++j) p->Array_OpinionPersona[j].reset();
    k = std::max(k - 1, 0);
  }
  // Icons are set only once every person's envy count and list are final.
  for (const PersonaPtr& p : ListaPersonas) p->Init_HRIcons();
}
