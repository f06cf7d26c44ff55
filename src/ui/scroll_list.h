// Scroll lists: a table of cells in rows and columns shown through a
// rectangular viewport inside a window. It serves the player list, the
// language list, the statistics and ranking tables and the text area of the
// good person test. A cell holds a text box or a list button (list_buttons.h).
// The list shows the rows that fit in its height and the columns that fit in
// its width; the others are hidden, never clipped. It scrolls one row or one
// column at a time through its arrows, the mouse wheel over its range bars,
// or the knobs that run along the bars (list_knobs.h); the range bar's label
// says which rows (or columns) are on view and how many there are.
//
// Building a list:
//   auto list = T_Lista_ScrollBar::createListScroller(x, y);  // viewport top-left
//   list->StaticFirstRow = 1;               // optional: a header row that stays put
//   list->Instert_Text("Name", 1);          // 1 starts a row, 0 continues it
//   list->Instert_Text("Score", 0);
//   ...
//   list->Start_Grid(630, 300, 1);          // viewport size; 1: horizontal controls too
// Insert every cell before Start_Grid; the list is laid out once. A list whose
// contents change is deleted (DeleteMe) and built again.
//
// Everything of a list (rows, cells, contents, arrows, bars, labels, knobs) is
// a separate member of ObjectList, inserted in creation order beneath the
// mouse pointer; the list keeps shared references to its parts and removes
// them all in DeleteMe. Parts refer back to the list weakly. The window that
// owns a list creates it after its own parts (so the list is drawn above the
// window and takes clicks first) and deletes it when it closes.
//
// Under a restricted mouse pointer, the owner permits what should work:
// ScrollControls() (arrows and knobs) and ListButtons() (the list's buttons).
// The range bars need no permission: the wheel works over them.
//
// Sound behaviour for input the game's lists do not produce (tested):
//   - an empty list lays out without rows, its label reads "0-0 /0" and every
//     control does nothing;
//   - rows with fewer cells than others are laid out as far as they go;
//   - a column wider than the viewport is still shown, alone (it sticks out to
//     the right): at least one column is always on view;
//   - the wheel scrolls the list whose range bar was under the pointer when
//     the wheel turned; turns over anything else are dropped after the step.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "render/object.h"
#include "text/textbox.h"
#include "ui/button.h"

class T_Lista_ScrollBar;
class T_Ventana_ScrBr_Fila;
class T_Ventana_ScrBr_Fila_Slot;
class T_Ventana_ScrBr_BotonUp;
class T_Ventana_ScrBr_BotonDown;
class T_Ventana_ScrBr_BotonRight;
class T_Ventana_ScrBr_BotonLeft;
class T_ListaScrollbar_Rango_Vertical;
class T_ListaScrollbar_Rango_Horizontal;
class T_Slider_Scroller_Vert;
class T_Slider_Scroller_Hor;
class T_ListaButton_default;

using ListaPtr = std::shared_ptr<T_Lista_ScrollBar>;
using FilaPtr = std::shared_ptr<T_Ventana_ScrBr_Fila>;
using SlotPtr = std::shared_ptr<T_Ventana_ScrBr_Fila_Slot>;

// A cell: its background picture (a white rectangle at the row's alpha) and
// its content, a text box or a list button.
class T_Ventana_ScrBr_Fila_Slot : public T_Objeto {
 public:
  std::weak_ptr<T_Lista_ScrollBar> MyParentLista;
  float MyWidth = 0, MyHeight = 0;
  unsigned char Alineacion_Centrado = 0, Alineacion_Izkierda = 0, Alineacion_Derecha = 0;
  float Margenes = 0;
  ObjetoPtr MyContenido;  // a T_TextBox or a T_ListaButton_default
  int MyVirtual_Column_Modules = 0;
  unsigned char R_Original = 255, G_Original = 255, B_Original = 255;  // background colour
  float Alpha_Original = 1.0f;       // the alpha the cell was built with
  float AlfaRestoDiferencia = 0.1f;  // alpha of the darker rows
  unsigned char LeftAlignText = 0;   // 1: the text starts at the cell's left edge

  static SlotPtr CreateFSlot(float x, float y);
  // Hide or show the cell, its content and a button content's label.
  void Make_Invisible();
  void Make_Visible();
  void Update_Width(float w) { MyWidth = w; }
  void Update_Height(float h) { MyHeight = h; }
  // The content to (x, y) (a left-aligned text to the cell's left edge), its
  // label with it; previous-step properties stored.
  void MoveSlotContent(float x, float y);
  // The background picture and the row's alpha (every second row lighter).
  void InitBackground();
  // The content as a text box / as a list button (nullptr otherwise).
  T_TextBox* ContentText() const;
  T_ListaButton_default* ContentButton() const;
  void Update_Me() override {}
};

// A row: its cells in column order.
class T_Ventana_ScrBr_Fila : public T_Objeto {
 public:
  int FilaNumero = 0;  // 1-based place in the list's Lista_Filas
  float MyWidth = 0;
  float MyHeight = 0;
  float Margen_Izkierdo = 0, Margen_Superior = 0, Margen_Inferior = 0, Margen_Derecho = 0;
  std::vector<SlotPtr> Lista_Slots;
  std::vector<SlotPtr> Array_MyVisible_Slots;  // the same cells, indexed by column

  static FilaPtr CreatFila(float x, float y);
  void Update_Width(float w) { MyWidth = w; }
  void Update_Height(float h) { MyHeight = h; }
  // Hides every cell of the row.
  void Make_Invisible();
  void Update_Me() override {}
};

class T_Lista_ScrollBar : public T_Objeto {
 public:
  float MyWidth = 0, MyHeight = 0;  // viewport, set by Start_Grid
  std::vector<FilaPtr> Lista_Filas;
  unsigned char StaticFirstRow = 0;  // 1: the first row is a header that stays on view
  float Default_Margen_Izkierdo = 3.0f, Default_Margen_Superior = 3.0f;
  float Default_Margen_Inferior = 3.0f, Default_Margen_Derecho = 3.0f;
  float Default_Margenes_Slot = 5.0f;        // padding on each side of a cell's content
  float Default_Margenes_Height = 0.0f;      // extra vertical padding of text cells
  std::vector<FilaPtr> Array_Display_Filas;  // rows on view, top to bottom
  std::vector<SlotPtr> Array_Display_Slots;  // every cell, in insertion order
  int VirtualModule_Width = 0;
  int Columna_diplayed_Start = 0, Columna_diplayed_End = 0;  // columns on view, inclusive
  std::shared_ptr<T_Ventana_ScrBr_BotonUp> butUP;
  std::shared_ptr<T_Ventana_ScrBr_BotonDown> botonDown;
  std::shared_ptr<T_Ventana_ScrBr_BotonRight> botRight;  // horizontal mode only
  std::shared_ptr<T_Ventana_ScrBr_BotonLeft> botLeft;    // horizontal mode only
  BotonPtr Vertical_ScrollBar, Horizontal_ScrollBar;     // never built
  std::shared_ptr<T_ListaScrollbar_Rango_Vertical> Vert_Rango;
  std::shared_ptr<T_ListaScrollbar_Rango_Horizontal> Horiz_Rango;  // horizontal mode only
  float TotalWidth = 0;
  unsigned char LastFilaBright = 0;         // alternates while the backgrounds are built
  float AlphaDeFondo = 0.28f;               // alpha of the cell backgrounds
  unsigned char LeftAlignText = 0;          // 1: text cells start at the cell's left edge
  int TextAlignement = 0;                   // otherwise: -1 left, 0 centred, 1 right
  unsigned char TextWithoutBackground = 0;  // 1: cells draw no background
  unsigned char IsGPT = 0;                  // 1: text cells use the good person test's text kind
  int TotalColumns = 0;                     // cells of the first row
  int TotalRows = 0;                        // rows minus 1
  std::shared_ptr<T_Slider_Scroller_Hor> Slider_Hor;  // horizontal mode only
  std::shared_ptr<T_Slider_Scroller_Vert> Slider_Ver;

  // A list whose viewport's top-left corner is (x, y), inserted beneath the
  // mouse pointer.
  static ListaPtr createListScroller(float x, float y);

  void Get_total_ColRows();
  // Lays the list out in a w × h viewport and creates its controls: the up and
  // down arrows with the vertical range bar and knob right of the viewport;
  // with horizontal 1 also the left and right arrows with the horizontal bar
  // and knob below it. Call once, after every insertion.
  void Start_Grid(float w, float h, unsigned char horizontal);
  // The width of "x" and the height of "A" in the text kind the cells use.
  void GetTextSize(float& w, float& h);
  void CambiarMargenes(float slot, float height);
  // Appends a text cell; newRow 1 starts a new row (the first insertion always
  // does). Ignored after Start_Grid.
  SlotPtr Instert_Text(const std::string& text, unsigned char newRow);
  // Appends a cell holding a player button labelled `text`.
  SlotPtr Insert_Button(const std::string& text, unsigned char newRow);
  // Appends a cell holding a language button for the language `code`.
  SlotPtr Inster_Language_Button(const std::string& code, unsigned char newRow);
  void NewVisibleSlot(const FilaPtr& row, const SlotPtr& cell);
  void Initialize_Grid();
  void calc_ColumnsRange();
  void Show_Next_Fila();
  void Show_Previous_Fila();
  void Show_Next_Column();
  void Show_Previous_Column();
  // The row's cells of the columns on view, side by side from the list's X.
  void Position_FilaSlots(const FilaPtr& row);
  // Column widths (rounded to whole pixels) and row heights.
  void Setup_Grid();
  // Removes every row, cell, content, arrow, bar, label and knob, then the list.
  void DeleteMe() override;
  void Update_Me() override {}

  // What an owner permits under a restricted pointer: the arrows and knobs
  // that exist; every list button.
  std::vector<ObjetoPtr> ScrollControls() const;
  std::vector<ObjetoPtr> ListButtons() const;
  // How many first columns the list can scroll to (1 when every column fits).
  int ColumnPositions() const;
  // The row at a place on view (0 is the top), nullptr when none.
  FilaPtr DisplayedRow(size_t place) const;
  // The first place of Array_Display_Filas that scrolls (1 below a header).
  size_t FirstScrollingPlace() const { return StaticFirstRow == 1 ? 1 : 0; }
  bool Started() const { return started_; }
  // The white picture of a cell background, one shared per cell size.
  platform::ImagePtr BackgroundPicture(int w, int h);

 private:
  // Row and cell for an insertion (a new row when asked or when none exists).
  std::pair<FilaPtr, SlotPtr> NewCell(unsigned char newRow);
  // Column c's width (0 when no row has that column).
  float ColumnWidth(int c) const;
  int ColumnCount() const;
  // The last column shown when the view starts at column s: the columns from
  // s on whose widths add up to at most the viewport width, at least s itself.
  int LastColumnFrom(int s, int last_allowed) const;
  // Shows the columns s..e of every row on view, placed from the list's X.
  void ShowColumns(int s, int e);
  // The rows on view from the first scrolling place take the recorded y
  // values; their cells follow; the range label is rewritten.
  void PlaceScrolledRows(const std::vector<float>& ys);
  void UpdateVerticalLabel();
  bool started_ = false;
  std::map<std::pair<int, int>, platform::ImagePtr> backgrounds_;
};

// ---- Arrows ------------------------------------------------------------------

// The four arrows play "Boton" when clicked and scroll their list on release.
class T_Ventana_ScrBr_Boton : public T_Boton {
 public:
  std::weak_ptr<T_Lista_ScrollBar> MyParent;
  unsigned char whenclicked() override;
};

class T_Ventana_ScrBr_BotonUp : public T_Ventana_ScrBr_Boton {
 public:
  static std::shared_ptr<T_Ventana_ScrBr_BotonUp> createBotonUp(float x, float y);
  unsigned char WhenReleased() override;
};
class T_Ventana_ScrBr_BotonDown : public T_Ventana_ScrBr_Boton {
 public:
  static std::shared_ptr<T_Ventana_ScrBr_BotonDown> createBotonDown(float x, float y);
  unsigned char WhenReleased() override;
};
class T_Ventana_ScrBr_BotonRight : public T_Ventana_ScrBr_Boton {
 public:
  static std::shared_ptr<T_Ventana_ScrBr_BotonRight> createBotonRight(float x, float y);
  unsigned char WhenReleased() override;
};
class T_Ventana_ScrBr_BotonLeft : public T_Ventana_ScrBr_Boton {
 public:
  static std::shared_ptr<T_Ventana_ScrBr_BotonLeft> createBotonLeft(float x, float y);
  unsigned char WhenReleased() override;
};

// ---- Range bars --------------------------------------------------------------

// A bar between two arrows, with a label of the rows (columns) on view. The
// mouse wheel over it scrolls its list one row (column) per wheel event:
// rolled towards the player, onwards; away, back. Clicking it does nothing.
class T_ListaScrollbar_Rango : public T_Boton {
 public:
  std::weak_ptr<T_Lista_ScrollBar> MyParent;
  int Totales = 0;                           // the total shown after the slash
  int WheelClicks = 1;                       // a wheel event counts from this many clicks on
  float ScrollerLength = 0;                  // the bar's length along its axis
  float LabelScale = 0;                      // the label's own scale (0 until first laid out)
  static constexpr float kLabelRoom = 1.5f;  // bar kept clear beside the label
  // The game's smallest text size (the list cells' scale): a label is never
  // drawn smaller while another form of it fits the bar at this size.
  static constexpr float kSmallestScale = 0.6f;

  // Builds the bar's picture: a w × h image of the two end caps and the
  // stretched middle piece.
  virtual void ShapeButton(float a, float b) = 0;
  virtual void ChangeRange(int first, int last) = 0;
  void JumpToRange() {}
  // Moves the label to just after the knob in ObjectList, so that the
  // numbers stay readable when the knob passes under them.
  void DrawLabelOver(const T_Objeto* knob);
  // Takes the wheel turns that happened with the pointer over the bar.
  void MouseWheelInput();
  // The scale at which `text` fits across the bar: the label's own scale,
  // or smaller for a wide text.
  float FittingScale(const std::string& text) const;
  // Every step: the mouse state machine (clicks do nothing) and the wheel.
  void Update_Me() override;
  void DeleteMe() override;

 protected:
  virtual void Forward() = 0;   // one row (column) onwards
  virtual void Backward() = 0;  // one back
  // Creates the label (window-button text kind) at (x, y), then inserts the bar.
  void Build(float x, float y, const std::shared_ptr<T_ListaScrollbar_Rango>& self);
  // Centres the label's handle over its whole text.
  void CenterLabel();
  // Whether (mx, my) is over the bar's picture (the centred rectangle).
  bool Over(int mx, int my) const;
};

class T_ListaScrollbar_Rango_Vertical : public T_ListaScrollbar_Rango {
 public:
  static std::shared_ptr<T_ListaScrollbar_Rango_Vertical> Create_ScrBar_Rango(float x, float y);
  // a: width, b: length.
  void ShapeButton(float a, float b) override;
  // "first-last" over "/Totales", rows counted from 1 below a header.
  void ChangeRange(int first, int last) override;

 protected:
  void Forward() override;
  void Backward() override;
};

class T_ListaScrollbar_Rango_Horizontal : public T_ListaScrollbar_Rango {
 public:
  static std::shared_ptr<T_ListaScrollbar_Rango_Horizontal> Create_ScrBar_Rango(float x, float y);
  // a: length, b: height.
  void ShapeButton(float a, float b) override;
  // "first-last /Totales", columns counted from 1.
  void ChangeRange(int first, int last) override;

 protected:
  void Forward() override;
  void Backward() override;
};
