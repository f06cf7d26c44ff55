/*
 * Builds and draws text boxes. Each creation function expands into a static Kind record passed to
 * MakeBox, which picks the shared main or persona style, applies the record's settings and makes
 * the box visible. Because styles are shared by many boxes, DrawMe and the measuring methods push
 * the box's own scale, alignment and spacing onto the style before each use. PlainStyle empties
 * the style's callback and skip characters for the length of one draw or measurement of a
 * PlainText box. XcoordOffset and YcoordOffset shift the drawn text left of X and above y.
 */
#include "text/textbox.h"

#include <utility>

namespace {

enum class Style { Main, Persona };

struct Kind {
  Style style;
  float escala;
  int alignment;
  bool parent;           // becomes the main style's highlight parent
  bool kerning;          // switches the main style's kerning on
  bool tint;             // coloured (255, 250, 230)
  // Only T_TextBox_GamePlayUI passes a value (1); it is written to the shared main style, not to
  // the box.
  int style_align = -2;  // set on the shared style at creation (-2: untouched)
};

TextBoxPtr MakeBox(const Kind& k, float x, float y) {
  auto box = std::make_shared<T_TextBox>();
  if (k.style == Style::Main) {
    auto main = T_EstiloText::Me();
    box->MyEstilo = main;
    // The style keeps one parent, so each box made with parent set replaces the previous box as
    // the highlight parent.
    if (k.parent) main->SetParent(box);
    // Kerning is set on the shared style and is not switched back here, so it stays on for every
    // later user of the main style.
    if (k.kerning) main->Kerning = 1;
    if (k.style_align != -2) main->Align = k.style_align;
  } else {
    box->MyEstilo = T_EstiloText_personaFelicidad::Me();
  }
  box->Escala = k.escala;
  box->OldEscala = k.escala;
  box->MyAlignment = k.alignment;
  if (k.tint) box->SetupColors(255, 250, 230);
  box->SetOnCreationProps(x, y, box);
  // With 0 the handle is half the height of the fixed sample "Yg01", so single-line boxes centre
  // the same way whatever their text.
  box->CenterTextHandle_Y(0);
  box->HasAppearance = 1;
  return box;
}

// While it lives, a plain-text box's style treats "<" and ">" as ordinary
// characters.
class PlainStyle {
 public:
  // Only PlainText boxes capture the font; for every other box both constructor and destructor do
  // nothing.
  explicit PlainStyle(T_TextBox& box) : font_(box.PlainText != 0 ? box.MyEstilo.get() : nullptr) {
    if (!font_) return;
    // std::exchange takes the current sets and leaves them empty, so '<' and '>' act as ordinary
    // glyphs until the destructor puts the saved sets back at the end of the scope.
    callbacks_ = std::exchange(font_->CallBackChars, {});
    skips_ = std::exchange(font_->SkipChars, {});
  }
  ~PlainStyle() {
    if (!font_) return;
    font_->CallBackChars = callbacks_;
    font_->SkipChars = skips_;
  }
  PlainStyle(const PlainStyle&) = delete;
  PlainStyle& operator=(const PlainStyle&) = delete;

 private:
  TBMFont* font_;
  std::u32string callbacks_, skips_;
};

}  // namespace

T_TextBox::T_TextBox() {
  animaciones = T_AnimationManager::createMe(this);
}

void T_TextBox::DrawMe() {
  if (HasAppearance == 0 || !MyEstilo) return;
  namespace gfx = platform::gfx;
  gfx::SetScale(Escala, Escala);
  gfx::SetRotation(Angulo);
  gfx::SetAlpha(AlphaTransp);
  gfx::SetBlend(platform::kBlendAlpha);
  gfx::SetColor(C_red, C_Green, C_Blue);
  // Reapplied on every draw because another box sharing this style may have changed them since.
  MyEstilo->Align = MyAlignment;
  MyEstilo->HSpacing = MyHSpacing;
  // Declared just before DrawText so the plain settings cover exactly this draw and are restored
  // straight after it.
  PlainStyle plain(*this);
  // Example: X 400 with XcoordOffset 50 draws the text from 350.
  MyEstilo->DrawText(MyTexto, X - XcoordOffset, y - YcoordOffset);
}

float T_TextBox::DrawnWidth(const std::string& text) {
  if (!MyEstilo) return 0;
  // Set first because the measurement follows the current graphics scale.
  platform::gfx::SetScale(Escala, Escala);
  MyEstilo->HSpacing = MyHSpacing;
  PlainStyle plain(*this);
  return MyEstilo->TextWidth(text, -1);
}

void T_TextBox::Update_Me() {
  if (animaciones) animaciones->Update();
}

// Unlike MakeBox this sets no scale, alignment or parent and leaves HasAppearance at its default.
TextBoxPtr T_TextBox::createme(float x, float y) {
  auto box = std::make_shared<T_TextBox>();
  box->MyEstilo = T_EstiloText::Me();
  box->SetOnCreationProps(x, y, box);
  box->CenterTextHandle_Y(0);
  return box;
}

void T_TextBox::UpdateTextWidth() {
  if (!MyEstilo) return;
  // Measured at the box's own scale, whatever was drawn last.
  platform::gfx::SetScale(Escala, Escala);
  // Example: width 120 moves X from 400 to 340; each further call shifts it again by the same
  // amount.
  X -= MyEstilo->TextWidth(MyTexto, -1) / 2;
}

float T_TextBox::CenterTextHandle_Y(unsigned char whole) {
  if (!MyEstilo) return YcoordOffset;
  platform::gfx::SetScale(Escala, Escala);
  YcoordOffset = MyEstilo->TextHeight(whole == 1 ? MyTexto : std::string("Yg01")) / 2;
  return YcoordOffset;
}

float T_TextBox::CenterTextHandle_X() {
  if (!MyEstilo) return XcoordOffset;
  platform::gfx::SetScale(Escala, Escala);
  XcoordOffset = MyEstilo->TextWidth(MyTexto, -1) / 2;
  return XcoordOffset;
}

void T_TextBox::ChangeHandle(float x, float y) {
  XcoordOffset = x;
  YcoordOffset = y;
}

void T_TextBox::Clearme() {
  ObjectList.Remove(this);
}

// Each expansion defines a createme whose Kind is built once, on first call, from the row's values
// in field order; rows with six values keep style_align at -2.
#define BROLM_TEXTBOX_KIND(Name, ...)           \
  TextBoxPtr Name::createme(float x, float y) { \
    static const Kind kind{__VA_ARGS__};        \
    return MakeBox(kind, x, y);                 \
  }
//                 class                            style           scale  align parent kern  tint
BROLM_TEXTBOX_KIND(T_TextB_StepScrollerNumbers, Style::Main, 0.7f, 0, true, true, false)
BROLM_TEXTBOX_KIND(T_TextB_Pantalla_StartMenu, Style::Main, 0.8f, 0, false, true, false)
BROLM_TEXTBOX_KIND(T_TextB_Pantalla_cnfg_Level, Style::Main, 0.9f, 0, false, true, false)
BROLM_TEXTBOX_KIND(T_TextB_ListaScrollerText, Style::Main, 0.6f, 0, true, true, false)
BROLM_TEXTBOX_KIND(T_TextB_GPT_Content, Style::Main, 0.8f, 0, true, true, false)
BROLM_TEXTBOX_KIND(T_TextB_VentanaContenido, Style::Main, 0.85f, 0, true, true, false)
BROLM_TEXTBOX_KIND(T_TextB_VentanaButon, Style::Main, 0.7f, 0, false, true, false)
BROLM_TEXTBOX_KIND(T_TextBox_EndOfLevelStats, Style::Main, 0.75f, -1, false, true, false)
BROLM_TEXTBOX_KIND(T_TextBox_EndOfLevel_Continue, Style::Main, 0.9f, 0, false, true, false)
BROLM_TEXTBOX_KIND(T_TextBox_GamePlayUI, Style::Main, 0.8f, 0, false, false, false, 1)
BROLM_TEXTBOX_KIND(T_TextBox_NumeroPrecio, Style::Main, 1.0f, 0, false, false, false)
BROLM_TEXTBOX_KIND(T_textbox_Welcomeplayer, Style::Main, 0.9f, -1, false, true, false)
BROLM_TEXTBOX_KIND(T_TextBox_PuntosporMatch, Style::Persona, 0.68f, 0, false, false, true)
BROLM_TEXTBOX_KIND(T_TextBox_TurnosNivel, Style::Persona, 1.2f, 0, false, false, true)
BROLM_TEXTBOX_KIND(T_TextBox_PuntajeNivel, Style::Persona, 1.0f, 0, false, false, true)
BROLM_TEXTBOX_KIND(T_TextBox_PuntosFelicidadTotales, Style::Persona, 1.1f, 0, false, false, false)
BROLM_TEXTBOX_KIND(T_TextBox_PuntosMatch, Style::Persona, 1.0f, 0, false, false, false)
#undef BROLM_TEXTBOX_KIND
