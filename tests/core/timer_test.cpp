// Timers on the virtual clock.
#include "core/timer.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TimerList.Clear();
    platform::UseVirtualClock(100);
  }
  void TearDown() override {
    TimerList.Clear();
    platform::UseRealClock();
  }
  // Advances the clock one 5 ms step at a time, updating every timer.
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      platform::AdvanceClock(5);
      TimerList.UpdateAll();
    }
  }
};

TEST_F(TimerTest, TicksOnTheFirstStepStrictlyPastItsPeriod) {
  auto t = T_Timer::CreateMe(10, 1);
  EXPECT_TRUE(TimerList.Contains(t));
  Steps(2);  // exactly 10 ms: not yet
  EXPECT_EQ(t->HasTicked(), 0);
  Steps(1);  // 15 ms
  EXPECT_EQ(t->HasTicked(), 1);
  EXPECT_EQ(t->HasTicked(), 0);  // consumed once
  EXPECT_EQ(t->LastTick, 115);   // the next period starts at the tick step
}

TEST_F(TimerTest, ZeroFrequencyTicksWheneverTheClockMoved) {
  auto t = T_Timer::CreateMe(0, 1);
  TimerList.UpdateAll();  // clock has not moved
  EXPECT_EQ(t->HasTicked(), 0);
  for (int i = 0; i < 3; ++i) {
    Steps(1);
    EXPECT_EQ(t->HasTicked(), 1);
  }
}

TEST_F(TimerTest, InactiveTimerWaitsForActivateWhichRestartsThePeriod) {
  auto t = T_Timer::CreateMe(10, 0);
  Steps(10);
  EXPECT_EQ(t->HasTicked(), 0);
  t->Activate();
  EXPECT_EQ(t->ActivationTime, platform::MilliSecs());
  Steps(2);
  EXPECT_EQ(t->HasTicked(), 0);
  Steps(1);
  EXPECT_EQ(t->HasTicked(), 1);
  t->DeActivate();
  Steps(10);
  EXPECT_EQ(t->HasTicked(), 0);
}

TEST_F(TimerTest, RemovedTimerStopsTickingButStillMeasures) {
  auto t = T_Timer::CreateMe(10, 1);
  TimerList.Remove(t);
  Steps(6);
  EXPECT_EQ(t->HasTicked(), 0);
  EXPECT_EQ(t->GetTimeSinceLastTick(), 30);
}

TEST_F(TimerTest, TimersCreatedDuringAnUpdateDoNotDisturbIt) {
  auto t = T_Timer::CreateMe(0, 1);
  struct Spawner {
    static void Go() { T_Timer::CreateMe(0, 1); }
  };
  Steps(1);
  if (t->HasTicked()) Spawner::Go();
  EXPECT_EQ(TimerList.Count(), 2u);
}

}  // namespace
