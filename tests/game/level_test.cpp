// The level as a whole: its size and difficulty, the market's starting money,
// the persons' envy relations, the time bonus and the speed-up.
#include <set>

#include "level_fixture.h"
#include "locale/locale.h"
#include "ui/text_fit.h"

namespace {

// Each case gives persons, pieces per person and envy, the order DificultadNivel takes them in.
// The fourth case, three persons with envy 4, expects the same value the test below names for envy
// 2.
TEST(Difficulty, FollowsTheSizeWithEnvyBelowThePersons) {
  struct Case {
    int persons, pieces, envy, want;
  };
  for (const Case& c : {Case{3, 3, 0, 37}, Case{3, 3, 1, 73}, Case{5, 12, 4, 513},
                        Case{3, 3, 4, 110} /* envy lowered to 2 */, Case{4, 7, 3, 266}}) {
    // The streamed context names the failing case. The loop does not stop at the first mismatch.
    EXPECT_EQ(DificultadNivel(c.persons, c.pieces, c.envy), c.want)
        << c.persons << " persons, " << c.pieces << " pieces, envy " << c.envy;
  }
}

TEST_F(LevelTest, SmallestLevelWithoutEnvy) {
  // CrearNivel takes pieces per person, then persons, then envy. So this is three pieces, three
  // persons and no envy.
  CrearNivel(3, 3, 0);
  ASSERT_TRUE(NivelActual);
  EXPECT_EQ(NivelActual->Dificultad, 37);
  // With envy 0 the level switches off the relation calculation. That is why no person gets an
  // opinion list or icons.
  EXPECT_EQ(NivelActual->PermitirCalculodeRelaciones, 0);
  ASSERT_EQ(ListaPersonas.size(), 3u);
  for (const PersonaPtr& p : ListaPersonas) {
    EXPECT_EQ(p->Envidias, 0);
    EXPECT_TRUE(p->Lista_HR_Iconos.empty());
  }
  // No envy, no penalty, whatever the gains.
  ListaPersonas[0]->cantsatisfaccion = 0;
  // Person 1 gains 5 more than person 0, which would be a penalty if envy were on.
  ListaPersonas[1]->cantsatisfaccion = 5;
  EXPECT_TRUE(CalcularPenalizacionesEnvidia().empty());
}

TEST_F(LevelTest, MarketMoneyStaysInItsRange) {
  struct Case {
    int pieces, persons, envy, lo, hi;
  };
  // The ranges grow with the level: 9 to 71 for the smallest level (3, 3, 0) and 128 to 975 for
  // the largest (12, 5, 4).
  for (const Case& c : {Case{3, 3, 0, 9, 71}, Case{12, 5, 4, 128, 975}}) {
    std::set<int> seen;
    for (int s = 1; s <= 25; ++s) {
      // Each seed gives a fresh level. Over 25 seeds the money must stay inside the range and also
      // take more than five distinct values.
      SeedRnd(s);
      CrearNivel(c.pieces, c.persons, c.envy);
      ASSERT_GE(NivelActual->MarketMoney, c.lo);
      ASSERT_LE(NivelActual->MarketMoney, c.hi);
      seen.insert(NivelActual->MarketMoney);
      // The level's objects are cleared before the next CrearNivel so that levels do not pile up
      // in ObjectList.
      ObjectList.Clear();
    }
    EXPECT_GT(seen.size(), 5u) << "the market money should vary between levels";
  }
}

TEST_F(LevelTest, EnvyAtOrAboveThePersonsIsLoweredAndCountsDescend) {
  // With three persons, envy 4 cannot be met. RankingPorPersona becomes 2, one less than the
  // number of persons.
  CrearNivel(3, 3, 4);
  EXPECT_EQ(NivelActual->RankingPorPersona, 2);
  EXPECT_NE(NivelActual->PermitirCalculodeRelaciones, 0);
  ASSERT_EQ(ListaPersonas.size(), 3u);
  // Envy counts go down by one per person from the ranking: person 0 envies 2 persons, person 1
  // envies 1, person 2 envies nobody.
  const int want[] = {2, 1, 0};
  for (size_t i = 0; i < 3; ++i) {
    const PersonaPtr& p = ListaPersonas[i];
    EXPECT_EQ(p->Envidias, want[i]);
    // There is one envy icon per envied person.
    EXPECT_EQ(p->Lista_HR_Iconos.size(), static_cast<size_t>(want[i]));
    // The envied persons are others, all different; the rest of the list is empty.
    std::set<int> ids;
    for (const PersonaPtr& e : p->Envidiados()) {
      EXPECT_NE(e, p);
      ids.insert(e->id);
    }
    // A duplicate would shrink the id set below the envy count.
    EXPECT_EQ(ids.size(), static_cast<size_t>(want[i]));
    // Array_OpinionPersona holds weak references. Slots past the envy count must not lock to a
    // person.
    for (int j = want[i]; j < kOpiniones; ++j) EXPECT_FALSE(p->Array_OpinionPersona[j].lock());
  }
}

TEST_F(LevelTest, LargestLevelRanksEveryOtherPersonBeforeCuttingToTheEnvyCount) {
  for (int s = 1; s <= 10; ++s) {
    SeedRnd(s);
    // 12 pieces, 5 persons, envy 4 is the largest level the clamping test allows.
    CrearNivel(12, 5, 4);
    ASSERT_EQ(ListaPersonas.size(), 5u);
    for (size_t i = 0; i < ListaPersonas.size(); ++i) {
      const PersonaPtr& p = ListaPersonas[i];
      // Person i envies 4 − i persons, so the counts run 4, 3, 2, 1, 0.
      EXPECT_EQ(p->Envidias, 4 - static_cast<int>(i));
      EXPECT_FLOAT_EQ(p->X, 300);
      // Persons stand in one column at x = 300, spaced 110 pixels apart: 110, 220, … 550.
      EXPECT_FLOAT_EQ(p->y, 110.0f * static_cast<float>(i + 1));
      EXPECT_EQ(p->id, static_cast<int>(i));
      // Each icon sits on a disc of the envied person's colour.
      const auto envied = p->Envidiados();
      ASSERT_EQ(p->Lista_HR_Iconos.size(), envied.size());
      for (size_t k = 0; k < envied.size(); ++k) {
        const auto& icon = p->Lista_HR_Iconos[k];
        // Icons follow the order of Envidiados, so icon k belongs to the k-th envied person.
        EXPECT_EQ(icon->id_pers, envied[k]->id);
        EXPECT_EQ(icon->Mylightcolor->C_red, envied[k]->Prns_Color_R);
        EXPECT_EQ(icon->Mylightcolor->C_Blue, envied[k]->Prns_Color_B);
        // The icon's own red stays at 255. Only the disc under it (Mylightcolor) takes the envied
        // person's colour.
        EXPECT_EQ(icon->C_red, 255);
        // Icons sit in a row 45 pixels below their owner.
        EXPECT_FLOAT_EQ(icon->y, p->y + 45);
      }
    }
    ObjectList.Clear();
  }
}

TEST_F(LevelTest, SizesOutsideTheOfferedRangesAreClamped) {
  struct Case {
    int pieces, persons, envy, wantPieces, wantPersons, wantEnvy;
  };
  // Pieces are clamped to 3..12 and persons to 3..5. Envy is then clamped to 0..persons−1. For
  // example, {2, 6, 5} becomes 3 pieces and 5 persons, so envy 5 drops to 4. In {13, 2, 255},
  // persons rise to 3 first, so envy ends at 2.
  for (const Case& c : {Case{99, 9, 17, 12, 5, 4}, Case{-1, 0, -3, 3, 3, 0}, Case{2, 6, 5, 3, 5, 4},
                        Case{13, 2, 255, 12, 3, 2}}) {
    CrearNivel(c.pieces, c.persons, c.envy);
    EXPECT_EQ(NivelActual->catPiezaspPersona, c.wantPieces);
    EXPECT_EQ(NivelActual->cantPersonas, c.wantPersons);
    EXPECT_EQ(static_cast<int>(ListaPersonas.size()), c.wantPersons);
    EXPECT_EQ(NivelActual->RankingPorPersona, c.wantEnvy);
    // The market shows at most seven rows, one per kind, whatever the pieces per person.
    EXPECT_EQ(MercadoActual->Filas(), std::min(c.wantPieces, 7));
    ObjectList.Clear();
  }
}

TEST_F(LevelTest, HappinessStillMissingIsCounted) {
  CrearNivel(5, 4, 2);
  int missing = 0;
  // PuntosParaFelMax is the sum over all persons of the happiness each still lacks to reach its
  // maximum.
  for (const PersonaPtr& p : ListaPersonas) missing += p->FelicidadMax - p->Felicidad;
  EXPECT_EQ(NivelActual->PuntosParaFelMax, missing);
  // The first sets of needs are not counted as needs handed out.
  EXPECT_EQ(NivelActual->NecesidadesenTotal, 0);
}

TEST_F(LevelTest, TimeBonusCountsDownToZeroAndStops) {
  CrearNivel(3, 3, 1);  // difficulty 73
  // Difficulty 73 gives a starting bonus of 139, shown as plain digits.
  EXPECT_EQ(NivelActual->Puntos_TimeBonus, 139);
  EXPECT_EQ(NivelActual->Text_TimeBonusText_Numb->MyTexto, "139");
  // 905 ms covers exactly one tick, so the bonus goes down by one.
  RunFor(905);
  EXPECT_EQ(NivelActual->Puntos_TimeBonus, 138);
  EXPECT_EQ(NivelActual->Text_TimeBonusText_Numb->MyTexto, "138");
  // 139 ticks of 900 ms (and a little): never below zero, then the timer is off.
  for (int i = 0; i < 145; ++i) {
    // 145 ticks of 901 ms run past the 139 ticks needed. The extra ticks check that the bonus
    // stops at zero and the timer is switched off.
    platform::AdvanceClock(901);
    Step();
  }
  EXPECT_EQ(NivelActual->Puntos_TimeBonus, 0);
  EXPECT_EQ(NivelActual->Timer_TimeBonus->Active, 0);
  EXPECT_EQ(NivelActual->Text_TimeBonusText_Numb->MyTexto, "0");
}

TEST_F(LevelTest, StoppedBonusKeepsItsValue) {
  CrearNivel(3, 3, 1);
  // 1810 ms lets two ticks pass before the timer is stopped.
  RunFor(1810);
  NivelActual->StopBonusTimer();
  const int kept = NivelActual->Puntos_TimeBonus;
  // After StopBonusTimer, 5000 ms of running leave the bonus untouched.
  RunFor(5000);
  EXPECT_EQ(NivelActual->Puntos_TimeBonus, kept);
}

TEST_F(LevelTest, SpeedUpFromTheProfile) {
  // The profile flag turns speed-up on for the next level, which then runs three times as fast.
  CurrentProfile->byte_SpeedupAble = 1;
  CrearNivel(3, 3, 1);
  EXPECT_EQ(NivelActual->speedup, 3);
  EXPECT_EQ(NivelActual->Puntos_TimeBonus, 92);  // 139 / 1.5, truncated
  EXPECT_EQ(CurrentLevelSpeedup(), 3);           // the effects read it too
  // Durations are divided by the speed-up and truncated: 650 / 3 = 216.67 becomes 216.
  EXPECT_EQ(DividirPorSpeedup(650), 216);

  CurrentProfile->byte_SpeedupAble = 0;
  // The level reads the flag again on creation, so clearing it gives speed-up 1 on the next level.
  CrearNivel(3, 3, 1);
  EXPECT_EQ(NivelActual->speedup, 1);
  EXPECT_EQ(CurrentLevelSpeedup(), 1);
}

TEST_F(LevelTest, HudTexts) {
  CurrentProfile->Player_Score = 77;
  CrearNivel(3, 3, 1);
  // The labels come from the locale. The test only checks the number after the colon.
  EXPECT_NE(NivelActual->Text_PlayerScore->MyTexto.find(": 77"), std::string::npos);
  EXPECT_NE(NivelActual->TextBoxTurnos->MyTexto.find(": 0"), std::string::npos);
  // Each NextTurn raises TurnosUsados and rewrites the turn text.
  NivelActual->NextTurn();
  NivelActual->NextTurn();
  EXPECT_EQ(NivelActual->TurnosUsados, 2);
  EXPECT_NE(NivelActual->TextBoxTurnos->MyTexto.find(": 2"), std::string::npos);
  // UpdateText picks the text box by key. "Score" rewrites the player score line.
  NivelActual->UpdateText("Score", 80);
  EXPECT_NE(NivelActual->Text_PlayerScore->MyTexto.find(": 80"), std::string::npos);
  const std::string before = NivelActual->Text_PlayerScore->MyTexto;
  NivelActual->UpdateText("Other", 5);  // unknown keys change nothing
  EXPECT_EQ(NivelActual->Text_PlayerScore->MyTexto, before);
  EXPECT_TRUE(NivelActual->Preloaded_BlckScreen);
}

// However many turns, and however long the language's word for them, the
// turn counter keeps clear of the Extra label on its right.
TEST_F(LevelTest, TheTurnCounterNeverRunsIntoTheExtraLabel) {
  // The locale is reset at the start and the end so that the pt-BR words do not leak into other
  // tests.
  TLocale::Reset();
  TLocale::addText("Turns", "Rodadas", "pt-BR", "");
  TLocale::addText("TimeBonus", "Extra", "pt-BR", "");
  TLocale::addText("Score", "Pontos", "pt-BR", "");
  TLocale::SetCurrentLocale("pt-BR");
  CrearNivel(3, 3, 1);
  // Counts of 0, 12, 100 and 1000 widen the counter text from one digit to four.
  for (int turns : {0, 12, 100, 1000}) {
    while (NivelActual->TurnosUsados < turns) NivelActual->NextTurn();
    // DrawnTextRect gives the box the text takes on screen, or nothing when it is not drawn; the
    // ASSERT below stops the test in that case.
    const auto counter = DrawnTextRect(*NivelActual->TextBoxTurnos);
    const auto extra = DrawnTextRect(*NivelActual->Text_TimeBonusText);
    const auto score = DrawnTextRect(*NivelActual->Text_PlayerScore);
    ASSERT_TRUE(counter && extra && score);
    // The counter must lie strictly between the score text on its left and the Extra label on its
    // right.
    EXPECT_LT(counter->right, extra->left) << NivelActual->TextBoxTurnos->MyTexto;
    EXPECT_GT(counter->left, score->right) << NivelActual->TextBoxTurnos->MyTexto;
  }
  TLocale::Reset();
}

}  // namespace
