// The highscore worker: a thread of its own that does everything the online
// highscores need from the network, so that the frame loop never waits on
// the server. The game hands it work and, on its own thread, takes the
// results at a moment of its choosing (TakeRanking, TakeOnlineIds): the
// worker never touches the game's objects.
//
// Work, in the order the worker does it each time it wakes:
//   1. the scores waiting to be sent (the pending file, pending_scores.h),
//      oldest first: a score of a profile without an online id first gets
//      one (uniqueID), then it is submitted to its category's table; a sent
//      score leaves the file, one that fails stays (with the rest) for the
//      next time;
//   2. the latest ranking asked for (an older request not yet read is
//      dropped).
// It wakes for new work, and every minute while scores wait.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "highscores/highscore_client.h"
#include "highscores/highscore_settings.h"
#include "highscores/pending_scores.h"

// A ranking read by the worker.
struct RankingResult {
  std::uint64_t ticket = 0;  // the request it answers
  bool ok = false;
  std::vector<RankingRow> rows;  // when ok
  long long seconds_left = -1;   // to the end of the current period, -1 unknown
  std::string error;             // when not ok, for the debug log
};

// An online id the server gave to a profile.
struct OnlineIdResult {
  std::string profile;  // the profile's file number
  std::string name;     // the player's name
  std::string online_id;
};

class T_HighscoreService {
 public:
  // Starts the worker; scores left in the pending file are sent first.
  T_HighscoreService(HighscoreSettings settings, std::string pending_file);
  // Stops the worker (waiting for the call under way, at most a timeout).
  ~T_HighscoreService();
  // The same, keeping the results for Take...; later work is not done.
  void Stop();
  T_HighscoreService(const T_HighscoreService&) = delete;
  T_HighscoreService& operator=(const T_HighscoreService&) = delete;

  // Asks for the ranking of a category key for a period (see
  // T_UpdateOnlineHighscore); answers the ticket that TakeRanking gives back.
  std::uint64_t RequestRanking(const std::string& category, const std::string& period,
                               bool previous);
  // The answer to the latest request once it has arrived.
  std::optional<RankingResult> TakeRanking();

  // A level's score for the table of a category key: written to the pending
  // file at once, then sent by the worker. A score of 0 is not sent. False
  // when the pending file could not be written (the score is still sent).
  bool SubmitScore(const std::string& profile, const std::string& name,
                   const std::string& online_id, const std::string& category, int score);
  // Ids the server gave since the last call.
  std::vector<OnlineIdResult> TakeOnlineIds();
  // What the worker logged since the last call (errors; never the password).
  std::vector<std::string> TakeLog();

  // Scores not yet sent.
  std::size_t PendingCount() const;
  // Blocks until the worker has no work left (tests and benchmarks).
  void WaitIdle();

 private:
  void Run();
  bool HasWork() const;  // under mutex_
  void SendPending(T_UpdateOnlineHighscore& client, bool& server_down);
  void ReadRanking(T_UpdateOnlineHighscore& client, bool server_down);
  void Log(const std::string& line);  // under mutex_
  void SaveLocked();                  // under mutex_

  const HighscoreSettings settings_;
  const std::string pending_file_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  bool stop_ = false;
  bool busy_ = false;
  bool pending_dirty_ = false;  // new scores since the worker last looked
  std::vector<PendingScore> pending_;
  struct RankingJob {
    std::uint64_t ticket;
    std::string category, period;
    bool previous;
  };
  std::optional<RankingJob> ranking_job_;
  std::optional<RankingResult> ranking_result_;
  std::uint64_t next_ticket_ = 1;
  std::vector<OnlineIdResult> ids_;
  std::map<std::pair<std::string, std::string>, std::string> known_ids_;  // (profile, name)
  std::vector<std::string> log_;
  std::thread worker_;
};
