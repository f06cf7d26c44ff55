// The turn's budget: one fixed step of the largest level (5 persons, 12
// pieces per person, 4 envy relations) at the busiest moment of a build:
// every person matches all seven invention pieces, so every queue is full,
// and the steps measured cover the first person's match lights, face
// expression, match sound and score texts while all pieces move.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "app/state_manager.h"
#include "core/random.h"
#include "core/timer.h"
#include "game/invention.h"
#include "game/level.h"
#include "game/persona.h"
#include "game/pieza.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "profile/profile.h"

namespace {

void Step() {
  platform::AdvanceClock(5);
  TimerList.UpdateAll();
  ObjectList.ForEach([](const ObjetoPtr& o) {
    o->StoreOldProperties();
    o->Update_Me();
  });
  if (NivelActual) NivelActual->Update_Me();
}

// A fresh largest level, every person needing one piece of each kind, the
// invention full with kinds 0 … 6, Build pressed, and the clock moved to
// `ms` after the press.
void Prepare(int ms) {
  ResetLevelGlobals();
  ResetFrameGlobals();
  SeedRnd(9);
  CrearNivel(12, 5, 4);
  for (const PersonaPtr& p : ListaPersonas) {
    for (const PiezaPtr& n : p->Array_Necesidad) n->DeleteMe();
    p->Array_Necesidad.clear();
    for (int k = 0; k < 7; ++k) {
      PiezaPtr n = T_Pieza::CreateMePieza(p->X + 40.0f * static_cast<float>(k + 1) + 20, p->y, k,
                                          kUbicacionNecesidad);
      n->SlotNumber = k;
      p->Array_Necesidad.push_back(n);
    }
    p->Felicidad = 0;
  }
  for (int k = 6; k >= 0; --k) InventoActual->Agrandar_Conjunto(k);  // every piece must slide
  ConstruirInvento(*InventoActual);
  const int end = platform::MilliSecs() + ms;
  while (platform::MilliSecs() < end) Step();
}

void BM_PasoTurno_Busiest(benchmark::State& state) {
  platform::UseVirtualClock(0);
  if (!platform::FileExists(platform::GameFolder() + "cara-cabez0.png")) {
    state.SkipWithError("the game folder has no pictures (build the game_assets target)");
    return;
  }
  T_profile::createme();
  constexpr int kSteps = 240;  // 2200 … 3400 ms after the press
  int steps = 0;
  int objects = 0;
  size_t events = 0;
  for (auto _ : state) {
    if (steps++ % kSteps == 0) {
      state.PauseTiming();
      Prepare(2200);
      events = InventoActual->MyEvents.size() + InventoActual->MyEventsScoreUp.size();
      for (const PersonaPtr& p : ListaPersonas)
        events += p->MyEvents.size() + p->MyStackEvents.size();
      state.ResumeTiming();
    }
    Step();
    objects = std::max(objects, ObjectList.Count());
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["events"] = static_cast<double>(events);
  ResetLevelGlobals();
  ResetFrameGlobals();
}
BENCHMARK(BM_PasoTurno_Busiest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
