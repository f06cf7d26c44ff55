// The two shared text styles: a loaded bitmap font plus its drawing
// conventions. The main style ("ch1.fnt") draws ordinary text and highlights
// words written between "<" and ">"; the persona style ("tex.fnt") draws the
// numbers beside faces and in the gameplay read-outs. Each is created the
// first time a text box asks for it and lives for the rest of the run.
#pragma once

#include <memory>
#include <string>

#include "text/bmfont.h"

class T_Objeto;

// A font loaded from the game folder, with the style's own colour.
class T_TbmFont : public TBMFont {
 public:
  int StyleColor[3] = {255, 255, 255};
  // Loads `file` and its pages from the game folder.
  void initMe(const std::string& file);
};

class T_EstiloText : public T_TbmFont {
 public:
  unsigned char HighLight_R = 255, Highlight_G = 200, Highlight_B = 10;

  // Creates the main style, loads "ch1.fnt", makes it the shared main style,
  // centres it and makes "<" and ">" callback and skipped characters.
  static std::shared_ptr<T_EstiloText> Createme();
  // The shared main style, created on first use.
  static std::shared_ptr<T_EstiloText> Me();

  // The text box whose colour is restored after a highlighted word.
  void SetParent(const std::shared_ptr<T_Objeto>& obj);
  bool HasParent() const { return has_parent_; }

  // "<" switches to the highlight colour, ">" back to the parent's colour.
  // Nothing happens before a parent was set. The parent is not kept alive: once
  // it is gone its last known colour is used.
  void OnCallBack(int code, float x, float y) override;

 private:
  std::weak_ptr<T_Objeto> MyParent;
  bool has_parent_ = false;
  int parent_rgb_[3] = {255, 255, 255};
};

class T_EstiloText_personaFelicidad : public T_TbmFont {
 public:
  // Creates the persona style, loads "tex.fnt", makes it the shared persona
  // style, right-aligned.
  static std::shared_ptr<T_EstiloText_personaFelicidad> Createme();
  static std::shared_ptr<T_EstiloText_personaFelicidad> Me();
};

// Forgets both shared styles (tests; the next text box loads them again).
void ResetTextStyles();
