#include "guide/gpt_window.h"

#include <utility>

#include "guide/good_person_test.h"
#include "locale/locale.h"
#include "platform/graphics.h"
#include "render/mouse_pointer.h"
#include "text/bmfont.h"
#include "text/textbox.h"

namespace {

std::weak_ptr<T_Ventana_GTP> open_window;

// The pointer (nullptr in code that runs without one).
std::shared_ptr<T_mousePointer> Pointer() {
  return T_mousePointer::Me();
}

// Measures rows with the test's text kind at its own scale. The measuring box
// leaves ObjectList at once.
class RowMeter {
 public:
  RowMeter() : box_(T_TextB_GPT_Content::createme(0, 0)) { box_->Clearme(); }
  float Width(const std::u32string& row) { return Width(TBMFont::Encode(row)); }
  float Width(const std::string& row) {
    if (!box_->MyEstilo) return 0;
    platform::gfx::SetScale(box_->Escala, box_->Escala);
    return box_->MyEstilo->TextWidth(row, -1);
  }

 private:
  TextBoxPtr box_;
};

// Whether a highlighted part ("<" … ">") is still open at the end of `row`,
// given whether one was open at its start.
bool HighlightOpenAfter(const std::u32string& row, bool open) {
  for (char32_t c : row) {
    if (c == U'<') open = true;
    if (c == U'>') open = false;
  }
  return open;
}

}  // namespace

// ---- buttons -------------------------------------------------------------------

template <class B>
std::shared_ptr<B> T_VentanaButton_GPT::Make(float x, float y, const char* key,
                                             const std::shared_ptr<T_Ventana_GTP>& window) {
  auto b = std::make_shared<B>();
  b->Build(x, y, "button-S-1.png", key, nullptr);
  b->MyParent = window;
  return b;
}

namespace {
// Next screen; the button's own window closes with the step (or here, when
// it is not a step's window).
void NextScreenAndClose(const std::weak_ptr<T_Ventana_GTP>& parent) {
  if (auto gpt = T_GPT::Me()) gpt->ChangeGPTStep(1);
  if (auto w = parent.lock()) w->DeleteMe();
}
}  // namespace

unsigned char T_VentanaButton_GPT::WhenReleased() {
  const auto self = shared_from_this();  // the window deletes this button
  NextScreenAndClose(MyParent);
  return 0;
}

std::shared_ptr<T_VentanaButton_GPT_Continue> T_VentanaButton_GPT_Continue::createme(
    float x, float y, const std::shared_ptr<T_Ventana_GTP>& window) {
  return Make<T_VentanaButton_GPT_Continue>(x, y, "Continue", window);
}

std::shared_ptr<T_VentanaButton_GPT_Guilty> T_VentanaButton_GPT_Guilty::createme(
    float x, float y, const std::shared_ptr<T_Ventana_GTP>& window) {
  return Make<T_VentanaButton_GPT_Guilty>(x, y, "guilty", window);
}

std::shared_ptr<T_VentanaButton_GPT_Innocent> T_VentanaButton_GPT_Innocent::createme(
    float x, float y, const std::shared_ptr<T_Ventana_GTP>& window) {
  return Make<T_VentanaButton_GPT_Innocent>(x, y, "innocent", window);
}

std::shared_ptr<T_VentanaButton_GPT_Reiniciar> T_VentanaButton_GPT_Reiniciar::createme(
    float x, float y, const std::shared_ptr<T_Ventana_GTP>& window) {
  return Make<T_VentanaButton_GPT_Reiniciar>(x, y, "restart", window);
}

unsigned char T_VentanaButton_GPT_Reiniciar::WhenReleased() {
  const auto self = shared_from_this();
  if (auto gpt = T_GPT::Me()) gpt->RestartFromFirst();
  return 0;
}

// ---- the window ----------------------------------------------------------------

std::shared_ptr<T_Ventana_GTP> T_Ventana_GTP::createGTP(float x, float y,
                                                        unsigned char withQuestion) {
  // The defaults of a new window; the size is the class's own.
  auto win = CreateGeneral<T_Ventana_GTP>(x, y, 690, 390);
  win->WithQuestion = withQuestion;
  win->SetDimensions(win->AnchoVentana, win->AltoVentana);
  if (auto pointer = Pointer()) {
    win->previous_restricted_ = pointer->RestricedUse;
    win->previous_permitted_ = pointer->List_PermitedObject;
  }
  open_window = win;
  return win;
}

std::shared_ptr<T_Ventana_GTP> T_Ventana_GTP::Open() {
  auto win = open_window.lock();
  return win && win->InObjectList() ? win : nullptr;
}

void T_Ventana_GTP::InitButtons() {
  const auto self = std::static_pointer_cast<T_Ventana_GTP>(shared_from_this());
  std::vector<ObjetoPtr> permitted;
  const auto row = [&](const auto& button) {
    SetupInitializedButton(button);
    permitted.push_back(button);
  };
  if (WithQuestion == 1) {
    Boton_Innocent = T_VentanaButton_GPT_Innocent::createme(X, y, self);
    row(Boton_Innocent);
  }
  Boton_Continue = T_VentanaButton_GPT_Continue::createme(X, y, self);
  row(Boton_Continue);
  Boton_Reiniciar = T_VentanaButton_GPT_Reiniciar::createme(X, y, self);
  row(Boton_Reiniciar);
  if (WithQuestion == 1) {
    Boton_Guilty = T_VentanaButton_GPT_Guilty::createme(X, y, self);
    row(Boton_Guilty);
  }
  // Close stands above the row, at the bottom of the text area's room.
  Boton_Close = T_VentanaButton_Close::createmeClose(
      X, y + AltoVentana / 2, std::static_pointer_cast<T_ventanaSimple>(self));
  const int h = Boton_Close->My_Imagen ? Boton_Close->My_Imagen->Height() : 0;
  Boton_Close->AddCoordsWithContent(0, -static_cast<float>(h / 2 + h / 5));
  Boton_Close->StoreOldProperties();
  if (Boton_Close->MyContentText) Boton_Close->MyContentText->StoreOldProperties();
  permitted.push_back(Boton_Close);
  // Only the test's own buttons (and, below, its scroll controls) take clicks.
  if (auto pointer = Pointer()) pointer->Restrict(permitted);
}

void T_Ventana_GTP::SetUp() {
  InitButtons();
  MoveAble = 0;
  if (auto pointer = Pointer(); pointer && MyScrollerText) {
    for (const auto& control : MyScrollerText->ScrollControls()) pointer->AddPermitted(control);
  }
  Height_To_Contents(Y_ButtonAndText, AltoVentana, Y_TextAndGrafics, X_Grafics, X_Buttons);
  InitMyAppearance();
}

void T_Ventana_GTP::SetScrollerContent(const std::string& text) {
  MyScrollerText =
      T_Lista_ScrollBar::createListScroller(X - AnchoLista / 2, y - AltoLista / 2 - 25);
  float w = 0, h = 0;
  MyScrollerText->GetTextSize(w, h);
  MyScrollerText->CambiarMargenes(1.0f, h / 4.5f);
  MyScrollerText->LeftAlignText = 1;
  MyScrollerText->TextWithoutBackground = 1;
  MyScrollerText->IsGPT = 1;
  _SetMyText_Content(text, *MyScrollerText);
  MyScrollerText->Start_Grid(AnchoLista, AltoLista, 0);
  SetUp();
}

void T_Ventana_GTP::_SetMyText_Content(const std::string& text, T_Lista_ScrollBar& list) {
  for (const std::string& row : WrapRows(text, RowRoom())) {
    // A blank row keeps a line's height.
    list.Instert_Text(row.empty() ? " " : row, 1);
    ++LinesOfText;
  }
}

void T_Ventana_GTP::deleteMe_Extra() {
  if (auto pointer = Pointer()) {
    pointer->RestricedUse = previous_restricted_;
    pointer->List_PermitedObject = previous_permitted_;
  }
  for (const auto& b : std::initializer_list<BotonPtr>{Boton_Close, Boton_Continue, Boton_Guilty,
                                                       Boton_Innocent, Boton_Reiniciar}) {
    if (b) b->DeleteMe();
  }
  if (MyScrollerText) MyScrollerText->DeleteMe();
  if (open_window.lock().get() == this) open_window.reset();
}

float T_Ventana_GTP::RowWidth(const std::string& row) {
  return RowMeter().Width(row);
}

std::vector<std::string> T_Ventana_GTP::WrapRows(const std::string& text, float width) {
  RowMeter meter;
  std::vector<std::string> rows;
  bool highlight = false;  // a highlighted part runs on from the previous row
  const auto emit = [&](std::u32string row) {
    while (!row.empty() && row.back() == U' ') row.pop_back();
    const bool open_after = HighlightOpenAfter(row, highlight);
    if (highlight) row.insert(row.begin(), U'<');
    if (open_after) row.push_back(U'>');
    highlight = open_after;
    rows.push_back(TBMFont::Encode(row));
  };
  const std::u32string all = TBMFont::Decode(text);
  size_t start = 0;
  while (true) {
    const size_t end = std::min(all.find(U'\n', start), all.size());
    const std::u32string par = all.substr(start, end - start);
    if (par.find_first_not_of(U' ') == std::u32string::npos) {
      emit(U"");
    } else {
      size_t pos = 0;
      while (pos < par.size()) {
        while (pos < par.size() && par[pos] == U' ') ++pos;  // no row starts with a space
        if (pos >= par.size()) break;
        // The longest run of whole words from pos that fits.
        size_t fit = pos;  // end of the last word that fits
        size_t scan = pos;
        while (scan < par.size()) {
          size_t word_end = par.find(U' ', scan);
          if (word_end == std::u32string::npos) word_end = par.size();
          if (meter.Width(par.substr(pos, word_end - pos)) > width) break;
          fit = word_end;
          scan = word_end + 1;
        }
        if (fit == pos) {
          // One word wider than the whole area: as many characters as fit.
          size_t n = 1;
          while (pos + n < par.size() && par[pos + n] != U' ' &&
                 meter.Width(par.substr(pos, n + 1)) <= width) {
            ++n;
          }
          fit = pos + n;
        }
        emit(par.substr(pos, fit - pos));
        pos = fit;
      }
    }
    if (end >= all.size()) break;
    start = end + 1;
  }
  return rows;
}
