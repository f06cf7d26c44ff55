#include "verification.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

VerificationPool::VerificationPool(ReplayVerifier verifier, int threads, std::size_t max_waiting)
    : verifier_(std::move(verifier)), max_waiting_(max_waiting) {
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { Work(); });
}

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
  std::future<ReplayVerdict> verdict;
  {
    std::lock_guard lock(mutex_);
    if (stop_ || queue_.size() >= max_waiting_) return std::nullopt;
    queue_.push_back(Job{std::move(replay), {}});
    verdict = queue_.back().verdict.get_future();
  }
  wake_.notify_one();
  return verdict;
}

std::size_t VerificationPool::Waiting() {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

int VerificationPool::RetryAfterSeconds() {
  std::lock_guard lock(mutex_);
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
    try {
      verdict = verifier_(job.replay);
    } catch (const std::exception& e) {
      verdict = {};
      verdict.error = std::string("the replay could not be played: ") + e.what();
    }
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    {
      std::lock_guard lock(mutex_);
      seconds_per_replay_ = seconds_per_replay_ * 0.8 + took * 0.2;
    }
    job.verdict.set_value(std::move(verdict));
  }
}
