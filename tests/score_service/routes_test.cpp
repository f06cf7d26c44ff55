// The service's HTTP routes: what reaches the requests, and whose address
// a rate counts.
#include "routes.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "fake_verifier.h"

namespace {

// Answers every call with kOk and no rows, so in these tests only the routes and the limits decide
// a status.
class EmptyStore : public ScoreStore {
 public:
  DbResult NewPlayer(const std::string&, std::string& id) override {
    id = std::string(32, 'a');
    return DbResult::kOk;
  }
  DbResult Recorded(const std::string&, const std::string&, const std::string&, bool&) override {
    return DbResult::kOk;
  }
  DbResult Submit(const std::string&, const std::string&, int, const std::string&,
                  const std::string&, bool&) override {
    return DbResult::kOk;
  }
  DbResult ReadRanking(const std::string&, const std::string&, bool, Ranking&) override {
    return DbResult::kOk;
  }
  bool Ping() override { return true; }
  std::string LastError() const override { return ""; }
};

// Serves the routes on a loopback port for one test.
struct Served {
  EmptyStore store;
  FakeVerifier verifier;
  // One playing thread and room for four waiting replays.
  VerificationPool pool{verifier.Function(), 1, 4};
  ScoreApi api;
  httplib::Server server;
  int port = 0;
  std::thread thread;
  // proxy is the address whose X-Forwarded-For header is believed; an empty string believes none.
  Served(const ServiceLimits& limits, const std::string& proxy) : api(store, pool, limits) {
    InstallRoutes(server, api, proxy);
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
  }
  ~Served() {
    server.stop();
    thread.join();
  }
};

// Two requests per minute per address, two at once: the third request from the same address within
// the minute gets 429.
ServiceLimits TwoPerAddress() {
  ServiceLimits l;
  l.address_per_minute = 2;
  l.address_burst = 2;
  return l;
}

// Returns the HTTP status, or 0 when no response came back.
int GetRanking(int port, const char* forwarded_for) {
  httplib::Client c("127.0.0.1", port);
  httplib::Headers h;
  if (forwarded_for) h.emplace("X-Forwarded-For", forwarded_for);
  auto r = c.Get("/v1/rankings?category=novicev&period=dia", h);
  return r ? r->status : 0;
}

}  // namespace

TEST(ScoreServiceRoutes, BehindATrustedProxyEachForwardedAddressHasItsOwnRate) {
  Served s(TwoPerAddress(), "127.0.0.1");
  // The proxy appends the client it saw: the last entry counts, not what
  // the client claimed before it.
  EXPECT_EQ(GetRanking(s.port, "198.51.100.7"), 200);
  EXPECT_EQ(GetRanking(s.port, "10.9.9.9, 198.51.100.7"), 200);
  // The last entry is the same as in the two requests before, so this third request from that
  // client is refused, whatever entry precedes it.
  EXPECT_EQ(GetRanking(s.port, "10.9.9.8, 198.51.100.7"), 429);
  // Another last entry is another address, with a rate of its own.
  EXPECT_EQ(GetRanking(s.port, "198.51.100.8"), 200);
}

TEST(ScoreServiceRoutes, WithoutATrustedProxyTheHeaderIsIgnored) {
  Served s(TwoPerAddress(), "");
  EXPECT_EQ(GetRanking(s.port, "198.51.100.1"), 200);
  EXPECT_EQ(GetRanking(s.port, "198.51.100.2"), 200);
  EXPECT_EQ(GetRanking(s.port, "198.51.100.3"), 429);
}

TEST(ScoreServiceRoutes, BodiesMustBeJsonAndParametersSingle) {
  ServiceLimits none;
  none.enabled = false;
  Served s(none, "");
  httplib::Client c("127.0.0.1", s.port);
  auto r = c.Post("/v1/players", R"({"name":"Ann"})", "text/plain");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 415);
  r = c.Post("/v1/players", R"({"name":"Ann"})", "application/json");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 201);
  EXPECT_EQ(r->get_header_value("Content-Type"), "application/json");
  r = c.Get("/v1/rankings?category=novicev&period=dia&period=mes");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 400);
  r = c.Get("/v1/scores");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 404);
  // A body larger than any request of the game is not read; one with the
  // largest replay is.
  r = c.Post("/v1/scores", std::string(kMaxRequestBytes + 1, ' '), "application/json");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 413);
  // The assertion below fixes the total at exactly kMaxReplayBytes, so subtracting 11 means
  // FakeReplay(1234) is 11 bytes long.
  const std::string largest = FakeReplay(1234) + std::string(kMaxReplayBytes - 11, ' ');
  ASSERT_EQ(largest.size(), kMaxReplayBytes);
  // Even with a replay at the largest allowed size, the encoded body fits under kMaxRequestBytes,
  // since it is read and answered 201.
  const std::string body = R"({"id":")" + std::string(32, 'a') +
                           R"(","category":"novicev","score":1234,"submission":")" +
                           std::string(32, 'b') + R"(","replay":")" + EncodeBase64(largest) +
                           R"("})";
  r = c.Post("/v1/scores", body, "application/json");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 201);
  // The largest replay was decoded and played once.
  EXPECT_EQ(s.verifier.played, 1);
}
