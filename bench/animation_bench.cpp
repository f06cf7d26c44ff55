// One fixed step of 500 animated objects, each playing a Bézier move with
// scale, rotation and alpha keyframes: the per-step cost of the animation
// code, and a check that stepping allocates nothing. Also the cost of
// creating one match light.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "app/state_manager.h"
#include "core/timer.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "render/animation.h"
#include "render/effects.h"

namespace {
long g_allocations = 0;  // the benchmark runs on one thread
}  // namespace

// Counting replacements of the global allocation functions. They pair malloc
// with free on purpose, which GCC cannot see across the replacement.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

constexpr int kObjects = 500;
constexpr int kDuration = 1000;
constexpr int kStepMs = 5;
// Chains are restarted before they end, so every measured step is mid-flight.
constexpr int kStepsPerRun = (kDuration - 50) / kStepMs;

void StartAll(std::vector<std::shared_ptr<T_ObjetoAnimado>>& objects) {
  for (int i = 0; i < kObjects; ++i) {
    auto& o = objects[static_cast<size_t>(i)];
    o->animaciones->ClearAnims();
    const int x = 20 + (i * 37) % 760;
    const int y = 20 + (i * 53) % 560;
    auto a = o->animaciones->NewAnimation("AtoBezier", x, y, 800 - x, 600 - y, kDuration,
                                          "biasboth", x, 600 - y, 800 - x, y);
    a->SetScaletrails(1.6f, 50.0f, "biasout");
    a->SetScaletrails(1.0f, 100.0f, "biasin");
    a->SetRotationTrails(o->Angulo + 180.0f, 100.0f, "");
    a->SetBlinkSequence(4, "");
  }
}

void BM_AnimationStep500(benchmark::State& state) {
  ResetFrameGlobals();
  platform::UseVirtualClock(0);
  std::vector<std::shared_ptr<T_ObjetoAnimado>> objects;
  for (int i = 0; i < kObjects; ++i) objects.push_back(std::make_shared<T_ObjetoAnimado>());
  StartAll(objects);

  long steps = 0;
  long step_allocations = 0;
  int in_run = 0;
  for (auto _ : state) {
    const long before = g_allocations;
    platform::AdvanceClock(kStepMs);
    for (auto& o : objects) {
      o->StoreOldProperties();
      o->Update_Me();
    }
    step_allocations += g_allocations - before;
    ++steps;
    benchmark::DoNotOptimize(objects.front()->X);
    if (++in_run == kStepsPerRun) {
      state.PauseTiming();
      StartAll(objects);
      in_run = 0;
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_step"] =
      benchmark::Counter(steps ? static_cast<double>(step_allocations) / steps : 0.0);
  state.counters["objects"] = kObjects;
  objects.clear();
  ResetFrameGlobals();
}
BENCHMARK(BM_AnimationStep500)->Unit(benchmark::kMicrosecond);

// Creating one match light (its picture read from the game folder once) and
// removing it again.
void BM_MatchlightCreate(benchmark::State& state) {
  if (!platform::FileExists(platform::GameFolder() + "matchlight1.png")) {
    state.SkipWithError("matchlight1.png is not in the game folder");
    return;
  }
  ResetFrameGlobals();
  platform::UseVirtualClock(0);
  for (auto _ : state) {
    auto light = T_Fx_Matchlight1::CreateMe(400, 300, 700, 1);
    light->DeleteMe();
    ObjectList.ReleaseRemoved();
  }
  ResetFrameGlobals();
}
BENCHMARK(BM_MatchlightCreate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
