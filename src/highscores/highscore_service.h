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
//      next time, and one the server refuses as impossible leaves it with a
//      log line; when the server says the id submits too often, the rest
//      wait for the next time;
//   2. the latest ranking asked for (an older request not yet read is
//      dropped).
// It wakes for new work, and every minute while scores wait. The pending
// file is written without holding the lock that the game's calls take, so a
// slow disk never slows the game's frames.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "highscores/highscore_backend.h"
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
  bool missing_library = false;  // not ok because the game lacks a library
};

// An online id the server gave to a profile.
struct OnlineIdResult {
  std::string profile;  // the profile's file number
  std::string name;     // the player's name
  std::string online_id;
};

class T_HighscoreService {
 public:
  // Starts the worker. It first reads the pending file (scores left from an
  // earlier run, sent first); a file it cannot read whole is set aside and
  // named in the log, and never written over. Scores beyond
  // kMaxPendingScores, oldest first, go on to archive_file (by default the
  // pending file's name + ".archive").
  T_HighscoreService(HighscoreSettings settings, std::string pending_file,
                     std::string archive_file = "");
  // Stops the worker as Stop() does.
  ~T_HighscoreService();
  // Stops the worker, keeping the results for Take...; later work is not
  // done. The call under way is cut off; one that does not end within
  // `patience` (a server that never answers its connection) is abandoned:
  // the worker finishes it on its own later and touches nothing then but
  // the pending file. A score whose sending was cut off stays waiting.
  void Stop(std::chrono::milliseconds patience = std::chrono::milliseconds(300));
  T_HighscoreService(const T_HighscoreService&) = delete;
  T_HighscoreService& operator=(const T_HighscoreService&) = delete;

  // Asks for the ranking of a category key for a period (see
  // T_UpdateOnlineHighscore); answers the ticket that TakeRanking gives back.
  std::uint64_t RequestRanking(const std::string& category, const std::string& period,
                               bool previous);
  // The answer to the latest request once it has arrived.
  std::optional<RankingResult> TakeRanking();

  // A level's score for the table of a category key: written to the pending
  // file at once, then sent by the worker. A score of 0 is not sent. False,
  // with a log line, for a score no level can produce (refused, not kept),
  // and when the pending file could not be written (the score is still
  // sent).
  // `replay` names the level's replay file in replays/ beside the pending
  // file; the score service needs it (a score whose replay cannot be read
  // when it is to be sent there goes to the archive, with a log line).
  bool SubmitScore(const std::string& profile, const std::string& name,
                   const std::string& online_id, const std::string& category, int score,
                   const std::string& replay = "");
  // Ids the server gave since the last call.
  std::vector<OnlineIdResult> TakeOnlineIds();
  // What the worker logged since the last call (errors; never the password).
  std::vector<std::string> TakeLog();

  // Scores not yet sent.
  std::size_t PendingCount() const;
  // The replay files of the scores not yet sent, oldest first.
  std::vector<std::string> WaitingReplays() const;
  // Blocks until the worker has no work left (tests and benchmarks).
  void WaitIdle();

  struct Core;  // what the worker shares with the game (highscore_service.cpp)

 private:
  std::shared_ptr<Core> core_;
  std::thread worker_;
};
