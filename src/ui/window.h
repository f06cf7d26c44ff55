// Windows: every dialog of the game. A window is a large draggable button
// whose image is a solid rectangle built at run time in the window colour,
// framed by tiled border pieces and four corners, with a title, a word-wrapped
// content text, an optional row of pictures and a row of buttons stacked from
// top to bottom. Its width is fixed at creation; its height follows from its
// contents.
//
// Creating a standard window:
//   auto w = T_Ventana_Close::createMeClose(400, 300);
//   w->Add_ContentGraphic_root("key0.png");      // optional pictures
//   w->Setup_All_Texts("KeyEarned", "KeyConditions_1");  // texts, then SetUp()
// SetUp() makes the buttons, lays everything out (Height_To_Contents), builds
// the background and the border. Everything the window creates is inserted
// just below the mouse pointer, in this order: window, texts, pictures and
// buttons, border pieces (drawn on top).
//
// Modality: a window takes part in click arbitration as a button, so nothing
// beneath it can be clicked through it. Clicks outside it are blocked only
// when its owner restricts the mouse pointer to the window's buttons
// (T_mousePointer::Restrict); the four general windows here do not.
//
// Buttons placed in a window are moved by re-anchoring their image handle
// when the window is dragged; they must use the handle rectangle hit test
// (T_Boton::HandleRectHit), as T_VentanaButton_Default does.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/hook.h"
#include "ui/button.h"

class T_ventanaSimple;

// One tile of a window's border, or a corner. Only drawn.
class T_Ventana_BorderObj : public T_Objeto {
 public:
  float MyWidth = 0, MyHeight = 0;  // the size of its image
  static std::shared_ptr<T_Ventana_BorderObj> createme(float x, float y, const std::string& path);
  void Update_Me() override {}
};
using BorderPtr = std::shared_ptr<T_Ventana_BorderObj>;

class T_ventanaSimple : public T_Dragable_obj {
 public:
  float MyWidth = 0;
  float MyHeight = 0;
  unsigned char ResizeAble = 0;
  unsigned char MoveAble = 1;  // 1: follows the mouse while held
  platform::ImagePtr MyBackGround;
  unsigned char MoveSetHandles = 1;  // 1: re-anchor every piece at the next drag step
  TextBoxPtr MyText;                 // content
  TextBoxPtr MyText_Title;           // title
  float MarginContent = 10.0f;
  int LinesOfText = 0;  // wrapped lines so far (title and content)
  float V_Content_TextHandle_X = 0, V_Content_TextHandle_Y = 0;  // from the top-left corner
  float V_Title_TextHandle_X = 0, V_Title_TextHandle_Y = 0;
  std::vector<ObjetoPtr> ContentGraphic;  // pictures, one row under the title
  std::vector<BotonPtr> MyButtons;        // buttons, one row at the bottom
  std::string Path_CornerImage;
  std::string Path_LeftBorderImage, Path_RightBorderImage;
  std::string Path_TopBorderImage, Path_BottomBorderImage;
  std::vector<BorderPtr> LeftColumn, RightColumn, TopRow, BottomRow;
  BorderPtr Top_RightCorner, Top_LeftCorner, Bottom_LeftCorner, Bottom_RightCorner;

  // Removes texts, pictures, buttons, border pieces and corners, runs
  // deleteMe_Extra, then removes the window.
  void DeleteMe() override;
  void Update_Me() override { CheckMouseClick(); }
  unsigned char whenclicked() override { return 0; }
  unsigned char WhenPressed() override;
  unsigned char WhenReleased() override;
  // Back to idle; the next drag re-anchors at its own grab point even when
  // this press ended away from the window.
  unsigned char reset() override;

  static std::shared_ptr<T_ventanaSimple> CreateMeVentanaSimple(float x, float y, float w, float h);

  // Height of the content (or title) text, all lines, at the box's scale.
  float Get_MyText_Height();
  float Get_MyText_TitleHeight();
  // Computes MyHeight, places title, pictures, content and buttons and builds
  // the background. Answers the bottom of the last item from the top edge.
  virtual float Height_To_Contents(float gapButtons, float gapTitle, float gapGraphics,
                                   float spaceGraphics, float spaceButtons);
  void Add_MyButtons(const BotonPtr& button);
  // A picture of the game folder, shown in the pictures row.
  ObjetoPtr Add_ContentGraphic_root(const std::string& path);
  // An empty place of w × h in the pictures row, never drawn: the layout
  // keeps room for content that the window's owner puts there afterwards
  // (a scroll list, a name field), between the title and the buttons.
  ObjetoPtr Add_ContentArea(int w, int h);
  // Side by side, centred on the window's X, `space` + 10 pixels apart.
  void CenterObjects(const std::vector<T_Objeto*>& objects, float space);
  void CenterObjects(const std::vector<ObjetoPtr>& objects, float space);
  void CenterObjects(const std::vector<BotonPtr>& objects, float space);
  // Word-wraps text to the window width into the box (see window.cpp).
  void SetMyText_Content(const std::string& text, T_TextBox& box);
  // Creates the border pieces and corners around the current rectangle.
  virtual void InitMyAppearance();
  void LoadImagePaths();
  // Builds the background image: MyWidth × MyHeight in the window colour.
  virtual void InitBackground();
  void ResizeMe() {}
  // One drag step.
  virtual void MoveMe();
  virtual void MoveExtras(float mx, float my);
  // Places the box at (left edge + dx, top edge + dy) of the window's image.
  void MoveText(T_TextBox* box, float dx, float dy);
  void MoveButtons(float mx, float my);
  void MoveGrafics(float mx, float my);
  // Places the box at the visual centre of obj's image.
  static void MoveContentText(const T_Objeto& obj, T_TextBox* box);
  virtual unsigned char SetPiecesHandles(float mx, float my);
  virtual void SetExtraHandles(float /*mx*/, float /*my*/) {}
  void SetGraficsHandles(float mx, float my);
  void SetTitleTextHandle(float mx, float my);
  void SetMyTextHandle(float mx, float my);
  virtual void deleteMe_Extra() {}

  // The window's current image rectangle (left and top edges).
  float LeftEdge() const;
  float TopEdge() const;

  // Wraps `text` into lines of at most `L` characters (UTF-8 aware), breaking
  // after the last space that fits; a word longer than a line is cut at the
  // line length. Existing line feeds are kept. Exposed for tests.
  static std::vector<std::string> WrapLines(const std::string& text, int L);
  // The line capacity of this window for the box's font and scale.
  int LineCapacity(T_TextBox& box) const;

 private:
  std::vector<T_Objeto*> AllPieces() const;
  bool closed_ = false;  // deleteMe_Extra has run
};

class T_Ventana_Default : public T_ventanaSimple {
 public:
  float ButtonMargin_Y = 5.0f;  // not used by any layout
  float Y_ButtonAndText = 20.0f;
  float Y_TextsAndTitle = 15.0f;
  float Y_TextAndGrafics = 10.0f;
  float X_Grafics = 8.0f;
  float X_Buttons = 8.0f;

  void MoveExtras(float mx, float my) override;
  void SetExtraHandles(float mx, float my) override;
  // Margin 10, colour (212, 171, 72), the standard border pictures.
  void initDefaults();
  void SetDimensions(float w, float h);
  // The label onto the button, old properties stored, appended to MyButtons.
  void SetupInitializedButton(const BotonPtr& button);
  void Setup_TextTile(const std::string& key);
  void Setup_Text(const std::string& key);
  // The content from a text built by the caller (for example a message made
  // of several locale texts and numbers), wrapped like Setup_Text.
  void Setup_TextFromString(const std::string& text);
  // Title and content from locale keys (an empty key: none), then SetUp().
  void Setup_All_Texts(const std::string& titleKey, const std::string& contentKey);
  // Makes the buttons and lays the window out; each window defines it.
  virtual void SetUp() {}
  // Height_To_Contents with this window's spacings.
  float LayoutDefault();

 protected:
  // Creates a window of class W at (x, y) (inserted beneath the pointer),
  // sizes it w × h and sets the defaults; the general windows are 400 × 600.
  template <class W>
  static std::shared_ptr<W> CreateGeneral(float x, float y, float w = 400, float h = 600) {
    auto win = std::make_shared<W>();
    win->HasAppearance = 0;
    win->SetOnCreationProps(x, y, win);
    win->SetDimensions(w, h);
    win->initDefaults();
    return win;
  }
};

// ---- Window buttons -------------------------------------------------------

class T_VentanaButton_Default : public T_Boton {
 public:
  std::weak_ptr<T_ventanaSimple> ParentVentana;

  // Deleteme_Extra, then the label and the button leave ObjectList.
  void DeleteMe() override;
  void Update_Me() override { CheckMouseClick(); }
  unsigned char CheckHoverMethod_Variable() override { return HandleRectHit(); }
  unsigned char whenclicked() override;
  unsigned char WhenPressed() override { return 0; }
  // Closes the window.
  unsigned char WhenReleased() override;
  virtual void Deleteme_Extra() {}

 protected:
  // Image, position, label (window-button text box with the key's text), parent.
  void Build(float x, float y, const std::string& image, const std::string& key,
             const std::shared_ptr<T_ventanaSimple>& window);
};

class T_VentanaButton_Close : public T_VentanaButton_Default {
 public:
  static std::shared_ptr<T_VentanaButton_Close> createmeClose(
      float x, float y, const std::shared_ptr<T_ventanaSimple>& window);
};

// What the tutorial's window buttons do before their window closes. The
// tutorial installs these when it starts; unset actions do nothing.
struct T_TutorialWindowActions {
  Hook<void()> Continue{"tutorial window: Continue"};  // advance to the next step
  Hook<void()> Yes{"tutorial window: Yes"};            // start the tutorial
  Hook<void()> No{"tutorial window: No"};              // decline the tutorial
};
T_TutorialWindowActions& TutorialWindowActions();

class T_VentanaButton_Continue_Tutorial : public T_VentanaButton_Default {
 public:
  static std::shared_ptr<T_VentanaButton_Continue_Tutorial> createVentBut(
      float x, float y, const std::shared_ptr<T_ventanaSimple>& window);
  unsigned char WhenReleased() override;
};

class T_VentanaButton_Yes_Tutorial : public T_VentanaButton_Default {
 public:
  static std::shared_ptr<T_VentanaButton_Yes_Tutorial> createme(
      float x, float y, const std::shared_ptr<T_ventanaSimple>& window);
  unsigned char WhenReleased() override;
};

class T_VentanaButton_No_Tutorial : public T_VentanaButton_Default {
 public:
  static std::shared_ptr<T_VentanaButton_No_Tutorial> createme(
      float x, float y, const std::shared_ptr<T_ventanaSimple>& window);
  unsigned char WhenReleased() override;
};

// ---- The four general windows ------------------------------------------------

// A tutorial step's explanation with a Continue button.
class T_Ventana_TutorialStep_continue : public T_Ventana_Default {
 public:
  static std::shared_ptr<T_Ventana_TutorialStep_continue> createMeCont(float x, float y);
  void InitButtons();
  void SetUp() override;
};

// A message with a Close button.
class T_Ventana_Close : public T_Ventana_Default {
 public:
  static std::shared_ptr<T_Ventana_Close> createMeClose(float x, float y);
  void InitButtons();
  void SetUp() override;
  // When the end-of-level key message is registered: clears it and hands the
  // pointer's restriction on (see window.cpp).
  void deleteMe_Extra() override;
};

// A window without buttons; its owner removes it.
class T_Ventana_Nobutton : public T_Ventana_Default {
 public:
  static std::shared_ptr<T_Ventana_Nobutton> createNoButt(float x, float y);
  void SetUp() override;
};

// The tutorial question with Yes and No buttons.
class T_Ventana_YesNo_Check : public T_Ventana_Default {
 public:
  static std::shared_ptr<T_Ventana_YesNo_Check> createYN_Ch(float x, float y);
  void InitButtons();
  void SetUp() override;
};

// The end-of-level key message while it is open (set by the end-of-level
// screen; cleared when a Close window closes).
extern std::weak_ptr<T_Ventana_Close> OpenKeyMessage;
// The buttons of the open choose-objective window, or an empty list when none
// is open (installed by the cups screen).
extern Hook<std::vector<ObjetoPtr>()> OpenChooseObjectiveButtons;
