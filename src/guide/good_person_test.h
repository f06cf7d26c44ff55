// The good person test: an optional sequence of 23 text screens about
// everyday moral dilemmas, shown one at a time in a large window
// (gpt_window.h). Screens 1 and 2 introduce it, screens 3 to 12 each ask a
// question answered Guilty or Innocent, screens 13 to 23 conclude. No answer
// is recorded: either answer simply moves on to the next screen.
//
// The pieces, as in the tutorial:
//   T_GPT                    the controller: the ordered steps and the
//                            current one; one controller is current at a time;
//   T_GPT_Step, _1 … _23     one step per screen; a step opens its window
//                            when activated and removes it when deactivated;
//   T_GPT_Loader             creates the 23 steps into the current controller;
//   T_GPTcreation_interface  remembers the loader until the player accepts.
//
// Every start of the main menu prepares a fresh controller without steps
// (PrepareGoodPersonTest). The level selection offers the test once
// (gpt_offer.h); Yes, or the options window's button, runs
// StartGoodPersonTest: the steps are loaded and the current screen opens.
//
// A controller that already has its steps never loads a second set, so
// starting the test twice in one visit of the menu resumes it instead of
// doubling the sequence.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "render/object.h"

class T_GPT_Step;

class T_GPT : public T_Objeto {
 public:
  static constexpr int kSteps = 23;

  std::vector<std::shared_ptr<T_GPT_Step>> List_GPTSteps;  // in order
  int Active_Step_Index = 0;                               // the current step, from 0

  // A controller inserted into ObjectList at (0, 0), made current. It has no
  // picture and draws nothing.
  static std::shared_ptr<T_GPT> createMe();
  // The current controller (nullptr when none).
  static std::shared_ptr<T_GPT> Me();
  static void ForgetCurrent();

  // forward 1: the current screen closes and the next one opens; after the
  // last screen none opens and the index stays on the last step (the test is
  // over). forward 0: back one screen (nothing on the first).
  void ChangeGPTStep(unsigned char forward);
  // The current screen closes and the first one opens.
  void RestartFromFirst();
  // Opens the current step's screen (closing it first if it is open, so that
  // only one screen exists at a time).
  void StartStep();
  // Opens the test where the player left it; once it has been taken to its
  // end, it starts again from the first screen.
  void Resume();
  // True after the last screen was left forwards (until the test restarts).
  bool Finished() const { return finished_; }

  void Update_Me() override {}
  void InsertSteps() {}

 private:
  std::shared_ptr<T_GPT_Step> Current() const;
  bool finished_ = false;
};

class T_GPT_Step : public std::enable_shared_from_this<T_GPT_Step> {
 public:
  virtual ~T_GPT_Step() = default;

  std::weak_ptr<T_GPT> Parent;
  int StepNumber = 0;                     // not used
  std::string StepTitle;                  // locale key of the window title
  std::vector<ObjetoPtr> ObjetosCreados;  // what the step created (its window)

  // Stores both and appends the step to the controller's list.
  void Init(const std::string& titleKey, const std::shared_ptr<T_GPT>& gpt);
  // Opens the step's window; each numbered step defines it.
  virtual void Activate() {}
  // Removes everything the step created.
  void Deactivate();

  // 1 to 23, for the numbered steps.
  virtual int Number() const { return 0; }
  // Screens 3 to 12 ask a question.
  static bool AsksQuestion(int number) { return number >= 3 && number <= 12; }
  static std::string TitleKey(int number);  // "GPT_step_N_Title"
  static std::string TextKey(int number);   // "GPT_step_N_Text"

 protected:
  // The step's window at the screen centre: question buttons for screens 3 to
  // 12, the title from StepTitle, the text of screen `number`.
  void OpenWindow(int number);
};

// The step of screen N (1 to 23).
template <int N>
class T_GPT_Step_N : public T_GPT_Step {
  static_assert(N >= 1 && N <= T_GPT::kSteps);

 public:
  // A step with the title key, appended to the current controller.
  static std::shared_ptr<T_GPT_Step_N> createme(const std::string& titleKey) {
    auto step = std::make_shared<T_GPT_Step_N>();
    step->Init(titleKey, T_GPT::Me());
    return step;
  }
  void Activate() override { OpenWindow(N); }
  int Number() const override { return N; }
};

using T_GPT_Step_1 = T_GPT_Step_N<1>;
using T_GPT_Step_2 = T_GPT_Step_N<2>;
using T_GPT_Step_3 = T_GPT_Step_N<3>;
using T_GPT_Step_4 = T_GPT_Step_N<4>;
using T_GPT_Step_5 = T_GPT_Step_N<5>;
using T_GPT_Step_6 = T_GPT_Step_N<6>;
using T_GPT_Step_7 = T_GPT_Step_N<7>;
using T_GPT_Step_8 = T_GPT_Step_N<8>;
using T_GPT_Step_9 = T_GPT_Step_N<9>;
using T_GPT_Step_10 = T_GPT_Step_N<10>;
using T_GPT_Step_11 = T_GPT_Step_N<11>;
using T_GPT_Step_12 = T_GPT_Step_N<12>;
using T_GPT_Step_13 = T_GPT_Step_N<13>;
using T_GPT_Step_14 = T_GPT_Step_N<14>;
using T_GPT_Step_15 = T_GPT_Step_N<15>;
using T_GPT_Step_16 = T_GPT_Step_N<16>;
using T_GPT_Step_17 = T_GPT_Step_N<17>;
using T_GPT_Step_18 = T_GPT_Step_N<18>;
using T_GPT_Step_19 = T_GPT_Step_N<19>;
using T_GPT_Step_20 = T_GPT_Step_N<20>;
using T_GPT_Step_21 = T_GPT_Step_N<21>;
using T_GPT_Step_22 = T_GPT_Step_N<22>;
using T_GPT_Step_23 = T_GPT_Step_N<23>;

// Loaders: creating one always creates a fresh, empty, current controller.
class T_GPT_Loader_Base {
 public:
  virtual ~T_GPT_Loader_Base() = default;
  static std::shared_ptr<T_GPT_Loader_Base> CreateMe();
  // The base has no steps to give; it writes a trace line.
  virtual void Load_Steps();
};

class T_GPT_Loader : public T_GPT_Loader_Base {
 public:
  static std::shared_ptr<T_GPT_Loader> CreateMe();
  // The 23 steps, in order, into the current controller, unless it already
  // has its steps.
  void Load_Steps() override;
};

// Remembers the loader to run when the player accepts the test.
class T_GPTcreation_interface {
 public:
  std::shared_ptr<T_GPT_Loader_Base> TutToCreate;
  static std::shared_ptr<T_GPTcreation_interface> CreateMe(
      const std::shared_ptr<T_GPT_Loader_Base>& loader);
  static std::shared_ptr<T_GPTcreation_interface> Me();
  static void ForgetCurrent();
};

// What the main menu does at every start: a new loader with a fresh
// controller, registered with a new creation interface.
void PrepareGoodPersonTest();
// What accepting the test does (the offer's Yes, the options window's
// button): the steps are loaded and the test opens where the player left it.
// Prepares the test first when nothing has (a screen reached without the
// menu).
void StartGoodPersonTest();
// Connects the test to the level selection's offer and to the options
// window's button. The program calls it once at start-up.
void InstallGoodPersonTest();
// Forgets the controller, the creation interface and the open windows.
void ResetGoodPersonTest();
