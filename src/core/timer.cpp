/*
 * Timers are polled. UpdateAll, run from their owners' update steps, sets Tick when a period has
 * passed, and HasTicked consumes that tick. CreateMe adds each new timer to the global TimerList
 * before setting it up, so the timer is updated from its first step.
 */
#include "core/timer.h"

#include <algorithm>

#include "platform/clock.h"

T_TimerList TimerList;

std::shared_ptr<T_Timer> T_Timer::CreateMe(int freq, int activate) {
  auto t = std::make_shared<T_Timer>();
  TimerList.Add(t);
  t->Frequency = freq;
  if (activate != 0) {
    t->Activate();
  } else {
    t->DeActivate();
  }
  return t;
}

void T_Timer::Update() {
  // Frequency 100 started at 1000: nothing at 1100, a tick at 1101, the next after 1201. A long
  // pause still gives only one tick.
  if (Active == 1 && LastTick + Frequency < platform::MilliSecs()) {
    Tick = 1;
    // The next period counts from when the tick was seen, not from when it was due.
    LastTick = platform::MilliSecs();
  }
}

unsigned char T_Timer::HasTicked() {
  if (Tick == 1) {
    Tick = 0;
    return 1;
  }
  return 0;
}

void T_Timer::Activate() {
  Active = 1;
  // Activation restarts the period and drops a pending tick.
  LastTick = platform::MilliSecs();
  Tick = 0;
  ActivationTime = LastTick;
}

void T_Timer::DeActivate() { Active = 0; }

void T_Timer::SetFreq(int f) { Frequency = f; }

int T_Timer::GetTimeSinceLastTick() const { return platform::MilliSecs() - LastTick; }

void T_TimerList::Remove(const std::shared_ptr<T_Timer>& t) {
  // Removes every copy of the pointer.
  timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end());
}

bool T_TimerList::Contains(const std::shared_ptr<T_Timer>& t) const {
  return std::find(timers_.begin(), timers_.end(), t) != timers_.end();
}

void T_TimerList::UpdateAll() {
  // Update() only reads the clock, so the list cannot change during the walk.
  for (const auto& t : timers_) t->Update();
}
