// Millisecond timers, polled by their owners during update steps.
#pragma once

#include <memory>
#include <vector>

class T_Timer {
 public:
  unsigned char Active = 0;
  int LastTick = 0;
  int Frequency = 0;
  unsigned char Tick = 0;
  int ActivationTime = 0;

  // A timer appended to TimerList, started when `activate` is non-zero.
  static std::shared_ptr<T_Timer> CreateMe(int freq, int activate);

  // Ticks when strictly more than Frequency ms passed since the last tick.
  void Update();
  // 1 once per tick.
  unsigned char HasTicked();
  void Activate();
  void DeActivate();
  void SetFreq(int f);
  int GetTimeSinceLastTick() const;
};

// Timers advanced once per fixed step by the level-selection and gameplay states.
class T_TimerList {
 public:
  void Add(std::shared_ptr<T_Timer> t) { timers_.push_back(std::move(t)); }
  void Remove(const std::shared_ptr<T_Timer>& t);
  void Clear() { timers_.clear(); }
  size_t Count() const { return timers_.size(); }
  bool Contains(const std::shared_ptr<T_Timer>& t) const;
  // Update() on every timer. Timers call nothing when they tick (owners poll
  // them), so no timer is created or removed during this walk.
  void UpdateAll();

 private:
  std::vector<std::shared_ptr<T_Timer>> timers_;
};

extern T_TimerList TimerList;
