// The autoplayer: a player program that plays the real game through input
// events only (the pointer moves, the left button goes down and up, keys are
// pressed), like a person with a mouse. It reads the game's state to decide
// (positions of buttons and pieces, persons' needs and happiness, money,
// stock, prices) and never changes it directly.
//
// From the main menu it starts a level, sets the level selection's scrollers
// with their arrows (spending keys when a size above the profile's limits is
// asked for and keys are there), plays the level to its end (buying what the
// persons need when it can pay, selling what it can spare when it needs
// money, filling the invention, Build, waiting for the turn), answers the
// windows that open (the key message, the cup objective), presses Continue
// and plays the next level. After the last level it goes Back to the menu and
// clicks Quit. On a first start it answers the language question first.
//
// It is a frame driver: RunGame runs it on the virtual clock as fast as the
// machine allows, drawing every frame or only the frames of its screenshots.
// One line per finished level goes to standard output. A watchdog on game
// time stops the run with a message when nothing progresses.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/frame_driver.h"
#include "app/state_manager.h"
#include "frontend/autoplay_plan.h"

class T_Pieza;
class T_Persona;
class T_ventanaSimple;

// What the autoplayer has learnt about one hidden need: the kinds it is not.
struct AutoHiddenNote {
  std::weak_ptr<T_Pieza> need;
  unsigned not_kinds = 0;  // bit k: not kind k
};

struct AutoLevelSize {
  int persons = 3;
  int pieces = 3;
  int envy = 0;
};

// "P:N:E[,P:N:E...]" (persons:pieces:envy); nothing, with `error` set, when
// the text cannot be read.
std::optional<std::vector<AutoLevelSize>> ParseAutoSetups(const std::string& text,
                                                          std::string& error);

struct AutoplayOptions {
  int levels = 1;
  // Level sizes, cycled; empty: the sizes vary within the profile's limits.
  std::vector<AutoLevelSize> setups;
  std::string shots_dir;          // screenshots at milestones; empty: none
  std::string language = "en";    // the answer to a first start's language question
  std::uint64_t start_value = 1;  // start of the size variation
  int watchdog_ms = 60000;        // game time without progress that fails the run
  // Game time a level may take without a build or its end: a level can keep
  // changing (pieces in and out, bought and sold) and still go nowhere.
  int build_watchdog_ms = 240000;
  int max_builds_per_level = 400;
  // The good person test's offer: false declines it; true accepts it and
  // takes the test to its end (Continue, and Innocent and Guilty in turn on
  // the questions), with a screenshot of every screen when shots are on.
  bool good_person_test = false;
  // The tutorial's question: false answers No; true answers Yes and follows
  // the tutorial to its end (Continue, or now and then the scroller's right
  // arrow, on every step that asks for it; Close on the steps that wait for
  // the player), with a screenshot of every step when shots are on.
  bool tutorial = false;
  // An impatient player: presses every button the moment it appears
  // (Continue while the end-of-level numbers still count), tries the tutorial
  // scroller's arrows back and forth, and now and then leaves a level or the
  // level selection with Back (a few times in a run).
  bool impatient = false;
  std::FILE* out = stdout;   // the per-level lines
  std::FILE* warn = stderr;  // sizes that had to be lowered
};

// What the player saw at the end of one level.
struct AutoLevelResult {
  int level = 0;
  int persons = 0, pieces = 0, envy = 0;
  int turns = 0;
  int bonus = 0;    // the end-of-level total
  int score = 0;    // the new score
  int game_ms = 0;  // from the level's start to its end
};

class T_AutoPlayer : public T_FrameDriver {
 public:
  explicit T_AutoPlayer(AutoplayOptions options);

  bool BeforeFrame() override;
  bool DrawThisFrame() override {
    return DrawnFrame(draw_every_, frame_) || !pending_shot_.empty();
  }
  bool AfterDraw() override;
  int NextFrameMillis() override { return SixtyHertzFrameMillis(frame_); }
  void AtLoopEnd() override;
  const std::string& Error() const override { return error_; }
  // The watchdog and an unfinished run end with this status.
  int FailureStatus() const override { return 3; }

  // Draws one frame in `every` (1: all, 0: only the frames of screenshots).
  void SetDrawEvery(int every) { draw_every_ = every; }
  const std::vector<AutoLevelResult>& Results() const { return results_; }
  bool QuitClicked() const { return quit_clicked_; }

 private:
  // What a player does next, read from the game's state.
  void Decide();
  // A new screen: what was noted about the previous one is forgotten.
  void EnterScreen(const GameStatePtr& state);
  void OnMenu();
  void OnLevelSelect();
  void OnGameplay();
  void OnEndOfLevel();
  // Closes or answers an open window; true when it acted or must wait.
  bool AnswerWindows();
  // A first start asks for the language: the wanted one, then Close.
  bool AnswerLanguage();
  // The good person test's offer and screens; true when it acted.
  bool AnswerGoodPersonTest();
  // The tutorial's question and steps; true when it acted.
  bool AnswerTutorial();
  // Clicks the window's first button (Close, Continue), or waits for it.
  void PressFirstButton(const T_ventanaSimple& window);
  // What the impatient player does before anything else; true when it acted.
  bool ImpatientMove();
  // A whim from 0 to n - 1, from the run's start value.
  int Whim(int n);
  // The level's line and its screenshot, once per level; `score` is the
  // player's score once the count is done.
  void RecordLevel(int score);
  // The step numbers never seen, as "18, 19"; empty when every one was.
  std::string MissedTutorialSteps() const;
  // One click or key press of the turn being prepared; false when the
  // invention is ready to be built.
  bool PrepareBuild();
  void PlanTurn();
  AutoLevelSize WantedSize(int level) const;

  void Click(float x, float y);
  void PressKey(int key);
  void Wait(int ms);
  void Shot(const std::string& what);
  bool InputBusy();
  std::uint64_t Fingerprint() const;
  std::string Where() const;
  void Fail(const std::string& why);

  AutoplayOptions options_;
  int draw_every_ = 1;
  long frame_ = 0;
  std::string error_;
  int now_ = 0;

  // The click or key press in progress.
  struct Input {
    bool active = false;
    int key = -1;  // platform::input::Key as int; -1: the left mouse button
    bool released = false;
    int release_at = 0;
    int settle_until = 0;
  } input_;
  int wait_until_ = 0;

  std::string pending_shot_;
  int shot_number_ = 0;

  // The watchdog.
  std::uint64_t last_fingerprint_ = 0;
  int last_progress_ = 0;
  int builds_seen_ = -1;     // builds of the level when last counted
  int last_build_seen_ = 0;  // when the level last built (or started, or ended)

  // Where the run is.
  const void* state_ = nullptr;  // the active game state last seen
  int state_since_ = 0;
  bool menu_shot_ = false;
  bool quit_clicked_ = false;
  bool language_clicked_ = false;
  int levels_done_ = 0;
  int gpt_screens_ = 0;  // good person test screens seen
  int gpt_answers_ = 0;  // questions answered (Innocent and Guilty in turn)
  // The windows last looked at are held weakly: a window opened after one
  // has closed can take its address, and must still count as new.
  std::weak_ptr<const void> gpt_shot_;       // the test window last photographed
  bool gpt_offered_ = false;                 // the offer came
  bool gpt_done_ = false;                    // the test was taken to its end
  std::weak_ptr<const void> tutorial_seen_;  // the tutorial window last looked at
  bool tutorial_accepted_ = false;
  bool tutorial_done_ = false;         // the tutorial ended
  int tutorial_steps_ = 0;             // step windows seen
  std::set<int> tutorial_seen_steps_;  // the step numbers whose window was seen
  // The impatient player.
  std::uint64_t whim_ = 0;
  int backs_left_ = 4;           // Back presses still allowed in this run
  bool early_continue_ = false;  // Continue pressed during this level's count
  std::vector<AutoLevelResult> results_;

  // The level selection.
  bool size_chosen_ = false;
  AutoLevelSize want_{};
  bool select_shot_ = false;

  // The level.
  int level_start_ = 0;
  int level_end_ = -1;
  int builds_ = 0;
  bool build_pending_ = false;
  int build_clicked_at_ = 0;
  int play_shot_at_ = -1;
  bool turn_planned_ = false;
  autoplay::Counts build_{};
  autoplay::Counts sell_{};
  bool debt_ = false;
  bool enter_pressed_ = false;
  bool result_recorded_ = false;

  // What the last build offered and what each person showed then, to learn
  // from its matches which kinds the hidden needs are not.
  struct SeenPerson {
    std::weak_ptr<T_Persona> person;
    autoplay::Counts visible{};
    std::vector<std::weak_ptr<T_Pieza>> hidden;
    bool full = false;
  };
  void NoteBuild();
  void LearnFromLastBuild();
  bool last_build_valid_ = false;
  autoplay::Counts last_build_{};
  std::vector<SeenPerson> last_seen_;
  std::vector<AutoHiddenNote> notes_;
};
