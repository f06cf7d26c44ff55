// What the highscore worker (highscore_service.h) needs from a highscore
// server, whichever way it is reached: the database itself (a private or
// trusted server, highscore_client.h) or the score service over HTTP (a
// server shared by strangers, highscore_http.h). Calls block until the
// server answers or a timeout passes; one backend is used by one thread,
// but Cancel may come from another.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "highscores/highscore_client.h"
#include "highscores/highscore_settings.h"

class HighscoreBackend {
 public:
  virtual ~HighscoreBackend() = default;
  // A new online id for a player name; "" on failure.
  virtual std::string RequestOnlineId(const std::string& name) = 0;
  // A score in a category's table under a submission name recorded once,
  // with the bytes of its level's replay (which only the score service
  // reads); a score of 0 sends nothing and succeeds. The failures the worker
  // tells apart have these texts in LastError(): "unknown online id",
  // "impossible score", "too many submissions", "does not reproduce".
  virtual bool NewScoreInCategory(const std::string& id, int score, const std::string& table,
                                  const std::string& submission, const std::string& replay) = 0;
  // Whether the server records a score only with its replay (the score
  // service plays it again; the database takes the score as it is).
  virtual bool NeedsReplay() const { return false; }
  // The ranking of a category key ("Novice" ...) for a period and whether
  // the one before; false with LastError() when it cannot be read.
  virtual bool ReadRanking(const std::string& category, const std::string& period, bool previous,
                           std::vector<RankingRow>& rows, long long& seconds_left) = 0;
  virtual const std::string& LastError() const = 0;
  // Whether the last call failed because the server could not be reached.
  virtual bool ConnectFailed() const = 0;
  // Whether that was because a library the game talks to the server with is
  // not installed (then it never will be reached in this run).
  virtual bool MissingLibrary() const { return false; }
  // From another thread: the call under way fails at once, and so do later
  // ones (the worker is ending).
  virtual void Cancel() = 0;
};

// The score service when the settings name one (url=), else the database.
std::unique_ptr<HighscoreBackend> MakeHighscoreBackend(const HighscoreSettings& settings);
