// Timed events of persons and of the invention: small objects that wait and
// then do one visible thing. This file holds the base and the arrival of new
// needs; the events of a turn's play-out derive from the same base.
#pragma once

#include <memory>

class T_Timer;
class T_Persona;

class T_Persona_Evento {
 public:
  T_Persona_Evento();
  virtual ~T_Persona_Evento();

  std::shared_ptr<T_Timer> Mytimer;  // created inactive, 50000 ms
  float Xme = 0, Yme = 0;
  std::weak_ptr<T_Persona> PersonaControlada;

  // True when the event is over and leaves its queue. The base never ends.
  virtual bool Update_Me() { return false; }
  virtual void ActivateEvent() {}

 protected:
  // Timed from creation: the timer runs `delay` ms from now.
  void StartTimed(int delay);
  // Timed-from-creation update: acts once the timer ticks, then ends.
  bool UpdateTimed();
};

// New needs for a person: `cantidadPiezasNuevas` needs at the person's
// position of scheduling time, `delay` ÷ speed-up ms after creation.
class T_Persona_Evento_NuevasNecesidades : public T_Persona_Evento {
 public:
  int cantidadPiezasNuevas = 0;

  static std::shared_ptr<T_Persona_Evento_NuevasNecesidades> CreateMe(
      int delay, const std::shared_ptr<T_Persona>& person, int count);
  bool Update_Me() override { return UpdateTimed(); }
  void ActivateEvent() override;
};
