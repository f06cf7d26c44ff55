// The highscore client of a server shared by strangers: the game talks HTTP
// (libcurl) to the score service (server/service), which alone holds the
// database account, instead of talking to the database. Chosen by a url= line
// in highscores.ini or BROLM_HIGHSCORES_URL; the player holds no database
// credentials at all.
//
//   POST {url}/v1/players {"name"}                           -> {"id"}
//   POST {url}/v1/scores {"id","category","score","submission","replay"}
//        (the replay file's bytes in base64: the service plays it again)
//   GET  {url}/v1/rankings?category=&period=&previous=&limit=
//
// Same timeouts as the database client; one connection kept open between
// calls. Answers are checked before use: a row that is not as described is
// a failed read, not a half-filled table.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "highscores/highscore_backend.h"

struct CurlFunctions;  // online_libraries.h

class T_HttpHighscoreClient : public HighscoreBackend {
 public:
  explicit T_HttpHighscoreClient(HighscoreSettings settings);
  ~T_HttpHighscoreClient() override;
  T_HttpHighscoreClient(const T_HttpHighscoreClient&) = delete;
  T_HttpHighscoreClient& operator=(const T_HttpHighscoreClient&) = delete;

  std::string RequestOnlineId(const std::string& name) override;
  bool NewScoreInCategory(const std::string& id, int score, const std::string& table,
                          const std::string& submission, const std::string& replay) override;
  bool NeedsReplay() const override { return true; }
  bool ReadRanking(const std::string& category, const std::string& period, bool previous,
                   std::vector<RankingRow>& rows, long long& seconds_left) override;
  const std::string& LastError() const override { return error_; }
  bool ConnectFailed() const override { return connect_failed_; }
  bool MissingLibrary() const override { return missing_library_; }
  void Cancel() override { cancelled_ = true; }

  // The service's address, without a trailing slash.
  const std::string& Url() const { return url_; }

 private:
  struct Reply {
    long status = 0;  // 0: no answer
    std::string body;
  };
  // One request; false (with the error kept) when no answer came.
  bool Call(const std::string& method, const std::string& path, const std::string& body,
            Reply& reply);
  // Keeps the error of an answer that is not a success.
  void Refused(const Reply& reply);
  static int Progress(void* self, long long, long long, long long, long long);
  // Fails a call that has no HTTP client: libcurl is missing, or it could
  // not make one.
  bool NoClient();

  HighscoreSettings settings_;
  std::string url_;
  const CurlFunctions* api_ = nullptr;  // null when libcurl cannot be loaded
  std::string missing_;                 // why it cannot
  void* curl_ = nullptr;                // CURL*
  std::atomic<bool> cancelled_{false};
  bool connect_failed_ = false;
  bool missing_library_ = false;
  std::string error_;
};
