// The score service's requests against a store that records what reached
// it: what is refused never reaches the database, and the database's
// answers become the right statuses.
#include "score_api.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

class FakeStore : public ScoreStore {
 public:
  DbResult result = DbResult::kOk;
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
  DbResult Submit(const std::string& id, const std::string& table, int score,
                  const std::string& submission, bool& was) override {
    ++calls;
    last_id = id;
    last_table = table;
    last_score = score;
    last_submission = submission;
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
  bool Ping() override { return result == DbResult::kOk; }
  std::string LastError() const override { return ""; }
};

const std::string kId = "00112233445566778899aabbccddeeff";
const std::string kSubmission = "ffeeddccbbaa99887766554433221100";

std::string Score(const json& score, const std::string& id = kId,
                  const std::string& category = "novicev",
                  const std::string& submission = kSubmission) {
  return json{{"id", id}, {"category", category}, {"score", score}, {"submission", submission}}
      .dump();
}

ServiceLimits NoLimits() {
  ServiceLimits l;
  l.enabled = false;
  return l;
}

}  // namespace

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
  FakeStore store;
  ScoreApi api(store, NoLimits());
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
  EXPECT_EQ(store.calls, 0);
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
    FakeStore store;
    store.result = c.result;
    store.already = c.already;
    ScoreApi api(store, NoLimits());
    const ApiResponse r = api.NewScore(Score(1234), "10.0.0.1");
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.retry_after > 0, c.status == 429);
    EXPECT_EQ(store.last_score, 1234);
    EXPECT_EQ(store.last_table, "novicev");
    EXPECT_EQ(store.last_submission, kSubmission);
  }
}

TEST(ScoreServicePlayers, ANameGetsAnIdAndABadOneNothing) {
  FakeStore store;
  ScoreApi api(store, NoLimits());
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
  FakeStore store;
  for (int i = 0; i < 150; ++i) {
    RankingRow row;
    row.Insert_String("P");
    row.Insert_Int(1000 - i);
    row.Insert_String("20261215");
    row.Insert_String("120000");
    store.ranking.rows.push_back(row);
  }
  store.ranking.seconds_left = 77;
  ScoreApi api(store, NoLimits());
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
    EXPECT_EQ(j["rows"][c.rows - 1]["rank"], static_cast<int>(c.rows));
    EXPECT_EQ(j["rows"][0]["date"], "20261215");
  }
  EXPECT_EQ(store.calls, 4);
  EXPECT_TRUE(store.last_previous);
  store.result = DbResult::kUnavailable;
  EXPECT_EQ(api.Rankings({{"category", "novicev"}, {"period", "dia"}}, "a").status, 503);
}

TEST(ScoreServiceRates, AnAddressAndAnIdAreHeldToTheirRates) {
  FakeStore store;
  ServiceLimits limits;
  limits.id_per_minute = 6;
  limits.id_burst = 3;
  limits.address_per_minute = 60;
  limits.address_burst = 5;
  ScoreApi api(store, limits);
  // One id: three at once, then it must wait about ten seconds.
  int sent = 0;
  for (int i = 0; i < 3; ++i)
    sent += api.NewScore(Score(10), "10.0.0." + std::to_string(i)).status == 201;
  EXPECT_EQ(sent, 3);
  ApiResponse r = api.NewScore(Score(10), "10.0.0.9");
  EXPECT_EQ(r.status, 429);
  EXPECT_GE(r.retry_after, 9);
  EXPECT_LE(r.retry_after, 10);
  // Another id from the same addresses is not held by the first one's rate.
  EXPECT_EQ(api.NewScore(Score(10, "aa112233445566778899aabbccddeeff"), "10.0.0.8").status, 201);
  // One address: five requests of any kind, then 429 with a second to wait.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(api.Rankings({{"category", "novicev"}, {"period", "dia"}}, "192.0.2.1").status, 200);
  }
  r = api.NewPlayer(R"({"name":"Ann"})", "192.0.2.1");
  EXPECT_EQ(r.status, 429);
  EXPECT_EQ(r.retry_after, 1);
  EXPECT_EQ(api.NewPlayer(R"({"name":"Ann"})", "192.0.2.2").status, 201);
}

TEST(ScoreServiceRates, ABucketFillsAgainWithTime) {
  RateLimiter limiter(60, 2);  // one a second, two at once
  const auto t0 = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  int wait = 0;
  EXPECT_TRUE(limiter.Allow("k", t0, wait));
  EXPECT_TRUE(limiter.Allow("k", t0, wait));
  EXPECT_FALSE(limiter.Allow("k", t0, wait));
  EXPECT_EQ(wait, 1);
  EXPECT_TRUE(limiter.Allow("other", t0, wait));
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
  ASSERT_TRUE(ParseScoreDbSettings("host=db\nport=3310\n", one, error));
  ASSERT_EQ(one.hosts.size(), 1u);
  EXPECT_EQ(one.hosts[0], (std::pair<std::string, unsigned>{"db", 3310}));

  ScoreDbSettings bad;
  EXPECT_FALSE(ParseScoreDbSettings("hosts=db:99999\n", bad, error));
  EXPECT_FALSE(ParseScoreDbSettings("user=x\n", bad, error));
  EXPECT_FALSE(error.empty());
}
