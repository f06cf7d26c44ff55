/*
 * Builds the on-screen parts of cups and the face mosaic: the cup counters, the centred mosaic
 * background, and the window that opens when a cup is won, with its three choice buttons.
 * OpenCupWonWindow is the entry point. It deletes any open cup window, recomputes the objective,
 * creates the new window (recorded weakly in open_window) and replaces the counters tracked in
 * counters_shown. The window's SetUp lets the mouse pointer click its buttons. A choice button
 * stores the cup and saves the profile, and deleteMe_Extra recomputes the objective, re-enables
 * Continue and hands the pointer back. ResetAchievements drops both weak records.
 */
#include "game/achievements.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/debug_log.h"
#include "app/state_manager.h"
#include "core/projection.h"
#include "game/gameplay.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "profile/profile.h"
#include "render/mouse_pointer.h"

namespace {

// Held weakly, so a closed window is never kept alive by this record; Current() also requires the
// window to still be in the object list.
std::weak_ptr<T_Ventana_Choose_Objective> open_window;
// The cup counters of the last won cup; they stay on the end-of-level screen
// after the window closes.
std::vector<std::weak_ptr<T_CopaGrafico>> counters_shown;

// The logical screen size as floats; the cup window is centred at (kW / 2, kH / 2) and the
// counters are placed from kW / 2.
constexpr float kW = static_cast<float>(kLogicalWidth);
constexpr float kH = static_cast<float>(kLogicalHeight);
// Indexed by cup number: 0 bronze, 1 silver, 2 gold, the same numbering as
// T_VentanaButton_NextObj::Cup and CurrentProfile->Cup_Objetive.
constexpr const char* kCupPictures[3] = {"bronzecup0.png", "silvercup0.png", "goldencup0.png"};

// A trace line on standard output and in the debug log.
void Trace(const std::string& text) {
  std::printf("%s\n", text.c_str());
  T_DebugLog::NewPrint(text);
}

}  // namespace

// ---- cup counter -------------------------------------------------------------

std::shared_ptr<T_CopaGrafico> T_CopaGrafico::CreateMe(float x, float y, const std::string& kind,
                                                       int count) {
  // The number's text box is a separate object; it starts at the cup's own (x, y), and Init then
  // moves it to the right.
  auto c = std::make_shared<T_CopaGrafico>();
  // Only "Oro" and "Plata" are matched, so any other kind gives the bronze picture, including the
  // "Bronze" that OpenCupWonWindow passes.
  const char* picture = kind == "Oro"     ? kCupPictures[2]
                        : kind == "Plata" ? kCupPictures[1]
                                          : kCupPictures[0];
  c->SpriteLoad(picture);
  c->NewEscala(0.7f);
  c->SetOnCreationProps(x, y, c);
  c->TextBox_CopasNumber = T_TextB_Pantalla_cnfg_Level::createme(x, y);
  c->TextBox_CopasNumber->MyTexto = std::to_string(count);
  c->Init();
  return c;
}

void T_CopaGrafico::Init() {
  auto& t = *TextBox_CopasNumber;
  t.NewEscala(0.8f);
  float w = 0;
  if (t.MyEstilo) {
    // The width is measured with the graphics scale set to the box's own scale of 0.8.
    platform::gfx::SetScale(t.Escala, t.Escala);
    w = t.MyEstilo->TextWidth(t.MyTexto, -1);
  }
  const float cup_w = My_Imagen ? static_cast<float>(My_Imagen->Width()) * Escala : 0.0f;
  // Example: a cup picture 100 wide at scale 0.7 is 70 wide, with a half of 35; a number 20 wide
  // has a half of 10; with the separation of 5 the box goes to X + 50. Without a text style w
  // stays 0.
  t.X = X + w / 2 + cup_w / 2 + SeparacionTExto;
  t.StoreOldProperties();
}

void T_CopaGrafico::DeleteMe() {
  // Without this the count would stay on screen after the cup is removed.
  if (TextBox_CopasNumber) TextBox_CopasNumber->Clearme();
  T_Objeto::DeleteMe();
}

// ---- the mosaic as background --------------------------------------------------

std::shared_ptr<T_AchievementsBackground> T_AchievementsBackground::createme() {
  auto f = std::make_shared<T_AchievementsBackground>();
  T_profile& p = *CurrentProfile;
  // A profile with no mosaic path, or whose file is gone, gets a new empty mosaic before anything
  // is loaded.
  if (p.Str_AchBack.empty() || !platform::FileExists(p.Str_AchBack)) {
    p.CreateAchievementBackground();
  }
  auto pixels = LoadMosaicPicture(p.Str_AchBack);
  // This branch runs only when the file exists but cannot be read; a missing file is never
  // renamed.
  if (!pixels && platform::FileExists(p.Str_AchBack)) {
    // A damaged mosaic would never grow again: it is kept aside for whoever
    // wants to look at it, and the player starts a fresh one.
    const std::string aside = p.Str_AchBack + ".damaged";
    std::error_code ec;
    // The error_code overload does not throw. If the rename fails, ec is set and the trace says
    // that the file is replaced rather than kept.
    std::filesystem::rename(p.Str_AchBack, aside, ec);
    Trace("The mosaic picture " + p.Str_AchBack + " cannot be read; " +
          (ec ? "it is replaced by an empty one" : "kept as " + aside + ", a new one starts"));
    p.CreateAchievementBackground();
    // The stored last-face coordinates return to zero together with the fresh picture.
    p.flt_LastFace_X = 0;
    p.flt_lastFace_y = 0;
    pixels = LoadMosaicPicture(p.Str_AchBack);
  }
  platform::ImagePtr picture;
  if (pixels) picture = platform::Image::FromPixmap(std::move(*pixels));
  // This is reached when even the fresh mosaic gives no pixels; the game's own empty mosaic image
  // is shown instead.
  if (!picture) {
    Trace("The mosaic picture could not be read: " + p.Str_AchBack);
    picture = LoadGameImage("achiBackDef0.png");
  }
  f->SpriteChange(picture);
  f->SetOnCreationProps(kW / 2, kH / 2, f);
  return f;
}

// ---- the cup window ------------------------------------------------------------

std::shared_ptr<T_Ventana_Choose_Objective> T_Ventana_Choose_Objective::createChObj(float x,
                                                                                    float y) {
  // The window is 600 by 600, centred on (x, y).
  auto w = CreateGeneral<T_Ventana_Choose_Objective>(x, y, 600, 600);
  // It is recorded before SetUp, so Current() already finds it while its buttons are being built.
  open_window = w;
  w->SetUp();
  return w;
}

std::shared_ptr<T_Ventana_Choose_Objective> T_Ventana_Choose_Objective::Current() {
  auto w = open_window.lock();
  // A window that is still alive but has left the object list counts as closed.
  return w && w->InObjectList() ? w : nullptr;
}

void T_Ventana_Choose_Objective::InitButtons() {
  // All three buttons are created at the window's centre, before LayoutDefault runs in SetUp;
  // their order here gives MyButtons as [bronze, silver, gold].
  const auto self = std::static_pointer_cast<T_ventanaSimple>(shared_from_this());
  SetupInitializedButton(T_VentanaButton_NextObj_Bronze::CreateNObj_Bronze(X, y, self));
  SetupInitializedButton(T_VentanaButton_NextObj_plata::CreateNObj_plata(X, y, self));
  SetupInitializedButton(T_VentanaButton_NextObj_Oro::CreateNObj_Oro(X, y, self));
}

void T_Ventana_Choose_Objective::SetUp() {
  InitButtons();
  // The picture index is capped at 2: a Cup_Objetive of 3 would show gold. Without a profile the
  // bronze picture is shown.
  const int cup = CurrentProfile ? std::min<int>(CurrentProfile->Cup_Objetive, 2) : 0;
  Add_ContentGraphic_root(kCupPictures[cup]);
  Setup_TextTile("Objetive_Reached");
  Setup_Text("NextObjetive_Ask");
  LayoutDefault();
  InitMyAppearance();
  if (auto pointer = T_mousePointer::Me()) {
    pointer->RestricedUse = 0;
    // Each of the window's buttons is added to the pointer's permitted list.
    for (const BotonPtr& b : MyButtons) pointer->AddPermitted(b);
  }
}

void T_Ventana_Choose_Objective::deleteMe_Extra() {
  // This runs however the window closes, so the objective always matches the colour stored at that
  // moment.
  if (CurrentProfile) CurrentProfile->Calc_NextObjective();
  // Continue is set unusable after the window opens, at the total row of the end-of-level count,
  // and becomes usable again here.
  if (auto c = T_Boton_Terminar_Nivel::Me()) c->Usable = 1;
  if (auto pointer = T_mousePointer::Me()) {
    // The key window can open right after this one; while it is open the pointer stays restricted.
    if (!OpenKeyMessage.expired()) {
      // The key message keeps the pointer; only this window's buttons leave
      // the permitted list.
      for (const BotonPtr& b : MyButtons) pointer->RemovePermitted(b.get());
    } else {
      pointer->Unrestrict();
    }
  }
  // The record is cleared only if it still points at this window, so closing an older window
  // cannot forget a newer one.
  if (open_window.lock().get() == this) open_window.reset();
}

// ---- choice buttons ----------------------------------------------------------------

unsigned char T_VentanaButton_NextObj::WhenReleased() {
  // Without a profile nothing is stored, and the button only does the default release.
  if (CurrentProfile) {
    T_profile& p = *CurrentProfile;
    p.Cup_Objetive = Cup;
    // The file then holds the new objective with its colour: a game that
    // ends before the next save does not restart with a spent objective.
    p.Calc_NextObjective();
    p.SaveMe();
    Trace("Next cup objective: " +
          std::string(Cup == 0   ? "bronze"
                      : Cup == 1 ? "silver"
                                 : "gold") +
          ", " + std::to_string(p.NextObjective) + " points");
  }
  // The default release of the window button runs after the profile has been saved.
  return T_VentanaButton_Default::WhenReleased();
}

std::shared_ptr<T_VentanaButton_NextObj_Bronze> T_VentanaButton_NextObj_Bronze::CreateNObj_Bronze(
    float x, float y, const std::shared_ptr<T_ventanaSimple>& window) {
  // The cup numbers 0, 1 and 2 match the indices of kCupPictures; the last argument is the
  // caption's text key.
  return Make<T_VentanaButton_NextObj_Bronze>(x, y, window, 0, "Bronze");
}

std::shared_ptr<T_VentanaButton_NextObj_plata> T_VentanaButton_NextObj_plata::CreateNObj_plata(
    float x, float y, const std::shared_ptr<T_ventanaSimple>& window) {
  return Make<T_VentanaButton_NextObj_plata>(x, y, window, 1, "Silver");
}

std::shared_ptr<T_VentanaButton_NextObj_Oro> T_VentanaButton_NextObj_Oro::CreateNObj_Oro(
    float x, float y, const std::shared_ptr<T_ventanaSimple>& window) {
  return Make<T_VentanaButton_NextObj_Oro>(x, y, window, 2, "Gold");
}

// ---- wiring ----------------------------------------------------------------------

void OpenCupWonWindow() {
  // Without a profile no window and no counters appear.
  if (!CurrentProfile) return;
  // At most one cup window is open: a previous one is deleted first.
  if (auto open = T_Ventana_Choose_Objective::Current()) open->DeleteMe();
  T_profile& p = *CurrentProfile;
  // Until another colour is chosen the player plays on for the same one; a
  // game left while the window is open must not keep a spent objective.
  p.Calc_NextObjective();
  Trace("Cup won: " + std::to_string(p.Arr_Cups_Won[0]) + " bronze, " +
        std::to_string(p.Arr_Cups_Won[1]) + " silver, " + std::to_string(p.Arr_Cups_Won[2]) +
        " gold");
  auto w = T_Ventana_Choose_Objective::createChObj(kW / 2, kH / 2);
  // Counters already gone are skipped, because only weak references are kept.
  for (const auto& shown : counters_shown) {
    if (auto c = shown.lock()) c->DeleteMe();
  }
  // The three counters stand 110 apart around the screen centre, at y = 30, each showing that
  // colour's count of won cups.
  w->CupCounters = {T_CopaGrafico::CreateMe(kW / 2 - 110, 30, "Bronze", p.Arr_Cups_Won[0]),
                    T_CopaGrafico::CreateMe(kW / 2, 30, "Plata", p.Arr_Cups_Won[1]),
                    T_CopaGrafico::CreateMe(kW / 2 + 110, 30, "Oro", p.Arr_Cups_Won[2])};
  // Weak copies outlive the window, so the next won cup can still remove these counters after the
  // window has closed.
  counters_shown.assign(w->CupCounters.begin(), w->CupCounters.end());
}

// This is empty when no cup window is open.
std::vector<ObjetoPtr> CupWindowButtons() {
  std::vector<ObjetoPtr> buttons;
  if (auto w = T_Ventana_Choose_Objective::Current()) {
    for (const BotonPtr& b : w->MyButtons) buttons.push_back(b);
  }
  return buttons;
}

namespace {

// The face list holder is created on first use, so both callers below always have one.
std::shared_ptr<T_AchievementBackground> FaceListHolder() {
  auto faces = T_AchievementBackground::Me();
  return faces ? faces : T_AchievementBackground::Createme();
}

}  // namespace

void PrepareLevelFaces() {
  // This empties the faces of the previous level before the new one is built.
  FaceListHolder()->ListaCaras().clear();
}

void PasteLevelFacesIntoMosaic() {
  FaceListHolder()->Update_AchievementBackground();
}

void InstallAchievements() {
  // The key message reaches the cup window's buttons only through this hook.
  OpenChooseObjectiveButtons = CupWindowButtons;
}

void ResetAchievements() {
  // The mosaic background is forgotten along with both weak records.
  open_window.reset();
  counters_shown.clear();
  ForgetAchievementBackground();
}
