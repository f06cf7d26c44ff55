#include "highscores/highscore_backend.h"

#include "highscores/highscore_http.h"

namespace {

// The database itself, through the game's own client.
class DatabaseBackend : public HighscoreBackend {
 public:
  explicit DatabaseBackend(const HighscoreSettings& settings) : client_(settings) {}
  std::string RequestOnlineId(const std::string& name) override {
    return client_.RequestOnlineId(name);
  }
  bool NewScoreInCategory(const std::string& id, int score, const std::string& table,
                          const std::string& submission) override {
    return client_.NewScoreInCategory(id, score, table, submission);
  }
  bool ReadRanking(const std::string& category, const std::string& period, bool previous,
                   std::vector<RankingRow>& rows, long long& seconds_left) override {
    client_.Change_Categoria(category);
    client_.Change_Rango(period, previous);
    if (!client_.GetRanking()) return false;
    rows = client_.RankingLista;
    seconds_left = client_.SecondsLeft;
    return true;
  }
  const std::string& LastError() const override { return client_.LastError(); }
  bool ConnectFailed() const override { return client_.ConnectFailed(); }
  void Cancel() override {}

 private:
  T_UpdateOnlineHighscore client_;
};

}  // namespace

std::unique_ptr<HighscoreBackend> MakeHighscoreBackend(const HighscoreSettings& settings) {
  if (!settings.url.empty()) return std::make_unique<T_HttpHighscoreClient>(settings);
  return std::make_unique<DatabaseBackend>(settings);
}
