/*
 * Builds the game's message windows. Each is a draggable button whose background is a
 * solid-coloured picture, framed by border pieces tiled outward from its centre, and holding a
 * title, content pictures, wrapped content text and a row of buttons. The general windows are
 * built by SetUp in a fixed order: InitButtons creates the buttons, LayoutDefault
 * (Height_To_Contents) stacks everything and sets the height and background, and InitMyAppearance
 * tiles the border at that size. Pressing starts a drag: MoveMe anchors every part to the mouse
 * once per press, then moves them all together. Releasing a window button closes its parent
 * window, after a tutorial hook for the tutorial buttons; DeleteMe takes every part down and runs
 * deleteMe_Extra once.
 */
#include "ui/window.h"

#include <algorithm>

#include "app/state_manager.h"
#include "core/projection.h"
#include "locale/locale.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "render/mouse_pointer.h"

// Read and cleared by T_Ventana_Close::deleteMe_Extra: while it still points at a live message,
// closing a Close window passes the mouse pointer on instead of leaving it as it was.
std::weak_ptr<T_Ventana_Close> OpenKeyMessage;
// When set and returning buttons, a closing Close window hands the pointer's permitted set over to
// these buttons.
Hook<std::vector<ObjetoPtr>()> OpenChooseObjectiveButtons("windows: the open cup window's buttons");

namespace {

namespace gfx = platform::gfx;

// The default background colour, given to SetupColors by initDefaults; InitBackground fills the
// window's picture with it.
constexpr int kWindowRed = 212, kWindowGreen = 171, kWindowBlue = 72;

// UTF-8 to code points and back; the wrapping counts characters, not bytes.
std::u32string Decode(const std::string& s) {
  return TBMFont::Decode(s);
}

// Gives 0 for a null object or one without a picture, so layout and centring treat such objects as
// having no size.
int ImageWidth(const T_Objeto* o) {
  return o && o->My_Imagen ? o->My_Imagen->Width() : 0;
}
int ImageHeight(const T_Objeto* o) {
  return o && o->My_Imagen ? o->My_Imagen->Height() : 0;
}

// An empty text counts as no text, so Height_To_Contents leaves no room for it.
bool HasText(const TextBoxPtr& box) {
  return box && !box->MyTexto.empty();
}

int MouseXi() {
  return platform::input::MouseX();
}
int MouseYi() {
  return platform::input::MouseY();
}

// The label onto the visual centre of its button.
void LabelOntoButton(T_Boton& b) {
  if (!b.MyContentText) return;
  // With a picture, the label goes to the picture's drawn centre, which accounts for the handle;
  // without one, it goes to the button's own coordinates.
  if (b.My_Imagen) {
    T_ventanaSimple::MoveContentText(b, b.MyContentText.get());
  } else {
    b.MyContentText->NewCoords(b.X, b.y);
  }
}

}  // namespace

// ---- T_Ventana_BorderObj --------------------------------------------------------

std::shared_ptr<T_Ventana_BorderObj> T_Ventana_BorderObj::createme(float x, float y,
                                                                   const std::string& path) {
  auto piece = std::make_shared<T_Ventana_BorderObj>();
  piece->SpriteLoad(path);
  // The piece's size is taken from the loaded picture, not passed in.
  piece->MyWidth = static_cast<float>(piece->My_Imagen->Width());
  piece->MyHeight = static_cast<float>(piece->My_Imagen->Height());
  piece->SetOnCreationProps(x, y, piece);
  return piece;
}

namespace {
// A piece showing a shared copy of an already loaded picture: same pixels and
// texture, but its own handle, so each piece can be re-anchored on its own.
BorderPtr MakePiece(float x, float y, const platform::ImagePtr& picture) {
  auto piece = std::make_shared<T_Ventana_BorderObj>();
  piece->SpriteChange(picture->Share());
  piece->MyWidth = static_cast<float>(picture->Width());
  piece->MyHeight = static_cast<float>(picture->Height());
  piece->SetOnCreationProps(x, y, piece);
  return piece;
}
}  // namespace

// ---- T_ventanaSimple ----------------------------------------------------------

std::shared_ptr<T_ventanaSimple> T_ventanaSimple::CreateMeVentanaSimple(float x, float y, float w,
                                                                        float h) {
  // Width and height are given as they are, not measured from a picture.
  auto win = std::make_shared<T_ventanaSimple>();
  win->HasAppearance = 0;
  win->MyWidth = w;
  win->MyHeight = h;
  win->SetOnCreationProps(x, y, win);
  return win;
}

// Returns columns and rows first, then the corners. Corners are null until InitMyAppearance runs
// and are skipped until then. The pointers stay owned by the window's vectors and members.
std::vector<T_Objeto*> T_ventanaSimple::AllPieces() const {
  std::vector<T_Objeto*> out;
  for (const auto* list : {&LeftColumn, &RightColumn, &TopRow, &BottomRow}) {
    for (const auto& p : *list) out.push_back(p.get());
  }
  for (const auto& c : {Top_RightCorner, Top_LeftCorner, Bottom_LeftCorner, Bottom_RightCorner}) {
    if (c) out.push_back(c.get());
  }
  return out;
}

void T_ventanaSimple::DeleteMe() {
  if (MyText) MyText->Clearme();
  if (MyText_Title) MyText_Title->Clearme();
  for (const auto& g : ContentGraphic) g->DeleteMe();
  // A button's deletion may run code that reaches back into this window.
  const auto buttons = MyButtons;
  for (const auto& b : buttons) b->DeleteMe();
  for (T_Objeto* piece : AllPieces()) piece->DeleteMe();
  // closed_ makes deleteMe_Extra run only on the first DeleteMe; a second call (for instance from
  // a button closing an already closed window) does not repeat it.
  const bool was_open = !closed_;
  closed_ = true;
  if (was_open) deleteMe_Extra();
  T_Boton::DeleteMe();
}

unsigned char T_ventanaSimple::WhenPressed() {
  // Only windows with MoveAble == 1 follow the mouse while pressed.
  if (MoveAble == 1) MoveMe();
  return 0;
}

unsigned char T_ventanaSimple::WhenReleased() {
  // Re-arms SetPiecesHandles, so the next press anchors all parts again at the new grab point
  // instead of the old one.
  MoveSetHandles = 1;
  return 0;
}

unsigned char T_ventanaSimple::reset() {
  MoveSetHandles = 1;
  return T_Dragable_obj::reset();
}

float T_ventanaSimple::Get_MyText_Height() {
  if (!MyText || !MyText->MyEstilo) return 0;
  // The global scale is set to the box's own scale first, so the height is measured as the box
  // will be drawn.
  gfx::SetScale(MyText->Escala, MyText->Escala);
  return MyText->MyEstilo->TextHeight(MyText->MyTexto);
}

float T_ventanaSimple::Get_MyText_TitleHeight() {
  if (!MyText_Title || !MyText_Title->MyEstilo) return 0;
  gfx::SetScale(MyText_Title->Escala, MyText_Title->Escala);
  return MyText_Title->MyEstilo->TextHeight(MyText_Title->MyTexto);
}

// Total height = 3M above + title + gapTitle + tallest picture + gapGraphics + content +
// gapButtons + button height + 3M below, where each part counts only if present. Example: M 10,
// title 20, gapTitle 5, content 40, gapButtons 10, buttons 30 gives 30+25+40+40+30 = 165. The
// returned r is the last item's bottom measured from the top: 135, which is the height without the
// bottom margin.
float T_ventanaSimple::Height_To_Contents(float gapButtons, float gapTitle, float gapGraphics,
                                          float spaceGraphics, float spaceButtons) {
  const float M = MarginContent;
  const bool has_title = HasText(MyText_Title);
  const bool has_content = HasText(MyText);
  const float title_h = has_title ? Get_MyText_TitleHeight() : 0;
  const float content_h = has_content ? Get_MyText_Height() : 0;
  int tallest = 0;
  for (const auto& g : ContentGraphic) tallest = std::max(tallest, ImageHeight(g.get()));
  const int button_h = MyButtons.empty() ? 0 : ImageHeight(MyButtons.front().get());

  MyHeight = 3 * M;
  if (has_title) MyHeight += title_h + gapTitle;
  if (!ContentGraphic.empty()) MyHeight += static_cast<float>(tallest) + gapGraphics;
  if (has_content) MyHeight += content_h;
  if (!MyButtons.empty()) MyHeight += static_cast<float>(button_h) + gapButtons;
  MyHeight += 3 * M;

  // Items are placed from the window's top edge as derived from its centre y, so the window stays
  // centred where it was created.
  const float top = y - MyHeight / 2;
  // The first item always starts below the top margin that the height counts,
  // with or without a title, so nothing touches the border.
  float r = 3 * M;
  if (has_title) {
    // Text offsets are kept relative to the window's top-left corner; MoveText applies them again
    // after a drag.
    V_Title_TextHandle_X = MyWidth / 2;
    V_Title_TextHandle_Y = r + title_h / 2;
    MyText_Title->NewCoords(X, top + V_Title_TextHandle_Y);
    MyText_Title->StoreOldProperties();
    r += title_h + gapTitle;
  }
  if (!ContentGraphic.empty()) {
    CenterObjects(ContentGraphic, spaceGraphics);
    for (const auto& g : ContentGraphic) {
      // Every picture is centred on the tallest one's middle, so shorter pictures sit vertically
      // centred in the same band.
      g->y = top + r + static_cast<float>(tallest) / 2;
      g->StoreOldProperties();
    }
    r += static_cast<float>(tallest) + gapGraphics;
  }
  if (has_content) {
    V_Content_TextHandle_X = MyWidth / 2;
    V_Content_TextHandle_Y = r + content_h / 2;
    MyText->NewCoords(X, top + V_Content_TextHandle_Y);
    MyText->StoreOldProperties();
    r += content_h;
  }
  if (!MyButtons.empty()) {
    r += gapButtons;
    CenterObjects(MyButtons, spaceButtons);
    for (const auto& b : MyButtons) {
      // button_h / 2 is integer division, so an odd height such as 31 puts the centre 15 pixels
      // down.
      b->y = top + r + static_cast<float>(button_h / 2);
      // The button has just moved, so its label must be re-centred before both are stored.
      LabelOntoButton(*b);
      b->StoreOldProperties();
      if (b->MyContentText) b->MyContentText->StoreOldProperties();
    }
    r += static_cast<float>(button_h);
  }
  StoreOldProperties();
  // The background is made only now, at the height just computed.
  InitBackground();
  return r;
}

void T_ventanaSimple::Add_MyButtons(const BotonPtr& button) {
  // Null buttons are ignored.
  if (button) MyButtons.push_back(button);
}

ObjetoPtr T_ventanaSimple::Add_ContentGraphic_root(const std::string& path) {
  auto pic = std::make_shared<T_Objeto>();
  pic->SpriteLoad(path);
  // Starts at the window's centre; Height_To_Contents and CenterObjects move it into place later.
  pic->SetOnCreationProps(X, y, pic);
  ContentGraphic.push_back(pic);
  return pic;
}

ObjetoPtr T_ventanaSimple::Add_ContentArea(int w, int h) {
  auto area = std::make_shared<T_Objeto>();
  // A transparent picture of at least 1×1 pixels, not drawn, that only reserves room among the
  // content pictures.
  area->SpriteChange(platform::Image::FromPixmap(
      platform::Pixmap(std::max(1, w), std::max(1, h), platform::Rgba{0, 0, 0, 0})));
  area->HasAppearance = 0;
  area->SetOnCreationProps(X, y, area);
  ContentGraphic.push_back(area);
  return area;
}

void T_ventanaSimple::CenterObjects(const std::vector<T_Objeto*>& objects, float space) {
  if (objects.empty()) return;
  // Objects are placed left to right, centred on the window's X, with space + 10 between them.
  // Example: two 100-wide buttons with space 0 give total 210, so the first lands at X − 55 and
  // the second at X + 55.
  const float gap = space + 10;
  float total = gap * static_cast<float>(objects.size() - 1);
  for (const T_Objeto* o : objects) total += static_cast<float>(ImageWidth(o));
  float x = X - total / 2;
  for (T_Objeto* o : objects) {
    const int w = ImageWidth(o);
    o->X = x + static_cast<float>(w / 2);
    x += static_cast<float>(w) + gap;
  }
}

void T_ventanaSimple::CenterObjects(const std::vector<ObjetoPtr>& objects, float space) {
  std::vector<T_Objeto*> raw;
  for (const auto& o : objects) raw.push_back(o.get());
  CenterObjects(raw, space);
}

void T_ventanaSimple::CenterObjects(const std::vector<BotonPtr>& objects, float space) {
  std::vector<T_Objeto*> raw;
  for (const auto& o : objects) raw.push_back(o.get());
  CenterObjects(raw, space);
}

std::vector<std::string> T_ventanaSimple::WrapLines(const std::string& text, int L) {
  // Lengths below 1 become 1, so cutting always moves forward.
  L = std::max(L, 1);
  std::vector<std::string> lines;
  const std::u32string all = Decode(text);
  size_t start = 0;
  while (true) {
    // Each paragraph (between line feeds already in the text) wraps on its own.
    const size_t end = std::min(all.find(U'\n', start), all.size());
    const std::u32string par = all.substr(start, end - start);
    const size_t n = par.size();
    const size_t cap = static_cast<size_t>(L);
    // An empty paragraph still gives one empty line, so "a\n\nb" keeps its blank line and an empty
    // text gives one empty line.
    if (n == 0) lines.emplace_back();
    size_t pos = 0;
    while (pos < n) {
      if (n - pos <= cap) {
        lines.push_back(TBMFont::Encode(par.substr(pos)));
        break;
      }
      // The last space among the next L + 1 characters ends the line; it stays
      // at the end of the line.
      const std::u32string look = par.substr(pos, cap + 1);
      // Example, L 7, "aaa bbb ccc": the lookahead is "aaa bbb " and its last space is at index 7,
      // so the line is "aaa bbb " (8 characters, including the space) and "ccc" follows it.
      const size_t space = look.rfind(U' ');
      if (space != std::u32string::npos) {
        lines.push_back(TBMFont::Encode(par.substr(pos, space + 1)));
        pos += space + 1;
      } else {
        // A word longer than a whole line (a long name, a long translation):
        // cut it at the line length.
        lines.push_back(TBMFont::Encode(par.substr(pos, cap)));
        pos += cap;
      }
    }
    if (end >= all.size()) break;
    start = end + 1;
  }
  return lines;
}

int T_ventanaSimple::LineCapacity(T_TextBox& box) const {
  // A box without a style cannot be measured; 1 << 20 leaves every line unwrapped.
  if (!box.MyEstilo) return 1 << 20;
  gfx::SetScale(box.Escala, box.Escala);
  const float xw = box.MyEstilo->TextWidth("x", -1);
  // A font without an "x" cannot measure a line: no wrapping.
  if (xw <= 0) return 1 << 20;
  // The width of "x" stands for one character. Example: window 300, margin 10, "x" 10 px wide
  // gives 28 characters per line; the result is at least 1.
  return std::max(1, static_cast<int>((MyWidth - 2 * MarginContent) / xw));
}

void T_ventanaSimple::SetMyText_Content(const std::string& text, T_TextBox& box) {
  const auto lines = WrapLines(text, LineCapacity(box));
  std::string joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += lines[i];
  }
  box.MyTexto = joined;
  // Title and content both add to LinesOfText; it only grows, so setting a text again counts its
  // lines again. An empty text adds nothing.
  if (!text.empty()) LinesOfText += static_cast<int>(lines.size());
  box.CenterTextHandle_Y(1);
}

void T_ventanaSimple::LoadImagePaths() {
  // Both columns share one picture, and both rows share another.
  Path_CornerImage = "Wind-corner0.png";
  Path_LeftBorderImage = "Wind-borderCol0.png";
  Path_RightBorderImage = "Wind-borderCol0.png";
  Path_TopBorderImage = "Wind-borderRow0.png";
  Path_BottomBorderImage = "Wind-borderRow0.png";
}

void T_ventanaSimple::InitMyAppearance() {
  const auto column = LoadGameImage(Path_LeftBorderImage);
  const auto top_row = LoadGameImage(Path_TopBorderImage);
  // The bottom row reuses the top row's loaded picture when the paths match, instead of loading it
  // a second time.
  const auto bottom_row = Path_BottomBorderImage == Path_TopBorderImage
                              ? top_row
                              : LoadGameImage(Path_BottomBorderImage);
  const auto corner = LoadGameImage(Path_CornerImage);
  const float hc = static_cast<float>(column->Height());
  const float wr = static_cast<float>(top_row->Width());
  const float left = X - MyWidth / 2, right = X + MyWidth / 2;
  const float top = y - MyHeight / 2, bottom = y + MyHeight / 2;

  // With a zero-height picture the loop condition could never fail, so the column is skipped.
  if (hc > 0) {
    int c = 0;
    do {
      const float d = static_cast<float>(c) * hc;
      // Pieces go out from the centre in steps of one picture, in both directions. Example:
      // picture height 40, window height 165 gives centres at y, y ± 40 and y ± 80; the next step,
      // 2·40·3 = 240, exceeds 165 and stops the loop.
      LeftColumn.push_back(MakePiece(left, y + d, column));
      RightColumn.push_back(MakePiece(right, y + d, column));
      if (c > 0) {  // one piece at the centre: a doubled one shows its soft edges darker
        LeftColumn.push_back(MakePiece(left, y - d, column));
        RightColumn.push_back(MakePiece(right, y - d, column));
      }
      ++c;
    } while (hc * 2 * static_cast<float>(c) <= MyHeight);
  }
  if (wr > 0) {
    int c = 0;
    do {
      const float d = static_cast<float>(c) * wr;
      BottomRow.push_back(MakePiece(X + d, bottom, bottom_row));
      TopRow.push_back(MakePiece(X + d, top, top_row));
      if (c > 0) {
        BottomRow.push_back(MakePiece(X - d, bottom, bottom_row));
        TopRow.push_back(MakePiece(X - d, top, top_row));
      }
      ++c;
    } while (wr * 2 * static_cast<float>(c) <= MyWidth);
  }
  // Each corner is placed at an exact corner of the window's rectangle, covering the ends of the
  // rows and columns.
  Top_RightCorner = MakePiece(right, top, corner);
  Top_LeftCorner = MakePiece(left, top, corner);
  Bottom_LeftCorner = MakePiece(left, bottom, corner);
  Bottom_RightCorner = MakePiece(right, bottom, corner);
}

void T_ventanaSimple::InitBackground() {
  const int w = std::max(1, static_cast<int>(MyWidth));
  const int h = std::max(1, static_cast<int>(MyHeight));
  platform::ImagePtr image;
  if (gfx::IsOpen()) {
    // Drawn in real pixels at the back buffer's corner and grabbed.
    ProjectionMatrix::DeActivate_scale();
    gfx::SetOrigin(0, 0);
    gfx::SetViewport(0, 0, 0, 0);
    gfx::SetScale(1, 1);
    gfx::SetRotation(0);
    gfx::SetAlpha(1);
    gfx::SetBlend(platform::kBlendSolid);
    // C_red, C_Green and C_Blue are the colours set through SetupColors.
    gfx::SetColor(C_red, C_Green, C_Blue);
    gfx::DrawRect(0, 0, static_cast<float>(w), static_cast<float>(h));
    image = gfx::GrabImage(0, 0, w, h);
    ProjectionMatrix::ReActivate_Scale();
    // Clears the back buffer again, so the helper rectangle does not stay in the frame being
    // drawn.
    gfx::Cls();
  }
  // Without graphics, or when the back buffer is smaller than the window (the
  // grab is clipped), the same rectangle is made in memory.
  if (!image || image->Width() != w || image->Height() != h) {
    image = platform::Image::FromPixmap(platform::Pixmap(
        w, h,
        platform::Rgba{static_cast<std::uint8_t>(std::clamp(C_red, 0, 255)),
                       static_cast<std::uint8_t>(std::clamp(C_Green, 0, 255)),
                       static_cast<std::uint8_t>(std::clamp(C_Blue, 0, 255)), 255}));
  }
  // Kept as MyBackGround as well as shown as the window's picture.
  MyBackGround = image;
  SpriteChange(image);
  // Centred on the window's rectangle itself (its height need not be whole),
  // so that the picture, the texts and the border share one frame.
  My_Imagen->SetHandle(MyWidth / 2, MyHeight / 2);
}

float T_ventanaSimple::LeftEdge() const {
  // After InitBackground the handle is half the width, so both branches agree; the fallback covers
  // a window that has no picture yet.
  return My_Imagen ? X - My_Imagen->HandleX() : X - MyWidth / 2;
}
float T_ventanaSimple::TopEdge() const {
  return My_Imagen ? y - My_Imagen->HandleY() : y - MyHeight / 2;
}

void T_ventanaSimple::MoveMe() {
  const float mx = static_cast<float>(MouseXi());
  const float my = static_cast<float>(MouseYi());
  // Anchors the parts only on the first move of a press, while MoveSetHandles is 1; later moves
  // reuse those anchors.
  SetPiecesHandles(mx, my);
  for (T_Objeto* piece : AllPieces()) {
    piece->NewCoords(mx, my);
    piece->StoreOldProperties();
  }
  // The window is moved before MoveExtras, because MoveText reads the window's new edges.
  NewCoords(mx, my);
  StoreOldProperties();
  MoveExtras(mx, my);
}

void T_ventanaSimple::MoveExtras(float mx, float my) {
  if (MyText) {
    MoveContentText(*this, MyText.get());
    MyText->StoreOldProperties();
  }
  MoveButtons(mx, my);
}

// dx and dy are offsets from the window's top-left corner, as stored by Height_To_Contents.
void T_ventanaSimple::MoveText(T_TextBox* box, float dx, float dy) {
  if (!box) return;
  box->NewCoords(LeftEdge() + dx, TopEdge() + dy);
  box->StoreOldProperties();
}

void T_ventanaSimple::MoveButtons(float mx, float my) {
  for (const auto& b : MyButtons) {
    // Every button gets the same mouse position, offset by the anchor InitCoordsToMouse gave it in
    // SetPiecesHandles; its label then follows it.
    b->NewCoords(mx, my);
    b->StoreOldProperties();
    LabelOntoButton(*b);
    if (b->MyContentText) b->MyContentText->StoreOldProperties();
  }
}

void T_ventanaSimple::MoveGrafics(float mx, float my) {
  for (const auto& g : ContentGraphic) {
    g->NewCoords(mx, my);
    g->StoreOldProperties();
  }
}

void T_ventanaSimple::MoveContentText(const T_Objeto& obj, T_TextBox* box) {
  if (!box) return;
  if (!obj.My_Imagen) {
    box->NewCoords(obj.X, obj.y);
    return;
  }
  const auto& img = *obj.My_Imagen;
  // Example: a 100×40 picture with its handle at (0, 0), drawn at (200, 100), puts the text at
  // (250, 120). With a centred handle the text lands at (X, y).
  box->NewCoords(obj.X - img.HandleX() + static_cast<float>(img.Width()) / 2,
                 obj.y - img.HandleY() + static_cast<float>(img.Height()) / 2);
}

unsigned char T_ventanaSimple::SetPiecesHandles(float mx, float my) {
  // Returns 1 only on the call that anchors; otherwise nothing changes until WhenReleased or reset
  // re-arms it.
  if (MoveSetHandles != 1) return 0;
  for (T_Objeto* piece : AllPieces()) InitCoordsToMouse(*piece, mx, my);
  for (const auto& b : MyButtons) InitCoordsToMouse(*b, mx, my);
  InitCoordsToMouse(*this, mx, my);
  // Virtual: content pictures and texts are anchored here only by subclasses such as
  // T_Ventana_Default.
  SetExtraHandles(mx, my);
  MoveSetHandles = 0;
  return 1;
}

void T_ventanaSimple::SetGraficsHandles(float mx, float my) {
  for (const auto& g : ContentGraphic) InitCoordsToMouse(*g, mx, my);
}

void T_ventanaSimple::SetTitleTextHandle(float, float) {
  // The mouse is ignored: the title is re-placed from its stored offset from the window's corner
  // instead of being anchored.
  MoveText(MyText_Title.get(), V_Title_TextHandle_X, V_Title_TextHandle_Y);
}

void T_ventanaSimple::SetMyTextHandle(float, float) {
  MoveText(MyText.get(), V_Content_TextHandle_X, V_Content_TextHandle_Y);
}

// ---- T_Ventana_Default -------------------------------------------------------------

void T_Ventana_Default::MoveExtras(float mx, float my) {
  // Texts are placed from their stored offsets, while buttons and pictures follow the mouse with
  // their anchors.
  MoveText(MyText.get(), V_Content_TextHandle_X, V_Content_TextHandle_Y);
  MoveText(MyText_Title.get(), V_Title_TextHandle_X, V_Title_TextHandle_Y);
  MoveButtons(mx, my);
  MoveGrafics(mx, my);
}

void T_Ventana_Default::SetExtraHandles(float mx, float my) {
  SetGraficsHandles(mx, my);
  SetTitleTextHandle(mx, my);
  SetMyTextHandle(mx, my);
}

void T_Ventana_Default::initDefaults() {
  MarginContent = 10.0f;
  // Margin, colour and border paths must be set before texts are wrapped, laid out and framed,
  // since wrapping and layout use the margin.
  SetupColors(kWindowRed, kWindowGreen, kWindowBlue);
  LoadImagePaths();
}

void T_Ventana_Default::SetDimensions(float w, float h) {
  // Sets only the fields; the background and border change only on the next layout and
  // InitMyAppearance.
  MyWidth = w;
  MyHeight = h;
}

void T_Ventana_Default::SetupInitializedButton(const BotonPtr& button) {
  if (!button) return;
  if (button->MyContentText) {
    // Puts the label on the button's current spot; Height_To_Contents centres both properly later.
    button->MyContentText->NewCoords(button->X, button->y);
    button->MyContentText->StoreOldProperties();
  }
  button->StoreOldProperties();
  Add_MyButtons(button);
}

void T_Ventana_Default::Setup_TextTile(const std::string& key) {
  // An empty key creates no title box, so the layout leaves no room for a title.
  if (key.empty()) return;
  // The box is created once, at the window's centre, and reused if a title is set again.
  if (!MyText_Title) MyText_Title = T_TextB_VentanaContenido::createme(X, y);
  SetMyText_Content(getText(key), *MyText_Title);
}

void T_Ventana_Default::Setup_Text(const std::string& key) {
  if (key.empty()) return;
  if (!MyText) MyText = T_TextB_VentanaContenido::createme(X, y);
  SetMyText_Content(getText(key), *MyText);
}

void T_Ventana_Default::Setup_TextFromString(const std::string& text) {
  // An empty string is allowed here: the box then holds no text, gets no room and adds no lines.
  if (!MyText) MyText = T_TextB_VentanaContenido::createme(X, y);
  SetMyText_Content(text, *MyText);
}

void T_Ventana_Default::Setup_All_Texts(const std::string& titleKey,
                                        const std::string& contentKey) {
  Setup_TextTile(titleKey);
  Setup_Text(contentKey);
  // SetUp measures the texts, so both must be set before it runs; this call does that in the right
  // order.
  SetUp();
}

float T_Ventana_Default::LayoutDefault() {
  // Uses the window's own gap fields for the vertical gaps and for the spaces between pictures and
  // between buttons.
  return Height_To_Contents(Y_ButtonAndText, Y_TextsAndTitle, Y_TextAndGrafics, X_Grafics,
                            X_Buttons);
}

// ---- Window buttons ----------------------------------------------------------------

void T_VentanaButton_Default::DeleteMe() {
  // The button's own extra clean-up runs first, then the base deletion.
  Deleteme_Extra();
  T_Boton::DeleteMe();
}

unsigned char T_VentanaButton_Default::whenclicked() {
  ClickSound();
  return 0;
}

unsigned char T_VentanaButton_Default::WhenReleased() {
  // The weak pointer does not keep the window alive; closing the window also deletes this button
  // through the window's DeleteMe.
  if (auto w = ParentVentana.lock()) w->DeleteMe();
  return 0;
}

void T_VentanaButton_Default::Build(float x, float y, const std::string& image,
                                    const std::string& key,
                                    const std::shared_ptr<T_ventanaSimple>& window) {
  SpriteLoad(image);
  // shared_from_this requires the button to be already owned by a shared_ptr, as in the create
  // functions below.
  SetOnCreationProps(x, y, shared_from_this());
  MyContentText = T_TextB_VentanaButon::createme(x, y);
  // The label starts at the button's position and holds the translated key; layout re-centres it
  // later.
  MyContentText->MyTexto = getText(key);
  ParentVentana = window;
}

std::shared_ptr<T_VentanaButton_Close> T_VentanaButton_Close::createmeClose(
    float x, float y, const std::shared_ptr<T_ventanaSimple>& window) {
  auto b = std::make_shared<T_VentanaButton_Close>();
  b->Build(x, y, "button-S-2.png", "Close", window);
  return b;
}

namespace {
// At namespace scope, so that its hooks are registered from the start.
T_TutorialWindowActions tutorial_window_actions;
}  // namespace

T_TutorialWindowActions& TutorialWindowActions() {
  return tutorial_window_actions;
}

std::shared_ptr<T_VentanaButton_Continue_Tutorial> T_VentanaButton_Continue_Tutorial::createVentBut(
    float x, float y, const std::shared_ptr<T_ventanaSimple>& window) {
  auto b = std::make_shared<T_VentanaButton_Continue_Tutorial>();
  b->Build(x, y, "button-S-1.png", "Continue", window);
  return b;
}

unsigned char T_VentanaButton_Continue_Tutorial::WhenReleased() {
  // The tutorial hook runs while the window is still open, before the base class closes it.
  if (TutorialWindowActions().Continue) TutorialWindowActions().Continue();
  return T_VentanaButton_Default::WhenReleased();
}

std::shared_ptr<T_VentanaButton_Yes_Tutorial> T_VentanaButton_Yes_Tutorial::createme(
    float x, float y, const std::shared_ptr<T_ventanaSimple>& window) {
  auto b = std::make_shared<T_VentanaButton_Yes_Tutorial>();
  b->Build(x, y, "button-S-1.png", "Yes", window);
  return b;
}

unsigned char T_VentanaButton_Yes_Tutorial::WhenReleased() {
  if (TutorialWindowActions().Yes) TutorialWindowActions().Yes();
  return T_VentanaButton_Default::WhenReleased();
}

std::shared_ptr<T_VentanaButton_No_Tutorial> T_VentanaButton_No_Tutorial::createme(
    float x, float y, const std::shared_ptr<T_ventanaSimple>& window) {
  auto b = std::make_shared<T_VentanaButton_No_Tutorial>();
  b->Build(x, y, "button-S-1.png", "No", window);
  return b;
}

unsigned char T_VentanaButton_No_Tutorial::WhenReleased() {
  if (TutorialWindowActions().No) TutorialWindowActions().No();
  return T_VentanaButton_Default::WhenReleased();
}

// ---- The four general windows ----------------------------------------------------------

std::shared_ptr<T_Ventana_TutorialStep_continue> T_Ventana_TutorialStep_continue::createMeCont(
    float x, float y) {
  return CreateGeneral<T_Ventana_TutorialStep_continue>(x, y);
}

void T_Ventana_TutorialStep_continue::InitButtons() {
  // Requires the window to be owned by a shared_ptr, so that each button can hold a weak link to
  // it.
  const auto self = std::static_pointer_cast<T_ventanaSimple>(shared_from_this());
  SetupInitializedButton(T_VentanaButton_Continue_Tutorial::createVentBut(X, y, self));
}

void T_Ventana_TutorialStep_continue::SetUp() {
  // Buttons come first so that the layout counts them, and the layout comes before the border so
  // that the border uses the new height.
  InitButtons();
  LayoutDefault();
  InitMyAppearance();
}

std::shared_ptr<T_Ventana_Close> T_Ventana_Close::createMeClose(float x, float y) {
  return CreateGeneral<T_Ventana_Close>(x, y);
}

void T_Ventana_Close::InitButtons() {
  const auto self = std::static_pointer_cast<T_ventanaSimple>(shared_from_this());
  SetupInitializedButton(T_VentanaButton_Close::createmeClose(X, y, self));
}

void T_Ventana_Close::SetUp() {
  InitButtons();
  LayoutDefault();
  InitMyAppearance();
}

void T_Ventana_Close::deleteMe_Extra() {
  // When no message is registered, or it has already gone, the link is cleared and the pointer is
  // left as it is.
  if (OpenKeyMessage.expired()) {
    OpenKeyMessage.reset();
    return;
  }
  OpenKeyMessage.reset();
  auto pointer = T_mousePointer::Me();
  if (!pointer) return;
  const std::vector<ObjetoPtr> objective_buttons =
      OpenChooseObjectiveButtons ? OpenChooseObjectiveButtons() : std::vector<ObjetoPtr>{};
  if (!objective_buttons.empty()) {
    // The choose-objective window takes the pointer over from this message.
    if (!MyButtons.empty()) pointer->RemovePermitted(MyButtons.front().get());
    pointer->RestricedUse = 0;
    for (const auto& b : objective_buttons) pointer->AddPermitted(b);
    return;
  }
  // The tutorial never restricts the pointer, so nothing holds it any more.
  pointer->Unrestrict();
}

std::shared_ptr<T_Ventana_Nobutton> T_Ventana_Nobutton::createNoButt(float x, float y) {
  return CreateGeneral<T_Ventana_Nobutton>(x, y);
}

void T_Ventana_Nobutton::SetUp() {
  // Without buttons, the layout adds no button row or gap.
  LayoutDefault();
  InitMyAppearance();
}

std::shared_ptr<T_Ventana_YesNo_Check> T_Ventana_YesNo_Check::createYN_Ch(float x, float y) {
  return CreateGeneral<T_Ventana_YesNo_Check>(x, y);
}

void T_Ventana_YesNo_Check::InitButtons() {
  const auto self = std::static_pointer_cast<T_ventanaSimple>(shared_from_this());
  SetupInitializedButton(T_VentanaButton_Yes_Tutorial::createme(X, y, self));
  // Yes is added before No, so CenterObjects puts Yes on the left.
  SetupInitializedButton(T_VentanaButton_No_Tutorial::createme(X, y, self));
}

void T_Ventana_YesNo_Check::SetUp() {
  InitButtons();
  LayoutDefault();
  InitMyAppearance();
}
