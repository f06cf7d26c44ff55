// The highscore worker against the real test server: scores wait in the
// pending file until they are in, ids arrive for the game to store, and the
// server stopping in mid-session loses nothing.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "highscore_fixture.h"
#include "highscores/highscore_service.h"
#include "highscores/pending_scores.h"
#include "highscores/score_limits.h"

namespace {

class HighscoreWorker : public HighscoreServerTest {
 protected:
  void SetUp() override {
    HighscoreServerTest::SetUp();
    char pattern[] = "/tmp/brolm-highscores-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    pending_ = folder_ + "/pending.txt";
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    HighscoreServerTest::TearDown();
  }
  // Runs the server script (start or stop) on the test server's folder.
  static int LocalServer(const std::string& command) {
    return std::system((std::string(BROLM_TEST_LOCAL_SERVER) + " " + command + " '" +
                        BROLM_TEST_HIGHSCORE_SERVER_DIR + "' >/dev/null 2>&1")
                           .c_str());
  }
  // Settings that reach no server.
  HighscoreSettings Nowhere() const {
    HighscoreSettings s = game_;
    s.socket = "/nonexistent/brolm.sock";
    return s;
  }
  static std::vector<PendingScore> Scores(std::size_t n, const std::string& id = "",
                                          const std::string& name = "Ana") {
    std::vector<PendingScore> scores(n);
    for (std::size_t i = 0; i < n; ++i) {
      char submission[40];
      std::snprintf(submission, sizeof submission, "%032zx", i);
      scores[i] = {submission, "1", name, id, "novicev", static_cast<int>(10 + i % 900), ""};
    }
    return scores;
  }
  static std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The files of the folder whose names start with `stem`.
  std::vector<std::string> FilesStartingWith(const std::string& stem) const {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(folder_)) {
      if (e.path().filename().string().rfind(stem, 0) == 0) found.push_back(e.path().string());
    }
    return found;
  }
  static bool Logged(std::vector<std::string>& log, const std::string& part) {
    for (const std::string& line : log) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  static std::optional<RankingResult> RankingOf(T_HighscoreService& s, const char* category,
                                                const char* period, bool previous = false) {
    s.RequestRanking(category, period, previous);
    s.WaitIdle();
    return s.TakeRanking();
  }

  std::string folder_, pending_;
};

TEST_F(HighscoreWorker, AScoreWithoutAnIdGetsOneAndReachesItsTable) {
  T_HighscoreService service(game_, pending_);
  EXPECT_TRUE(
      service.SubmitScore("3", "Ana", std::string("0") + std::string(39, '\0'), "Amateur", 120));
  EXPECT_TRUE(service.SubmitScore("3", "Ana", "0", "Amateur", 0));  // nothing to send
  service.WaitIdle();

  const auto ids = service.TakeOnlineIds();
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(ids[0].profile, "3");
  EXPECT_EQ(ids[0].name, "Ana");
  EXPECT_EQ(ids[0].online_id.size(), 32u);
  EXPECT_EQ(AdminColumn("SELECT CONCAT(name, ' ', score) FROM amateurv"),
            std::vector<std::string>{"Ana 120"});
  EXPECT_EQ(service.PendingCount(), 0u);
  EXPECT_TRUE(LoadPendingScores(pending_).empty());

  // The next score of that profile, sent before the game stored the id,
  // uses the same id.
  service.SubmitScore("3", "Ana", "0", "Amateur", 80);
  service.WaitIdle();
  EXPECT_TRUE(service.TakeOnlineIds().empty());
  EXPECT_EQ(Count("players"), 1);
  EXPECT_EQ(Count("amateurv"), 2);
}

TEST_F(HighscoreWorker, TheLatestRankingAskedForIsAnswered) {
  Player("p", "Bo");
  ScoreAt("professionalv", "p", 33, "now()");
  T_HighscoreService service(game_, pending_);
  service.RequestRanking("Novice", "dia", false);
  service.RequestRanking("Professional", "dia", false);
  service.WaitIdle();
  const auto r = service.TakeRanking();
  ASSERT_TRUE(r.has_value());
  ASSERT_TRUE(r->ok) << r->error;
  ASSERT_EQ(r->rows.size(), 1u);
  EXPECT_EQ(r->rows[0].Name(), "Bo");
  EXPECT_GT(r->seconds_left, 0);
  EXPECT_LE(r->seconds_left, 24 * 3600);
  EXPECT_FALSE(service.TakeRanking().has_value());  // taken once
}

TEST_F(HighscoreWorker, AnIdTheServerDoesNotKnowIsReplaced) {
  T_HighscoreService service(game_, pending_);
  service.SubmitScore("1", "Ana", "0123456789abcdef0123456789abcdef", "Novice", 55);
  service.WaitIdle();
  auto ids = service.TakeOnlineIds();
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(ids[0].online_id, "");  // forget it
  EXPECT_EQ(service.PendingCount(), 1u);

  // The next round asks for a new one and sends the score with it.
  RankingOf(service, "Novice", "dia");
  ids = service.TakeOnlineIds();
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(ids[0].online_id.size(), 32u);
  EXPECT_EQ(service.PendingCount(), 0u);
  EXPECT_EQ(Count("novicev"), 1);
}

TEST_F(HighscoreWorker, TheServerStoppingInMidSessionLosesNothing) {
  T_HighscoreService service(game_, pending_);
  service.SubmitScore("1", "Ana", "0", "Novice", 10);
  service.WaitIdle();
  ASSERT_EQ(Count("novicev"), 1);

  ASSERT_EQ(LocalServer("stop"), 0);
  service.SubmitScore("1", "Ana", "0", "Novice", 20);
  const auto failed = RankingOf(service, "Novice", "3hs");
  ASSERT_TRUE(failed.has_value());
  EXPECT_FALSE(failed->ok);
  EXPECT_FALSE(failed->error.empty());
  EXPECT_EQ(service.PendingCount(), 1u);
  EXPECT_EQ(LoadPendingScores(pending_).size(), 1u);  // in the data folder

  // The game ends here; the next run finds the score and sends it once the
  // server is back.
  ASSERT_EQ(LocalServer("start"), 0);
  {
    T_HighscoreService next_run(game_, pending_);
    const auto r = RankingOf(next_run, "Novice", "3hs");
    ASSERT_TRUE(r.has_value());
    ASSERT_TRUE(r->ok) << r->error;
    EXPECT_EQ(r->rows.size(), 2u);
    EXPECT_EQ(next_run.PendingCount(), 0u);
  }
  // The reconnected administrator sees both, each once.
  ASSERT_TRUE(Reconnect());
  EXPECT_EQ(AdminColumn("SELECT score FROM novicev ORDER BY score"),
            (std::vector<std::string>{"10", "20"}));
}

TEST_F(HighscoreWorker, AScoreSentAgainAfterALostAnswerCountsOnce) {
  // As if the answer to the first sending never arrived: the same score,
  // with its submission name, is still in the file when the next run starts.
  T_UpdateOnlineHighscore client(game_);
  PendingScore p;
  p.submission = NewSubmissionName();
  p.profile = "1";
  p.name = "Ana";
  p.online_id = client.RequestOnlineId("Ana");
  p.table = "novicev";
  p.score = 64;
  ASSERT_TRUE(client.NewScoreInCategory(p.online_id, p.score, p.table, p.submission));
  ASSERT_TRUE(SavePendingScores(pending_, {p}));

  T_HighscoreService service(game_, pending_);
  service.WaitIdle();
  EXPECT_EQ(service.PendingCount(), 0u);
  EXPECT_EQ(Count("novicev"), 1);
}

// A file with lines that are not scores (a broken disk, a hand edit with
// impossible totals) is set aside untouched; its scores are still sent.
TEST_F(HighscoreWorker, ADamagedFileIsKeptAsideAndItsScoresStillGo) {
  T_UpdateOnlineHighscore client(game_);
  const std::string id = client.RequestOnlineId("Ana");
  ASSERT_FALSE(id.empty()) << client.LastError();
  const std::string good = SerializePendingScores(Scores(2, id));
  const std::string damaged = good + "\x01\x02 not a score\n" + std::string(32, 'c') + "\t1\t" +
                              id + "\tnovicev\t2147483647\t416e61\n";
  std::ofstream(pending_) << damaged;

  T_HighscoreService service(game_, pending_);
  service.WaitIdle();
  EXPECT_EQ(Count("novicev"), 2);
  EXPECT_EQ(service.PendingCount(), 0u);
  const auto aside = FilesStartingWith("pending.txt.unread-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(FileText(aside[0]), damaged);
  auto log = service.TakeLog();
  EXPECT_TRUE(Logged(log, aside[0])) << "the log names where it went";
  EXPECT_TRUE(LoadPendingScores(pending_).empty());
}

// More than 16 MiB of waiting scores: none is lost. The newest wait to be
// sent, the older ones are kept in the archive.
TEST_F(HighscoreWorker, ALongFileLosesNoScore) {
  const auto scores = Scores(90000, "", std::string(90, 'n'));
  ASSERT_TRUE(SavePendingScores(pending_, scores));
  ASSERT_GT(std::filesystem::file_size(pending_), 16u << 20);
  const std::string archive = folder_ + "/archive.txt";
  {
    T_HighscoreService service(Nowhere(), pending_, archive);
    service.WaitIdle();
    EXPECT_EQ(service.PendingCount(), kMaxPendingScores);
    // A new score pushes the oldest waiting one into the archive.
    service.SubmitScore("1", std::string(90, 'n'), "", "Novice", 77);
  }
  const auto waiting = LoadPendingScores(pending_);
  const auto archived = LoadPendingScores(archive);
  ASSERT_EQ(waiting.size(), kMaxPendingScores);
  ASSERT_EQ(archived.size(), scores.size() + 1 - kMaxPendingScores);
  EXPECT_EQ(archived.front().submission, scores.front().submission);
  EXPECT_EQ(archived.back().submission, scores[scores.size() - kMaxPendingScores].submission);
  EXPECT_EQ(waiting.front().submission, scores[scores.size() + 1 - kMaxPendingScores].submission);
  EXPECT_EQ(waiting.back().score, 77);
}

TEST_F(HighscoreWorker, AnImpossibleScoreIsRefusedAndNotKept) {
  T_HighscoreService service(Nowhere(), pending_);
  for (const int score : {-1000000, 2147483647, -2147483647 - 1, kMaxLevelTotal + 1}) {
    EXPECT_FALSE(service.SubmitScore("1", "Ana", "", "Novice", score)) << score;
  }
  service.WaitIdle();
  EXPECT_EQ(service.PendingCount(), 0u);
  auto log = service.TakeLog();
  EXPECT_TRUE(Logged(log, "2147483647"));
}

// The server says the id submits too often: the score waits for later.
TEST_F(HighscoreWorker, AScoreRefusedForTheRateWaits) {
  T_UpdateOnlineHighscore client(game_);
  const std::string id = client.RequestOnlineId("Ana");
  Admin("INSERT INTO submission_rate SELECT id, now(), " +
        std::to_string(kMaxSubmissionsPerMinute) + " FROM players");
  T_HighscoreService service(game_, pending_);
  service.SubmitScore("1", "Ana", id, "Novice", 40);
  service.WaitIdle();
  EXPECT_EQ(service.PendingCount(), 1u);
  EXPECT_EQ(LoadPendingScores(pending_).size(), 1u);
  EXPECT_EQ(Count("novicev"), 0);
  auto log = service.TakeLog();
  EXPECT_TRUE(Logged(log, "too many submissions"));
}

// While the worker writes the pending file (here held up on purpose, as a
// slow disk would), the calls the game makes every frame do not wait.
TEST_F(HighscoreWorker, WritingTheFileDoesNotHoldUpTheGame) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> writing;
  bool told = false;
  SetPendingFileWriter([&](const std::string&, const std::string&, std::string*) {
    if (!told) {
      told = true;
      writing.set_value();
    }
    released.wait();
    return true;
  });
  T_HighscoreService service(Nowhere(), pending_);
  auto submitted = std::async(std::launch::async,
                              [&] { return service.SubmitScore("1", "Ana", "", "Novice", 5); });
  ASSERT_EQ(writing.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  auto calls = std::async(std::launch::async, [&] {
    service.TakeLog();
    service.TakeOnlineIds();
    service.TakeRanking();
    return service.PendingCount();
  });
  const bool answered = calls.wait_for(std::chrono::seconds(3)) == std::future_status::ready;
  release.set_value();
  EXPECT_TRUE(answered);
  calls.wait();
  submitted.wait();
  SetPendingFileWriter(nullptr);
}

// A server that takes the connection and never answers: the game still
// ends within a second, and the score it was sending stays waiting.
TEST_F(HighscoreWorker, StoppingDoesNotWaitForAServerThatNeverAnswers) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  HighscoreSettings silent = game_;
  silent.host = "127.0.0.1";
  silent.socket.clear();
  silent.port = ntohs(address.sin_port);

  auto service = std::make_unique<T_HighscoreService>(silent, pending_);
  service->SubmitScore("1", "Ana", "", "Novice", 30);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // it is connecting
  const auto start = std::chrono::steady_clock::now();
  service->Stop();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::seconds(2));  // not the 7 s of its timeouts
  service.reset();
  EXPECT_EQ(LoadPendingScores(pending_).size(), 1u);
  close(listener);
}

// A server that answers the connection, then holds a statement: the call
// is cut off at once rather than abandoned.
TEST_F(HighscoreWorker, StoppingCutsOffAStatementTheServerHolds) {
  Admin("LOCK TABLES novicev WRITE");
  T_HighscoreService service(game_, pending_);
  service.RequestRanking("Novice", "dia", false);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // it waits for the table
  const auto start = std::chrono::steady_clock::now();
  service.Stop();
  const auto took = std::chrono::steady_clock::now() - start;
  Admin("UNLOCK TABLES");
  EXPECT_LT(took, std::chrono::seconds(2));
  auto log = service.TakeLog();
  EXPECT_FALSE(Logged(log, "abandoned"));
}

}  // namespace
