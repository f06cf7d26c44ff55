// The mouse pointer's click arbitration and the help arrow, run in fixed steps
// of 5 ms on the virtual clock with the mouse driven through the input layer.
#include "render/mouse_pointer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/scenes.h"
#include "app/state_manager.h"
#include "core/timer.h"
#include "locale/locale.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "text/textbox.h"
#include "ui/help_arrow.h"

namespace {

// A clickable rectangle that asks the pointer the way every button does:
// while the left button is held over it, it registers and keeps the answer.
class Probe : public T_Objeto {
 public:
  // Half the side of the square hit area: a probe at (100, 100) answers only while the mouse is
  // strictly between 80 and 120 on both axes.
  float half = 20;
  std::vector<int> answers;  // one per step in which it asked
  // Asks only while over the square with button 1 held, so each step adds at most one answer; a
  // step with the mouse elsewhere adds nothing.
  void Update_Me() override {
    const int mx = platform::input::MouseX(), my = platform::input::MouseY();
    const bool over = X - half < mx && mx < X + half && y - half < my && my < y + half;
    if (over && platform::input::MouseDown(1)) {
      answers.push_back(T_mousePointer::Me()->getObjetClicked(this));
    }
  }
  // Counts the steps whose answer was 1; answers of 0 are steps in which it asked but was not
  // granted.
  int Granted() const { return static_cast<int>(std::count(answers.begin(), answers.end(), 1)); }
};

// Passing the probe its own shared pointer puts it in ObjectList; the first test shows it lands
// beneath the pointer.
std::shared_ptr<Probe> PlaceProbe(float x, float y) {
  auto p = std::make_shared<Probe>();
  p->SetOnCreationProps(x, y, p);
  return p;
}

class PointerTest : public ::testing::Test {
 protected:
  // The mouse is placed at (10, 20) before the pointer is created, and the first test expects the
  // pointer to start exactly there.
  void SetUp() override {
    ResetFrameGlobals();
    T_mousePointer::ForgetCurrent();
    platform::UseVirtualClock(1000);
    platform::input::Reset();
    TLocale::Reset();
    platform::input::OnMouseMoveLogical(10, 20);
    BeginScene();
    pointer = T_mousePointer::CreateMousePointer();
    scene = std::make_shared<T_GameState_Scene>();
  }
  // The scene and pointer are released before the globals are reset, and the real clock is
  // restored so no later test runs on virtual time.
  void TearDown() override {
    scene.reset();
    pointer.reset();
    ResetFrameGlobals();
    T_mousePointer::ForgetCurrent();
    platform::input::Reset();
    TLocale::Reset();
    platform::UseRealClock();
  }
  // Each step advances the virtual clock 5 ms and then runs one scene update, so n steps cover n *
  // 5 ms; the arrow tests count time this way.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      platform::AdvanceClock(5);
      scene->Update_Me();
    }
  }
  // The button is pressed but never released here, so a probe under the point asks again on every
  // following step.
  void HoldAt(float x, float y) {
    platform::input::OnMouseMoveLogical(x, y);
    platform::input::OnMouseButton(1, true);
  }

  std::shared_ptr<T_mousePointer> pointer;
  std::shared_ptr<T_GameState_Scene> scene;
};

TEST_F(PointerTest, ThePointerIsLastFollowsTheMouseAndPointsWithItsTopLeftPixel) {
  EXPECT_EQ(T_mousePointer::Me(), pointer);
  EXPECT_EQ(ObjectList.Last(), pointer);
  EXPECT_EQ(pointer->X, 10);
  EXPECT_EQ(pointer->y, 20);
  EXPECT_EQ(pointer->My_Imagen->HandleX(), 0);
  EXPECT_EQ(pointer->My_Imagen->HandleY(), 0);
  auto later = PlaceProbe(100, 100);
  EXPECT_EQ(ObjectList.Last(), pointer);  // new objects go beneath it
  platform::input::OnMouseMoveLogical(321, 123);
  Step();
  EXPECT_EQ(pointer->X, 321);
  EXPECT_EQ(pointer->y, 123);
}

// The squares overlap: below covers x 80..120 and above 90..130, so x 105 is in both. The
// later-placed probe wins, and it is granted only when it asks again on the next step.
TEST_F(PointerTest, TheTopmostCandidateWinsAndIsGrantedOnTheNextStep) {
  auto below = PlaceProbe(100, 100);
  auto above = PlaceProbe(110, 100);
  HoldAt(105, 100);
  Step();
  EXPECT_EQ(below->answers, std::vector<int>{0});
  EXPECT_EQ(above->answers, std::vector<int>{0});
  EXPECT_EQ(pointer->ClickedObject(), above.get());
  EXPECT_TRUE(pointer->List_ObjectsClicked.empty());
  Step();
  EXPECT_EQ(below->answers, (std::vector<int>{0, 0}));
  EXPECT_EQ(above->answers, (std::vector<int>{0, 1}));
}

// At (500, 500) no probe asks, so three steps with no candidates leave the winner as it was.
TEST_F(PointerTest, WithoutCandidatesTheLastWinnerIsKept) {
  auto probe = PlaceProbe(100, 100);
  HoldAt(100, 100);
  Step();
  platform::input::OnMouseMoveLogical(500, 500);
  Step(3);
  EXPECT_EQ(pointer->ClickedObject(), probe.get());
}

// While busy, the second probe asks for three steps and is never granted. After Reset it needs two
// steps: one to win, one to be granted.
TEST_F(PointerTest, WhileBusyNothingRegisters) {
  auto first = PlaceProbe(100, 100);
  auto second = PlaceProbe(300, 100);
  HoldAt(100, 100);
  Step();
  pointer->SetBusy(1, first.get());
  platform::input::OnMouseMoveLogical(300, 100);
  Step(3);
  EXPECT_EQ(second->Granted(), 0);
  EXPECT_EQ(pointer->ClickedObject(), first.get());
  pointer->Reset();
  EXPECT_EQ(pointer->AddNoMore, 0);
  Step(2);
  EXPECT_EQ(second->Granted(), 1);
}

// Busy lasts while its holder is in the list; the step after DeleteMe clears it.
TEST_F(PointerTest, TheBusyHolderLeavingTheListFreesThePointer) {
  auto holder = PlaceProbe(100, 100);
  pointer->SetBusy(1, holder.get());
  Step();
  EXPECT_EQ(pointer->AddNoMore, 1);  // still there: still busy
  holder->DeleteMe();
  Step();
  EXPECT_EQ(pointer->AddNoMore, 0);
}

// granted is the number of grants expected over four held steps: the first only chooses the
// winner, so a permitted probe gets the other 3.
struct RestrictCase {
  const char* name;
  bool permit;
  int granted;
};

class PointerRestrictTest : public PointerTest,
                            public ::testing::WithParamInterface<RestrictCase> {};

TEST_P(PointerRestrictTest, RestrictedUseGrantsOnlyPermittedWinners) {
  auto probe = PlaceProbe(100, 100);
  // Set directly rather than through Restrict, so the permitted list starts empty unless the case
  // adds the probe.
  pointer->RestricedUse = 1;
  if (GetParam().permit) pointer->AddPermitted(probe);
  HoldAt(100, 100);
  Step(4);
  EXPECT_EQ(probe->Granted(), GetParam().granted);
  EXPECT_EQ(pointer->ClickedObject(), probe.get());  // recorded either way
  EXPECT_EQ(pointer->checkPermision(), GetParam().permit ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PointerRestrictTest,
                         ::testing::Values(RestrictCase{"EmptyPermittedList", false, 0},
                                           RestrictCase{"Permitted", true, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Restrict both turns the restriction on and permits the given objects. Unrestrict turns it off
// and empties the list.
TEST_F(PointerTest, RestrictAndUnrestrict) {
  auto a = PlaceProbe(100, 100);
  auto b = PlaceProbe(200, 100);
  pointer->Restrict({a, b});
  EXPECT_EQ(pointer->RestricedUse, 1);
  EXPECT_TRUE(pointer->IsPermitted(a.get()));
  pointer->RemovePermitted(a.get());
  EXPECT_FALSE(pointer->IsPermitted(a.get()));
  EXPECT_TRUE(pointer->IsPermitted(b.get()));
  pointer->Unrestrict();
  EXPECT_EQ(pointer->RestricedUse, 0);
  EXPECT_TRUE(pointer->List_PermitedObject.empty());
}

// One held step is enough here, because the winner is chosen within the step in which it asks.
// Clicking the other probe first shows that an objective needs the clicked object itself.
TEST_F(PointerTest, AnObjectiveIsReachedOnlyWhenItIsTheClickedObject) {
  auto goal = PlaceProbe(100, 100);
  auto other = PlaceProbe(300, 100);
  EXPECT_EQ(pointer->CheckObjectiveReached(), 0);  // no objectives
  pointer->AddObjective(goal);
  EXPECT_EQ(pointer->CheckObjectiveReached(), 0);  // nothing clicked yet
  HoldAt(300, 100);
  Step();
  EXPECT_EQ(pointer->CheckObjectiveReached(), 0);
  HoldAt(100, 100);
  Step();
  EXPECT_EQ(pointer->CheckObjectiveReached(), 1);
  pointer->ClearObjectives();
  EXPECT_EQ(pointer->CheckObjectiveReached(), 0);
}

// An object that lifts the pointer during the walk, as a window opening does.
class Lifter : public T_Objeto {
 public:
  // Each update adds a new last object and then lifts the pointer in the middle of the scene's
  // walk, so each step again leaves another object above the pointer.
  void Update_Me() override {
    auto later = std::make_shared<T_Objeto>();
    ObjectList.AddLast(later);
    T_mousePointer::Me()->Pointer_Above_all();
  }
};

// The first check shows that lifting moves the pointer: the count is unchanged, so it is not added
// twice.
TEST_F(PointerTest, PointerAboveAllPutsItBackOnTopEvenDuringAStep) {
  auto extra = std::make_shared<T_Objeto>();
  ObjectList.AddLast(extra);
  ASSERT_NE(ObjectList.Last(), pointer);
  const int count = ObjectList.Count();
  pointer->Pointer_Above_all();
  EXPECT_EQ(ObjectList.Last(), pointer);
  EXPECT_EQ(ObjectList.Count(), count);

  auto lifter = std::make_shared<Lifter>();
  lifter->SetOnCreationProps(0, 0, lifter);
  Step();
  EXPECT_EQ(ObjectList.Last(), pointer);
  EXPECT_TRUE(ObjectList.Contains(pointer.get()));
}

// ---- The help arrow ---------------------------------------------------------------

struct ArrowCase {
  // Angles are in degrees, with 90 pointing down because y grows downward. The bounds are the
  // extremes of the arrow's position over three swings out from (100, 100).
  const char* name;
  float angle;
  float min_x, max_x, min_y, max_y;
};

class ArrowTest : public PointerTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowTest, TheArrowSwingsOutAndBackAlongItsAngle) {
  const ArrowCase& c = GetParam();
  // By the expected bounds, 20 is how far the arrow swings out along its angle.
  auto arrow = T_Help_Arrow::createme(100, 100, c.angle, 20, "");
  float lo_x = 1e9f, hi_x = -1e9f, lo_y = 1e9f, hi_y = -1e9f;
  float far_x = 0, far_y = 0;
  // 540 steps of 5 ms make 2700 ms, or 900 ms per swing. t = 1355 is 455 ms into the second swing,
  // about its middle, where the arrow is farthest out.
  for (int t = 5; t <= 2700; t += 5) {  // three swings
    Step();
    lo_x = std::min(lo_x, arrow->X);
    hi_x = std::max(hi_x, arrow->X);
    lo_y = std::min(lo_y, arrow->y);
    hi_y = std::max(hi_y, arrow->y);
    if (t == 1355) {  // the second swing at its far point
      far_x = arrow->X;
      far_y = arrow->y;
    }
  }
  EXPECT_FLOAT_EQ(lo_x, c.min_x) << c.name;
  EXPECT_FLOAT_EQ(hi_x, c.max_x) << c.name;
  EXPECT_FLOAT_EQ(lo_y, c.min_y) << c.name;
  EXPECT_FLOAT_EQ(hi_y, c.max_y) << c.name;
  // The far point is whichever bound differs from the start. For "Right", min_x is 100, so out_x
  // is 120; for "Left" it is 80; for "Down", x stays 100.
  const float out_x = c.min_x == 100 ? c.max_x : c.min_x;
  const float out_y = c.min_y == 100 ? c.max_y : c.min_y;
  EXPECT_NEAR(far_x, out_x, 1.0f) << c.name;
  EXPECT_NEAR(far_y, out_y, 1.0f) << c.name;
  // The swing moves the arrow along its angle without turning it.
  EXPECT_FLOAT_EQ(arrow->Angulo, c.angle);
}

INSTANTIATE_TEST_SUITE_P(Angles, ArrowTest,
                         ::testing::Values(ArrowCase{"Right", 0, 100, 120, 100, 100},
                                           ArrowCase{"Down", 90, 100, 100, 100, 120},
                                           ArrowCase{"Left", 180, 80, 100, 100, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerTest, TheArrowTurnsAboutTheMiddleOfItsLeftEdge) {
  auto arrow = T_Help_Arrow::createme(100, 100, 0, 20, "");
  EXPECT_EQ(arrow->My_Imagen->HandleX(), 0);
  // Height() / 2 divides before the cast, so an odd height gives the lower whole half.
  EXPECT_EQ(arrow->My_Imagen->HandleY(), static_cast<float>(arrow->My_Imagen->Height() / 2));
}

// An empty key gives no caption. A key known to TLocale adds a caption object alongside the arrow,
// so the count rises by 2, and deleting the arrow removes both objects and its timers.
TEST_F(PointerTest, AnArrowHasACaptionOnlyWithAKeyAndTakesItAlongWhenDeleted) {
  auto bare = T_Help_Arrow::createme(100, 100, 0, 20, "");
  EXPECT_EQ(bare->HelpText, nullptr);

  TLocale::addText("Look", "Look here", "en", "");
  const int before = ObjectList.Count();
  const size_t timers = TimerList.Count();
  auto arrow = T_Help_Arrow::createme(300, 200, 90, 30, "Look");
  ASSERT_NE(arrow->HelpText, nullptr);
  EXPECT_EQ(arrow->HelpText->MyTexto, "Look here");
  arrow->Place_myText(40, 60);
  EXPECT_EQ(arrow->HelpText->XcoordOffset, 40);
  EXPECT_EQ(arrow->HelpText->YcoordOffset, 60);
  EXPECT_EQ(ObjectList.Count(), before + 2);
  EXPECT_GT(TimerList.Count(), timers);  // its own timer and its movement's

  arrow->DeleteMe();
  EXPECT_EQ(ObjectList.Count(), before);
  EXPECT_EQ(TimerList.Count(), timers);
  // 300 steps are 1.5 s, long enough for a leftover timer to bring the arrow back into the list.
  Step(300);  // nothing of it runs any more
  EXPECT_FALSE(arrow->InObjectList());
}

}  // namespace
