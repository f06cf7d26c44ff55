/*
 * Turns each request's JSON body or query into a status and a JSON body. Every request except
 * Health first charges the client's address against a per-address token bucket, then checks each
 * field locally before the store is asked. NewScore also charges the online id's bucket and
 * decodes the base64 replay. When the verification pool has no verdict for the replay, it asks the
 * store whether the submission is already recorded. RefusedReplay then plays the replay, and only
 * then is the score submitted. Store results map to 400, 409, 429 or 503; each RateLimiter's table
 * is shared by all request threads under its own mutex.
 */
#include "score_api.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "highscores/base64.h"
#include "highscores/highscore_client.h"
#include "highscores/score_limits.h"

using nlohmann::json;

namespace {

// Every error body has the shape {"error": what}; callers answering 429 or 503 with a wait set
// retry_after on the result afterwards.
ApiResponse Error(int status, const std::string& what) {
  return {status, json{{"error", what}}.dump(), 0};
}

// The body as a JSON object; null when it is not one.
json ParseObject(const std::string& body) {
  // Without exceptions, malformed JSON parses to a discarded value, which is not an object. Valid
  // JSON that is not an object, such as "[1]", also becomes null, so callers only need to test
  // is_null.
  json j = json::parse(body, nullptr, /*allow_exceptions=*/false);
  return j.is_object() ? j : json();
}

// A string member, or "" with ok false.
std::string StringMember(const json& j, const char* key, bool& ok) {
  // ok is only ever cleared, never set. A chain of calls therefore leaves it false if any member
  // is missing or not a string, such as "name": 5.
  const auto it = j.find(key);
  if (it == j.end() || !it->is_string()) {
    ok = false;
    return "";
  }
  return it->get<std::string>();
}

bool IsPeriod(const std::string& p) {
  return p == kPeriod3Hours || p == kPeriodDay || p == kPeriodWeek || p == kPeriodMonth;
}

}  // namespace

bool ValidPlayerName(const std::string& name) {
  // Size counts bytes, and any non-ASCII byte fails the letter test below. "Ann Lee" and "Ann "
  // pass; " Ann" and a 19-letter name fail.
  if (name.empty() || name.size() > 18 || name[0] == ' ') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ';
  });
}

bool ValidHexName(const std::string& text) {
  return text.size() == 32 && text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

bool ScoreIsPossible(long long score) {
  return IsPossibleLevelTotal(score);
}

bool RateLimiter::Allow(const std::string& key, std::chrono::steady_clock::time_point now,
                        int& retry_after) {
  // The lock covers both pruning and the lookup, because one limiter is shared by all requests.
  std::lock_guard lock(mutex_);
  // Keys whose bucket has filled up again are forgotten now and then, so
  // that a flood of addresses does not grow the table without end.
  if (buckets_.size() > 100000) {
    // A bucket that would be full by now is identical to a fresh one, which starts at burst_.
    // Erasing it therefore changes no later answer.
    std::erase_if(buckets_, [&](const auto& kv) {
      const double idle = std::chrono::duration<double>(now - kv.second.last).count();
      return kv.second.tokens + idle * per_second_ >= burst_;
    });
  }
  // A new key starts full and pays for this request below, so it gets burst_ requests at once.
  auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
  Bucket& b = it->second;
  if (!fresh) {
    const double elapsed = std::chrono::duration<double>(now - b.last).count();
    // Clamping elapsed at zero keeps a time point taken before the lock, yet arriving after a
    // later one, from draining tokens. Example: 300 a minute is 5 a second, so 0.4 tokens after
    // 0.2 s idle becomes 1.4.
    b.tokens = std::min(burst_, b.tokens + std::max(0.0, elapsed) * per_second_);
    b.last = now;
  }
  if (b.tokens >= 1.0) {
    b.tokens -= 1.0;
    return true;
  }
  // A refusal keeps the fractional tokens. Example: 0.4 tokens at 5 a second gives ceil(0.6 / 5) =
  // ceil(0.12), raised to the minimum of 1 second.
  retry_after = std::max(1, static_cast<int>(std::ceil((1.0 - b.tokens) / per_second_)));
  return false;
}

// Both limiters are built even when limits are disabled; limited_ then skips them.
ScoreApi::ScoreApi(ScoreStore& store, VerificationPool& verification, const ServiceLimits& limits,
                   ServiceLog log)
    : store_(store),
      verification_(verification),
      log_(std::move(log)),
      limited_(limits.enabled),
      by_id_(limits.id_per_minute, limits.id_burst),
      by_address_(limits.address_per_minute, limits.address_burst) {}

// Returns true with r already holding the 429 answer; with limits disabled it never refuses.
bool ScoreApi::OverAddressRate(const std::string& address, ApiResponse& r) {
  int wait = 0;
  if (!limited_ || by_address_.Allow(address, std::chrono::steady_clock::now(), wait)) {
    return false;
  }
  r = Error(429, "too many requests");
  r.retry_after = wait;
  return true;
}

ApiResponse ScoreApi::Unavailable() {
  return Error(503, "the highscore database cannot be reached");
}

ApiResponse ScoreApi::NewPlayer(const std::string& body, const std::string& address) {
  ApiResponse r;
  if (OverAddressRate(address, r)) return r;
  const json j = ParseObject(body);
  // ok starts false for a non-object body, so StringMember is never called on null.
  bool ok = !j.is_null();
  const std::string name = ok ? StringMember(j, "name", ok) : "";
  if (!ok || !ValidPlayerName(name)) return Error(400, "a name is 1 to 18 letters or spaces");
  std::string id;
  // Every store outcome except kUnavailable becomes a 400.
  switch (store_.NewPlayer(name, id)) {
    case DbResult::kOk:
      return {201, json{{"id", id}}.dump(), 0};
    case DbResult::kRefused:
    case DbResult::kUnknownId:
    case DbResult::kTooMany:
    case DbResult::kCopy:
      return Error(400, "name refused");
    case DbResult::kUnavailable:
      break;
  }
  return Unavailable();
}

ApiResponse ScoreApi::NewScore(const std::string& body, const std::string& address) {
  ApiResponse r;
  if (OverAddressRate(address, r)) return r;
  const json j = ParseObject(body);
  bool ok = !j.is_null();
  const std::string id = ok ? StringMember(j, "id", ok) : "";
  const std::string table = ok ? StringMember(j, "category", ok) : "";
  const std::string submission = ok ? StringMember(j, "submission", ok) : "";
  // The three strings share one ok flag. score and replay are checked on their own because they
  // are not both strings.
  if (!ok) return Error(400, "id, category, score and submission are needed");
  if (!ValidHexName(id)) return Error(400, "unknown online id");
  if (!ValidHexName(submission)) return Error(400, "a submission is 32 hexadecimal digits");
  if (!IsHighscoreTable(table)) return Error(400, "unknown category");
  const auto score = j.find("score");
  // A JSON float such as 1200.0 is not an integer and is refused here.
  if (score == j.end() || !score->is_number_integer() ||
      !ScoreIsPossible(score->get<long long>())) {
    return Error(400, "impossible score");
  }
  const auto replay = j.find("replay");
  if (replay == j.end() || !replay->is_string() || replay->get_ref<const std::string&>().empty()) {
    return Error(400, "a score needs the replay of its level");
  }
  const std::string& replay_text = replay->get_ref<const std::string&>();
  // Base64 of n bytes takes 4 * ceil(n / 3) characters; for n = 100 that is 102 / 3 * 4 = 136.
  // Oversized text is refused before it is decoded or charged to the id.
  if (replay_text.size() > (kMaxReplayBytes + 2) / 3 * 4) {
    return Error(400, "the replay is larger than " + std::to_string(kMaxReplayBytes) + " bytes");
  }
  int wait = 0;
  // The id is charged only after every cheap check passes, so malformed requests do not spend its
  // submissions.
  if (limited_ && !by_id_.Allow(id, std::chrono::steady_clock::now(), wait)) {
    r = Error(429, "too many submissions");
    r.retry_after = wait;
    return r;
  }
  std::string bytes;
  if (!DecodeBase64(replay_text, kMaxReplayBytes, bytes)) {
    return Error(400, "the replay is not base64");
  }
  // A submission sent again after a lost answer is answered without playing
  // its replay again: when the replay's verdict is not at hand, the
  // database is asked first (recording it answers that too, and tells an
  // unknown id).
  if (!verification_.Known(bytes)) {
    bool recorded = false;
    // Recorded gives kRefused for a category without a verified table, hence the "unknown
    // category" answer.
    switch (store_.Recorded(id, table, submission, recorded)) {
      case DbResult::kOk:
        if (recorded) return {200, json{{"recorded", true}}.dump(), 0};
        break;
      case DbResult::kUnknownId:
        return Error(400, "unknown online id");
      case DbResult::kRefused:
      case DbResult::kTooMany:
      case DbResult::kCopy:
        return Error(400, "unknown category");
      case DbResult::kUnavailable:
        return Unavailable();
    }
  }
  std::string level;
  // On success, level receives the replay's level name, which Submit stores with the score.
  if (auto refused = RefusedReplay(bytes, score->get<long long>(), table, submission, level)) {
    return *refused;
  }
  bool already = false;
  switch (store_.Submit(id, table, score->get<int>(), submission, level, already)) {
    case DbResult::kOk:
      // A submission the store reports as recorded earlier gets 200 rather than 201, so a resent
      // score counts once.
      return {already ? 200 : 201, json{{"recorded", true}}.dump(), 0};
    case DbResult::kRefused:
      return Error(400, "impossible score");
    case DbResult::kUnknownId:
      return Error(400, "unknown online id");
    case DbResult::kTooMany:
      r = Error(429, "too many submissions");
      // The store reports no wait here, so a full minute is suggested.
      r.retry_after = 60;
      return r;
    case DbResult::kCopy:
      // Another submission holds this level's score: a copy of its replay,
      // whoever sends it, is never recorded again.
      if (log_) {
        log_("submission " + submission +
             " refused: its replay's level is recorded under another submission");
      }
      return Error(409, "the replay's level is recorded already");
    case DbResult::kUnavailable:
      break;
  }
  return Unavailable();
}

std::optional<ApiResponse> ScoreApi::RefusedReplay(const std::string& replay, long long score,
                                                   const std::string& table,
                                                   const std::string& submission,
                                                   std::string& level) {
  // An empty result means the pool takes no more replays; the client is told how long the pool
  // asks it to wait.
  auto verdict = verification_.Submit(replay);
  if (!verdict) {
    ApiResponse busy = Error(503, "too many replays are waiting to be played");
    busy.retry_after = verification_.RetryAfterSeconds();
    return busy;
  }
  const ReplayVerdict v = verdict->get();
  // The table a level's total goes to is the one of the category the player
  // has after the level, as the game sends it.
  const std::string replay_table = v.category.empty() ? "" : HighscoreTableOf(v.category);
  std::string differs;
  switch (v.status) {
    case ReplayVerdict::Status::kUnreadable:
      differs = "the replay cannot be read: " + v.error;
      break;
    case ReplayVerdict::Status::kDiffers:
      differs = v.error.empty() ? "the replay plays to " + std::to_string(v.total) +
                                      ", not to the total it holds"
                                : "the replay " + v.error;
      break;
    case ReplayVerdict::Status::kReproduced:
      // A reproduced replay must match both the total and the table. Example: the replay gives
      // 1200 in one table while the submission says 1200 in another, and it is refused.
      if (v.total != score || replay_table != table) {
        differs = "the replay gives " + std::to_string(v.total) + " in " +
                  (replay_table.empty() ? "no category" : replay_table) + ", the submission " +
                  std::to_string(score) + " in " + table;
      }
      break;
  }
  // level is set only when nothing differed.
  if (differs.empty()) {
    level = v.level;
    return std::nullopt;
  }
  if (log_) log_("submission " + submission + " refused: " + differs);
  // The client gets one fixed text; what differed goes only to the log.
  return Error(400, "the replay does not reproduce the score");
}

ApiResponse ScoreApi::Rankings(const std::map<std::string, std::string>& query,
                               const std::string& address) {
  ApiResponse r;
  if (OverAddressRate(address, r)) return r;
  auto get = [&](const char* key, const char* fallback) {
    const auto it = query.find(key);
    return it == query.end() ? std::string(fallback) : it->second;
  };
  // category and period default to "", which the checks below refuse, so both are required.
  // previous defaults to 0 and limit to 100.
  const std::string table = get("category", ""), period = get("period", "");
  const std::string previous = get("previous", "0"), limit_text = get("limit", "100");
  if (!IsHighscoreTable(table)) return Error(400, "unknown category");
  if (!IsPeriod(period)) return Error(400, "unknown period");
  if (previous != "0" && previous != "1") return Error(400, "previous is 0 or 1");
  // At most six digits, with no sign, so stoi cannot overflow: the largest is 999999. "0" passes
  // here and is refused after clamping.
  if (limit_text.empty() || limit_text.size() > 6 ||
      limit_text.find_first_not_of("0123456789") != std::string::npos) {
    return Error(400, "limit is a positive number");
  }
  // A limit above kMaxRankingLimit is clamped rather than refused.
  const int limit = std::min(std::stoi(limit_text), kMaxRankingLimit);
  if (limit < 1) return Error(400, "limit is a positive number");
  Ranking ranking;
  switch (store_.ReadRanking(table, period, previous == "1", ranking)) {
    case DbResult::kOk:
      break;
    case DbResult::kRefused:
    case DbResult::kUnknownId:
    case DbResult::kTooMany:
    case DbResult::kCopy:
      return Error(400, "unknown category or period");
    case DbResult::kUnavailable:
      return Unavailable();
  }
  json rows = json::array();
  int rank = 0;
  // Ranks count from 1 in the store's row order; rows past limit are dropped.
  for (const RankingRow& row : ranking.rows) {
    if (rank == limit) break;
    ++rank;
    rows.push_back({{"rank", rank},
                    {"name", row.Name()},
                    {"score", row.Score()},
                    {"date", row.DateCell()},
                    {"time", row.TimeCell()}});
  }
  // Names from the database are valid UTF-8 by their column's character
  // set; anything else is replaced rather than refused.
  return {200,
          json{{"rows", rows}, {"seconds_left", ranking.seconds_left}}.dump(
              -1, ' ', false, json::error_handler_t::replace),
          0};
}

ApiResponse ScoreApi::Health() {
  // Ping runs through the connection pool, so a pool with no free connection also answers 503.
  if (!store_.Ping()) return Unavailable();
  return {200, json{{"database", "ok"}}.dump(), 0};
}
