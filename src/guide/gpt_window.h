// The good person test's window: a large window that cannot be dragged, with
// the step's title, a scrolling text area (a scroll list in its text-only
// mode) and a row of buttons: Continue and Restart on every screen, Innocent
// and Guilty around them on the question screens. A Close button sits above
// the row. While the window is open only its own buttons and the text area's
// scroll controls can be clicked; when it closes, the pointer goes back to
// the restriction that was in force before it opened (none at the level
// selection, the options window's own when the test was started from there).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/scroll_list.h"
#include "ui/window.h"

class T_Ventana_GTP;
class T_Ventana_Menu;

// The four test buttons. MyParent is the window they belong to.
class T_VentanaButton_GPT : public T_VentanaButton_Default {
 public:
  std::weak_ptr<T_Ventana_Menu> VentanaMenuOpciones;  // not used
  std::weak_ptr<T_Ventana_GTP> MyParent;

  // Continue, Guilty and Innocent alike: the next screen, and this window
  // closes (either answer moves on; nothing is recorded).
  unsigned char WhenReleased() override;

 protected:
  template <class B>
  static std::shared_ptr<B> Make(float x, float y, const char* key,
                                 const std::shared_ptr<T_Ventana_GTP>& window);
};

// Next screen, then the window closes.
class T_VentanaButton_GPT_Continue : public T_VentanaButton_GPT {
 public:
  static std::shared_ptr<T_VentanaButton_GPT_Continue> createme(
      float x, float y, const std::shared_ptr<T_Ventana_GTP>& window);
};

// Either answer moves on to the next screen; nothing is recorded.
class T_VentanaButton_GPT_Guilty : public T_VentanaButton_GPT {
 public:
  static std::shared_ptr<T_VentanaButton_GPT_Guilty> createme(
      float x, float y, const std::shared_ptr<T_Ventana_GTP>& window);
};

class T_VentanaButton_GPT_Innocent : public T_VentanaButton_GPT {
 public:
  static std::shared_ptr<T_VentanaButton_GPT_Innocent> createme(
      float x, float y, const std::shared_ptr<T_Ventana_GTP>& window);
};

// Back to the first screen.
class T_VentanaButton_GPT_Reiniciar : public T_VentanaButton_GPT {
 public:
  static std::shared_ptr<T_VentanaButton_GPT_Reiniciar> createme(
      float x, float y, const std::shared_ptr<T_Ventana_GTP>& window);
  unsigned char WhenReleased() override;
};

class T_Ventana_GTP : public T_Ventana_Default {
 public:
  unsigned char WithQuestion = 0;  // 1: Guilty and Innocent are shown
  unsigned char WithContinue = 1;  // always 1
  float AnchoVentana = 690;
  float AnchoLista = 450;           // width of the text area
  float AltoVentana = 390;          // also the room kept for the text area under the title
  float AltoLista = 290;            // height of the text area
  float EspacioEntreBotones = 160;  // not used
  ListaPtr MyScrollerText;
  std::shared_ptr<T_VentanaButton_GPT_Innocent> Boton_Innocent;
  std::shared_ptr<T_VentanaButton_GPT_Continue> Boton_Continue;
  std::shared_ptr<T_VentanaButton_GPT_Reiniciar> Boton_Reiniciar;
  std::shared_ptr<T_VentanaButton_GPT_Guilty> Boton_Guilty;
  std::shared_ptr<T_VentanaButton_Close> Boton_Close;

  // A 690-wide window at (x, y) with the window defaults; the caller sets
  // the title (Setup_TextTile) and the text (SetScrollerContent).
  static std::shared_ptr<T_Ventana_GTP> createGTP(float x, float y, unsigned char withQuestion);
  // The test window that is open, or nullptr.
  static std::shared_ptr<T_Ventana_GTP> Open();

  // The button row (Innocent, Continue, Restart, Guilty on a question;
  // Continue, Restart otherwise), the Close button above it, and the
  // pointer restricted to them.
  void InitButtons();
  // Buttons, the scroll controls permitted, the layout with the text area's
  // room under the title, the border. The window cannot be dragged.
  void SetUp() override;
  // Builds the text area with `text` wrapped into its rows, then SetUp().
  void SetScrollerContent(const std::string& text);
  // Wraps the text into rows of the list.
  void _SetMyText_Content(const std::string& text, T_Lista_ScrollBar& list);
  // Gives the pointer back as it was before the window opened; removes the
  // buttons and the text area.
  void deleteMe_Extra() override;

  // The width rows are wrapped to: the text area less a gap, so that no row
  // runs into the scroll bar and its label beside the area.
  float RowRoom() const { return AnchoLista - 12; }
  // The rows `text` is wrapped into for a text area `width` pixels wide,
  // measured with the test's text kind and its real glyph widths: each row is
  // the longest run of whole words that fits (a word wider than the area is
  // cut), a line feed in the text starts a new row, and a highlighted part
  // that runs over a row end is closed there and reopened on the next row.
  static std::vector<std::string> WrapRows(const std::string& text, float width);
  // The drawn width of one row in the test's text kind.
  static float RowWidth(const std::string& row);

 private:
  // What the pointer allowed before this window restricted it.
  unsigned char previous_restricted_ = 0;
  std::vector<std::weak_ptr<T_Objeto>> previous_permitted_;
};
