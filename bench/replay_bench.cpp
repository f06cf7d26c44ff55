// Verifying a replay of the largest level: the autoplayer (the game
// executable, headless) plays one level of 5 persons, 12 pieces each and 4
// envy relations, and its replay is played again in-process as the score
// service and `brolm --verify` play it: no drawing, as fast as the machine
// allows.
//
//   BM_VerifyLargestLevel   game_x is the level's game time over the time
//                           the verification took (budget: at least 200)
//
// BROLM_BENCH_EXE records with another build; BROLM_BENCH_KEEP_REPLAY=FILE
// keeps the recorded replay there (to time `brolm --verify FILE` of a build).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "autoplay_run.h"
#include "frontend/replay_player.h"
#include "game/replay_file.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

// One recorded level of the largest size, read from the replay the game wrote.
std::optional<std::vector<std::uint8_t>> RecordLargestLevel() {
  const std::string folder = bench::PrepareFolder("brolm-replay-bench");
  if (!bench::Play(folder, 1, "5:12:4", false).ok) return std::nullopt;
  const fs::path replays = fs::path(folder) / "replays";
  const auto names = platform::ListFolder(replays.string());
  if (!names || names->empty()) return std::nullopt;
  const fs::path file = replays / names->front();
  auto bytes = platform::ReadFile(file.string());
  if (const char* keep = std::getenv("BROLM_BENCH_KEEP_REPLAY"); keep != nullptr && *keep != '\0') {
    fs::copy_file(file, keep, fs::copy_options::overwrite_existing);
  }
  fs::remove_all(folder);
  return bytes;
}

void BM_VerifyLargestLevel(benchmark::State& state) {
  const auto bytes = RecordLargestLevel();
  if (!bytes) {
    state.SkipWithError("the autoplayer wrote no replay of the largest level");
    return;
  }
  const ReplayParse parsed = DecodeReplay(*bytes);
  if (!parsed.replay) {
    state.SkipWithError(parsed.error.c_str());
    return;
  }
  const double game_s = static_cast<double>(parsed.replay->GameMillis()) / 1000.0;
  VerifyReplay(*bytes);  // the pictures decoded once, as in a service that runs on
  double wall = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const ReplayCheck check = VerifyReplay(*bytes);
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (check.status != ReplayCheck::Status::kReproduced) {
      state.SkipWithError(("not reproduced: " + check.error).c_str());
      return;
    }
    state.SetIterationTime(took);
    wall += took;
  }
  state.counters["game_s"] = game_s;
  state.counters["game_x"] = game_s * static_cast<double>(state.iterations()) / wall;
}
BENCHMARK(BM_VerifyLargestLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
