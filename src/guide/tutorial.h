// The tutorial: a fixed sequence of steps that runs on top of the real game
// while a new player plays the first two levels. Each step shows an
// explanation window and, where useful, help arrows pointing at the screen.
// The player moves on with the window's Continue button or with the step
// scroller in the bottom-right corner (a left and a right arrow around
// "current / total"). Some steps cannot be skipped: they wait for the player
// to do what they explain (Build, finish the level, leave the end-of-level
// screen, start the next level), and the game's hooks move the tutorial on
// when that happens (InstallTutorial).
//
// The pieces:
//   T_Tutorial                the controller: the ordered steps and the index
//                             of the current one; one is current at a time;
//   T_Tutorial_Step           one step; Activate builds its window and arrows,
//                             DeActivate removes them (tutorial_script.h has
//                             the 46 steps);
//   T_Tutorial_Loader_Base    creates the steps into a fresh controller;
//   T_TutCreation_interface   remembers the loader until the player accepts;
//   T_Tutorial_Step_Scroller  the step counter with its two arrows; it lives
//                             in the shared objects, across game states.
//
// The question comes at the start of a level while the profile's
// byte_Tutorial is 1 and the player has no tutorial; Yes loads the steps,
// opens step 1 and shows the scroller. The flag stays 1 while the tutorial
// runs, so a player who quits in the middle is asked again after a restart;
// No and the tutorial's end clear it.
//
// A tutorial belongs to the player who accepted it. When another player
// takes over, it is put aside (with its step) until its player comes back;
// the new player gets their own question.
//
// Every screen the tutorial passes through shows the step that belongs to
// it, whatever step the tutorial was on when the screen opened, so the
// tutorial never waits for something that cannot happen on that screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "render/object.h"
#include "text/textbox.h"
#include "ui/button.h"
#include "ui/window.h"

class T_Tutorial_Step;

class T_Tutorial : public T_Objeto {
 public:
  std::vector<std::shared_ptr<T_Tutorial_Step>> List_TutorialSteps;  // step 1 first
  int Active_Step_Index = 0;                                         // from 0
  std::string Owner;  // the player who accepted it (TutorialPlayerKey)

  // A controller at (0, 0) in ObjectList, drawing nothing, made current
  // (replacing any earlier one).
  static std::shared_ptr<T_Tutorial> createMe();
  // The current tutorial (nullptr when none runs or waits for an answer).
  static std::shared_ptr<T_Tutorial> Me();
  // Drops the current tutorial: it leaves ObjectList and is forgotten.
  static void DropCurrent();

  // Asks the current step whether its objective was clicked.
  void Update_Me() override;
  // forward 1: the current step goes and the next one starts; past the last
  // step nothing starts and the index stays on the last step. forward 0:
  // back one step (nothing before the first).
  void ChangeTutorialStep(unsigned char forward);
  void StepObjectiveReached();
  // The current step's Activate.
  void StartStep();
  // The current step, or nullptr before the steps are loaded.
  std::shared_ptr<T_Tutorial_Step> Current() const;
};

class T_Tutorial_Step : public std::enable_shared_from_this<T_Tutorial_Step> {
 public:
  virtual ~T_Tutorial_Step() = default;

  std::weak_ptr<T_Tutorial> Parent;
  int StepNumber = 0;  // not used
  std::string StepTitle;
  std::vector<ObjetoPtr> ObjetosCreados;   // windows and arrows while active
  unsigned char hasObjetives = 0;          // 1: waits for a click on a pointer objective
  unsigned char Allow_Forward_scroll = 1;  // 0: the scroller's right arrow does nothing

  // Stores both and appends the step to the tutorial's list.
  void Init(const std::string& titleKey, const std::shared_ptr<T_Tutorial>& tutorial);
  // Builds the step's window and arrows; each step defines it.
  virtual void Activate() {}
  // Removes everything the step created. Objects a state change already
  // took out of ObjectList are simply forgotten.
  void DeActivate();
  // When the pointer's last clicked object is an objective:
  // WhenObjectiveReached.
  void ObjectiveReached();
  virtual void WhenObjectiveReached() {}
};

class T_Tutorial_Loader_Base {
 public:
  virtual ~T_Tutorial_Loader_Base() = default;
  // A loader with a fresh current tutorial.
  static std::shared_ptr<T_Tutorial_Loader_Base> CreateMe();
  // The base has no steps; it writes a trace line.
  virtual void Load_Steps();
};

class T_TutCreation_interface {
 public:
  std::shared_ptr<T_Tutorial_Loader_Base> TutToCreate;
  static std::shared_ptr<T_TutCreation_interface> CreateMe(
      const std::shared_ptr<T_Tutorial_Loader_Base>& loader);
  static std::shared_ptr<T_TutCreation_interface> Me();
  static void ForgetCurrent();
};

class T_Tutorial_Step_Scroller;

class T_Boton_NextStep : public T_Boton {
 public:
  std::weak_ptr<T_Tutorial_Step_Scroller> Parent;
  unsigned char whenclicked() override;
  unsigned char WhenReleased() override;
};

class T_Boton_PrevStep : public T_Boton {
 public:
  std::weak_ptr<T_Tutorial_Step_Scroller> Parent;
  unsigned char whenclicked() override;
  // Back one step, except on the first step of a new screen
  // (TutorialRefusesBack).
  unsigned char WhenReleased() override;
};

class T_Tutorial_Step_Scroller : public T_Objeto {
 public:
  std::string Image_Path_Arrows = "arrow1.PNG";
  std::string Image_Path_Background = "tut_bkgrn1.png";
  TextBoxPtr Number_Actual;
  TextBoxPtr Number_Total;
  std::shared_ptr<T_Boton_PrevStep> Arrow_Left;
  std::shared_ptr<T_Boton_NextStep> Arrow_Right;
  float Dist_Buttons = 20.0f;

  // Removes both numbers, both arrows and the scroller.
  void DeleteMe() override;
  static std::shared_ptr<T_Tutorial_Step_Scroller> createme(float x, float y);
  void Set_ImagePaths(const std::string& arrows, const std::string& background);
  // The background, the arrows either side of the numbers, the numbers.
  void Load_Appearance();
  // Forward, when the current step allows it.
  void Next_step();
  void Previous_Step();
  // Shows the current step's number.
  void Update_StepActual();
  // Puts the scroller and its parts back on top, just under the pointer.
  void Relocate_inList();
  // Shows the end-of-level steps that waited for a won cup's or an earned
  // key's window, once it is answered.
  void Update_Me() override;
};

// Indices at which the scroller's left arrow does nothing: the first step of
// the end-of-level screen (19), of the level selection (38) and of the second
// level (43). There is no going back across a change of screen: the steps
// before it wait for an event that has passed (step 18 would wait for a level
// end that already came, leaving the player on that screen for good).
bool TutorialRefusesBack(int index);

// The current player's identity as the tutorial keeps it ("" without one).
std::string TutorialPlayerKey();
// Whether the current player has a tutorial running (on screen or put aside
// while another player played).
bool TutorialRunsForCurrentPlayer();
// Whether the tutorial's current step holds the end-of-level Continue (the
// end-of-level explanations) or the level selection's Start button (its
// explanations).
bool TutorialHoldsEndContinue();
bool TutorialHoldsStart();

// What a level start does for the tutorial: the question while the profile
// asks for it and no tutorial exists; otherwise the running tutorial moves on
// to the second level's steps, or shows its current step again.
void TutorialAtLevelStart();
// Opens the question "Would you like to learn how to play?".
void AskForTutorial();
// The current player's running step (from 0), or -1 when none runs.
int RunningTutorialStep();
// A tutorial for the current player, loaded and standing on `step` (a
// replay's level that started in the middle of one); the level's start then
// shows the step as it did.
void ResumeTutorialAt(int step);
// The question while it is open, or nullptr.
std::shared_ptr<T_Ventana_YesNo_Check> OpenTutorialQuestion();
// The current step's explanation window while it is open, or nullptr.
std::shared_ptr<T_Ventana_Default> OpenTutorialStepWindow();
// Connects the tutorial to the game: the window buttons, the level start,
// Back, the first build, the end-of-level screen and the level selection.
// The program calls it once at start-up.
void InstallTutorial();
// Forgets the tutorial, its loader and scroller (the hooks are emptied with
// all the others).
void ResetTutorial();
