// The tutorial, played with the mouse from a new player's first level: the
// question, the steps moved on by Continue, by the scroller's arrows and by
// the game's own events (the first build, the level's end, leaving the
// end-of-level screen, starting the next level), the arrows and locks the
// steps place, Back in the middle of it, its end at the second level's
// end-of-level screen, and every step's windows measured in every language.
#include <memory>
#include <string>
#include <vector>

#include "guide/tutorial_fixture.h"

namespace {

// ---- the question ---------------------------------------------------------------

TEST_F(TutorialTest, AcceptingOpensStepOneWithTheScrollerAndTheQuestionDoesNotComeBack) {
  StartFirstLevel();
  Accept();
  EXPECT_FALSE(OpenTutorialQuestion());
  EXPECT_EQ(StepNow(), 1);
  auto w = OpenTutorialStepWindow();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->MyText_Title->MyTexto, getText("Tut_step_1_Title"));
  ASSERT_TRUE(Scroller());
  EXPECT_TRUE(Scroller()->InObjectList());
  EXPECT_EQ(Scroller()->Number_Actual->MyTexto, "1");
  EXPECT_EQ(Scroller()->Number_Total->MyTexto, "/46");
  // Until the tutorial's end the profile keeps asking for it: a player who
  // quits in the middle meets it again after a restart.
  EXPECT_EQ(CurrentProfile->byte_Tutorial, 1);
  PressWindowButton();
  EXPECT_EQ(StepNow(), 2);
  EXPECT_EQ(Scroller()->Number_Actual->MyTexto, "2");
}

TEST_F(TutorialTest, DecliningLeavesNoTutorialUntilTheOptionsAskAgain) {
  StartFirstLevel();
  Decline();
  EXPECT_FALSE(T_Tutorial::Me());
  EXPECT_FALSE(StateManager->GlobalObjetos->Tutorial);
  EXPECT_FALSE(StateManager->GlobalObjetos->Tut_step_scroller);
  EXPECT_EQ(CurrentProfile->byte_Tutorial, 0);
  // Back, and the next level starts without the question.
  Click(T_Boton_StateAnterior::Me());
  ASSERT_TRUE(LevelSelect());
  Click(LevelSelect()->Boton_EmpezarNivel);
  ASSERT_TRUE(Level());
  EXPECT_FALSE(OpenTutorialQuestion());
  // The options window's check box sets the flag: the next level asks.
  CurrentProfile->byte_Tutorial = 1;
  Click(T_Boton_StateAnterior::Me());
  Click(LevelSelect()->Boton_EmpezarNivel);
  EXPECT_TRUE(OpenTutorialQuestion());
}

TEST_F(TutorialTest, AQuestionLeftWithBackIsAskedAgainAtTheNextLevel) {
  StartFirstLevel();
  ASSERT_TRUE(OpenTutorialQuestion());
  Click(T_Boton_StateAnterior::Me());
  Click(LevelSelect()->Boton_EmpezarNivel);
  ASSERT_TRUE(OpenTutorialQuestion());
  Accept();
  EXPECT_EQ(StepNow(), 1);
  EXPECT_TRUE(OpenTutorialStepWindow());
}

// ---- moving through the steps ------------------------------------------------------

struct ArrowCase {
  int step;
  int after_right;  // the step after the right arrow
  int after_left;   // the step after the left arrow
};

class ScrollerArrowTest : public TutorialTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ScrollerArrowTest, TheArrowsMoveExceptWhereAStepWaitsOrAScreenChanged) {
  const ArrowCase& c = GetParam();
  StartFirstLevel();
  Accept();
  JumpTo(c.step);
  Right();
  EXPECT_EQ(StepNow(), c.after_right) << "right arrow on step " << c.step;
  EXPECT_EQ(Scroller()->Number_Actual->MyTexto, std::to_string(c.after_right));
  JumpTo(c.step);
  Left();
  EXPECT_EQ(StepNow(), c.after_left) << "left arrow on step " << c.step;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ScrollerArrowTest,
    ::testing::Values(ArrowCase{1, 2, 1},     // nothing before the first step
                      ArrowCase{16, 17, 15},  // an ordinary step
                      ArrowCase{17, 17, 16},  // waits for a build
                      ArrowCase{18, 18, 17},  // waits for the level's end
                      ArrowCase{19, 19, 19},  // the end-of-level screen's first step
                      ArrowCase{25, 26, 24},
                      ArrowCase{37, 37, 36},  // waits for the player to leave the screen
                      ArrowCase{38, 38, 38},  // the level selection's first step
                      ArrowCase{40, 41, 39}, ArrowCase{42, 42, 41},  // waits for the next level
                      ArrowCase{43, 44, 43},   // the second level's first step
                      ArrowCase{46, 46, 45}),  // past the last step nothing opens
    [](const auto& info) { return "step_" + std::to_string(info.param.step); });

TEST_F(TutorialTest, ContinueOnTheLastStepClosesItsWindowAndKeepsTheTutorial) {
  StartFirstLevel();
  Accept();
  JumpTo(kTutorialSteps);
  PressWindowButton();
  EXPECT_EQ(StepNow(), kTutorialSteps);
  EXPECT_FALSE(OpenTutorialStepWindow());
  EXPECT_TRUE(T_Tutorial::Me());
}

TEST_F(TutorialTest, TheFirstBuildMovesStep17OnEvenWithItsWindowClosed) {
  StartFirstLevel();
  Accept();
  ContinueTo(17);
  auto w = OpenTutorialStepWindow();
  ASSERT_TRUE(w);
  PressWindowButton();  // Close
  EXPECT_FALSE(OpenTutorialStepWindow());
  EXPECT_FALSE(w->InObjectList());
  EXPECT_EQ(StepNow(), 17);
  Click(MercadoActual->MisPiezas.front());
  Build();
  EXPECT_EQ(StepNow(), 18);
  EXPECT_TRUE(OpenTutorialStepWindow());
}

TEST_F(TutorialTest, GoingBackFromStep17ShowsTheMatchesPictureAgain) {
  StartFirstLevel();
  Accept();
  ContinueTo(17);
  Left();
  ASSERT_EQ(StepNow(), 16);
  std::vector<std::shared_ptr<T_Ventana_Default>> open;
  for (const auto& o : T_Tutorial::Me()->Current()->ObjetosCreados) {
    auto w = std::dynamic_pointer_cast<T_Ventana_Default>(o);
    if (w && w->InObjectList()) open.push_back(w);
  }
  ASSERT_EQ(open.size(), 2u) << "the step's window and the picture window";
  EXPECT_EQ(open[1]->MyText_Title->MyTexto, getText("Matches"));
  EXPECT_EQ(open[1]->ContentGraphic.size(), 1u);
  EXPECT_TRUE(open[1]->MyButtons.empty());
  Right();
  EXPECT_FALSE(open[0]->InObjectList());
  EXPECT_FALSE(open[1]->InObjectList());
}

TEST_F(TutorialTest, BackInTheMiddleShowsTheSameStepAgainAtTheNextLevel) {
  StartFirstLevel();
  Accept();
  ContinueTo(5);
  Click(T_Boton_StateAnterior::Me());
  ASSERT_TRUE(LevelSelect());
  EXPECT_EQ(CurrentProfile->byte_Tutorial, 1);
  EXPECT_FALSE(OpenTutorialStepWindow()) << "the level's steps stay in the level";
  EXPECT_FALSE(Scroller()->InObjectList()) << "its arrows would open them here";
  Click(LevelSelect()->Boton_EmpezarNivel);
  ASSERT_TRUE(Level());
  EXPECT_EQ(StepNow(), 5);
  auto w = OpenTutorialStepWindow();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->MyText_Title->MyTexto, getText("Tut_step_5_Title"));
  EXPECT_TRUE(Scroller()->InObjectList());
  EXPECT_EQ(ObjectList.Last(), T_mousePointer::Me()) << "the pointer stays on top";
  EXPECT_FALSE(Arrows().empty()) << "the arrow points at this level's market";
}

TEST_F(TutorialTest, GoingBackFromStep18StillExplainsTheEndOfLevel) {
  StartFirstLevel();
  Accept();
  ContinueTo(17);
  Click(MercadoActual->MisPiezas.front());
  Build();
  ASSERT_EQ(StepNow(), 18);
  Left();
  Left();
  Left();
  ASSERT_EQ(StepNow(), 15);
  FinishLevel();
  // The level is over: its steps have nothing left to wait for.
  EXPECT_EQ(StepNow(), 19);
  EXPECT_FALSE(EndContinueUsable()) << "the explanations hold Continue";
  auto w = OpenTutorialStepWindow();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->MyText_Title->MyTexto, getText("Tut_step_19_Title"));
}

// ---- the whole road -----------------------------------------------------------------

TEST_F(TutorialTest, FollowedToItsEndAcrossTwoLevels) {
  StartFirstLevel();
  Accept();
  ContinueTo(17);
  Click(MercadoActual->MisPiezas.front());
  Build();
  ASSERT_EQ(StepNow(), 18);
  FinishLevel();
  ASSERT_EQ(StepNow(), 19) << "the numbers are all shown";
  EXPECT_TRUE(Scroller()->InObjectList());
  // The end-of-level Continue waits for the explanations.
  for (int step = 19; step <= 36; ++step) {
    ASSERT_EQ(StepNow(), step);
    EXPECT_FALSE(EndContinueUsable()) << "step " << step;
    PressWindowButton();
  }
  ASSERT_EQ(StepNow(), 37);
  EXPECT_TRUE(EndContinueUsable());
  PressWindowButton();  // Close: the step waits
  EXPECT_EQ(StepNow(), 37);
  Click(T_Boton_Terminar_Nivel::Me());
  ASSERT_TRUE(LevelSelect());
  EXPECT_EQ(StepNow(), 38);
  EXPECT_TRUE(Scroller()->InObjectList());
  // Start waits for the level selection's explanations.
  for (int step = 38; step <= 41; ++step) {
    ASSERT_EQ(StepNow(), step);
    EXPECT_FALSE(StartUsable()) << "step " << step;
    Click(LevelSelect()->Boton_EmpezarNivel);
    ASSERT_TRUE(LevelSelect()) << "Start does nothing on step " << step;
    PressWindowButton();
  }
  ASSERT_EQ(StepNow(), 42);
  EXPECT_TRUE(StartUsable());
  Click(LevelSelect()->Boton_EmpezarNivel);
  ASSERT_TRUE(Level());
  EXPECT_EQ(StepNow(), 43);
  // The second level has one envy relation, whatever the choice: the first
  // person envies one other.
  EXPECT_EQ(NivelActual->RankingPorPersona, 1);
  EXPECT_EQ(ListaPersonas.front()->Lista_HR_Iconos.size(), 1u);
  ContinueTo(45);
  const auto arrows = Arrows();
  ASSERT_EQ(arrows.size(), 1u);
  const auto& icon = ListaPersonas.front()->Lista_HR_Iconos.front();
  EXPECT_EQ(arrows[0]->Orig_x, icon->X);
  EXPECT_EQ(arrows[0]->Orig_y, icon->y);
  ContinueTo(46);
  FinishLevel();
  EXPECT_FALSE(T_Tutorial::Me());
  EXPECT_FALSE(StateManager->GlobalObjetos->Tutorial);
  EXPECT_FALSE(StateManager->GlobalObjetos->Tut_step_scroller);
  EXPECT_EQ(CurrentProfile->byte_Tutorial, 0) << "no question at the next level";
}

TEST_F(TutorialTest, AWindowLeftOpenAfterTheEndOnlyClosesItself) {
  StartFirstLevel();
  Accept();
  JumpTo(kTutorialSteps);
  auto w = OpenTutorialStepWindow();
  ASSERT_TRUE(w);
  FinishLevel();
  ASSERT_FALSE(T_Tutorial::Me());
  ASSERT_TRUE(w->InObjectList());
  Click(w->MyButtons.at(0));
  EXPECT_FALSE(w->InObjectList());
  EXPECT_FALSE(T_Tutorial::Me());
  EXPECT_TRUE(EndContinueUsable());
}

// ---- what the steps place -----------------------------------------------------------------

TEST_F(TutorialTest, ArrowsMoveFortyPixelsButStepThreesThirtyAndStepFoursFifty) {
  StartFirstLevel();
  Accept();
  const struct {
    int step;
    std::vector<float> movements;
  } cases[] = {{2, {40}}, {3, {30, 30}}, {4, {50}}, {10, {40, 40}}, {13, {40, 40}}};
  for (const auto& c : cases) {
    JumpTo(c.step);
    std::vector<float> got;
    for (const auto& a : Arrows()) got.push_back(a->DistanceMovement);
    EXPECT_EQ(got, c.movements) << "step " << c.step;
  }
  // Arrows stand where their target stood when the step started.
  JumpTo(6);
  ASSERT_EQ(Arrows().size(), 1u);
  EXPECT_EQ(Arrows()[0]->Orig_x, MercadoActual->Arr_TextosPrecio[0]->X);
  EXPECT_EQ(Arrows()[0]->Orig_y, MercadoActual->Arr_TextosPrecio[0]->y);
  ASSERT_TRUE(Arrows()[0]->HelpText);
  EXPECT_EQ(Arrows()[0]->HelpText->MyTexto, getText("Price"));
}

TEST_F(TutorialTest, StepsWhoseTargetsAreOnAnotherScreenOpenOnlyTheirWindows) {
  StartFirstLevel();
  Accept();
  for (int step = 19; step <= 41; ++step) {
    JumpTo(step);
    EXPECT_TRUE(OpenTutorialStepWindow()) << "step " << step;
    // Steps 39 and 40 point at fixed places of the screen, which need no
    // target; the others point at the end-of-level screen's numbers, which
    // are not on a level.
    const size_t want = step == 39 || step == 40 ? 1 : 0;
    EXPECT_EQ(Arrows().size(), want) << "step " << step;
  }
}

// ---- every step's text, in every language ------------------------------------------------------

TEST_F(TutorialTest, EveryStepsWindowsFitTheirTextAndTheScreenInEveryLanguage) {
  const auto lines_fit = [](T_Ventana_Default& w, const TextBoxPtr& box, const std::string& what) {
    if (!box) return;
    platform::gfx::SetScale(box->Escala, box->Escala);
    const float room = w.MyWidth - 2 * w.MarginContent;
    for (std::string line : T_ventanaSimple::WrapLines(box->MyTexto, 1 << 20)) {
      // The space a line was broken after is not drawn.
      while (!line.empty() && line.back() == ' ') line.pop_back();
      EXPECT_LE(box->MyEstilo->TextWidth(line, -1), room) << what << ": " << line;
    }
  };
  ASSERT_GE(TLocale::getLocales().size(), 2u);
  for (const std::string& lang : TLocale::getLocales()) {
    TLocale::SetCurrentLocale(lang);
    for (int n = 1; n <= kTutorialSteps; ++n) {
      SCOPED_TRACE(lang + " step " + std::to_string(n));
      for (const std::string& key : {TutorialTitleKey(n), TutorialTextKey(n)}) {
        EXPECT_TRUE(TLocale::HasText(key, lang)) << key;
      }
      for (const std::string& caption : TutorialArrowCaptions(n)) {
        if (!caption.empty()) {
          EXPECT_TRUE(TLocale::HasText(caption, lang)) << caption;
        }
      }
      const auto windows = OpenTutorialStepWindows(n);
      ASSERT_FALSE(windows.empty());
      // The wider windows of the end-of-level screen and the level selection,
      // and the narrow ones that leave the level selection's rows and the
      // flight of a build's pieces in sight.
      const bool narrow = n == 17 || n == 18 || n == 38 || n == 41;
      const float width = n >= 30 && n <= 35 ? 800 / 1.5f
                          : n == 40          ? 800.0f
                          : narrow           ? 320.0f
                                             : 400.0f;
      EXPECT_FLOAT_EQ(windows.front()->MyWidth, width);
      for (const auto& w : windows) {
        lines_fit(*w, w->MyText, "text");
        lines_fit(*w, w->MyText_Title, "title");
        EXPECT_EQ(w->MyText_Title->MyTexto.find('\n'), std::string::npos) << "one-line title";
        EXPECT_GE(w->TopEdge(), 0);
        EXPECT_LE(w->TopEdge() + w->MyHeight, 600);
        EXPECT_GE(w->LeftEdge(), -1) << "(a window as wide as two thirds of the screen, at a "
                                        "third of it, starts two thirds of a pixel left of it)";
        EXPECT_LE(w->LeftEdge() + w->MyWidth, 800);
        w->DeleteMe();
      }
    }
  }
}

}  // namespace
