// The gathering of submissions into batches: a lone one runs at once on its
// own thread, those that arrive while a batch runs go together in the
// next, and however many threads hand in work at once, every item runs
// exactly once, within the batch size and the number of batches at once.
#include "batcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

struct Work {
  int runs = 0;                // how many batches held it
  std::thread::id ran_on;      // the thread that ran its batch
  std::size_t batch_size = 0;  // the size of that batch
};

// Waits until `b` holds `n` waiting items (at most a few seconds).
bool WaitForWaiting(Batcher<Work>& b, std::size_t n) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (b.Waiting() != n) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void Record(const std::vector<Work*>& batch) {
  for (Work* w : batch) {
    ++w->runs;
    w->ran_on = std::this_thread::get_id();
    w->batch_size = batch.size();
  }
}

TEST(Batcher, ALoneItemRunsAtOnceOnItsOwnThread) {
  Batcher<Work> batcher(64, 1);
  Work w;
  batcher.Run(w, Record);
  EXPECT_EQ(w.runs, 1);
  EXPECT_EQ(w.batch_size, 1u);
  EXPECT_EQ(w.ran_on, std::this_thread::get_id());
  EXPECT_EQ(batcher.Waiting(), 0u);
}

TEST(Batcher, ItemsArrivingWhileABatchRunsGoTogetherInTheNext) {
  Batcher<Work> batcher(64, 1);
  std::promise<void> started, release;
  std::shared_future<void> released = release.get_future().share();
  Work first;
  std::thread holder([&] {
    batcher.Run(first, [&](const std::vector<Work*>& batch) {
      started.set_value();
      released.wait();
      Record(batch);
    });
  });
  // The first batch runs (and holds); ten more arrive meanwhile.
  started.get_future().wait();
  std::vector<Work> later(10);
  std::vector<std::thread> senders;
  for (Work& w : later) senders.emplace_back([&] { batcher.Run(w, Record); });
  ASSERT_TRUE(WaitForWaiting(batcher, later.size()));
  release.set_value();
  holder.join();
  for (auto& t : senders) t.join();
  EXPECT_EQ(first.batch_size, 1u);
  for (const Work& w : later) {
    EXPECT_EQ(w.runs, 1);
    EXPECT_EQ(w.batch_size, later.size());
    EXPECT_EQ(w.ran_on, later[0].ran_on);
  }
}

TEST(Batcher, EveryItemRunsOnceWithinTheLimits) {
  struct Case {
    std::size_t max_batch;
    int max_runners;
  };
  for (const Case c : {Case{1, 1}, Case{4, 1}, Case{64, 1}, Case{4, 3}, Case{64, 8}}) {
    Batcher<Work> batcher(c.max_batch, c.max_runners);
    std::atomic<int> running{0}, most_running{0};
    std::atomic<std::size_t> largest{0};
    auto run = [&](const std::vector<Work*>& batch) {
      const int now = ++running;
      int seen = most_running;
      while (now > seen && !most_running.compare_exchange_weak(seen, now)) {
      }
      std::size_t big = largest;
      while (batch.size() > big && !largest.compare_exchange_weak(big, batch.size())) {
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      Record(batch);
      --running;
    };
    std::vector<Work> work(200);
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t) {
      threads.emplace_back([&, t] {
        for (std::size_t i = static_cast<std::size_t>(t); i < work.size(); i += 16) {
          batcher.Run(work[i], run);
        }
      });
    }
    for (auto& t : threads) t.join();
    for (const Work& w : work) EXPECT_EQ(w.runs, 1) << c.max_batch << " " << c.max_runners;
    EXPECT_LE(most_running.load(), c.max_runners) << c.max_batch << " " << c.max_runners;
    EXPECT_LE(largest.load(), c.max_batch) << c.max_batch << " " << c.max_runners;
    EXPECT_EQ(batcher.Waiting(), 0u);
  }
}

}  // namespace
