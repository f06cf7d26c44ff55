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
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "profile/profile.h"

extern char** environ;

namespace {

// The game to time: BROLM_BENCH_EXE when set (an older build, to compare
// before and after in one run), else the one built with this benchmark.
std::string GameExecutable() {
  const char* other = std::getenv("BROLM_BENCH_EXE");
  return other != nullptr && *other != '\0' ? other : BROLM_EXE;
}

namespace fs = std::filesystem;

struct Played {
  bool ok = false;
  double wall_s = 0;
  double game_s = 0;  // the virtual clock at the end of the run
  long max_rss_kb = 0;
  std::string out;
};

// A fresh data folder with a player allowed the largest level, money and a
// stock to start with.
std::string PrepareFolder(const std::string& name) {
  const fs::path folder = fs::temp_directory_path() / name;
  fs::remove_all(folder);
  PrepareDataFolder(folder.string());
  DataFolder = folder.string() + "/";
  T_profile p;
  p.Player_Name = "New Player";
  p.MyFile_name = "1";
  p.byte_Max_Personas = 5;
  p.byte_Max_Piezas = 12;
  p.byte_Max_Envidia = 4;
  p.Player_Money = 200;
  p.Arr_Inventario.fill(6);
  p.SaveMe();
  return folder.string();
}

Played Play(const std::string& data, int levels, bool draw) {
  const std::string exe = GameExecutable();
  const std::string count = std::to_string(levels);
  const fs::path out_file = fs::path(data) / "autoplay-out.txt";
  std::vector<const char*> argv = {exe.c_str(), "--headless", "--autoplay", count.c_str(),
                                   "--setup",   "5:12:2",     "--data",     data.c_str()};
  if (!draw) argv.push_back("--no-draw");
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  Played played;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, exe.c_str(), &actions, nullptr, const_cast<char**>(argv.data()), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return played;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  played.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  played.max_rss_kb = usage.ru_maxrss;
  std::ifstream in(out_file);
  std::stringstream text;
  text << in.rdbuf();
  played.out = text.str();
  std::smatch m;
  static const std::regex end_line(
      R"(autoplay: \d+ levels played, final score -?\d+, game time (\d+\.\d) s)");
  if (std::regex_search(played.out, m, end_line)) played.game_s = std::stod(m[1]);
  played.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && played.game_s > 0;
  return played;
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
