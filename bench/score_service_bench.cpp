// The shared highscores through the score service: submissions a second
// from many players at once, and the time to read a ranking, against a
// local cluster whose first table holds 1,000,000 score rows. Run it with
// bench/score-service.sh, which builds the cluster (1 node, then 3), fills
// it, starts the service without rate limits and sets
// BROLM_SCORE_SERVICE_URL.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

// Each thread a connection of its own (kept alive), each submission a new
// player's turn and a new submission name.
void BM_Submit(benchmark::State& state) {
  const auto& players = Players();
  httplib::Client c(Url());
  c.set_keep_alive(true);
  c.set_tcp_nodelay(true);
  long failed = 0;
  for (auto _ : state) {
    const std::string& id = players[next_player++ % players.size()];
    const json body = {{"id", id},
                       {"category", "novicev"},
                       {"score", 1 + static_cast<int>(next_player % 17000)},
                       {"submission", NewSubmissionName()}};
    auto r = c.Post("/v1/scores", body.dump(), "application/json");
    if (!r || r->status != 201) {
      // The first failure of each thread says what it was.
      if (failed++ == 0) {
        std::fprintf(stderr, "a submission failed: %s\n",
                     r ? std::to_string(r->status).c_str() : httplib::to_string(r.error()).c_str());
      }
    }
  }
  state.counters["failed"] =
      benchmark::Counter(static_cast<double>(failed), benchmark::Counter::kAvgThreadsRate);
  state.SetItemsProcessed(state.iterations());
}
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
