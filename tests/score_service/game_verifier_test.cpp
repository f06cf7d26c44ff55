// The service's verifier with the game's own rules, on a level the game
// recorded: the replay is reproduced in the category the player has after
// the level, the service records its score, and a replay changed in a way
// that matters, or sent with another score or category, is refused.
#include "game_verifier.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/startup.h"
#include "game/replay_file.h"
#include "highscores/base64.h"
#include "highscores/score_limits.h"
#include "profile/profile.h"
#include "score_api.h"
#include "support/recorded_level.h"

namespace {

using nlohmann::json;

// Records what reaches the database.
class Store : public ScoreStore {
 public:
  std::vector<std::pair<std::string, int>> recorded;  // table, score
  DbResult NewPlayer(const std::string&, std::string&) override { return DbResult::kOk; }
  DbResult Recorded(const std::string&, const std::string&, const std::string&,
                    bool& was) override {
    was = false;
    return DbResult::kOk;
  }
  DbResult Submit(const std::string&, const std::string& table, int score, const std::string&,
                  bool& already) override {
    already = false;
    recorded.emplace_back(table, score);
    return DbResult::kOk;
  }
  DbResult ReadRanking(const std::string&, const std::string&, bool, Ranking&) override {
    return DbResult::kOk;
  }
  bool Ping() override { return true; }
  std::string LastError() const override { return ""; }
};

// One level played by the autoplayer through the game, and its replay
// (once for the suite).
class GameVerifier : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(RecordLevel(LevelToRecord("3:3:1", 4), bytes));
    replay_ = new std::string(bytes.begin(), bytes.end());
  }
  static void TearDownTestSuite() {
    delete replay_;
    replay_ = nullptr;
  }

  static Replay Decoded() {
    ReplayParse parsed = DecodeReplay(
        std::span(reinterpret_cast<const std::uint8_t*>(replay_->data()), replay_->size()));
    EXPECT_TRUE(parsed.replay) << parsed.error;
    return parsed.replay ? *parsed.replay : Replay{};
  }
  static std::string Encoded(const Replay& r) {
    const auto bytes = EncodeReplay(r);
    return std::string(bytes.begin(), bytes.end());
  }
  // The replay as a player whose score was `score` when the level started.
  static std::string WithScoreBefore(int score) {
    Replay r = Decoded();
    T_profile player;
    player.FromFileBytes(r.profile);
    player.Player_Score = score;
    r.profile = player.ToFileBytes();
    return Encoded(r);
  }

  static std::string* replay_;
};

std::string* GameVerifier::replay_ = nullptr;

std::string Body(const std::string& table, int score, const std::string& replay) {
  static int n = 0;
  char submission[33];
  std::snprintf(submission, sizeof submission, "%032x", ++n);
  return json{{"id", std::string(32, 'a')},
              {"category", table},
              {"score", score},
              {"submission", submission},
              {"replay", EncodeBase64(replay)}}
      .dump();
}

}  // namespace

TEST_F(GameVerifier, ARecordedLevelIsReproducedInThePlayersCategoryAfterIt) {
  const int total = Decoded().recorded_total;
  ASSERT_GT(total, 0);
  const struct {
    int score_before;
    const char* category;
  } cases[] = {{0, "Novice"},
               {10000 - total - 1, "Novice"},
               {10000 - total, "Amateur"},
               {499999, "Professional"},
               {600000, "Professional"}};
  for (const auto& c : cases) {
    const ReplayVerdict v = PlayReplayAgain(WithScoreBefore(c.score_before));
    EXPECT_EQ(v.status, ReplayVerdict::Status::kReproduced) << c.score_before << ": " << v.error;
    EXPECT_EQ(v.total, total) << c.score_before;
    EXPECT_EQ(v.category, c.category) << c.score_before;
  }
}

TEST_F(GameVerifier, TheServiceRecordsTheLevelOnlyAsItWasPlayed) {
  const Replay original = Decoded();
  const int total = original.recorded_total;
  Replay seed = original;
  seed.seed ^= 1;
  Replay more = original;
  more.recorded_total += 1;
  Replay steps = original;
  steps.frames[steps.frames.size() / 2].steps += 1;
  const std::string cut = replay_->substr(0, replay_->size() - 5);

  Store store;
  VerificationPool pool(PlayReplayAgain, 1, 4);
  std::vector<std::string> log;
  ServiceLimits limits;
  limits.enabled = false;
  ScoreApi api(store, pool, limits, [&](const std::string& l) { log.push_back(l); });
  const struct {
    const char* what;
    std::string table;
    int score;
    std::string replay;
    int status;
  } cases[] = {
      {"as it was played", "novicev", total, *replay_, 201},
      {"with a higher score", "novicev", total + 1, *replay_, 400},
      {"in another category", "amateurv", total, *replay_, 400},
      {"with another seed", "novicev", total, Encoded(seed), 400},
      {"holding another total", "novicev", total + 1, Encoded(more), 400},
      {"with a frame's steps changed", "novicev", total, Encoded(steps), 400},
      {"cut short", "novicev", total, cut, 400},
      {"an Amateur's level", "amateurv", total, WithScoreBefore(20000), 201},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(api.NewScore(Body(c.table, c.score, c.replay), "10.0.0.1").status, c.status)
        << c.what;
  }
  EXPECT_EQ(store.recorded,
            (std::vector<std::pair<std::string, int>>{{"novicev", total}, {"amateurv", total}}));
  EXPECT_EQ(log.size(), 6u);
}

TEST(GameVerifierLargestLevel, AnImpatientPlayersReplayOfItFitsWellWithinTheLimit) {
  // A player allowed the largest level (5 persons, 12 pieces, 4 envy), who
  // clicks more than the game needs.
  ScratchFolder folder("brolm-verifier-large");
  ASSERT_TRUE(folder.Made());
  ASSERT_TRUE(PrepareDataFolder(folder.Path().string()));
  const std::string saved = DataFolder;
  DataFolder = folder.Path().string() + "/";
  T_profile p;
  p.Player_Name = "New Player";
  p.MyFile_name = "1";
  p.byte_Max_Personas = 5;
  p.byte_Max_Piezas = 12;
  p.byte_Max_Envidia = 4;
  p.Player_Money = 200;
  p.Arr_Inventario.fill(6);
  ASSERT_TRUE(p.SaveMe());
  DataFolder = saved;
  std::vector<std::uint8_t> bytes;
  LevelToRecord largest("5:12:4", 9);
  largest.impatient = true;
  largest.data = folder.Path().string();
  ASSERT_TRUE(RecordLevel(largest, bytes));
  const std::string replay(bytes.begin(), bytes.end());
  const Replay decoded = *DecodeReplay(bytes).replay;
  std::printf("largest level: %d persons, %d pieces, %d envy, %lld ms, %zu frames: %zu bytes\n",
              decoded.persons, decoded.pieces, decoded.envy, decoded.GameMillis(),
              decoded.frames.size(), replay.size());
  EXPECT_EQ(decoded.persons, 5);
  EXPECT_EQ(decoded.pieces, 12);
  EXPECT_LE(replay.size(), kMaxReplayBytes / 16);
}
