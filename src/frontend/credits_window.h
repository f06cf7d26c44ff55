// The credits window: who made the game, what it is made with, and the
// classical pieces its music arranges. Opened from the options window; closed
// with its Close button.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/window.h"

class T_Ventana_Creditos : public T_Ventana_Close {
 public:
  static constexpr float kAncho = 700;
  static constexpr float kAlto = 400;
  static constexpr float kEscalaTexto = 0.6f;

  // Every credit line's text box, deleted together when the window closes.
  std::vector<TextBoxPtr> Textos;
  // The pointer's permitted objects when the window opened (the options
  // window's controls), given back when it closes.
  std::vector<ObjetoPtr> PreviousPermitted;
  bool PointerWasRestricted = false;

  // The window at the screen centre with its lines, title "Credits" and a
  // Close button. When the pointer is restricted (the options window is
  // open), it is restricted to this window's Close button until it closes.
  static std::shared_ptr<T_Ventana_Creditos> createVentanaCreditos();

  // The credit lines, top to bottom. A group starts with a gap above it;
  // heading lines are drawn in the highlight colour.
  struct Line {
    const char* key;
    bool new_group;
    bool heading;
  };
  static const std::vector<Line>& Lines();

  // Creates one centred text box per line, from `top` down.
  void SetMyCreditsText(float top);
  // The height of a line of this box: its text height less a tenth.
  static float GetTextSeparation(T_TextBox& box);
  // Total height the lines take, gaps included.
  static float LinesHeight();
  // Close button, the height fitted to the title, the lines and the button,
  // the lines placed, the border.
  void SetUp() override;
  void deleteMe_Extra() override;
  // Dragging: the lines follow the window.
  void MoveExtras(float mx, float my) override;

 private:
  bool HasTitleText() const;
  std::vector<float> line_offsets_;  // each line's y from the window's top edge
};
