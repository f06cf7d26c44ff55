// The slider knob driven by the mouse on the virtual clock: where a drag
// leaves it and what value it reads, past both ends and in between; when a
// press is accepted; where a stored value places it.
#include "ui/slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/files.h"
#include "ui_fixture.h"

namespace {

// A knob that writes down every value handed to its hook.
class RecordingSlider : public T_Slider {
 public:
  std::vector<int> values;
  void UpdatePropertie() override { values.push_back(PropertieValue); }
};

// A 255-pixel track from x = 300 to 555 at y = 200, as the options window
// lays its tracks out, with the game's knob picture (20 × 30).
class SliderTest : public UiScreen {
 protected:
  static constexpr float kLeft = 300, kRight = 555, kY = 200;

  void SetUp() override {
    UiScreen::SetUp();
    platform::SetGameFolder(BROLM_TEST_GAME_DIR);
  }
  void TearDown() override {
    platform::SetGameFolder("");
    UiScreen::TearDown();
  }
  std::shared_ptr<RecordingSlider> Knob(unsigned char value) {
    auto s = std::make_shared<RecordingSlider>();
    s->InitMe();
    s->SetOnCreationProps(kLeft, kY, s);
    s->InitInputPropertie(value);
    s->SetLongitude(kLeft, kRight);
    return s;
  }
};

struct DragCase {
  const char* name;
  unsigned char start;  // stored value: the knob's first position
  float to_x;           // where the mouse is released
  float knob_x;         // where the knob stays
  int value;            // the last value handed to the hook
};

class SliderDragTest : public SliderTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(SliderDragTest, TheKnobFollowsTheMouseWithinTheTrack) {
  const DragCase& c = GetParam();
  auto knob = Knob(c.start);
  const float grab_x = knob->X;
  DragFromTo(grab_x, kY, c.to_x, kY + 60);  // the mouse wanders off the knob vertically too
  EXPECT_FLOAT_EQ(knob->X, c.knob_x);
  EXPECT_FLOAT_EQ(knob->y, kY) << "the knob never leaves its track";
  ASSERT_FALSE(knob->values.empty());
  EXPECT_EQ(knob->values.back(), c.value);
  EXPECT_EQ(knob->PropertieValue, c.value);
  for (int v : knob->values) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 255);
  }
  EXPECT_EQ(knob->clicked, 0) << "released: back to idle";
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderDragTest,
                         ::testing::Values(DragCase{"past_the_right_end", 100, 700, 555, 255},
                                           DragCase{"far_past_the_left_end", 100, -50, 300, 0},
                                           DragCase{"just_past_the_left_end", 10, 299, 300, 0},
                                           DragCase{"onto_the_right_end_exactly", 0, 555, 555, 255},
                                           DragCase{"to_the_middle", 0, 427, 427, 127},
                                           DragCase{"back_towards_the_start", 200, 340, 340, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SliderTest, AStoredValuePlacesTheKnobThatManyPixelsAlongA255PixelTrack) {
  for (int v : {0, 1, 100, 254, 255}) {
    auto knob = Knob(static_cast<unsigned char>(v));
    EXPECT_FLOAT_EQ(knob->X, kLeft + v) << v;
    EXPECT_EQ(knob->GetSliderPosition(), v) << "reading the knob back gives the value";
    knob->DeleteMe();
  }
}

TEST_F(SliderTest, OnALongerTrackTheValueScales) {
  auto knob = std::make_shared<RecordingSlider>();
  knob->InitMe();
  knob->SetOnCreationProps(100, kY, knob);
  knob->InitInputPropertie(51);
  knob->SetLongitude(100, 610);  // 510 pixels: two per value
  EXPECT_FLOAT_EQ(knob->X, 202);
  DragFromTo(202, kY, 611, kY);
  EXPECT_EQ(knob->PropertieValue, 255);
  DragFromTo(610, kY, 355, kY);
  EXPECT_EQ(knob->PropertieValue, 127);
}

TEST_F(SliderTest, AShortPressChangesNothingALongerOneCentresTheKnobOnTheMouse) {
  auto knob = Knob(100);  // centre at 400, picture 20 wide: 391 … 409 hit
  // Grab the knob 8 pixels right of its centre and let go within two steps:
  // the first held step registers, the second accepts the click.
  Move(408, kY);
  Step();
  Press();
  Step(2);
  Release();
  Step();
  EXPECT_FLOAT_EQ(knob->X, 400);
  EXPECT_TRUE(knob->values.empty()) << "no drag step ran";

  // Held one step longer, without moving: the centre jumps to the mouse.
  Press();
  Step(3);
  EXPECT_FLOAT_EQ(knob->X, 408);
  EXPECT_EQ(knob->values.back(), 108);
  Release();
  Step();
  EXPECT_FLOAT_EQ(knob->X, 408);
}

TEST_F(SliderTest, APressBesideTheKnobDoesNotMoveIt) {
  auto knob = Knob(100);
  DragFromTo(450, kY, 500, kY);  // on the track, but not on the knob
  EXPECT_FLOAT_EQ(knob->X, 400);
  EXPECT_TRUE(knob->values.empty());
}

TEST_F(SliderTest, TheGrabKeepsTheKnobPictureCentredOnItsPosition) {
  auto knob = Knob(100);
  DragFromTo(405, kY + 10, 450, kY + 10);
  ASSERT_TRUE(knob->My_Imagen);
  EXPECT_FLOAT_EQ(knob->My_Imagen->HandleX(), 10);
  EXPECT_FLOAT_EQ(knob->My_Imagen->HandleY(), 15);
  // So the knob can be grabbed again where it is drawn.
  DragFromTo(445, kY - 12, 480, kY);
  EXPECT_FLOAT_EQ(knob->X, 480);
}

TEST_F(SliderTest, AKnobWithoutATrackReadsZero) {
  auto knob = Knob(0);
  knob->SetLongitude(kLeft, kLeft);
  EXPECT_EQ(knob->GetSliderPosition(), 0);
  DragFromTo(kLeft, kY, kLeft + 100, kY);
  EXPECT_FLOAT_EQ(knob->X, kLeft);
  EXPECT_EQ(knob->PropertieValue, 0);
}

TEST_F(SliderTest, ThePlainKnobHasNoPictureUntilInitMe) {
  auto knob = T_Slider::CreateMeSlider(10, 20);
  EXPECT_EQ(knob->HasAppearance, 0);
  EXPECT_TRUE(ObjectList.Contains(knob.get()));
  knob->InitMe();
  EXPECT_EQ(knob->HasAppearance, 1);
  EXPECT_FLOAT_EQ(knob->X, 10);
  EXPECT_FLOAT_EQ(knob->y, 20);
}

TEST(SliderHandle, InitCoordsToMouseMovesTheHandleHorizontallyOnly) {
  T_Objeto obj;
  obj.SpriteChange(Picture(20, 30));
  obj.X = 100;
  obj.y = 50;
  T_Slider::InitCoordsToMouse(obj, 106, 70);
  EXPECT_FLOAT_EQ(obj.My_Imagen->HandleX(), 16);
  EXPECT_FLOAT_EQ(obj.My_Imagen->HandleY(), 15);
  EXPECT_FLOAT_EQ(obj.X, 100);
}

}  // namespace
