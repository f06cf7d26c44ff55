#include "guide/tutorial_script.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>

#include "app/debug_log.h"
#include "game/end_level.h"
#include "game/gameplay.h"
#include "game/invento.h"
#include "game/level.h"
#include "game/level_select.h"
#include "game/mercado.h"
#include "game/persona.h"
#include "game/pieza.h"
#include "locale/locale.h"
#include "platform/graphics.h"
#include "render/mouse_pointer.h"
#include "text/bmfont.h"
#include "ui/help_arrow.h"
#include "ui/text_fit.h"

namespace {

constexpr float W = 800;
constexpr float H = 600;

// ---- the script's vocabulary ---------------------------------------------------

enum class Kind { Continue, Close };

struct Place {
  float x, y;
  float w = 0, h = 0;  // 0: the default 400-wide window
};
// The window positions of the script.
constexpr Place A{W - static_cast<int>(W) / 3, static_cast<int>(H) / 2};
constexpr Place B{static_cast<int>(W) / 3, static_cast<int>(H) / 2};
constexpr Place C{static_cast<int>(W) / 3, H - static_cast<int>(H) / 3, W / 1.5f,
                  static_cast<int>(H) / 2};
// Low on the screen and shorter than C, so that the total and the score line
// it explains stay in sight above it and its bottom rivets on the screen.
constexpr Place D{static_cast<int>(W) / 3, 485, W / 1.5f, 190};
constexpr Place E{static_cast<int>(W) / 3, static_cast<int>(H) / 3};
// As wide as the screen, high enough to leave the rows it explains in sight.
constexpr Place F{static_cast<int>(W) / 2, 165, W, static_cast<int>(H) / 2};
// Narrow, at the right of the level selection, so that its rows stay in
// sight with their values; and at the right of a level, clear of the pieces
// that fly from the invention to the faces.
constexpr Place R{W - 174, static_cast<int>(H) / 2, 320, 200};

// What a help arrow points at.
enum class Target {
  FirstPersonMaxHappiness,
  MarketMoney,
  PlayerMoney,
  Market,
  FirstMarketPiece,
  FirstPrice,
  FirstStock,
  Invention,
  FirstBuy,
  FirstSell,
  EndOfLevelBox,      // a text box of the end-of-level screen
  EndOfLevelBoxText,  // the left end of that box's text, however long in this language
  Point,              // a fixed point of the screen
  FirstEnvyIcon,
};

struct Arrow {
  Target target;
  float dx = 0, dy = 0;  // added to the target's position (the point itself for Point)
  float angle = 0;
  const char* caption = "";
  float cap_dx = 0, cap_dy = 0;
  int align = -1;
  float movement = 40;
  TextBoxPtr T_PantallaEndLevel::*box = nullptr;
};

// What a step holds while it is the current step. The buttons ask the
// tutorial before they react (TutorialHoldsEndContinue, TutorialHoldsStart),
// so a hold lasts exactly as long as its step, whatever else touches the
// button (the cup window, a click during the count).
enum Lock : unsigned {
  kNoLock = 0,
  kHoldEndContinue = 1,  // the end-of-level Continue cannot be used
  kHoldStart = 2,        // the level selection's Start cannot be used
};

struct Picture {
  float x, y;
  const char* image;
  const char* title;
  const char* text;
};

struct StepScript {
  Kind kind;
  Place place;
  std::vector<Arrow> arrows;
  unsigned locks = kNoLock;
  const Picture* picture = nullptr;
};

Arrow EndBox(TextBoxPtr T_PantallaEndLevel::*box, float angle, float dx = 0, float dy = 0) {
  Arrow a{Target::EndOfLevelBox, dx, dy};
  a.angle = angle;
  a.box = box;
  return a;
}

// An arrow pointing right at a centred line of the end-of-level screen, its
// head `gap` pixels before the line's first letter.
Arrow BeforeEndText(TextBoxPtr T_PantallaEndLevel::*box, float gap) {
  Arrow a = EndBox(box, 180, -gap, 0);
  a.target = Target::EndOfLevelBoxText;
  return a;
}

constexpr Picture kMatchesPicture{10 + 275 / 2.0f, static_cast<int>(H) / 2, "Tut_Screnshot_1.png",
                                  "Matches", "Tut_step_16_screnshot_1"};
// Beside the window at B, clear of its frame.
constexpr Picture kKeysPicture{W - 195, static_cast<int>(H) / 2, "Tut_Screnshot_2.png", "Keys",
                               "Tut_step_39_screnshot_2"};

const std::vector<StepScript>& Script() {
  using P = T_PantallaEndLevel;
  static const std::vector<StepScript> script = [] {
    const Arrow stock{Target::FirstStock, 0, 0, 260, "Stocknumber", 10, -12};
    const Arrow construction{Target::Invention, 50, -60, 305, "ConstructionZone", -45, 40};
    // One step a line, in the order the player meets them.
    // clang-format off
    std::vector<StepScript> s = {
        // 1 to 16: the first level, read at leisure.
        {Kind::Continue, A, {}},
        {Kind::Continue, A, {{Target::FirstPersonMaxHappiness, 0, 0, 300, "Maximumhappiness", 20, 40, 1}}},
        {Kind::Continue, A,
         {{Target::MarketMoney, 0, 0, 290, "MarketMoney", -30, 50, -1, 30},
          {Target::PlayerMoney, 20, 0, 290, "YourMoney", -30, 30, -1, 30}}},
        {Kind::Continue, A, {{Target::Market, 0, 30, 270, "Market", -20, 0, -1, 50}}},
        {Kind::Continue, A, {{Target::FirstMarketPiece, 0, 0, 290, "Pieces", -20, 40}}},
        {Kind::Continue, A, {{Target::FirstPrice, 0, 0, 300, "Price", -20, 12}}},
        {Kind::Continue, A, {stock}},
        {Kind::Continue, A, {stock, construction}},
        {Kind::Continue, A, {stock, construction}},
        {Kind::Continue, A,
         {{Target::PlayerMoney, 0, -10, 290, "YourMoney", -20, 32},
          {Target::FirstBuy, 5, 5, 45, "BuyButton", -40, -32}}},
        {Kind::Continue, A, {{Target::FirstPrice, 0, 0, 270, "Price", -10, 0}}},
        {Kind::Continue, A, {{Target::PlayerMoney, 0, -10, 290, "YourMoney", -40, 52}}},
        {Kind::Continue, A,
         {{Target::FirstSell, -5, -5, 60, "SellButton", -10, 20},
          {Target::PlayerMoney, 40, -10, 340, "YourMoney", -40, 55}}},
        {Kind::Continue, A, {}},
        {Kind::Continue, A, {}},
        {Kind::Continue, A, {}, kNoLock, &kMatchesPicture},
        // 17 and 18: build, then finish the level. Narrow, at the right: the
        // pieces of a build fly from the invention to the faces beside it,
        // and would pass over a wider window.
        {Kind::Close, R, {}},
        {Kind::Close, R, {}},
        // 19 to 37: the end-of-level screen.
        {Kind::Continue, A, {}, kHoldEndContinue},
        // The column titles sit at the top of the screen: their arrows point
        // from the left, where there is room for them.
        {Kind::Continue, A, {BeforeEndText(&P::Textbox_StatsTitle, 8)}, kHoldEndContinue},
        {Kind::Continue, A, {EndBox(&P::Textbox_PiezasCompradas, 240)}, kHoldEndContinue},
        {Kind::Continue, A, {EndBox(&P::Textbox_PiezasVendidas, 240)}, kHoldEndContinue},
        {Kind::Continue, A, {EndBox(&P::Textbox_DineroGastado, 240)}, kHoldEndContinue},
        {Kind::Continue, A, {EndBox(&P::Textbox_DineroGanado, 240)}, kHoldEndContinue},
        {Kind::Continue, A, {EndBox(&P::Textbox_NecesidadesenTotal, 240)}, kHoldEndContinue},
        {Kind::Continue, A, {EndBox(&P::Textbox_MatchesEntotal, 240)}, kHoldEndContinue},
        {Kind::Continue, A, {EndBox(&P::Textbox_MatchesqueSuperaronelMaximo, 240)},
         kHoldEndContinue},
        {Kind::Continue, A, {EndBox(&P::Textbox_PiezasUsadasenTotal, 240)}, kHoldEndContinue},
        {Kind::Continue, A, {EndBox(&P::Textbox_PuntosPenalizadosenTotal, 240)},
         kHoldEndContinue},
        {Kind::Continue, C, {BeforeEndText(&P::Textbox_BonusesTitle, 8)}, kHoldEndContinue},
        {Kind::Continue, C, {EndBox(&P::Textbox_EficienciaSatisfaccion, 300)}, kHoldEndContinue},
        {Kind::Continue, C, {EndBox(&P::TextBox_DiplomacyBonus, 300)}, kHoldEndContinue},
        {Kind::Continue, C, {EndBox(&P::TextBox_MerchantBonus, 300)}, kHoldEndContinue},
        {Kind::Continue, D, {EndBox(&P::TextBox_BonusTotal, 300)}, kHoldEndContinue},
        {Kind::Continue, D, {EndBox(&P::TextBox_ScoreplusBonus, 300)}, kHoldEndContinue},
        // Pointing at the category line from its left, clear of the line above.
        {Kind::Continue, E, {BeforeEndText(&P::TexTBox_ActualCategory, 8)}, kHoldEndContinue},
        {Kind::Close, B, {}},
        // 38 to 42: the level selection.
        {Kind::Continue, R, {}, kHoldStart},
        {Kind::Continue, B,
         // The level selection's key buttons are under the picture window: the
         // arrow points at the key buttons in the picture, from its blank side.
         // No caption: the picture's title already names them, and the blank
         // side is too narrow for longer words.
         {{Target::Point, 622, 280, 0, "", 0, 0, -1, 20}},
         kHoldStart, &kKeysPicture},
        {Kind::Continue, F, {{Target::Point, static_cast<int>(W) / 2, 400, 260}}, kHoldStart},
        {Kind::Continue, R, {}, kHoldStart},
        {Kind::Close, A, {}},
        // 43 to 46: the second level.
        {Kind::Continue, A, {}},
        {Kind::Continue, A, {}},
        // The caption left of the face below: on the right it lay over the window's corner.
        {Kind::Continue, A, {{Target::FirstEnvyIcon, 0, 0, 260, "Envy", 45, -12, 1}}},
        {Kind::Continue, A, {}},
    };
    // clang-format on
    return s;
  }();
  return script;
}

const StepScript* ScriptOf(int n) {
  if (n < 1 || n > static_cast<int>(Script().size())) return nullptr;
  return &Script()[static_cast<size_t>(n - 1)];
}

// Where the arrow's target stands now; false when it is not on this screen.
bool TargetPosition(const Arrow& a, float& x, float& y) {
  const T_Objeto* o = nullptr;
  const T_MercadodePiezas* market = MercadoActual.get();
  switch (a.target) {
    case Target::Point:
      x = a.dx;
      y = a.dy;
      return true;
    case Target::FirstPersonMaxHappiness:
      if (!ListaPersonas.empty() && ListaPersonas.front()) {
        o = ListaPersonas.front()->Textbox_MaxFelicidad.get();
      }
      break;
    case Target::MarketMoney:
      if (market) o = market->Texto_MarketMoney.get();
      break;
    case Target::PlayerMoney:
      if (market) o = market->Texto_PlayerMoney.get();
      break;
    case Target::Market:
      o = market;
      break;
    case Target::FirstMarketPiece:
      if (market && !market->MisPiezas.empty()) o = market->MisPiezas.front().get();
      break;
    case Target::FirstPrice:
      if (market) o = market->Arr_TextosPrecio[0].get();
      break;
    case Target::FirstStock:
      if (market) o = market->Arr_TextoInventario[0].get();
      break;
    case Target::Invention:
      o = InventoActual.get();
      break;
    case Target::FirstBuy:
      if (market) o = market->Arr_BotonesBuyPieza[0].get();
      break;
    case Target::FirstSell:
      if (market) o = market->Att_BotonesSellPieza[0].get();
      break;
    case Target::EndOfLevelBox:
      if (auto screen = T_PantallaEndLevel::Me()) o = ((*screen).*(a.box)).get();
      break;
    case Target::EndOfLevelBoxText: {
      auto screen = T_PantallaEndLevel::Me();
      const T_TextBox* box = screen ? ((*screen).*(a.box)).get() : nullptr;
      const auto drawn = box && box->InObjectList() ? DrawnTextRect(*box) : std::nullopt;
      if (!drawn) return false;
      x = drawn->left + a.dx;
      y = box->y + a.dy;
      return true;
    }
    case Target::FirstEnvyIcon:
      if (!ListaPersonas.empty() && ListaPersonas.front() &&
          !ListaPersonas.front()->Lista_HR_Iconos.empty()) {
        o = ListaPersonas.front()->Lista_HR_Iconos.front().get();
      }
      break;
  }
  if (!o || !o->InObjectList()) return false;
  x = o->X + a.dx;
  y = o->y + a.dy;
  return true;
}

// The window's content, broken into lines that fit between its margins as
// drawn: the windows break a text after a number of letters, which lets a
// line of wide letters run into the frame. A line is kept within both
// measures, so the window keeps the lines as they are given.
void SetContentWithinMargins(T_Ventana_Default& w, const std::string& text) {
  w.Setup_TextFromString("");  // the content box, in the window's style
  T_TextBox& box = *w.MyText;
  if (!box.MyEstilo) {
    w.Setup_TextFromString(text);
    return;
  }
  const float room = w.MyWidth - 2 * w.MarginContent;
  const size_t letters = static_cast<size_t>(w.LineCapacity(box));
  const auto fits = [&](const std::string& line) {
    platform::gfx::SetScale(box.Escala, box.Escala);
    return box.MyEstilo->TextWidth(line, -1) <= room && TBMFont::Decode(line).size() <= letters;
  };
  std::string out, line;
  std::istringstream paragraphs(text);
  std::string paragraph;
  bool first_paragraph = true;
  while (std::getline(paragraphs, paragraph, '\n')) {
    if (!first_paragraph) out += '\n';
    first_paragraph = false;
    line.clear();
    std::istringstream words(paragraph);
    for (std::string word; words >> word;) {
      const std::string longer = line.empty() ? word : line + " " + word;
      if (line.empty() || fits(longer)) {
        line = longer;
      } else {
        out += line + "\n";
        line = word;
      }
    }
    out += line;
  }
  w.Setup_TextFromString(out);
}

// A caption lies where the script puts it when that place is clear of other
// texts, buttons, faces and windows (and on the screen); otherwise at the
// nearest clear place around it. The screen's layout and the caption's
// length change with the language and the level, so a fixed place cannot
// be clear everywhere.
void KeepCaptionClear(T_TextBox& caption) {
  const auto drawn = DrawnTextRect(caption);
  if (!drawn) return;
  const std::vector<ScreenRect> obstacles = CaptionObstacles(caption);
  constexpr float kGap = 3;  // the caption keeps this far from its neighbours
  const auto clear = [&](float dx, float dy) {
    const ScreenRect r{drawn->left + dx - kGap, drawn->top + dy - kGap, drawn->right + dx + kGap,
                       drawn->bottom + dy + kGap};
    if (r.left < 0 || r.top < 0 || r.right > W || r.bottom > H) return false;
    return std::none_of(obstacles.begin(), obstacles.end(),
                        [&](const ScreenRect& o) { return r.Overlaps(o, 0); });
  };
  if (clear(0, 0)) return;
  // Rings of growing distance, each tried from the nearest point.
  std::vector<std::pair<float, float>> moves;
  for (float dy = -120; dy <= 120; dy += 4) {
    for (float dx = -160; dx <= 160; dx += 4) moves.emplace_back(dx, dy);
  }
  std::stable_sort(moves.begin(), moves.end(), [](const auto& a, const auto& b) {
    return a.first * a.first + a.second * a.second < b.first * b.first + b.second * b.second;
  });
  for (const auto& [dx, dy] : moves) {
    if (clear(dx, dy)) {
      caption.X += dx;
      caption.y += dy;
      return;
    }
  }
}

std::shared_ptr<T_Ventana_Default> OpenWindow(const StepScript& s, int n) {
  std::shared_ptr<T_Ventana_Default> w;
  if (s.kind == Kind::Close) {
    w = T_Ventana_Close::createMeClose(s.place.x, s.place.y);
  } else {
    w = T_Ventana_TutorialStep_continue::createMeCont(s.place.x, s.place.y);
  }
  if (s.place.w > 0) w->SetDimensions(s.place.w, s.place.h);
  w->Setup_TextTile(TutorialTitleKey(n));
  SetContentWithinMargins(*w, getText(TutorialTextKey(n)));
  w->SetUp();
  return w;
}

std::shared_ptr<T_Ventana_Default> OpenPicture(const Picture& p) {
  auto w = T_Ventana_Nobutton::createNoButt(p.x, p.y);
  w->SetDimensions(275, 500);
  w->Add_ContentGraphic_root(p.image);
  w->Setup_TextTile(p.title);
  SetContentWithinMargins(*w, getText(p.text));
  w->SetUp();
  return w;
}

}  // namespace

std::string TutorialTitleKey(int step) {
  return "Tut_step_" + std::to_string(step) + "_Title";
}

std::string TutorialTextKey(int step) {
  return "Tut_step_" + std::to_string(step);
}

std::vector<std::shared_ptr<T_Ventana_Default>> OpenTutorialStepWindows(int step) {
  std::vector<std::shared_ptr<T_Ventana_Default>> windows;
  const StepScript* s = ScriptOf(step);
  if (!s) return windows;
  windows.push_back(OpenWindow(*s, step));
  if (s->picture) windows.push_back(OpenPicture(*s->picture));
  return windows;
}

std::vector<std::string> TutorialArrowCaptions(int step) {
  std::vector<std::string> captions;
  if (const StepScript* s = ScriptOf(step)) {
    for (const Arrow& a : s->arrows) captions.emplace_back(a.caption);
  }
  return captions;
}

void ActivateTutorialStep(T_Tutorial_Step& step, int n) {
  const StepScript* s = ScriptOf(n);
  if (!s) return;
  auto pointer = T_mousePointer::Me();
  for (const auto& w : OpenTutorialStepWindows(n)) {
    if (pointer) pointer->Pointer_Above_all();
    step.ObjetosCreados.push_back(w);
  }
  for (const Arrow& a : s->arrows) {
    float x = 0, y = 0;
    if (!TargetPosition(a, x, y)) {
      T_DebugLog::NewPrint("Tutorial step " + std::to_string(n) +
                           ": an arrow's target is not on this screen");
      continue;
    }
    auto arrow = T_Help_Arrow::createme(x, y, a.angle, a.movement, a.caption);
    if (arrow->HelpText) {
      arrow->Place_myText(a.cap_dx, a.cap_dy);
      arrow->HelpText->MyAlignment = a.align;
      KeepCaptionClear(*arrow->HelpText);
    }
    step.ObjetosCreados.push_back(arrow);
  }
  if (pointer) pointer->Pointer_Above_all();
}

bool TutorialStepHoldsEndContinue(int step) {
  const StepScript* s = ScriptOf(step);
  return s && (s->locks & kHoldEndContinue);
}

bool TutorialStepHoldsStart(int step) {
  const StepScript* s = ScriptOf(step);
  return s && (s->locks & kHoldStart);
}

// ---- the loader ---------------------------------------------------------------

namespace {

template <int N>
void AppendStepsFrom() {
  if constexpr (N <= kTutorialSteps) {
    T_Tutorial_Step_N<N>::createme(TutorialTitleKey(N));
    AppendStepsFrom<N + 1>();
  }
}

}  // namespace

std::shared_ptr<T_Tutorial_Loader> T_Tutorial_Loader::CreateMe() {
  auto loader = std::make_shared<T_Tutorial_Loader>();
  T_Tutorial::createMe();
  std::printf("tut loader creado\n");
  return loader;
}

void T_Tutorial_Loader::Load_Steps() {
  std::printf("T_Tutorial_Loader: start step del child cargado\n");
  auto tutorial = T_Tutorial::Me();
  // A second set would only repeat the same steps after the first.
  if (!tutorial || !tutorial->List_TutorialSteps.empty()) return;
  AppendStepsFrom<1>();
}
