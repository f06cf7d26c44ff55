// The name input: the one-line field in which the player types a new
// player's name. It shows its field picture with the name centred on it and
// takes at most one typed character per fixed step from the platform's
// character queue: letters A to Z and a to z, spaces (never as the first
// character) and backspace, up to Maxchars characters. Everything else
// (accented letters, digits, punctuation, Enter) is dropped. There is no
// caret and no selection; the window that owns the field reads NewName.
//
// At most one exists; CurrentNameInput refers to it while it is in
// ObjectList. Characters typed before the field was made are forgotten, so
// keys pressed in the menu never end up in a name.
#pragma once

#include <memory>
#include <string>

#include "render/object.h"
#include "text/textbox.h"

class T_Name_Input;
using NameInputPtr = std::shared_ptr<T_Name_Input>;

class T_Name_Input : public T_Objeto {
 public:
  std::string NewName;         // the name typed so far
  TextBoxPtr TextBox_NewName;  // shows NewName on the field
  int Maxchars = 18;           // longest name, in characters

  // A field ("input_newname0.png") inserted at (x, y) beneath the mouse
  // pointer, made CurrentNameInput, with its text box; the character queue
  // is emptied.
  static NameInputPtr Createme(float x, float y);
  // The text box (window-content kind, centred) on the field.
  void Init();
  // Takes at most one character from the queue (see name_input.cpp).
  void UpdateName();
  void AddCharToName(const std::string& c);
  // Removes the last character; an empty name stays empty.
  void DeleteCharInName();
  // UpdateName(), then the text box shows NewName, drawn smaller when it
  // would not fit on the field (eighteen wide letters are wider than it).
  void Update_Me() override;
  // Clears CurrentNameInput; the text box and the field leave ObjectList.
  void DeleteMe() override;

 private:
  void FitNameInField();
  float text_scale_ = 1;  // the text box's own scale, for names that fit
};

// The name input on screen, or empty.
extern std::weak_ptr<T_Name_Input> CurrentNameInput;
