// The turn: what pressing Build does with the invention (InventoActual, its
// pieces in ContenidoInvento). Every person below its maximum happiness
// compares the invention with its needs; each piece satisfies at most one
// need of each person, and each match is one happiness point for the person
// and, once its "+ 1" shows, one score point for the player. Then the pieces
// fall away, persons without needs get new ones, envy penalties follow,
// prices are recomputed and the end-of-turn events run.
//
// Everything is laid out on one timeline from the press, in milliseconds
// divided by the level's speed-up: each person with matches has a block of
// kTiempoPorPersona ms in which the pieces jump in front of it, slide to the
// needs they match and hold; D = kTiempoPorPersona × (persons with matches)
// + 600 is when new needs arrive and the invention's queue goes on to the
// envy events, the event that allows building again and, when every person
// is full, the end of the level.
#pragma once

#include <array>
#include <vector>

#include "game/invento.h"
#include "game/level.h"

struct T_PenalizacionEnvidia;

// Time reserved per person with matches: jump, slide, hold.
inline constexpr int kTiempoPorPersona = TiempoSalto + 2 * TiempoDeslizar;  // 3050
// Slot map values: the piece of this slot matched no need of the person; the
// position is vacant.
inline constexpr int kSlotSinMatch = 66;
inline constexpr int kSlotVacante = 22;
inline constexpr int kSlotsMapa = 13;

// The build (the Build button's release through Check_Key). Nothing while
// building is not allowed.
void ConstruirInvento(T_InventoConjunto& invento);
// The envy penalties of the build, queued on the invention after its delay:
// the envied person's match points blink, fly to the envious person's
// happiness number, and the number drops to the happiness the penalty left.
void CalculateRelationPoints(T_InventoConjunto& invento,
                             const std::vector<T_PenalizacionEnvidia>& penalizaciones);
// The persons' end-of-turn events, then building allowed again and, when
// every person is full, the end of the level.
void AddEventsforEndOfTurn(T_InventoConjunto& invento);

// Rearrangement of the pieces in front of one person: `mapa` is the slot map
// (by invention slot: the need slot matched, or kSlotSinMatch), `ocupados`
// the invention pieces' slot numbers in ContenidoInvento order. Gives for
// each of those pieces the position it ends at (its slot number when it does
// not move) and whether it slides there.
struct T_Reordenamiento {
  std::array<int, kSlotsMapa> destino{};  // by index into `ocupados`
  std::array<bool, kSlotsMapa> desliza{};
  bool algunaMovida = false;
};
T_Reordenamiento Reordenar(std::array<int, kSlotsMapa> mapa, const std::vector<int>& ocupados);
