// Scroll lists: which rows and columns are on view, the fixed header, the
// range labels, the arrows and the wheel driven by the mouse, the cell
// backgrounds and the list buttons, and lists built from awkward contents.
#include "ui/scroll_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "locale/languages.h"
#include "platform/graphics.h"
#include "ui/list_buttons.h"
#include "ui/list_knobs.h"
#include "ui_fixture.h"

namespace {

// A table of `rows` × `cols` text cells "rNcM", each cell sized w × h (the
// sizes the texts would give are replaced, so the tests do not hang on the
// font's metrics).
struct TableSpec {
  int rows = 0;
  int cols = 1;
  float w = 100, h = 20;
  unsigned char header = 0;
};

class ScrollListTest : public UiScreen {
 protected:
  static constexpr float kX = 100, kY = 100;

  ListaPtr Table(const TableSpec& t, float view_w, float view_h, unsigned char horizontal = 0) {
    auto list = T_Lista_ScrollBar::createListScroller(kX, kY);
    list->StaticFirstRow = t.header;
    for (int r = 0; r < t.rows; ++r) {
      for (int c = 0; c < t.cols; ++c) {
        auto cell =
            list->Instert_Text("r" + std::to_string(r) + "c" + std::to_string(c), c == 0 ? 1 : 0);
        cell->Update_Width(t.w);
        cell->Update_Height(t.h);
      }
    }
    list->Start_Grid(view_w, view_h, horizontal);
    pointer->Pointer_Above_all();
    return list;
  }

  static std::string Label(const std::shared_ptr<T_ListaScrollbar_Rango>& bar) {
    return bar && bar->MyContentText ? bar->MyContentText->MyTexto : "<none>";
  }
  // Row numbers (1-based) on view, top to bottom.
  static std::vector<int> RowsOnView(const T_Lista_ScrollBar& list) {
    std::vector<int> out;
    for (const auto& row : list.Array_Display_Filas) out.push_back(row->FilaNumero);
    return out;
  }
  static bool Shown(const SlotPtr& cell) {
    return cell->HasAppearance == 1 && cell->MyContenido && cell->MyContenido->HasAppearance == 1;
  }
  static const SlotPtr& Cell(const T_Lista_ScrollBar& list, int row, int col) {
    return list.Lista_Filas[static_cast<size_t>(row)]->Lista_Slots[static_cast<size_t>(col)];
  }
  // Cells of a row that are on view, by column index.
  static std::vector<int> ColumnsShown(const T_Lista_ScrollBar& list, int row) {
    std::vector<int> out;
    const auto& cells = list.Lista_Filas[static_cast<size_t>(row)]->Lista_Slots;
    for (size_t c = 0; c < cells.size(); ++c) {
      if (Shown(cells[c])) out.push_back(static_cast<int>(c));
    }
    return out;
  }
  void Click(const ObjetoPtr& o) { ClickAt(o->X, o->y); }
  void Wheel(int clicks) { platform::input::OnWheel(clicks); }
};

// ---- Rows on view ----------------------------------------------------------------

TEST_F(ScrollListTest, RowsThatAddUpToTheHeightAreAllOnView) {
  auto list = Table({.rows = 4}, 200, 60);
  EXPECT_EQ(RowsOnView(*list), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(Shown(Cell(*list, 3, 0)));
  EXPECT_EQ(Label(list->Vert_Rango), "1-3\n/4");
  // Stacked edge to edge from the viewport's top.
  EXPECT_FLOAT_EQ(Cell(*list, 0, 0)->y, kY + 10);
  EXPECT_FLOAT_EQ(Cell(*list, 2, 0)->y, kY + 50);
}

TEST_F(ScrollListTest, TheDownArrowScrollsOneRowAndStopsAtTheLast) {
  auto list = Table({.rows = 5}, 200, 60);
  Click(list->botonDown);
  EXPECT_EQ(RowsOnView(*list), (std::vector<int>{2, 3, 4}));
  EXPECT_FALSE(Shown(Cell(*list, 0, 0)));
  EXPECT_TRUE(Shown(Cell(*list, 3, 0)));
  EXPECT_FLOAT_EQ(Cell(*list, 3, 0)->y, kY + 50);  // took the last place
  EXPECT_EQ(Label(list->Vert_Rango), "2-4\n/5");   // the bar is too short to stand down it
  for (int i = 0; i < 4; ++i) Click(list->botonDown);
  EXPECT_EQ(RowsOnView(*list), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(Label(list->Vert_Rango), "3-5\n/5");
  for (int i = 0; i < 5; ++i) Click(list->butUP);
  EXPECT_EQ(RowsOnView(*list), (std::vector<int>{1, 2, 3}));
  EXPECT_FLOAT_EQ(Cell(*list, 0, 0)->y, kY + 10);
}

TEST_F(ScrollListTest, AnArrowReleasedOutsideItDoesNothing) {
  auto list = Table({.rows = 5}, 200, 60);
  Move(list->botonDown->X, list->botonDown->y);
  Step();
  Press();
  Step(4);
  Move(list->botonDown->X + 100, list->botonDown->y);
  Step();
  Release();
  Step();
  EXPECT_EQ(RowsOnView(*list), (std::vector<int>{1, 2, 3}));
}

// ---- The fixed header ------------------------------------------------------------

TEST_F(ScrollListTest, TheHeaderStaysWhileTheRowsBelowItScroll) {
  auto list = Table({.rows = 13, .header = 1}, 200, 120);  // 6 rows fit
  EXPECT_EQ(RowsOnView(*list), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Label(list->Vert_Rango), "1-5\n/12");
  const SlotPtr& header = Cell(*list, 0, 0);
  const float header_y = header->y;
  for (int i = 0; i < 10; ++i) {
    Click(list->botonDown);
    EXPECT_TRUE(Shown(header));
    EXPECT_FLOAT_EQ(header->y, header_y);
    EXPECT_EQ(list->Array_Display_Filas.front()->FilaNumero, 1);
  }
  EXPECT_EQ(RowsOnView(*list), (std::vector<int>{1, 9, 10, 11, 12, 13}));
  EXPECT_EQ(Label(list->Vert_Rango), "8\n-\n12\n/\n12");
  EXPECT_FLOAT_EQ(Cell(*list, 8, 0)->y, kY + 30);  // right under the header
  for (int i = 0; i < 10; ++i) Click(list->butUP);
  EXPECT_EQ(RowsOnView(*list), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_FLOAT_EQ(header->y, header_y);
  EXPECT_EQ(Label(list->Vert_Rango), "1-5\n/12");
}

// ---- Columns ------------------------------------------------------------------------

TEST_F(ScrollListTest, AWideTableScrollsRightUnderItsHeader) {
  auto list = Table({.rows = 6, .cols = 8, .w = 100, .header = 1}, 350, 80, 1);
  EXPECT_EQ(ColumnsShown(*list, 0), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Label(list->Horiz_Rango), "1-3 /8");
  Click(list->botRight);
  EXPECT_EQ(ColumnsShown(*list, 0), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ColumnsShown(*list, 1), (std::vector<int>{1, 2, 3}));
  EXPECT_FLOAT_EQ(Cell(*list, 0, 1)->X, kX + 50);  // the first column on view at the left edge
  EXPECT_FLOAT_EQ(Cell(*list, 1, 3)->MyContenido->X, kX + 250);
  EXPECT_EQ(Label(list->Horiz_Rango), "2-4 /8");
  // Rows scrolled in afterwards show the same columns, in the same places.
  Click(list->botonDown);
  EXPECT_EQ(ColumnsShown(*list, 4), (std::vector<int>{1, 2, 3}));
  EXPECT_FLOAT_EQ(Cell(*list, 4, 1)->X, kX + 50);
  EXPECT_TRUE(Shown(Cell(*list, 0, 1)));  // the header follows the columns
  for (int i = 0; i < 8; ++i) Click(list->botRight);
  EXPECT_EQ(ColumnsShown(*list, 0), (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(Label(list->Horiz_Rango), "6-8 /8");
  for (int i = 0; i < 8; ++i) Click(list->botLeft);
  EXPECT_EQ(ColumnsShown(*list, 0), (std::vector<int>{0, 1, 2}));
  EXPECT_FLOAT_EQ(Cell(*list, 0, 0)->X, kX + 50);
}

TEST_F(ScrollListTest, WhenAllColumnsFitTheSideArrowsChangeNothing) {
  auto list = Table({.rows = 2, .cols = 3, .w = 100}, 300, 80, 1);  // exactly the width
  EXPECT_EQ(ColumnsShown(*list, 0), (std::vector<int>{0, 1, 2}));
  Click(list->botRight);
  Click(list->botLeft);
  EXPECT_EQ(ColumnsShown(*list, 0), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Label(list->Horiz_Rango), "1-3 /3");
}

TEST_F(ScrollListTest, ColumnWidthsRoundToEvenWholePixels) {
  auto list = T_Lista_ScrollBar::createListScroller(kX, kY);
  const std::vector<float> widths = {36.5f, 37.0f, 37.5f};
  std::vector<SlotPtr> body, header;
  for (size_t c = 0; c < widths.size(); ++c) header.push_back(list->Instert_Text("h", c == 0));
  for (size_t c = 0; c < widths.size(); ++c) body.push_back(list->Instert_Text("b", c == 0));
  for (size_t c = 0; c < widths.size(); ++c) {
    header[c]->Update_Width(10);
    body[c]->Update_Width(widths[c]);
  }
  header[1]->Update_Width(60);  // the widest cell of its column widens the column
  list->Start_Grid(400, 100, 0);
  EXPECT_FLOAT_EQ(body[0]->MyWidth, 36);
  EXPECT_FLOAT_EQ(body[1]->MyWidth, 60);
  EXPECT_FLOAT_EQ(header[1]->MyWidth, 60);
  EXPECT_FLOAT_EQ(body[2]->MyWidth, 38);
  EXPECT_FLOAT_EQ(body[2]->X, kX + 36 + 60 + 19);
}

// ---- Backgrounds and list buttons ---------------------------------------------------

TEST_F(ScrollListTest, RowBackgroundsAlternateTheirAlpha) {
  auto list = Table({.rows = 4, .cols = 2}, 300, 100);
  for (int r = 0; r < 4; ++r) {
    const float expected = r % 2 == 0 ? 0.28f : 0.1f;
    for (int c = 0; c < 2; ++c) {
      EXPECT_NEAR(Cell(*list, r, c)->AlphaTransp, expected, 1e-5) << r;
      EXPECT_NEAR(Cell(*list, r, c)->Alpha_Original, expected, 1e-5) << r;
      ASSERT_TRUE(Cell(*list, r, c)->My_Imagen);
      EXPECT_EQ(Cell(*list, r, c)->My_Imagen->Width(), 100);
    }
  }
}

TEST_F(ScrollListTest, AReleasedPlayerButtonIsSelectedAndChosen) {
  std::vector<std::string> chosen;
  ListButtonActions().ChoosePlayer = [&](const std::string& name) { chosen.push_back(name); };
  auto list = T_Lista_ScrollBar::createListScroller(kX, kY);
  for (const char* name : {"Ana", "Berto", "Carla"}) list->Insert_Button(name, 1);
  list->Start_Grid(200, 150, 0);
  pointer->Pointer_Above_all();
  auto buttons = list->ListButtons();
  ASSERT_EQ(buttons.size(), 3u);
  auto* ana = static_cast<T_ListaButton_Player*>(buttons[0].get());
  auto* berto = static_cast<T_ListaButton_Player*>(buttons[1].get());
  EXPECT_NEAR(berto->AlphaTransp, 0.1f, 1e-5);  // wears its row's background
  EXPECT_EQ(berto->My_Imagen->Width(), static_cast<int>(Cell(*list, 1, 0)->MyWidth));

  Click(buttons[1]);
  EXPECT_EQ(chosen, std::vector<std::string>{"Berto"});
  EXPECT_NEAR(berto->AlphaTransp, 0.85f, 1e-5);
  Click(buttons[0]);
  EXPECT_EQ(chosen, (std::vector<std::string>{"Berto", "Ana"}));
  EXPECT_NEAR(ana->AlphaTransp, 0.85f, 1e-5);
  EXPECT_NEAR(berto->AlphaTransp, 0.1f, 1e-5);  // back to its row's alpha
  ASSERT_EQ(SelectedPlayerButtons.size(), 1u);
  EXPECT_EQ(SelectedPlayerButtons.front().lock().get(), ana);
  ResetListButtons();
}

TEST_F(ScrollListTest, AReleasedLanguageButtonSwitchesTheLanguage) {
  TLocale::addText("Close", "Cerrar", "es", "");
  const std::string table =
      "<languages><lang iso=\"en\" language=\"English\" native=\"English\"/>"
      "<lang iso=\"es\" language=\"Spanish\" native=\"Español\"/></languages>";
  TLanguages::loadLanguagesFrom(std::vector<std::uint8_t>(table.begin(), table.end()));
  std::vector<std::string> saved;
  ListButtonActions().SaveLanguage = [&](const std::string& code) {
    saved.push_back(code);
    EXPECT_EQ(TLocale::GetCurrentLocale(), code);  // already switched
  };
  auto list = T_Lista_ScrollBar::createListScroller(kX, kY);
  list->Inster_Language_Button("en", 1);
  list->Inster_Language_Button("es", 1);
  list->Start_Grid(160, 90, 0);
  pointer->Pointer_Above_all();
  auto buttons = list->ListButtons();
  ASSERT_EQ(buttons.size(), 2u);
  auto* en = static_cast<T_ListaButton_Language*>(buttons[0].get());
  auto* es = static_cast<T_ListaButton_Language*>(buttons[1].get());
  EXPECT_EQ(es->MyLanguage, "es");
  EXPECT_EQ(en->MyContentText->MyTexto, "English");  // each in its own language
  EXPECT_EQ(es->MyContentText->MyTexto, "Español");
  Click(buttons[1]);
  EXPECT_EQ(saved, std::vector<std::string>{"es"});
  EXPECT_EQ(TLocale::getText("Close"), "Cerrar");
  EXPECT_NEAR(es->AlphaTransp, 0.85f, 1e-5);
  ResetListButtons();
}

// ---- Text-only mode -------------------------------------------------------------

TEST_F(ScrollListTest, TextOnlyRowsStartAtTheLeftEdgeWithoutBackgrounds) {
  auto list = T_Lista_ScrollBar::createListScroller(kX, kY);
  list->LeftAlignText = 1;
  list->TextWithoutBackground = 1;
  list->IsGPT = 1;
  list->Instert_Text("A short line", 1);
  list->Instert_Text("And a rather longer line below it", 1);
  list->Start_Grid(450, 290, 0);
  for (int r = 0; r < 2; ++r) {
    const SlotPtr& cell = Cell(*list, r, 0);
    EXPECT_EQ(cell->Active, 0);  // never drawn
    auto* text = cell->ContentText();
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(text->X, kX);
    EXPECT_EQ(text->MyAlignment, -1);
    EXPECT_FLOAT_EQ(text->Escala, 0.8f);  // the good person test's text kind
  }
  Click(list->botonDown);  // nothing to scroll; the rows stay at the left edge
  EXPECT_FLOAT_EQ(Cell(*list, 1, 0)->ContentText()->X, kX);
}

// ---- The wheel ----------------------------------------------------------------------

TEST_F(ScrollListTest, EachWheelEventOverTheBarScrollsOneRow) {
  auto list = Table({.rows = 10}, 200, 60);
  Move(list->Vert_Rango->X, list->Vert_Rango->y);
  Step();
  Wheel(-3);  // one event, however many clicks
  Step();
  EXPECT_EQ(RowsOnView(*list), (std::vector<int>{2, 3, 4}));
  Wheel(-1);
  Wheel(-1);
  Step();
  EXPECT_EQ(RowsOnView(*list), (std::vector<int>{4, 5, 6}));
  Wheel(1);
  Step();
  EXPECT_EQ(RowsOnView(*list), (std::vector<int>{3, 4, 5}));
}

TEST_F(ScrollListTest, WheelTurnsOverTheCellsAreNotKeptForLater) {
  auto list = Table({.rows = 10}, 200, 60);
  Move(kX + 50, kY + 30);  // over the cells
  Step();
  Wheel(-1);
  Wheel(-1);
  Step();
  EXPECT_EQ(RowsOnView(*list), (std::vector<int>{1, 2, 3}));
  Move(list->Vert_Rango->X, list->Vert_Rango->y);
  Step(3);
  EXPECT_EQ(RowsOnView(*list), (std::vector<int>{1, 2, 3}));
}

TEST_F(ScrollListTest, AWheelTurnActsWhereThePointerWasWhenItHappened) {
  auto list = Table({.rows = 10}, 200, 60);
  Move(list->Vert_Rango->X, list->Vert_Rango->y);
  Wheel(-1);
  Move(kX + 50, kY + 30);  // moved away before the next step
  Step();
  EXPECT_EQ(RowsOnView(*list), (std::vector<int>{2, 3, 4}));
  Wheel(-1);  // now over the cells
  Move(list->Vert_Rango->X, list->Vert_Rango->y);
  Step();
  EXPECT_EQ(RowsOnView(*list), (std::vector<int>{2, 3, 4}));
}

TEST_F(ScrollListTest, TheWheelOverTheHorizontalBarScrollsColumns) {
  auto list = Table({.rows = 3, .cols = 6, .w = 100}, 250, 60, 1);
  Move(list->Horiz_Rango->X, list->Horiz_Rango->y);
  Wheel(-1);
  Step();
  EXPECT_EQ(ColumnsShown(*list, 0), (std::vector<int>{1, 2}));
  Wheel(1);
  Wheel(1);
  Step();
  EXPECT_EQ(ColumnsShown(*list, 0), (std::vector<int>{0, 1}));
}

// ---- Removal ------------------------------------------------------------------------

TEST_F(ScrollListTest, DeletingTheListRemovesEverythingItMade) {
  const int before = ObjectList.Count();
  auto list = T_Lista_ScrollBar::createListScroller(kX, kY);
  list->Instert_Text("Name", 1);
  list->Insert_Button("Ana", 1);
  list->Start_Grid(200, 100, 1);
  EXPECT_GT(ObjectList.Count(), before + 10);
  list->DeleteMe();
  EXPECT_EQ(ObjectList.Count(), before);
  EXPECT_TRUE(list->Lista_Filas.empty());
}

// ---- Awkward contents -----------------------------------------------------------------

struct BadListCase {
  const char* name;
  TableSpec table;
  float view_w, view_h;
  const char* long_text;  // replaces the text of cell (1, 0) when set
};

class BadListTest : public ScrollListTest, public ::testing::WithParamInterface<BadListCase> {};

// Whatever the contents: building, scrolling every way with the arrows and the
// wheel, and deleting never fail; the header never moves; the rows on view
// fit the viewport and at least one column is shown.
TEST_P(BadListTest, ScrollsEveryWayAndKeepsItsHeader) {
  const BadListCase& c = GetParam();
  auto list = T_Lista_ScrollBar::createListScroller(kX, kY);
  list->StaticFirstRow = c.table.header;
  for (int r = 0; r < c.table.rows; ++r) {
    for (int col = 0; col < c.table.cols; ++col) {
      const bool long_cell = c.long_text != nullptr && r == 1 && col == 0;
      list->Instert_Text(long_cell ? std::string(c.long_text) : "r" + std::to_string(r), col == 0);
    }
  }
  list->Start_Grid(c.view_w, c.view_h, 1);
  pointer->Pointer_Above_all();
  const float header_y = list->Lista_Filas.empty() ? 0 : Cell(*list, 0, 0)->y;

  auto check = [&](const std::string& when) {
    SCOPED_TRACE(when);
    if (c.table.rows > 0 && c.table.header == 1) {
      EXPECT_FLOAT_EQ(Cell(*list, 0, 0)->y, header_y);
      ASSERT_FALSE(list->Array_Display_Filas.empty());
      EXPECT_EQ(list->Array_Display_Filas.front()->FilaNumero, 1);
    }
    ASSERT_TRUE(list->Slider_Ver && list->Slider_Hor);
    EXPECT_GE(list->Slider_Ver->y, list->Slider_Ver->Y_Start);
    EXPECT_LE(list->Slider_Ver->y, list->Slider_Ver->Y_End);
    EXPECT_GE(list->Slider_Hor->X, list->Slider_Hor->X_Start);
    EXPECT_LE(list->Slider_Hor->X, list->Slider_Hor->X_End);
    float total = 0;
    for (const auto& row : list->Array_Display_Filas) total += row->MyHeight;
    EXPECT_LE(total, c.view_h);
    if (!list->Array_Display_Filas.empty() && c.table.cols > 0) {
      EXPECT_LE(list->Columna_diplayed_Start, list->Columna_diplayed_End);
      EXPECT_FALSE(ColumnsShown(*list, list->Array_Display_Filas.front()->FilaNumero - 1).empty());
    }
  };
  check("built");
  for (int i = 0; i < 3; ++i) Click(list->botonDown);
  for (int i = 0; i < 3; ++i) Click(list->botRight);
  check("scrolled down and right");
  Move(list->Vert_Rango->X, list->Vert_Rango->y);
  for (int i = 0; i < 5; ++i) Wheel(-1);
  Step();
  for (int i = 0; i < 8; ++i) Wheel(1);
  Step();
  check("wheeled");
  DragFromTo(list->Slider_Ver->X, list->Slider_Ver->y, list->Slider_Ver->X, 590);
  DragFromTo(list->Slider_Hor->X, list->Slider_Hor->y, 790, list->Slider_Hor->y);
  Step(40);
  check("knobs dragged to the far ends");
  for (int i = 0; i < 3; ++i) Click(list->botLeft);
  for (int i = 0; i < 4; ++i) Click(list->butUP);
  check("scrolled back");
  list->DeleteMe();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadListTest,
    ::testing::Values(
        BadListCase{"no_rows", {.rows = 0, .cols = 0}, 300, 100, nullptr},
        BadListCase{"one_row", {.rows = 1, .cols = 3}, 300, 100, nullptr},
        BadListCase{"only_a_header", {.rows = 1, .cols = 3, .header = 1}, 300, 100, nullptr},
        BadListCase{
            "rows_wider_than_the_table", {.rows = 8, .cols = 40, .header = 1}, 200, 100, nullptr},
        BadListCase{"a_cell_text_longer_than_its_column",
                    {.rows = 6, .cols = 3, .header = 1},
                    120,
                    100,
                    "a cell text far too long for any column of this little table"},
        BadListCase{"a_thousand_rows", {.rows = 1000, .cols = 4, .header = 1}, 300, 200, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Knobs ---------------------------------------------------------------------------

// 20 rows of 20 in a 100-pixel viewport: the bar is 60 long, counting starts
// at the third row, so there are 18 positions, 60/17 pixels apart.
TEST_F(ScrollListTest, TheArrowsStepTheKnobFromPositionToPosition) {
  auto list = Table({.rows = 20}, 200, 100);
  auto& knob = *list->Slider_Ver;
  const float top = list->Vert_Rango->y - 30;
  EXPECT_EQ(knob.totalDisplays, 18);
  EXPECT_FLOAT_EQ(knob.sectionSize, 60.0f / 17);
  EXPECT_FLOAT_EQ(knob.y, top);
  Click(list->botonDown);
  Click(list->botonDown);
  EXPECT_EQ(knob.ActualTriger, 2);
  EXPECT_FLOAT_EQ(knob.y, top + 2 * 60.0f / 17);
  for (int i = 0; i < 25; ++i) Click(list->botonDown);
  EXPECT_EQ(knob.ActualTriger, 17);   // at most the last position
  EXPECT_FLOAT_EQ(knob.y, top + 60);  // the bar's bottom end
  EXPECT_EQ(RowsOnView(*list), (std::vector<int>{16, 17, 18, 19, 20}));
  // The wheel moves the list, not the knob; the next arrow steps it from there.
  Move(list->Vert_Rango->X, list->Vert_Rango->y + 20);
  Wheel(1);
  Step();
  EXPECT_EQ(RowsOnView(*list), (std::vector<int>{15, 16, 17, 18, 19}));
  EXPECT_FLOAT_EQ(knob.y, top + 60);
  Click(list->butUP);
  EXPECT_EQ(knob.ActualTriger, 16);
}

// For any number of rows the knob's first position is the bar's top end and
// its last the bottom end, with the others evenly between: a knob dragged to
// the bottom shows the last rows, and the down arrow then leaves it there.
TEST_F(ScrollListTest, TheKnobsPositionsSpanTheWholeBar) {
  for (int rows : {12, 20, 40, 41, 77, 200, 400}) {
    SCOPED_TRACE(rows);
    auto list = Table({.rows = rows}, 200, 230);
    auto& knob = *list->Slider_Ver;
    ASSERT_GT(knob.totalDisplays, 1);
    EXPECT_FLOAT_EQ(knob.Triggers.front(), knob.Y_Start);
    EXPECT_FLOAT_EQ(knob.Triggers.back(), knob.Y_End);
    for (size_t k = 1; k < knob.Triggers.size(); ++k) {
      EXPECT_NEAR(knob.Triggers[k] - knob.Triggers[k - 1], knob.sectionSize, 1e-3);
    }
    Move(knob.X, knob.y);
    Step();
    Press();
    Step(2);
    Move(knob.X, 599);
    Step(rows + 5);
    Release();
    Step();
    EXPECT_EQ(RowsOnView(*list).back(), rows);
    EXPECT_FLOAT_EQ(knob.y, knob.Y_End);
    Click(list->botonDown);
    EXPECT_FLOAT_EQ(knob.y, knob.Y_End) << "the arrow moved the knob off the bottom";
    EXPECT_EQ(RowsOnView(*list).back(), rows);
    list->DeleteMe();
  }
}

TEST_F(ScrollListTest, DraggingTheKnobScrollsOneRowPerStepUntilItCatchesUp) {
  auto list = Table({.rows = 20}, 200, 100);
  auto& knob = *list->Slider_Ver;
  Move(knob.X, knob.y);
  Step();
  Press();
  Step(2);
  Move(knob.X, 590);  // far below the bar: the knob stops at its end
  Step(3);
  EXPECT_FLOAT_EQ(knob.y, knob.Y_End);
  EXPECT_EQ(RowsOnView(*list).front(), 4);  // one row per held step so far
  Step(30);
  Release();
  Step();
  EXPECT_EQ(knob.ActualTriger, 17);
  EXPECT_EQ(RowsOnView(*list), (std::vector<int>{16, 17, 18, 19, 20}));
  DragFromTo(knob.X, knob.y, knob.X, 0);  // a quick drag up, released at once
  const int front = RowsOnView(*list).front();
  EXPECT_LT(front, 16);
  EXPECT_GT(front, 1);
  Step(30);
  EXPECT_EQ(RowsOnView(*list).front(), front);  // released: no more catching up
  EXPECT_FLOAT_EQ(knob.y, knob.Y_Start);
}

TEST_F(ScrollListTest, AKnobWithOnePositionMovesButScrollsNothing) {
  auto list = Table({.rows = 5}, 200, 200);  // all rows but the last: 80 < 160
  auto& knob = *list->Slider_Ver;
  EXPECT_EQ(knob.totalDisplays, 1);
  DragFromTo(knob.X, knob.y, knob.X, knob.Y_End);
  EXPECT_FLOAT_EQ(knob.y, knob.Y_End);
  EXPECT_EQ(RowsOnView(*list), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(ScrollListTest, TheHorizontalKnobHasOnePositionPerFirstColumn) {
  auto list = Table({.rows = 3, .cols = 8, .w = 100}, 350, 60, 1);
  auto& knob = *list->Slider_Hor;
  const float length = list->Horiz_Rango->ScrollerLength;
  EXPECT_EQ(knob.totalDisplays, 7);  // first columns 0 to 5, plus one
  Click(list->botRight);
  Click(list->botRight);
  EXPECT_NEAR(knob.X, knob.X_Start + 2 * length / 5, 1);
  for (int i = 0; i < 6; ++i) Click(list->botRight);
  EXPECT_NEAR(knob.X, knob.X_End, 1);
  Move(knob.X, knob.y);
  Step();
  Press();
  Step(2);
  Move(0, knob.y);  // held at the far left until the list catches up
  Step(10);
  Release();
  Step();
  EXPECT_FLOAT_EQ(knob.X, knob.X_Start);
  EXPECT_EQ(ColumnsShown(*list, 0), (std::vector<int>{0, 1, 2}));
}

// The knobs travel under their range labels: each label is drawn after its
// knob, so the numbers stay readable while the knob passes them.
TEST_F(ScrollListTest, TheRangeLabelsAreDrawnOverTheirKnobs) {
  auto list = Table({.rows = 40, .cols = 8}, 350, 60, 1);
  std::vector<const T_Objeto*> order;
  ObjectList.ForEach([&](const ObjetoPtr& o) { order.push_back(o.get()); });
  auto place = [&](const T_Objeto* o) {
    return std::find(order.begin(), order.end(), o) - order.begin();
  };
  ASSERT_TRUE(list->Vert_Rango->MyContentText->InObjectList());
  ASSERT_TRUE(list->Horiz_Rango->MyContentText->InObjectList());
  EXPECT_GT(place(list->Vert_Rango->MyContentText.get()), place(list->Slider_Ver.get()));
  EXPECT_GT(place(list->Horiz_Rango->MyContentText.get()), place(list->Slider_Hor.get()));
  EXPECT_GT(place(list->Slider_Ver.get()), place(list->Vert_Rango.get()));
}

// The range label is read at the game's smallest text size at least, and
// stays inside its narrow bar: a range too wide for one line stands down the
// bar, a number or sign a line. Only a three-digit number, wider than the bar
// at that size, is drawn a little smaller.
TEST_F(ScrollListTest, TheRangeLabelStaysReadableInsideItsBar) {
  struct Case {
    int rows;
    const char* at_end;
    float smallest;
  };
  const float smallest = T_ListaScrollbar_Rango::kSmallestScale;
  for (const Case& c :
       {Case{5, "1-5\n/5", smallest}, Case{9, "2-9\n/9", smallest},
        Case{40, "33\n-\n40\n/\n40", smallest}, Case{100, "93\n-\n100\n/\n100", 0.55f}}) {
    SCOPED_TRACE(c.rows);
    auto list = Table({.rows = c.rows}, 200, 160);
    for (int i = 0; i < c.rows; ++i) Click(list->botonDown);
    const auto& bar = *list->Vert_Rango;
    const T_TextBox& label = *bar.MyContentText;
    EXPECT_EQ(label.MyTexto, c.at_end);
    EXPECT_GE(label.Escala, c.smallest);
    platform::gfx::SetScale(label.Escala, label.Escala);
    EXPECT_LE(label.MyEstilo->TextWidth(label.MyTexto, -1),
              bar.My_Imagen->Width() - 2 * T_ListaScrollbar_Rango::kLabelRoom + 0.01f);
    EXPECT_LE(label.MyEstilo->TextHeight(label.MyTexto), bar.ScrollerLength);
    list->DeleteMe();
  }
}

// A list with no rows shows an empty range and its controls do nothing.
TEST_F(ScrollListTest, AnEmptyListShowsAnEmptyRange) {
  auto list = Table({.rows = 0}, 200, 60, 1);
  EXPECT_EQ(Label(list->Vert_Rango), "0-0\n/0");
  EXPECT_EQ(Label(list->Horiz_Rango), "0-0 /0");
  Click(list->botonDown);
  Click(list->botRight);
  EXPECT_TRUE(list->Array_Display_Filas.empty());
}

}  // namespace
