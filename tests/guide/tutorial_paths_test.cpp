// Every way a player can leave or touch a screen while a tutorial step is on
// it: Continue during the end-of-level count, a cup chosen while the
// explanations hold Continue, Back from a level or from the level selection,
// Start while the selection is explained, a level finished on any step. Each
// must end on a screen that shows the step belonging to it (or the tutorial's
// end), never on a step that waits for something that cannot happen there.
// And the tutorial belongs to the player who accepted it.
#include <memory>
#include <string>

#include "game/achievements.h"
#include "guide/good_person_test.h"
#include "guide/gpt_offer.h"
#include "guide/tutorial_fixture.h"
#include "profile/active_profile.h"

namespace {

enum class Screen { Level, Counting, EndOfLevel, CupWindow, LevelSelect, Menu, Over };

const char* Name(Screen s) {
  switch (s) {
    case Screen::Level:
      return "level";
    case Screen::Counting:
      return "counting";
    case Screen::EndOfLevel:
      return "end_of_level";
    case Screen::CupWindow:
      return "cup_window";
    case Screen::LevelSelect:
      return "level_selection";
    case Screen::Menu:
      return "menu";
    case Screen::Over:
      return "over";
  }
  return "";
}

enum class Action {
  Continue,            // the end-of-level Continue, as soon as it is there
  ChooseCup,           // the cup window's first cup
  Back,                // the Back button of the level or of the level selection
  BackAndStart,        // Back from a level, then Start at once
  MenuAndStart,        // Back from the level selection, then Start in the menu
  Start,               // the level selection's Start
  FinishLevel,         // the level's last build and its count
  ArrowsBackAndForth,  // the scroller's left arrow three times, the right one three times
};

const char* Name(Action a) {
  switch (a) {
    case Action::Continue:
      return "continue";
    case Action::ChooseCup:
      return "choose_cup";
    case Action::Back:
      return "back";
    case Action::BackAndStart:
      return "back_and_start";
    case Action::MenuAndStart:
      return "menu_and_start";
    case Action::Start:
      return "start";
    case Action::FinishLevel:
      return "finish_level";
    case Action::ArrowsBackAndForth:
      return "arrows";
  }
  return "";
}

struct PathCase {
  int step;       // the step the tutorial is on
  Screen screen;  // where the player is
  Action action;
  int then_step;  // 0: the tutorial is over
  Screen then_screen;
};

class TutorialPathTest : public TutorialTest, public ::testing::WithParamInterface<PathCase> {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    InstallAchievements();
  }

  Screen Where() const {
    if (Menu()) return Screen::Menu;
    if (LevelSelect()) return Screen::LevelSelect;
    if (!Level()) return Screen::Over;
    auto end = T_PantallaEndLevel::Me();
    if (!end) return Screen::Level;
    if (!CupWindowButtons().empty()) return Screen::CupWindow;
    return end->SequenceFinished ? Screen::EndOfLevel : Screen::Counting;
  }

  // The first level's end with its numbers shown and the tutorial on step
  // 19, or, when the total wins a cup, on step 18 with the cup window open
  // (the end-of-level steps wait for it).
  void ToEndOfLevel(bool cup) {
    JumpTo(18);
    if (cup) CurrentProfile->NextObjective = 1;
    FinishLevel();
    if (auto key = OpenKeyMessage.lock()) Click(key->MyButtons.at(0));
    ASSERT_EQ(StepNow(), cup ? 18 : 19);
  }

  void Reach(int step, Screen screen) {
    StartFirstLevel();
    Accept();
    switch (screen) {
      case Screen::Level:
        JumpTo(step);
        break;
      case Screen::Counting:
        JumpTo(step);
        OneBuildFromTheEnd();
        Click(InventoActual->BotonBuild);
        // Continue comes with the total, before the count has ended.
        RunUntil([] { return T_Boton_Terminar_Nivel::Me() != nullptr; });
        ASSERT_EQ(T_PantallaEndLevel::Me()->SequenceFinished, 0);
        break;
      case Screen::EndOfLevel:
      case Screen::CupWindow:
        ToEndOfLevel(screen == Screen::CupWindow);
        if (step != StepNow()) JumpTo(step);
        ASSERT_EQ(Where(), screen);
        break;
      case Screen::LevelSelect:
        ToEndOfLevel(false);
        JumpTo(37);
        Click(T_Boton_Terminar_Nivel::Me());
        ASSERT_EQ(Where(), Screen::LevelSelect);
        JumpTo(step);
        break;
      case Screen::Menu:
      case Screen::Over:
        FAIL() << "not a starting screen";
    }
  }

  void Do(Action action) {
    switch (action) {
      case Action::Continue:
        Click(T_Boton_Terminar_Nivel::Me());
        break;
      case Action::ChooseCup:
        ASSERT_FALSE(CupWindowButtons().empty());
        Click(CupWindowButtons().front());
        break;
      case Action::Back:
        Click(T_Boton_StateAnterior::Me());
        break;
      case Action::BackAndStart:
        Click(T_Boton_StateAnterior::Me());
        ASSERT_TRUE(LevelSelect());
        Click(LevelSelect()->Boton_EmpezarNivel);
        break;
      case Action::MenuAndStart:
        Click(T_Boton_StateAnterior::Me());
        ASSERT_TRUE(Menu());
        Click(Menu()->TBoton_Start);
        break;
      case Action::Start:
        Click(LevelSelect()->Boton_EmpezarNivel);
        break;
      case Action::FinishLevel:
        FinishLevel();
        break;
      case Action::ArrowsBackAndForth:
        for (int i = 0; i < 3; ++i) Left();
        for (int i = 0; i < 3; ++i) Right();
        break;
    }
  }
};

TEST_P(TutorialPathTest, EveryScreenShowsAStepOfItsOwn) {
  const PathCase& c = GetParam();
  Reach(c.step, c.screen);
  Do(c.action);
  ASSERT_EQ(Name(Where()), std::string(Name(c.then_screen)));
  EXPECT_EQ(StepNow(), c.then_step);
  if (c.then_step == 0) {
    EXPECT_FALSE(StateManager->GlobalObjetos->Tut_step_scroller);
    EXPECT_EQ(CurrentProfile->byte_Tutorial, 0);
    return;
  }
  ASSERT_TRUE(Scroller());
  EXPECT_EQ(Scroller()->Number_Actual->MyTexto, std::to_string(c.then_step));
  if (c.then_screen == Screen::Menu) return;
  EXPECT_TRUE(Scroller()->InObjectList()) << "the player can reach the steps";
  auto w = OpenTutorialStepWindow();
  ASSERT_TRUE(w) << "the step is on screen";
  EXPECT_EQ(w->MyText_Title->MyTexto, getText(TutorialTitleKey(c.then_step)));
  // What the step holds stays held whatever was pressed; what it does not
  // hold can be used.
  if (auto end = T_Boton_Terminar_Nivel::Me(); end && c.then_screen == Screen::EndOfLevel) {
    EXPECT_EQ(end->CanBeUsed(), !TutorialStepHoldsEndContinue(c.then_step));
    if (!end->CanBeUsed()) {
      Click(end);
      EXPECT_EQ(Where(), Screen::EndOfLevel) << "a held Continue does not leave";
    }
  }
  if (c.then_screen == Screen::LevelSelect) {
    EXPECT_EQ(LevelSelect()->Boton_EmpezarNivel->CanBeUsed(), !TutorialStepHoldsStart(c.then_step));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, TutorialPathTest,
    ::testing::Values(
        // Continue pressed the moment it appears, while the numbers still
        // count: the explanations of the screen begin, and hold it.
        PathCase{18, Screen::Counting, Action::Continue, 19, Screen::EndOfLevel},
        // A won cup's window comes first; the explanations follow its answer.
        PathCase{18, Screen::CupWindow, Action::ChooseCup, 19, Screen::EndOfLevel},
        PathCase{18, Screen::CupWindow, Action::Continue, 18, Screen::CupWindow},
        // A cup chosen while the explanations run does not free Continue.
        PathCase{19, Screen::CupWindow, Action::ChooseCup, 19, Screen::EndOfLevel},
        PathCase{36, Screen::CupWindow, Action::ChooseCup, 36, Screen::EndOfLevel},
        PathCase{25, Screen::EndOfLevel, Action::Continue, 25, Screen::EndOfLevel},
        PathCase{37, Screen::EndOfLevel, Action::Continue, 38, Screen::LevelSelect},
        // The arrows stay within the screen's own steps.
        PathCase{25, Screen::EndOfLevel, Action::ArrowsBackAndForth, 25, Screen::EndOfLevel},
        PathCase{41, Screen::LevelSelect, Action::ArrowsBackAndForth, 38, Screen::LevelSelect},
        PathCase{39, Screen::LevelSelect, Action::Start, 39, Screen::LevelSelect},
        PathCase{42, Screen::LevelSelect, Action::Start, 43, Screen::Level},
        PathCase{40, Screen::LevelSelect, Action::MenuAndStart, 40, Screen::LevelSelect},
        PathCase{38, Screen::LevelSelect, Action::Back, 38, Screen::Menu},
        // Back from a level keeps its step for the next level.
        PathCase{5, Screen::Level, Action::BackAndStart, 5, Screen::Level},
        PathCase{18, Screen::Level, Action::BackAndStart, 18, Screen::Level},
        PathCase{44, Screen::Level, Action::BackAndStart, 44, Screen::Level},
        // A step of another screen gives way to the step of the screen the
        // player is on.
        PathCase{25, Screen::Level, Action::Back, 38, Screen::LevelSelect},
        PathCase{39, Screen::Level, Action::Back, 39, Screen::LevelSelect},
        PathCase{30, Screen::Level, Action::FinishLevel, 30, Screen::EndOfLevel},
        // A level finished on step 17 (its build came while another step was
        // on screen) or before: the level's end is explained all the same.
        PathCase{17, Screen::Level, Action::FinishLevel, 19, Screen::EndOfLevel},
        PathCase{12, Screen::Level, Action::FinishLevel, 19, Screen::EndOfLevel},
        // The second level's last step, and the level's end ends the tutorial.
        PathCase{46, Screen::Level, Action::FinishLevel, 0, Screen::EndOfLevel},
        // ... or any step of the second level: nothing is left to show.
        PathCase{44, Screen::Level, Action::FinishLevel, 0, Screen::EndOfLevel}),
    [](const auto& info) {
      const PathCase& c = info.param;
      return "step_" + std::to_string(c.step) + "_" + Name(c.screen) + "_" + Name(c.action);
    });

// ---- the tutorial belongs to its player --------------------------------------------

class TutorialPlayersTest : public TutorialTest {
 protected:
  void BackToMenu() {
    for (int guard = 0; guard < 3 && !Menu(); ++guard) Click(T_Boton_StateAnterior::Me());
    ASSERT_TRUE(Menu());
  }
  void StartLevelFromMenu() {
    Click(Menu()->TBoton_Start);
    ASSERT_TRUE(LevelSelect());
    Click(LevelSelect()->Boton_EmpezarNivel);
    ASSERT_TRUE(Level());
  }
};

TEST_F(TutorialPlayersTest, ANewPlayerIsAskedAndTheFirstKeepsTheirStep) {
  StartFirstLevel();
  Accept();
  ContinueTo(4);
  const std::string ada = CurrentProfile->Player_Name;
  BackToMenu();
  ASSERT_TRUE(CreateProfileForName("Bea"));
  StartLevelFromMenu();
  EXPECT_TRUE(OpenTutorialQuestion()) << "a new player is asked";
  EXPECT_FALSE(OpenTutorialStepWindow()) << "nothing of Ada's tutorial reaches Bea";
  EXPECT_FALSE(Scroller());
  EXPECT_FALSE(T_EnlacesSeleccion::TutorialEnCurso()) << "Bea's levels are hers to size";
  Decline();
  EXPECT_EQ(CurrentProfile->byte_Tutorial, 0);

  BackToMenu();
  ASSERT_TRUE(ChoosePlayer(ada));
  StartLevelFromMenu();
  EXPECT_FALSE(OpenTutorialQuestion());
  EXPECT_EQ(StepNow(), 4) << "Ada's tutorial waited for her";
  auto w = OpenTutorialStepWindow();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->MyText_Title->MyTexto, getText("Tut_step_4_Title"));
  ASSERT_TRUE(Scroller());
  EXPECT_TRUE(Scroller()->InObjectList());

  // Bea again: her answer holds, and Ada's tutorial stays Ada's.
  BackToMenu();
  ASSERT_TRUE(ChoosePlayer("Bea"));
  StartLevelFromMenu();
  EXPECT_FALSE(OpenTutorialQuestion());
  EXPECT_FALSE(OpenTutorialStepWindow());
  EXPECT_FALSE(Scroller());
}

// The good person test's offer would lie over the level selection's steps
// (and they over its buttons): it waits for the tutorial's end.
TEST_F(TutorialPlayersTest, TheGoodPersonTestIsNotOfferedWhileTheTutorialRuns) {
  InstallGoodPersonTest();
  StartFirstLevel();
  Accept();
  CurrentProfile->byte_GoodPersonQuestions = 1;  // the offer was left unanswered
  ContinueTo(3);
  Click(T_Boton_StateAnterior::Me());
  ASSERT_TRUE(LevelSelect());
  EXPECT_FALSE(T_Ventana_GTP_YesNo_Check::Open()) << "a level's step is waiting";
  Click(LevelSelect()->Boton_EmpezarNivel);
  ASSERT_TRUE(Level());
  JumpTo(37);
  FinishLevel();
  ChooseTheNextCupIfAsked();
  Click(T_Boton_Terminar_Nivel::Me());
  ASSERT_TRUE(LevelSelect());
  ASSERT_EQ(StepNow(), 38);
  EXPECT_FALSE(T_Ventana_GTP_YesNo_Check::Open()) << "the level selection is being explained";
  // The tutorial's end: the next visit offers the test.
  for (int step = 38; step < 42; ++step) PressWindowButton();
  Click(LevelSelect()->Boton_EmpezarNivel);
  ASSERT_TRUE(Level());
  JumpTo(46);
  FinishLevel();
  ASSERT_FALSE(T_Tutorial::Me());
  ChooseTheNextCupIfAsked();
  Click(T_Boton_Terminar_Nivel::Me());
  ASSERT_TRUE(LevelSelect());
  EXPECT_TRUE(T_Ventana_GTP_YesNo_Check::Open());
}

TEST_F(TutorialPlayersTest, QuittingInTheMiddleAsksAgainAfterARestart) {
  StartFirstLevel();
  Accept();
  ContinueTo(6);
  // Quit: the profile is written as it stands, and the program ends.
  ASSERT_TRUE(SaveCurrentProfile());
  ResetTutorial();
  InstallTutorial();
  ASSERT_TRUE(OpenMenu());
  EXPECT_EQ(CurrentProfile->byte_Tutorial, 1) << "read back from the player's file";
  StartLevelFromMenu();
  ASSERT_TRUE(OpenTutorialQuestion()) << "the next level asks again";
  Accept();
  EXPECT_EQ(StepNow(), 1);
}

}  // namespace
