// Pieces: the one kind of token of the game. The same class is a market piece
// (clicked to put a piece of its kind from the stock into the invention), an
// invention piece (clicked to take it back) and a need shown before a person
// (not clickable). Pieces move only through queued animations: they jump in
// front of persons, slide between slots, fly into faces and fall away.
//
// The player's stock is the profile's Arr_Inventario, one count per kind.
#pragma once

#include <deque>
#include <memory>

#include "game/level.h"
#include "render/animation.h"
#include "ui/button.h"

// Where a piece is and what a click on it does.
inline constexpr int kUbicacionMercado = 0;
inline constexpr int kUbicacionInvento = 1;
inline constexpr int kUbicacionNecesidad = 3;
// Kind argument of a hidden need.
inline constexpr int kPiezaOculta = 7;

class T_Pieza : public T_Boton {
 public:
  T_Pieza();

  int CaracteristicaId = 0;  // kind 0 … 6; the secret kind of a hidden need
  int Ubicacion = 0;
  unsigned char Hidden = 0;
  std::unique_ptr<T_AnimationManager> animaciones;
  int SlotNumber = 0;
  std::deque<std::shared_ptr<T_Timer>> EventMatchlightTimers;  // oldest first
  std::shared_ptr<T_Timer> EventMatchlight_Timer;
  std::shared_ptr<T_Timer> EventDeleteMyselfTimer;
  float Pos_Matchlight_Y = 0;
  int Color = 0, Forma = 0, Simbolo = 0;  // unused; a piece is its kind

  // A piece of `kind` (0 … 6, or 7 for a hidden need) at (x, y), in
  // ListaPiezas and ObjectList. Other kinds count as hidden.
  static PiezaPtr CreateMePieza(float x, float y, int kind, int location);

  void Update_Me() override;
  unsigned char WhenReleased() override;
  // Leaves ListaPiezas and ObjectList, with its timers.
  void DeleteMe() override;

  // The click rule, by location.
  void Check_Click(T_InventoConjunto* invento);
  // Takes one piece of this kind from the stock; false (nothing changed)
  // when there is none.
  bool PiezadeInventarioUsada();
  void PiezadeInventarioDevuelta();

  void IfCollideDestroy() {}
  void IfOutofBounds();
  // Below the bottom of the screen by more than 40 pixels.
  bool CheckOutOfBounds() const;

  void JumptoPoint(float x, float y, int duration);
  void SlideToPoint(float x, float y, int duration);
  void FallAway();
  void Quieto(float x, float y, int duration);
  void NecGoToFace(float x, float y, int duration, int delay);
  void CreacionEnNecesidad(int duration);
  // 0 gone, 1 jump, 2 slide, 3 fall, 4 hold, 5 fly into a face after t ms,
  // 6 grow as a new need. Durations ÷ the level's speed-up, but growth.
  void Events(int type, float x = 0, float y = 0, int t = 0);
  // Two match lights after `delay` ÷ speed-up ms: at the piece and at
  // (piece x, y).
  void EventMatchlight_TimeSet(int delay, float y);
  void EventMatchlight_Create(int duration);

 private:
  // Where the next queued animation starts.
  void StartPoint(float& x, float& y) const;
  void DropTimers();
};
