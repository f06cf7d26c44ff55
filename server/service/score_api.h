// The score service's requests, apart from HTTP: each takes what the
// request brought (its JSON body or query parameters and the client's
// address) and gives the status and JSON body to answer with.
//
//   POST /v1/players   {"name"}                            -> 201 {"id"}
//   POST /v1/scores    {"id","category","score","submission","replay"}
//                      -> 201 {"recorded":true}, or 200 when that submission
//                         was recorded before (a resent score counts once,
//                         and its replay is not played again); 409 when the
//                         replay's level is recorded under another
//                         submission (a copy of a replay counts for nobody)
//   GET  /v1/rankings?category=&period=&previous=&limit=
//                      -> 200 {"rows":[{"rank","name","score","date","time"}],
//                              "seconds_left"}
//   GET  /v1/health    -> 200 when a database node answers
//
// "replay" is the level's replay file in base64, at most kMaxReplayBytes.
// The service plays it again (verification.h) and records the score only
// when the replay gives that total in that category's table; the rankings
// hold only scores recorded so.
//
// Anything malformed or impossible is refused with 400 and an "error" text
// before the database is asked: a name the game's name field could not
// produce, an id or submission that is not 32 hexadecimal digits, an
// unknown category or period, a score outside what one level can give, a
// missing, oversized or non-base64 replay. An id the database does not know
// is 400 too, and so is a replay that cannot be read or does not give the
// score submitted ("the replay does not reproduce the score"; the log says
// what differed). A replay of a level whose score is recorded already
// under another submission name (a copy, sent by the same player or by
// another) is refused with 409 ("the replay's level is recorded already")
// and logged with its submission. Over a rate, 429 with the seconds to
// wait; no database node answering, or too many replays waiting to be
// played, 503 (the latter with the seconds to wait).
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "highscores/score_limits.h"
#include "score_db.h"
#include "verification.h"

// The most rows a ranking request may ask for (and the rows a ranking has).
inline constexpr int kMaxRankingLimit = kRankingRows;
// The largest request body: a submission with the largest replay in base64.
inline constexpr std::size_t kMaxRequestBytes = (kMaxReplayBytes + 2) / 3 * 4 + 1024;

struct ApiResponse {
  int status = 200;
  std::string body;
  int retry_after = 0;  // seconds, with 429
};

// Whether a player's name is one the game's name field can produce: 1 to 18
// letters A-Z, a-z and spaces, not starting with a space.
bool ValidPlayerName(const std::string& name);
// 32 hexadecimal digits (an online id, a submission name).
bool ValidHexName(const std::string& text);
// Whether one level can give this total (the game's own limit,
// highscores/score_limits.h).
bool ScoreIsPossible(long long score);

// A token bucket per key: `per_minute` requests a minute on average, up to
// `burst` at once.
class RateLimiter {
 public:
  RateLimiter(double per_minute, double burst) : per_second_(per_minute / 60.0), burst_(burst) {}
  // Takes a token for key; when none is left, false and the whole seconds
  // until the next one.
  bool Allow(const std::string& key, std::chrono::steady_clock::time_point now, int& retry_after);

 private:
  struct Bucket {
    double tokens;
    std::chrono::steady_clock::time_point last;
  };
  const double per_second_, burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

struct ServiceLimits {
  bool enabled = true;
  // Submissions of one online id: the database's own limit.
  double id_per_minute = kMaxSubmissionsPerMinute, id_burst = kMaxSubmissionsPerMinute;
  double address_per_minute = 300, address_burst = 120;  // requests from one address
};

// Where the service writes what it has to say about a request (a refused
// replay): one line, without ids or addresses.
using ServiceLog = std::function<void(const std::string& line)>;

class ScoreApi {
 public:
  ScoreApi(ScoreStore& store, VerificationPool& verification, const ServiceLimits& limits,
           ServiceLog log = {});

  ApiResponse NewPlayer(const std::string& body, const std::string& address);
  ApiResponse NewScore(const std::string& body, const std::string& address);
  ApiResponse Rankings(const std::map<std::string, std::string>& query, const std::string& address);
  ApiResponse Health();

 private:
  // The address's rate; an answer when it is spent.
  bool OverAddressRate(const std::string& address, ApiResponse& r);
  ApiResponse Unavailable();
  // Plays the replay; an answer when it does not give `score` in `table`,
  // else the name of its level.
  std::optional<ApiResponse> RefusedReplay(const std::string& replay, long long score,
                                           const std::string& table, const std::string& submission,
                                           std::string& level);

  ScoreStore& store_;
  VerificationPool& verification_;
  const ServiceLog log_;
  const bool limited_;
  RateLimiter by_id_, by_address_;
};
