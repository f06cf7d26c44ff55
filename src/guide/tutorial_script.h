// The tutorial's 46 steps: what each one shows and what moves it on. They
// follow the player through four screens: the first level (steps 1 to 18),
// its end-of-level screen (19 to 37), the level selection (38 to 42) and the
// second level (43 to 46).
//
// Every step opens a window: with Continue (the tutorial moves on), with
// Close (the step waits for the player to do what it explains: Build on 17,
// finish the level on 18, leave the end-of-level screen on 37, start the next
// level on 42), and on steps 16 and 39 a second window beside it with a
// picture of the game. Help arrows point at the market, the persons, the
// end-of-level numbers and the level selection's rows, placed where their
// targets stand when the step starts. Steps 19 to 36 hold the end-of-level
// Continue button and steps 38 to 41 the level selection's Start button, so
// the explanations come before the screen is left.
//
// The texts are locale keys: "Tut_step_N_Title" and "Tut_step_N".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "guide/tutorial.h"
#include "ui/window.h"

inline constexpr int kTutorialSteps = 46;
// Indices (from 0) at which the game's events move the tutorial on.
inline constexpr int kTutorialWaitsForBuild = 16;        // step 17
inline constexpr int kTutorialWaitsForLevelEnd = 17;     // step 18
inline constexpr int kTutorialFirstEndOfLevelStep = 18;  // step 19
inline constexpr int kTutorialWaitsForLevelSelect = 36;  // step 37
inline constexpr int kTutorialWaitsForSecondLevel = 41;  // step 42

std::string TutorialTitleKey(int step);  // "Tut_step_N_Title"
std::string TutorialTextKey(int step);   // "Tut_step_N"

// The windows of step n (1 to 46) as the step opens them, texts and all:
// the explanation first, then the picture window of steps 16 and 39.
std::vector<std::shared_ptr<T_Ventana_Default>> OpenTutorialStepWindows(int step);
// The caption keys of step n's help arrows (empty strings for arrows without
// a caption).
std::vector<std::string> TutorialArrowCaptions(int step);

// Whether step n (1 to 46) holds the end-of-level Continue, or the level
// selection's Start button, while it is the current step.
bool TutorialStepHoldsEndContinue(int step);
bool TutorialStepHoldsStart(int step);

// Builds the screen of step n: its windows, its help arrows, its locks.
void ActivateTutorialStep(T_Tutorial_Step& step, int n);

// The step of number N.
template <int N>
class T_Tutorial_Step_N : public T_Tutorial_Step {
  static_assert(N >= 1 && N <= kTutorialSteps);

 public:
  // A step with the title key, appended to the current tutorial. The steps
  // that wait for the player do not let the scroller's right arrow past them.
  static std::shared_ptr<T_Tutorial_Step_N> createme(const std::string& titleKey) {
    auto step = std::make_shared<T_Tutorial_Step_N>();
    if (N == 17 || N == 18 || N == 19 || N == 37 || N == 38 || N == 42) {
      step->Allow_Forward_scroll = 0;
    }
    step->Init(titleKey, T_Tutorial::Me());
    return step;
  }
  void Activate() override { ActivateTutorialStep(*this, N); }
};

class T_Tutorial_Loader : public T_Tutorial_Loader_Base {
 public:
  // A loader with a fresh current tutorial.
  static std::shared_ptr<T_Tutorial_Loader> CreateMe();
  // The 46 steps, in order, into the current tutorial.
  void Load_Steps() override;
};
