// The service's verifier with the game's own rules, on a level the game
// recorded: the replay is reproduced in the category the player has after
// the level, the service records its score, and a replay changed in a way
// that matters, or sent with another score or category, is refused.
#include "game_verifier.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <map>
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

// Records what reaches the database, and holds a level once as the
// database does: its score under another submission is a copy.
class Store : public ScoreStore {
 public:
  std::vector<std::pair<std::string, int>> recorded;  // table, score
  std::map<std::string, std::string> levels;          // level -> submission
  DbResult NewPlayer(const std::string&, std::string&) override { return DbResult::kOk; }
  DbResult Recorded(const std::string&, const std::string&, const std::string& submission,
                    bool& was) override {
    was = std::any_of(levels.begin(), levels.end(),
                      [&](const auto& level) { return level.second == submission; });
    return DbResult::kOk;
  }
  DbResult Submit(const std::string&, const std::string& table, int score,
                  const std::string& submission, const std::string& level, bool& already) override {
    EXPECT_EQ(level.size(), 64u);
    const auto [at, fresh] = levels.emplace(level, submission);
    already = !fresh && at->second == submission;
    if (!fresh) return already ? DbResult::kOk : DbResult::kCopy;
    recorded.emplace_back(table, score);
    return DbResult::kOk;
  }
  DbResult ReadRanking(const std::string&, const std::string&, bool, Ranking&) override {
    return DbResult::kOk;
  }
  bool Ping() override { return true; }
  std::string LastError() const override { return ""; }
};

// The score service with the real verifier (one player, a queue of 4), no
// rate limits, and its log lines kept.
ServiceLimits Unlimited() {
  ServiceLimits limits;
  limits.enabled = false;
  return limits;
}
struct Service {
  Store store;
  VerificationPool pool{PlayReplayAgain, 1, 4};
  std::vector<std::string> log;
  ScoreApi api{store, pool, Unlimited(), [this](const std::string& l) { log.push_back(l); }};
};

// One level played by the autoplayer through the game, and its replay
// (once for the suite).
class GameVerifier : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(RecordLevel(LevelToRecord("3:3:1", 4), bytes));
    replay_ = new std::string(bytes.begin(), bytes.end());
    ASSERT_TRUE(RecordLevel(LevelToRecord("3:3:1", 5), bytes));
    other_ = new std::string(bytes.begin(), bytes.end());
  }
  static void TearDownTestSuite() {
    delete replay_;
    delete other_;
    replay_ = other_ = nullptr;
  }

  static Replay Decoded(const std::string& file = *replay_) {
    ReplayParse parsed =
        DecodeReplay(std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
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

  // The replay as a player of another name.
  static std::string WithName(const std::string& name) {
    Replay r = Decoded();
    T_profile player;
    player.FromFileBytes(r.profile);
    player.Player_Name = name;
    r.profile = player.ToFileBytes();
    return Encoded(r);
  }
  // The same replay file with its body compressed at another level: other
  // bytes, the same replay.
  static std::string Recompressed() {
    const std::string& file = *replay_;
    std::size_t at = 9;  // the magic and the format version
    auto varint = [&] {
      std::uint64_t value = 0;
      for (int shift = 0; at < file.size(); shift += 7) {
        const auto byte = static_cast<std::uint8_t>(file[at++]);
        value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
        if (byte < 0x80) break;
      }
      return value;
    };
    varint();
    const std::uint64_t raw_size = varint();
    const std::string crc = file.substr(at, 4);
    std::vector<Bytef> raw(raw_size);
    uLongf got = static_cast<uLongf>(raw_size);
    if (uncompress(raw.data(), &got, reinterpret_cast<const Bytef*>(file.data() + at + 4),
                   static_cast<uLong>(file.size() - at - 4)) != Z_OK) {
      ADD_FAILURE() << "the recorded replay does not inflate";
      return "";
    }
    uLongf packed_size = compressBound(static_cast<uLong>(raw_size));
    std::vector<Bytef> packed(packed_size);
    compress2(packed.data(), &packed_size, raw.data(), got, 1);
    std::string out = file.substr(0, 9);
    for (std::uint64_t n : {static_cast<std::uint64_t>(packed_size), raw_size}) {
      do {
        out += static_cast<char>((n & 0x7f) | (n > 0x7f ? 0x80 : 0));
        n >>= 7;
      } while (n);
    }
    return out + crc + std::string(packed.begin(), packed.begin() + packed_size);
  }

  static std::string* replay_;
  static std::string* other_;  // another level
};

std::string* GameVerifier::replay_ = nullptr;
std::string* GameVerifier::other_ = nullptr;

std::string Body(const std::string& table, int score, const std::string& replay,
                 const std::string& id = std::string(32, 'a'), std::string submission = "") {
  static int n = 0;
  if (submission.empty()) {
    char name[33];
    std::snprintf(name, sizeof name, "%032x", ++n);
    submission = name;
  }
  return json{{"id", id},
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

  Service s;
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
      // The same level: its copy with a profile edited into an Amateur's
      // counts for nobody.
      {"as an Amateur", "amateurv", total, WithScoreBefore(20000), 409},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(s.api.NewScore(Body(c.table, c.score, c.replay), "10.0.0.1").status, c.status)
        << c.what;
  }
  EXPECT_EQ(s.store.recorded, (std::vector<std::pair<std::string, int>>{{"novicev", total}}));
  EXPECT_EQ(s.log.size(), 7u);
}

// A level counts once. A copy of its replay, sent under another submission
// name by its player or by another, is refused, and so is a copy changed
// where nothing that was played changes: its file compressed otherwise,
// another name or a higher score in its profile. The same submission sent
// again is answered as recorded without playing anything.
TEST_F(GameVerifier, ALevelIsRecordedOnceHoweverItsReplayIsCopied) {
  const int total = Decoded().recorded_total;
  const std::string ann(32, 'a'), bob(32, 'b'), first(32, '1');
  const std::string recompressed = Recompressed();
  ASSERT_NE(recompressed, *replay_);
  ASSERT_TRUE(DecodeReplay(std::span(reinterpret_cast<const std::uint8_t*>(recompressed.data()),
                                     recompressed.size()))
                  .replay);
  Service s;
  const struct {
    const char* what;
    std::string table, replay, id, submission;
    int status;
  } cases[] = {
      {"as it was played", "novicev", *replay_, ann, first, 201},
      {"the same submission again", "novicev", *replay_, ann, first, 200},
      {"copied under another submission", "novicev", *replay_, ann, "", 409},
      {"copied by another player", "novicev", *replay_, bob, "", 409},
      {"compressed otherwise", "novicev", recompressed, bob, "", 409},
      {"with another player's name", "novicev", WithName("Mallory"), bob, "", 409},
      {"as an Amateur's", "amateurv", WithScoreBefore(20000), bob, "", 409},
      {"another level", "novicev", *other_, bob, "", 201},
  };
  for (const auto& c : cases) {
    const int score = c.replay == *other_ ? Decoded(*other_).recorded_total : total;
    const ApiResponse r = s.api.NewScore(Body(c.table, score, c.replay, c.id, c.submission), "");
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
    if (c.status == 409) {
      EXPECT_EQ(json::parse(r.body)["error"], "the replay's level is recorded already") << c.what;
    }
  }
  ASSERT_EQ(s.store.recorded.size(), 2u);
  EXPECT_EQ(s.store.levels.size(), 2u);
  // The copy's bytes were played once; each changed copy once; the resent
  // submission not at all.
  EXPECT_EQ(s.pool.Played(), 5u);
  EXPECT_EQ(std::count_if(s.log.begin(), s.log.end(),
                          [](const std::string& l) {
                            return l.find("level is recorded under another submission") !=
                                   std::string::npos;
                          }),
            5);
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
