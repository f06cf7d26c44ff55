/*
 * Delays one action on a person: each event owns its own timer, created inactive, which StartTimed
 * arms with a delay, and UpdateTimed, polled from the event's queue, fires ActivateEvent once on
 * the tick, stops the timer and returns true so the queue drops the event.
 */
#include "game/eventos.h"

#include "core/timer.h"
#include "game/level.h"
#include "game/persona.h"

T_Persona_Evento::T_Persona_Evento() : Mytimer(T_Timer::CreateMe(50000, 0)) {}

T_Persona_Evento::~T_Persona_Evento() {
  // The timer leaves the shared TimerList with its event, so nothing keeps polling it.
  if (Mytimer) TimerList.Remove(Mytimer);
}

void T_Persona_Evento::StartTimed(int delay) {
  Mytimer->SetFreq(delay);
  Mytimer->Activate();
}

bool T_Persona_Evento::UpdateTimed() {
  if (!Mytimer->HasTicked()) return false;
  ActivateEvent();
  Mytimer->DeActivate();
  return true;
}

std::shared_ptr<T_Persona_Evento_NuevasNecesidades> T_Persona_Evento_NuevasNecesidades::CreateMe(
    int delay, const std::shared_ptr<T_Persona>& person, int count) {
  auto e = std::make_shared<T_Persona_Evento_NuevasNecesidades>();
  e->PersonaControlada = person;
  e->cantidadPiezasNuevas = count;
  if (person) {
    e->Xme = person->X;
    e->Yme = person->y;
  }
  e->StartTimed(DividirPorSpeedup(delay));
  return e;
}

void T_Persona_Evento_NuevasNecesidades::ActivateEvent() {
  // A person gone before the tick gets no needs.
  if (auto p = PersonaControlada.lock()) p->NuevaNecesidad(cantidadPiezasNuevas, Xme, Yme);
}
