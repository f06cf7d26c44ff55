// For the benchmarks that need the whole game played: the autoplayer runs
// the real executable, headless, on the virtual clock, in a data folder whose
// player may set up the largest level (5 persons, 12 pieces each, 4 envy).
#pragma once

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

namespace bench {

// The game to time: BROLM_BENCH_EXE when set (an older build, to compare
// before and after in one run), else the one built with this benchmark.
inline std::string GameExecutable() {
  const char* other = std::getenv("BROLM_BENCH_EXE");
  return other != nullptr && *other != '\0' ? other : BROLM_EXE;
}

// A fresh data folder NAME in the temporary folder, with a player allowed
// the largest level, money and a stock to start with.
inline std::string PrepareFolder(const std::string& name) {
  namespace fs = std::filesystem;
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
  DataFolder.clear();
  return folder.string();
}

struct Played {
  bool ok = false;  // exit status 0, and the game time reported
  double wall_s = 0;
  double game_s = 0;  // the virtual clock at the end of the run
  long max_rss_kb = 0;
  std::string out;  // what the autoplayer printed
};

// The autoplayer plays `levels` levels of size `setup` (persons:pieces:envy)
// in the data folder `data`, drawn or not. The replays it records are in
// `data`/replays/ afterwards.
inline Played Play(const std::string& data, int levels, const std::string& setup, bool draw) {
  namespace fs = std::filesystem;
  const std::string exe = GameExecutable();
  const std::string count = std::to_string(levels);
  const fs::path out_file = fs::path(data) / "autoplay-out.txt";
  std::vector<const char*> argv = {exe.c_str(), "--headless",  "--autoplay", count.c_str(),
                                   "--setup",   setup.c_str(), "--data",     data.c_str()};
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

}  // namespace bench
