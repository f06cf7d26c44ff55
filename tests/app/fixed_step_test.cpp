// The 5 ms step accounting and the tween blend.
#include <gtest/gtest.h>

#include "app/fixed_step.h"
#include "platform/clock.h"

namespace {

// One frame: carried plus interval ms split into 5 ms steps, the rest stays and tween is rest / 5;
// for four_steps_from_23_ms, 0 + 23 gives 4 steps, 3 ms left, tween 0.6.
struct FrameCase {
  const char* name;
  int carried;        // execution_time left from earlier frames
  int interval;       // ms since the previous frame
  int steps;          // steps the frame must run
  int remainder;      // ms left afterwards
  float tween;
};

class FixedStepFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FixedStepFrames, RunsTheStepsOwedAndKeepsTheRemainder) {
  const FrameCase& c = GetParam();
  // A virtual clock makes the frame's interval exact.
  platform::UseVirtualClock(1000);
  T_FixedStepAndTween fs;
  fs.init();
  fs.execution_time = c.carried;
  platform::AdvanceClock(c.interval);
  fs.CalculateStep();
  EXPECT_EQ(fs.dt, c.interval);
  int steps = 0;
  // Counts the steps the frame owes, each Update_execTime taking one step off.
  while (fs.FrequencyNotReached() == 1) {
    ++steps;
    fs.Update_execTime();
  }
  fs.GetTween();
  EXPECT_EQ(steps, c.steps);
  EXPECT_EQ(fs.execution_time, c.remainder);
  EXPECT_FLOAT_EQ(fs.tween, c.tween);
  platform::UseRealClock();
}

// In one_second_stall, 3 carried + 1000 makes 1003 ms: all 200 steps run and 3 ms stay.
INSTANTIATE_TEST_SUITE_P(
    Frames, FixedStepFrames,
    ::testing::Values(FrameCase{"exactly_one_step", 0, 5, 1, 0, 0.0f},
                      FrameCase{"exactly_two_steps", 0, 10, 2, 0, 0.0f},
                      FrameCase{"short_frame_runs_no_step", 1, 3, 0, 4, 0.8f},
                      FrameCase{"four_steps_from_23_ms", 0, 23, 4, 3, 0.6f},
                      FrameCase{"one_second_stall", 3, 1000, 200, 3, 0.6f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FixedStep, CreateMeReplacesTheGlobalClock) {
  auto first = T_FixedStepAndTween::CreateMe();
  auto second = T_FixedStepAndTween::CreateMe();
  EXPECT_NE(first, second);
  EXPECT_EQ(FixedStep, second);
  EXPECT_EQ(second->update_time, 5);
  // Leaves no global clock behind.
  FixedStep.reset();
}

TEST(FixedStep, TweenBlendsBetweenOldAndNew) {
  T_FixedStepAndTween fs;
  fs.tween = 0.6f;
  // Old blended toward new by tween: 0 + (10 − 0) × 0.6 = 6; with tween 0 the old value, 3, comes
  // back.
  EXPECT_FLOAT_EQ(fs.GetNewTweenNumber(10, 0), 6.0f);
  fs.tween = 0.0f;
  EXPECT_FLOAT_EQ(fs.GetNewTweenNumber(10, 3), 3.0f);
}

}  // namespace
