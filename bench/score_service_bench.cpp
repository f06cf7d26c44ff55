// The shared highscores through the score service: submissions a second
// from many players at once, and the time to read a ranking, against a
// local cluster whose first verified table holds 1,000,000 score rows. Run
// it with bench/score-service.sh, which builds the cluster (1 node, then 3),
// fills it, records levels with the autoplayer, starts the service without
// rate limits and sets BROLM_SCORE_SERVICE_URL and BROLM_BENCH_REPLAYS (a
// file of "REPLAY<TAB>TOTAL<TAB>TABLE" lines).
//
// Every submission carries a real replay. BM_SubmitNewReplay sends each
// replay once: the service plays every one (what a submission costs when
// every player sends a level of their own). BM_Submit sends them again under
// new submission names: the service keeps the verdicts of the replays it
// played, so this is what the database and the service's requests cost.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "highscores/base64.h"
#include "highscores/pending_scores.h"

namespace {

using nlohmann::json;

std::string Url() {
  const char* u = std::getenv("BROLM_SCORE_SERVICE_URL");
  if (!u || !*u) {
    std::fprintf(stderr, "set BROLM_SCORE_SERVICE_URL (bench/score-service.sh does)\n");
    std::exit(2);
  }
  return u;
}

// Players enough that none of them reaches the database's own rate per
// online id during a run.
const std::vector<std::string>& Players() {
  static const std::vector<std::string> ids = [] {
    std::vector<std::string> out;
    httplib::Client c(Url());
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int i = 0; i < 4000; ++i) {
      const std::string name =
          std::string("Bench ") + letters[i % 26] + letters[(i / 26) % 26] + letters[i / 676];
      auto r = c.Post("/v1/players", json{{"name", name}}.dump(), "application/json");
      if (!r || r->status != 201) {
        std::fprintf(stderr, "no player id: %d\n", r ? r->status : 0);
        std::exit(1);
      }
      out.push_back(json::parse(r->body)["id"]);
    }
    return out;
  }();
  return ids;
}

std::atomic<unsigned> next_player{0};

struct Level {
  std::string replay;  // base64
  int total = 0;
  std::string table;
};

// The recorded levels of BROLM_BENCH_REPLAYS.
const std::vector<Level>& Levels() {
  static const std::vector<Level> levels = [] {
    std::vector<Level> out;
    const char* list = std::getenv("BROLM_BENCH_REPLAYS");
    std::ifstream in(list ? list : "");
    std::string path, table;
    int total = 0;
    while (in >> path >> total >> table) {
      std::ifstream file(path, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
      out.push_back({EncodeBase64(bytes), total, table});
    }
    if (out.empty()) {
      std::fprintf(stderr, "set BROLM_BENCH_REPLAYS (bench/score-service.sh does)\n");
      std::exit(2);
    }
    return out;
  }();
  return levels;
}

std::atomic<unsigned> next_level{0};

// One submission of a level's total with its replay; false when it is not
// recorded (the first failure of each thread says what it was).
bool Send(httplib::Client& c, const Level& level, long& failed) {
  const std::string& id = Players()[next_player++ % Players().size()];
  const json body = {{"id", id},
                     {"category", level.table},
                     {"score", level.total},
                     {"submission", NewSubmissionName()},
                     {"replay", level.replay}};
  auto r = c.Post("/v1/scores", body.dump(), "application/json");
  if (r && r->status == 201) return true;
  if (failed++ == 0) {
    std::fprintf(stderr, "a submission failed: %s\n",
                 r ? (std::to_string(r->status) + " " + r->body).c_str()
                   : httplib::to_string(r.error()).c_str());
  }
  return false;
}

// Each thread a connection of its own (kept alive), each submission a new
// player's turn and a new submission name, with a replay the service has
// played before.
void BM_Submit(benchmark::State& state) {
  const auto& levels = Levels();
  httplib::Client c(Url());
  c.set_keep_alive(true);
  c.set_tcp_nodelay(true);
  c.set_read_timeout(60, 0);
  long failed = 0;
  for (auto _ : state) Send(c, levels[next_level++ % levels.size()], failed);
  state.counters["failed"] =
      benchmark::Counter(static_cast<double>(failed), benchmark::Counter::kAvgThreadsRate);
  state.SetItemsProcessed(state.iterations());
}

// Each replay once, from 8 players at once: every submission is played
// again by the service.
void BM_SubmitNewReplay(benchmark::State& state) {
  const auto& levels = Levels();
  httplib::Client c(Url());
  c.set_keep_alive(true);
  c.set_tcp_nodelay(true);
  c.set_read_timeout(120, 0);
  long failed = 0;
  for (auto _ : state) {
    const unsigned k = next_level++;
    if (k >= levels.size()) {
      state.SkipWithError("more iterations than recorded levels");
      break;
    }
    Send(c, levels[k], failed);
  }
  state.counters["failed"] =
      benchmark::Counter(static_cast<double>(failed), benchmark::Counter::kAvgThreadsRate);
  state.SetItemsProcessed(state.iterations());
}

// Before anything else runs: no replay has been played yet.
BENCHMARK(BM_SubmitNewReplay)
    ->Threads(8)
    ->UseRealTime()
    ->Iterations(8)
    ->Setup([](const benchmark::State&) { next_level = 0; });
BENCHMARK(BM_Submit)->Threads(8)->Threads(32)->UseRealTime()->MinTime(5.0);

void BM_Ranking(benchmark::State& state, const char* period, bool previous) {
  httplib::Client c(Url());
  c.set_keep_alive(true);
  c.set_tcp_nodelay(true);
  const std::string path = std::string("/v1/rankings?category=novicev&period=") + period +
                           "&previous=" + (previous ? "1" : "0");
  for (auto _ : state) {
    auto r = c.Get(path);
    if (!r || r->status != 200 || r->body.size() < 1000) {
      state.SkipWithError("no ranking of 100 rows");
      break;
    }
  }
}
BENCHMARK_CAPTURE(BM_Ranking, three_hours, "3hs", false)->UseRealTime();
BENCHMARK_CAPTURE(BM_Ranking, day, "dia", false)->UseRealTime();
BENCHMARK_CAPTURE(BM_Ranking, week, "semana", false)->UseRealTime();
BENCHMARK_CAPTURE(BM_Ranking, month, "mes", false)->UseRealTime();
BENCHMARK_CAPTURE(BM_Ranking, previous_month, "mes", true)->UseRealTime();
BENCHMARK_CAPTURE(BM_Ranking, month_8_readers, "mes", false)->Threads(8)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
