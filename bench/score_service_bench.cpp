// The shared highscores through the score service: submissions a second
// from many players at once, and the time to read a ranking, against a
// local cluster whose first verified table holds 1,000,000 score rows. Run
// it with bench/score-service.sh, which builds the cluster (1 node, then 3),
// fills it, records levels with the autoplayer, starts the service without
// rate limits and sets BROLM_SCORE_SERVICE_URL, BROLM_BENCH_REPLAYS and
// BROLM_BENCH_PLAYED (files of "REPLAY<TAB>TOTAL<TAB>TABLE" lines, each line
// a level of its own).
//
// Every submission carries a real replay, and a level counts once.
//  - BM_SubmitNewReplay sends each level of BROLM_BENCH_REPLAYS once: the
//    service plays every replay and records it (what a submission costs
//    when every player sends a level of their own).
//  - BM_SubmitPlayedReplay sends each level of BROLM_BENCH_PLAYED once,
//    after the service has played them all (each sent first with a wrong
//    score, which it refuses, keeping the verdict): what recording a new
//    level costs the service's requests and the database. A run has only as
//    many submissions as there are such levels, so it is short.
//  - BM_SubmitCopy sends the levels BM_SubmitNewReplay recorded again under
//    new submission names: copies, each refused with 409 by the database
//    (what turning copies away costs).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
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

// The recorded levels listed in the file an environment variable names.
std::vector<Level> ReadLevels(const char* variable) {
  std::vector<Level> out;
  const char* list = std::getenv(variable);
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
    std::fprintf(stderr, "set %s (bench/score-service.sh does)\n", variable);
    std::exit(2);
  }
  return out;
}

// Levels played and recorded anew, then sent again as copies.
const std::vector<Level>& NewLevels() {
  static const std::vector<Level> levels = ReadLevels("BROLM_BENCH_REPLAYS");
  return levels;
}

// Levels the service has played before they are recorded.
const std::vector<Level>& PlayedLevels() {
  static const std::vector<Level> levels = ReadLevels("BROLM_BENCH_PLAYED");
  return levels;
}

std::atomic<unsigned> next_level{0};

httplib::Client Connection(int read_timeout) {
  httplib::Client c(Url());
  c.set_keep_alive(true);
  c.set_tcp_nodelay(true);
  c.set_read_timeout(read_timeout, 0);
  return c;
}

// One submission of a level's total (plus `extra`) with its replay under a
// new name, by the next player; false when it is not answered `expected`
// (the first failure of each thread says what it was).
bool Send(httplib::Client& c, const Level& level, int expected, long& failed, int extra = 0) {
  const std::string& id = Players()[next_player++ % Players().size()];
  const json body = {{"id", id},
                     {"category", level.table},
                     {"score", level.total + extra},
                     {"submission", NewSubmissionName()},
                     {"replay", level.replay}};
  auto r = c.Post("/v1/scores", body.dump(), "application/json");
  if (r && r->status == expected) return true;
  if (failed++ == 0) {
    std::fprintf(stderr, "a submission failed: %s\n",
                 r ? (std::to_string(r->status) + " " + r->body).c_str()
                   : httplib::to_string(r.error()).c_str());
  }
  return false;
}

void Count(benchmark::State& state, long failed) {
  state.counters["failed"] =
      benchmark::Counter(static_cast<double>(failed), benchmark::Counter::kAvgThreadsRate);
  state.SetItemsProcessed(state.iterations());
}

// Each level of `levels` once, from as many players at once as threads,
// answered 201; none is sent twice, whatever the runs.
void SubmitEachOnce(benchmark::State& state, const std::vector<Level>& levels,
                    std::atomic<unsigned>& next) {
  httplib::Client c = Connection(120);
  long failed = 0;
  for (auto _ : state) {
    const unsigned k = next++;
    if (k >= levels.size()) {
      state.SkipWithError("more iterations than recorded levels");
      break;
    }
    Send(c, levels[k], 201, failed);
  }
  Count(state, failed);
}

std::atomic<unsigned> next_new{0}, next_played{0};

// Every submission a replay the service plays then.
void BM_SubmitNewReplay(benchmark::State& state) {
  SubmitEachOnce(state, NewLevels(), next_new);
}

// Every submission a level whose replay the service has played.
void BM_SubmitPlayedReplay(benchmark::State& state) {
  SubmitEachOnce(state, PlayedLevels(), next_played);
}

// Has the service play every level of PlayedLevels() without recording it:
// each is sent with a score one higher than its own, and refused.
void PlayBeforehand(const benchmark::State&) {
  static const bool played = [] {
    httplib::Client c = Connection(120);
    long failed = 0;
    for (const Level& level : PlayedLevels()) {
      for (int tries = 0; tries < 100 && !Send(c, level, 400, failed, 1); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // a full queue: 503
      }
    }
    return true;
  }();
  (void)played;
}

// Copies: the levels BM_SubmitNewReplay recorded, under new submission
// names, each refused with 409.
void BM_SubmitCopy(benchmark::State& state) {
  const auto& levels = NewLevels();
  httplib::Client c = Connection(60);
  long failed = 0;
  for (auto _ : state) Send(c, levels[next_level++ % levels.size()], 409, failed);
  Count(state, failed);
}

// Before anything else runs: no replay has been played yet. Each level is
// sent once (8 threads × 8 iterations: the 64 recorded).
BENCHMARK(BM_SubmitNewReplay)->Threads(8)->UseRealTime()->Iterations(8);
// 8 threads × 32, then 32 threads × 8: 512 levels played beforehand.
BENCHMARK(BM_SubmitPlayedReplay)->Threads(8)->Iterations(32)->UseRealTime()->Setup(PlayBeforehand);
BENCHMARK(BM_SubmitPlayedReplay)->Threads(32)->Iterations(8)->UseRealTime();
BENCHMARK(BM_SubmitCopy)->Threads(8)->Threads(32)->UseRealTime()->MinTime(5.0);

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
