// Buttons driven by the mouse, one fixed step at a time: the press/hold/release
// state machine, the hit tests and the arbitration through the mouse pointer.
#include "ui/button.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using Events = std::vector<std::string>;

class ButtonTest : public UiScreen {};

TEST_F(ButtonTest, AClickRegistersFirstArmsOnTheSecondHeldStepAndActsOnRelease) {
  auto b = PlaceButton(200, 200);
  Move(200, 200);
  Step();
  Press();
  Step();  // the pointer learns about the button
  EXPECT_TRUE(b->events.empty());
  EXPECT_EQ(b->clicked, 0);
  Step();  // granted
  EXPECT_EQ(b->events, Events{"clicked"});
  EXPECT_EQ(b->clicked, 1);
  EXPECT_EQ(pointer->AddNoMore, 1);
  Step(2);
  EXPECT_EQ(b->events, (Events{"clicked", "pressed", "pressed"}));
  Release();
  Step();
  EXPECT_EQ(b->events, (Events{"clicked", "pressed", "pressed", "released"}));
  EXPECT_EQ(b->clicked, 0);
  EXPECT_EQ(b->State_Pressed, 0);
  EXPECT_EQ(pointer->AddNoMore, 0);
  EXPECT_EQ(pointer->ClickedObject(), nullptr);
  Step(5);  // nothing more once idle
  EXPECT_EQ(b->events.size(), 4u);
}

TEST_F(ButtonTest, APressHeldForOneStepNeverClicks) {
  auto b = PlaceButton(200, 200);
  Move(200, 200);
  Step();
  Press();
  Step();
  Release();
  Step(10);
  EXPECT_TRUE(b->events.empty());
  EXPECT_EQ(b->clicked, 0);
  EXPECT_EQ(pointer->AddNoMore, 0);
}

TEST_F(ButtonTest, OfOverlappingButtonsOnlyTheOneDrawnOnTopClicks) {
  auto below = PlaceButton(200, 200);
  auto above = PlaceButton(220, 210);
  ClickAt(210, 205);
  EXPECT_EQ(below->events, Events{});
  EXPECT_EQ(above->Count("clicked"), 1);
  EXPECT_EQ(above->Count("released"), 1);
  // Where only the lower one lies, it clicks.
  ClickAt(160, 200);
  EXPECT_EQ(below->Count("clicked"), 1);
  EXPECT_EQ(below->Count("released"), 1);
}

TEST_F(ButtonTest, PressingOnEmptySpaceThenSlidingOntoAButtonClicksItOnTheSecondStepOverIt) {
  auto b = PlaceButton(200, 200);
  Move(50, 50);
  Step();
  Press();
  Step(5);
  Move(200, 200);
  Step();
  EXPECT_TRUE(b->events.empty());
  Step();
  EXPECT_EQ(b->events, Events{"clicked"});
  Release();
  Step();
  EXPECT_EQ(b->Count("released"), 1);
}

TEST_F(ButtonTest, AnArmedButtonKeepsOthersFromClickingWhileItsPressLasts) {
  auto a = PlaceButton(100, 100);
  auto b = PlaceButton(300, 100);
  Move(100, 100);
  Step();
  Press();
  Step(3);
  ASSERT_EQ(a->Count("clicked"), 1);
  Move(300, 100);  // slide onto the other button, still held
  Step(4);
  EXPECT_EQ(b->events, Events{});
  EXPECT_GE(a->Count("pressed"), 4);  // the held press keeps running off the button
  Release();
  Step();
  // Released away from the pressed button: cancelled, and idle again.
  EXPECT_EQ(a->Count("released"), 0);
  EXPECT_EQ(b->events, Events{});
  EXPECT_EQ(a->clicked, 0);
  EXPECT_EQ(a->State_Pressed, 0);
  EXPECT_EQ(pointer->AddNoMore, 0);
  ClickAt(300, 100);  // the next click works
  EXPECT_EQ(b->Count("released"), 1);
}

TEST_F(ButtonTest, AnUnusableButtonOnTopLetsTheButtonBeneathClick) {
  auto below = PlaceButton(200, 200);
  auto above = PlaceButton(200, 200);
  above->Usable = 0;
  ClickAt(200, 200);
  EXPECT_EQ(above->events, Events{});
  EXPECT_EQ(below->Count("clicked"), 1);
  EXPECT_EQ(below->Count("released"), 1);
}

TEST_F(ButtonTest, AButtonMadeByItsClassFunctionStaysBeneathThePointerAndClicks) {
  auto b = T_Boton::CreateMe(300, 200, 7, "", "menu", "button-S-1.png");
  EXPECT_EQ(ObjectList.Last(), pointer);
  EXPECT_EQ(b->value, 7);
  EXPECT_EQ(b->Categoria, "menu");
  const int half = b->My_Imagen->Width() / 2;
  Move(300.0f + half - 1, 200);  // its right-most clickable column
  Press();
  Step();
  EXPECT_EQ(b->clicked, 0);
  Step();
  EXPECT_EQ(b->clicked, 1);
  Release();
  Step();
  EXPECT_EQ(b->clicked, 0);
  EXPECT_EQ(pointer->AddNoMore, 0);
}

TEST_F(ButtonTest, AButtonWithoutAPictureNeverClicks) {
  auto b = std::make_shared<RecordingButton>();
  b->init(200, 200, 0, "label", "", "");
  ObjectList.InsertBeforeLast(b);
  ClickAt(200, 200);
  EXPECT_EQ(b->events, Events{});
  EXPECT_EQ(b->CheckMouseHover(), 1);  // though the mouse is over it
}

// The centred hit test: strict edges, integer halves. A 31 × 21 picture at
// (100, 100) reaches 15 and 10 pixels each way, exclusive.
struct HitCase {
  int mx, my;
  bool clicks;
};

class ButtonEdgeTest : public ButtonTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ButtonEdgeTest, TheCentredRectangleIsStrictWithIntegerHalves) {
  auto b = PlaceButton(100, 100, 31, 21);
  const HitCase c = GetParam();
  ClickAt(static_cast<float>(c.mx), static_cast<float>(c.my));
  EXPECT_EQ(b->Count("clicked"), c.clicks ? 1 : 0) << c.mx << "," << c.my;
}

INSTANTIATE_TEST_SUITE_P(Edges, ButtonEdgeTest,
                         ::testing::Values(HitCase{100, 100, true},   // centre
                                           HitCase{85, 100, false},   // X - 15: on the edge
                                           HitCase{86, 100, true},    //
                                           HitCase{114, 100, true},   //
                                           HitCase{115, 100, false},  // right-most column
                                           HitCase{100, 90, false},   // Y - 10
                                           HitCase{100, 91, true},    //
                                           HitCase{100, 109, true},   //
                                           HitCase{100, 110, false}));

TEST_F(ButtonTest, ButtonsWithoutAPointerNeverClick) {
  auto b = PlaceButton(200, 200);
  pointer->DeleteMe();
  T_mousePointer::ForgetCurrent();
  pointer.reset();
  ClickAt(200, 200);
  EXPECT_EQ(b->events, Events{});
}

// Restricted pointer: only permitted objects are ever granted a click.
struct RestrictCase {
  const char* name;
  bool permit_below, permit_above;
  int below_clicks, above_clicks;
};

class ButtonRestrictTest : public ButtonTest, public ::testing::WithParamInterface<RestrictCase> {};

TEST_P(ButtonRestrictTest, OnlyPermittedButtonsOnTopClick) {
  const RestrictCase c = GetParam();
  auto below = PlaceButton(200, 200);
  auto above = PlaceButton(200, 200);
  pointer->RestricedUse = 1;
  if (c.permit_below) pointer->AddPermitted(below);
  if (c.permit_above) pointer->AddPermitted(above);
  ClickAt(200, 200);
  EXPECT_EQ(below->Count("clicked"), c.below_clicks) << c.name;
  EXPECT_EQ(above->Count("clicked"), c.above_clicks) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Restricted, ButtonRestrictTest,
                         ::testing::Values(RestrictCase{"nothing permitted", false, false, 0, 0},
                                           RestrictCase{"only the one beneath: still blocked", true,
                                                        false, 0, 0},
                                           RestrictCase{"the one on top", false, true, 0, 1},
                                           RestrictCase{"both", true, true, 0, 1}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return n;
                         });

TEST_F(ButtonTest, ARestrictedPointerStillRecordsTheUnpermittedWinner) {
  auto b = PlaceButton(200, 200);
  pointer->RestricedUse = 1;
  Move(200, 200);
  Step();
  Press();
  Step(3);
  EXPECT_EQ(pointer->ClickedObject(), b.get());
  EXPECT_EQ(b->Pointer_permission, 0);
  EXPECT_EQ(b->events, Events{});
}

// An armed button that disappears must not leave the pointer busy.
TEST_F(ButtonTest, DeletingAnArmedButtonFreesThePointer) {
  auto a = PlaceButton(100, 100);
  auto b = PlaceButton(300, 100);
  Move(100, 100);
  Step();
  Press();
  Step(3);
  ASSERT_EQ(a->clicked, 1);
  a->DeleteMe();
  Step();
  Release();
  Step();
  EXPECT_EQ(pointer->AddNoMore, 0);
  ClickAt(300, 100);
  EXPECT_EQ(b->Count("released"), 1);
}

TEST_F(ButtonTest, AnArmedButtonTakenOffTheListWithoutItsDeletionFreesThePointerToo) {
  auto a = PlaceButton(100, 100);
  auto b = PlaceButton(300, 100);
  Move(100, 100);
  Step();
  Press();
  Step(3);
  ASSERT_EQ(pointer->AddNoMore, 1);
  ObjectList.Remove(a.get());  // as a state's clean-up or an owner would
  a.reset();
  Step();
  Release();
  Step();
  ClickAt(300, 100);
  EXPECT_EQ(b->Count("released"), 1);
}

TEST_F(ButtonTest, TheLabelTravelsWithTheButtonAndLeavesWithIt) {
  auto b = PlaceButton(100, 100);
  b->MyContentText = T_TextB_VentanaButon::createme(100, 100);
  b->AddCoordsWithContent(30, -10);
  EXPECT_EQ(b->X, 130);
  EXPECT_EQ(b->MyContentText->X, 130);
  EXPECT_EQ(b->MyContentText->y, 90);
  const int before = ObjectList.Count();
  b->DeleteMe();
  EXPECT_EQ(ObjectList.Count(), before - 2);
}

// Draggable objects follow the mouse from the grabbed point.
TEST_F(ButtonTest, ADraggedObjectKeepsTheGrabbedPointUnderTheMouse) {
  auto d = T_Dragable_obj::CreatemeDragableObj(200, 200);
  d->SpriteChange(Picture(100, 60));  // rectangle 150..250 × 170..230
  DragFromTo(230, 180, 330, 280);
  // The picture moved by the mouse's (100, 100); its position is the grabbed point.
  EXPECT_EQ(d->X, 330);
  EXPECT_EQ(d->y, 280);
  EXPECT_FLOAT_EQ(d->X - d->My_Imagen->HandleX(), 250);
  EXPECT_FLOAT_EQ(d->y - d->My_Imagen->HandleY(), 270);
  // Grabbed again elsewhere: the handle test still finds it, and it moves again.
  DragFromTo(340, 320, 300, 300);
  EXPECT_FLOAT_EQ(d->X - d->My_Imagen->HandleX(), 210);
  EXPECT_FLOAT_EQ(d->y - d->My_Imagen->HandleY(), 250);
}

// The Back button returns to the previous state on release.
class RecordingState : public T_GameState {
 public:
  int previous = 0;
  void Previous_State() override { ++previous; }
};

TEST_F(ButtonTest, TheBackButtonLeavesItsStateOnRelease) {
  auto back = T_Boton_StateAnterior::createStateAntBut(400, 500);
  EXPECT_EQ(T_Boton_StateAnterior::Me(), back);
  EXPECT_EQ(back->MyContentText->MyTexto, "Back");
  auto state = std::make_shared<RecordingState>();
  back->SetActualState(state);
  ClickAt(400, 500);
  EXPECT_EQ(state->previous, 1);
  // Released away from it: nothing.
  DragFromTo(400, 500, 400, 300);
  EXPECT_EQ(state->previous, 1);
  // A state that is gone is not called.
  state.reset();
  ClickAt(400, 500);
  auto second = T_Boton_StateAnterior::createStateAntBut(100, 100);
  EXPECT_EQ(T_Boton_StateAnterior::Me(), second);
}

}  // namespace
