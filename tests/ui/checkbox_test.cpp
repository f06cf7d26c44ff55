// Check boxes driven by the mouse on the virtual clock: toggling on release,
// the tick shown and hidden with the state, the setting written at every
// toggle, a cancelled press, and the tick leaving with its box.
#include "ui/checkbox.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "ui_fixture.h"

namespace {

// A box bound to a plain byte, as the profile-bound boxes are to the profile.
class ByteBox : public T_Button_CheckBox {
 public:
  // Points at the byte that stands for a stored setting; the byte must outlive the box.
  unsigned char* target = nullptr;
  // Counts calls to UpdatePropertie, so a test can tell that a toggle wrote the setting.
  int writes = 0;
  static std::shared_ptr<ByteBox> Make(float x, float y, unsigned char* target) {
    auto box = std::make_shared<ByteBox>();
    box->target = target;
    // target is set before Build, which takes the starting state from it: TickShown matches the
    // stored byte straight after Make.
    box->Build(x, y);
    return box;
  }
  // Copies the byte unchanged, so a stored 7 gives Checked 7, which counts as ticked.
  void initPropChecked() override { Checked = *target; }
  void UpdatePropertie() override {
    *target = Checked;
    ++writes;
  }
};

class CheckBoxTest : public UiScreen {
 protected:
  void SetUp() override {
    UiScreen::SetUp();
    // Each test runs with the test game folder set; TearDown sets it back to empty so it does not
    // carry into other suites.
    platform::SetGameFolder(BROLM_TEST_GAME_DIR);
  }
  void TearDown() override {
    platform::SetGameFolder("");
    UiScreen::TearDown();
  }
  // A box without a tick picture counts as not showing one.
  static bool TickShown(const T_Button_CheckBox& box) {
    return box.Image_check && box.Image_check->HasAppearance == 1;
  }
};

TEST_F(CheckBoxTest, APlainBoxStartsTickedAndTogglesOnEveryRelease) {
  auto box = T_Button_CheckBox::CreateCheckB(200, 150);
  EXPECT_EQ(box->Checked, 1);
  EXPECT_TRUE(TickShown(*box));
  // Starting ticked, three releases give off, on, off.
  const bool expected[] = {false, true, false};
  for (bool ticked : expected) {
    ClickAt(200, 150);
    EXPECT_EQ(box->Checked, ticked ? 1 : 0);
    EXPECT_EQ(TickShown(*box), ticked);
  }
}

struct StartCase {
  const char* name;
  unsigned char stored;
  bool ticked;
};

class CheckBoxStartTest : public CheckBoxTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(CheckBoxStartTest, TwoTogglesWriteTheSettingBothTimesAndReturnToTheStart) {
  const StartCase& c = GetParam();
  unsigned char setting = c.stored;
  auto box = ByteBox::Make(300, 200, &setting);
  EXPECT_EQ(TickShown(*box), c.ticked);
  EXPECT_EQ(box->writes, 0) << "making the box writes nothing";

  ClickAt(300, 200);
  EXPECT_EQ(box->writes, 1);
  // For the byte 7, the first toggle writes 0 and the second writes 1, not 7.
  EXPECT_EQ(setting, c.ticked ? 0 : 1);
  EXPECT_EQ(TickShown(*box), !c.ticked);

  ClickAt(300, 200);
  EXPECT_EQ(box->writes, 2);
  EXPECT_EQ(setting, c.ticked ? 1 : 0);
  EXPECT_EQ(TickShown(*box), c.ticked);
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckBoxStartTest,
                         ::testing::Values(StartCase{"off", 0, false}, StartCase{"on", 1, true},
                                           // a damaged byte counts as on, and turns off
                                           StartCase{"other_non_zero", 7, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckBoxTest, APressReleasedOffTheBoxChangesNothing) {
  unsigned char setting = 1;
  auto box = ByteBox::Make(300, 200, &setting);
  // Pressed on the box but released 80, 60 away: no toggle and no write.
  DragFromTo(300, 200, 380, 260);
  EXPECT_EQ(box->Checked, 1);
  EXPECT_EQ(box->writes, 0);
  EXPECT_TRUE(TickShown(*box));
}

TEST_F(CheckBoxTest, APressTooShortToBeAcceptedChangesNothing) {
  auto box = T_Button_CheckBox::CreateCheckB(200, 150);
  // A press held for only one step is never accepted, so the box stays ticked.
  ClickAt(200, 150, /*held=*/1);
  EXPECT_EQ(box->Checked, 1);
}

TEST_F(CheckBoxTest, TheTickSitsOnTheBoxAndIsDrawnAfterIt) {
  auto box = T_Button_CheckBox::CreateCheckB(200, 150);
  ASSERT_TRUE(box->Image_check);
  EXPECT_FLOAT_EQ(box->Image_check->X, 200);
  EXPECT_FLOAT_EQ(box->Image_check->y, 150);
  // Walks the list in order to find where the box and its tick sit; the tick coming later is what
  // draws it over the box.
  int box_at = -1, tick_at = -1, i = 0;
  ObjectList.ForEach([&](const ObjetoPtr& o) {
    if (o.get() == box.get()) box_at = i;
    if (o.get() == box->Image_check.get()) tick_at = i;
    ++i;
  });
  EXPECT_GE(box_at, 0);
  EXPECT_GT(tick_at, box_at);
}

TEST_F(CheckBoxTest, DeletingABoxRemovesItsTick) {
  auto box = T_Button_CheckBox::CreateCheckB(200, 150);
  auto tick = box->Image_check;
  const int before = ObjectList.Count();
  box->DeleteMe();
  EXPECT_FALSE(ObjectList.Contains(box.get()));
  EXPECT_FALSE(ObjectList.Contains(tick.get()));
  // Exactly two objects leave: the box and its tick.
  EXPECT_EQ(ObjectList.Count(), before - 2);
}

TEST_F(CheckBoxTest, ABoxInAWindowTogglesWithoutClosingIt) {
  TLocale::addText("T", "Options", "en", "");
  auto window = T_Ventana_Close::createMeClose(400, 300);
  window->Setup_All_Texts("T", "");
  auto box = T_Button_CheckBox::CreateCheckB(400, 300, window);
  // The box lies over the window's centre; the click toggles it and the window stays open.
  ClickAt(400, 300);
  EXPECT_EQ(box->Checked, 0);
  EXPECT_TRUE(ObjectList.Contains(window.get()));
  EXPECT_TRUE(ObjectList.Contains(box.get()));
}

}  // namespace
