// The whole game played by the autoplayer: the real executable, headless, on
// the virtual clock, in a data folder whose player may set up the largest
// level (5 persons, 12 pieces each).
//
//   BM_AutoplayLargestLevel/0   one level of 5 persons, 12 pieces and 2 envy
//                               relations without drawing; game_x is game time
//                               over wall time (budget: at least 200)
//   BM_AutoplayLargestLevel/1   the same with every frame drawn by the
//                               software renderer (budget: at least 10)
//   BM_AutoplayPeakMemory       peak resident memory (max RSS of the child)
//                               after 1 level and after 10 levels in a row of
//                               that size; growth must stay within 10 %
//
// game_x counts the whole run (start-up, menu, level selection, the level and
// its end-of-level screen), so it understates the speed of play itself.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "autoplay_run.h"

namespace {

namespace fs = std::filesystem;
using bench::Played;
using bench::PrepareFolder;

Played Play(const std::string& data, int levels, bool draw) {
  return bench::Play(data, levels, "5:12:2", draw);
}

void BM_AutoplayLargestLevel(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  double game = 0, wall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string data = PrepareFolder("brolm-autoplay-bench");
    state.ResumeTiming();
    const Played p = Play(data, 1, draw);
    if (!p.ok) {
      state.SkipWithError("the autoplayer did not finish its level");
      break;
    }
    state.SetIterationTime(p.wall_s);
    game += p.game_s;
    wall += p.wall_s;
    fs::remove_all(data);
  }
  if (wall > 0) {
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
    state.counters["game_x"] = game / wall;
  }
}
BENCHMARK(BM_AutoplayLargestLevel)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_AutoplayPeakMemory(benchmark::State& state) {
  for (auto _ : state) {
    const Played one = Play(PrepareFolder("brolm-autoplay-bench-1"), 1, false);
    const Played ten = Play(PrepareFolder("brolm-autoplay-bench-10"), 10, false);
    if (!one.ok || !ten.ok) {
      state.SkipWithError("the autoplayer did not finish its levels");
      break;
    }
    state.SetIterationTime(ten.wall_s);
    state.counters["rss_1_level_MB"] = static_cast<double>(one.max_rss_kb) / 1024.0;
    state.counters["rss_10_levels_MB"] = static_cast<double>(ten.max_rss_kb) / 1024.0;
    state.counters["growth_pct"] = 100.0 * static_cast<double>(ten.max_rss_kb - one.max_rss_kb) /
                                   static_cast<double>(one.max_rss_kb);
    state.counters["game_x_10_levels"] = ten.game_s / ten.wall_s;
  }
  fs::remove_all(fs::temp_directory_path() / "brolm-autoplay-bench-1");
  fs::remove_all(fs::temp_directory_path() / "brolm-autoplay-bench-10");
}
BENCHMARK(BM_AutoplayPeakMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
