// Text boxes: drawable objects that show one string with a shared text style,
// and the named creation functions that give each screen element its scale,
// alignment and colour. All of them make the same T_TextBox.
#pragma once

#include <memory>
#include <string>

#include "render/animation.h"
#include "render/object.h"
#include "text/text_style.h"

class T_TextBox;
using TextBoxPtr = std::shared_ptr<T_TextBox>;

class T_TextBox : public T_Objeto {
 public:
  T_TextBox();

  std::shared_ptr<T_TbmFont> MyEstilo;  // the style (font) used to draw
  std::string MyTexto = "!TEST!";       // may hold line feeds and "<" ">"
  int MyAlignment = 0;                  // -1 left, 0 centred, 1 right
  float MyHSpacing = 0;                 // extra room after each glyph
  std::unique_ptr<T_AnimationManager> animaciones;
  float YcoordOffset = 0;  // the text is drawn this far above y
  float XcoordOffset = 0;  // and this far left of X
  unsigned char Oneline = 1;
  // 1: "<" and ">" are drawn and measured as the characters they are, never
  // as highlight marks (text that comes from other players).
  unsigned char PlainText = 0;

  // Draws the text when HasAppearance is set (Active is not consulted).
  void DrawMe() override;
  // Plays the box's animations.
  void Update_Me() override;

  // A box with the main style at (x, y), vertically centred on one line,
  // not drawn until its owner sets HasAppearance.
  static TextBoxPtr createme(float x, float y);

  // Moves the box left by half the width of its widest line.
  void UpdateTextWidth();
  // The width of the widest line of `text` as this box draws it, at its scale.
  float DrawnWidth(const std::string& text);
  // Vertical handle: half the height of the whole text (whole = 1) or of one
  // line (whole = 0), measured at the box's scale. Returns it.
  float CenterTextHandle_Y(unsigned char whole);
  // Horizontal handle: half the width of the widest line. Returns it.
  float CenterTextHandle_X();
  void ChangeHandle(float x, float y);
  void SetLocalStyle() {}
  // Removes the box from ObjectList.
  void Clearme();
};

// The creation functions. Each makes a T_TextBox with the settings of its
// screen element, registers it at (x, y), centres it vertically on one line
// and makes it visible. The text starts as "!TEST!".
#define BROLM_TEXTBOX_KIND(Name)                  \
  struct Name {                                   \
    static TextBoxPtr createme(float x, float y); \
  };
BROLM_TEXTBOX_KIND(T_TextB_StepScrollerNumbers)
BROLM_TEXTBOX_KIND(T_TextB_Pantalla_StartMenu)
BROLM_TEXTBOX_KIND(T_TextB_Pantalla_cnfg_Level)
BROLM_TEXTBOX_KIND(T_TextB_ListaScrollerText)
BROLM_TEXTBOX_KIND(T_TextB_GPT_Content)
BROLM_TEXTBOX_KIND(T_TextB_VentanaContenido)
BROLM_TEXTBOX_KIND(T_TextB_VentanaButon)
BROLM_TEXTBOX_KIND(T_TextBox_EndOfLevelStats)
BROLM_TEXTBOX_KIND(T_TextBox_EndOfLevel_Continue)
BROLM_TEXTBOX_KIND(T_TextBox_GamePlayUI)
BROLM_TEXTBOX_KIND(T_TextBox_NumeroPrecio)
BROLM_TEXTBOX_KIND(T_textbox_Welcomeplayer)
BROLM_TEXTBOX_KIND(T_TextBox_PuntosporMatch)
BROLM_TEXTBOX_KIND(T_TextBox_TurnosNivel)
BROLM_TEXTBOX_KIND(T_TextBox_PuntajeNivel)
BROLM_TEXTBOX_KIND(T_TextBox_PuntosFelicidadTotales)
BROLM_TEXTBOX_KIND(T_TextBox_PuntosMatch)
#undef BROLM_TEXTBOX_KIND
