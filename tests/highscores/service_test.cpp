// The highscore worker against the real test server: scores wait in the
// pending file until they are in, ids arrive for the game to store, and the
// server stopping in mid-session loses nothing.
#include <filesystem>

#include "highscore_fixture.h"
#include "highscores/highscore_service.h"
#include "highscores/pending_scores.h"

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

}  // namespace
