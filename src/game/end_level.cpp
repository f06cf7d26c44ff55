/*
 * Runs the end-of-level screen, a black overlay that counts the level's statistics and bonuses row
 * by row with a rolling-digit effect. It then applies the result to the profile, sends the total
 * through a hook and offers Continue and Replay. createme resolves the level's report once;
 * Update_Me then drives four timers. The delay calls Init, which activates the sequence timer;
 * that timer builds the text boxes and starts the roll, and every kRollFrames roll ticks
 * Check_FX_NumberRoll_TextTurn settles one box and starts a pause. The total row opens the cup and
 * key windows, and the new-score row ends the sequence. The flags applied_ and sent_ make applying
 * and sending happen at most once, whether that comes from the count or from CompleteLevelResult.
 */
#include "game/end_level.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/debug_log.h"
#include "core/random.h"
#include "core/timer.h"
#include "game/achievements.h"
#include "game/gameplay.h"
#include "game/level.h"
#include "game/replay_recorder.h"
#include "locale/locale.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "profile/profile.h"
#include "render/mouse_pointer.h"
#include "ui/window.h"

// Named hooks that later layers fill in. Every caller here checks a hook before calling it, so an
// empty hook is skipped.
Hook<void(int total)> SendLevelTotal("end of level: the total to the highscores");
Hook<void()> T_EnlacesPantallaFin::AlCrear("end of level: the screen made (tutorial)");
Hook<void()> T_EnlacesPantallaFin::AlTerminar("end of level: the count done (tutorial)");
Hook<bool()> T_EnlacesPantallaFin::ContinuarRetenido("end of level: the tutorial holds Continue");
Hook<void()> WatchLastReplay("end of level: the Replay button");

namespace {

// A trace line on standard output and in the debug log.
void Trace(const std::string& text) {
  std::printf("%s\n", text.c_str());
  T_DebugLog::NewPrint(text);
}

// The fixed screen size this file places everything on: 800 by 600.
constexpr int kW = 800, kH = 600;
// The number of random-digit ticks shown for each number before its real value settles.
constexpr int kRollFrames = 15;

// Held weakly, so Me() returns nullptr once the screen is gone.
std::weak_ptr<T_PantallaEndLevel> current_screen;

void Sfx(const char* id) {
  LevelSfx(id);
}

// align is passed straight to MyAlignment; the position and scale are set before
// StoreOldProperties.
TextBoxPtr StatsBox(float x, float y, const std::string& text, int align, float scale) {
  TextBoxPtr b = T_TextBox_EndOfLevelStats::createme(x, y);
  b->MyTexto = text;
  b->MyAlignment = align;
  b->NewEscala(scale);
  b->StoreOldProperties();
  return b;
}

// The card the counted numbers stand on. The darkened level still shows the
// persons and the market through it, but the statistics column lies right
// over the faces, so the text needs a calmer ground than the overlay alone
// gives. It fades in over a third of a second when the numbers appear.
class T_PanelEndLevel : public T_Objeto {
 public:
  static std::shared_ptr<T_PanelEndLevel> createme(float left, float top, float right,
                                                   float bottom) {
    auto p = std::make_shared<T_PanelEndLevel>();
    p->left_ = left;
    p->top_ = top;
    p->right_ = right;
    p->bottom_ = bottom;
    // The fade is measured from the moment the panel is created.
    p->start_ = platform::MilliSecs();
    p->SetOnCreationProps((left + right) / 2, (top + bottom) / 2, p);
    return p;
  }
  void DrawMe() override {
    namespace gfx = platform::gfx;
    const int elapsed = platform::MilliSecs() - start_;
    // Example: 165 ms after creation shown is 0.5, which gives a ground alpha of 0.31 and a rule
    // alpha of 0.375; from 330 ms on it stays at 1.
    const float shown = std::clamp(static_cast<float>(elapsed) / kFadeMs, 0.0f, 1.0f);
    const float w = right_ - left_, h = bottom_ - top_;
    gfx::SetRotation(0);
    gfx::SetScale(1, 1);
    gfx::SetBlend(platform::kBlendAlpha);
    // Deep sepia ground, then a brass rule one pixel inside its edge.
    gfx::SetColor(40, 27, 14);
    gfx::SetAlpha(0.62f * shown);
    gfx::DrawRect(left_, top_, w, h);
    gfx::SetColor(212, 171, 72);
    gfx::SetAlpha(0.75f * shown);
    // The horizontal rules are 2 pixels thick, 3 pixels inside the edge; the side rules run from
    // top + 5 to bottom - 5, so the four rules never overlap.
    gfx::DrawRect(left_ + 3, top_ + 3, w - 6, 2);
    gfx::DrawRect(left_ + 3, bottom_ - 5, w - 6, 2);
    gfx::DrawRect(left_ + 3, top_ + 5, 2, h - 10);
    gfx::DrawRect(right_ - 5, top_ + 5, 2, h - 10);
    // White and full alpha are restored so that whatever is drawn next is not tinted.
    gfx::SetColor(255, 255, 255);
    gfx::SetAlpha(1);
  }

 private:
  static constexpr float kFadeMs = 330;
  float left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  int start_ = 0;
};

}  // namespace

// ---- Streak arrow ----------------------------------------------------------

std::shared_ptr<T_RachaIndicator> T_RachaIndicator::createme(float x, float y) {
  auto r = std::make_shared<T_RachaIndicator>();
  r->SpriteLoad("racharrow0.png");
  r->SetOnCreationProps(x, y, r);
  r->NewEscala(0.8f);
  r->StoreOldProperties();
  r->Init();
  return r;
}

void T_RachaIndicator::Init() {
  const int w = My_Imagen ? My_Imagen->Width() : 0;
  const int h = My_Imagen ? My_Imagen->Height() : 0;
  // The streak counter goes 5 pixels beyond the arrow's right half-width, and the difference sits
  // near the arrow's lower edge; the sizes are integer halves of the picture's width and height.
  RachaCounter = StatsBox(X + static_cast<float>(w / 2 + 5), y, "", -1, 0.75f);
  PointsDiference = StatsBox(X, y + static_cast<float>(h / 2 - 7), "", 0, 0.75f);
}

void T_RachaIndicator::SetRachaInfo(int difference, int counter) {
  // A difference of zero removes the arrow itself; RowStreak detects this through InObjectList.
  if (difference == 0) {
    DeleteMe();
    return;
  }
  RachaCounter->MyTexto = std::to_string(counter);
  RachaCounter->MyAlignment = 1;
  RachaCounter->NewCoords(RachaCounter->X + 3, RachaCounter->y);
  PointsDiference->MyTexto = std::to_string(difference);
  PointsDiference->MyAlignment = 0;
  // The handle is centred and then reset to zero, and the box moves down by the returned
  // half-height, so the text keeps its visual place.
  const float half = PointsDiference->CenterTextHandle_Y(0);
  PointsDiference->ChangeHandle(0, 0);
  PointsDiference->NewCoords(PointsDiference->X, PointsDiference->y + half);
  RachaCounter->StoreOldProperties();
  PointsDiference->StoreOldProperties();
}

void T_RachaIndicator::DeleteMe() {
  // Both text boxes are separate objects and are removed along with the arrow.
  if (RachaCounter) RachaCounter->Clearme();
  if (PointsDiference) PointsDiference->Clearme();
  RachaCounter.reset();
  PointsDiference.reset();
  T_Objeto::DeleteMe();
}

// ---- The screen ------------------------------------------------------------

T_PantallaEndLevel::T_PantallaEndLevel() : animaciones(T_AnimationManager::createMe(this)) {}

std::shared_ptr<T_PantallaEndLevel> T_PantallaEndLevel::Me() {
  return current_screen.lock();
}

void T_PantallaEndLevel::Forget() {
  current_screen.reset();
}

std::shared_ptr<T_PantallaEndLevel> T_PantallaEndLevel::createme(int delay) {
  auto s = std::make_shared<T_PantallaEndLevel>();
  // Recorded before anything else, so Me() and CompleteLevelResult find the screen from the moment
  // it exists.
  current_screen = s;
  // Update_Me first waits on delaytimer; the other three timers are turned on only by Init and
  // Update_Me.
  s->delaytimer = T_Timer::CreateMe(delay, 1);
  s->Start_Sequences_Timer = T_Timer::CreateMe(1300, 0);
  s->FX_NumberRoll_Timer = T_Timer::CreateMe(40, 0);
  s->FX_NumberRoll_Timer_waitTweenTimer = T_Timer::CreateMe(300, 0);
  // A black screen preloaded by the level is reused if there is one; otherwise the picture is
  // loaded.
  if (NivelActual && NivelActual->Preloaded_BlckScreen) {
    s->SpriteChange(NivelActual->Preloaded_BlckScreen);
  } else {
    s->SpriteLoad("blackscreen.png");
  }
  s->X = kW / 2;
  s->y = kH / 2;
  s->NewAlpha(0);
  s->NewBlendmode(3);
  s->SetOnCreationProps(kW / 2, kH / 2, s);
  // The level is over and its time bonus frozen: its report is final.
  if (NivelActual && CurrentProfile) {
    s->report_ = ResolveLevelEnd(TallyOf(*NivelActual), *CurrentProfile);
    s->has_report_ = true;
    ReplayLevelEnded(s->report_.total);
  }
  if (T_EnlacesPantallaFin::AlCrear) T_EnlacesPantallaFin::AlCrear();
  Trace("End-of-level screen in " + std::to_string(delay) + " ms");
  return s;
}

void T_PantallaEndLevel::DeleteMe() {
  // Everything built for the screen, such as texts, the panel, arrows and Replay, is deleted with
  // it.
  for (const ObjetoPtr& o : owned_) o->DeleteMe();
  owned_.clear();
  T_Objeto::DeleteMe();
}

void T_PantallaEndLevel::Update_Me() {
  animaciones->Update();
  // Deactivated right away, so Init runs once.
  if (delaytimer->HasTicked()) {
    Init();
    delaytimer->DeActivate();
  }
  if (Start_Sequences_Timer->HasTicked()) {
    SequenceStarted = 1;
    FX_NumberRoll_Timer->Activate();
    Start_Sequences_Timer->DeActivate();
    Create_Stats_TextBox();
  }
  // Until the sequence starts, nothing rolls and check_Keys is not reached, so Enter is ignored
  // during the delay.
  if (SequenceStarted == 0) return;
  if (FX_NumberRoll_Timer->HasTicked()) {
    FX_NumberRoll_counter += 1;
    Do_FX_NumberRoll();
    if (FX_NumberRoll_counter == kRollFrames) {
      FX_NumberRoll_counter = 0;
      FX_NumberRoll_Timer->DeActivate();
      // The pause is activated before the box settles, so that settling the new-score row can
      // switch it off again.
      FX_NumberRoll_Timer_waitTweenTimer->Activate();
      Check_FX_NumberRoll_TextTurn();
    }
  }
  // After the pause the roll resumes on the next box that the settling selected.
  if (FX_NumberRoll_Timer_waitTweenTimer->HasTicked()) {
    FX_NumberRoll_Timer->Activate();
    FX_NumberRoll_Timer_waitTweenTimer->DeActivate();
  }
  check_Keys();
}

void T_PantallaEndLevel::Init() {
  auto a = animaciones->NewAnimation("Quiet", static_cast<int>(X), static_cast<int>(y),
                                     static_cast<int>(X), static_cast<int>(y), AnimTime0);
  if (a) a->SetAlphaBlinkTrails(0.45f, 100, "biasboth");
  Start_Sequences_Timer->Activate();
}

void T_PantallaEndLevel::check_Keys() {
  if (SequenceFinished == 0 && platform::input::KeyDown(platform::input::Key::Enter)) {
    FinishSequence();
  }
}

void T_PantallaEndLevel::FinishSequence() {
  // This can run only once; later calls return at once.
  if (SequenceFinished) return;
  // The boxes are built here in case the sequence timer has not fired yet.
  if (numbers_.empty()) Create_Stats_TextBox();
  SequenceStarted = 1;
  // Every remaining box is settled at once. The loop stops when a call does not advance paso_,
  // which happens when there is no report.
  while (FX_NumberRoll_TextoBoxAffected) {
    const int before = paso_;
    Check_FX_NumberRoll_TextTurn();
    if (paso_ == before) break;  // no level to read the numbers from
  }
  Start_Sequences_Timer->DeActivate();
  FX_NumberRoll_Timer->DeActivate();
  FX_NumberRoll_Timer_waitTweenTimer->DeActivate();
  FX_NumberRoll_counter = 0;
  SequenceFinished = 1;
}

void T_PantallaEndLevel::Create_Stats_TextBox() {
  // The boxes are built once; FinishSequence and the sequence timer may both call this.
  if (!numbers_.empty()) return;
  const float L = Text_coords_FromScreenLeft, P = Text_Coords_TexToText;
  const float T = Text_coords_FromTop, R = Text_coords_StartRightColumn;
  const float Q = Text_Coords_TexToText_col2;
  const float rs = RightColumnScaleofText;
  auto own = [this](const TextBoxPtr& b) {
    owned_.push_back(b);
    return b;
  };
  // The labels are looked up in the current locale.
  auto g = [](const char* key) { return TLocale::getText(key); };

  // The card goes in first, so every text of the screen lies on it.
  owned_.push_back(T_PanelEndLevel::createme(L - 30, T - 78, kW - 12, kH - 104));

  // Left labels.
  TextBoxPtr* left[] = {&Textbox_Turnos,
                        &Textbox_PiezasCompradas,
                        &Textbox_PiezasVendidas,
                        &Textbox_DineroGastado,
                        &Textbox_DineroGanado,
                        &Textbox_NecesidadesenTotal,
                        &Textbox_MatchesEntotal,
                        &Textbox_MatchesqueSuperaronelMaximo,
                        &Textbox_PiezasUsadasenTotal,
                        &Textbox_PuntosPenalizadosenTotal};
  const char* leftKeys[] = {"Turns", "PartsBought", "PartsSold",    "MoneySpent", "MoneyEarned",
                            "Needs", "Matches",     "ExtraMatches", "PartsUsed",  "PenaltyPoints"};
  // The left rows lie P apart, so row r is at T + P * r.
  for (int r = 0; r < 10; ++r) *left[r] = own(StatsBox(L, T + P * r, g(leftKeys[r]), -1, 0.75f));

  // Right labels.
  TextBoxPtr* right[] = {&Textbox_EficienciaSatisfaccion,
                         &TextBox_DiplomacyBonus,
                         &TextBox_MerchantBonus,
                         &TextBox_TimeBonus,
                         &TextBox_BonusTotal,
                         &TextBox_ScoreplusBonus};
  const char* rightKeys[] = {"Inventor", "Diplomat", "Merchant", "TimeBonus", "Total", "YourScore"};
  // The total and the score lie a further 0.2 row lower, which sets them apart from the bonuses;
  // the total, row 4, is drawn at scale 1.5.
  const float rows[] = {0, 1, 2, 3, 4.2f, 5.2f};
  for (int r = 0; r < 6; ++r) {
    *right[r] = own(StatsBox(R, T + Q * rows[r], g(rightKeys[r]), -1, r == 4 ? 1.5f : rs));
  }

  TexTBox_ForNextCategory = own(StatsBox(kW / 2, kH - 200, "", 0, 1.4f));
  // This stays hidden until ShowCategoriesInfo fills it in.
  TexTBox_ForNextCategory->HasAppearance = 0;
  // The category's own text is appended to this label later by ShowCategoriesInfo.
  TexTBox_ActualCategory = own(StatsBox(kW / 2, kH - 150, LabelText(g("ActualCategory")), 0, 1.4f));

  // Left numbers.
  TextBoxPtr* leftN[] = {&Textbox_Turnos_numb,
                         &Textbox_PiezasCompradas_numb,
                         &Textbox_PiezasVendidas_numb,
                         &Textbox_DineroGastado_numb,
                         &Textbox_DineroGanado_numb,
                         &Textbox_NecesidadesenTotal_numb,
                         &Textbox_MatchesEntotal_numb,
                         &Textbox_MatchesqueSuperaronelMaximo_numb,
                         &Textbox_PiezasUsadasenTotal_numb,
                         &Textbox_PuntosPenalizadosenTotal_numb};
  // The numbers start as "0000", right of their labels. numbers_ gets the 10 left numbers and then
  // the 6 right ones, and Check_FX_NumberRoll_TextTurn reads the position of a box in numbers_ as
  // its T_EndLevelRow.
  for (int r = 0; r < 10; ++r) {
    *leftN[r] = own(StatsBox(L + 250, T + P * r, "0000", 1, 0.75f));
    numbers_.push_back(*leftN[r]);
  }
  // Right numbers.
  TextBoxPtr* rightN[] = {&Textbox_EficienciaSatisfaccion_numb,
                          &TextBox_DiplomacyBonus_numb,
                          &TextBox_MerchantBonus_numb,
                          &TextBox_TimeBonus_numb,
                          &TextBox_BonusTotal_numb,
                          &TextBox_ScoreplusBonus_numb};
  for (int r = 0; r < 6; ++r) {
    *rightN[r] = own(StatsBox(R + 300, T + Q * rows[r], "0000", 1, r == 4 ? 1.5f : rs));
    numbers_.push_back(*rightN[r]);
  }
  // The total's number is centred vertically and moved 10 pixels down to sit beside its larger
  // label.
  TextBox_BonusTotal_numb->CenterTextHandle_Y(1);
  TextBox_BonusTotal_numb->NewCoords(TextBox_BonusTotal_numb->X, TextBox_BonusTotal_numb->y + 10);
  TextBox_BonusTotal_numb->StoreOldProperties();
  // Until its row settles, the score box shows the score from before the level.
  TextBox_ScoreplusBonus_numb->MyTexto = std::to_string(report_.scoreBefore);

  Textbox_StatsTitle = own(StatsBox(L + 250 / 2, T - 50, g("Statistics"), 0, 1.2f));
  Textbox_BonusesTitle = own(StatsBox(R + 300 / 2, T - 50, g("Bonuses"), 0, 1.2f));

  paso_ = 0;
  // The roll starts on the first number.
  FX_NumberRoll_TextoBoxAffected = numbers_.front();
}

void T_PantallaEndLevel::Do_FX_NumberRoll() {
  if (!FX_NumberRoll_TextoBoxAffected) return;
  std::string digits;
  // Each tick shows four random digits and plays the counter sound.
  for (int i = 0; i < 4; ++i) digits += static_cast<char>('0' + Rand(0, 9));
  FX_NumberRoll_TextoBoxAffected->MyTexto = digits;
  Sfx("Contador");
}

void T_PantallaEndLevel::RowStreak(const TextBoxPtr& number, const T_StreakShown& streak) {
  if (!streak.counted) return;  // a new difficulty shows no arrows
  auto ind = T_RachaIndicator::createme(number->X + 40, number->y);
  ind->SetRachaInfo(streak.difference, streak.counter);
  // An arrow that removed itself, because the difference was zero, is not kept.
  if (!ind->InObjectList()) return;  // no change: the indicator removed itself
  owned_.push_back(ind);
  owned_.push_back(ind->RachaCounter);
  owned_.push_back(ind->PointsDiference);
  // When better is zero the arrow is turned 180 degrees.
  if (streak.better == 0) {
    ind->NewAngulo(180);
    ind->StoreOldProperties();
  }
}

void T_PantallaEndLevel::ApplyResult() {
  // applied_ makes the profile get the level at most once, whichever of the total row, the
  // new-score row or CompleteLevelResult comes first.
  if (applied_ || !has_report_ || !CurrentProfile) return;
  applied_ = true;
  ApplyLevelEnd(*CurrentProfile, report_);
}

void T_PantallaEndLevel::SendTotal() {
  // sent_ makes the total go out at most once.
  if (sent_ || !has_report_) return;
  sent_ = true;
  // The total goes to the table of the player's category after the level.
  if (SendLevelTotal) SendLevelTotal(report_.total);
}

void CompleteLevelResult() {
  auto screen = T_PantallaEndLevel::Me();
  // Only a screen whose report exists but has not been applied is completed; ExitHook in the
  // wiring calls this when the program ends.
  if (!screen || !screen->HasReport() || screen->ResultApplied()) return;
  screen->ApplyResult();
  Trace("Level finished during its count: bonus total " + std::to_string(screen->Report().total) +
        ", score " + std::to_string(screen->Report().after.Player_Score));
  // The total waits in the data folder for the online rankings like any
  // other level's, and is sent at the next start if not before.
  screen->SendTotal();
}

void T_PantallaEndLevel::Check_FX_NumberRoll_TextTurn() {
  if (!FX_NumberRoll_TextoBoxAffected || !has_report_) return;
  const TextBoxPtr box = FX_NumberRoll_TextoBoxAffected;
  // paso_ advances and the next box is chosen before this box settles, so the roll's target is
  // already set when this returns.
  const int step = paso_++;
  FX_NumberRoll_TextoBoxAffected =
      paso_ < static_cast<int>(numbers_.size()) ? numbers_[static_cast<size_t>(paso_)] : nullptr;
  // A step past the report's rows still advances, but changes no text.
  if (step < 0 || step >= kEndLevelRows) return;
  const auto row = static_cast<T_EndLevelRow>(step);
  const int value = report_.Value(row);
  box->MyTexto = std::to_string(value);
  // The bonus rows up to the time bonus are summed for the trace at the new-score row.
  if (row >= kFirstBonusRow && row <= kRowTimeBonus) sumadebonustotal += value;
  // Streak arrows are shown for the bonus rows up to and including the total.
  if (row >= kFirstBonusRow && row <= kRowTotal) RowStreak(box, report_.Streak(row));

  if (row == kRowTotal) {
    // The cup and key windows show the profile after the level and change
    // it further (a cup colour is chosen and saved): it gets the level first.
    if (report_.objectiveReached || report_.keyEarned) ApplyResult();
    CreateEndLevelButon();
    // A won cup asks for the next one; its window holds Continue until it
    // closes. Not in a replay: its cup was won in the game that recorded it.
    if (report_.objectiveReached && !ReplayPlaying()) {
      OpenCupWonWindow();
      // Continue stays unusable until the cup window's deleteMe_Extra makes it usable again.
      if (auto c = T_Boton_Terminar_Nivel::Me()) c->Usable = 0;
    }
    // The key window opens after the cup window, so when both are open the pointer is restricted
    // to the key window.
    KeyEarnedCheck();
  } else if (row == kRowNewScore) {
    // The new-score row ends the sequence: the result is applied, no further box rolls, and both
    // timers stop.
    ApplyResult();
    FX_NumberRoll_TextoBoxAffected.reset();
    FX_NumberRoll_Timer->DeActivate();
    FX_NumberRoll_Timer_waitTweenTimer->DeActivate();
    SequenceFinished = 1;
    if (NivelActual) NivelActual->UpdateText("Score", value);
    Trace("Level finished: bonus total " + std::to_string(sumadebonustotal) + ", score " +
          std::to_string(value));
    ShowCategoriesInfo();
    SendTotal();
    StartEndLevelTutorial();
  }
}

void T_PantallaEndLevel::StartEndLevelTutorial() {
  if (T_EnlacesPantallaFin::AlTerminar) T_EnlacesPantallaFin::AlTerminar();
}

void T_PantallaEndLevel::ShowCategoriesInfo() {
  // The category's text is added after the "ActualCategory" label set at creation.
  TexTBox_ActualCategory->MyTexto += TLocale::getText(report_.category);
  TexTBox_ForNextCategory->MyTexto =
      std::to_string(report_.missingForNextCategory) + " " + TLocale::getText("ForNextCategory");
  TexTBox_ForNextCategory->HasAppearance = 1;
}

void T_PantallaEndLevel::CreateEndLevelButon() {
  auto b = T_Boton_Terminar_Nivel::createmeEndLevel(kW / 2, kH - 60);
  if (auto holder = T_state_interface::Me()) {
    if (auto st = holder->myState.lock()) b->SetActualState(st);
  }
  // Replay beside it, for a level that was recorded and played without the
  // tutorial (which belongs to the player's own game).
  const bool tutorial = ReplayTutorialStep && ReplayTutorialStep() >= 0;
  if (WatchLastReplay && LastReplay() && !tutorial) {
    owned_.push_back(T_Boton_VerRepeticion::createme(kW / 2 + 175, kH - 60));
  }
  // This keeps the pointer drawn over the button that was just created.
  if (auto ptr = T_mousePointer::Me()) ptr->Pointer_Above_all();
}

void T_PantallaEndLevel::KeyEarnedCheck() {
  if (!report_.keyEarned) return;
  auto w = T_Ventana_Close::createMeClose(kW / 2, kH / 2);
  w->Add_ContentGraphic_root("key0.png");
  w->Setup_TextTile("KeyEarned");
  w->Setup_TextFromString(TLocale::getText("KeyConditions_1") + " <" +
                          std::to_string(report_.keyObjectiveCups) + "> " +
                          TLocale::getText("KeyConditions_2"));
  w->SetUp();
  // Recorded so that when the cup window closes it takes only its own buttons from the permitted
  // list, and the pointer stays restricted.
  OpenKeyMessage = w;
  if (auto ptr = T_mousePointer::Me()) {
    std::vector<ObjetoPtr> allowed;
    for (const BotonPtr& b : w->MyButtons) allowed.push_back(b);
    // The pointer is limited to the key window's buttons; the cup window's buttons become
    // reachable again through the OpenChooseObjectiveButtons hook.
    ptr->Restrict(allowed);
  }
}
