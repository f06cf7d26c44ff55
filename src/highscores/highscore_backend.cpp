#include "highscores/highscore_backend.h"

#include <mutex>

#include "highscores/highscore_http.h"

namespace {

// The servers of a hosts= list as settings of their own; the settings'
// own server when the list names none it can read.
std::vector<HighscoreSettings> Servers(const HighscoreSettings& s) {
  std::vector<HighscoreSettings> out;
  for (const HighscoreHost& server : ParseHostList(s.hosts)) {
    HighscoreSettings one = s;
    one.socket.clear();  // a list names servers on the network
    one.host = server.host;
    one.port = server.port;
    out.push_back(std::move(one));
  }
  if (out.empty()) out.push_back(s);
  return out;
}

// Whether a failure is the server's answer (the same on every node), not
// the node's absence.
bool Refusal(const std::string& error) {
  for (const char* text : {"unknown online id", "impossible score", "too many submissions"}) {
    if (error.find(text) != std::string::npos) return true;
  }
  return false;
}

// The database itself, through the game's own client: the servers of the
// settings in turn, moving to the next when a call fails for any reason but
// the server's refusal (a node that is down, or that a cluster has left
// behind).
class DatabaseBackend : public HighscoreBackend {
 public:
  explicit DatabaseBackend(const HighscoreSettings& settings) : servers_(Servers(settings)) {
    client_ = std::make_unique<T_UpdateOnlineHighscore>(servers_[0]);
  }
  std::string RequestOnlineId(const std::string& name) override {
    std::string id;
    Try([&](T_UpdateOnlineHighscore& c) { return !(id = c.RequestOnlineId(name)).empty(); });
    return id;
  }
  bool NewScoreInCategory(const std::string& id, int score, const std::string& table,
                          const std::string& submission, const std::string&) override {
    return Try([&](T_UpdateOnlineHighscore& c) {
      return c.NewScoreInCategory(id, score, table, submission);
    });
  }
  bool ReadRanking(const std::string& category, const std::string& period, bool previous,
                   std::vector<RankingRow>& rows, long long& seconds_left) override {
    return Try([&](T_UpdateOnlineHighscore& c) {
      c.Change_Categoria(category);
      c.Change_Rango(period, previous);
      if (!c.GetRanking()) return false;
      rows = c.RankingLista;
      seconds_left = c.SecondsLeft;
      return true;
    });
  }
  const std::string& LastError() const override { return error_; }
  bool ConnectFailed() const override { return connect_failed_; }
  bool MissingLibrary() const override { return missing_library_; }
  void Cancel() override {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    client_->Cancel();
  }

 private:
  // Runs a call on the current server, then on the others in turn while it
  // fails without a refusal; the server that answered stays current.
  template <typename F>
  bool Try(F&& call) {
    for (std::size_t tried = 0; tried < servers_.size(); ++tried) {
      {
        std::lock_guard lock(mutex_);
        if (cancelled_) {
          error_ = "cancelled";
          return false;
        }
      }
      const bool ok = call(*client_);
      error_ = client_->LastError();
      connect_failed_ = client_->ConnectFailed();
      missing_library_ = client_->MissingLibrary();
      if (ok) return true;
      // Another server needs the same library.
      if (Refusal(error_) || servers_.size() == 1 || missing_library_) return false;
      current_ = (current_ + 1) % servers_.size();
      auto next = std::make_unique<T_UpdateOnlineHighscore>(servers_[current_]);
      std::lock_guard lock(mutex_);  // Cancel reaches the current client
      client_ = std::move(next);
    }
    return false;
  }

  const std::vector<HighscoreSettings> servers_;
  std::size_t current_ = 0;
  std::unique_ptr<T_UpdateOnlineHighscore> client_;
  std::string error_;
  bool connect_failed_ = false;
  bool missing_library_ = false;
  std::mutex mutex_;
  bool cancelled_ = false;
};

}  // namespace

std::unique_ptr<HighscoreBackend> MakeHighscoreBackend(const HighscoreSettings& settings) {
  if (!settings.url.empty()) return std::make_unique<T_HttpHighscoreClient>(settings);
  return std::make_unique<DatabaseBackend>(settings);
}
