// Number scrollers driven by the mouse: the arrows step the number within its
// limits, the change hook runs before every refresh, and the arrows stay where
// the minimum's text put them.
#include "ui/number_scroller.h"

#include <string>
#include <vector>

#include "platform/files.h"
#include "ui_fixture.h"

namespace {

// Counts its hook calls; an optional cap imitates a subclass limit.
class CountingScroller : public T_Number_Scroller {
 public:
  int hooks = 0;
  int cap = 1000;
  void WhenNumberChange() override {
    ++hooks;
    if (MyNumber > cap) MyNumber = cap;
  }
};

class NumberScroller : public UiScreen {
 protected:
  void SetUp() override {
    platform::SetGameFolder(BROLM_TEST_GAME_DIR);
    UiScreen::SetUp();
  }
  void TearDown() override {
    UiScreen::TearDown();
    platform::SetGameFolder("");
  }
  std::shared_ptr<CountingScroller> Make(int min, int max) {
    auto s = std::make_shared<CountingScroller>();
    s->MinNumber = min;
    s->MaxNumber = max;
    s->Build(400, 300);
    return s;
  }
  void Plus(const T_Number_Scroller& s) { ClickAt(s.Button_Increase->X, s.Button_Increase->y); }
  void Minus(const T_Number_Scroller& s) { ClickAt(s.Button_Decrease->X, s.Button_Decrease->y); }
  static std::string Shown(const T_Number_Scroller& s) { return s.TextBox_Number->MyTexto; }
};

TEST_F(NumberScroller, PlusStepsUpToTheMaximumAndStopsWithoutTheHook) {
  auto s = Make(0, 3);
  EXPECT_EQ(Shown(*s), "0");
  EXPECT_EQ(s->hooks, 1);  // the first showing runs the hook too
  std::vector<std::string> shown;
  for (int i = 0; i < 4; ++i) {
    Plus(*s);
    shown.push_back(Shown(*s));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3", "3"}));
  EXPECT_EQ(s->hooks, 4);
}

TEST_F(NumberScroller, MinusAtTheMinimumChangesNothing) {
  auto s = Make(2, 5);
  Minus(*s);
  EXPECT_EQ(Shown(*s), "2");
  EXPECT_EQ(s->hooks, 1);
  Plus(*s);
  Plus(*s);
  Minus(*s);
  EXPECT_EQ(Shown(*s), "3");
}

TEST_F(NumberScroller, IncreaseToMaxRunsTheHookEvenAtTheMaximum) {
  auto s = Make(0, 2);
  s->Increase_ToMax();
  EXPECT_EQ(Shown(*s), "2");
  const int before = s->hooks;
  s->Increase_ToMax();
  EXPECT_EQ(s->hooks, before + 1);
}

TEST_F(NumberScroller, TheHookMayStillChangeTheShownNumber) {
  auto s = Make(0, 9);
  s->cap = 1;
  for (int i = 0; i < 3; ++i) Plus(*s);
  EXPECT_EQ(s->MyNumber, 1);
  EXPECT_EQ(Shown(*s), "1");
}

TEST_F(NumberScroller, ArrowsStayWhereTheMinimumPutThem) {
  auto s = Make(8, 12);
  const float left = s->Button_Decrease->X, right = s->Button_Increase->X;
  EXPECT_LT(left, s->X);
  EXPECT_GT(right, s->X);
  EXPECT_FLOAT_EQ(s->X - left, right - s->X);
  EXPECT_EQ(s->Button_Decrease->MirroredImageWidth, 1);
  EXPECT_EQ(s->Button_Increase->MirroredImageWidth, 0);
  for (int i = 0; i < 3; ++i) Plus(*s);
  EXPECT_EQ(Shown(*s), "11");
  EXPECT_FLOAT_EQ(s->Button_Decrease->X, left);
  EXPECT_FLOAT_EQ(s->Button_Increase->X, right);
}

// A value set directly outside the limits comes back into them with the
// first press, whichever arrow it is.
TEST_F(NumberScroller, AValueOutsideTheLimitsReturnsIntoThemInOneStep) {
  struct Case {
    int start;
    bool plus;
    int want;
  };
  for (const Case& c : {Case{0, true, 3}, Case{0, false, 3}, Case{9, false, 5}, Case{9, true, 5}}) {
    auto s = Make(3, 5);
    s->ShowNumber(c.start);
    if (c.plus) {
      Plus(*s);
    } else {
      Minus(*s);
    }
    EXPECT_EQ(s->MyNumber, c.want) << "from " << c.start << (c.plus ? " plus" : " minus");
    s->DeleteMe();
  }
}

TEST_F(NumberScroller, DeletingTheScrollerTakesItsPartsAlong) {
  const int before = ObjectList.Count();
  auto s = Make(0, 3);
  EXPECT_EQ(ObjectList.Count(), before + 4);
  s->DeleteMe();
  EXPECT_EQ(ObjectList.Count(), before);
}

}  // namespace
