/*
 * Keeps a millisecond debt for the fixed-step loop. CalculateStep adds the time since its last
 * call, each Update_execTime pays off one update_time, and GetTween turns what is left into the
 * blend factor that GetNewTweenNumber mixes old and new values with. init must run before the
 * first CalculateStep, or the first dt counts from clock 0.
 */
#include "app/fixed_step.h"

#include "platform/clock.h"

std::shared_ptr<T_FixedStepAndTween> FixedStep;

std::shared_ptr<T_FixedStepAndTween> T_FixedStepAndTween::CreateMe() {
  FixedStep = std::make_shared<T_FixedStepAndTween>();
  return FixedStep;
}

void T_FixedStepAndTween::CalculateStep() {
  // T still holds the previous reading here, so dt is the span since the last call or since init.
  dt = platform::MilliSecs() - T;
  T = platform::MilliSecs();
  execution_time += dt;
}

void T_FixedStepAndTween::Update_execTime() { execution_time -= update_time; }

unsigned char T_FixedStepAndTween::FrequencyNotReached() const {
  return execution_time >= update_time ? 1 : 0;
}

void T_FixedStepAndTween::init() { T = platform::MilliSecs(); }

void T_FixedStepAndTween::GetTween() {
  // With update_time 5 and 3 ms left after the step loop, tween is 3 / 5 = 0.6.
  tween = static_cast<float>(execution_time) / static_cast<float>(update_time);
}

float T_FixedStepAndTween::GetNewTweenNumber(float new_value, float old_value) const {
  return new_value * tween + old_value * (1.0f - tween);
}
