// The score service plays every submitted replay again before it records a
// score. A verifier takes the replay file's bytes and tells what the level
// gives when its rules run again on the recorded input; the service records
// the score only when that total and category are the ones submitted.
//
// Replays are played on a small pool of threads fed by a bounded queue. The
// game's rules keep their state in the process, so the game's verifier plays
// one replay at a time whatever the pool's size: more threads than one only
// keep a replay decoded and ready while another plays. The queue's bound is
// what keeps a flood of submissions from making every player wait: a replay
// that finds it full is not played, and its sender is told to come back.
//
// A replay's verdict depends on its bytes alone, so the verdicts of the
// last replays played are kept by their SHA-256: the same replay sent again
// (a lost answer, another submission of it) is not played twice.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

// What a replay gave when played again.
struct ReplayVerdict {
  enum class Status {
    kReproduced,  // played to its end, with the total it says it gave
    kDiffers,     // played, but to another total than the one it holds
    kUnreadable,  // damaged, cut short, another version: not played
  };
  Status status = Status::kUnreadable;
  int total = 0;         // the total the rules gave (with kReproduced and kDiffers)
  std::string category;  // the player's category key after the level ("Novice", ...)
  // With kReproduced: the level's own name, the same for every copy of its
  // replay however the copy was changed where nothing reads it (64
  // hexadecimal digits). A level's score is recorded once.
  std::string level;
  // Why, when not reproduced: for kDiffers, what follows "the replay"
  // ("plays to 12, not to the 13 it holds").
  std::string error;
};

using ReplayVerifier = std::function<ReplayVerdict(const std::string& replay)>;

class VerificationPool {
 public:
  // `threads` play replays (at least one); at most `max_waiting` wait for
  // one of them.
  VerificationPool(ReplayVerifier verifier, int threads, std::size_t max_waiting);
  // Lets the replays already taken finish; those still waiting are answered
  // as unreadable.
  ~VerificationPool();
  VerificationPool(const VerificationPool&) = delete;
  VerificationPool& operator=(const VerificationPool&) = delete;

  // The verdict to come for a replay (at once when it was played lately);
  // nothing when the queue is full.
  std::optional<std::future<ReplayVerdict>> Submit(std::string replay);
  // The verdict of a replay played lately, if it was.
  std::optional<ReplayVerdict> Known(const std::string& replay);
  // How many replays the verifier has played.
  std::size_t Played();
  // Replays waiting for a thread now.
  std::size_t Waiting();
  // About how many seconds a replay that finds the queue full should wait
  // before it is sent again: the queue's length times the time a replay has
  // taken lately, spread over the threads, at least one second.
  int RetryAfterSeconds();

 private:
  struct Job {
    std::string replay;
    std::string digest;
    std::promise<ReplayVerdict> verdict;
  };
  void Work();
  // Under mutex_: keeps a verdict, forgetting the oldest beyond the bound.
  void Remember(const std::string& digest, const ReplayVerdict& verdict);

  const ReplayVerifier verifier_;
  const std::size_t max_waiting_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  bool stop_ = false;
  double seconds_per_replay_ = 0.5;  // a running average
  std::size_t played_ = 0;
  // Verdicts by the replay's SHA-256, and their digests oldest first.
  std::unordered_map<std::string, ReplayVerdict> verdicts_;
  std::deque<std::string> remembered_;
  std::vector<std::thread> threads_;
};
