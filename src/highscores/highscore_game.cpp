#include "highscores/highscore_game.h"

#include <filesystem>
#include <memory>

#include "app/debug_log.h"
#include "app/script.h"
#include "app/startup.h"
#include "game/end_level.h"
#include "game/replay_recorder.h"
#include "platform/files.h"
#include "profile/active_profile.h"
#include "profile/profile.h"

namespace {

std::unique_ptr<T_HighscoreService> service;

std::string PendingFile() {
  return DataFolder + "highscores-pending.txt";
}

std::string ArchiveFile() {
  return DataFolder + "highscores-archive.txt";
}

// The category's key for the current profile's score, as the end of the
// level shows it.
std::string CurrentCategory() {
  const T_profile& p = *CurrentProfile;
  if (!p.Str_MyCategoria.empty()) return p.Str_MyCategoria;
  if (p.Player_Score < 10000) return kCategoryNovice;
  return p.Player_Score < 500000 ? kCategoryAmateur : kCategoryProfessional;
}

void StoreOnlineId(const OnlineIdResult& r) {
  const std::string id = r.online_id.empty() ? "0" : r.online_id;
  if (CurrentProfile && CurrentProfile->MyFile_name == r.profile &&
      CurrentProfile->Player_Name == r.name) {
    CurrentProfile->str_Online_id = id;
    SaveCurrentProfile();
    T_DebugLog::NewPrint("Highscores: online id stored for " + r.name);
    return;
  }
  // Another profile by now: its own file, if it is still that player's.
  T_profile record;
  record.Set_Profile(r.profile, r.name);
  if (!record.LoadMe() || record.Player_Name != r.name) return;
  record.str_Online_id = id;
  record.SaveMe();
}

}  // namespace

T_HighscoreService& Highscores() {
  if (!service) {
    const HighscoreSettings settings = LoadHighscoreSettings();
    const std::string from = settings.source.empty() ? "" : ", from " + settings.source;
    if (!settings.url.empty()) {
      T_DebugLog::NewPrint("Highscores: score service " + settings.url + from);
    } else {
      T_DebugLog::NewPrint("Highscores: server " + settings.host +
                           (settings.socket.empty() ? "" : " (socket)") + ", schema " +
                           settings.schema + ", user " + settings.user + from);
    }
    service = std::make_unique<T_HighscoreService>(settings, PendingFile(), ArchiveFile());
  }
  return *service;
}

bool HighscoresStarted() {
  return service != nullptr;
}

void StopHighscores() {
  if (!service) return;
  service->Stop();
  ApplyHighscoreResults();  // what it obtained before it stopped
  service.reset();
}

void ForgetHighscores() {
  service.reset();
}

void ApplyHighscoreResults() {
  if (!service) return;
  for (const std::string& line : service->TakeLog()) T_DebugLog::NewPrint(line);
  for (const OnlineIdResult& r : service->TakeOnlineIds()) StoreOnlineId(r);
}

void SubmitLevelTotal(int total) {
  if (total == 0 || !CurrentProfile) return;
  ApplyHighscoreResults();  // an id that just arrived goes with this score
  const T_profile& p = *CurrentProfile;
  // The level's replay was written just before its total came: the score
  // service plays it again before it records the score.
  Highscores().SubmitScore(p.MyFile_name, p.Player_Name, p.str_Online_id, CurrentCategory(), total,
                           LastReplayFile());
}

std::vector<std::string> WaitingReplays() {
  if (service) return service->WaitingReplays();
  std::vector<std::string> names;
  for (const PendingScore& p : LoadPendingScores(PendingFile())) {
    if (!p.replay.empty()) names.push_back(p.replay);
  }
  return names;
}

void ResumePendingHighscores() {
  // The worker reads the file itself, however long it is.
  std::error_code ec;
  if (!service && std::filesystem::file_size(PendingFile(), ec) > 0 && !ec) Highscores();
}

void InstallHighscores() {
  SendLevelTotal = SubmitLevelTotal;
  // A replay whose score still waits to be sent is kept in replays/.
  ReplaysStillWaiting = WaitingReplays;
  ScriptSettle = [] {
    if (service) service->WaitIdle();
  };
}
