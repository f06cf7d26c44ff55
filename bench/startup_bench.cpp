// Time from process start to the first presented frame, headless: the real
// executable started with --headless --frames 1, timed until it exits.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

extern char** environ;

namespace {

// The game to time: BROLM_BENCH_EXE when set (an older build, to compare
// before and after in one run), else the one built with this benchmark.
std::string GameExecutable() {
  const char* other = std::getenv("BROLM_BENCH_EXE");
  return other != nullptr && *other != '\0' ? other : BROLM_EXE;
}

void BM_ProcessStartToFirstFrame(benchmark::State& state) {
  const std::string exe = GameExecutable();
  const std::string data =
      (std::filesystem::temp_directory_path() / "brolm-startup-bench").string();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const char* argv[] = {exe.c_str(), "--headless", "--frames", "1",
                          "--data",    data.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, const_cast<char**>(argv), environ) != 0) {
      state.SkipWithError("cannot start the game");
      break;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the game did not end well");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_ProcessStartToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
