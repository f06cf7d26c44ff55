// The score service's requests against a store that records what reached
// it: what is refused never reaches the database, the database's answers
// become the right statuses, and a score is recorded only when its replay,
// played again, gives it.
#include "score_api.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "fake_verifier.h"

using nlohmann::json;

namespace {

// Counts and records what reached it: calls counts NewPlayer, Submit and ReadRanking, while
// Recorded keeps its own counter, so the tests can tell a lookup from a write.
class FakeStore : public ScoreStore {
 public:
  DbResult result = DbResult::kOk;
  // Passed back through Submit's out flag, so a test can make a write report that the submission
  // was already recorded.
  bool already = false;
  int calls = 0;
  std::string last_id, last_table, last_submission;
  int last_score = 0;
  Ranking ranking;
  std::string last_period;
  bool last_previous = false;

  DbResult NewPlayer(const std::string&, std::string& id) override {
    ++calls;
    id = "0123456789abcdef0123456789abcdef";
    return result;
  }
  // What the Recorded lookup returns, and the flag it reports, both set by each test.
  DbResult recorded_result = DbResult::kOk;
  bool recorded = false;
  int recorded_calls = 0;
  DbResult Recorded(const std::string&, const std::string&, const std::string&,
                    bool& was) override {
    ++recorded_calls;
    was = recorded;
    return recorded_result;
  }
  std::string last_level;
  DbResult Submit(const std::string& id, const std::string& table, int score,
                  const std::string& submission, const std::string& level, bool& was) override {
    ++calls;
    last_id = id;
    last_table = table;
    last_score = score;
    last_submission = submission;
    last_level = level;
    was = already;
    return result;
  }
  DbResult ReadRanking(const std::string& table, const std::string& period, bool previous,
                       Ranking& out) override {
    ++calls;
    last_table = table;
    last_period = period;
    last_previous = previous;
    out = ranking;
    return result;
  }
  // Reports healthy only while the configured result is kOk.
  bool Ping() override { return result == DbResult::kOk; }
  std::string LastError() const override { return ""; }
};

const std::string kId = "00112233445566778899aabbccddeeff";
const std::string kSubmission = "ffeeddccbbaa99887766554433221100";

// A submission whose replay gives what it says (a number score) unless
// another replay is named.
std::string Score(const json& score, const std::string& id = kId,
                  const std::string& category = "novicev",
                  const std::string& submission = kSubmission, const json& replay = nullptr) {
  json j = {{"id", id}, {"category", category}, {"score", score}, {"submission", submission}};
  // An explicit replay is used as given; otherwise an integer score gets a replay of that same
  // score, and any other score gets a replay of 100, so only the score field is wrong.
  if (!replay.is_null()) {
    j["replay"] = replay;
  } else if (score.is_number_integer()) {
    j["replay"] = FakeReplay64(score.get<int>());
  } else {
    j["replay"] = FakeReplay64(100);
  }
  return j.dump();
}

ServiceLimits NoLimits() {
  ServiceLimits l;
  l.enabled = false;
  return l;
}

// The service's requests with a fake verifier on one thread.
struct Service {
  FakeStore store;
  FakeVerifier verifier;
  VerificationPool pool{verifier.Function(), 1, 8};
  std::vector<std::string> log;
  std::mutex log_mutex;
  ScoreApi api;
  explicit Service(const ServiceLimits& limits = NoLimits())
      : api(store, pool, limits, [this](const std::string& line) {
          std::lock_guard lock(log_mutex);
          log.push_back(line);
        }) {}
};

}  // namespace

// From the cases: 18 letters pass and 19 do not; empty names, leading spaces, digits, markup,
// non-ASCII bytes and line breaks are refused.
TEST(ScoreServiceNames, OnlyNamesTheGameCanType) {
  const struct {
    const char* name;
    bool ok;
  } cases[] = {{"Ann", true},
               {"Ann Lee", true},
               {"A", true},
               {"abcdefghijklmnopqr", true},
               {"abcdefghijklmnopqrs", false},
               {"", false},
               {" Ann", false},
               {"Ann1", false},
               {"Ann<b>", false},
               {"Jos\xc3\xa9", false},
               {"Ann\nLee", false}};
  for (const auto& c : cases) EXPECT_EQ(ValidPlayerName(c.name), c.ok) << c.name;
}

TEST(ScoreServiceScores, ImpossibleOrMalformedScoresAreRefusedBeforeTheDatabase) {
  Service service;
  ScoreApi& api = service.api;
  FakeStore& store = service.store;
  // In order: zero, negative, the largest int, the smallest int, a number beyond 2^53, a fraction,
  // a string, null, a malformed id, a 33-character id, an unknown category, a non-score table, a
  // short submission, no score, an array, truncated JSON and an empty body.
  const std::string bodies[] = {
      Score(0),
      Score(-1000000),
      Score(2147483647),
      Score(-2147483648LL),
      Score(9007199254740993LL),
      Score(12.5),
      Score("100"),
      Score(nullptr),
      Score(100, "not-an-id"),
      Score(100, kId + "0"),
      Score(100, kId, "novice"),
      Score(100, kId, "players"),
      Score(100, kId, "novicev", "short"),
      R"({"id":")" + kId + R"(","category":"novicev","submission":")" + kSubmission + R"("})",
      "[1,2,3]",
      "{",
      "",
  };
  for (const std::string& body : bodies) {
    const ApiResponse r = api.NewScore(body, "10.0.0.1");
    EXPECT_EQ(r.status, 400) << body;
    EXPECT_TRUE(json::parse(r.body).contains("error")) << body;
  }
  // None of them reached the store's writes, its lookup, or the verifier.
  EXPECT_EQ(store.calls, 0);
  EXPECT_EQ(store.recorded_calls, 0);
  EXPECT_EQ(service.verifier.played, 0);
}

TEST(ScoreServiceScores, TheDatabaseAnswerBecomesTheStatus) {
  const struct {
    DbResult result;
    bool already;
    int status;
  } cases[] = {{DbResult::kOk, false, 201},      {DbResult::kOk, true, 200},
               {DbResult::kRefused, false, 400}, {DbResult::kUnknownId, false, 400},
               {DbResult::kTooMany, false, 429}, {DbResult::kUnavailable, false, 503}};
  for (const auto& c : cases) {
    Service service;
    FakeStore& store = service.store;
    store.result = c.result;
    store.already = c.already;
    const ApiResponse r = service.api.NewScore(Score(1234), "10.0.0.1");
    EXPECT_EQ(r.status, c.status);
    // Only a 429 carries a wait time.
    EXPECT_EQ(r.retry_after > 0, c.status == 429);
    EXPECT_EQ(store.last_score, 1234);
    EXPECT_EQ(store.last_table, "novicev");
    EXPECT_EQ(store.last_submission, kSubmission);
  }
}

TEST(ScoreServicePlayers, ANameGetsAnIdAndABadOneNothing) {
  Service service;
  FakeStore& store = service.store;
  ScoreApi& api = service.api;
  ApiResponse r = api.NewPlayer(R"({"name":"Ann Lee"})", "10.0.0.1");
  EXPECT_EQ(r.status, 201);
  EXPECT_EQ(json::parse(r.body)["id"], "0123456789abcdef0123456789abcdef");
  for (const char* body : {R"({"name":"<Ann>"})", R"({"name":5})", R"({})", "x"}) {
    EXPECT_EQ(api.NewPlayer(body, "10.0.0.1").status, 400) << body;
  }
  EXPECT_EQ(store.calls, 1);
  store.result = DbResult::kUnavailable;
  EXPECT_EQ(api.NewPlayer(R"({"name":"Ann"})", "10.0.0.1").status, 503);
}

TEST(ScoreServiceRankings, ParametersAreCheckedAndTheLimitCapped) {
  Service service;
  FakeStore& store = service.store;
  // 150 rows scored 1000 down to 851, more than a ranking returns, so the cap shows.
  for (int i = 0; i < 150; ++i) {
    RankingRow row;
    row.Insert_String("P");
    row.Insert_Int(1000 - i);
    row.Insert_String("20261215");
    row.Insert_String("120000");
    store.ranking.rows.push_back(row);
  }
  store.ranking.seconds_left = 77;
  ScoreApi& api = service.api;
  using Q = std::map<std::string, std::string>;
  const struct {
    Q query;
    int status;
    std::size_t rows;
  } cases[] = {
      {{{"category", "novicev"}, {"period", "dia"}}, 200, 100},
      {{{"category", "amateurv"}, {"period", "3hs"}, {"limit", "5"}}, 200, 5},
      {{{"category", "novicev"}, {"period", "mes"}, {"limit", "100000"}}, 200, 100},
      {{{"category", "novicev"}, {"period", "semana"}, {"previous", "1"}}, 200, 100},
      {{{"category", "novicev"}, {"period", "dia"}, {"limit", "0"}}, 400, 0},
      {{{"category", "novicev"}, {"period", "dia"}, {"limit", "-3"}}, 400, 0},
      {{{"category", "novicev"}, {"period", "dia"}, {"limit", "9999999"}}, 400, 0},
      {{{"category", "novicev"}, {"period", "dia"}, {"previous", "2"}}, 400, 0},
      {{{"category", "novicev"}, {"period", "year"}}, 400, 0},
      {{{"category", "players"}, {"period", "dia"}}, 400, 0},
      {{{"period", "dia"}}, 400, 0},
  };
  for (const auto& c : cases) {
    const ApiResponse r = api.Rankings(c.query, "10.0.0.1");
    ASSERT_EQ(r.status, c.status) << r.body;
    if (c.status != 200) continue;
    const json j = json::parse(r.body);
    ASSERT_EQ(j["rows"].size(), c.rows);
    EXPECT_EQ(j["seconds_left"], 77);
    EXPECT_EQ(j["rows"][0]["rank"], 1);
    EXPECT_EQ(j["rows"][0]["score"], 1000);
    // Ranks are numbered from 1, so the last row's rank equals the number of rows returned.
    EXPECT_EQ(j["rows"][c.rows - 1]["rank"], static_cast<int>(c.rows));
    EXPECT_EQ(j["rows"][0]["date"], "20261215");
  }
  // Only the four accepted queries reached the store.
  EXPECT_EQ(store.calls, 4);
  // Set by the "semana" case, the last accepted query.
  EXPECT_TRUE(store.last_previous);
  store.result = DbResult::kUnavailable;
  // The address "a" is only a rate key; the status comes from the store's answer.
  EXPECT_EQ(api.Rankings({{"category", "novicev"}, {"period", "dia"}}, "a").status, 503);
}

TEST(ScoreServiceRates, AnAddressAndAnIdAreHeldToTheirRates) {
  ServiceLimits limits;
  // Six per minute is one every ten seconds for an id, three at once; sixty per minute is one a
  // second for an address, five at once.
  limits.id_per_minute = 6;
  limits.id_burst = 3;
  limits.address_per_minute = 60;
  limits.address_burst = 5;
  Service service(limits);
  ScoreApi& api = service.api;
  // One id: three at once, then it must wait about ten seconds.
  int sent = 0;
  for (int i = 0; i < 3; ++i)
    sent += api.NewScore(Score(10), "10.0.0." + std::to_string(i)).status == 201;
  EXPECT_EQ(sent, 3);
  ApiResponse r = api.NewScore(Score(10), "10.0.0.9");
  EXPECT_EQ(r.status, 429);
  // The burst of three is used up and a token takes ten seconds to return, so the wait is 9 or 10.
  EXPECT_GE(r.retry_after, 9);
  EXPECT_LE(r.retry_after, 10);
  // Another id from the same addresses is not held by the first one's rate.
  EXPECT_EQ(api.NewScore(Score(10, "aa112233445566778899aabbccddeeff"), "10.0.0.8").status, 201);
  // One address: five requests of any kind, then 429 with a second to wait.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(api.Rankings({{"category", "novicev"}, {"period", "dia"}}, "192.0.2.1").status, 200);
  }
  // The five Rankings calls spent this address's burst, so a NewPlayer from it is refused: rates
  // per address count every kind of request.
  r = api.NewPlayer(R"({"name":"Ann"})", "192.0.2.1");
  EXPECT_EQ(r.status, 429);
  EXPECT_EQ(r.retry_after, 1);
  EXPECT_EQ(api.NewPlayer(R"({"name":"Ann"})", "192.0.2.2").status, 201);
}

TEST(ScoreServiceRates, ABucketFillsAgainWithTime) {
  // One token a second, up to two held.
  RateLimiter limiter(60, 2);  // one a second, two at once
  // An hour past the clock's zero, so the two-hour step below moves forward from a point well
  // after it.
  const auto t0 = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  int wait = 0;
  EXPECT_TRUE(limiter.Allow("k", t0, wait));
  EXPECT_TRUE(limiter.Allow("k", t0, wait));
  EXPECT_FALSE(limiter.Allow("k", t0, wait));
  EXPECT_EQ(wait, 1);
  EXPECT_TRUE(limiter.Allow("other", t0, wait));
  // A second later one token has come back; half a second after that it is spent and the next is
  // refused.
  EXPECT_TRUE(limiter.Allow("k", t0 + std::chrono::milliseconds(1000), wait));
  EXPECT_FALSE(limiter.Allow("k", t0 + std::chrono::milliseconds(1500), wait));
  // A long pause gives back no more than the burst.
  EXPECT_TRUE(limiter.Allow("k", t0 + std::chrono::hours(2), wait));
  EXPECT_TRUE(limiter.Allow("k", t0 + std::chrono::hours(2), wait));
  EXPECT_FALSE(limiter.Allow("k", t0 + std::chrono::hours(2), wait));
}

TEST(ScoreServiceSettings, TheDatabaseHostsAreReadInOrder) {
  ScoreDbSettings s;
  std::string error;
  // hosts= takes a comma list with spaces trimmed; a host without a port gets 3306, host= is
  // ignored once hosts= is given, and only the first '=' splits a line, so the password keeps
  // "p=w".
  ASSERT_TRUE(ParseScoreDbSettings(
      "# cluster\nhosts=10.0.0.1:3307, db2 ,10.0.0.3:3309\nhost=ignored\nuser=svc\n"
      "password=p=w\nschema=hs\n",
      s, error));
  ASSERT_EQ(s.hosts.size(), 3u);
  EXPECT_EQ(s.hosts[0], (std::pair<std::string, unsigned>{"10.0.0.1", 3307}));
  EXPECT_EQ(s.hosts[1], (std::pair<std::string, unsigned>{"db2", 3306}));
  EXPECT_EQ(s.hosts[2], (std::pair<std::string, unsigned>{"10.0.0.3", 3309}));
  EXPECT_EQ(s.user, "svc");
  EXPECT_EQ(s.password, "p=w");
  EXPECT_EQ(s.schema, "hs");

  ScoreDbSettings one;
  // Without hosts=, host= and port= give a single host.
  ASSERT_TRUE(ParseScoreDbSettings("host=db\nport=3310\n", one, error));
  ASSERT_EQ(one.hosts.size(), 1u);
  EXPECT_EQ(one.hosts[0], (std::pair<std::string, unsigned>{"db", 3310}));

  ScoreDbSettings bad;
  // A port above 65535 fails, as does a file with no host at all, and each failure leaves a
  // message.
  EXPECT_FALSE(ParseScoreDbSettings("hosts=db:99999\n", bad, error));
  EXPECT_FALSE(ParseScoreDbSettings("user=x\n", bad, error));
  EXPECT_FALSE(error.empty());
}

TEST(ScoreServiceReplays, AScoreIsRecordedOnlyWhenItsReplayGivesIt) {
  // One byte over the allowed replay size, before encoding.
  const std::string big(kMaxReplayBytes + 1, 'x');
  const struct {
    const char* what;
    json replay;
    const char* category;
    int status;
    const char* logged;  // a part of the log line; "" for none
  } cases[] = {
      {"the same total and category", FakeReplay64(1234), "novicev", 201, ""},
      {"another category's table", FakeReplay64(1234, "Amateur"), "amateurv", 201, ""},
      {"a higher score than the replay's", FakeReplay64(1233), "novicev", 400,
       "the replay gives 1233 in novicev, the submission 1234 in novicev"},
      {"the score in another table", FakeReplay64(1234, "Amateur"), "novicev", 400,
       "the replay gives 1234 in amateurv, the submission 1234 in novicev"},
      {"a replay that plays to another total", EncodeBase64("differs 99"), "novicev", 400,
       "the replay plays to 99, not to the total it holds"},
      {"a replay that cannot be read", EncodeBase64("garbage"), "novicev", 400,
       "the replay cannot be read: not a replay"},
      {"no replay", nullptr, "novicev", 400, ""},
      {"an empty replay", "", "novicev", 400, ""},
      {"a replay that is not text", 42, "novicev", 400, ""},
      {"a replay that is not base64", "MTIzNCBOb3ZpY2U", "novicev", 400, ""},
      {"base64 with a line break", "MTIz\nNCBO", "novicev", 400, ""},
      {"a replay larger than allowed", EncodeBase64(big), "novicev", 400, ""},
  };
  for (const auto& c : cases) {
    Service service;
    json body = {
        {"id", kId}, {"category", c.category}, {"score", 1234}, {"submission", kSubmission}};
    if (!c.replay.is_null()) body["replay"] = c.replay;
    const ApiResponse r = service.api.NewScore(body.dump(), "10.0.0.1");
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
    // The store is reached only when the replay reproduced the score; every refusal stops before
    // it.
    EXPECT_EQ(service.store.calls, c.status == 201 ? 1 : 0) << c.what;
    if (std::string(c.logged).empty()) {
      EXPECT_TRUE(service.log.empty()) << c.what;
      continue;
    }
    // The answer names no detail; what differed goes only to the log.
    EXPECT_EQ(json::parse(r.body)["error"], "the replay does not reproduce the score") << c.what;
    ASSERT_EQ(service.log.size(), 1u) << c.what;
    // The line names the submission and what differed, never the player's id.
    EXPECT_NE(service.log[0].find("submission " + kSubmission + " refused"), std::string::npos)
        << service.log[0];
    EXPECT_NE(service.log[0].find(c.logged), std::string::npos) << service.log[0];
    EXPECT_EQ(service.log[0].find(kId), std::string::npos) << service.log[0];
  }
}

TEST(ScoreServiceReplays, AResentOrUnknownSubmissionIsAnsweredWithoutPlayingItsReplay) {
  const struct {
    DbResult lookup;
    bool recorded;
    int status;
  } cases[] = {{DbResult::kOk, true, 200},
               {DbResult::kUnknownId, false, 400},
               {DbResult::kUnavailable, false, 503}};
  for (const auto& c : cases) {
    Service service;
    service.store.recorded_result = c.lookup;
    service.store.recorded = c.recorded;
    EXPECT_EQ(service.api.NewScore(Score(1234), "10.0.0.1").status, c.status);
    EXPECT_EQ(service.verifier.played, 0);
    EXPECT_EQ(service.store.calls, 0);
  }
  // A new one is played once. Its replay sent again under another name (or
  // the same) is not played again, and the database is not asked first:
  // recording answers whether it was recorded (this store takes every
  // level; the database refuses a copy, ACopyOfARecordedLevel... below).
  Service service;
  EXPECT_EQ(service.api.NewScore(Score(1234), "10.0.0.1").status, 201);
  EXPECT_EQ(service.verifier.played, 1);
  // A new submission costs one lookup and one play.
  EXPECT_EQ(service.store.recorded_calls, 1);
  // Submit now reports the submission as recorded, so the answer is 200, and the lookup counter
  // staying at one shows no lookup came before it.
  service.store.already = true;
  EXPECT_EQ(service.api.NewScore(Score(1234), "10.0.0.1").status, 200);
  service.store.already = false;
  // The same replay under a new name is accepted on the verdict already kept, without being played
  // again.
  EXPECT_EQ(
      service.api.NewScore(Score(1234, kId, "novicev", std::string(32, 'e')), "10.0.0.1").status,
      201);
  // Its verdict stands for another score too.
  EXPECT_EQ(service.api
                .NewScore(Score(1235, kId, "novicev", std::string(32, 'f'), FakeReplay64(1234)),
                          "10.0.0.1")
                .status,
            400);
  EXPECT_EQ(service.verifier.played, 1);
  EXPECT_EQ(service.store.recorded_calls, 1);
  // Three writes: the 201, the 200 and the second 201; the refused claim never reached Submit.
  EXPECT_EQ(service.store.calls, 3);
}

// The store is handed the level the replay played, also when its verdict is
// the one kept from before: a copy of a replay recorded under one
// submission reaches the database as the same level, which refuses it.
TEST(ScoreServiceReplays, ACopyOfARecordedLevelIsRefusedWith409AndLogged) {
  Service service;
  const json replay = FakeReplay64(1234, "Novice", "level-one");
  EXPECT_EQ(service.api.NewScore(Score(1234, kId, "novicev", kSubmission, replay), "").status, 201);
  EXPECT_EQ(service.store.last_level, "level-one");
  // The store now refuses a level it holds, as the database would.
  service.store.result = DbResult::kCopy;
  const std::string other_player = "99999999999999999999999999999999";
  const std::string copy = std::string(32, 'c');
  const ApiResponse r =
      service.api.NewScore(Score(1234, other_player, "novicev", copy, replay), "10.0.0.2");
  // A copy of a recorded level becomes 409, with the level taken from the kept verdict, since the
  // replay was not played again.
  EXPECT_EQ(r.status, 409);
  EXPECT_EQ(json::parse(r.body)["error"], "the replay's level is recorded already");
  EXPECT_EQ(service.store.last_level, "level-one");
  EXPECT_EQ(service.store.last_submission, copy);
  EXPECT_EQ(service.verifier.played, 1);
  ASSERT_EQ(service.log.size(), 1u);
  // The log line names the copy's submission, not the player.
  EXPECT_EQ(
      service.log[0],
      "submission " + copy + " refused: its replay's level is recorded under another submission");
  // Another level of the same total is another level.
  service.store.result = DbResult::kOk;
  EXPECT_EQ(service.api
                .NewScore(Score(1234, kId, "novicev", std::string(32, 'd'),
                                FakeReplay64(1234, "Novice", "level-two")),
                          "")
                .status,
            201);
  EXPECT_EQ(service.store.last_level, "level-two");
}

TEST(ScoreServiceReplays, AFullQueueOfReplaysAnswers503WithTheSecondsToWait) {
  // One thread plays, one replay may wait: the third submission at once
  // finds no room.
  std::mutex m;
  std::condition_variable cv;
  bool release = false;
  int entered = 0;
  FakeStore store;
  // The verifier blocks until release, so the test controls when the one playing thread frees up.
  VerificationPool pool(
      [&](const std::string&) {
        std::unique_lock lock(m);
        ++entered;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
        ReplayVerdict v;
        v.status = ReplayVerdict::Status::kReproduced;
        v.total = 1234;
        v.category = "Novice";
        return v;
      },
      1, 1);
  ScoreApi api(store, pool, NoLimits());
  std::vector<std::thread> senders;
  std::vector<int> statuses(2);
  for (int i = 0; i < 2; ++i) {
    senders.emplace_back([&, i] { statuses[i] = api.NewScore(Score(1234), "10.0.0.1").status; });
    if (i == 0) {
      // Waits until the first replay is being played, so the second one must queue instead of
      // playing.
      std::unique_lock lock(m);
      cv.wait(lock, [&] { return entered == 1; });
    }
  }
  while (pool.Waiting() < 1) std::this_thread::yield();
  const ApiResponse full = api.NewScore(Score(1234), "10.0.0.1");
  // A third submission finds no room and is answered 503 with a wait of at least a second, rather
  // than blocking.
  EXPECT_EQ(full.status, 503);
  EXPECT_GE(full.retry_after, 1);
  {
    std::lock_guard lock(m);
    release = true;
  }
  cv.notify_all();
  for (std::thread& t : senders) t.join();
  // Both queued submissions still finish and are recorded.
  EXPECT_EQ(statuses, (std::vector<int>{201, 201}));
  // Room again once they are played.
  EXPECT_EQ(api.NewScore(Score(1234), "10.0.0.1").status, 201);
}

TEST(ScoreServiceReplays, AVerifierThatThrowsRefusesTheReplayAndAReplayIsPlayedOnce) {
  int calls = 0;
  VerificationPool pool(
      [&](const std::string& replay) -> ReplayVerdict {
        // The first call throws; the pool turns that into an unreadable verdict carrying the
        // exception's message.
        if (++calls == 1) throw std::runtime_error("bad replay");
        ReplayVerdict v;
        v.status = ReplayVerdict::Status::kReproduced;
        v.total = static_cast<int>(replay.size());
        return v;
      },
      1, 4);
  auto first = pool.Submit("abc");
  ASSERT_TRUE(first);
  const ReplayVerdict v = first->get();
  EXPECT_EQ(v.status, ReplayVerdict::Status::kUnreadable);
  EXPECT_NE(v.error.find("bad replay"), std::string::npos);
  auto second = pool.Submit("abcd");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->get().total, 4);
  // The verifier's own failure is not the replay's verdict: it is played
  // again, and its verdict then kept like any other.
  auto again = pool.Submit("abc");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->get().total, 3);
  EXPECT_EQ(calls, 3);
  // Both replays now have kept verdicts, so these calls play nothing.
  for (const char* replay : {"abc", "abcd"}) {
    auto known = pool.Submit(replay);
    ASSERT_TRUE(known);
    EXPECT_EQ(known->get().total, static_cast<int>(std::string(replay).size()));
  }
  EXPECT_EQ(calls, 3);
  // Played counts all three calls to the verifier, the one that threw included.
  EXPECT_EQ(pool.Played(), 3u);
}

TEST(ScoreServiceReplays, Base64RoundTripsAndRefusesWhatIsNotIt) {
  // Lengths 0 to 3 cover each padding case, and the last string holds a zero byte and bytes above
  // 127.
  for (const std::string& bytes : {std::string(), std::string("a"), std::string("ab"),
                                   std::string("abc"), std::string("\0\xff\x10\x80", 4)}) {
    std::string back;
    ASSERT_TRUE(DecodeBase64(EncodeBase64(bytes), 100, back));
    EXPECT_EQ(back, bytes);
  }
  EXPECT_EQ(EncodeBase64("Brolm!"), "QnJvbG0h");
  const struct {
    const char* text;
    std::size_t max;
  } bad[] = {{"QnJvbG0", 100},      {"QnJv bG0h", 100}, {"QnJv\nbG0h", 100}, {"Qn=vbG0h", 100},
             {"QnJvbG0h====", 100}, {"QnJvbG0*", 100},  {"QnJvbG0h", 5},     {"=QnJvbG0", 100}};
  for (const auto& b : bad) {
    std::string out;
    EXPECT_FALSE(DecodeBase64(b.text, b.max, out)) << b.text;
  }
  std::string out;
  // A limit equal to the decoded length, six bytes, is accepted.
  EXPECT_TRUE(DecodeBase64("QnJvbG0h", 6, out));
  EXPECT_EQ(out, "Brolm!");
}
