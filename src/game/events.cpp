/*
 * Implements the timed events of a turn's play-out and the invention's end of level. Head events
 * (T_Evento_Cabeza) act on their first update and end once a timer of animtime ticks. One-step
 * events (T_Evento_UnPaso) also call DeActivateEvent when their EventDuration runs out. Each
 * CreateMe stores durations already divided by the speed-up. The free functions at the end queue
 * these events on a person or on the invention. Building and the end-of-level screen hold back
 * through PuntosPorAcreditar until every score text has appeared and credited its points.
 */
#include "game/events.h"

#include <cstdint>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "core/timer.h"
#include "faces/cara.h"
#include "game/achievements.h"
#include "game/end_level.h"
#include "game/invento.h"
#include "game/mercado.h"
#include "game/persona.h"
#include "game/pieza.h"
#include "game/replay_recorder.h"
#include "profile/profile.h"
#include "ui/button.h"

namespace {

// A sign or prefix followed by a number (built by appending: GCC 12 warns
// wrongly about literal + std::to_string in optimised builds).
std::string ConSigno(const char* prefix, int n) {
  // ConSigno("+", 5) gives "+5", ConSigno("+ ", 5) gives "+ 5".
  std::string s(prefix);
  s += std::to_string(n);
  return s;
}

// Truncates toward zero for the animation's integer coordinates: 12.7 gives 12, -3.5 gives -3.
int Whole(float v) {
  return static_cast<int>(v);
}

// Tolerates a null text box.
void Quitar(const TextBoxPtr& t) {
  if (t) t->Clearme();
}

}  // namespace

// ---- The level's hook -------------------------------------------------------

Hook<void()> T_EnlacesFinNivel::ConstruccionPermitida("level: building allowed again");

// ---- Head events ----------------------------------------------------------------

bool T_Evento_Cabeza::Update_Me() {
  // A later call ends the event: once the timer started below ticks, it is stopped and true is
  // returned, so the event lasts animtime after its action.
  if (Initiated && Mytimer->HasTicked()) {
    Mytimer->DeActivate();
    return true;
  }
  // The first call acts at once, then starts the timer. The event's action therefore comes at its
  // start, not its end.
  if (!Initiated) {
    Initiated = 1;
    ActivateEvent();
    Mytimer->SetFreq(animtime);
    Mytimer->Activate();
  }
  return false;
}

// ---- Match points and happiness texts ----------------------------------------

std::shared_ptr<T_Persona_Evento_UpdateFelicidad> T_Persona_Evento_UpdateFelicidad::CreateMe(
    int delay, const std::shared_ptr<T_Persona>& person) {
  // TiempoDesface keeps the scaled delay, which also starts the timer counting from creation.
  auto e = std::make_shared<T_Persona_Evento_UpdateFelicidad>();
  e->PersonaControlada = person;
  e->TiempoDesface = DividirPorSpeedup(delay);
  e->StartTimed(e->TiempoDesface);
  return e;
}

void T_Persona_Evento_UpdateFelicidad::ActivateEvent() {
  auto p = PersonaControlada.lock();
  if (!p) return;
  // A text of an earlier turn still showing goes first, so texts never pile up.
  Quitar(p->Textbox_PuntosMatch);
  // The text sits 45 px above the person. Move_to of the envy flight starts from the same spot
  // when the text is gone.
  p->Textbox_PuntosMatch = T_TextBox_PuntosMatch::createme(p->X, p->y - 45);
  // Shows the person's match satisfaction, e.g. 6 gives "+6".
  p->Textbox_PuntosMatch->MyTexto = ConSigno("+", p->cantsatisfaccion);
  p->Textbox_PuntosMatch->SetupColors(p->Prns_Color_R, p->Prns_Color_G, p->Prns_Color_B);
  LevelSfx("CalculoCortina");
}

std::shared_ptr<T_Persona_Evento_DeleteText> T_Persona_Evento_DeleteText::CreateMe(
    int delay, const TextBoxPtr& text) {
  auto e = std::make_shared<T_Persona_Evento_DeleteText>();
  e->TextToDelete = text;
  // Only the delay is scaled here. Callers that pass an already-timed flight pass the unscaled
  // value.
  e->StartTimed(DividirPorSpeedup(delay));
  return e;
}

void T_Persona_Evento_DeleteText::ActivateEvent() {
  Quitar(TextToDelete);
}

// ---- Envy -----------------------------------------------------------------------------

std::shared_ptr<T_Persona_Evento_SetTextMatchPoints_Movement>
T_Persona_Evento_SetTextMatchPoints_Movement::CreateMe(const std::shared_ptr<T_Persona>& envied,
                                                       float x, float y, int enviousMatches) {
  // No timer is started here: as a head event it acts on its first update, and its action lasts
  // animtime (1600 ms scaled).
  auto e = std::make_shared<T_Persona_Evento_SetTextMatchPoints_Movement>();
  e->PersonaControlada = envied;
  e->Des_x = x;
  e->Des_y = y;
  e->cantsatisfaccionpersona2 = enviousMatches;
  e->animtime = DividirPorSpeedup(1600);
  return e;
}

void T_Persona_Evento_SetTextMatchPoints_Movement::Move_to(float x, float y) {
  auto e = PersonaControlada.lock();
  if (!e) return;
  // Starts from the envied person's match text if it is still shown, otherwise from where that
  // text would be.
  float sx = e->X, sy = e->y - 45;
  if (e->Textbox_PuntosMatch) sx = e->Textbox_PuntosMatch->X, sy = e->Textbox_PuntosMatch->y;
  TextoVolador = T_TextBox_PuntosMatch::createme(sx, sy);
  // Shows the envied person's lead, e.g. envied 7 and envious 4 give "-3".
  TextoVolador->MyTexto = ConSigno("-", e->cantsatisfaccion - cantsatisfaccionpersona2);
  TextoVolador->SetupColors(e->Prns_Color_R, e->Prns_Color_G, e->Prns_Color_B);
  // The Bezier's two control points lie 60 px left of the start and of the end.
  TextoVolador->animaciones->NewAnimation("AtoBezier", Whole(sx), Whole(sy), Whole(x), Whole(y),
                                          animtime, "biasboth", Whole(sx) - 60, Whole(sy),
                                          Whole(x) - 60, Whole(y), 1);
  // Removed when it arrives: the flight already lasts animtime, so the
  // removal is not divided by the speed-up a second time.
  e->MyEvents.push_back(T_Persona_Evento_DeleteText::CreateMe(1600, TextoVolador));
}

std::shared_ptr<T_Persona_Evento_SetTextMatchPoints_Blink1>
T_Persona_Evento_SetTextMatchPoints_Blink1::CreateMe(const std::shared_ptr<T_Persona>& envied,
                                                     int a, int enviedId,
                                                     const std::shared_ptr<T_Persona>& envious) {
  auto e = std::make_shared<T_Persona_Evento_SetTextMatchPoints_Blink1>();
  e->PersonaControlada = envied;
  e->EventishowID = enviedId;
  e->PersonaPenalizada = envious;
  // The blink lasts the given time plus 500 ms, scaled by the speed-up.
  e->animtime = DividirPorSpeedup(a + 500);
  return e;
}

void T_Persona_Evento_SetTextMatchPoints_Blink1::ActivateEvent() {
  auto e = PersonaControlada.lock();
  auto s = PersonaPenalizada.lock();
  if (!e || !s) return;
  // Keeps the envied person's match text in place for animtime while it blinks 12 times.
  if (const TextBoxPtr& t = e->Textbox_PuntosMatch) {
    auto q = t->animaciones->NewAnimation("Quiet", Whole(t->X), Whole(t->y), Whole(t->X),
                                          Whole(t->y), animtime, "biasboth");
    q->SetBlinkSequence(12, "biasboth");
  }
  // Only the first icon in the envious person's list whose id_pers matches the envied id blinks.
  for (const auto& icon : s->Lista_HR_Iconos) {
    if (icon && icon->id_pers == EventishowID) {
      icon->SetMeBlinking(animtime);
      break;
    }
  }
  // The envy expression needs both faces. Without them only the blinks happen.
  if (e->MyCara && s->MyCara) T_cara::Expresion_Envidia(*e->MyCara, e->y, *s->MyCara, s->y);
}

std::shared_ptr<T_Persona_Evento_SetTextMatchPoints_Penalisacion>
T_Persona_Evento_SetTextMatchPoints_Penalisacion::CreateMe(const std::shared_ptr<T_Persona>& person,
                                                           int penalty, int happinessAfter) {
  auto e = std::make_shared<T_Persona_Evento_SetTextMatchPoints_Penalisacion>();
  e->PersonaControlada = person;
  e->numero_P = penalty;
  e->felicidad = happinessAfter;
  // The happiness text changes when the event starts. The 800 ms scaled only hold the next event
  // back.
  e->animtime = DividirPorSpeedup(800);
  return e;
}

std::shared_ptr<T_Persona_Evento_SetTextMatchPoints_Penalisacion>
T_Persona_Evento_SetTextMatchPoints_Penalisacion::CreateMe(const std::shared_ptr<T_Persona>& person,
                                                           int penalty) {
  // The happiness shown is read now, at scheduling, not when the event plays. A null person gives
  // 0.
  return CreateMe(person, penalty, person ? person->Felicidad : 0);
}

void T_Persona_Evento_SetTextMatchPoints_Penalisacion::ActivateEvent() {
  auto p = PersonaControlada.lock();
  // Without a happiness text the sound is skipped too.
  if (!p || !p->Textbox_PuntosFelicidad) return;
  p->Textbox_PuntosFelicidad->MyTexto = std::to_string(felicidad);
  LevelSfx("RestaFel");
}

// ---- A person's own end of turn ----------------------------------------------

std::shared_ptr<T_Persona_Evento_Textbox_Movement_puntosmatch_ForStacklist>
T_Persona_Evento_Textbox_Movement_puntosmatch_ForStacklist::CreateMe(
    const std::shared_ptr<T_Persona>& person, float x, float y, int duration) {
  auto e = std::make_shared<T_Persona_Evento_Textbox_Movement_puntosmatch_ForStacklist>();
  e->PersonaControlada = person;
  e->Des_x = x;
  e->Des_y = y;
  e->animtime = DividirPorSpeedup(duration);
  // Remembers the match text at scheduling, so Update_Me can tell when a new one has replaced it.
  if (person) e->TextoAnterior = person->Textbox_PuntosMatch;
  return e;
}

bool T_Persona_Evento_Textbox_Movement_puntosmatch_ForStacklist::Update_Me() {
  // Before starting, the event waits while the living person has no match text, or still the one
  // from scheduling. The new text of T_Persona_Evento_UpdateFelicidad thus moves, not a stale one.
  // A person gone no longer holds it back.
  if (!Initiated) {
    auto p = PersonaControlada.lock();
    if (p && (!p->Textbox_PuntosMatch || p->Textbox_PuntosMatch == TextoAnterior)) return false;
  }
  return T_Evento_Cabeza::Update_Me();
}

void T_Persona_Evento_Textbox_Movement_puntosmatch_ForStacklist::Move_to(float x, float y) {
  auto p = PersonaControlada.lock();
  if (!p) return;
  // The moved text is kept in TextBoxToAnimate. The sound plays even when there is no text to
  // move.
  TextBoxToAnimate = p->Textbox_PuntosMatch;
  if (TextBoxToAnimate) {
    const TextBoxPtr& t = TextBoxToAnimate;
    t->animaciones->NewAnimation("AtoBezier", Whole(t->X), Whole(t->y), Whole(x), Whole(y),
                                 animtime, "biasboth", Whole(t->X), Whole(t->y), Whole(x), Whole(y),
                                 1);
  }
  LevelSfx("SumaValor");
}

std::shared_ptr<T_Persona_Evento_TextBox_TextChange> T_Persona_Evento_TextBox_TextChange::CreateMe(
    const TextBoxPtr& box, const std::string& text, int duration) {
  auto e = std::make_shared<T_Persona_Evento_TextBox_TextChange>();
  e->MyTextBox = box;
  e->TextoChng = text;
  // The text changes on the event's first update. The duration only spaces the events after it.
  e->animtime = DividirPorSpeedup(duration);
  return e;
}

void T_Persona_Evento_TextBox_TextChange::ActivateEvent() {
  // A null box makes the event a pure pause.
  if (MyTextBox) MyTextBox->MyTexto = TextoChng;
}

std::shared_ptr<T_Persona_Evento_Delete_Textbox_PuntosMatch_Forstacklist>
T_Persona_Evento_Delete_Textbox_PuntosMatch_Forstacklist::CreateMe(
    int duration, const std::shared_ptr<T_Persona>& person) {
  auto e = std::make_shared<T_Persona_Evento_Delete_Textbox_PuntosMatch_Forstacklist>();
  e->PersonaControlada = person;
  e->animtime = DividirPorSpeedup(duration);
  return e;
}

void T_Persona_Evento_Delete_Textbox_PuntosMatch_Forstacklist::ActivateEvent() {
  auto p = PersonaControlada.lock();
  if (!p) return;
  // Takes whichever match text the person shows when the event plays, not one fixed at scheduling.
  TextToDelete = p->Textbox_PuntosMatch;
  Quitar(TextToDelete);
}

// ---- Faces ---------------------------------------------------------------------------

std::shared_ptr<T_Evento_Persona_ExpresionMatch> T_Evento_Persona_ExpresionMatch::CreateMe(
    const std::shared_ptr<T_Persona>& person) {
  auto e = std::make_shared<T_Evento_Persona_ExpresionMatch>();
  e->PersonaControlada = person;
  e->animtime = DividirPorSpeedup(1200);
  return e;
}

void T_Evento_Persona_ExpresionMatch::ActivateEvent() {
  auto p = PersonaControlada.lock();
  // The expression gets the match satisfaction and the level's current speed-up.
  if (p && p->MyCara) p->MyCara->Expresion_Match(p->cantsatisfaccion, NivelSpeedup());
}

std::shared_ptr<T_Evento_UpdatePersona_TristezaFelicidad>
T_Evento_UpdatePersona_TristezaFelicidad::CreateMe(const std::shared_ptr<T_Persona>& person,
                                                   int duration) {
  auto e = std::make_shared<T_Evento_UpdatePersona_TristezaFelicidad>();
  e->PersonaControlada = person;
  e->animtime = DividirPorSpeedup(duration);
  return e;
}

void T_Evento_UpdatePersona_TristezaFelicidad::ActivateEvent() {
  auto p = PersonaControlada.lock();
  if (!p) return;
  // The percentage is truncated to an int, then passed through an 8-bit cast. 87.9 gives 87.
  const int pct = static_cast<std::uint8_t>(static_cast<int>(p->Get_Felcidad_Porcentaje()));
  if (p->MyCara) p->MyCara->Expresion_Felicidad(p->Felicidad, p->FelicidadMax, pct);
  // Reaching the maximum happiness plays the success sound and marks the person with Termino.
  if (p->Felicidad >= p->FelicidadMax) {
    LevelSfx("Exito Carita");
    p->Termino = 1;
  }
}

// ---- The invention's events ---------------------------------------------------------

std::shared_ptr<T_InventoConjutno_Evento_SetBuildableON>
T_InventoConjutno_Evento_SetBuildableON::CreateMe(int duration) {
  auto e = std::make_shared<T_InventoConjutno_Evento_SetBuildableON>();
  e->animtime = DividirPorSpeedup(duration);
  return e;
}

// Points are pending while score-up events are still queued. Otherwise texts whose object expired,
// left the object list, or already appeared are pruned. The remaining ones have yet to show and
// credit their points.
bool PuntosPorAcreditar(T_InventoConjunto& inv) {
  if (!inv.MyEventsScoreUp.empty()) return true;
  std::erase_if(inv.TextosDePuntos, [](const std::weak_ptr<T_TextScoreMatch>& w) {
    const auto t = w.lock();
    return !t || !t->InObjectList() || !t->PorMostrar();
  });
  return !inv.TextosDePuntos.empty();
}

bool T_InventoConjutno_Evento_SetBuildableON::Update_Me() {
  // Building is allowed again only after every pending score text has credited its points. Once
  // started, the event no longer waits.
  if (!Initiated && InventoActual && PuntosPorAcreditar(*InventoActual)) return false;
  return T_Evento_Cabeza::Update_Me();
}

void T_InventoConjutno_Evento_SetBuildableON::ActivateEvent() {
  if (InventoActual) InventoActual->BuildAble = 1;
  // The level's hook runs only when installed.
  if (T_EnlacesFinNivel::ConstruccionPermitida) T_EnlacesFinNivel::ConstruccionPermitida();
}

std::shared_ptr<T_InventoConjunto_Evento_Delay> T_InventoConjunto_Evento_Delay::CreateMe(
    int duration) {
  auto e = std::make_shared<T_InventoConjunto_Evento_Delay>();
  e->animtime = DividirPorSpeedup(duration);
  return e;
}

std::shared_ptr<T_InventoConjunto_Evento_ScoreUpMatch>
T_InventoConjunto_Evento_ScoreUpMatch::CreateMe(int i, int points,
                                                const std::shared_ptr<T_Pieza>& piece) {
  auto e = std::make_shared<T_InventoConjunto_Evento_ScoreUpMatch>();
  e->newscore = points;
  e->PiezaControlada = piece;
  // The i-th match's text appears 150 ms after the i-th step, e.g. i = 3 waits 450 ms. This delay
  // is not divided by the speed-up, unlike animtime.
  e->DelayTime = 150 * i;
  e->MatchesNumb = i;
  e->animtime = DividirPorSpeedup(750);
  return e;
}

// Unlike a head event, the timer starts before ActivateEvent. When it ticks, DeActivateEvent runs
// before the event ends.
bool T_Evento_UnPaso::Update_Me() {
  if (Initiated && Mytimer->HasTicked()) {
    Mytimer->DeActivate();
    DeActivateEvent();
    return true;
  }
  if (!Initiated) {
    Initiated = 1;
    Mytimer->SetFreq(EventDuration);
    Mytimer->Activate();
    ActivateEvent();
  }
  return false;
}

void T_InventoConjunto_Evento_ScoreUpMatch::ActivateEvent() {
  // The text is recorded on the invention, so PuntosPorAcreditar holds back building and the
  // level's end until it has shown.
  if (!PiezaControlada) return;
  auto text = T_TextScoreMatch::createme(PiezaControlada->X, PiezaControlada->y, animtime,
                                         DelayTime, newscore);
  if (InventoActual) InventoActual->TextosDePuntos.push_back(text);
}

std::shared_ptr<T_InventoConjunto_Evento_EndOfLevel>
T_InventoConjunto_Evento_EndOfLevel::CreateMe() {
  auto e = std::make_shared<T_InventoConjunto_Evento_EndOfLevel>();
  e->animtime = DividirPorSpeedup(750);
  return e;
}

bool T_InventoConjunto_Evento_EndOfLevel::Update_Me() {
  // The level ends only after all score texts have credited their points, so the profile's score
  // is final when the screen opens.
  if (!Initiated && InventoActual && PuntosPorAcreditar(*InventoActual)) return false;
  return T_Evento_UnPaso::Update_Me();
}

void T_InventoConjunto_Evento_EndOfLevel::ActivateEvent() {
  // A replay's level was counted in the game that recorded it.
  if (!ReplayPlaying()) PasteLevelFacesIntoMosaic();
  // The bonus timer stops before the end-of-level screen is created.
  if (NivelActual) NivelActual->StopBonusTimer();
  // The screen starts DelayTime0 ms later.
  T_PantallaEndLevel::createme(DelayTime0);
  // Building and the market's buttons are switched off for the end-of-level screen.
  if (InventoActual) InventoActual->BuildAble = 0;
  if (MercadoActual) MercadoActual->SwitchButtonsUnusable();
  if (auto back = T_Boton_StateAnterior::Me()) {
    // A Back press held through the level's end is dropped, and frees the
    // pointer, so Continue can be clicked later.
    if (back->clicked) back->reset();
    back->Usable = 0;
  }
  if (MusicPlayer) MusicPlayer->ChangeSong(3);
}

// ---- T_TextScoreMatch ---------------------------------------------------------------

T_TextScoreMatch::T_TextScoreMatch() = default;

T_TextScoreMatch::~T_TextScoreMatch() {
  // Both timers leave the shared TimerList with the text.
  if (DuracionTimer) TimerList.Remove(DuracionTimer);
  if (TimerShow) TimerList.Remove(TimerShow);
}

std::shared_ptr<T_TextScoreMatch> T_TextScoreMatch::createme(float x, float y, int duration,
                                                             int delay, int points) {
  auto t = std::make_shared<T_TextScoreMatch>();
  t->X = x;
  t->y = y;
  // The show timer runs from creation. The duration timer, created inactive, is started only when
  // the text appears.
  t->DuracionTimer = T_Timer::CreateMe(duration, 0);
  t->gainedscore = points;
  t->Duracion = duration;
  t->TimerShow = T_Timer::CreateMe(delay, 1);
  // Invisible until the show timer ticks.
  t->AlphaTransp = 0;
  t->SetOnCreationProps(x, y, t);
  return t;
}

void T_TextScoreMatch::Update_Me() {
  // Once the text has lived its duration, it removes itself and its text box.
  if (DuracionTimer->HasTicked()) {
    DeleteMe();
    return;
  }
  // Showing happens once: the show timer is stopped after Init, so the points are credited a
  // single time.
  if (TimerShow->HasTicked()) {
    AlphaTransp = 1;
    Init();
    DuracionTimer->Activate();
    TimerShow->DeActivate();
  }
}

void T_TextScoreMatch::DeleteMe() {
  Quitar(Text_ScoreUp_Match);
  DuracionTimer->DeActivate();
  TimerShow->DeActivate();
  T_Objeto::DeleteMe();
}

bool T_TextScoreMatch::PorMostrar() const {
  // True while the text is still waiting to appear, i.e. its points are not yet on the profile.
  return TimerShow && TimerShow->Active != 0;
}

void T_TextScoreMatch::Init() {
  Text_ScoreUp_Match = T_TextBox_PuntosporMatch::createme(X, y);
  Text_ScoreUp_Match->MyTexto = ConSigno("+ ", gainedscore);
  // The text rises 15 px over its duration.
  Text_ScoreUp_Match->animaciones->NewAnimation("AtoB", Whole(X), Whole(y), Whole(X), Whole(y) - 15,
                                                Duracion, "biasout");
  // The points reach the profile and the level's score text at the moment the text appears.
  if (CurrentProfile) {
    CurrentProfile->Player_Score = SumaSaturada(CurrentProfile->Player_Score, gainedscore);
    if (NivelActual) NivelActual->UpdateText("Score", CurrentProfile->Player_Score);
  }
}

// ---- Person operations of the turn -------------------------------------------------

void Evento_UpdateTextFelicidad(T_Persona& person, int delay) {
  // The person must be owned by a shared_ptr, or shared_from_this fails.
  auto self = std::static_pointer_cast<T_Persona>(person.shared_from_this());
  person.MyEvents.push_back(T_Persona_Evento_UpdateFelicidad::CreateMe(delay, self));
}

void CaraExpresion_Match(T_Persona& person, int delay) {
  // A face expression is queued only when the person's stack is empty. Otherwise this one is
  // dropped, not deferred.
  if (!person.MyStackEvents.empty()) return;
  auto self = std::static_pointer_cast<T_Persona>(person.shared_from_this());
  person.MyStackEvents.push_back(T_InventoConjunto_Evento_Delay::CreateMe(delay));
  person.MyStackEvents.push_back(T_Evento_Persona_ExpresionMatch::CreateMe(self));
}

void Evento_MovePuntosMatchText(const std::shared_ptr<T_Persona>& envied,
                                const std::shared_ptr<T_Persona>& envious) {
  if (!InventoActual || !envied || !envious) return;
  // The flight aims at the envious person's happiness text, or 70 px left of that person when it
  // has none.
  const float x =
      envious->Textbox_PuntosFelicidad ? envious->Textbox_PuntosFelicidad->X : envious->X - 70;
  InventoActual->MyEvents.push_back(T_Persona_Evento_SetTextMatchPoints_Movement::CreateMe(
      envied, x, envious->y, envious->cantsatisfaccion));
}

void Evento_PuntosMath_show_Penalizacion(const std::shared_ptr<T_Persona>& person, int points,
                                         int happinessAfter) {
  // Without an invention or person nothing is queued.
  if (!InventoActual || !person) return;
  InventoActual->MyEvents.push_back(
      T_Persona_Evento_SetTextMatchPoints_Penalisacion::CreateMe(person, points, happinessAfter));
}
