// The online highscores against a real server holding 1,000,000 score rows
// spread evenly over the last two months: each period's ranking read (the
// best 100), and submissions through the server's procedure.
//
// Run it against a private server (it fills the first category's table the
// first time, which takes a minute or two):
//   server/local-server start /tmp/brolm-bench-server
//   BROLM_HIGHSCORES_FILE=/tmp/brolm-bench-server/client.ini build-release/highscores_bench
//   server/local-server stop /tmp/brolm-bench-server
#include <benchmark/benchmark.h>
#include <mysql.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "highscores/highscore_client.h"
#include "highscores/highscore_settings.h"
#include "highscores/pending_scores.h"
#include "highscores/score_limits.h"

namespace {

constexpr long kRows = 1000000;

// The administrator (the user running the benchmark, through the socket)
// fills the table once.
bool Fill(const HighscoreSettings& s) {
  MYSQL* db = mysql_init(nullptr);
  const passwd* pw = getpwuid(geteuid());
  if (!mysql_real_connect(db, s.host.c_str(), pw ? pw->pw_name : "root", nullptr, s.schema.c_str(),
                          s.port, s.socket.c_str(), 0)) {
    std::fprintf(stderr, "administrator: %s\n", mysql_error(db));
    mysql_close(db);
    return false;
  }
  auto run = [&](const std::string& sql) {
    if (mysql_query(db, sql.c_str()) != 0) {
      std::fprintf(stderr, "%s: %s\n", sql.c_str(), mysql_error(db));
      return false;
    }
    if (MYSQL_RES* r = mysql_store_result(db)) mysql_free_result(r);
    return true;
  };
  bool ok = true;
  long have = 0;
  if (mysql_query(db, "SELECT COUNT(*) FROM novicev") == 0) {
    MYSQL_RES* r = mysql_store_result(db);
    if (MYSQL_ROW row = mysql_fetch_row(r)) have = std::atol(row[0]);
    mysql_free_result(r);
  }
  if (ok && have < kRows) {
    std::fprintf(stderr, "filling novicev with %ld rows...\n", kRows);
    // 2,000 players; one score every 5.184 s over 60 days.
    ok = run("INSERT IGNORE INTO players (online_id, name) SELECT CONCAT('bench', seq), "
             "CONCAT('Player ', seq) FROM seq_1_to_2000") &&
         run("INSERT INTO novicev (player, name, score, time) "
             "SELECT p.id, p.name, s.seq * 7919 % 100000, "
             "now() - INTERVAL (s.seq * 5184 DIV 1000) SECOND "
             "FROM seq_1_to_1000000 s JOIN players p ON p.online_id = CONCAT('bench', s.seq % 2000 "
             "+ 1)");
  }
  mysql_close(db);
  return ok;
}

HighscoreSettings& Settings() {
  static HighscoreSettings s = [] {
    HighscoreSettings s = LoadHighscoreSettings();
    if (!std::getenv("BROLM_HIGHSCORES_FILE") || !Fill(s)) {
      std::fprintf(stderr, "set BROLM_HIGHSCORES_FILE to a private server's client.ini\n");
      std::exit(2);
    }
    return s;
  }();
  return s;
}

void BM_Ranking(benchmark::State& state, const char* period, bool previous) {
  T_UpdateOnlineHighscore client(Settings());
  client.Change_Rango(period, previous);
  std::size_t rows = 0;
  for (auto _ : state) {
    if (!client.GetRanking()) {
      state.SkipWithError(client.LastError().c_str());
      return;
    }
    rows = client.RankingLista.size();
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK_CAPTURE(BM_Ranking, three_hours, kPeriod3Hours, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Ranking, three_hours_before, kPeriod3Hours, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Ranking, day, kPeriodDay, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Ranking, day_before, kPeriodDay, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Ranking, week, kPeriodWeek, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Ranking, week_before, kPeriodWeek, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Ranking, month, kPeriodMonth, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Ranking, month_before, kPeriodMonth, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One submission of a level's total through SUBMIT_CATEGORY, each with its
// own submission name; items per second are submissions per second, from one
// player's connection, and from many players at once (each thread is a
// connection: the server commits their submissions together).
void BM_Submit(benchmark::State& state) {
  static const HighscoreSettings settings = Settings();
  T_UpdateOnlineHighscore client(settings);
  std::string id;
  int sent = 0;
  for (auto _ : state) {
    // The server takes kMaxSubmissionsPerMinute a minute from one id: a new
    // player (outside the timing) before that.
    if (sent++ % kMaxSubmissionsPerMinute == 0) {
      state.PauseTiming();
      id = client.RequestOnlineId("Bench Player");
      state.ResumeTiming();
    }
    if (!client.NewScoreInCategory(id, 1 + sent % 1000, "novicev", NewSubmissionName())) {
      state.SkipWithError(client.LastError().c_str());
      return;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Submit)->Unit(benchmark::kMillisecond)->UseRealTime()->Threads(1)->Threads(8)->Threads(32);

}  // namespace

BENCHMARK_MAIN();
