/*
 * Plays replays on worker threads fed by a bounded queue, and keeps recent verdicts by the SHA-256
 * of the replay's bytes. Submit answers at once from that store or queues a Job whose promise a
 * worker fulfils. The worker times each play into a running average that RetryAfterSeconds reads.
 * One mutex guards the queue, the store, the counters and the stop flag.
 */
#include "verification.h"

#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace {

// How many verdicts are kept.
constexpr std::size_t kRememberedVerdicts = 4096;

// Gives the raw digest bytes, or an empty string when hashing fails; callers never store or look
// up an empty digest.
std::string Sha256(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    return "";
  }
  return std::string(reinterpret_cast<const char*>(digest), length);
}

}  // namespace

VerificationPool::VerificationPool(ReplayVerifier verifier, int threads, std::size_t max_waiting)
    : verifier_(std::move(verifier)), max_waiting_(max_waiting) {
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { Work(); });
}

// Waiting jobs are swapped out under the lock and answered outside it; workers finish the job they
// hold, then find the queue empty and return.
VerificationPool::~VerificationPool() {
  std::deque<Job> left;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    left.swap(queue_);
  }
  wake_.notify_all();
  for (Job& job : left) {
    ReplayVerdict v;
    v.error = "the service is stopping";
    job.verdict.set_value(std::move(v));
  }
  for (std::thread& t : threads_) t.join();
}

std::optional<std::future<ReplayVerdict>> VerificationPool::Submit(std::string replay) {
  std::string digest = Sha256(replay);
  std::future<ReplayVerdict> verdict;
  {
    std::lock_guard lock(mutex_);
    // A remembered verdict is answered even while stopping or with the queue full.
    if (const auto known = verdicts_.find(digest); !digest.empty() && known != verdicts_.end()) {
      std::promise<ReplayVerdict> at_once;
      at_once.set_value(known->second);
      return at_once.get_future();
    }
    if (stop_ || queue_.size() >= max_waiting_) return std::nullopt;
    queue_.push_back(Job{std::move(replay), std::move(digest), {}});
    verdict = queue_.back().verdict.get_future();
  }
  wake_.notify_one();
  return verdict;
}

std::optional<ReplayVerdict> VerificationPool::Known(const std::string& replay) {
  const std::string digest = Sha256(replay);
  std::lock_guard lock(mutex_);
  const auto known = verdicts_.find(digest);
  if (digest.empty() || known == verdicts_.end()) return std::nullopt;
  return known->second;
}

std::size_t VerificationPool::Played() {
  std::lock_guard lock(mutex_);
  return played_;
}

void VerificationPool::Remember(const std::string& digest, const ReplayVerdict& verdict) {
  // A duplicate digest is not stored again, so remembered_ holds each stored digest once and
  // eviction stays in step with verdicts_.
  if (digest.empty() || !verdicts_.emplace(digest, verdict).second) return;
  remembered_.push_back(digest);
  if (remembered_.size() > kRememberedVerdicts) {
    verdicts_.erase(remembered_.front());
    remembered_.pop_front();
  }
}

std::size_t VerificationPool::Waiting() {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

int VerificationPool::RetryAfterSeconds() {
  std::lock_guard lock(mutex_);
  // The queue's length plus the replay being asked about; e.g. 3 waiting, 0.5 s average, 2
  // threads: 4 × 0.5 / 2 = 1 s.
  const double wait = static_cast<double>(queue_.size() + 1) * seconds_per_replay_ /
                      static_cast<double>(threads_.size());
  return std::clamp(static_cast<int>(std::ceil(wait)), 1, 600);
}

void VerificationPool::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    const auto start = std::chrono::steady_clock::now();
    ReplayVerdict verdict;
    bool threw = false;
    try {
      verdict = verifier_(job.replay);
    } catch (const std::exception& e) {
      threw = true;
      verdict = {};
      verdict.error = std::string("the replay could not be played: ") + e.what();
    }
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    {
      std::lock_guard lock(mutex_);
      // Each play weighs a fifth; e.g. an average of 0.5 s and a play of 1.5 s give 0.7 s.
      seconds_per_replay_ = seconds_per_replay_ * 0.8 + took * 0.2;
      ++played_;
      // A verdict that came from a failure of the verifier itself is not
      // the replay's own: it may be played again.
      if (!threw) Remember(job.digest, verdict);
    }
    // The promise is fulfilled outside the lock, after the verdict is remembered.
    job.verdict.set_value(std::move(verdict));
  }
}
