// The invention: the zone at the bottom left where the player puts pieces
// from the stock into a limited number of slots before pressing Build.
// This file holds the invention's slots, its Build button and its event
// queues; the build itself (matching the invention against the persons and
// playing out the turn) is ConstruirInvento in invention.h.
#pragma once

#include <array>
#include <list>
#include <memory>
#include <vector>

#include "game/level.h"
#include "render/animation.h"
#include "text/textbox.h"
#include "ui/button.h"

class T_Persona_Evento;
class T_TextScoreMatch;
class T_button_Build;

class T_InventoConjunto : public T_Objeto {
 public:
  T_InventoConjunto();

  int Size_Actual = 0;
  int Size_Max = 0;
  std::unique_ptr<T_AnimationManager> animaciones;
  std::array<float, 12> Array_SlotsXCoords{};
  unsigned char Quieto = 1;
  std::array<PiezaPtr, 10> Array_SlotPiezas;
  std::list<std::shared_ptr<T_Persona_Evento>> MyEvents;         // sequential
  std::list<std::shared_ptr<T_Persona_Evento>> MyEventsScoreUp;  // sequential
  // The "+ 1" texts the score queue has started whose points have not
  // counted yet (they count when the text shows).
  std::vector<std::weak_ptr<T_TextScoreMatch>> TextosDePuntos;
  unsigned char BuildAble = 1;
  TextBoxPtr Textbox_MaximoPiezas;
  std::shared_ptr<T_button_Build> BotonBuild;

  // The invention at (5, 550) with min(pieces, 7) slots, its Build button and
  // its "Max" text, made InventoActual.
  static std::shared_ptr<T_InventoConjunto> CreateMe(int pieces);

  void Update_Me() override;
  void DrawMe() override {}
  void DeleteMe() override;
  // A new invention piece of `kind` in the first free slot (the caller has
  // checked that a slot is free). Returns it.
  PiezaPtr Agrandar_Conjunto(int kind);
  // Frees the slot of `piece`.
  void Reducir_conjunto(T_Pieza* piece);
  // Runs the head of each queue (the score queue only while the main one
  // is not empty).
  void CheckEvents();
  // The Build button's release: plays the turn (ConstruirInvento).
  void Check_Key();
  bool Lleno() const { return Size_Actual >= Size_Max; }
};

class T_button_Build : public T_Boton {
 public:
  static std::shared_ptr<T_button_Build> CreateBuild(float x, float y);
  unsigned char whenclicked() override;
  unsigned char WhenReleased() override;
};
