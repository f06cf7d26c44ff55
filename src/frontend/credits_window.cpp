/*
 * Builds the credits window from a fixed table of localized lines. LinesHeight measures the lines
 * so SetUp can size the window, and SetMyCreditsText then places one centred text box per line
 * between the title and the Close button. Each line's offset from the top edge is recorded so that
 * MoveExtras can keep the lines in place during a drag. When the window opens over a restricted
 * pointer, it saves the pointer's permitted objects, narrows them to its first button and itself,
 * and restores them in deleteMe_Extra.
 */
#include "frontend/credits_window.h"

#include "core/projection.h"
#include "locale/locale.h"
#include "platform/graphics.h"
#include "render/mouse_pointer.h"

namespace gfx = platform::gfx;

namespace {

// Room above each group after the first.
constexpr float kGroupGap = 9;

}  // namespace

const std::vector<T_Ventana_Creditos::Line>& T_Ventana_Creditos::Lines() {
  // Built once, on the first call. Keys may repeat ("Credits_Team" appears twice), because the
  // list is walked by position and never searched by key.
  static const std::vector<Line> lines = {
      {"Credits_ThxGod_L1", false, false},    {"Credits_ThxGod_L2", false, false},
      {"Credits_ThxGod_L3", false, false},    {"Credits_GameDesignProgramacion", true, true},
      {"Credits_yArteVisual", false, true},   {"Credits_Team", false, false},
      {"Credits_SoundAndMusic", true, true},  {"Credits_Team", false, false},
      {"Credits_Classics_L1", false, false},  {"Credits_Classics_L2", false, false},
      {"Credits_Classics_L3", false, false},  {"Credits_MadeWith", true, true},
      {"Credits_Libraries_L1", false, false}, {"Credits_Libraries_L2", false, false},
      {"Credits_Libraries_L3", false, false}, {"Credits_Libraries_L4", false, false},
      {"Credits_Fonts", false, false},        {"Credits_ThanksForPlaying", true, true},
  };
  return lines;
}

std::shared_ptr<T_Ventana_Creditos> T_Ventana_Creditos::createVentanaCreditos() {
  auto win =
      CreateGeneral<T_Ventana_Creditos>(kLogicalWidth / 2.0f, kLogicalHeight / 2.0f, kAncho, kAlto);
  win->Setup_All_Texts("Credits", "");
  auto pointer = T_mousePointer::Me();
  if (pointer && pointer->RestricedUse == 1 && !win->MyButtons.empty()) {
    // Over the options window, whose restriction would leave this window
    // without a working Close button.
    win->PointerWasRestricted = true;
    for (const auto& ref : pointer->List_PermitedObject) {
      // Only objects still alive are kept, so closing gives back the live ones and drops any
      // destroyed in the meantime.
      if (auto o = ref.lock()) win->PreviousPermitted.push_back(o);
    }
    // The first button and the window are the only objects the pointer may use while the window is
    // open.
    pointer->Restrict({win->MyButtons.front(), win});
  }
  return win;
}

float T_Ventana_Creditos::GetTextSeparation(T_TextBox& box) {
  if (!box.MyEstilo) return 0;
  gfx::SetScale(box.Escala, box.Escala);
  // The text is measured under the box's own scale. For example, a height of 20 gives a separation
  // of 18.
  const float h = box.MyEstilo->TextHeight("A");
  return h - h / 10;
}

float T_Ventana_Creditos::LinesHeight() {
  // A throwaway box gives the line height. Every line uses kEscalaTexto, so one measurement serves
  // all of them.
  auto probe = T_TextB_VentanaContenido::createme(0, 0);
  probe->NewEscala(kEscalaTexto);
  const float line = GetTextSeparation(*probe);
  probe->Clearme();
  float total = 0;
  bool first = true;
  for (const Line& l : Lines()) {
    // There are four group starts after the first line, so the total is 18 lines plus 36. With a
    // line of 18 that comes to 360.
    if (l.new_group && !first) total += kGroupGap;
    total += line;
    first = false;
  }
  return total;
}

void T_Ventana_Creditos::SetUp() {
  InitButtons();
  // The lines stand between the title and the Close button.
  Height_To_Contents(Y_ButtonAndText + LinesHeight(), Y_TextsAndTitle, Y_TextAndGrafics, X_Grafics,
                     X_Buttons);
  // With no title text, the lines start right under the top margins.
  const float title_h = HasTitleText() ? Get_MyText_TitleHeight() + Y_TextsAndTitle : 0;
  // This must match the spacing LinesHeight used when sizing the window, or the lines would
  // overrun the Close button.
  SetMyCreditsText(3 * MarginContent + title_h);
  InitMyAppearance();
}

bool T_Ventana_Creditos::HasTitleText() const {
  return MyText_Title && !MyText_Title->MyTexto.empty();
}

void T_Ventana_Creditos::SetMyCreditsText(float top) {
  float r = top;
  bool first = true;
  for (const Line& l : Lines()) {
    auto box = T_TextB_VentanaContenido::createme(X, 0);
    box->NewEscala(kEscalaTexto);
    const std::string text = getText(l.key);
    // Headings in the highlight colour.
    box->MyTexto = l.heading ? "<" + text + ">" : text;
    box->CenterTextHandle_Y(0);
    const float line = GetTextSeparation(*box);
    if (l.new_group && !first) r += kGroupGap;
    // The handle is centred vertically, so r plus half a line is the line's middle. The same value
    // is kept so drags can reposition the line.
    line_offsets_.push_back(r + line / 2);
    box->NewCoords(X, TopEdge() + r + line / 2);
    box->StoreOldProperties();
    Textos.push_back(box);
    r += line;
    first = false;
  }
}

void T_Ventana_Creditos::MoveExtras(float mx, float my) {
  T_Ventana_Default::MoveExtras(mx, my);
  // Both sizes bound the loop, so a box without a recorded offset is left unmoved.
  for (size_t i = 0; i < Textos.size() && i < line_offsets_.size(); ++i) {
    MoveText(Textos[i].get(), MyWidth / 2, line_offsets_[i]);
  }
}

void T_Ventana_Creditos::deleteMe_Extra() {
  for (const auto& box : Textos) box->Clearme();
  Textos.clear();
  // The previous set is restored only when this window narrowed it on opening.
  if (PointerWasRestricted) {
    if (auto pointer = T_mousePointer::Me()) pointer->Restrict(PreviousPermitted);
  }
  PreviousPermitted.clear();
  // The base cleanup runs last, after this window's own boxes and pointer state are handled.
  T_Ventana_Close::deleteMe_Extra();
}
