// ObjectList's order and the walk rules when objects add or remove objects.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "render/object.h"

namespace {

// An object that runs a hook during its update and records that it ran.
struct Probe : T_Objeto {
  std::vector<std::string>* log = nullptr;
  std::string name;
  std::function<void()> on_update;
  void Update_Me() override {
    log->push_back(name);
    if (on_update) on_update();
  }
};

class ObjectListTest : public ::testing::Test {
 protected:
  void SetUp() override { ObjectList.Clear(); }
  void TearDown() override {
    ObjectList.Clear();
    ObjectList.ReleaseRemoved();
  }
  std::shared_ptr<Probe> Make(const std::string& name) {
    auto p = std::make_shared<Probe>();
    p->log = &log_;
    p->name = name;
    p->SetOnCreationProps(0, 0, p);
    return p;
  }
  void Walk() {
    ObjectList.ForEach([](const ObjetoPtr& o) {
      o->StoreOldProperties();
      o->Update_Me();
    });
  }
  std::vector<std::string> log_;
};

TEST_F(ObjectListTest, NewObjectsGoJustBelowTheLast) {
  auto first = Make("first");  // empty list: appended
  EXPECT_EQ(first->depth, 1);
  auto second = Make("second");  // inserted before "first"
  auto third = Make("third");
  Walk();
  EXPECT_EQ(log_, (std::vector<std::string>{"second", "third", "first"}));
  EXPECT_EQ(third->depth, 3);
}

// An object taken out and put back after an anchor returns to that place,
// even during a walk; without its anchor in the list it goes below the last.
TEST_F(ObjectListTest, InsertAfterPutsAnObjectBackInItsPlace) {
  Make("top");
  auto a = Make("a");
  auto b = Make("b");
  auto c = Make("c");
  ObjectList.Remove(c.get());
  c->on_update = [] {};
  a->on_update = [anchor = a.get(), c] { ObjectList.InsertAfter(anchor, c); };
  Walk();  // inserted ahead of the walk: visited in the same pass
  EXPECT_EQ(log_, (std::vector<std::string>{"a", "c", "b", "top"}));
  ObjectList.Remove(c.get());
  ObjectList.Remove(a.get());
  ObjectList.InsertAfter(a.get(), c);
  log_.clear();
  Walk();
  EXPECT_EQ(log_, (std::vector<std::string>{"b", "c", "top"}));
}

TEST_F(ObjectListTest, ObjectRemovedAheadOfTheWalkIsSkipped) {
  Make("top");
  auto a = Make("a");
  auto b = Make("b");
  a->on_update = [b] { b->DeleteMe(); };
  Walk();
  EXPECT_EQ(log_, (std::vector<std::string>{"a", "top"}));
  EXPECT_EQ(ObjectList.Count(), 2);
}

TEST_F(ObjectListTest, ObjectInsertedAheadOfTheWalkIsVisitedInTheSamePass) {
  Make("top");
  auto a = Make("a");
  bool born = false;
  a->on_update = [this, &born] {
    if (!born) Make("born");  // only once
    born = true;
  };
  Walk();
  EXPECT_EQ(log_, (std::vector<std::string>{"a", "born", "top"}));
}

TEST_F(ObjectListTest, ObjectRemovingItselfLetsTheWalkGoOnAndStaysAliveMeanwhile) {
  Make("top");
  auto a = Make("a");
  Make("b");
  std::weak_ptr<Probe> watch = a;
  bool alive_after_delete = false;
  a->on_update = [&] {
    auto self = watch.lock();
    self->DeleteMe();
    self.reset();
    alive_after_delete = !watch.expired();
  };
  a.reset();  // the list holds the only reference
  Walk();
  EXPECT_TRUE(alive_after_delete);
  EXPECT_TRUE(watch.expired());  // released once the walk is over
  EXPECT_EQ(log_, (std::vector<std::string>{"a", "b", "top"}));
}

TEST_F(ObjectListTest, RemovingAndReinsertingDuringAWalk) {
  auto top = Make("top");
  auto a = Make("a");
  auto b = Make("b");
  // a moves b to the very end: b is now ahead of the walk and is visited once.
  a->on_update = [b] {
    ObjectList.Remove(b.get());
    ObjectList.AddLast(b);
  };
  Walk();
  EXPECT_EQ(log_, (std::vector<std::string>{"a", "top", "b"}));
  log_.clear();
  Walk();  // the emptied entry is gone
  EXPECT_EQ(log_, (std::vector<std::string>{"a", "top", "b"}));
}

TEST_F(ObjectListTest, ClearingDuringAWalkStopsIt) {
  Make("top");
  auto a = Make("a");
  Make("b");
  a->on_update = [] { ObjectList.Clear(); };
  Walk();
  EXPECT_EQ(log_, (std::vector<std::string>{"a"}));
  EXPECT_EQ(ObjectList.Count(), 0);
  EXPECT_EQ(ObjectList.Last(), nullptr);
}

TEST_F(ObjectListTest, RemovingAnObjectNotInTheListChangesNothing) {
  Make("top");
  T_Objeto outsider;
  outsider.DeleteMe();
  ObjectList.Remove(nullptr);
  EXPECT_EQ(ObjectList.Count(), 1);
  auto a = Make("a");
  a->DeleteMe();
  a->DeleteMe();  // twice
  EXPECT_EQ(ObjectList.Count(), 1);
}

TEST_F(ObjectListTest, ObjectsWithoutAPictureAreNeverDrawn) {
  T_Objeto o;
  EXPECT_EQ(o.Active, 1);
  EXPECT_EQ(o.HasAppearance, 0);
  o.DrawMe();  // must not touch a missing image
  o.SpriteChange(nullptr);
  EXPECT_EQ(o.HasAppearance, 0);
}

TEST_F(ObjectListTest, NewValuesAreNotBlendedButCoordsAre) {
  T_Objeto o;
  o.NewCoords(50, 60);
  EXPECT_FLOAT_EQ(o.oldX, 5.0f);  // the old position stays: the move is blended
  o.NewEscala(2);
  o.NewAngulo(30);
  o.NewAlpha(0.25f);
  EXPECT_FLOAT_EQ(o.OldEscala, 2);
  EXPECT_FLOAT_EQ(o.OldAngulo, 30);
  EXPECT_FLOAT_EQ(o.OldAlphaTransp, 0.25f);
  o.StoreOldProperties();
  EXPECT_FLOAT_EQ(o.oldX, 50);
  EXPECT_FLOAT_EQ(o.OldY, 60);
}

}  // namespace
