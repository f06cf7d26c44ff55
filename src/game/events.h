// The events that play out a turn after Build: each waits, then does one
// visible thing (a match-points text appears, a penalty flies from one person
// to another, a happiness number changes, a face reacts, building is allowed
// again, the level ends). They sit in the queues of the persons and of the
// invention:
//
//   person MyEvents            all at once; each event runs on its own clock
//   person MyStackEvents       one after the other
//   invention MyEvents         one after the other
//   invention MyEventsScoreUp  one after the other, only while the invention's
//                              MyEvents is not empty
//
// Two timings. "Timed" events count their delay from their creation and act
// when it runs out, whatever queue they sit in. "Head" events act when they
// reach the head of their queue and then hold it for their duration.
// Durations are divided by the level's speed-up unless a class says otherwise.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/hook.h"
#include "game/eventos.h"
#include "game/level.h"
#include "render/object.h"
#include "text/textbox.h"

class T_Pieza;
class T_InventoConjunto;

// ---- Timed events (act `delay` ÷ speed-up ms after creation) ----------------

// Shows the person's match-points text: "+" and its matches of the turn, in
// its colour, above the face; sound "CalculoCortina".
class T_Persona_Evento_UpdateFelicidad : public T_Persona_Evento {
 public:
  int TiempoDesface = 0;
  static std::shared_ptr<T_Persona_Evento_UpdateFelicidad> CreateMe(
      int delay, const std::shared_ptr<T_Persona>& person);
  bool Update_Me() override { return UpdateTimed(); }
  void ActivateEvent() override;
};

// Removes a text from the screen.
class T_Persona_Evento_DeleteText : public T_Persona_Evento {
 public:
  TextBoxPtr TextToDelete;
  static std::shared_ptr<T_Persona_Evento_DeleteText> CreateMe(int delay, const TextBoxPtr& text);
  bool Update_Me() override { return UpdateTimed(); }
  void ActivateEvent() override;
};

// ---- Head events (act at the head of their queue, then hold it) -------------

class T_Evento_Cabeza : public T_Persona_Evento {
 public:
  unsigned char Initiated = 0;
  int animtime = 0;
  bool Update_Me() override;
};

// Envy: the envied person's "+N" text flies, as "-" and the difference, to
// the envious person's happiness number (1600 ÷ ms).
class T_Persona_Evento_SetTextMatchPoints_Movement : public T_Evento_Cabeza {
 public:
  float Des_x = 0, Des_y = 0;
  int cantsatisfaccionpersona2 = 0;
  TextBoxPtr TextoVolador;  // the flying "-N" text
  static std::shared_ptr<T_Persona_Evento_SetTextMatchPoints_Movement> CreateMe(
      const std::shared_ptr<T_Persona>& envied, float x, float y, int enviousMatches);
  void ActivateEvent() override { Move_to(Des_x, Des_y); }
  void Move_to(float x, float y);
};

// The person's match-points text flies onto its happiness number; sound
// "SumaValor".
class T_Persona_Evento_Textbox_Movement_puntosmatch_ForStacklist : public T_Evento_Cabeza {
 public:
  float Des_x = 0, Des_y = 0;
  TextBoxPtr TextBoxToAnimate;
  TextBoxPtr TextoAnterior;  // the person's text when the event was queued
  static std::shared_ptr<T_Persona_Evento_Textbox_Movement_puntosmatch_ForStacklist> CreateMe(
      const std::shared_ptr<T_Persona>& person, float x, float y, int duration);
  // Waits at the head until the person's match-points text of this turn is
  // shown (a person without a match expression reaches it early).
  bool Update_Me() override;
  void ActivateEvent() override { Move_to(Des_x, Des_y); }
  void Move_to(float x, float y);
};

// Envy reaction: the envied person's "+N" blinks, the envious person's icon
// for it blinks, and the two faces look at each other, surprised and angry.
// Holds the queue (a + 500) ÷ ms; the face moves keep their lengths.
class T_Persona_Evento_SetTextMatchPoints_Blink1 : public T_Evento_Cabeza {
 public:
  int EventishowID = 0;
  std::weak_ptr<T_Persona> PersonaPenalizada;
  static std::shared_ptr<T_Persona_Evento_SetTextMatchPoints_Blink1> CreateMe(
      const std::shared_ptr<T_Persona>& envied, int a, int enviedId,
      const std::shared_ptr<T_Persona>& envious);
  void ActivateEvent() override;
};

// The person's happiness number drops by the penalty, to the happiness the
// penalty left (`felicidad`); sound "RestaFel".
class T_Persona_Evento_SetTextMatchPoints_Penalisacion : public T_Evento_Cabeza {
 public:
  int numero_P = 0;
  int felicidad = 0;
  static std::shared_ptr<T_Persona_Evento_SetTextMatchPoints_Penalisacion> CreateMe(
      const std::shared_ptr<T_Persona>& person, int penalty, int happinessAfter);
  // The number drops to the person's happiness as it is now.
  static std::shared_ptr<T_Persona_Evento_SetTextMatchPoints_Penalisacion> CreateMe(
      const std::shared_ptr<T_Persona>& person, int penalty);
  void ActivateEvent() override;
};

// A text box gets a new text.
class T_Persona_Evento_TextBox_TextChange : public T_Evento_Cabeza {
 public:
  std::string TextoChng;
  TextBoxPtr MyTextBox;
  static std::shared_ptr<T_Persona_Evento_TextBox_TextChange> CreateMe(const TextBoxPtr& box,
                                                                       const std::string& text,
                                                                       int duration);
  void ActivateEvent() override;
};

// The face's match expression (1200 ÷ ms).
class T_Evento_Persona_ExpresionMatch : public T_Evento_Cabeza {
 public:
  static std::shared_ptr<T_Evento_Persona_ExpresionMatch> CreateMe(
      const std::shared_ptr<T_Persona>& person);
  void ActivateEvent() override;
};

// The face's mood follows the happiness; at the maximum the person is done
// ("Exito Carita", Termino set).
class T_Evento_UpdatePersona_TristezaFelicidad : public T_Evento_Cabeza {
 public:
  static std::shared_ptr<T_Evento_UpdatePersona_TristezaFelicidad> CreateMe(
      const std::shared_ptr<T_Persona>& person, int duration);
  void ActivateEvent() override;
};

// Removes the person's match-points text.
class T_Persona_Evento_Delete_Textbox_PuntosMatch_Forstacklist : public T_Evento_Cabeza {
 public:
  TextBoxPtr TextToDelete;
  static std::shared_ptr<T_Persona_Evento_Delete_Textbox_PuntosMatch_Forstacklist> CreateMe(
      int duration, const std::shared_ptr<T_Persona>& person);
  void ActivateEvent() override;
};

// Building is allowed again. It waits at the head until every point of the
// build has counted: the score queue only runs while the invention's queue
// has events, and at speed-up 3 it can fall behind it.
class T_InventoConjutno_Evento_SetBuildableON : public T_Evento_Cabeza {
 public:
  TextBoxPtr TextToDelete;
  static std::shared_ptr<T_InventoConjutno_Evento_SetBuildableON> CreateMe(int duration);
  bool Update_Me() override;
  void ActivateEvent() override;
};

// Holds its queue for `duration` ÷ ms and does nothing else.
class T_InventoConjunto_Evento_Delay : public T_Evento_Cabeza {
 public:
  static std::shared_ptr<T_InventoConjunto_Evento_Delay> CreateMe(int duration);
};

// ---- Events that act at the head and leave it on the next step --------------

// One match's score: a "+ N" text rises above the piece 150 × i ms (not
// divided) after the event reaches the head; the points count when it shows.
// An event that acts once when it reaches the head of its queue and leaves
// it EventDuration ms later (0: on the next step).
class T_Evento_UnPaso : public T_Persona_Evento {
 public:
  unsigned char Initiated = 0;
  int EventDuration = 0;
  bool Update_Me() override;
  virtual void DeActivateEvent() {}
};

class T_InventoConjunto_Evento_ScoreUpMatch : public T_Evento_UnPaso {
 public:
  int newscore = 0;
  std::shared_ptr<T_Pieza> PiezaControlada;
  int animtime = 0;
  int DelayTime = 0;
  int MatchesNumb = 0;
  static std::shared_ptr<T_InventoConjunto_Evento_ScoreUpMatch> CreateMe(
      int i, int points, const std::shared_ptr<T_Pieza>& piece);
  void ActivateEvent() override;
};

// What the level asks of the tutorial, a later folder: called when set.
struct T_EnlacesFinNivel {
  // Building was allowed again (the tutorial waits for it).
  static Hook<void()> ConstruccionPermitida;
};

// The level ends: the face mosaic, the time bonus frozen, the end-of-level
// screen, no more building, the market frozen, Back unusable, song 3. Like
// the event that allows building, it waits until every point has counted.
class T_InventoConjunto_Evento_EndOfLevel : public T_Evento_UnPaso {
 public:
  int animtime = 0;
  int DelayTime0 = 1000;
  static std::shared_ptr<T_InventoConjunto_Evento_EndOfLevel> CreateMe();
  bool Update_Me() override;
  void ActivateEvent() override;
};

// Whether points of the invention's builds are still to count: score events
// queued, or "+ 1" texts started but not shown yet.
bool PuntosPorAcreditar(T_InventoConjunto& invento);

// ---- The rising "+ N" of a match --------------------------------------------

class T_TextScoreMatch : public T_Objeto {
 public:
  T_TextScoreMatch();
  ~T_TextScoreMatch() override;

  std::shared_ptr<T_Timer> DuracionTimer;
  TextBoxPtr Text_ScoreUp_Match;
  int gainedscore = 0;
  int Duracion = 900;
  std::shared_ptr<T_Timer> TimerShow;

  static std::shared_ptr<T_TextScoreMatch> createme(float x, float y, int duration, int delay,
                                                    int points);
  void Update_Me() override;
  void Update_me() { Update_Me(); }
  void DrawMe() override {}
  void DeleteMe() override;
  // Shows the text and adds its points to the player's score.
  void Init();
  // Not shown yet: its points have not counted.
  bool PorMostrar() const;
};

// ---- What persons queue (person operations of the turn) ---------------------

// The person's match-points text appears after `delay` ÷ ms.
void Evento_UpdateTextFelicidad(T_Persona& person, int delay);
// After `delay` ÷ ms the face shows its match expression; nothing when the
// person's stack queue is busy.
void CaraExpresion_Match(T_Persona& person, int delay);
// The envied person's "+N" flies to the envious person (invention queue).
void Evento_MovePuntosMatchText(const std::shared_ptr<T_Persona>& envied,
                                const std::shared_ptr<T_Persona>& envious);
// The person's happiness number drops by `points`, to `happinessAfter`
// (invention queue).
void Evento_PuntosMath_show_Penalizacion(const std::shared_ptr<T_Persona>& person, int points,
                                         int happinessAfter);
