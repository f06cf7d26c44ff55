// The state stack, the per-step walk, and drawing between steps, which
// blends what is drawn and leaves the objects as they are.
#include "app/state_manager.h"

#include <gtest/gtest.h>

#include "app/fixed_step.h"
#include "app/scenes.h"
#include "core/timer.h"
#include "platform/clock.h"

namespace {

struct RecordingState : T_GameState {
  int cleanups = 0, updates = 0, draws = 0;
  void Cleanup() override { ++cleanups; }
  void Update_Me() override { ++updates; }
  void DrawMe() override { ++draws; }
};

class StateManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFrameGlobals();
    T_FixedStepAndTween::CreateMe();
    T_StateManager::CreateMe(FixedStep);
  }
  void TearDown() override {
    ResetFrameGlobals();
    platform::UseRealClock();
  }
};

TEST_F(StateManagerTest, ChangeStateReplacesTheTopWithoutCallingIt) {
  auto first = std::make_shared<RecordingState>();
  auto second = std::make_shared<RecordingState>();
  StateManager->ChangeState(first);  // empty stack: just appended
  ASSERT_EQ(StateManager->Stack.size(), 1u);
  StateManager->ChangeState(second);
  ASSERT_EQ(StateManager->Stack.size(), 1u);
  EXPECT_EQ(StateManager->GetActiveState(), second);
  EXPECT_EQ(first->cleanups + first->updates + first->draws, 0);
  StateManager->Update_Me();
  StateManager->DrawMe();
  EXPECT_EQ(second->updates, 1);
  EXPECT_EQ(second->draws, 1);
}

TEST_F(StateManagerTest, AStateReplacingItselfDuringItsStepSurvivesTheStep) {
  struct Leaving : T_GameState {
    std::shared_ptr<RecordingState> next = std::make_shared<RecordingState>();
    bool finished = false;
    void Update_Me() override {
      ChangeState(next);  // drops the stack's reference to this state
      finished = true;    // still safe to touch
    }
  };
  auto leaving = std::make_shared<Leaving>();
  auto next = leaving->next;
  StateManager->ChangeState(leaving);
  const std::weak_ptr<Leaving> watch = leaving;
  leaving.reset();
  StateManager->Update_Me();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(StateManager->GetActiveState(), next);
}

TEST_F(StateManagerTest, PointerStaysOnTopOfAStateBuiltAfterIt) {
  auto pointer = std::make_shared<T_Objeto>();
  ObjectList.AddLast(pointer);
  auto a = std::make_shared<T_Objeto>();
  a->SetOnCreationProps(10, 10, a);
  auto b = std::make_shared<T_Objeto>();
  b->SetOnCreationProps(20, 20, b);
  std::vector<T_Objeto*> order;
  ObjectList.ForEach([&](const ObjetoPtr& o) { order.push_back(o.get()); });
  EXPECT_EQ(order, (std::vector<T_Objeto*>{a.get(), b.get(), pointer.get()}));
}

// An object that notes the values it was drawn with.
struct DrawnValues : T_Objeto {
  float drawn_x = -1, drawn_y = -1, drawn_escala = -1, drawn_angulo = -1, drawn_alpha = -1;
  int draws = 0;
  void DrawMe() override {
    drawn_x = X;
    drawn_y = y;
    drawn_escala = Escala;
    drawn_angulo = Angulo;
    drawn_alpha = AlphaTransp;
    ++draws;
  }
};

TEST_F(StateManagerTest, TweenZeroDrawsTheOldValuesAndKeepsTheNewOnes) {
  auto o = std::make_shared<DrawnValues>();
  o->SetOnCreationProps(0, 0, o);
  o->X = 10;
  o->y = 20;
  o->Escala = 2;
  o->Angulo = 90;
  o->AlphaTransp = 0.5f;
  o->oldX = 1;
  o->OldY = 2;
  o->OldEscala = 1;
  o->OldAngulo = 0;
  T_GameState_Scene scene;
  FixedStep->tween = 0.0f;
  scene.DrawMe();
  EXPECT_EQ(o->draws, 1);
  EXPECT_FLOAT_EQ(o->drawn_x, 1);
  EXPECT_FLOAT_EQ(o->drawn_y, 2);
  EXPECT_FLOAT_EQ(o->drawn_escala, 1);
  EXPECT_FLOAT_EQ(o->drawn_angulo, 0);
  EXPECT_FLOAT_EQ(o->drawn_alpha, 0.5f);  // alpha is never blended
  // The object itself is where its last step left it, bit for bit.
  EXPECT_EQ(o->X, 10.0f);
  EXPECT_EQ(o->y, 20.0f);
  EXPECT_EQ(o->Escala, 2.0f);
  EXPECT_EQ(o->Angulo, 90.0f);
  EXPECT_EQ(o->oldX, 1.0f);
  // An object that did not change is drawn where it is by any tween.
  o->oldX = o->X = 7;
  FixedStep->tween = 0.37f;
  scene.DrawMe();
  EXPECT_FLOAT_EQ(o->drawn_x, 7);
}

TEST_F(StateManagerTest, DirectScaleChangeIsDrawnBlendedButNewEscalaIsNot) {
  struct Grower : DrawnValues {
    bool direct = true;
    void Update_Me() override {
      if (direct) {
        Escala = 2.0f;
      } else {
        NewEscala(2.0f);
      }
    }
  };
  for (const bool direct : {true, false}) {
    ResetFrameGlobals();
    T_FixedStepAndTween::CreateMe();
    T_StateManager::CreateMe(FixedStep);
    auto g = std::make_shared<Grower>();
    g->direct = direct;
    g->SetOnCreationProps(0, 0, g);
    T_GameState_Scene scene;
    scene.Update_Me();
    FixedStep->tween = 0.5f;
    scene.DrawMe();
    EXPECT_FLOAT_EQ(g->drawn_escala, direct ? 1.5f : 2.0f) << (direct ? "direct" : "NewEscala");
    EXPECT_EQ(g->Escala, 2.0f) << (direct ? "direct" : "NewEscala");
  }
}

// The game after a number of steps is the same however many frames were
// drawn between them, in either drawing order: objects that move, grow and
// turn by a little each step (each step builds on the values the previous
// one left), and one that follows another's position.
TEST_F(StateManagerTest, StepsGiveTheSameObjectsWhateverIsDrawnBetweenThem) {
  struct Mover : DrawnValues {
    void Update_Me() override {
      X += 3.25f;
      y = y * 0.9f + 40.0f;
      Escala *= 1.01f;
      Angulo += 7.5f;
    }
  };
  struct Follower : DrawnValues {
    std::shared_ptr<T_Objeto> leader;
    void Update_Me() override {
      X += (leader->X - X) * 0.3f;
      y += (leader->y - y) * 0.3f;
    }
  };
  struct Drawing : T_GameState {
    bool draw_first = false;
    void DrawMe() override { DrawObjects(draw_first); }
    void Update_Me() override { UpdateObjects(); }
  };
  struct Case {
    int draws_between_steps;
    bool draw_first;
    float tween;
  };
  const Case cases[] = {{0, false, 0.5f},  {1, false, 0.0f}, {1, false, 0.4f},
                        {10, false, 0.8f}, {1, true, 0.4f},  {10, true, 0.8f}};
  struct Result {
    float x, y, escala, angulo, old_x, follower_x, follower_y;
  };
  std::vector<Result> results;
  for (const Case& c : cases) {
    ResetFrameGlobals();
    T_FixedStepAndTween::CreateMe();
    T_StateManager::CreateMe(FixedStep);
    auto mover = std::make_shared<Mover>();
    mover->SetOnCreationProps(100, 50, mover);
    auto follower = std::make_shared<Follower>();
    follower->leader = mover;
    follower->SetOnCreationProps(0, 0, follower);
    Drawing state;
    state.draw_first = c.draw_first;
    FixedStep->tween = c.tween;
    for (int step = 0; step < 40; ++step) {
      state.Update_Me();
      for (int d = 0; d < c.draws_between_steps; ++d) state.DrawMe();
    }
    EXPECT_EQ(mover->draws, 40 * c.draws_between_steps);
    if (c.draws_between_steps > 0 && !c.draw_first && c.tween < 1.0f) {
      // It was drawn somewhere between the last two steps, not at the last.
      EXPECT_NE(mover->drawn_x, mover->X);
      EXPECT_FLOAT_EQ(mover->drawn_x, mover->X * c.tween + mover->oldX * (1 - c.tween));
    }
    results.push_back(
        {mover->X, mover->y, mover->Escala, mover->Angulo, mover->oldX, follower->X, follower->y});
  }
  for (size_t i = 1; i < results.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "case " << i << ": " << cases[i].draws_between_steps
                                    << " draws between steps, draw_first " << cases[i].draw_first);
    EXPECT_EQ(results[i].x, results[0].x);
    EXPECT_EQ(results[i].y, results[0].y);
    EXPECT_EQ(results[i].escala, results[0].escala);
    EXPECT_EQ(results[i].angulo, results[0].angulo);
    EXPECT_EQ(results[i].old_x, results[0].old_x);
    EXPECT_EQ(results[i].follower_x, results[0].follower_x);
    EXPECT_EQ(results[i].follower_y, results[0].follower_y);
  }
  // Forty steps of the mover, computed here.
  EXPECT_FLOAT_EQ(results[0].x, 100 + 40 * 3.25f);
  EXPECT_FLOAT_EQ(results[0].angulo, 300.0f);
}

TEST_F(StateManagerTest, GlobalObjectsKeepObjectsSetAside) {
  auto globals = T_Global_Objects::Me();
  ASSERT_TRUE(globals);
  EXPECT_EQ(globals, StateManager->GlobalObjetos);
  auto o = std::make_shared<T_Objeto>();
  o->SetOnCreationProps(0, 0, o);
  globals->Put_in_Background(o, ObjectList);
  EXPECT_FALSE(ObjectList.Contains(o.get()));
  EXPECT_EQ(globals->Background_Objects.size(), 1u);
  globals->Put_in_Foreground(o, ObjectList);
  EXPECT_TRUE(ObjectList.Contains(o.get()));
  EXPECT_TRUE(globals->Background_Objects.empty());
}

TEST_F(StateManagerTest, StateInterfaceHoldsTheStateWithoutKeepingItAlive) {
  auto state = std::make_shared<RecordingState>();
  auto holder = T_state_interface::createme(state);
  EXPECT_EQ(T_state_interface::Me(), holder);
  EXPECT_EQ(holder->myState.lock(), state);
  state.reset();
  EXPECT_TRUE(holder->myState.expired());
}

TEST_F(StateManagerTest, OnlyStatesThatAdvanceTimersMakeThemTick) {
  platform::UseVirtualClock(0);
  auto timer = T_Timer::CreateMe(10, 1);
  // A state like the main menu walks its objects but not the timers.
  struct MenuLike : T_GameState {
    void Update_Me() override { UpdateObjects(); }
  } menu;
  platform::AdvanceClock(50);
  menu.Update_Me();
  EXPECT_EQ(timer->HasTicked(), 0);
  T_GameState_Scene scene;  // advances timers like level selection and gameplay
  scene.Update_Me();
  EXPECT_EQ(timer->HasTicked(), 1);
}

}  // namespace
