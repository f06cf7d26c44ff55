/*
 * Keeps one lazily created instance of each text style in file-local shared pointers, handed out
 * by Me(); ResetTextStyles drops both so the next Me() loads the font again. The main style
 * answers '<' and '>' callbacks by switching the draw colour between its highlight colour and the
 * colour of the box set as parent.
 */
#include "text/text_style.h"

#include "platform/files.h"
#include "render/object.h"

namespace {
std::shared_ptr<T_EstiloText> g_main_style;
std::shared_ptr<T_EstiloText_personaFelicidad> g_persona_style;
}  // namespace

void T_TbmFont::initMe(const std::string& file) {
  Init(platform::GameFolder(), file);
}

std::shared_ptr<T_EstiloText> T_EstiloText::Createme() {
  auto s = std::make_shared<T_EstiloText>();
  s->initMe("ch1.fnt");
  g_main_style = s;
  s->Align = 0;
  s->CallBackChars = U"<>";
  s->SkipChars = U"<>";
  return s;
}

std::shared_ptr<T_EstiloText> T_EstiloText::Me() {
  // Createme stores the new style itself, so every later call returns that same object.
  return g_main_style ? g_main_style : Createme();
}

void T_EstiloText::SetParent(const std::shared_ptr<T_Objeto>& obj) {
  MyParent = obj;
  // has_parent_ stays true after the parent dies; OnCallBack then falls back to parent_rgb_, the
  // colour copied here or at the last '>'.
  has_parent_ = obj != nullptr;
  if (obj) {
    parent_rgb_[0] = obj->C_red;
    parent_rgb_[1] = obj->C_Green;
    parent_rgb_[2] = obj->C_Blue;
  }
}

void T_EstiloText::OnCallBack(int code, float, float) {
  if (!has_parent_) return;
  if (code == '<') {
    platform::gfx::SetColor(HighLight_R, Highlight_G, Highlight_B);
  } else if (code == '>') {
    // Re-reading the colour while the parent lives means a colour change on the box after
    // SetParent is still restored correctly.
    if (auto p = MyParent.lock()) {
      parent_rgb_[0] = p->C_red;
      parent_rgb_[1] = p->C_Green;
      parent_rgb_[2] = p->C_Blue;
    }
    platform::gfx::SetColor(parent_rgb_[0], parent_rgb_[1], parent_rgb_[2]);
  }
}

std::shared_ptr<T_EstiloText_personaFelicidad> T_EstiloText_personaFelicidad::Createme() {
  auto s = std::make_shared<T_EstiloText_personaFelicidad>();
  s->initMe("tex.fnt");
  g_persona_style = s;
  s->Align = 1;
  return s;
}

std::shared_ptr<T_EstiloText_personaFelicidad> T_EstiloText_personaFelicidad::Me() {
  return g_persona_style ? g_persona_style : Createme();
}

void ResetTextStyles() {
  g_main_style.reset();
  g_persona_style.reset();
}
