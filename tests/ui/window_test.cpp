// Windows: word wrapping, layout, the background, dragging with re-anchored
// handles, closing, and how windows take part in click arbitration.
#include "ui/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/hook.h"
#include "core/projection.h"
#include "support/headless.h"
#include "ui_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// ---- Word wrapping -------------------------------------------------------------

struct WrapCase {
  // Each case states a text, a line capacity and the lines WrapLines must return; the name is
  // streamed on failure so a broken case can be told apart.
  const char* name;
  std::string text;
  // Capacity counted in characters, not bytes or pixels; the case with 0 shows values below one
  // act as one.
  int L;
  Lines lines;
};

// WrapLines is static and needs no screen, so these cases use a plain parameterised test rather
// than UiScreen.
class WrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, LinesAreCutAfterTheLastSpaceThatFits) {
  const WrapCase& c = GetParam();
  // The whole vector is compared, so a cut in the wrong place, a lost trailing space or an extra
  // empty line all fail.
  EXPECT_EQ(T_ventanaSimple::WrapLines(c.text, c.L), c.lines) << c.name;
}

// Worked case: "abcde fghij" is 11 characters for L = 10, so it breaks after the space at index 5,
// and that space stays on the first line as "abcde ". "ñandú ñandú" is 11 characters but more
// bytes in UTF-8, so it stays on one line only if characters are counted.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapTest,
    ::testing::Values(
        WrapCase{"exactly_L_characters_stay_on_one_line", "abcde fghi", 10, {"abcde fghi"}},
        WrapCase{"L_plus_1_breaks_at_the_last_space", "abcde fghij", 10, {"abcde ", "fghij"}},
        WrapCase{
            "the_space_may_be_the_character_after_L", "abcdefghij klm", 10, {"abcdefghij ", "klm"}},
        WrapCase{
            "a_trailing_space_at_the_boundary_adds_no_line", "abcde fghi ", 10, {"abcde fghi "}},
        WrapCase{"several_lines", "aa bb cc dd ee ff gg", 5, {"aa bb ", "cc dd ", "ee ff ", "gg"}},
        WrapCase{"a_word_longer_than_a_line_is_cut",
                 "abcdefghijklmnopqrstu",
                 10,
                 {"abcdefghij", "klmnopqrst", "u"}},
        WrapCase{"a_long_word_after_a_short_one",
                 "ab abcdefghijklmnop",
                 10,
                 {"ab ", "abcdefghij", "klmnop"}},
        WrapCase{"accented_letters_count_as_one", "ñandú ñandú", 11, {"ñandú ñandú"}},
        WrapCase{"line_feeds_in_the_text_are_kept",
                 "one\ntwo three four",
                 10,
                 {"one", "two three ", "four"}},
        WrapCase{"empty_text", "", 10, {""}},
        WrapCase{"a_capacity_below_one_is_one", "ab", 0, {"a", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Windows on a screen -------------------------------------------------------

class WindowTest : public UiScreen {
 protected:
  // The base SetUp resets the locale, so "T" and "C" are added after it; Setup_All_Texts("T", "C")
  // then finds a short title and a content long enough to wrap.
  void SetUp() override {
    UiScreen::SetUp();
    TLocale::addText("T", "A title", "en", "");
    TLocale::addText("C",
                     "Some content that is long enough to take two lines in a window "
                     "four hundred pixels wide.",
                     "en", "");
  }
  // OpenKeyMessage and the hooks are set by some tests; they are cleared before the base TearDown
  // so nothing a window left behind reaches the next test.
  void TearDown() override {
    ResetHooks();
    OpenKeyMessage.reset();
    UiScreen::TearDown();
  }
  // Defaults put the window at the middle of an 800 × 600 screen, which the layout tests use as
  // 400 and 300.
  std::shared_ptr<T_Ventana_Close> OpenClose(float x = 400, float y = 300) {
    auto w = T_Ventana_Close::createMeClose(x, y);
    w->Setup_All_Texts("T", "C");
    return w;
  }
  // The visual centre of an object's picture.
  static float CentreX(const T_Objeto& o) {
    // X and y are the handle's position, so subtracting the handle and adding half the size gives
    // the centre. With X = 400, handle 200 and width 400 the centre is 400. Comparing centres
    // keeps the drag tests valid even when a handle is moved.
    return o.X - o.My_Imagen->HandleX() + o.My_Imagen->Width() / 2.0f;
  }
  static float CentreY(const T_Objeto& o) {
    return o.y - o.My_Imagen->HandleY() + o.My_Imagen->Height() / 2.0f;
  }
};

TEST_F(WindowTest, AContentOfExactlyLCharactersTakesOneLineAndLPlusOneTakesTwo) {
  auto w = T_Ventana_Close::createMeClose(400, 300);
  auto probe = T_TextB_VentanaContenido::createme(0, 0);
  // The graphics scale is set to the content text's scale before measuring, so the width of "x" is
  // taken at the size the content is drawn.
  platform::gfx::SetScale(probe->Escala, probe->Escala);
  // L must equal what LineCapacity works out for the same text box; the assertion checks both
  // agree before the wrap is tested.
  const int L = static_cast<int>(380 / probe->MyEstilo->TextWidth("x", -1));
  ASSERT_EQ(w->LineCapacity(*probe), L);
  ASSERT_GT(L, 10);

  std::string text;  // words of four letters, exactly L characters
  while (static_cast<int>(text.size()) < L) text += text.size() % 5 == 4 ? ' ' : 'x';
  // A text ending in a space would not break at L + 1 the way this test expects, so the last
  // character is turned back into a letter and the length stays L.
  if (text.back() == ' ') text.back() = 'x';
  w->Setup_TextFromString(text);
  EXPECT_EQ(w->MyText->MyTexto, text);
  EXPECT_EQ(w->LinesOfText, 1);

  const std::string longer = text + "y";
  w->Setup_TextFromString(longer);
  // The break goes just after the last space, so the first line keeps its trailing space.
  const size_t cut = longer.rfind(' ') + 1;
  EXPECT_EQ(w->MyText->MyTexto, longer.substr(0, cut) + "\n" + longer.substr(cut));
  EXPECT_EQ(w->LinesOfText, 3);
}

TEST_F(WindowTest, AWordLongerThanTheWindowIsCutInsteadOfStoppingTheGame) {
  auto w = T_Ventana_Close::createMeClose(400, 300);
  // 200 letters with no space at all: the wrap has to cut the word itself.
  w->Setup_TextFromString(std::string(200, 'W'));
  // SetUp is run again after the text is set, and the check below applies to the text as it stands
  // after that call.
  w->SetUp();
  const int L = w->LineCapacity(*w->MyText);
  // A capacity of 1 << 20 cuts nothing more, so this only splits on the line feeds the window put
  // in, and each piece must fit in L.
  const Lines lines = T_ventanaSimple::WrapLines(w->MyText->MyTexto, 1 << 20);
  ASSERT_GE(lines.size(), 2u);
  for (const auto& line : lines) EXPECT_LE(static_cast<int>(line.size()), L);
}

TEST_F(WindowTest, TheHeightFollowsTheContents) {
  auto w = OpenClose();
  const float title_h = w->Get_MyText_TitleHeight();
  const float content_h = w->Get_MyText_Height();
  const float button_h = static_cast<float>(w->MyButtons[0]->My_Imagen->Height());
  EXPECT_GT(title_h, 0);
  EXPECT_GT(content_h, title_h);  // two lines
  // The layout is a 30-pixel top margin, the title, a 15-pixel gap, the content, a 20-pixel gap,
  // the button and a 30-pixel bottom margin. 30 + 15 + 20 + 30 gives the 95 fixed pixels here.
  EXPECT_FLOAT_EQ(w->MyHeight, 60 + title_h + 15 + content_h + button_h + 20);
  EXPECT_EQ(w->My_Imagen->Width(), 400);
  EXPECT_EQ(w->My_Imagen->Height(), static_cast<int>(w->MyHeight));

  // Top to bottom: title, content, button, each below the last.
  const float top = 300 - w->MyHeight / 2;
  EXPECT_FLOAT_EQ(w->MyText_Title->y, top + 30 + title_h / 2);
  EXPECT_FLOAT_EQ(w->MyText->y, top + 30 + title_h + 15 + content_h / 2);
  // Half the button height is taken in integers, so a 41-pixel button adds 20, not 20.5.
  EXPECT_FLOAT_EQ(w->MyButtons[0]->y,
                  top + 30 + title_h + 15 + content_h + 20 + static_cast<int>(button_h) / 2);
  EXPECT_EQ(w->MyButtons[0]->X, 400);
  EXPECT_EQ(w->MyButtons[0]->MyContentText->X, 400);
}

TEST_F(WindowTest, WithoutATitleTheContentStillStartsBelowTheTopMargin) {
  auto w = T_Ventana_Nobutton::createNoButt(400, 300);
  w->Setup_All_Texts("", "C");
  const float content_h = w->Get_MyText_Height();
  // With no title the 15-pixel gap goes too, and a window without buttons loses the button and its
  // 20-pixel gap, leaving only the two margins.
  EXPECT_FLOAT_EQ(w->MyHeight, 60 + content_h);
  EXPECT_FLOAT_EQ(w->MyText->y, 300 - w->MyHeight / 2 + 30 + content_h / 2);
}

struct RowCase {
  std::vector<int> widths;
  std::vector<float> centres;
};

class RowTest : public UiScreen, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowTest, ARowIsCentredOnTheWindowWithTenPixelsMoreThanItsSpacing) {
  auto w = T_ventanaSimple::CreateMeVentanaSimple(400, 300, 400, 200);
  std::vector<ObjetoPtr> row;
  for (int width : GetParam().widths) row.push_back(T_Objeto::CreateMe(0, 0, Picture(width, 30)));
  // The gap between pictures is the spacing plus 10, so 18 here. For widths {100, 100} the row is
  // 218 wide and starts at 291, which puts the centres at 341 and 459.
  w->CenterObjects(row, 8);
  for (size_t i = 0; i < row.size(); ++i) EXPECT_FLOAT_EQ(row[i]->X, GetParam().centres[i]) << i;
}

// {31, 31} shows that half-widths are integers. The row is 80 wide and starts at 360; 31 / 2 = 15
// gives a first centre of 375, and the second is 360 + 31 + 18 + 15 = 424.
INSTANTIATE_TEST_SUITE_P(Rows, RowTest,
                         ::testing::Values(RowCase{{100, 100}, {341, 459}}, RowCase{{150}, {400}},
                                           RowCase{{40, 60, 100}, {302, 370, 468}},
                                           RowCase{{31, 31}, {375, 424}}));

TEST_F(WindowTest, TheBorderFramesTheRectangleWithCornersOnTop) {
  auto w = OpenClose();
  ASSERT_TRUE(w->Top_LeftCorner && w->Bottom_RightCorner);
  const float left = 400 - 200, right = 400 + 200;
  const float top = 300 - w->MyHeight / 2, bottom = 300 + w->MyHeight / 2;
  EXPECT_EQ(w->Top_RightCorner->X, right);
  EXPECT_EQ(w->Top_RightCorner->y, top);
  EXPECT_EQ(w->Bottom_LeftCorner->X, left);
  EXPECT_EQ(w->Bottom_LeftCorner->y, bottom);
  // Every edge is covered from corner to corner, with no gap between tiles.
  auto covered = [](const std::vector<BorderPtr>& pieces, bool vertical, float from, float to,
                    float corner_half) {
    std::vector<std::pair<float, float>> spans;
    for (const auto& p : pieces) {
      const float c = vertical ? p->y : p->X;
      const float half = (vertical ? p->MyHeight : p->MyWidth) / 2;
      spans.push_back({c - half, c + half});
    }
    std::sort(spans.begin(), spans.end());
    float reach = from + corner_half;
    for (const auto& [a, b] : spans) {
      if (a > reach) return false;
      reach = std::max(reach, b);
    }
    return reach >= to - corner_half;
  };
  const float corner_half = w->Top_LeftCorner->MyWidth / 2;
  EXPECT_TRUE(covered(w->LeftColumn, true, top, bottom, corner_half));
  EXPECT_TRUE(covered(w->RightColumn, true, top, bottom, corner_half));
  EXPECT_TRUE(covered(w->TopRow, false, left, right, corner_half));
  EXPECT_TRUE(covered(w->BottomRow, false, left, right, corner_half));
  for (const auto& p : w->LeftColumn) EXPECT_EQ(p->X, left);
  for (const auto& p : w->BottomRow) EXPECT_EQ(p->y, bottom);
  // The border is drawn over everything else of the window.
  EXPECT_EQ(ObjectList.Last().get(), pointer.get());
}

TEST_F(WindowTest, DraggingByACornerTwiceKeepsTheGrabbedPointUnderTheMouse) {
  auto w = OpenClose();
  // The picture is added after the window is built, so the drag has to move objects added late as
  // well as those made with the window.
  w->Add_ContentGraphic_root("key0.png");  // a picture added late still travels along
  auto button = w->MyButtons[0];
  auto picture = w->ContentGraphic[0];
  const float left0 = w->LeftEdge(), top0 = w->TopEdge();
  const float bx0 = CentreX(*button), by0 = CentreY(*button);
  const float px0 = CentreX(*picture), py0 = CentreY(*picture);
  const float tx0 = w->MyText_Title->X, ty0 = w->MyText_Title->y;
  const float cx0 = w->MyText->X, cy0 = w->MyText->y;
  const float kx0 = CentreX(*w->Top_LeftCorner), ky0 = CentreY(*w->Top_LeftCorner);
  const float rx0 = CentreX(*w->RightColumn.back()), ry0 = CentreY(*w->RightColumn.back());

  auto expect_moved_by = [&](float dx, float dy) {
    EXPECT_FLOAT_EQ(w->LeftEdge(), left0 + dx);
    EXPECT_FLOAT_EQ(w->TopEdge(), top0 + dy);
    EXPECT_FLOAT_EQ(CentreX(*button), bx0 + dx);
    EXPECT_FLOAT_EQ(CentreY(*button), by0 + dy);
    EXPECT_FLOAT_EQ(button->MyContentText->X, bx0 + dx);
    EXPECT_FLOAT_EQ(button->MyContentText->y, by0 + dy);
    EXPECT_FLOAT_EQ(CentreX(*picture), px0 + dx);
    EXPECT_FLOAT_EQ(CentreY(*picture), py0 + dy);
    EXPECT_FLOAT_EQ(w->MyText_Title->X, tx0 + dx);
    EXPECT_FLOAT_EQ(w->MyText_Title->y, ty0 + dy);
    EXPECT_FLOAT_EQ(w->MyText->X, cx0 + dx);
    EXPECT_FLOAT_EQ(w->MyText->y, cy0 + dy);
    EXPECT_FLOAT_EQ(CentreX(*w->Top_LeftCorner), kx0 + dx);
    EXPECT_FLOAT_EQ(CentreY(*w->Top_LeftCorner), ky0 + dy);
    EXPECT_FLOAT_EQ(CentreX(*w->RightColumn.back()), rx0 + dx);
    EXPECT_FLOAT_EQ(CentreY(*w->RightColumn.back()), ry0 + dy);
  };

  // By the top-left corner, inside the rectangle.
  DragFromTo(left0 + 3, top0 + 3, left0 + 53, top0 + 73);
  expect_moved_by(50, 70);
  // Again by the bottom-right corner: re-anchored at the new grab point.
  const float right = w->LeftEdge() + w->MyWidth, bottom = w->TopEdge() + w->MyHeight;
  // The second drag moves by (-120, +30), so the total from the start is (-70, 100). This only
  // holds if the grab point is anchored again instead of reusing the first drag's offset.
  DragFromTo(right - 3, bottom - 3, right - 123, bottom + 27);
  expect_moved_by(-70, 100);

  // Its button still works where it is now seen.
  const int before = ObjectList.Count();
  // The click goes where the button now appears. It closes the window, which takes its parts off
  // the list.
  ClickAt(CentreX(*button), CentreY(*button));
  EXPECT_FALSE(w->InObjectList());
  EXPECT_FALSE(button->InObjectList());
  EXPECT_LT(ObjectList.Count(), before);
}

TEST_F(WindowTest, PressingOnTheBackgroundWithoutMovingChangesNothing) {
  auto w = OpenClose();
  auto button = w->MyButtons[0];
  const float left0 = w->LeftEdge(), top0 = w->TopEdge();
  const float bx0 = CentreX(*button), by0 = CentreY(*button);
  // The button is held for 20 steps (100 ms on the virtual clock) without moving; a press alone
  // must neither move the window nor close it.
  ClickAt(left0 + 30, top0 + 12, 20);
  EXPECT_FLOAT_EQ(w->LeftEdge(), left0);
  EXPECT_FLOAT_EQ(w->TopEdge(), top0);
  EXPECT_FLOAT_EQ(CentreX(*button), bx0);
  EXPECT_FLOAT_EQ(CentreY(*button), by0);
  EXPECT_TRUE(w->InObjectList());
  EXPECT_EQ(pointer->AddNoMore, 0);
}

TEST_F(WindowTest, ReleasingADragAwayFromTheWindowStillReanchorsTheNextDrag) {
  auto w = OpenClose();
  const float left0 = w->LeftEdge(), top0 = w->TopEdge();
  // Held, moved, and released in the same step far from where the window is.
  Move(left0 + 5, top0 + 5);
  Step();
  Press();
  Step(3);
  // The 20-pixel move is seen by one step; the far move and the release then happen before the
  // same step.
  Move(left0 + 25, top0 + 5);
  Step();
  Move(790, 590);
  Release();
  Step();
  // Only the first move counts, because the release came in the same step as the jump to (790,
  // 590).
  ASSERT_FLOAT_EQ(w->LeftEdge(), left0 + 20);
  DragFromTo(left0 + 40, top0 + 10, left0 + 50, top0 + 10);
  // A fresh 10-pixel drag adds exactly 10, so the drag that ended away from the window did not
  // leave an offset behind.
  EXPECT_FLOAT_EQ(w->LeftEdge(), left0 + 30);
  EXPECT_FLOAT_EQ(w->TopEdge(), top0);
}

TEST_F(WindowTest, AWindowHidesTheButtonsBeneathItButNotThoseBesideIt) {
  auto beneath = PlaceButton(400, 300);
  auto beside = PlaceButton(700, 550);
  auto w = OpenClose();
  ClickAt(400, 300);
  // The window lies over this button, so a click there gives it no hook at all, not even
  // "pressed".
  EXPECT_EQ(beneath->events, std::vector<std::string>{});
  ClickAt(700, 550);  // the general windows do not restrict the pointer
  EXPECT_EQ(beside->Count("released"), 1);
  EXPECT_TRUE(w->InObjectList());
}

TEST_F(WindowTest, ARestrictedPointerKeepsClicksInsideTheWindowAndTheWindowInPlace) {
  auto beside = PlaceButton(700, 550);
  auto w = OpenClose();
  // Only the window's own button is permitted, which stops both clicks outside the window and
  // dragging the window.
  pointer->Restrict({w->MyButtons[0]});
  ClickAt(700, 550);
  EXPECT_EQ(beside->events, std::vector<std::string>{});
  const float left0 = w->LeftEdge();
  DragFromTo(left0 + 5, w->TopEdge() + 5, left0 + 105, w->TopEdge() + 5);
  EXPECT_FLOAT_EQ(w->LeftEdge(), left0);  // not permitted: cannot be dragged
  ClickAt(CentreX(*w->MyButtons[0]), CentreY(*w->MyButtons[0]));
  EXPECT_FALSE(w->InObjectList());
  // Not the key message: the owner's restriction stays.
  EXPECT_EQ(pointer->RestricedUse, 1);
}

TEST_F(WindowTest, ClosingTheKeyMessageHandsThePointerBack) {
  auto w = OpenClose();
  OpenKeyMessage = w;
  pointer->Restrict({w->MyButtons[0]});
  ClickAt(CentreX(*w->MyButtons[0]), CentreY(*w->MyButtons[0]));
  EXPECT_FALSE(w->InObjectList());
  // OpenKeyMessage is a weak reference; once the window is gone it expires instead of keeping the
  // window alive.
  EXPECT_TRUE(OpenKeyMessage.expired());
  EXPECT_EQ(pointer->RestricedUse, 0);
  EXPECT_TRUE(pointer->List_PermitedObject.empty());
}

TEST_F(WindowTest, ClosingTheKeyMessageOverAChooseObjectiveWindowPermitsItsThreeButtons) {
  std::vector<ObjetoPtr> cups = {PlaceButton(200, 100), PlaceButton(400, 100),
                                 PlaceButton(600, 100)};
  // The hook hands back the three buttons; once the key message closes, these become the permitted
  // objects in place of the closed window's button.
  OpenChooseObjectiveButtons = [&cups] { return cups; };
  auto w = OpenClose(400, 400);
  OpenKeyMessage = w;
  pointer->Restrict({w->MyButtons[0]});
  ClickAt(CentreX(*w->MyButtons[0]), CentreY(*w->MyButtons[0]));
  EXPECT_EQ(pointer->RestricedUse, 0);
  EXPECT_FALSE(pointer->IsPermitted(w->MyButtons[0].get()));
  for (const auto& c : cups) EXPECT_TRUE(pointer->IsPermitted(c.get()));
}

TEST_F(WindowTest, AWindowWithoutButtonsStaysUntilItsOwnerRemovesItWithEverythingItMade) {
  const int before = ObjectList.Count();
  auto w = T_Ventana_Nobutton::createNoButt(400, 300);
  w->Add_ContentGraphic_root("key0.png");
  w->Setup_All_Texts("T", "C");
  // More than ten objects show that the window's border, texts and picture are all on the list,
  // and each must go when it is deleted.
  EXPECT_GT(ObjectList.Count(), before + 10);
  ClickAt(400, 300);
  // The second click lands 2 pixels inside the top-right corner, a spot that must not close a
  // window without buttons.
  ClickAt(w->LeftEdge() + w->MyWidth - 2, w->TopEdge() + 2);
  EXPECT_TRUE(w->InObjectList());
  w->DeleteMe();
  EXPECT_EQ(ObjectList.Count(), before);
  w->DeleteMe();  // twice is harmless
  EXPECT_EQ(ObjectList.Count(), before);
}

// The tutorial's windows: each button runs its action, then the window closes.
struct TutorialCase {
  const char* name;
  // Selects which window to build, and button is the index into its MyButtons.
  int window;  // 0 continue, 1 yes/no
  size_t button;
  const char* action;
  const char* label;
};

class TutorialWindowTest : public WindowTest, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(TutorialWindowTest, EachButtonRunsItsActionAndClosesTheWindow) {
  const TutorialCase& c = GetParam();
  std::string done;
  // Each action appends to the same string, so comparing it with a single word also shows that
  // only one action ran.
  TutorialWindowActions().Continue = [&] { done += "continue"; };
  TutorialWindowActions().Yes = [&] { done += "yes"; };
  TutorialWindowActions().No = [&] { done += "no"; };
  std::shared_ptr<T_Ventana_Default> w;
  if (c.window == 0) {
    w = T_Ventana_TutorialStep_continue::createMeCont(400, 300);
  } else {
    w = T_Ventana_YesNo_Check::createYN_Ch(400, 300);
  }
  w->Setup_All_Texts("T", "C");
  ASSERT_GT(w->MyButtons.size(), c.button);
  auto b = w->MyButtons[c.button];
  EXPECT_EQ(b->MyContentText->MyTexto, c.label);
  ClickAt(CentreX(*b), CentreY(*b));
  EXPECT_EQ(done, c.action);
  EXPECT_FALSE(w->InObjectList());
}

INSTANTIATE_TEST_SUITE_P(Buttons, TutorialWindowTest,
                         ::testing::Values(TutorialCase{"Continue", 0, 0, "continue", "Continue"},
                                           TutorialCase{"Yes", 1, 0, "yes", "Yes"},
                                           TutorialCase{"No", 1, 1, "no", "No"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, TheYesAndNoButtonsSitSideBySide) {
  auto w = T_Ventana_YesNo_Check::createYN_Ch(400, 300);
  w->Setup_All_Texts("T", "C");
  const int bw = w->MyButtons[0]->My_Imagen->Width();
  // For bw = 100 this gives 400 − 109 + 50 = 341 and 459 for the second button, the same centres
  // as the two-picture row above.
  EXPECT_FLOAT_EQ(w->MyButtons[0]->X, 400 - (2 * bw + 18) / 2.0f + static_cast<float>(bw / 2));
  EXPECT_FLOAT_EQ(w->MyButtons[1]->X - w->MyButtons[0]->X, static_cast<float>(bw + 18));
  EXPECT_EQ(w->MyButtons[0]->y, w->MyButtons[1]->y);
}

// The background: a rectangle of the window's size in the window colour,
// drawn tinted by that colour again (a deep amber).
TEST_F(WindowTest, TheBackgroundIsGrabbedFromTheScreenInTheWindowColour) {
  // The test is skipped when no headless display can be opened, and the in-memory test below
  // covers the background size.
  if (!OpenHeadlessGraphics(800, 600)) return;
  ProjectionMatrix::ApplyLogicalScreen();
  auto w = OpenClose();
  ASSERT_TRUE(w->MyBackGround);
  EXPECT_EQ(w->MyBackGround->Width(), 400);
  EXPECT_EQ(w->MyBackGround->Height(), static_cast<int>(w->MyHeight));
  EXPECT_TRUE(Near(w->MyBackGround->Pixels().Get(200, 20), {212, 171, 72, 255}, 1));
  EXPECT_TRUE(Near(w->MyBackGround->Pixels().Get(399, w->MyBackGround->Height() - 1),
                   {212, 171, 72, 255}, 1));
  platform::gfx::SetClsColor(0, 0, 0);
  platform::gfx::Cls();
  w->DrawMe();
  const platform::Pixmap shot = platform::gfx::GrabPixels(0, 0, 800, 600);
  // Drawing tints each channel by the same colour again: 212 × 212 / 255 ≈ 176, 171 × 171 / 255 ≈
  // 115 and 72 × 72 / 255 ≈ 20, within the tolerance of 2.
  EXPECT_TRUE(Near(shot.Get(300, 300), {176, 115, 20, 255}, 2));
  // The projection and the display are put back so the later tests run without graphics.
  ProjectionMatrix::Reset();
  platform::gfx::Close();
}

TEST_F(WindowTest, WithoutGraphicsTheBackgroundIsMadeInMemory) {
  auto w = OpenClose();
  ASSERT_TRUE(w->MyBackGround);
  EXPECT_EQ(w->MyBackGround->Width(), 400);
  EXPECT_EQ(w->MyBackGround->Height(), static_cast<int>(w->MyHeight));
  // Without graphics nothing is read back from a screen, so the colour must match exactly, with no
  // tolerance.
  EXPECT_EQ(w->MyBackGround->Pixels().Get(10, 10), (platform::Rgba{212, 171, 72, 255}));
}

}  // namespace
