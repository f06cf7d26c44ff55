// The end-of-level screen: the bonus formulas with their single-precision
// roundings, the sixteen numbers counted out on the virtual clock with what
// each adds to the profile, Enter finishing the count with the same totals,
// and the streak arrows.
#include "game/end_level.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/fixed_step.h"
#include "app/scenes.h"
#include "app/startup.h"
#include "core/random.h"
#include "core/timer.h"
#include "faces/cara.h"
#include "frontend/game_reset.h"
#include "game/achievements.h"
#include "game/events.h"
#include "game/gameplay.h"
#include "game/level.h"
#include "game/replay_recorder.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "play_fixture.h"
#include "profile/profile.h"
#include "render/mouse_pointer.h"
#include "ui/window.h"

namespace {

TEST(BonusFormulas, RoundingsAndLimits) {
  struct Case {
    const char* what;
    int got, want;
  };
  const Case cases[] = {
      // 27 × single(21 / 9) = 62.99999…: 62, not 63.
      {"inventor rounding", BonusInventor(9, 21, 9, 49), 62},
      {"inventor without matches", BonusInventor(0, 21, 9, 49), 0},
      {"inventor with no parts used", BonusInventor(3, 21, 0, 49), 0},
      // 32 × 2.0999999…
      {"diplomat without penalties", BonusDiplomat(32, 0, 1, 73), 67},
      // 40 / 4 × 2.0999999… = 20.9999996: 20, not 21.
      {"diplomat rounding", BonusDiplomat(40, 3, 2, 49), 20},
      {"diplomat without envy", BonusDiplomat(40, 0, 0, 49), 0},
      {"diplomat below one", BonusDiplomat(1, 4, 1, 49), 0},
      {"merchant", BonusMerchant(30, 20, 73), 20},
      {"merchant at a loss", BonusMerchant(20, 30, 73), 0},
      {"merchant even", BonusMerchant(20, 20, 200), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

class EndLevelTest : public PlayScreenTest {
 protected:
  void SetUp() override { StartScreen("endlevel", 99); }
  void TearDown() override {
    platform::input::Reset();
    EndScreen();
  }

  struct Level {
    int turns = 4, bought = 6, sold = 1, spent = 20, earned = 30, needs = 9, matches = 9, extra = 1,
        used = 9, penalties = 3, toFull = 21, difficulty = 49, envy = 1, timeBonus = 15;
  };

  // A level whose counters are `l`, ended: the screen created as the
  // end-of-level event creates it.
  void EndLevel(const Level& l) {
    StateManager->ChangeState(CreateGamePlayState(3, 3, 1));
    T_Nivel& n = *NivelActual;
    n.TurnosUsados = l.turns, n.PiezasCompradas = l.bought, n.PiezasVendidas = l.sold;
    n.DineroGastado = l.spent, n.DineroGanado = l.earned, n.NecesidadesenTotal = l.needs;
    n.MatchesEntotal = l.matches, n.MatchesqueSuperaronelMaximo = l.extra;
    n.PiezasUsadasenTotal = l.used, n.PuntosPenalizadosenTotal = l.penalties;
    n.PuntosParaFelMax = l.toFull, n.Dificultad = l.difficulty, n.RankingPorPersona = l.envy;
    n.StopBonusTimer();
    n.Puntos_TimeBonus = l.timeBonus;
    screen_ = T_PantallaEndLevel::createme(1000);
    created_ = platform::MilliSecs();
  }
  void LeaveLevel() {
    StateManager->GetActiveState()->Cleanup();
    screen_.reset();
  }
  static void Step() {
    platform::AdvanceClock(5);
    StateManager->Update_Me();
  }
  static void ClickOn(const T_Objeto& b) {
    platform::input::OnMouseMoveLogical(b.X, b.y);
    Step();
    platform::input::OnMouseButton(1, true);
    for (int i = 0; i < 4; ++i) Step();
    platform::input::OnMouseButton(1, false);
    Step();
  }
  // The cup windows open now.
  static int CupWindows() {
    int n = 0;
    ObjectList.ForEach([&n](const ObjetoPtr& o) {
      n += dynamic_cast<T_Ventana_Choose_Objective*>(o.get()) ? 1 : 0;
    });
    return n;
  }
  void RunUntil(int msAfterCreation) {
    while (platform::MilliSecs() < created_ + msAfterCreation) Step();
  }
  std::vector<std::string> Numbers() const {
    std::vector<std::string> v;
    for (const TextBoxPtr& b : screen_->NumberBoxes()) v.push_back(b->MyTexto);
    return v;
  }

  std::shared_ptr<T_PantallaEndLevel> screen_;
  int created_ = 0;
};

TEST_F(EndLevelTest, CountsTheSixteenNumbersAndCreditsTheTotal) {
  struct Case {
    const char* what;
    Level level;
    int inventor, diplomat, merchant;
  };
  Level noEnvyLoss;
  noEnvyLoss.envy = 0, noEnvyLoss.spent = 50, noEnvyLoss.earned = 10;
  const Case cases[] = {
      // 62 / 4 × 2.0999999 = 32.5; (30 − 20) × ceil(49 / 45).
      {"envy and a profit", Level{}, 62, 32, 20},
      {"no envy and a loss", noEnvyLoss, 62, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CurrentProfile->Player_Score = 1000;
    CurrentProfile->int_PiezasCompradas = 100;
    EndLevel(c.level);
    RunUntil(2250);
    EXPECT_TRUE(screen_->NumberBoxes().empty()) << "no numbers before the fade-in ends";
    // Each number rolls 15 frames of 40 ms and pauses 300 ms; the first
    // shows at about 2900 ms (timers tick on 5 ms steps, so a little later).
    RunUntil(2850);
    ASSERT_EQ(screen_->NumberBoxes().size(), 16u);
    EXPECT_EQ(screen_->StepsDone(), 0);
    RunUntil(3100);
    EXPECT_EQ(screen_->StepsDone(), 1);
    EXPECT_EQ(screen_->NumberBoxes()[0]->MyTexto, "4");
    while (screen_->StepsDone() < 14) Step();
    EXPECT_FALSE(T_Boton_Terminar_Nivel::Me()) << "Continue comes with the total";
    while (screen_->StepsDone() < 15) Step();
    EXPECT_TRUE(T_Boton_Terminar_Nivel::Me());
    EXPECT_EQ(CurrentProfile->Player_Score, 1000) << "the score is credited last";
    RunUntil(20000);
    ASSERT_EQ(screen_->SequenceFinished, 1);
    const int total = c.inventor + c.diplomat + c.merchant + c.level.timeBonus;
    const std::vector<std::string> want = {"4",
                                           "6",
                                           "1",
                                           std::to_string(c.level.spent),
                                           std::to_string(c.level.earned),
                                           "9",
                                           "9",
                                           "1",
                                           "9",
                                           "3",
                                           std::to_string(c.inventor),
                                           std::to_string(c.diplomat),
                                           std::to_string(c.merchant),
                                           "15",
                                           std::to_string(total),
                                           std::to_string(1000 + total)};
    EXPECT_EQ(Numbers(), want);
    EXPECT_EQ(CurrentProfile->Player_Score, 1000 + total);
    EXPECT_EQ(CurrentProfile->int_PiezasCompradas, 106);
    EXPECT_EQ(CurrentProfile->int_DiplomacyBonus, c.diplomat);
    EXPECT_EQ(CurrentProfile->int_MerchantBonus, c.merchant);
    EXPECT_EQ(CurrentProfile->MostPoints_Bonus, total);
    EXPECT_EQ(CurrentProfile->int_Last_Dificulty, 49);
    EXPECT_NE(screen_->TexTBox_ActualCategory->MyTexto.find(CurrentProfile->Str_MyCategoria),
              std::string::npos);
    EXPECT_EQ(screen_->TexTBox_ForNextCategory->HasAppearance, 1);
    LeaveLevel();
    T_profile::createme();
  }
}

TEST_F(EndLevelTest, EnterFinishesTheCountWithTheSameTotals) {
  struct Result {
    std::vector<std::string> numbers;
    int score, bought, inventor, matches, bonusAnterior;
  };
  auto play = [&](bool pressEnter) {
    T_profile::createme();
    CurrentProfile->Player_Score = 250;
    EndLevel(Level{});
    if (pressEnter) {
      while (screen_->StepsDone() < 4) Step();
      RunUntil(platform::MilliSecs() - created_ + 200);  // the fifth number rolls
      EXPECT_EQ(screen_->StepsDone(), 4);
      platform::input::OnKey(platform::input::Key::Enter, true);
      Step();
      platform::input::OnKey(platform::input::Key::Enter, false);
      EXPECT_EQ(screen_->SequenceFinished, 1);
    }
    RunUntil(20000);
    const T_profile& p = *CurrentProfile;
    Result r{Numbers(),
             p.Player_Score,
             p.int_PiezasCompradas,
             p.int_EficienciaSatisfaccion,
             p.int_MatchesEntotal,
             p.int_BonusTotal_Anterior};
    LeaveLevel();
    return r;
  };
  const Result normal = play(false);
  const Result quick = play(true);
  EXPECT_EQ(quick.numbers, normal.numbers);
  EXPECT_EQ(quick.score, normal.score);
  EXPECT_EQ(quick.score, 250 + 62 + 32 + 20 + 15);
  EXPECT_EQ(quick.bought, normal.bought);
  EXPECT_EQ(quick.inventor, normal.inventor);
  EXPECT_EQ(quick.matches, normal.matches);
  EXPECT_EQ(quick.bonusAnterior, normal.bonusAnterior);
}

TEST_F(EndLevelTest, CountersOfADamagedProfileStopAtTheLargestValue) {
  // An edited profile may hold any value: the lifetime counters and the
  // score saturate rather than overflow.
  T_profile& p = *CurrentProfile;
  constexpr int kMax = 2147483647;
  p.Player_Score = kMax;
  for (int* v :
       {&p.int_PiezasCompradas, &p.int_PiezasVendidas, &p.int_DineroGastado, &p.int_DineroGanado,
        &p.int_NecesidadesenTotal, &p.int_MatchesEntotal, &p.int_MatchesqueSuperaronelMaximo,
        &p.int_PiezasUsadasenTotal, &p.int_PuntosPenalizadosenTotal, &p.int_EficienciaSatisfaccion,
        &p.int_DiplomacyBonus, &p.int_MerchantBonus}) {
    *v = kMax;
  }
  EndLevel(Level{});
  RunUntil(20000);
  ASSERT_EQ(screen_->SequenceFinished, 1);
  EXPECT_EQ(p.Player_Score, kMax);
  EXPECT_EQ(p.int_PiezasCompradas, kMax);
  EXPECT_EQ(p.int_MatchesEntotal, kMax);
  EXPECT_EQ(p.int_MerchantBonus, kMax);
  LeaveLevel();
}

TEST_F(EndLevelTest, CupWindowHoldsContinueAndTheKeyMessageOpensAboveIt) {
  // The gold cup is the last one missing for a key; this level's total wins it.
  T_profile& p = *CurrentProfile;
  p.Arr_Cups_Won = {1, 1, 0};
  p.Cup_Objetive = 2;
  p.NextObjective = 10;
  p.byte_Key_ObjectiveCups = 1;
  EndLevel(Level{});
  RunUntil(20000);
  const std::shared_ptr<T_Objeto> cupWindow = T_Ventana_Choose_Objective::Current();
  ASSERT_TRUE(cupWindow) << "the won cup's window opens";
  EXPECT_EQ(CupWindows(), 1);
  EXPECT_EQ(p.Arr_Cups_Won[2], 1);
  EXPECT_EQ(p.PLayer_Keys, 1);
  EXPECT_EQ(p.byte_Key_ObjectiveCups, 2);
  auto cont = T_Boton_Terminar_Nivel::Me();
  ASSERT_TRUE(cont);
  EXPECT_EQ(cont->Usable, 0) << "the cup window holds Continue";
  auto key = OpenKeyMessage.lock();
  ASSERT_TRUE(key);
  // Drawing order: the key message lies above the cup window.
  int order = 0, cupAt = -1, keyAt = -1;
  ObjectList.ForEach([&](const ObjetoPtr& o) {
    if (o == cupWindow) cupAt = order;
    if (o == key) keyAt = order;
    ++order;
  });
  EXPECT_GT(keyAt, cupAt);
  EXPECT_GE(cupAt, 0);
  ASSERT_TRUE(key->MyText);
  EXPECT_NE(key->MyText->MyTexto.find("2"), std::string::npos) << key->MyText->MyTexto;
  // Only the key message's Close button can be clicked.
  ASSERT_FALSE(key->MyButtons.empty());
  auto ptr = T_mousePointer::Me();
  EXPECT_EQ(ptr->RestricedUse, 1);
  const BotonPtr close = key->MyButtons.front();
  ClickOn(*close);
  EXPECT_FALSE(OpenKeyMessage.lock()) << "Close closes the key message";
  EXPECT_EQ(cont->Usable, 0) << "still held by the cup window";
  LeaveLevel();
}

TEST_F(EndLevelTest, StreakArrowsOnlyAtTheSameDifficulty) {
  auto arrows = [] {
    int n = 0;
    ObjectList.ForEach(
        [&](const ObjetoPtr& o) { n += dynamic_cast<T_RachaIndicator*>(o.get()) ? 1 : 0; });
    return n;
  };
  // First level at this difficulty (the profile's last one differs).
  CurrentProfile->int_Racha_Counter_TimeBonus = 3;
  CurrentProfile->Byte_Racha_Buena_TimeBonus = 1;
  CurrentProfile->int_Racha_Counter_Inventorpts = 5;
  EndLevel(Level{});
  RunUntil(20000);
  EXPECT_EQ(arrows(), 0) << "a new difficulty shows no arrows";
  EXPECT_EQ(CurrentProfile->int_Racha_Counter_Inventorpts, 0);
  EXPECT_EQ(CurrentProfile->Byte_Racha_Buena_Inventorpts, 1);
  EXPECT_EQ(CurrentProfile->int_Racha_Counter_TimeBonus, 3) << "the time streak goes on";
  LeaveLevel();

  // The same difficulty again with the same inventor bonus and a better
  // merchant: no inventor arrow, a merchant arrow pointing up.
  Level better;
  better.earned = 40;
  EndLevel(better);
  RunUntil(20000);
  const T_profile& p = *CurrentProfile;
  EXPECT_EQ(p.Byte_Racha_Buena_Inventorpts, 0) << "no improvement";
  EXPECT_EQ(p.Byte_Racha_Buena_Merchantpts, 1);
  // Inventor, diplomat and time unchanged (removed at once); merchant and
  // total changed.
  EXPECT_EQ(arrows(), 2);
  ObjectList.ForEach([&](const ObjetoPtr& o) {
    auto* r = dynamic_cast<T_RachaIndicator*>(o.get());
    if (r && r->y == screen_->TextBox_MerchantBonus_numb->y) {
      EXPECT_EQ(r->Angulo, 0) << "an improvement points up";
      EXPECT_EQ(r->PointsDiference->MyTexto, "20");
    }
  });
  LeaveLevel();
}

TEST_F(EndLevelTest, TheCupWindowFindsTheWholeLevelInTheProfile) {
  // The cup window opens with the total, a number before the new score; a
  // colour chosen there saves the profile at once. The profile must already
  // hold the whole level then, score included, or the file would keep a
  // level without its total.
  T_profile& p = *CurrentProfile;
  p.MyFile_name = "1";
  p.Player_Score = 700;
  p.NextObjective = 50;
  EndLevel(Level{});
  while (!T_Ventana_Choose_Objective::Current() && platform::MilliSecs() < created_ + 20000) {
    Step();
  }
  const auto window = T_Ventana_Choose_Objective::Current();
  ASSERT_TRUE(window) << "the won cup's window opens";
  const T_profile seen = p;
  EXPECT_EQ(seen.Player_Score, 700 + 129);
  EXPECT_EQ(seen.int_MatchesEntotal, 9);
  EXPECT_EQ(seen.Arr_Cups_Won[0], 1);
  EXPECT_GT(seen.NextObjective, 0) << "the objective is never left spent";
  RunUntil(20000);
  EXPECT_EQ(seen.ToFileBytes(), p.ToFileBytes()) << "nothing of the level comes after it";

  // Silver chosen: the file holds the whole level with the new objective.
  ASSERT_EQ(window->MyButtons.size(), 3u);
  ClickOn(*window->MyButtons[1]);
  EXPECT_FALSE(T_Ventana_Choose_Objective::Current());
  const auto file = platform::ReadFile(p.FilePath());
  ASSERT_TRUE(file);
  EXPECT_EQ(*file, p.ToFileBytes()) << "the file is the profile as it is now";
  T_profile stored;
  stored.FromFileBytes(*file);
  EXPECT_EQ(stored.Player_Score, 700 + 129);
  EXPECT_EQ(stored.int_MatchesEntotal, 9);
  EXPECT_EQ(stored.Arr_Cups_Won[0], 1);
  EXPECT_EQ(stored.Cup_Objetive, 1);
  LeaveLevel();
}

// A replay played (watched, or checked) counts its level on the screen, but
// its cup was won in the game that recorded it: no window asks for the next
// one, and Continue stays free.
TEST_F(EndLevelTest, AReplaysWonCupOpensNoWindow) {
  CurrentProfile->NextObjective = 50;
  SetReplayPlaying(true);
  EndLevel(Level{});
  RunUntil(20000);
  EXPECT_EQ(CupWindows(), 0);
  ASSERT_TRUE(T_Boton_Terminar_Nivel::Me());
  EXPECT_TRUE(T_Boton_Terminar_Nivel::Me()->CanBeUsed());
  SetReplayPlaying(false);
  LeaveLevel();
}

TEST_F(EndLevelTest, TheGameEndingDuringTheCountSavesTheWholeLevel) {
  // The game may end at any moment of the count (Escape, the window closed):
  // the exit gives the level's whole result and saves. The file must then be
  // exactly the one of a count that ran to its end: never the statistics
  // without the score, nor the streaks restarted without the bonuses.
  auto start = [&](bool cupWon) {
    T_profile::createme();
    T_profile& p = *CurrentProfile;
    p.MyFile_name = "1";
    p.Player_Name = "Quitter";
    p.Player_Score = 4000;
    p.int_Last_Dificulty = 30;  // a new difficulty: Init used to restart streaks
    p.int_Racha_Counter_Inventorpts = 6;
    p.NextObjective = cupWon ? 100 : 5000;
    EndLevel(Level{});
  };
  auto saved = [&] {
    std::ifstream in(CurrentProfile->FilePath(), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
  };
  auto quit = [&] {
    CompleteLevelResult();
    EXPECT_TRUE(CurrentProfile->SaveMe());
    const std::vector<char> bytes = saved();
    LeaveLevel();
    return bytes;
  };
  for (const bool cupWon : {false, true}) {
    SCOPED_TRACE(cupWon ? "a cup won" : "no cup");
    // The count run to its end, and the moment each number was shown.
    start(cupWon);
    std::vector<int> shownAt;
    while (screen_->SequenceFinished == 0 && platform::MilliSecs() < created_ + 30000) {
      const int before = screen_->StepsDone();
      Step();
      if (screen_->StepsDone() != before) shownAt.push_back(platform::MilliSecs() - created_);
    }
    ASSERT_EQ(shownAt.size(), 16u);
    const std::vector<char> whole = quit();
    ASSERT_FALSE(whole.empty());

    // Quit before the screen starts, during the fade, just before and just
    // after each number, and once everything is shown.
    std::vector<int> moments = {0, 500, 1500, 2400};
    for (int t : shownAt) moments.insert(moments.end(), {t - 5, t});
    moments.push_back(shownAt.back() + 2000);
    for (int t : moments) {
      SCOPED_TRACE("quit " + std::to_string(t) + " ms after the level ended");
      start(cupWon);
      RunUntil(t);
      EXPECT_EQ(quit(), whole);
    }
  }
}

}  // namespace
