#include "highscores/highscore_service.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

// How long scores that could not be sent wait before the next try.
constexpr auto kRetryPause = std::chrono::seconds(60);

}  // namespace

T_HighscoreService::T_HighscoreService(HighscoreSettings settings, std::string pending_file)
    : settings_(std::move(settings)), pending_file_(std::move(pending_file)) {
  pending_ = LoadPendingScores(pending_file_);
  pending_dirty_ = !pending_.empty();
  worker_ = std::thread([this] { Run(); });
}

T_HighscoreService::~T_HighscoreService() {
  Stop();
}

void T_HighscoreService::Stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

std::uint64_t T_HighscoreService::RequestRanking(const std::string& category,
                                                 const std::string& period, bool previous) {
  std::uint64_t ticket = 0;
  {
    std::lock_guard lock(mutex_);
    ticket = next_ticket_++;
    ranking_job_ = RankingJob{ticket, category, period, previous};
    // Scores still waiting go first, so a ranking shows them once they are in.
    pending_dirty_ = pending_dirty_ || !pending_.empty();
  }
  wake_.notify_all();
  return ticket;
}

std::optional<RankingResult> T_HighscoreService::TakeRanking() {
  std::lock_guard lock(mutex_);
  if (!ranking_result_) return std::nullopt;
  std::optional<RankingResult> r = std::move(ranking_result_);
  ranking_result_.reset();
  // An answer to an older request than the latest one is of no use.
  if (r->ticket + 1 != next_ticket_) return std::nullopt;
  return r;
}

bool T_HighscoreService::SubmitScore(const std::string& profile, const std::string& name,
                                     const std::string& online_id, const std::string& category,
                                     int score) {
  if (score == 0) return true;
  bool saved = false;
  {
    std::lock_guard lock(mutex_);
    PendingScore p;
    p.submission = NewSubmissionName();
    p.profile = profile;
    p.name = name;
    p.online_id = UsableOnlineId(online_id);
    if (p.online_id.empty()) {
      const auto known = known_ids_.find({profile, name});
      if (known != known_ids_.end()) p.online_id = known->second;
    }
    p.table = HighscoreTableOf(category);
    p.score = score;
    pending_.push_back(std::move(p));
    pending_dirty_ = true;
    std::string error;
    saved = SavePendingScores(pending_file_, pending_, &error);
    if (!saved) Log("Highscores: cannot keep the score in " + pending_file_ + ": " + error);
  }
  wake_.notify_all();
  return saved;
}

std::vector<OnlineIdResult> T_HighscoreService::TakeOnlineIds() {
  std::lock_guard lock(mutex_);
  return std::exchange(ids_, {});
}

std::vector<std::string> T_HighscoreService::TakeLog() {
  std::lock_guard lock(mutex_);
  return std::exchange(log_, {});
}

std::size_t T_HighscoreService::PendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

void T_HighscoreService::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return stop_ || (!busy_ && !HasWork()); });
}

bool T_HighscoreService::HasWork() const {
  return ranking_job_.has_value() || pending_dirty_;
}

void T_HighscoreService::Log(const std::string& line) {
  // Bounded, in case nobody reads it.
  if (log_.size() < 200) log_.push_back(line);
}

void T_HighscoreService::SaveLocked() {
  std::string error;
  if (!SavePendingScores(pending_file_, pending_, &error)) {
    Log("Highscores: cannot write " + pending_file_ + ": " + error);
  }
}

void T_HighscoreService::Run() {
  // The connection lives on this thread only.
  T_UpdateOnlineHighscore client(settings_);
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (!HasWork()) {
      busy_ = false;
      idle_.notify_all();
      if (pending_.empty()) {
        wake_.wait(lock, [this] { return stop_ || HasWork(); });
      } else if (!wake_.wait_for(lock, kRetryPause, [this] { return stop_ || HasWork(); })) {
        pending_dirty_ = true;  // time to try the waiting scores again
      }
      continue;
    }
    busy_ = true;
    lock.unlock();
    bool server_down = false;
    SendPending(client, server_down);
    ReadRanking(client, server_down);
    lock.lock();
  }
  busy_ = false;
  idle_.notify_all();
}

void T_HighscoreService::SendPending(T_UpdateOnlineHighscore& client, bool& server_down) {
  std::vector<PendingScore> scores;
  {
    std::lock_guard lock(mutex_);
    if (!pending_dirty_) return;
    pending_dirty_ = false;
    scores = pending_;
  }
  for (PendingScore& p : scores) {
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
      // An id may have arrived for this profile since the copy was taken.
      const auto known = known_ids_.find({p.profile, p.name});
      if (p.online_id.empty() && known != known_ids_.end()) p.online_id = known->second;
    }
    if (p.online_id.empty()) {
      const std::string id = UsableOnlineId(client.RequestOnlineId(p.name));
      std::lock_guard lock(mutex_);
      if (id.empty()) {
        server_down = client.ConnectFailed();
        Log("Highscores: no online id for a player: " + client.LastError());
        return;
      }
      p.online_id = id;
      known_ids_[{p.profile, p.name}] = id;
      ids_.push_back({p.profile, p.name, id});
      for (PendingScore& q : pending_) {
        if (q.online_id.empty() && q.profile == p.profile && q.name == p.name) q.online_id = id;
      }
      SaveLocked();
    }
    const bool sent = client.NewScoreInCategory(p.online_id, p.score, p.table, p.submission);
    std::lock_guard lock(mutex_);
    if (!sent) {
      Log("Highscores: a score could not be sent: " + client.LastError());
      if (client.LastError().find("unknown online id") != std::string::npos) {
        // This server does not know the id (another server, or its data was
        // reset): the profile's scores get a new id at the next try.
        known_ids_.erase({p.profile, p.name});
        ids_.push_back({p.profile, p.name, ""});
        for (PendingScore& q : pending_) {
          if (q.online_id == p.online_id) q.online_id.clear();
        }
        SaveLocked();
        continue;
      }
      server_down = client.ConnectFailed();
      return;
    }
    std::erase_if(pending_, [&](const PendingScore& q) { return q.submission == p.submission; });
    SaveLocked();
  }
}

void T_HighscoreService::ReadRanking(T_UpdateOnlineHighscore& client, bool server_down) {
  std::optional<RankingJob> job;
  {
    std::lock_guard lock(mutex_);
    job = std::exchange(ranking_job_, std::nullopt);
  }
  if (!job) return;
  RankingResult r;
  r.ticket = job->ticket;
  if (server_down) {
    // The submissions just found the server unreachable: no second wait.
    r.error = client.LastError();
  } else {
    client.Change_Categoria(job->category);
    client.Change_Rango(job->period, job->previous);
    r.ok = client.GetRanking();
    if (r.ok) {
      r.rows = client.RankingLista;
      r.seconds_left = client.SecondsLeft;
    } else {
      r.error = client.LastError();
    }
  }
  std::lock_guard lock(mutex_);
  if (!r.ok) Log("Highscores: the ranking could not be read: " + r.error);
  ranking_result_ = std::move(r);
}
