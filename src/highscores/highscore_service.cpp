#include "highscores/highscore_service.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "highscores/score_limits.h"
#include "platform/files.h"

namespace {

// How long scores that could not be sent wait before the next try.
constexpr auto kRetryPause = std::chrono::seconds(60);

// The data folder's replays/, beside the pending file.
std::string ReplayFolderBeside(const std::string& pending_file) {
  const auto slash = pending_file.rfind('/');
  return (slash == std::string::npos ? std::string() : pending_file.substr(0, slash + 1)) +
         "replays/";
}

}  // namespace

// Everything the worker thread and the game share. The worker holds it too,
// so that a worker abandoned by Stop() finishes with it safely.
struct T_HighscoreService::Core {
  Core(HighscoreSettings s, std::string pending, std::string archive)
      : settings(std::move(s)),
        pending_file(std::move(pending)),
        archive_file(std::move(archive)),
        replay_folder(ReplayFolderBeside(pending_file)) {}

  void Run();
  void LoadFile();
  bool HasWork() const {  // under mutex
    return !loaded || ranking_job.has_value() || pending_dirty;
  }
  void SendPending(HighscoreBackend& client, bool& server_down);
  void ReadRanking(HighscoreBackend& client, bool server_down);
  void Log(const std::string& line) {  // under mutex; bounded, in case nobody reads it
    if (log.size() < 200) log.push_back(line);
  }
  // Writes the pending file (archiving what is beyond the bound first);
  // called without `mutex`.
  void Save();
  // Takes a score out of those waiting into the archive, never to be sent,
  // with a log line saying why; it stays waiting when the archive cannot be
  // written. Called without `mutex`.
  void SetAside(const PendingScore& p, const std::string& why);

  const HighscoreSettings settings;
  const std::string pending_file;
  const std::string archive_file;
  const std::string replay_folder;

  mutable std::mutex mutex;
  std::condition_variable wake, idle, done;
  bool stop = false;
  bool busy = false;
  bool finished = false;       // the worker has ended
  bool loaded = false;         // the pending file has been read
  bool file_blocked = false;   // it could not be set aside: never written
  bool pending_dirty = false;  // new scores since the worker last looked
  std::vector<PendingScore> pending;
  struct RankingJob {
    std::uint64_t ticket;
    std::string category, period;
    bool previous;
  };
  std::optional<RankingJob> ranking_job;
  std::optional<RankingResult> ranking_result;
  std::uint64_t next_ticket = 1;
  std::vector<OnlineIdResult> ids;
  std::map<std::pair<std::string, std::string>, std::string> known_ids;  // (profile, name)
  std::vector<std::string> log;
  HighscoreBackend* live_client = nullptr;  // the worker's, while it runs

  // Held while the file is written: one writer at a time, and never `mutex`.
  std::mutex file_mutex;
};

T_HighscoreService::T_HighscoreService(HighscoreSettings settings, std::string pending_file,
                                       std::string archive_file) {
  if (archive_file.empty()) archive_file = pending_file + ".archive";
  core_ =
      std::make_shared<Core>(std::move(settings), std::move(pending_file), std::move(archive_file));
  worker_ = std::thread([core = core_] { core->Run(); });
}

T_HighscoreService::~T_HighscoreService() {
  Stop();
}

void T_HighscoreService::Stop(std::chrono::milliseconds patience) {
  std::unique_lock lock(core_->mutex);
  core_->stop = true;
  if (!worker_.joinable()) return;  // stopped before
  // The call under way ends at once when it is reading or writing.
  if (core_->live_client) core_->live_client->Cancel();
  core_->wake.notify_all();
  core_->idle.notify_all();
  const bool ended = core_->done.wait_for(lock, patience, [this] { return core_->finished; });
  if (!ended) core_->Log("Highscores: the server did not answer; its call was abandoned");
  lock.unlock();
  if (ended) {
    worker_.join();
  } else {
    worker_.detach();  // it keeps the core alive until it ends
  }
}

std::uint64_t T_HighscoreService::RequestRanking(const std::string& category,
                                                 const std::string& period, bool previous) {
  std::uint64_t ticket = 0;
  {
    std::lock_guard lock(core_->mutex);
    ticket = core_->next_ticket++;
    core_->ranking_job = Core::RankingJob{ticket, category, period, previous};
    // Scores still waiting go first, so a ranking shows them once they are in.
    core_->pending_dirty = core_->pending_dirty || !core_->pending.empty();
  }
  core_->wake.notify_all();
  return ticket;
}

std::optional<RankingResult> T_HighscoreService::TakeRanking() {
  std::lock_guard lock(core_->mutex);
  if (!core_->ranking_result) return std::nullopt;
  std::optional<RankingResult> r = std::move(core_->ranking_result);
  core_->ranking_result.reset();
  // An answer to an older request than the latest one is of no use.
  if (r->ticket + 1 != core_->next_ticket) return std::nullopt;
  return r;
}

bool T_HighscoreService::SubmitScore(const std::string& profile, const std::string& name,
                                     const std::string& online_id, const std::string& category,
                                     int score, const std::string& replay) {
  if (score == 0) return true;
  if (!IsPossibleLevelTotal(score)) {
    std::lock_guard lock(core_->mutex);
    core_->Log("Highscores: a total of " + std::to_string(score) +
               " is not one a level can give; it is not sent");
    return false;
  }
  {
    std::lock_guard lock(core_->mutex);
    PendingScore p;
    p.submission = NewSubmissionName();
    p.profile = profile;
    p.name = name;
    p.online_id = UsableOnlineId(online_id);
    if (p.online_id.empty()) {
      const auto known = core_->known_ids.find({profile, name});
      if (known != core_->known_ids.end()) p.online_id = known->second;
    }
    p.table = HighscoreTableOf(category);
    p.score = score;
    if (IsReplayFileName(replay)) {
      p.replay = replay;
    } else if (!replay.empty()) {
      core_->Log("Highscores: \"" + replay.substr(0, 80) + "\" is not a replay's name; the score " +
                 "waits without one");
    }
    core_->pending.push_back(std::move(p));
    core_->pending_dirty = true;
  }
  core_->wake.notify_all();
  // Until the worker has read the file, the score waits in memory: the
  // worker writes it with the file's own scores.
  core_->Save();
  std::lock_guard lock(core_->mutex);
  return !core_->file_blocked;
}

std::vector<OnlineIdResult> T_HighscoreService::TakeOnlineIds() {
  std::lock_guard lock(core_->mutex);
  return std::exchange(core_->ids, {});
}

std::vector<std::string> T_HighscoreService::TakeLog() {
  std::lock_guard lock(core_->mutex);
  return std::exchange(core_->log, {});
}

std::vector<std::string> T_HighscoreService::WaitingReplays() const {
  std::vector<PendingScore> scores;
  bool loaded = false;
  {
    std::lock_guard lock(core_->mutex);
    scores = core_->pending;
    loaded = core_->loaded;
  }
  // Until the worker has read the file, its scores wait there.
  if (!loaded) {
    std::vector<PendingScore> file = LoadPendingScores(core_->pending_file);
    scores.insert(scores.begin(), file.begin(), file.end());
  }
  std::vector<std::string> names;
  for (const PendingScore& p : scores) {
    if (!p.replay.empty()) names.push_back(p.replay);
  }
  return names;
}

std::size_t T_HighscoreService::PendingCount() const {
  std::lock_guard lock(core_->mutex);
  return core_->pending.size();
}

void T_HighscoreService::WaitIdle() {
  std::unique_lock lock(core_->mutex);
  core_->idle.wait(lock, [this] { return core_->stop || (!core_->busy && !core_->HasWork()); });
}

// ---- the worker --------------------------------------------------------------

void T_HighscoreService::Core::Save() {
  std::lock_guard files(file_mutex);
  std::vector<PendingScore> overflow;
  {
    std::lock_guard lock(mutex);
    if (!loaded || file_blocked) return;
    if (pending.size() > kMaxPendingScores) {
      overflow.assign(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(
                                                             pending.size() - kMaxPendingScores));
    }
  }
  std::string error;
  if (!overflow.empty()) {
    const bool archived = ArchivePendingScores(archive_file, overflow, &error);
    std::lock_guard lock(mutex);
    if (archived) {
      std::set<std::string> gone;
      for (const PendingScore& p : overflow) gone.insert(p.submission);
      std::erase_if(pending, [&](const PendingScore& p) { return gone.count(p.submission) > 0; });
      Log("Highscores: " + std::to_string(overflow.size()) + " oldest waiting score(s) kept in " +
          archive_file);
    } else {
      // They stay waiting rather than be lost.
      Log("Highscores: cannot keep scores in " + archive_file + ": " + error);
    }
  }
  std::string text;
  {
    std::lock_guard lock(mutex);
    text = SerializePendingScores(pending);
  }
  if (!WritePendingFile(pending_file, text, &error)) {
    std::lock_guard lock(mutex);
    Log("Highscores: cannot write " + pending_file + ": " + error);
  }
}

void T_HighscoreService::Core::SetAside(const PendingScore& p, const std::string& why) {
  std::string error;
  const bool kept = ArchivePendingScores(archive_file, {p}, &error);
  {
    std::lock_guard lock(mutex);
    const std::string score = "a score of " + std::to_string(p.score) + " for " + p.table;
    if (!kept) {
      Log("Highscores: " + score + " cannot be sent (" + why + ") nor kept in " + archive_file +
          " (" + error + "); it stays waiting");
      return;
    }
    std::erase_if(pending, [&](const PendingScore& q) { return q.submission == p.submission; });
    Log("Highscores: " + score + " is kept in " + archive_file + " and not sent: " + why);
  }
  Save();
}

void T_HighscoreService::Core::LoadFile() {
  PendingFileRead read = ReadPendingScores(pending_file);
  std::string aside, error;
  if (!read.Whole()) aside = SetPendingFileAside(pending_file, &error);
  {
    std::lock_guard lock(mutex);
    if (!read.Whole()) {
      const std::string what =
          read.unreadable ? std::string("could not be read")
                          : std::to_string(read.bad_lines) + " line(s) of it are not scores";
      if (!aside.empty()) {
        Log("Highscores: " + pending_file + " " + what + "; it is kept as " + aside + " and its " +
            std::to_string(read.scores.size()) + " readable score(s) wait to be sent");
      } else {
        file_blocked = true;
        Log("Highscores: " + pending_file + " " + what + " and cannot be set aside (" + error +
            "); it is left as it is, and new scores wait only while the game runs");
      }
    }
    // The file's scores are older than any submitted meanwhile.
    read.scores.insert(read.scores.end(), std::make_move_iterator(pending.begin()),
                       std::make_move_iterator(pending.end()));
    pending = std::move(read.scores);
    pending_dirty = !pending.empty();
    loaded = true;
  }
  Save();
}

void T_HighscoreService::Core::Run() {
  // The connection lives on this thread only: the database's, or the
  // score service's when the settings name one.
  const std::unique_ptr<HighscoreBackend> backend = MakeHighscoreBackend(settings);
  HighscoreBackend& worker_client = *backend;
  LoadFile();
  std::unique_lock lock(mutex);
  live_client = &worker_client;
  while (!stop) {
    if (!HasWork()) {
      busy = false;
      idle.notify_all();
      if (pending.empty()) {
        wake.wait(lock, [this] { return stop || HasWork(); });
      } else if (!wake.wait_for(lock, kRetryPause, [this] { return stop || HasWork(); })) {
        pending_dirty = true;  // time to try the waiting scores again
      }
      continue;
    }
    busy = true;
    lock.unlock();
    bool server_down = false;
    SendPending(worker_client, server_down);
    ReadRanking(worker_client, server_down);
    lock.lock();
  }
  live_client = nullptr;
  busy = false;
  finished = true;
  idle.notify_all();
  done.notify_all();
}

void T_HighscoreService::Core::SendPending(HighscoreBackend& client, bool& server_down) {
  std::vector<PendingScore> scores;
  {
    std::lock_guard lock(mutex);
    if (!pending_dirty) return;
    pending_dirty = false;
    scores = pending;
  }
  for (PendingScore& p : scores) {
    {
      std::lock_guard lock(mutex);
      if (stop) return;
      // An id may have arrived for this profile since the copy was taken.
      const auto known = known_ids.find({p.profile, p.name});
      if (p.online_id.empty() && known != known_ids.end()) p.online_id = known->second;
    }
    if (p.online_id.empty()) {
      const std::string id = UsableOnlineId(client.RequestOnlineId(p.name));
      {
        std::lock_guard lock(mutex);
        if (id.empty()) {
          server_down = client.ConnectFailed();
          Log("Highscores: no online id for a player: " + client.LastError());
          return;
        }
        p.online_id = id;
        known_ids[{p.profile, p.name}] = id;
        ids.push_back({p.profile, p.name, id});
        for (PendingScore& q : pending) {
          if (q.online_id.empty() && q.profile == p.profile && q.name == p.name) q.online_id = id;
        }
      }
      Save();
    }
    // The score service records a score only with its replay, which it
    // plays again: a score whose replay is gone cannot be verified, and is
    // kept rather than sent in vain.
    std::string replay;
    if (client.NeedsReplay()) {
      std::string why;
      if (p.replay.empty()) {
        why = "it has no replay";
      } else if (auto bytes = platform::ReadFile(replay_folder + p.replay, kMaxReplayBytes)) {
        replay.assign(bytes->begin(), bytes->end());
        if (replay.empty()) why = "its replay " + replay_folder + p.replay + " is empty";
      } else {
        why = "its replay " + replay_folder + p.replay + " is missing, unreadable or too large";
      }
      if (!why.empty()) {
        SetAside(p, why);
        continue;
      }
    }
    const bool sent =
        client.NewScoreInCategory(p.online_id, p.score, p.table, p.submission, replay);
    const std::string error = client.LastError();
    if (!sent && error.find("replay refused") != std::string::npos) {
      // The service will never take it.
      SetAside(p, error);
      continue;
    }
    {
      std::lock_guard lock(mutex);
      if (!sent) {
        Log("Highscores: a score could not be sent: " + error);
        if (error.find("unknown online id") != std::string::npos) {
          // This server does not know the id (another server, or its data
          // was reset): the profile's scores get a new id at the next try.
          known_ids.erase({p.profile, p.name});
          ids.push_back({p.profile, p.name, ""});
          for (PendingScore& q : pending) {
            if (q.online_id == p.online_id) q.online_id.clear();
          }
        } else if (error.find("impossible score") != std::string::npos) {
          // The server will never take it: it leaves the file.
          std::erase_if(pending,
                        [&](const PendingScore& q) { return q.submission == p.submission; });
        } else {
          // The server is gone, or this id submits too often: the rest wait
          // for the next try.
          server_down = client.ConnectFailed();
          return;
        }
      } else {
        std::erase_if(pending, [&](const PendingScore& q) { return q.submission == p.submission; });
      }
    }
    Save();
  }
}

void T_HighscoreService::Core::ReadRanking(HighscoreBackend& client, bool server_down) {
  std::optional<RankingJob> job;
  {
    std::lock_guard lock(mutex);
    if (stop) return;
    job = std::exchange(ranking_job, std::nullopt);
  }
  if (!job) return;
  RankingResult r;
  r.ticket = job->ticket;
  if (server_down) {
    // The submissions just found the server unreachable: no second wait.
    r.error = client.LastError();
  } else {
    r.ok = client.ReadRanking(job->category, job->period, job->previous, r.rows, r.seconds_left);
    if (!r.ok) r.error = client.LastError();
  }
  if (!r.ok) r.missing_library = client.MissingLibrary();
  std::lock_guard lock(mutex);
  if (!r.ok) Log("Highscores: the ranking could not be read: " + r.error);
  ranking_result = std::move(r);
}
