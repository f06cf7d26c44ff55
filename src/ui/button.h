// Buttons: everything clickable in the game. A button turns the mouse state,
// polled once per fixed step from its own Update_Me, into a few events:
//
//   whenclicked   once, in the step the button accepts a click (the second
//                 consecutive held step over it, and only if the mouse
//                 pointer lets it: topmost under the mouse, and permitted);
//   WhenPressed   every following step while that press is held, even when
//                 the mouse has left the button (dragging relies on this);
//   WhenReleased  once, when the press is released over the button;
//   WhenHovering  every step an image button's hit test succeeds.
//
// Releasing outside the button cancels: no WhenReleased. Subclasses override
// the hooks; almost every concrete button plays "Boton" in whenclicked and
// does its work in WhenReleased.
//
// A button needs a current mouse pointer (T_mousePointer::CreateMousePointer)
// as the last object of ObjectList; without one no button ever clicks.
#pragma once

#include <memory>
#include <string>

#include "app/state_manager.h"
#include "core/hook.h"
#include "render/object.h"
#include "text/textbox.h"

class T_Boton;
using BotonPtr = std::shared_ptr<T_Boton>;

// The sound a button makes when it is clicked; the sound module installs it
// (it plays at the player's volume, which the interface does not know).
extern Hook<void()> ButtonClickSound;

class T_Boton : public T_Objeto {
 public:
  unsigned char clicked = 0;             // 1 while armed: from the accepted click to the reset
  std::string text;                      // label of image-less buttons
  int value = 0;                         // free payload for subclasses
  std::string Categoria;                 // free tag for subclasses
  unsigned char Usable = 1;              // 0: ignores the mouse (still drawn)
  unsigned char State_Pressed = 0;       // 1 while the arming press is held
  TextBoxPtr MyContentText;              // optional label travelling with the button
  unsigned char Pointer_permission = 1;  // the pointer's last answer
  unsigned char Checked = 1;             // on/off of toggle buttons

  // Image-less buttons draw `text` at (X, y) in (C_red, C_Green, C_Blue);
  // image buttons draw their image.
  void DrawMe() override;
  // CheckMouseClick() once per step.
  void Update_Me() override;
  // Removes the label with the button. A button deleted while armed frees the
  // mouse pointer, so the next press anywhere still clicks.
  void DeleteMe() override;

  // A plain button (init with the same arguments) inserted into ObjectList
  // beneath the mouse pointer.
  static BotonPtr CreateMe(float x, float y, int value, const std::string& text,
                           const std::string& categoria, const std::string& image_path);

  virtual void LoadmyImage(const std::string& path);
  // HasAppearance := 0; position, value, text and category from the
  // arguments; loads the image when the path is not empty; stores the old
  // properties.
  virtual void init(float x, float y, int value, const std::string& text,
                    const std::string& categoria, const std::string& image_path);
  // Back to idle: clicked, State_Pressed 0, pointer freed and its
  // MyClickedObject cleared. Answers 0.
  virtual unsigned char reset();
  // Image buttons: CheckHoverMethod_Variable (calling WhenHovering on a hit).
  // Image-less: the mouse within 19 pixels of (X, y).
  virtual unsigned char CheckMouseHover();
  // Rectangle of the image centred on the position; strict edges, integer
  // halves (a 31-pixel image reaches 15 pixels each way, exclusive).
  virtual unsigned char CheckHoverMethod_Variable();
  // Debugging aid: a white line from the button to the mouse.
  virtual void showDistanceLine();
  // The press/hold/release state machine. Always answers 0.
  virtual unsigned char CheckMouseClick();
  // Arms the button: clicked := 1, pointer busy; image-less labels darken.
  virtual void Click();
  // Plays "Boton".
  virtual void ClickSound();
  // Pointer_permission := the pointer's getObjetClicked(this).
  virtual void AskMousePointer();
  // Sets the pointer's AddNoMore.
  virtual void MousePointerBusy(unsigned char busy);

  virtual unsigned char whenclicked() { return 0; }
  virtual unsigned char WhenPressed() { return 0; }
  virtual unsigned char WhenReleased() { return 0; }
  virtual unsigned char WhenHovering() { return 0; }

  // Moves the button and its label by (dx, dy).
  virtual void AddCoordsWithContent(float dx, float dy);

  // Handle rectangle test, shared with draggable objects, window buttons and
  // list buttons: strict on all sides, honours the image handle.
  unsigned char HandleRectHit() const;
};

// A button that follows the mouse while held: the base of windows and sliders.
// In the click step the image handle moves to the grabbed point, so the object
// does not jump; afterwards its position is the grabbed point.
class T_Dragable_obj : public T_Boton {
 public:
  void DrawMe() override { T_Objeto::DrawMe(); }
  void Update_Me() override { CheckMouseClick(); }
  unsigned char CheckHoverMethod_Variable() override { return HandleRectHit(); }
  unsigned char whenclicked() override;
  unsigned char WhenPressed() override;

  static std::shared_ptr<T_Dragable_obj> CreatemeDragableObj(float x, float y);
  // Moves obj's image handle by (mx - obj.X, my - obj.y); obj's position
  // stays, so the point under the mouse becomes the handle.
  static void InitCoordsToMouse(T_Objeto& obj, float mx, float my);
  // Debugging aids: diagonals of the image rectangle; a cross at the position.
  void ShowDragArea();
  void ShowHandle();
};

// The "Back" button: returns to the previous game state on release.
class T_Boton_StateAnterior : public T_Boton {
 public:
  std::weak_ptr<T_GameState> ActualState;  // the state to leave

  // Loads "button-S-1.png", inserts it at (x, y) with its "Back" label and
  // makes it the current Back button.
  static std::shared_ptr<T_Boton_StateAnterior> createStateAntBut(float x, float y);
  // The current Back button (nullptr when none is alive).
  static std::shared_ptr<T_Boton_StateAnterior> Me();

  void SetActualState(const GameStatePtr& state) { ActualState = state; }
  unsigned char whenclicked() override;
  unsigned char WhenReleased() override;
};
