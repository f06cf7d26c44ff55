// The level's budgets: building the largest level (5 persons, 12 pieces per
// person, 4 envy relations, every face assembled) and one fixed step of it,
// idle and with every face and need animating.
#include <benchmark/benchmark.h>

#include "app/state_manager.h"
#include "core/random.h"
#include "core/timer.h"
#include "faces/cara.h"
#include "game/level.h"
#include "game/persona.h"
#include "game/pieza.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "profile/profile.h"

namespace {

bool GameFolderReady(benchmark::State& state) {
  if (platform::FileExists(platform::GameFolder() + "cara-cabez0.png")) return true;
  state.SkipWithError("the game folder has no pictures (build the game_assets target)");
  return false;
}

void Clean() {
  ResetLevelGlobals();
  ResetFrameGlobals();
}

void Build() {
  CrearNivel(12, 5, 4);
}

// Every level after the first: the part pictures are already decoded.
void BM_CrearNivel_Largest(benchmark::State& state) {
  if (!GameFolderReady(state)) return;
  platform::UseVirtualClock(0);
  T_profile::createme();
  SeedRnd(1);
  Build();  // warms the picture cache and the fonts
  for (auto _ : state) {
    state.PauseTiming();
    Clean();
    state.ResumeTiming();
    Build();
    benchmark::DoNotOptimize(ListaPersonas.data());
  }
  state.counters["objects"] = ObjectList.Count();
  Clean();
}
BENCHMARK(BM_CrearNivel_Largest)->Unit(benchmark::kMillisecond);

// The first level of a run: every part picture is read and decoded.
void BM_CrearNivel_Largest_Cold(benchmark::State& state) {
  if (!GameFolderReady(state)) return;
  platform::UseVirtualClock(0);
  T_profile::createme();
  SeedRnd(1);
  for (auto _ : state) {
    state.PauseTiming();
    Clean();
    ClearFacePictureCache();
    state.ResumeTiming();
    Build();
  }
  Clean();
}
BENCHMARK(BM_CrearNivel_Largest_Cold)->Unit(benchmark::kMillisecond);

// One fixed step as the gameplay state runs it: timers, every object of
// ObjectList, the level's countdown.
void Step() {
  platform::AdvanceClock(5);
  TimerList.UpdateAll();
  ObjectList.ForEach([](const ObjetoPtr& o) {
    o->StoreOldProperties();
    o->Update_Me();
  });
  if (NivelActual) NivelActual->Update_Me();
}

void BM_PasoNivel_Idle(benchmark::State& state) {
  if (!GameFolderReady(state)) return;
  platform::UseVirtualClock(0);
  T_profile::createme();
  SeedRnd(2);
  Build();
  for (auto _ : state) Step();
  state.counters["objects"] = ObjectList.Count();
  Clean();
}
BENCHMARK(BM_PasoNivel_Idle)->Unit(benchmark::kMicrosecond);

// Every need hopping in place and every face changing expression, renewed
// every two seconds of game time: more movement than a build shows at once.
void BM_PasoNivel_Animating(benchmark::State& state) {
  if (!GameFolderReady(state)) return;
  platform::UseVirtualClock(0);
  T_profile::createme();
  SeedRnd(3);
  Build();
  auto queue = [] {
    for (const PersonaPtr& p : ListaPersonas) {
      p->MyCara->Expresion_Felicidad(p->Felicidad, p->FelicidadMax, 60);
      p->MyCara->Expresion_Match(3, 1);
      for (const PiezaPtr& n : p->Array_Necesidad) {
        n->Events(1, n->X, n->y - 40);
        n->Events(4, n->X, n->y - 40);
        n->Events(2, n->X, n->y);
      }
    }
  };
  int steps = 0;
  for (auto _ : state) {
    if (steps++ % 400 == 0) {
      state.PauseTiming();
      queue();
      state.ResumeTiming();
    }
    Step();
  }
  state.counters["objects"] = ObjectList.Count();
  Clean();
}
BENCHMARK(BM_PasoNivel_Animating)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
