/*
 * Lays out and scrolls a table of cells inside a fixed viewport, with arrow buttons, range bars
 * that label the visible range, and sliders. Cells, each holding a text box or a list button, are
 * appended row by row through the insert methods. Start_Grid then sizes columns and rows, stacks
 * the rows from the list's top, keeps on view the rows and columns that fit, and creates the
 * scroll controls; after that no cell can be added. Scrolling swaps whole rows at the ends of
 * Array_Display_Filas and puts them on the recorded row positions, or moves the shown column range
 * by one. What is on view is decided by taking rows and cells out of ObjectList and putting them
 * back, so ObjectList holds only what is shown.
 */
#include "ui/scroll_list.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics.h"
#include "platform/input.h"
#include "ui/list_buttons.h"
#include "ui/list_knobs.h"

namespace {

namespace gfx = platform::gfx;

int ImageWidth(const T_Objeto* o) {
  // A missing object or image gives 0, which Start_Grid then uses as the control's size.
  return o && o->My_Imagen ? o->My_Imagen->Width() : 0;
}
int ImageHeight(const T_Objeto* o) {
  return o && o->My_Imagen ? o->My_Imagen->Height() : 0;
}

// A column's width in whole pixels: up when that gives an even number, else
// down (37.5 gives 38, 36.5 gives 36, 37 stays 37).
float RoundColumnWidth(float m) {
  const float up = std::ceil(m);
  return static_cast<long>(up) % 2 == 0 ? up : std::floor(m);
}

// Width and height of a text at a box's own scale.
void MeasureText(T_TextBox& box, const std::string& text, float& w, float& h) {
  // Both stay 0 without a style, so such a cell is sized by its margins alone.
  w = h = 0;
  if (!box.MyEstilo) return;
  gfx::SetScale(box.Escala, box.Escala);
  w = box.MyEstilo->TextWidth(text, -1);
  h = box.MyEstilo->TextHeight(text);
}

}  // namespace

// ---- T_Ventana_ScrBr_Fila_Slot ----------------------------------------------

SlotPtr T_Ventana_ScrBr_Fila_Slot::CreateFSlot(float x, float y) {
  // make_shared comes first, because SetOnCreationProps receives the owning pointer.
  auto s = std::make_shared<T_Ventana_ScrBr_Fila_Slot>();
  s->SetOnCreationProps(x, y, s);
  return s;
}

T_TextBox* T_Ventana_ScrBr_Fila_Slot::ContentText() const {
  // Null when the content is missing or is not a text box.
  return dynamic_cast<T_TextBox*>(MyContenido.get());
}

T_ListaButton_default* T_Ventana_ScrBr_Fila_Slot::ContentButton() const {
  // Null when the content is missing or is not a list button; callers use this to tell button
  // cells from text cells.
  return dynamic_cast<T_ListaButton_default*>(MyContenido.get());
}

// A hidden cell, its content and a button's label draw nothing and have
// nothing to do: they step out of ObjectList (the list keeps them) so that a
// table of thousands of cells costs the step only the cells on view. Shown
// again, they return right after the list itself, the cell before its
// content, which keeps them beneath the list's controls and anything opened
// later.
void T_Ventana_ScrBr_Fila_Slot::Make_Invisible() {
  if (MyContenido) {
    MyContenido->HasAppearance = 0;
    if (auto* b = ContentButton(); b && b->MyContentText) {
      b->MyContentText->HasAppearance = 0;
      ObjectList.Remove(b->MyContentText.get());
    }
    ObjectList.Remove(MyContenido.get());
  }
  HasAppearance = 0;
  ObjectList.Remove(this);
}

void T_Ventana_ScrBr_Fila_Slot::Make_Visible() {
  // A cell already in ObjectList is not inserted again; a hidden one goes right after its list.
  if (!InObjectList()) {
    auto list = MyParentLista.lock();
    ObjectList.InsertAfter(list.get(), shared_from_this());
  }
  HasAppearance = 1;
  if (MyContenido) {
    MyContenido->HasAppearance = 1;
    // Content goes right after the cell, and a button's label right after the button, so each
    // draws over the one before it.
    ObjectList.InsertAfter(this, MyContenido);
    if (auto* b = ContentButton(); b && b->MyContentText) {
      b->MyContentText->HasAppearance = 1;
      ObjectList.InsertAfter(MyContenido.get(), b->MyContentText);
    }
  }
}

void T_Ventana_ScrBr_Fila_Slot::MoveSlotContent(float x, float yy) {
  if (!MyContenido) return;
  MyContenido->X = x;
  MyContenido->y = yy;
  // Left-aligned text starts at the cell's left edge instead of its centre: cell X 100 and width
  // 60 put the text at 70.
  if (LeftAlignText == 1 && ContentText() != nullptr) MyContenido->X = X - MyWidth / 2;
  MyContenido->StoreOldProperties();
  // A button's label is centred on the button.
  if (auto* b = ContentButton(); b && b->MyContentText) {
    b->MyContentText->X = x;
    b->MyContentText->y = yy;
    b->MyContentText->StoreOldProperties();
  }
}

void T_Ventana_ScrBr_Fila_Slot::InitBackground() {
  auto list = MyParentLista.lock();
  // Initialize_Grid sets LastFilaBright before each row's cells, so it is 0 for the 2nd, 4th and
  // later even rows.
  if (list && list->LastFilaBright == 0) {
    // Every second row lighter: 0.28 - (0.28 - 0.1) = 0.1 with the defaults.
    NewAlpha(AlphaTransp - (list->AlphaDeFondo - AlfaRestoDiferencia));
    Alpha_Original = AlphaTransp;
  }
  // At least 1×1, so a cell that measured zero still gets a picture.
  const int w = std::max(1, static_cast<int>(MyWidth));
  const int h = std::max(1, static_cast<int>(MyHeight));
  // Cells of one size share one picture from the list's cache; a cell without a list gets its own.
  platform::ImagePtr picture =
      list ? list->BackgroundPicture(w, h)
           : platform::Image::FromPixmap(platform::Pixmap(w, h, {255, 255, 255, 255}));
  // The white picture tinted with the cell's colour.
  SetupColors(R_Original, G_Original, B_Original);
  SpriteChange(picture->Share());
  if (auto* b = ContentButton()) {
    // A list button is exactly as large as its cell and looks like it.
    b->SpriteChange(picture->Share());
    b->R_Original = R_Original;
    b->G_Original = G_Original;
    b->B_Original = B_Original;
    b->SetupColors(R_Original, G_Original, B_Original);
    b->Alpha_Original = Alpha_Original;
    b->NewAlpha(Alpha_Original);
  }
  gfx::SetColor(255, 255, 255);
}

// ---- T_Ventana_ScrBr_Fila -----------------------------------------------------

FilaPtr T_Ventana_ScrBr_Fila::CreatFila(float x, float y) {
  auto r = std::make_shared<T_Ventana_ScrBr_Fila>();
  r->SetOnCreationProps(x, y, r);
  return r;
}

void T_Ventana_ScrBr_Fila::Make_Invisible() {
  for (const auto& cell : Lista_Slots) cell->Make_Invisible();
  HasAppearance = 0;
  ObjectList.Remove(this);  // back when the row comes on view (see the cells)
}

// ---- T_Lista_ScrollBar: building ----------------------------------------------

ListaPtr T_Lista_ScrollBar::createListScroller(float x, float y) {
  auto list = std::make_shared<T_Lista_ScrollBar>();
  // The list object itself draws nothing; rows are hidden too (NewCell), so only cells, contents
  // and controls appear.
  list->HasAppearance = 0;
  list->SetOnCreationProps(x, y, list);
  return list;
}

void T_Lista_ScrollBar::Get_total_ColRows() {
  // Columns are counted from the first row only, and rows as their count minus one.
  TotalColumns =
      Lista_Filas.empty() ? 0 : static_cast<int>(Lista_Filas.front()->Lista_Slots.size());
  TotalRows = static_cast<int>(Lista_Filas.size()) - 1;
}

void T_Lista_ScrollBar::GetTextSize(float& w, float& h) {
  // A throwaway box of the same kind the list's text cells use, measured for the width of "x" and
  // the height of "A", then deleted.
  TextBoxPtr box =
      IsGPT == 1 ? T_TextB_GPT_Content::createme(X, y) : T_TextB_ListaScrollerText::createme(X, y);
  float hx = 0;
  MeasureText(*box, "x", w, hx);
  float wa = 0;
  MeasureText(*box, "A", wa, h);
  box->DeleteMe();
}

void T_Lista_ScrollBar::CambiarMargenes(float slot, float height) {
  // Only cells inserted afterwards use the new margins, since each insert reads them when sizing
  // its cell.
  Default_Margenes_Slot = slot;
  Default_Margenes_Height = height;
}

std::pair<FilaPtr, SlotPtr> T_Lista_ScrollBar::NewCell(unsigned char newRow) {
  // Once Start_Grid has run, this returns an empty pair and every insert method returns null.
  if (started_) return {};  // the list is laid out once
  // A new row starts on request or for the very first cell; otherwise the cell joins the last row.
  if (newRow == 1 || Lista_Filas.empty()) {
    auto row = T_Ventana_ScrBr_Fila::CreatFila(X - MyWidth / 2, y - MyHeight / 2);
    Lista_Filas.push_back(row);
    // Every row starts listed as on view; Initialize_Grid trims the list to what fits.
    Array_Display_Filas.push_back(row);
    row->HasAppearance = 0;
    // FilaNumero is 1-based, so the first row is 1; Show_Next_Fila and Show_Previous_Fila find
    // neighbouring rows by index from it.
    row->FilaNumero = static_cast<int>(Lista_Filas.size());
  }
  const FilaPtr& row = Lista_Filas.back();
  // The cell's position is provisional; Initialize_Grid places it.
  auto cell = T_Ventana_ScrBr_Fila_Slot::CreateFSlot(X - MyWidth / 2, y - MyHeight / 2);
  row->Lista_Slots.push_back(cell);
  cell->MyParentLista = std::static_pointer_cast<T_Lista_ScrollBar>(shared_from_this());
  return {row, cell};
}

SlotPtr T_Lista_ScrollBar::Instert_Text(const std::string& text, unsigned char newRow) {
  auto [row, cell] = NewCell(newRow);
  if (!cell) return nullptr;
  TextBoxPtr box =
      IsGPT == 1 ? T_TextB_GPT_Content::createme(X, y) : T_TextB_ListaScrollerText::createme(X, y);
  cell->MyContenido = box;
  box->MyTexto = text;
  box->HasAppearance = 0;
  box->MyAlignment = TextAlignement;
  // Left alignment replaces the list's alignment with -1 and marks the cell, so MoveSlotContent
  // moves the text to the left edge.
  if (LeftAlignText == 1) {
    cell->LeftAlignText = 1;
    box->MyAlignment = -1;
  }
  float w = 0, h = 0;
  MeasureText(*box, text, w, h);
  // Text 50×20 with slot margin 4 and height margin 2 gives a 58×32 cell.
  cell->MyWidth = w + 2 * Default_Margenes_Slot;
  cell->MyHeight = h + 2 * Default_Margenes_Slot + 2 * Default_Margenes_Height;
  // Every cell is kept here in insertion order; Initialize_Grid makes all of them visible before
  // hiding the rows out of view.
  Array_Display_Slots.push_back(cell);
  NewVisibleSlot(row, cell);
  return cell;
}

namespace {

// The button's cell is as large as its label plus the cell padding.
template <class B>
void SizeButtonCell(T_Ventana_ScrBr_Fila_Slot& cell, B& button, float margin) {
  button.HasAppearance = 0;
  float w = 0, h = 0;
  if (button.MyContentText) {
    // The label is centred and stays hidden until its cell is shown.
    button.MyContentText->MyAlignment = 0;
    button.MyContentText->HasAppearance = 0;
    MeasureText(*button.MyContentText, button.MyContentText->MyTexto, w, h);
  }
  // Unlike text cells, button cells get no extra height margin: a 50×20 label with margin 4 gives
  // 58×28.
  cell.MyWidth = w + 2 * margin;
  cell.MyHeight = h + 2 * margin;
}

}  // namespace

SlotPtr T_Lista_ScrollBar::Insert_Button(const std::string& text, unsigned char newRow) {
  auto [row, cell] = NewCell(newRow);
  if (!cell) return nullptr;
  auto button = T_ListaButton_Player::createButPlayer(X, y);
  cell->MyContenido = button;
  // The label text is set before sizing, since the cell's size is measured from it.
  if (button->MyContentText) button->MyContentText->MyTexto = text;
  button->ListaParent = std::static_pointer_cast<T_Lista_ScrollBar>(shared_from_this());
  SizeButtonCell(*cell, *button, Default_Margenes_Slot);
  Array_Display_Slots.push_back(cell);
  NewVisibleSlot(row, cell);
  return cell;
}

SlotPtr T_Lista_ScrollBar::Inster_Language_Button(const std::string& code, unsigned char newRow) {
  auto [row, cell] = NewCell(newRow);
  if (!cell) return nullptr;
  auto button = T_ListaButton_Language::createButLanguage(X, y);
  cell->MyContenido = button;
  // Sizing comes after InitMyLanguage, so it measures whatever label that leaves on the button.
  button->InitMyLanguage(code);
  button->ListaParent = std::static_pointer_cast<T_Lista_ScrollBar>(shared_from_this());
  SizeButtonCell(*cell, *button, Default_Margenes_Slot);
  Array_Display_Slots.push_back(cell);
  NewVisibleSlot(row, cell);
  return cell;
}

void T_Lista_ScrollBar::NewVisibleSlot(const FilaPtr& row, const SlotPtr& cell) {
  row->Array_MyVisible_Slots.push_back(cell);
}

// ---- Layout -------------------------------------------------------------------

int T_Lista_ScrollBar::ColumnCount() const {
  size_t n = 0;
  // Rows may hold different numbers of cells; the longest row decides.
  for (const auto& row : Lista_Filas) n = std::max(n, row->Lista_Slots.size());
  return static_cast<int>(n);
}

float T_Lista_ScrollBar::ColumnWidth(int c) const {
  // Reads the first row that has column c; a column no row reaches, or a negative c, gives 0.
  for (const auto& row : Lista_Filas) {
    if (c >= 0 && static_cast<size_t>(c) < row->Lista_Slots.size()) {
      return row->Lista_Slots[static_cast<size_t>(c)]->MyWidth;
    }
  }
  return 0;
}

void T_Lista_ScrollBar::Setup_Grid() {
  const int columns = ColumnCount();
  std::vector<float> widths(static_cast<size_t>(columns), 0.0f);
  for (const auto& row : Lista_Filas) {
    for (size_t c = 0; c < row->Lista_Slots.size(); ++c) {
      widths[c] = std::max(widths[c], row->Lista_Slots[c]->MyWidth);
    }
  }
  // A column is as wide as its widest cell, rounded: cells of 37.2 and 41.5 give 41.5, then 42.
  for (float& w : widths) w = RoundColumnWidth(w);
  for (const auto& row : Lista_Filas) {
    float height = 0;
    // Each row is as tall as its tallest cell, and every cell in it is given that height.
    for (const auto& cell : row->Lista_Slots) height = std::max(height, cell->MyHeight);
    for (size_t c = 0; c < row->Lista_Slots.size(); ++c) {
      row->Lista_Slots[c]->Update_Width(widths[c]);
      row->Lista_Slots[c]->Update_Height(height);
    }
    row->Update_Height(height);
  }
}

platform::ImagePtr T_Lista_ScrollBar::BackgroundPicture(int w, int h) {
  // operator[] adds an empty entry for a new size, which is filled once; later requests for the
  // same size get that same picture.
  auto& picture = backgrounds_[{w, h}];
  if (!picture) {
    picture = platform::Image::FromPixmap(platform::Pixmap(w, h, {255, 255, 255, 255}));
  }
  return picture;
}

void T_Lista_ScrollBar::Initialize_Grid() {
  // Rows stack edge to edge from the list's top.
  float row_y = y;
  LastFilaBright = 0;
  for (const auto& row : Lista_Filas) {
    // Toggled before each row, so the first row sees 1 and the second 0; InitBackground lightens
    // the rows that see 0.
    LastFilaBright = LastFilaBright == 1 ? 0 : 1;
    row->X = X;
    row->y = row_y;
    row->StoreOldProperties();
    float x = row->X;
    for (const auto& cell : row->Lista_Slots) {
      // Every cell starts at the list's background alpha; InitBackground lowers it on the lighter
      // rows.
      cell->NewAlpha(AlphaDeFondo);
      cell->Alpha_Original = AlphaDeFondo;
      if (auto* b = cell->ContentButton()) b->NewAlpha(AlphaDeFondo);
      if (TextWithoutBackground == 1) {
        cell->Active = 0;  // never drawn
        // A button still needs its face to be seen and clicked.
        if (cell->ContentButton() != nullptr) cell->InitBackground();
      } else {
        cell->InitBackground();
      }
      // Cells run left to right from the row's X, each centred half its width past the previous
      // right edge: widths 40 and 60 from X 100 give centres 120 and 170.
      cell->X = x + cell->MyWidth / 2;
      x = cell->X + cell->MyWidth / 2;
      // row->y is the row's top; cells hang below it, centred on their own height.
      cell->y = row->y + cell->MyHeight / 2;
      cell->StoreOldProperties();
      cell->MoveSlotContent(cell->X, cell->y);
    }
    row_y += row->MyHeight;
  }
  // All cells go into ObjectList first, in order, before the rows that do not fit take theirs out
  // again.
  for (const auto& cell : Array_Display_Slots) cell->Make_Visible();
  // The rows whose heights add up to at most the viewport's stay on view.
  float total = 0;
  size_t keep = 0;
  // Rows are kept while their heights add up to at most the viewport: rows 32 high in a 100-high
  // list keep three (96), since a fourth would reach 128. A first row taller than the viewport
  // leaves none.
  for (size_t i = 0; i < Array_Display_Filas.size(); ++i) {
    total += Array_Display_Filas[i]->MyHeight;
    if (total > MyHeight) break;
    keep = i + 1;
  }
  for (size_t i = keep; i < Array_Display_Filas.size(); ++i)
    Array_Display_Filas[i]->Make_Invisible();
  // From here Array_Display_Filas holds just the rows on view, top to bottom.
  Array_Display_Filas.resize(keep);
  // Picks the first columns that fit and hides the rest.
  calc_ColumnsRange();
}

// Adds column widths from s while they fit MyWidth, but always takes column s even when it alone
// is wider; widths 80, 80, 80 in a 200-wide list give e = s + 1 (160 fits, 240 does not).
int T_Lista_ScrollBar::LastColumnFrom(int s, int last_allowed) const {
  float total = 0;
  int e = s;
  for (int c = s; c <= last_allowed; ++c) {
    total += ColumnWidth(c);
    if (total > MyWidth && c > s) break;
    e = c;
  }
  return e;
}

void T_Lista_ScrollBar::calc_ColumnsRange() {
  const int columns = ColumnCount();
  Columna_diplayed_Start = 0;
  // With no columns the range is 0…-1, which shows nothing.
  Columna_diplayed_End = columns == 0 ? -1 : LastColumnFrom(0, columns - 1);
  ShowColumns(Columna_diplayed_Start, Columna_diplayed_End);
}

// Counts the starting columns the view can scroll to: with widths 80, 80, 80 in 200, start 0 ends
// at column 1 and start 1 reaches the last column, so the result is 2.
int T_Lista_ScrollBar::ColumnPositions() const {
  const int columns = ColumnCount();
  if (columns == 0) return 1;
  int positions = 1;
  for (int s = 0; LastColumnFrom(s, columns - 1) < columns - 1; ++s) ++positions;
  return positions;
}

void T_Lista_ScrollBar::Position_FilaSlots(const FilaPtr& row) {
  float x = X;
  // Shown columns are packed from the list's X whatever their index, so scrolling right moves
  // later columns into the first place; a short row stops at its last cell.
  for (int c = Columna_diplayed_Start; c <= Columna_diplayed_End; ++c) {
    if (c < 0 || static_cast<size_t>(c) >= row->Lista_Slots.size()) break;
    const SlotPtr& cell = row->Lista_Slots[static_cast<size_t>(c)];
    cell->X = x + cell->MyWidth / 2;
    cell->StoreOldProperties();
    cell->MoveSlotContent(cell->X, cell->y);
    x = cell->X + cell->MyWidth / 2;
  }
}

void T_Lista_ScrollBar::ShowColumns(int s, int e) {
  Columna_diplayed_Start = s;
  Columna_diplayed_End = e;
  // Only rows on view change; a row brought on view later gets the current range through
  // ShowCellsOfColumns.
  for (const auto& row : Array_Display_Filas) {
    for (size_t c = 0; c < row->Lista_Slots.size(); ++c) {
      const int col = static_cast<int>(c);
      if (col < s || col > e) {
        row->Lista_Slots[c]->Make_Invisible();
      } else {
        row->Lista_Slots[c]->Make_Visible();
      }
    }
    Position_FilaSlots(row);
  }
  // Horiz_Rango is still null during the call from Initialize_Grid, so Start_Grid sets the bar's
  // range itself once the bar exists.
  if (Horiz_Rango) Horiz_Rango->ChangeRange(s, e);
}

void T_Lista_ScrollBar::Start_Grid(float w, float h, unsigned char horizontal) {
  // Layout runs once; started_ also stops further inserts in NewCell.
  if (started_) return;
  MyWidth = w;
  MyHeight = h;
  // Order matters: sizes first, then positions from those sizes, then the column count that
  // Horiz_Rango's Totales reads.
  Setup_Grid();
  Initialize_Grid();
  Get_total_ColRows();
  started_ = true;
  auto self = std::static_pointer_cast<T_Lista_ScrollBar>(shared_from_this());

  butUP = T_Ventana_ScrBr_BotonUp::createBotonUp(X + w, y);
  const int wa = ImageWidth(butUP.get());
  const int ha = ImageHeight(butUP.get());
  // The up arrow's left edge meets the viewport's right edge at X + w (half its width is added,
  // halved as an integer).
  butUP->X += static_cast<float>(wa / 2);
  butUP->StoreOldProperties();
  butUP->MyParent = self;
  // The down arrow sits in the same column, its centre half an arrow height above the viewport's
  // bottom.
  botonDown =
      T_Ventana_ScrBr_BotonDown::createBotonDown(butUP->X, y + h - static_cast<float>(ha / 2));
  botonDown->MyParent = self;
  // The vertical bar fills the space between the arrows: with h 300 and 30-pixel arrows it is 300
  // - 30 - 20 = 250 long, centred at y + 143.
  Vert_Rango = T_ListaScrollbar_Rango_Vertical::Create_ScrBar_Rango(
      butUP->X, y + h / 2 - static_cast<float>(ha / 4));
  Vert_Rango->MyParent = self;
  // ShapeButton must run before the first label, because FittingScale reads the bar's image and
  // ScrollerLength.
  Vert_Rango->ShapeButton(static_cast<float>(wa),
                          h - static_cast<float>(ha) - static_cast<float>(ha) / 1.5f);
  // A fixed header row is not counted in the total.
  Vert_Rango->Totales =
      std::max(0, static_cast<int>(Lista_Filas.size()) - (StaticFirstRow == 1 ? 1 : 0));
  UpdateVerticalLabel();
  Slider_Ver = T_Slider_Scroller_Vert::CreateSliderScroller(self);
  Vert_Rango->DrawLabelOver(Slider_Ver.get());

  if (horizontal == 1) {
    const int wd = ImageWidth(botonDown.get());
    // Below the viewport the right arrow is centred at X + w minus the down arrow's width and the
    // left one at X; the horizontal bar lies between them, w - 2.1 × the arrow width long.
    botRight = T_Ventana_ScrBr_BotonRight::createBotonRight(X - static_cast<float>(wd) + w,
                                                            y + h + static_cast<float>(ha / 2));
    botRight->MyParent = self;
    botLeft = T_Ventana_ScrBr_BotonLeft::createBotonLeft(X, y + h + static_cast<float>(ha / 2));
    botLeft->MyParent = self;
    const int wl = ImageWidth(botLeft.get());
    const int hl = ImageHeight(botLeft.get());
    Horiz_Rango = T_ListaScrollbar_Rango_Horizontal::Create_ScrBar_Rango(
        X + w / 2 - static_cast<float>(wl / 2), y + h + static_cast<float>(ha / 2));
    Horiz_Rango->MyParent = self;
    Horiz_Rango->Totales = TotalColumns;
    Horiz_Rango->ShapeButton(w - 2.1f * static_cast<float>(wl), static_cast<float>(hl));
    // This is set after ShapeButton, since FittingScale needs the bar's image.
    Horiz_Rango->ChangeRange(Columna_diplayed_Start, Columna_diplayed_End);
    Slider_Hor = T_Slider_Scroller_Hor::CreateSliderScroller(self);
    Horiz_Rango->DrawLabelOver(Slider_Hor.get());
  }
}

// ---- Scrolling -----------------------------------------------------------------

FilaPtr T_Lista_ScrollBar::DisplayedRow(size_t place) const {
  // Null past the last row on view.
  return place < Array_Display_Filas.size() ? Array_Display_Filas[place] : nullptr;
}

void T_Lista_ScrollBar::UpdateVerticalLabel() {
  if (!Vert_Rango) return;
  // Places before h0 in Array_Display_Filas never scroll; the label counts from the first place
  // that does.
  const size_t h0 = FirstScrollingPlace();
  if (Array_Display_Filas.size() <= h0) {
    // Nothing scrolls on view (no rows, or only the header).
    Vert_Rango->ChangeRange(static_cast<int>(h0), static_cast<int>(h0));
    return;
  }
  // The range runs from the FilaNumero of the first scrolling row to that of the last row on view,
  // e.g. rows 1 to 8.
  Vert_Rango->ChangeRange(Array_Display_Filas[h0]->FilaNumero,
                          Array_Display_Filas.back()->FilaNumero);
}

void T_Lista_ScrollBar::PlaceScrolledRows(const std::vector<float>& ys) {
  const size_t h0 = FirstScrollingPlace();
  // Each row from h0 on takes the y that the row at that place had before the change, so the set
  // moves by one place while the positions stay; cell y values and columns are then re-derived.
  for (size_t k = h0; k < Array_Display_Filas.size() && k - h0 < ys.size(); ++k) {
    const FilaPtr& row = Array_Display_Filas[k];
    row->y = ys[k - h0];
    row->StoreOldProperties();
    for (const auto& cell : row->Lista_Slots) {
      cell->y = row->y + cell->MyHeight / 2;
      cell->StoreOldProperties();
    }
    Position_FilaSlots(row);
  }
  UpdateVerticalLabel();
}

namespace {

std::vector<float> RecordedYs(const std::vector<FilaPtr>& rows, size_t from) {
  std::vector<float> ys;
  for (size_t k = from; k < rows.size(); ++k) ys.push_back(rows[k]->y);
  return ys;
}

void ShowCellsOfColumns(const FilaPtr& row, int s, int e) {
  if (!row->InObjectList()) {
    // A row out of ObjectList returns right after its list, found through its first cell; a row
    // with no cells stays out.
    if (auto cell = row->Lista_Slots.empty() ? nullptr : row->Lista_Slots.front()) {
      ObjectList.InsertAfter(cell->MyParentLista.lock().get(), row);
    }
  }
  // Only the columns in the shown range come back.
  for (int c = std::max(0, s); c <= e && static_cast<size_t>(c) < row->Lista_Slots.size(); ++c) {
    row->Lista_Slots[static_cast<size_t>(c)]->Make_Visible();
  }
}

}  // namespace

void T_Lista_ScrollBar::Show_Next_Fila() {
  const size_t h0 = FirstScrollingPlace();
  if (Array_Display_Filas.size() <= h0) return;
  // Because FilaNumero is 1-based, the last row's number is the 0-based index of the row after it:
  // with rows 1 to 8 on view, next is index 8, which is row 9.
  const size_t next = static_cast<size_t>(Array_Display_Filas.back()->FilaNumero);  // 0-based
  if (next >= Lista_Filas.size()) return;
  // Positions are recorded before the first scrolling row is dropped, then reused for the shifted
  // set.
  const std::vector<float> ys = RecordedYs(Array_Display_Filas, h0);
  Array_Display_Filas[h0]->Make_Invisible();
  Array_Display_Filas.erase(Array_Display_Filas.begin() + static_cast<long>(h0));
  const FilaPtr& row = Lista_Filas[next];
  Array_Display_Filas.push_back(row);
  ShowCellsOfColumns(row, Columna_diplayed_Start, Columna_diplayed_End);
  PlaceScrolledRows(ys);
}

void T_Lista_ScrollBar::Show_Previous_Fila() {
  const size_t h0 = FirstScrollingPlace();
  if (Array_Display_Filas.size() <= h0) return;
  // The first scrolling row's number minus 2 is the index of the row above it: with row 5 on top
  // this gives index 3, which is row 4.
  const int previous = Array_Display_Filas[h0]->FilaNumero - 2;  // 0-based
  // With StaticFirstRow set, index 0 is the header and never scrolls in.
  if (previous < 0 || (StaticFirstRow == 1 && previous == 0)) return;
  const std::vector<float> ys = RecordedYs(Array_Display_Filas, h0);
  // The bottom row leaves, so the number of rows on view stays the same.
  Array_Display_Filas.back()->Make_Invisible();
  Array_Display_Filas.pop_back();
  const FilaPtr& row = Lista_Filas[static_cast<size_t>(previous)];
  Array_Display_Filas.insert(Array_Display_Filas.begin() + static_cast<long>(h0), row);
  ShowCellsOfColumns(row, Columna_diplayed_Start, Columna_diplayed_End);
  PlaceScrolledRows(ys);
}

void T_Lista_ScrollBar::Show_Next_Column() {
  const int columns = ColumnCount();
  if (columns == 0 || Columna_diplayed_End >= columns - 1) return;
  // The start moves by one and the end is refitted from there.
  const int s = Columna_diplayed_Start + 1;
  ShowColumns(s, LastColumnFrom(s, columns - 1));
}

void T_Lista_ScrollBar::Show_Previous_Column() {
  if (Columna_diplayed_Start <= 0) return;
  const int s = Columna_diplayed_Start - 1;
  ShowColumns(s, LastColumnFrom(s, std::max(s, ColumnCount() - 2)));
}

// ---- Removal and permissions ---------------------------------------------------

void T_Lista_ScrollBar::DeleteMe() {
  for (const auto& row : Lista_Filas) {
    for (const auto& cell : row->Lista_Slots) {
      // Each cell's content is deleted before the cell, and the cells before their row.
      if (cell->MyContenido) cell->MyContenido->DeleteMe();
      cell->DeleteMe();
    }
    row->DeleteMe();
  }
  // Null controls, such as the horizontal ones of a list built without them, are skipped.
  const std::vector<ObjetoPtr> controls = {butUP,      botonDown,   botRight,   botLeft,
                                           Vert_Rango, Horiz_Rango, Slider_Ver, Slider_Hor};
  for (const auto& c : controls) {
    if (c) c->DeleteMe();
  }
  Lista_Filas.clear();
  Array_Display_Filas.clear();
  Array_Display_Slots.clear();
  // The cached background pictures are released with the list.
  backgrounds_.clear();
  ObjectList.Remove(this);
}

std::vector<ObjetoPtr> T_Lista_ScrollBar::ListButtons() const {
  std::vector<ObjetoPtr> out;
  // Buttons of every cell, on view or not, in insertion order.
  for (const auto& cell : Array_Display_Slots) {
    if (cell->ContentButton() != nullptr) out.push_back(cell->MyContenido);
  }
  return out;
}

std::vector<ObjetoPtr> T_Lista_ScrollBar::ScrollControls() const {
  std::vector<ObjetoPtr> out;
  // The range bars are not included, and controls that were never created are left out.
  for (const ObjetoPtr& c :
       std::vector<ObjetoPtr>{butUP, botonDown, botRight, botLeft, Slider_Ver, Slider_Hor}) {
    if (c) out.push_back(c);
  }
  return out;
}

// ---- Arrows -------------------------------------------------------------------

namespace {

template <class A>
std::shared_ptr<A> MakeArrow(float x, float y, const char* picture) {
  auto a = std::make_shared<A>();
  a->SpriteLoad(picture);
  a->SetOnCreationProps(x, y, a);
  return a;
}

}  // namespace

unsigned char T_Ventana_ScrBr_Boton::whenclicked() {
  // Pressing only plays the sound; each arrow acts in its WhenReleased.
  ClickSound();
  return 0;
}

std::shared_ptr<T_Ventana_ScrBr_BotonUp> T_Ventana_ScrBr_BotonUp::createBotonUp(float x, float y) {
  return MakeArrow<T_Ventana_ScrBr_BotonUp>(x, y, "buttonArrowUp0.png");
}
std::shared_ptr<T_Ventana_ScrBr_BotonDown> T_Ventana_ScrBr_BotonDown::createBotonDown(float x,
                                                                                      float y) {
  return MakeArrow<T_Ventana_ScrBr_BotonDown>(x, y, "buttonArrowDown0.png");
}
std::shared_ptr<T_Ventana_ScrBr_BotonRight> T_Ventana_ScrBr_BotonRight::createBotonRight(float x,
                                                                                         float y) {
  return MakeArrow<T_Ventana_ScrBr_BotonRight>(x, y, "buttonArrowRight0.png");
}
std::shared_ptr<T_Ventana_ScrBr_BotonLeft> T_Ventana_ScrBr_BotonLeft::createBotonLeft(float x,
                                                                                      float y) {
  return MakeArrow<T_Ventana_ScrBr_BotonLeft>(x, y, "buttonArrowLeft0.png");
}

// The arrow scrolls the list, then steps the knob (whether or not the list
// moved).
unsigned char T_Ventana_ScrBr_BotonUp::WhenReleased() {
  if (auto list = MyParent.lock()) {
    list->Show_Previous_Fila();
    if (list->Slider_Ver) list->Slider_Ver->Update_ScrollPos(0);
  }
  return 0;
}
unsigned char T_Ventana_ScrBr_BotonDown::WhenReleased() {
  if (auto list = MyParent.lock()) {
    list->Show_Next_Fila();
    if (list->Slider_Ver) list->Slider_Ver->Update_ScrollPos(1);
  }
  return 0;
}
unsigned char T_Ventana_ScrBr_BotonRight::WhenReleased() {
  if (auto list = MyParent.lock()) {
    list->Show_Next_Column();
    if (list->Slider_Hor) list->Slider_Hor->Update_ScrollPos(1);
  }
  return 0;
}
unsigned char T_Ventana_ScrBr_BotonLeft::WhenReleased() {
  if (auto list = MyParent.lock()) {
    list->Show_Previous_Column();
    if (list->Slider_Hor) list->Slider_Hor->Update_ScrollPos(0);
  }
  return 0;
}

// ---- Range bars ----------------------------------------------------------------

void T_ListaScrollbar_Rango::Build(float x, float yy,
                                   const std::shared_ptr<T_ListaScrollbar_Rango>& self) {
  // The bar, then its label, which is drawn on it.
  SetOnCreationProps(x, yy, self);
  // The label is created at the bar's position and stays empty until the first ChangeRange.
  MyContentText = T_TextB_VentanaButon::createme(x, yy);
  MyContentText->MyTexto = "";
}

void T_ListaScrollbar_Rango::DrawLabelOver(const T_Objeto* knob) {
  // Only a label already in ObjectList is moved; it goes right after the knob, so it is drawn over
  // it.
  if (!MyContentText || !MyContentText->InObjectList() || knob == nullptr) return;
  ObjectList.Remove(MyContentText.get());
  ObjectList.InsertAfter(knob, MyContentText);
}

float T_ListaScrollbar_Rango::FittingScale(const std::string& text) const {
  // The scale CenterLabel first saved takes precedence over the label's current one, so each text
  // is fitted from the same starting scale.
  const float own = LabelScale > 0 ? LabelScale : (MyContentText ? MyContentText->Escala : 1);
  if (!MyContentText || !MyContentText->MyEstilo || !My_Imagen) return own;
  platform::gfx::SetScale(own, own);
  const float width = MyContentText->MyEstilo->TextWidth(text, -1);
  // Room is the bar's drawn width less kLabelRoom on each side, and a wider text shrinks in
  // proportion: at scale 1, a text 80 wide in 60 of room gives 0.75.
  const float room = static_cast<float>(My_Imagen->Width()) * Escala - 2 * kLabelRoom;
  float scale = width > room && room > 0 ? own * room / width : own;
  // Down the vertical bar the lines must fit its length too.
  if (dynamic_cast<const T_ListaScrollbar_Rango_Vertical*>(this) != nullptr) {
    const float height = MyContentText->MyEstilo->TextHeight(text);
    const float length = ScrollerLength - 2 * kLabelRoom;
    // Height is measured at the own scale, so height × scale / own is its height at the new scale;
    // a text 120 high at 0.75 is 90, and with 80 of length the scale drops to 80/120.
    if (height > 0 && length > 0 && height * scale / own > length) scale = own * length / height;
  }
  return scale;
}

void T_ListaScrollbar_Rango::CenterLabel() {
  if (!MyContentText) return;
  T_TextBox& label = *MyContentText;
  // A long range is drawn smaller so that it stays on the bar.
  if (LabelScale <= 0) LabelScale = label.Escala;
  label.Escala = FittingScale(label.MyTexto);
  label.CenterTextHandle_Y(1);
}

bool T_ListaScrollbar_Rango::Over(int mx, int my) const {
  // A hidden bar never counts as under the pointer; the test is strictly inside the image's
  // rectangle around X, y, at its unscaled size.
  if (HasAppearance == 0 || !My_Imagen) return false;
  const int hw = My_Imagen->Width() / 2;
  const int hh = My_Imagen->Height() / 2;
  return X - static_cast<float>(hw) < static_cast<float>(mx) &&
         static_cast<float>(mx) < X + static_cast<float>(hw) &&
         y - static_cast<float>(hh) < static_cast<float>(my) &&
         static_cast<float>(my) < y + static_cast<float>(hh);
}

void T_ListaScrollbar_Rango::MouseWheelInput() {
  if (MyParent.expired()) return;
  const std::vector<int> turns = platform::input::TakeWheelTurns(
      [this](float mx, float my) { return Over(static_cast<int>(mx), static_cast<int>(my)); });
  // Each turn of at least WheelClicks in either direction scrolls one step, and smaller turns are
  // dropped; negative turns go Forward, positive ones Backward.
  for (int clicks : turns) {
    if (clicks <= -WheelClicks) {
      Forward();
    } else if (clicks >= WheelClicks) {
      Backward();
    }
  }
}

void T_ListaScrollbar_Rango::Update_Me() {
  // Clicks and the wheel are both checked on every update.
  CheckMouseClick();
  MouseWheelInput();
}

void T_ListaScrollbar_Rango::DeleteMe() {
  T_Boton::DeleteMe();  // the label too
}

namespace {

platform::Pixmap PiecePixels(const char* name) {
  return LoadGameImage(name)->Pixels();
}

}  // namespace

std::shared_ptr<T_ListaScrollbar_Rango_Vertical>
T_ListaScrollbar_Rango_Vertical::Create_ScrBar_Rango(float x, float y) {
  auto bar = std::make_shared<T_ListaScrollbar_Rango_Vertical>();
  bar->Build(x, y, bar);
  return bar;
}

void T_ListaScrollbar_Rango_Vertical::ShapeButton(float a, float b) {
  // ScrollerLength keeps the length that FittingScale fits the label into.
  ScrollerLength = b;
  const int w = std::max(1, static_cast<int>(a));
  const int h = std::max(1, static_cast<int>(b));
  const platform::Pixmap top = PiecePixels("buttonScrollBarVert0-up.png");
  const platform::Pixmap middle = PiecePixels("buttonScrollBarVert0.png");
  const platform::Pixmap bottom = PiecePixels("buttonScrollBarVert0-dwn.png");
  const int c = top.Height();
  platform::Pixmap bar(w, h);
  // The caps keep their size and the middle stretches between them: h 250 with 10-pixel caps puts
  // a 230-high middle at 10 and the bottom cap at 240. When h is at most twice the cap, there is
  // no middle.
  if (h - 2 * c > 0) bar.Blit(middle.Resized(w, h - 2 * c), 0, c);
  bar.Blit(top, 0, 0);
  bar.Blit(bottom, 0, h - c);
  SpriteChange(platform::Image::FromPixmap(std::move(bar)));
}

void T_ListaScrollbar_Rango_Vertical::ChangeRange(int first, int last) {
  if (!MyContentText) return;
  int s = 0;
  // With a header row, numbers shift down by one so the first data row reads 1: FilaNumero 2 to 9
  // shows as 1-8.
  if (auto list = MyParent.lock(); list && list->StaticFirstRow == 1) s = 1;
  const std::string a = std::to_string(first - s), b = std::to_string(last - s);
  const std::string total = std::to_string(Totales);
  // "1-8" over "/20"; when that would have to be drawn smaller than the
  // game's smallest text to fit across the narrow bar ("33-40" over "/40"),
  // each number and sign stands on a line of its own, down the bar.
  const std::string lines = a + "-" + b + "\n/" + total;
  const std::string down = a + "\n-\n" + b + "\n/\n" + total;
  const float lines_scale = FittingScale(lines), down_scale = FittingScale(down);
  // The stacked form is used only when the one-line form would fall below kSmallestScale and
  // stacking either reaches that scale or comes out larger.
  const bool stand_down =
      lines_scale < kSmallestScale && (down_scale >= kSmallestScale || down_scale > lines_scale);
  const std::string text = stand_down ? down : lines;
  MyContentText->MyTexto = text;
  CenterLabel();
}

void T_ListaScrollbar_Rango_Vertical::Forward() {
  // Forward shows the next row; MouseWheelInput calls it on negative wheel turns.
  if (auto list = MyParent.lock()) list->Show_Next_Fila();
}
void T_ListaScrollbar_Rango_Vertical::Backward() {
  if (auto list = MyParent.lock()) list->Show_Previous_Fila();
}

std::shared_ptr<T_ListaScrollbar_Rango_Horizontal>
T_ListaScrollbar_Rango_Horizontal::Create_ScrBar_Rango(float x, float y) {
  auto bar = std::make_shared<T_ListaScrollbar_Rango_Horizontal>();
  bar->Build(x, y, bar);
  return bar;
}

void T_ListaScrollbar_Rango_Horizontal::ShapeButton(float a, float b) {
  ScrollerLength = a;
  const int w = std::max(1, static_cast<int>(a));
  const int h = std::max(1, static_cast<int>(b));
  const platform::Pixmap left = PiecePixels("buttonScrollBarHoriz0-Left.png");
  const platform::Pixmap middle = PiecePixels("buttonScrollBarHoriz0.png");
  const platform::Pixmap right = PiecePixels("buttonScrollBarHoriz0-Right.png");
  const int c = left.Width();
  platform::Pixmap bar(w, h);
  // Works like the vertical bar, but across: the caps keep their width and the middle is stretched
  // to w - 2c.
  if (w - 2 * c > 0) bar.Blit(middle.Resized(w - 2 * c, h), c, 0);
  bar.Blit(left, 0, 0);
  bar.Blit(right, w - c, 0);
  SpriteChange(platform::Image::FromPixmap(std::move(bar)));
}

void T_ListaScrollbar_Rango_Horizontal::ChangeRange(int first, int last) {
  if (!MyContentText) return;
  if (last < first) first = last = -1;  // no column on view: "0-0"
  MyContentText->MyTexto =
      std::to_string(first + 1) + "-" + std::to_string(last + 1) + " /" + std::to_string(Totales);
  CenterLabel();
}

void T_ListaScrollbar_Rango_Horizontal::Forward() {
  if (auto list = MyParent.lock()) list->Show_Next_Column();
}
void T_ListaScrollbar_Rango_Horizontal::Backward() {
  if (auto list = MyParent.lock()) list->Show_Previous_Column();
}
