// Gathers work that arrives from many threads at once and runs it in
// batches. A thread hands in its item and returns once a batch holding it
// has run. While fewer than `max_runners` batches run, a thread with an item
// waiting runs a batch itself, of everything waiting (at most `max_batch`,
// first come first), so a lone item runs at once; while that many run,
// items wait and the next batch takes them all. The busier the service, the
// larger the batches, and no item waits for a timer.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

template <typename Item>
class Batcher {
 public:
  Batcher(std::size_t max_batch, int max_runners)
      : max_batch_(max_batch < 1 ? 1 : max_batch),
        max_runners_(max_runners < 1 ? 1 : max_runners) {}

  // Runs `item` in some batch: run(items) is called, on this thread or on
  // another one, with a batch that holds it; it must not throw.
  template <typename RunBatch>
  void Run(Item& item, RunBatch&& run) {
    Entry me{&item, false};
    std::unique_lock lock(mutex_);
    waiting_.push_back(&me);
    while (!me.done) {
      if (runners_ >= max_runners_ || waiting_.empty()) {
        ran_.wait(lock);
        continue;
      }
      std::vector<Entry*> taken;
      while (!waiting_.empty() && taken.size() < max_batch_) {
        taken.push_back(waiting_.front());
        waiting_.pop_front();
      }
      ++runners_;
      lock.unlock();
      std::vector<Item*> items;
      items.reserve(taken.size());
      for (Entry* e : taken) items.push_back(e->item);
      run(items);
      lock.lock();
      --runners_;
      for (Entry* e : taken) e->done = true;
      ran_.notify_all();
    }
  }

  // How many items wait for a batch now.
  std::size_t Waiting() {
    std::lock_guard lock(mutex_);
    return waiting_.size();
  }

 private:
  struct Entry {
    Item* item;
    bool done;
  };
  const std::size_t max_batch_;
  const int max_runners_;
  std::mutex mutex_;
  std::condition_variable ran_;
  std::deque<Entry*> waiting_;
  int runners_ = 0;
};
