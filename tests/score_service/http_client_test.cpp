// The game's client of the score service against the service's own routes
// served in this process (over a store that keeps scores in memory), and
// against servers that answer badly or not at all.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "fake_verifier.h"
#include "highscores/highscore_http.h"
#include "highscores/highscore_service.h"
#include "highscores/pending_scores.h"
#include "routes.h"
#include "score_api.h"

namespace {

// Scores in memory, best first, as the database would rank them.
class MemoryStore : public ScoreStore {
 public:
  // Each method returns this at once when it is not kOk, before touching any map, so setting it
  // makes the whole store fail the way an unavailable database would.
  DbResult result = DbResult::kOk;
  std::vector<std::pair<std::string, int>> rows;  // name, score
  std::map<std::string, std::string> players;     // id -> name
  // Submission names already recorded; Recorded and Submit read it so a resent submission is
  // answered as recorded instead of adding a second row.
  std::set<std::string> submissions;

  DbResult NewPlayer(const std::string& name, std::string& id) override {
    if (result != DbResult::kOk) return result;
    // The id is 31 zeros followed by the new player count: the first player gets 31 zeros and "1",
    // 32 characters, which the client test checks; a tenth player would get 33.
    id = std::string(31, '0') + std::to_string(players.size() + 1);
    players[id] = name;
    return result;
  }
  DbResult Recorded(const std::string& id, const std::string&, const std::string& submission,
                    bool& recorded) override {
    if (result != DbResult::kOk) return result;
    // Both lookups refuse an id this store never handed out, which the refusal test relies on for
    // its "unknown online id" case.
    if (!players.count(id)) return DbResult::kUnknownId;
    recorded = submissions.count(submission) > 0;
    return result;
  }
  // One submission per level: the first submission to record a level keeps it, and any later one
  // with that level is refused.
  std::map<std::string, std::string> levels;  // level -> the submission that recorded it
  DbResult Submit(const std::string& id, const std::string&, int score,
                  const std::string& submission, const std::string& level, bool& already) override {
    if (result != DbResult::kOk) return result;
    if (!players.count(id)) return DbResult::kUnknownId;
    already = submissions.count(submission) > 0;
    if (already) return result;
    // The level is claimed before the submission or row is stored, so a refused copy leaves rows
    // and submissions unchanged; a failed emplace means the level is taken, and the answer is
    // kCopy.
    if (!levels.emplace(level, submission).second) return DbResult::kCopy;
    submissions.insert(submission);
    rows.emplace_back(players[id], score);
    return result;
  }
  DbResult ReadRanking(const std::string&, const std::string&, bool, Ranking& out) override {
    if (result != DbResult::kOk) return result;
    // Sorts a copy so rows keeps the order of submission, which the tests read directly, while the
    // ranking comes out best first.
    auto sorted = rows;
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.second > b.second; });
    for (const auto& [name, score] : sorted) {
      RankingRow row;
      row.Insert_String(name);
      row.Insert_Int(score);
      // Fixed date and time cells; the client test checks they reach DateCell and TimeCell
      // unchanged.
      row.Insert_String("20261215");
      row.Insert_String("101500");
      out.rows.push_back(row);
    }
    // A fixed remainder that the client test reads back as its out parameter.
    out.seconds_left = 3600;
    return result;
  }
  bool Ping() override { return true; }
  std::string LastError() const override { return ""; }
};

// A server on a free loopback port, serving until the end of the test.
class TestServer {
 public:
  explicit TestServer(const std::function<void(httplib::Server&)>& routes) {
    // Routes are installed before the port is bound and the listening thread starts, so no request
    // can find the server without them.
    routes(server_);
    // Bound before it listens: connections wait in the queue meanwhile.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  // stop makes listen_after_bind return, so the join ends; without the stop the destructor would
  // wait for ever.
  ~TestServer() {
    server_.stop();
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// One second for each phase, so a call to a dead or hung server ends within about three seconds,
// the bound the hung-server test measures.
HighscoreSettings At(const std::string& url) {
  HighscoreSettings s;
  s.url = url;
  s.connect_timeout = 1;
  s.read_timeout = 1;
  s.write_timeout = 1;
  return s;
}

// The service's requests over a store in memory, with a fake verifier.
struct MemoryService {
  MemoryStore store;
  FakeVerifier verifier;
  // Declared after verifier and before api, so the verifier exists when its function is taken and
  // the pool exists when api is built. The pool test below reads the two numbers as playing
  // threads and waiting room, so this is one thread with eight waiting.
  VerificationPool pool{verifier.Function(), 1, 8};
  ScoreApi api;
  explicit MemoryService(const ServiceLimits& limits) : api(store, pool, limits) {}
};

// Two distinct 32-character hex names, so the store sees two different submissions.
const std::string kSub1 = "0123456789abcdef0123456789abcdef";
const std::string kSub2 = "fedcba9876543210fedcba9876543210";

}  // namespace

TEST(HttpHighscoreClient, AnIdScoresAndTheRankingGoThroughTheService) {
  ServiceLimits limits;
  // Rate limits off, so the run of requests below is never refused for its pace.
  limits.enabled = false;
  MemoryService service(limits);
  MemoryStore& store = service.store;
  ScoreApi& api = service.api;
  TestServer server([&](httplib::Server& s) { InstallRoutes(s, api, ""); });
  T_HttpHighscoreClient client(At(server.Url()));

  const std::string id = client.RequestOnlineId("Ann Lee");
  ASSERT_EQ(id.size(), 32u) << client.LastError();
  const std::string replay1500 = FakeReplay(1500, "Amateur");
  EXPECT_TRUE(client.NewScoreInCategory(id, 1500, "amateurv", kSub1, replay1500))
      << client.LastError();
  // A second submission under kSub2 with its own replay, recorded as a second row.
  EXPECT_TRUE(client.NewScoreInCategory(id, 900, "amateurv", kSub2, FakeReplay(900, "Amateur")));
  // Sent again after a lost answer: a success, recorded once, its replay
  // not played again.
  EXPECT_TRUE(client.NewScoreInCategory(id, 1500, "amateurv", kSub1, replay1500));
  // Sent under kSub1 with score 0 and no replay, it still counts as a success and adds no row.
  EXPECT_TRUE(client.NewScoreInCategory(id, 0, "amateurv", kSub1, ""));
  EXPECT_EQ(store.rows.size(), 2u);
  // Only the two distinct replays were played; the resends of kSub1 did not play theirs again.
  EXPECT_EQ(service.verifier.played, 2);
  // A score its replay does not give is refused for good.
  EXPECT_FALSE(client.NewScoreInCategory(id, 1700, "amateurv", std::string(32, 'c'), replay1500));
  EXPECT_NE(client.LastError().find("replay refused"), std::string::npos) << client.LastError();
  // A refusal comes back as an answer from the service, so ConnectFailed stays false.
  EXPECT_FALSE(client.ConnectFailed());
  EXPECT_EQ(store.rows.size(), 2u);

  std::vector<RankingRow> rows;
  long long left = 0;
  ASSERT_TRUE(client.ReadRanking("Amateur", kPeriodDay, false, rows, left)) << client.LastError();
  ASSERT_EQ(rows.size(), 2u);
  // The 1500 row is first because the store ranks best first.
  EXPECT_EQ(rows[0].Name(), "Ann Lee");
  EXPECT_EQ(rows[0].Score(), 1500);
  EXPECT_EQ(rows[0].DateCell(), "20261215");
  EXPECT_EQ(rows[0].TimeCell(), "101500");
  EXPECT_EQ(rows[1].Score(), 900);
  EXPECT_EQ(left, 3600);
}

TEST(HttpHighscoreClient, RefusalsSayWhatTheWorkerActsOn) {
  ServiceLimits limits;
  // One submission per minute per id, with a burst of one: after one accepted score the next is
  // refused at once.
  limits.id_per_minute = 1;
  limits.id_burst = 1;
  MemoryService service(limits);
  MemoryStore& store = service.store;
  ScoreApi& api = service.api;
  TestServer server([&](httplib::Server& s) { InstallRoutes(s, api, ""); });
  T_HttpHighscoreClient client(At(server.Url()));
  const std::string id = client.RequestOnlineId("Ann");
  // The refused cases below do not use up the id's single allowed submission: the valid score
  // after them is accepted, and only the one after that is refused.
  ASSERT_FALSE(id.empty());

  const struct {
    std::string id;
    int score;
    const char* error;
  } cases[] = {
      {std::string(32, 'a'), 10, "unknown online id"},
      {id, -5, "impossible score"},
      {id, 2147483647, "impossible score"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(client.NewScoreInCategory(c.id, c.score, "novicev", kSub1, FakeReplay(c.score)));
    EXPECT_NE(client.LastError().find(c.error), std::string::npos) << client.LastError();
    EXPECT_FALSE(client.ConnectFailed());
  }
  EXPECT_TRUE(client.NewScoreInCategory(id, 10, "novicev", kSub1, FakeReplay(10)));
  EXPECT_FALSE(client.NewScoreInCategory(id, 11, "novicev", kSub2, FakeReplay(11)));
  EXPECT_NE(client.LastError().find("too many submissions"), std::string::npos);

  // The service without its database: unreachable, as the worker sees it.
  store.result = DbResult::kUnavailable;
  // Filled in advance so the test can see that a failed read leaves the caller's rows unchanged.
  std::vector<RankingRow> rows(1);
  long long left = 0;
  EXPECT_FALSE(client.ReadRanking("Novice", kPeriod3Hours, true, rows, left));
  EXPECT_TRUE(client.ConnectFailed());
  // The one preset row is still there after the failed read.
  EXPECT_EQ(rows.size(), 1u);
}

// A 409 is the service saying it will never take that score, whatever
// else comes with it (a proxy may drop the body).
TEST(HttpHighscoreClient, A409IsARefusedReplayWithOrWithoutItsReason) {
  const struct {
    const char* body;
    const char* error;
  } cases[] = {
      {R"({"error":"the replay's level is recorded already"})",
       "replay refused: the replay's level is recorded already"},
      {"", "replay refused: 409"},
      {"<html>conflict</html>", "replay refused: 409"},
  };
  for (const auto& c : cases) {
    // A new server for each case, with only the score route, answering 409 whatever is sent.
    TestServer server([&](httplib::Server& s) {
      s.Post("/v1/scores", [&](const httplib::Request&, httplib::Response& res) {
        res.status = 409;
        // Labelled JSON even when the body is empty or HTML; the client goes by the status and
        // reads the reason only when the body holds one.
        res.set_content(c.body, "application/json");
      });
    });
    T_HttpHighscoreClient client(At(server.Url()));
    // The replay "x" never matters because the server ignores the request.
    EXPECT_FALSE(client.NewScoreInCategory(std::string(32, 'a'), 10, "novicev", kSub1, "x"));
    EXPECT_NE(client.LastError().find(c.error), std::string::npos) << client.LastError();
    EXPECT_FALSE(client.ConnectFailed());
  }
}

TEST(HttpHighscoreClient, AnswersThatAreNotARankingAreAFailedRead) {
  // In order: HTML, rows that are not an array, a top-level array, a name that is a number, a
  // score that is a string, a fractional score, a score beyond int, a row with no date, and JSON
  // cut off before its closing brackets.
  const char* bodies[] = {
      "<html>proxy error</html>",
      R"({"rows":"none"})",
      R"([1,2])",
      R"({"rows":[{"name":1,"score":5,"date":"20261215","time":"101500"}]})",
      R"({"rows":[{"name":"Ann","score":"5","date":"20261215","time":"101500"}]})",
      R"({"rows":[{"name":"Ann","score":5.5,"date":"20261215","time":"101500"}]})",
      R"({"rows":[{"name":"Ann","score":99999999999,"date":"20261215","time":"101500"}]})",
      R"({"rows":[{"name":"Ann","score":5,"time":"101500"}]})",
      R"({"rows":[{"name":"Ann","score":5,"date":"20261215","time":"101500"})",
  };
  for (const char* body : bodies) {
    TestServer server([&](httplib::Server& s) {
      s.Get("/v1/rankings", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/json");
      });
    });
    T_HttpHighscoreClient client(At(server.Url()));
    // Three preset rows, which must survive every failed read.
    std::vector<RankingRow> rows(3);
    long long left = 0;
    EXPECT_FALSE(client.ReadRanking("Novice", kPeriodDay, false, rows, left)) << body;
    EXPECT_EQ(rows.size(), 3u) << body;
    EXPECT_FALSE(client.LastError().empty());
  }
  // More rows than a ranking has.
  std::string many = R"({"rows":[)";
  // Runs from 0 to kRankingRows inclusive, so the body holds kRankingRows + 1 rows, one more than
  // a ranking allows.
  for (int i = 0; i <= kRankingRows; ++i) {
    many +=
        std::string(i ? "," : "") + R"({"name":"A","score":5,"date":"20261215","time":"101500"})";
  }
  many += "]}";
  TestServer server([&](httplib::Server& s) {
    s.Get("/v1/rankings", [&](const httplib::Request&, httplib::Response& res) {
      res.set_content(many, "application/json");
    });
  });
  T_HttpHighscoreClient client(At(server.Url()));
  std::vector<RankingRow> rows;
  long long left = 0;
  EXPECT_FALSE(client.ReadRanking("Novice", kPeriodDay, false, rows, left));
}

TEST(HttpHighscoreClient, NoServerAndAHungServerFailWithinTheTimeouts) {
  // Nobody listens: a port just given back.
  int closed_port = 0;
  {
    // The server binds a free port and releases it when it goes out of scope, leaving a port that
    // nothing listens on.
    httplib::Server s;
    closed_port = s.bind_to_any_port("127.0.0.1");
  }
  T_HttpHighscoreClient nobody(At("http://127.0.0.1:" + std::to_string(closed_port)));
  EXPECT_EQ(nobody.RequestOnlineId("Ann"), "");
  EXPECT_TRUE(nobody.ConnectFailed());

  std::atomic<bool> release{false};
  TestServer hung([&](httplib::Server& s) {
    s.Get("/v1/rankings", [&](const httplib::Request&, httplib::Response& res) {
      // Holds the request up to 100 times 50 ms, five seconds, unless release is set; that is
      // longer than all three client timeouts together.
      for (int i = 0; i < 100 && !release; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      res.set_content("{}", "application/json");
    });
  });
  T_HttpHighscoreClient client(At(hung.Url()));
  std::vector<RankingRow> rows;
  long long left = 0;
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(client.ReadRanking("Novice", kPeriodDay, false, rows, left));
  // A read that timed out is reported like an unreachable service.
  EXPECT_TRUE(client.ConnectFailed());
  // connect + read + write timeouts: 3 s at most.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3600));

  // Cancelled from another thread, the call ends at once.
  T_HttpHighscoreClient waiting(At(hung.Url()));
  // Cancels after 200 ms while the read is still waiting on the hung handler.
  std::thread canceller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    waiting.Cancel();
  });
  start = std::chrono::steady_clock::now();
  EXPECT_FALSE(waiting.ReadRanking("Novice", kPeriodDay, false, rows, left));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1200));
  canceller.join();
  // A cancelled call says so in its error.
  EXPECT_NE(waiting.LastError().find("cancelled"), std::string::npos);
  // Ends the handler's sleep loop, so the server can stop without waiting out the rest of its five
  // seconds.
  release = true;
}

namespace {

// A data folder of its own for a worker, with a replays/ folder.
struct WorkerFolder {
  std::filesystem::path dir;
  WorkerFolder() {
    // The process id plus eight characters of a fresh submission name keep concurrent runs from
    // sharing a folder.
    dir = std::filesystem::temp_directory_path() /
          ("brolm-worker-" + std::to_string(::getpid()) + "-" + NewSubmissionName().substr(0, 8));
    std::filesystem::create_directories(dir / "replays");
  }
  ~WorkerFolder() {
    std::error_code ec;
    // The error_code overload reports failure instead of throwing, so cleanup cannot throw from a
    // destructor.
    std::filesystem::remove_all(dir, ec);
  }
  void Replay(const std::string& name, const std::string& bytes) const {
    // Binary mode writes the replay bytes as given.
    std::ofstream(dir / "replays" / name, std::ios::binary) << bytes;
  }
  std::string Pending() const { return (dir / "highscores-pending.txt").string(); }
  std::string Archive() const { return (dir / "highscores-archive.txt").string(); }
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

}  // namespace

TEST(HttpHighscoreWorker, AScoreGoesWithItsReplayAndOneTheServiceCannotVerifyIsKept) {
  ServiceLimits limits;
  limits.enabled = false;
  MemoryService service(limits);
  TestServer server([&](httplib::Server& s) { InstallRoutes(s, service.api, ""); });
  WorkerFolder folder;
  folder.Replay("r150.rpl", FakeReplay(150));
  folder.Replay("empty.rpl", "");
  {
    // The worker lives only in this block, so it is destroyed before the store and the files are
    // checked below.
    T_HighscoreService worker(At(server.Url()), folder.Pending(), folder.Archive());
    worker.SubmitScore("1", "Ann", "", "Novice", 150, "r150.rpl");
    worker.SubmitScore("1", "Ann", "", "Novice", 160, "gone.rpl");   // no such file
    worker.SubmitScore("1", "Ann", "", "Novice", 165, "empty.rpl");  // nothing in it
    // The replay gives 150, so a claimed 170 is refused as not reproduced.
    worker.SubmitScore("1", "Ann", "", "Novice", 170, "r150.rpl");   // another total
    worker.SubmitScore("1", "Ann", "", "Novice", 180);               // no replay at all
    // The same replay and level as the first score, sent under a new submission, is refused as a
    // copy.
    worker.SubmitScore("1", "Ann", "", "Novice", 150, "r150.rpl");   // the same level again
    worker.WaitIdle();
    // Nothing is left pending: each score was either recorded or archived.
    EXPECT_EQ(worker.PendingCount(), 0u);
    EXPECT_TRUE(worker.WaitingReplays().empty());
    const std::string log = Joined(worker.TakeLog());
    EXPECT_NE(log.find("gone.rpl is missing"), std::string::npos) << log;
    EXPECT_NE(log.find("empty.rpl is empty"), std::string::npos) << log;
    EXPECT_NE(log.find("replay refused: the replay does not reproduce the score"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("it has no replay"), std::string::npos) << log;
    EXPECT_NE(log.find("replay refused: the replay's level is recorded already"), std::string::npos)
        << log;
  }
  // Only the score its replay gives is recorded; the others are kept, never
  // lost.
  ASSERT_EQ(service.store.rows.size(), 1u);
  EXPECT_EQ(service.store.rows[0].second, 150);
  const auto archived = LoadPendingScores(folder.Archive());
  std::vector<int> scores;
  for (const PendingScore& p : archived) scores.push_back(p.score);
  // The archive keeps the refused and unsendable scores in the order they were submitted; only the
  // first 150 is missing, because it was recorded.
  EXPECT_EQ(scores, (std::vector<int>{160, 165, 170, 180, 150}));
  EXPECT_TRUE(LoadPendingScores(folder.Pending()).empty());
}

TEST(HttpHighscoreWorker, TheReplaysOfScoresStillWaitingAreNamed) {
  // Nobody listens: the scores wait.
  int closed_port = 0;
  {
    httplib::Server s;
    closed_port = s.bind_to_any_port("127.0.0.1");
  }
  WorkerFolder folder;
  folder.Replay("a.rpl", FakeReplay(10));
  // A score already pending in the file before the worker starts, with a.rpl as its replay.
  PendingScore earlier{NewSubmissionName(), "1", "Ann", "", "novicev", 10, ""};
  earlier.replay = "a.rpl";
  ASSERT_TRUE(SavePendingScores(folder.Pending(), {earlier}));
  T_HighscoreService worker(At("http://127.0.0.1:" + std::to_string(closed_port)), folder.Pending(),
                            folder.Archive());
  // b.rpl was never written to the folder, but a waiting score still names it.
  worker.SubmitScore("1", "Ann", "", "Novice", 20, "b.rpl");
  worker.SubmitScore("1", "Ann", "", "Novice", 30);
  worker.WaitIdle();
  // The earlier pending score comes first, then the new one; the score with no replay names
  // nothing.
  EXPECT_EQ(worker.WaitingReplays(), (std::vector<std::string>{"a.rpl", "b.rpl"}));
  // Stopped before reading, so the file holds what the worker kept.
  worker.Stop();
  // What the file keeps is what a next start names.
  const auto file = LoadPendingScores(folder.Pending());
  ASSERT_EQ(file.size(), 3u);
  EXPECT_EQ(file[0].replay, "a.rpl");
  EXPECT_EQ(file[1].replay, "b.rpl");
  EXPECT_EQ(file[2].replay, "");
}
