/*
 * Talks to the score service over HTTP and JSON through the libcurl function table that Curl
 * returns, with one easy handle per client. Call sends each request and collects the answer body
 * through Append, and Progress lets a set cancelled_ abort a transfer under way. RequestOnlineId,
 * NewScoreInCategory and ReadRanking build the body or query, go through Call, check the status
 * and parse the JSON. Refused turns a refusal into error_. connect_failed_ stays true until an
 * answer other than 503 arrives.
 */
#include "highscores/highscore_http.h"

#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

#include "highscores/base64.h"
#include "highscores/online_libraries.h"
#include "highscores/score_limits.h"

using nlohmann::json;

namespace {

// Returning less than it was given makes libcurl end the transfer with a write error. For example,
// a body of 1,048,000 bytes plus a chunk of 1,000 bytes exceeds 1,048,576, so the call fails with
// curl's error text.
std::size_t Append(char* data, std::size_t size, std::size_t count, void* out) {
  auto* body = static_cast<std::string*>(out);
  // An answer of the service is small; anything much larger is not one.
  if (body->size() + size * count > 1024 * 1024) return 0;
  body->append(data, size * count);
  return size * count;
}

// Percent-encodes a query value through libcurl. It gives "" when libcurl returns null, and the
// buffer libcurl made is handed back to its free.
std::string Escape(const CurlFunctions& api, CURL* curl, const std::string& s) {
  char* e = api.easy_escape(curl, s.c_str(), static_cast<int>(s.size()));
  std::string out = e ? e : "";
  api.free(e);
  return out;
}

// A JSON object from an answer's body; null when it is not one.
json Object(const std::string& body) {
  // A malformed body is not an object, so it comes back as null; nothing throws.
  json j = json::parse(body, nullptr, /*allow_exceptions=*/false);
  return j.is_object() ? j : json();
}

}  // namespace

T_HttpHighscoreClient::T_HttpHighscoreClient(HighscoreSettings settings)
    : settings_(std::move(settings)), url_(settings_.url) {
  while (!url_.empty() && url_.back() == '/') url_.pop_back();
  // When the library cannot load, api_ stays null and so does curl_, so every call ends in
  // NoClient with missing_ as its reason.
  api_ = Curl(&missing_);
  if (!api_) return;
  // libcurl's global setup runs once per process, however many clients are made.
  static std::once_flag global;
  std::call_once(global, [this] { api_->global_init(CURL_GLOBAL_DEFAULT); });
  curl_ = api_->easy_init();
}

T_HttpHighscoreClient::~T_HttpHighscoreClient() {
  if (curl_) api_->easy_cleanup(static_cast<CURL*>(curl_));
}

// Always returns false, so callers can return it directly. missing_library_ is set only when the
// library itself is absent, not when easy_init failed.
bool T_HttpHighscoreClient::NoClient() {
  if (!api_) {
    missing_library_ = true;
    error_ = "score service: " + missing_;
  } else {
    error_ = "score service: no HTTP client";
  }
  return false;
}

// A nonzero return makes libcurl abort the transfer under way, so setting cancelled_ ends a
// blocked call at the next progress tick.
int T_HttpHighscoreClient::Progress(void* self, long long, long long, long long, long long) {
  return static_cast<T_HttpHighscoreClient*>(self)->cancelled_ ? 1 : 0;
}

bool T_HttpHighscoreClient::Call(const std::string& method, const std::string& path,
                                 const std::string& body, Reply& reply) {
  // Every failure before an answer counts as the service being unreachable.
  connect_failed_ = true;
  reply = {};
  CURL* curl = static_cast<CURL*>(curl_);
  if (!curl) return NoClient();
  if (cancelled_) {
    error_ = "score service: cancelled";
    return false;
  }
  // Reset clears the previous call's options, such as the POST fields of a submission, before a
  // GET ranking.
  api_->easy_reset(curl);
  const std::string url = url_ + path;
  api_->easy_setopt(curl, CURLOPT_URL, url.c_str());
  // Only the service's own schemes, and no redirection elsewhere.
  api_->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  api_->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  api_->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  api_->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings_.connect_timeout));
  // The whole transfer is bounded by the sum of the three timeouts, for example 5+5+5 = 15
  // seconds.
  api_->easy_setopt(curl, CURLOPT_TIMEOUT,
                    static_cast<long>(settings_.connect_timeout + settings_.read_timeout +
                                      settings_.write_timeout));
  api_->easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
  api_->easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  api_->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  api_->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  api_->easy_setopt(curl, CURLOPT_XFERINFODATA, this);
  api_->easy_setopt(curl, CURLOPT_USERAGENT, "Brolm");
  curl_slist* headers = nullptr;
  if (method == "POST") {
    headers = api_->slist_append(headers, "Content-Type: application/json");
    api_->easy_setopt(curl, CURLOPT_POST, 1L);
    api_->easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    api_->easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  }
  headers = api_->slist_append(headers, "Accept: application/json");
  api_->easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  const CURLcode r = api_->easy_perform(curl);
  // The header list is freed only after perform, because libcurl reads it during the transfer.
  api_->slist_free_all(headers);
  if (r != CURLE_OK) {
    error_ = std::string("score service: ") + (cancelled_ ? "cancelled" : api_->easy_strerror(r));
    return false;
  }
  api_->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  // An answer of 503 means the service has no database: unreachable too.
  connect_failed_ = reply.status == 503;
  return true;
}

// Builds an error like "score service: 409 already recorded", with the service's "error" text cut
// to 200 characters.
void T_HttpHighscoreClient::Refused(const Reply& reply) {
  const json j = Object(reply.body);
  const auto e = j.is_object() ? j.find("error") : j.end();
  std::string what = j.is_object() && e != j.end() && e->is_string() ? e->get<std::string>() : "";
  if (what.size() > 200) what.resize(200);
  error_ = "score service: " + std::to_string(reply.status) + (what.empty() ? "" : " " + what);
}

std::string T_HttpHighscoreClient::RequestOnlineId(const std::string& name) {
  Reply reply;
  if (!Call("POST", "/v1/players",
            json{{"name", name}}.dump(-1, ' ', false, json::error_handler_t::replace), reply)) {
    return "";
  }
  if (reply.status != 201) {
    Refused(reply);
    return "";
  }
  const json j = Object(reply.body);
  const auto id = j.is_object() ? j.find("id") : j.end();
  // An id is accepted only as a non-empty string of at most 40 characters.
  if (id == j.end() || !id->is_string() || id->get<std::string>().empty() ||
      id->get<std::string>().size() > 40) {
    error_ = "score service: no id in the answer";
    return "";
  }
  return id->get<std::string>();
}

bool T_HttpHighscoreClient::NewScoreInCategory(const std::string& id, int score,
                                               const std::string& table,
                                               const std::string& submission,
                                               const std::string& replay) {
  // Cleared so that the early returns below are not reported as unreachable; Call sets it again
  // once a request is made.
  connect_failed_ = false;
  if (score == 0) return true;
  // The service would refuse it: a score no level can produce is not sent.
  if (!IsPossibleLevelTotal(score)) {
    error_ = "score service: impossible score " + std::to_string(score);
    return false;
  }
  Reply reply;
  const json body = {{"id", id},
                     {"category", table},
                     {"score", score},
                     {"submission", submission},
                     {"replay", EncodeBase64(replay)}};
  if (!Call("POST", "/v1/scores", body.dump(-1, ' ', false, json::error_handler_t::replace),
            reply)) {
    return false;
  }
  if (reply.status == 200 || reply.status == 201) return true;
  Refused(reply);
  // The service could not play the replay, it gave another score, or its
  // level is recorded already under another submission (409): it will
  // never take this one.
  if ((reply.status == 400 && error_.find("replay") != std::string::npos) || reply.status == 409) {
    // After "score service: NNN ", what the service said, if anything.
    const std::size_t head = std::string("score service: 400 ").size();
    error_ = "score service: replay refused: " +
             (error_.size() > head ? error_.substr(head) : std::to_string(reply.status));
  }
  return false;
}

bool T_HttpHighscoreClient::ReadRanking(const std::string& category, const std::string& period,
                                        bool previous, std::vector<RankingRow>& rows,
                                        long long& seconds_left) {
  CURL* curl = static_cast<CURL*>(curl_);
  if (!curl) {
    connect_failed_ = true;
    return NoClient();
  }
  // An unknown category key maps to the first category's table.
  const std::string path =
      "/v1/rankings?category=" + Escape(*api_, curl, HighscoreTableOf(category)) +
      "&period=" + Escape(*api_, curl, period) + "&previous=" + (previous ? "1" : "0") +
      "&limit=" + std::to_string(kRankingRows);
  Reply reply;
  if (!Call("GET", path, "", reply)) return false;
  if (reply.status != 200) {
    Refused(reply);
    return false;
  }
  const json j = Object(reply.body);
  const auto list = j.is_object() ? j.find("rows") : j.end();
  // An answer with more rows than kRankingRows is refused as a whole.
  if (list == j.end() || !list->is_array() ||
      list->size() > static_cast<std::size_t>(kRankingRows)) {
    error_ = "score service: no ranking in the answer";
    return false;
  }
  std::vector<RankingRow> read;
  for (const json& r : *list) {
    // A single malformed row fails the whole read. rows is assigned only at the end, so on failure
    // the caller's list stays as it was.
    if (!r.is_object() || !r.contains("name") || !r["name"].is_string() || !r.contains("score") ||
        !r["score"].is_number_integer() || !r.contains("date") || !r["date"].is_string() ||
        !r.contains("time") || !r["time"].is_string()) {
      error_ = "score service: a ranking row is not as expected";
      return false;
    }
    const long long score = r["score"].get<long long>();
    if (score < INT32_MIN || score > INT32_MAX) {
      error_ = "score service: a ranking score out of range";
      return false;
    }
    RankingRow row = RankingRow::Createme();
    row.Insert_String(r["name"].get<std::string>());
    row.Insert_Int(static_cast<int>(score));
    row.Insert_String(r["date"].get<std::string>());
    row.Insert_String(r["time"].get<std::string>());
    read.push_back(std::move(row));
  }
  const auto left = j.find("seconds_left");
  // -1 when the answer has no integer seconds_left. It is written only on success, together with
  // rows.
  seconds_left = left != j.end() && left->is_number_integer() ? left->get<long long>() : -1;
  rows = std::move(read);
  return true;
}
