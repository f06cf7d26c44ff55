// The 5 ms step clock: how many fixed steps a frame owes, and the tween factor
// that blends drawing between the values before and after the last step.
#pragma once

#include <memory>

class T_FixedStepAndTween {
 public:
  int UPDATE_FREQUENCY = 200;
  int update_time = 1000 / 200;
  int T = 0;
  int dt = 0;
  int execution_time = 0;
  float tween = 0.0f;

  static std::shared_ptr<T_FixedStepAndTween> CreateMe();

  // Reads the clock and adds the time since the previous frame to the steps owed.
  void CalculateStep();
  // One step consumed.
  void Update_execTime();
  // 1 while another step is due (the name is historical).
  unsigned char FrequencyNotReached() const;
  // Starts counting from now; called right before the loop starts.
  void init();
  void GetTween();
  float GetNewTweenNumber(float new_value, float old_value) const;
};

extern std::shared_ptr<T_FixedStepAndTween> FixedStep;
