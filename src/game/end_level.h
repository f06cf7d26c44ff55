// The end-of-level screen: the level darkens, then sixteen numbers are
// counted out one after the other, each after a short roll of random digits:
// ten statistics of the level, the inventor, diplomat, merchant and time
// bonuses, their total and the player's new score, with the bonus streaks'
// arrows, the cup and key windows at the total and the player's category at
// the end. Enter shows every remaining number at once.
//
// The screen only plays the level's report (game/level_report.h), computed
// once when the screen is created. The player's profile receives that report
// whole, in one go: when the new score is shown, or earlier when the total
// opens the cup or key window (they show and change the profile), when the
// count is cut short, or when the game ends during the count. A profile is
// therefore always either before the level or after it, never in between.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/hook.h"
#include "game/level_report.h"
#include "render/animation.h"
#include "render/object.h"
#include "text/textbox.h"

class T_Timer;

// Hands the level's total bonus to the online highscores once the level's
// last number is shown (installed by them; nothing when unset).
extern Hook<void(int total)> SendLevelTotal;

// The Replay button: watches the level just played (its recorded replay),
// then goes on to the level selection. Installed by the replay viewer; the
// button is there only when it is installed and the level was recorded.
extern Hook<void()> WatchLastReplay;

// The game ends: a level whose end-of-level screen is still counting gives
// the player its whole result before the profile is saved, and hands its
// total to SendLevelTotal as the end of the count would have.
void CompleteLevelResult();

// What the tutorial asks of the screen: each is called when set.
struct T_EnlacesPantallaFin {
  // The screen was just created and entered the draw list (what the hook
  // puts on top then stays above its darkening).
  static Hook<void()> AlCrear;
  // The last number was shown and the category lines are up.
  static Hook<void()> AlTerminar;
  // Whether the tutorial holds the Continue button (it explains the screen):
  // the button then ignores the mouse, whatever made it usable.
  static Hook<bool()> ContinuarRetenido;
};

// A streak arrow beside a bonus number, with the streak counter and the
// change from the previous level.
class T_RachaIndicator : public T_Objeto {
 public:
  TextBoxPtr RachaCounter;
  TextBoxPtr PointsDiference;

  static std::shared_ptr<T_RachaIndicator> createme(float x, float y);
  void Init();
  // A difference of 0 removes the indicator and its texts.
  void SetRachaInfo(int difference, int counter);
  void DeleteMe() override;
};

class T_PantallaEndLevel : public T_Objeto {
 public:
  T_PantallaEndLevel();

  std::shared_ptr<T_Timer> delaytimer;
  std::unique_ptr<T_AnimationManager> animaciones;
  int AnimTime0 = 1300;
  std::shared_ptr<T_Timer> Start_Sequences_Timer;
  unsigned char SequenceStarted = 0;
  unsigned char SequenceFinished = 0;
  std::shared_ptr<T_Timer> FX_NumberRoll_Timer;
  int FX_NumberRoll_counter = 0;
  TextBoxPtr FX_NumberRoll_TextoBoxAffected;
  std::shared_ptr<T_Timer> FX_NumberRoll_Timer_waitTweenTimer;
  float Text_coords_FromScreenLeft = 70;
  float Text_Coords_TexToText = 30;
  float Text_coords_FromTop = 100;
  float Text_coords_StartRightColumn = 400;
  float RightColumnScaleofText = 1.0f;
  float Text_Coords_TexToText_col2 = 50;
  TextBoxPtr Textbox_StatsTitle, Textbox_BonusesTitle;
  TextBoxPtr Textbox_Turnos, Textbox_PiezasCompradas, Textbox_PiezasVendidas, Textbox_DineroGastado,
      Textbox_DineroGanado, Textbox_NecesidadesenTotal, Textbox_MatchesEntotal,
      Textbox_MatchesqueSuperaronelMaximo, Textbox_PiezasUsadasenTotal,
      Textbox_PuntosPenalizadosenTotal;
  TextBoxPtr Textbox_EficienciaSatisfaccion, TextBox_DiplomacyBonus, TextBox_MerchantBonus,
      TextBox_TimeBonus, TextBox_BonusTotal;
  TextBoxPtr Textbox_Turnos_numb, Textbox_PiezasCompradas_numb, Textbox_PiezasVendidas_numb,
      Textbox_DineroGastado_numb, Textbox_DineroGanado_numb, Textbox_NecesidadesenTotal_numb,
      Textbox_MatchesEntotal_numb, Textbox_MatchesqueSuperaronelMaximo_numb,
      Textbox_PiezasUsadasenTotal_numb, Textbox_PuntosPenalizadosenTotal_numb;
  TextBoxPtr Textbox_EficienciaSatisfaccion_numb, TextBox_DiplomacyBonus_numb,
      TextBox_MerchantBonus_numb, TextBox_TimeBonus_numb, TextBox_BonusTotal_numb;
  TextBoxPtr TextBox_ScoreplusBonus, TextBox_ScoreplusBonus_numb;
  TextBoxPtr TexTBox_ActualCategory, TexTBox_ForNextCategory;
  // The bonuses shown so far (the total once its row is shown).
  int sumadebonustotal = 0;

  // The screen over the level; it starts `delay` ms later.
  static std::shared_ptr<T_PantallaEndLevel> createme(int delay);
  // The current end-of-level screen (nullptr when none is alive).
  static std::shared_ptr<T_PantallaEndLevel> Me();
  // The level's state is cleaned up: its screen goes with it, and nothing
  // completes its result afterwards (CompleteLevelResult at the program's
  // end), such as the end of a replay watched and closed.
  static void Forget();

  void Update_Me() override;
  void DeleteMe() override;
  // The fade-in, the counting timer, and the streaks restarted after a
  // change of difficulty.
  void Init();
  void check_Keys();
  void Create_Stats_TextBox();
  void Do_FX_NumberRoll();
  // Reveals the current number, applies its effects, moves to the next one.
  void Check_FX_NumberRoll_TextTurn();
  // Runs every step not yet run, in order; the sequence is then finished.
  void FinishSequence();
  void ShowCategoriesInfo();
  void StartEndLevelTutorial();
  void CreateEndLevelButon();
  void KeyEarnedCheck();

  // The number boxes in counting order (empty before the counting starts).
  const std::vector<TextBoxPtr>& NumberBoxes() const { return numbers_; }
  // How many of the sixteen steps have run.
  int StepsDone() const { return paso_; }
  // The level's report the screen plays (empty without a level).
  const T_EndLevelReport& Report() const { return report_; }
  bool HasReport() const { return has_report_; }
  // Whether the player's profile has received the report.
  bool ResultApplied() const { return applied_; }
  // The profile receives the report now, whole, if it has not yet.
  void ApplyResult();
  // The level's total goes to the online highscores, once.
  void SendTotal();

 private:
  void RowStreak(const TextBoxPtr& number, const T_StreakShown& streak);
  T_EndLevelReport report_;
  bool has_report_ = false;
  bool applied_ = false;
  bool sent_ = false;
  std::vector<TextBoxPtr> numbers_;
  std::vector<ObjetoPtr> owned_;
  int paso_ = 0;
};
