// The state stack, the per-step walk and the blend written into objects.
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

TEST_F(StateManagerTest, TweenZeroPutsTheOldValuesBack) {
  T_GameState state;
  T_Objeto o;
  o.X = 10;
  o.y = 20;
  o.Escala = 2;
  o.Angulo = 90;
  o.AlphaTransp = 0.5f;
  o.oldX = 1;
  o.OldY = 2;
  o.OldEscala = 1;
  o.OldAngulo = 0;
  FixedStep->tween = 0.0f;
  state.UpdateTweenProperties(o);
  EXPECT_FLOAT_EQ(o.X, 1);
  EXPECT_FLOAT_EQ(o.y, 2);
  EXPECT_FLOAT_EQ(o.Escala, 1);
  EXPECT_FLOAT_EQ(o.Angulo, 0);
  EXPECT_FLOAT_EQ(o.AlphaTransp, 0.5f);  // alpha is never blended
  // An object that did not change is left as it is by any tween.
  T_Objeto still;
  still.X = still.oldX = 7;
  FixedStep->tween = 0.37f;
  state.UpdateTweenProperties(still);
  EXPECT_FLOAT_EQ(still.X, 7);
}

TEST_F(StateManagerTest, DirectScaleChangeIsBlendedButNewEscalaIsNot) {
  struct Grower : T_Objeto {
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
    scene.DrawMe();  // blends, then draws
    EXPECT_FLOAT_EQ(g->Escala, direct ? 1.5f : 2.0f) << (direct ? "direct" : "NewEscala");
  }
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
