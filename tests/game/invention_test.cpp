// The build: matching (each piece at most one need of each person, hidden
// needs without the match expression, extra matches beyond the maximum),
// the rearrangement of the pieces in front of a person, the timeline of a
// build pressed through the Build button, an empty build, a build pressed
// again during the sequence, and the end of the level.
#include "game/invention.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/debug_log.h"
#include "app/startup.h"
#include "core/hook.h"
#include "game/end_level.h"
#include "game/events.h"
#include "game/replay_recorder.h"
#include "level_fixture.h"
#include "render/mouse_pointer.h"
#include "ui/button.h"

namespace {

class TurnTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    T_mousePointer::ForgetCurrent();
    pointer = T_mousePointer::CreateMousePointer();
    ResetHooks();
    CrearNivel(12, 5, 0);
    for (const PersonaPtr& p : ListaPersonas) Needs(p, {6});  // nobody matches by default
  }
  void TearDown() override {
    ResetHooks();
    SetReplayPlaying(false);
    if (!mosaic_folder_.empty()) {
      ObjectList.Clear();
      DataFolder = data_folder_before_;
      std::filesystem::remove_all(mosaic_folder_);
    }
    pointer.reset();
    T_mousePointer::ForgetCurrent();
    LevelTest::TearDown();
  }

  // The person's needs replaced by `kinds` in slots 0, 1, …; kinds of 10 and
  // above are hidden needs of kind − 10.
  static void Needs(const PersonaPtr& p, const std::vector<int>& kinds) {
    for (const PiezaPtr& n : p->Array_Necesidad) n->DeleteMe();
    p->Array_Necesidad.clear();
    for (size_t i = 0; i < kinds.size(); ++i) {
      const int k = kinds[i] % 10;
      PiezaPtr n = T_Pieza::CreateMePieza(p->X + 40.0f * static_cast<float>(i + 1) + 20, p->y,
                                          kinds[i] >= 10 ? kPiezaOculta : k, kUbicacionNecesidad);
      n->CaracteristicaId = k;
      n->SlotNumber = static_cast<int>(i);
      p->Array_Necesidad.push_back(n);
    }
  }
  static void Invention(const std::vector<int>& kinds) {
    for (int k : kinds) InventoActual->Agrandar_Conjunto(k);
  }
  static PersonaPtr P(int i) { return ListaPersonas[static_cast<size_t>(i)]; }

  // Presses and releases the Build button with the mouse; the build happens
  // on the step of the release, and t0 is the clock right after it.
  void PressBuild() {
    const float bx = InventoActual->BotonBuild->X, by = InventoActual->BotonBuild->y;
    platform::input::OnMouseMoveLogical(bx, by);
    Step();
    platform::input::OnMouseButton(1, true);
    for (int i = 0; i < 4; ++i) Step();
    platform::input::OnMouseButton(1, false);
    Step();
    t0 = platform::MilliSecs();
    platform::input::OnMouseMoveLogical(790, 590);
  }
  void RunUntil(int ms) {
    while (platform::MilliSecs() < t0 + ms) Step();
  }

  // A player with a face mosaic in a data folder of their own.
  void GiveThePlayerAMosaic() {
    data_folder_before_ = DataFolder;
    std::string folder = "/tmp/brolm-turn-XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    mosaic_folder_ = folder;
    ASSERT_TRUE(PrepareDataFolder(folder));
    CurrentProfile->Set_Profile("3", "Mosaic Tester");
    CurrentProfile->CreateAchievementBackground();
  }
  // Every person one point short of full, the invention holding what each
  // needs: the next build ends the level.
  void OneBuildFromTheEnd() {
    for (const PersonaPtr& p : ListaPersonas) {
      Needs(p, {2});
      p->Felicidad = p->FelicidadMax - 1;
    }
    Invention({2});
  }
  static int Screens() {
    int n = 0;
    ObjectList.ForEach(
        [&n](const ObjetoPtr& o) { n += dynamic_cast<T_PantallaEndLevel*>(o.get()) ? 1 : 0; });
    return n;
  }

  std::shared_ptr<T_mousePointer> pointer;
  int t0 = 0;
  std::string mosaic_folder_, data_folder_before_;
};

TEST_F(TurnTest, TwoPiecesOfAKindMatchTwoNeedsOfThatKindAndLeaveTheThird) {
  Needs(P(0), {2, 2, 3});
  P(0)->Felicidad = 0;
  Invention({2, 2});
  PressBuild();
  EXPECT_EQ(InventoActual->BuildAble, 0);
  EXPECT_EQ(P(0)->Felicidad, 2);
  EXPECT_EQ(P(0)->cantsatisfaccion, 2);
  ASSERT_EQ(P(0)->Array_Necesidad.size(), 1u);
  EXPECT_EQ(P(0)->Array_Necesidad[0]->CaracteristicaId, 3);
  EXPECT_EQ(NivelActual->MatchesEntotal, 2);
  EXPECT_EQ(NivelActual->TurnosUsados, 1);
  EXPECT_EQ(NivelActual->PiezasUsadasenTotal, 2);
  EXPECT_TRUE(ContenidoInvento.empty());
  EXPECT_EQ(InventoActual->Size_Actual, 0);
}

TEST_F(TurnTest, MatchingCases) {
  struct Case {
    const char* what;
    std::vector<int> invention, needs0, needs1;
    int fel0, fel1;  // starting happiness (maximum 26)
    int gain0, gain1, extra, score;
  };
  const Case cases[] = {
      {"one piece serves a need of each person", {2}, {2}, {2}, 0, 0, 1, 1, 0, 2},
      {"a person at its maximum is skipped", {2}, {2}, {2}, 26, 0, 0, 1, 0, 1},
      {"matches beyond the maximum all count", {1, 1, 1}, {1, 1, 1}, {6}, 25, 0, 3, 0, 2, 3},
      {"a hidden need matches by its secret kind", {4}, {14}, {6}, 0, 0, 1, 0, 0, 1},
      {"a piece matches the first need of its kind only", {3}, {3, 3}, {6}, 0, 0, 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SeedRnd(7);
    CurrentProfile->Player_Score = 0;
    ObjectList.Clear();
    ResetLevelGlobals();
    pointer = T_mousePointer::CreateMousePointer();
    CrearNivel(12, 5, 0);
    for (const PersonaPtr& p : ListaPersonas) Needs(p, {6});
    Needs(P(0), c.needs0);
    Needs(P(1), c.needs1);
    P(0)->Felicidad = c.fel0;
    P(1)->Felicidad = c.fel1;
    Invention(c.invention);
    PressBuild();
    EXPECT_EQ(P(0)->Felicidad - c.fel0, c.gain0);
    EXPECT_EQ(P(1)->Felicidad - c.fel1, c.gain1);
    EXPECT_EQ(NivelActual->MatchesqueSuperaronelMaximo, c.extra);
    RunUntil(20000);
    EXPECT_EQ(CurrentProfile->Player_Score, c.score);
    EXPECT_EQ(InventoActual->BuildAble, 1);
  }
}

TEST_F(TurnTest, HiddenMatchGivesNoMatchExpressionVisibleOneDoes) {
  Needs(P(0), {14});
  Needs(P(1), {4});
  P(0)->Felicidad = P(1)->Felicidad = 0;
  Invention({4});
  PressBuild();
  auto hasExpression = [](const PersonaPtr& p) {
    return std::any_of(p->MyStackEvents.begin(), p->MyStackEvents.end(), [](const auto& e) {
      return dynamic_cast<T_Evento_Persona_ExpresionMatch*>(e.get()) != nullptr;
    });
  };
  EXPECT_FALSE(hasExpression(P(0)));
  EXPECT_TRUE(hasExpression(P(1)));
}

TEST_F(TurnTest, RearrangementTable) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> map;  // invention slot → need slot
    std::vector<int> slots;                // pieces' slots in invention order
    std::vector<int> want;                 // where each piece ends
    bool moved;
  };
  const Case cases[] = {
      {"matched pieces already in place", {{0, 0}, {1, 1}}, {0, 1}, {0, 1}, false},
      {"matched piece and unmatched piece swap", {{1, 0}}, {0, 1}, {1, 0}, true},
      {"unmatched piece fills the gap left behind", {{0, 3}}, {0, 1}, {3, 0}, true},
      {"gaps filled in order, first unmatched first", {{2, 1}}, {0, 1, 2}, {2, 0, 1}, true},
      {"two matched pieces cross", {{0, 1}, {1, 0}}, {0, 1}, {1, 0}, true},
      {"taken-back slot leaves a hole", {{2, 0}}, {0, 2}, {2, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<int, kSlotsMapa> m;
    m.fill(kSlotSinMatch);
    for (auto [from, to] : c.map) m[static_cast<size_t>(from)] = to;
    const T_Reordenamiento r = Reordenar(m, c.slots);
    EXPECT_EQ(r.algunaMovida, c.moved);
    std::vector<int> got(r.destino.begin(), r.destino.begin() + static_cast<long>(c.slots.size()));
    EXPECT_EQ(got, c.want);
    // No two pieces end at the same place.
    std::vector<int> sorted = got;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  }
}

TEST_F(TurnTest, PiecesJumpSlideToTheirNeedsAndMoveOnToTheNextPerson) {
  // Person 0 needs a 2 in slot 0; person 2 a 5 in slot 1. Invention: 5, 2.
  Needs(P(0), {2});
  Needs(P(2), {6, 5});
  Invention({5, 2});
  const PiezaPtr five = ContenidoInvento.front(), two = ContenidoInvento.back();
  PressBuild();
  const float row0 = P(0)->y - 40, row2 = P(2)->y - 40;
  auto slotX = [](const PersonaPtr& p, int s) { return p->X + 40.0f * (s + 1) + 20; };
  RunUntil(1760);  // jumped: each above the need slot of its invention slot
  EXPECT_NEAR(five->X, slotX(P(0), 0), 1);
  EXPECT_NEAR(two->X, slotX(P(0), 1), 1);
  EXPECT_NEAR(two->y, row0, 1);
  RunUntil(2410);  // slid: the 2 before its need, the 5 into the gap
  EXPECT_NEAR(two->X, slotX(P(0), 0), 1);
  EXPECT_NEAR(five->X, slotX(P(0), 1), 1);
  EXPECT_EQ(two->SlotNumber, 0);
  EXPECT_EQ(five->SlotNumber, 1);
  RunUntil(3050 + 1760);  // second block: both jump in front of person 2
  EXPECT_NEAR(two->X, slotX(P(2), 0), 1);
  EXPECT_NEAR(five->X, slotX(P(2), 1), 1);
  EXPECT_NEAR(five->y, row2, 1);
}

TEST_F(TurnTest, TimelineOfOneMatchedPerson) {
  Needs(P(0), {2, 3});
  P(0)->Felicidad = 0;
  const int prices0 = MercadoActual->Arr_Precios[2];
  Invention({2, 3});
  CurrentProfile->Player_Score = 100;
  PressBuild();
  // D = 3050 + 600.
  RunUntil(2380);
  EXPECT_EQ(CurrentProfile->Player_Score, 100) << "no point before its text shows";
  RunUntil(2430);
  EXPECT_EQ(CurrentProfile->Player_Score, 101);
  RunUntil(2590);
  EXPECT_EQ(CurrentProfile->Player_Score, 102) << "texts 150 ms apart";
  EXPECT_EQ(P(0)->Array_Necesidad.size(), 0u);
  RunUntil(3640);
  EXPECT_FALSE(P(0)->Textbox_PuntosMatch && P(0)->Textbox_PuntosMatch->InObjectList());
  EXPECT_EQ(P(0)->Array_Necesidad.size(), 0u);
  EXPECT_EQ(InventoActual->BuildAble, 0);
  RunUntil(3670);
  ASSERT_TRUE(P(0)->Textbox_PuntosMatch);
  EXPECT_EQ(P(0)->Textbox_PuntosMatch->MyTexto, "+2");
  EXPECT_FALSE(P(0)->Array_Necesidad.empty()) << "new needs at D";
  EXPECT_EQ(MercadoActual->Arr_Precios[2], prices0) << "prices of before the build";
  RunUntil(3700);
  EXPECT_EQ(InventoActual->BuildAble, 1);
  RunUntil(4200);
  int needs2 = 0;
  for (const PersonaPtr& p : ListaPersonas) {
    for (const PiezaPtr& n : p->Array_Necesidad) needs2 += n->CaracteristicaId == 2 ? 1 : 0;
  }
  EXPECT_EQ(MercadoActual->Arr_Precios[2], needs2) << "prices recomputed at D + 500";
}

TEST_F(TurnTest, SpeedUpThreeShortensTheWholeTimeline) {
  NivelActual->speedup = 3;
  Needs(P(0), {2, 3});
  P(0)->Felicidad = 0;
  CurrentProfile->Player_Score = 0;
  Invention({2, 3});
  PressBuild();
  RunUntil(790);  // the score queue waits 2400 / 3
  EXPECT_EQ(CurrentProfile->Player_Score, 0);
  RunUntil(830);
  EXPECT_EQ(CurrentProfile->Player_Score, 1);
  RunUntil(990);
  EXPECT_EQ(CurrentProfile->Player_Score, 2) << "the 150 ms stagger is not divided";
  RunUntil(1200);  // D = 3650 / 3 = 1216
  EXPECT_EQ(InventoActual->BuildAble, 0);
  EXPECT_TRUE(P(0)->Array_Necesidad.empty());
  RunUntil(1260);
  EXPECT_EQ(InventoActual->BuildAble, 1);
  EXPECT_FALSE(P(0)->Array_Necesidad.empty());
}

TEST_F(TurnTest, EveryPointIsCreditedBeforeBuildingIsAllowedAtSpeedUpThree) {
  // Five persons match all seven pieces, twice; the second build fills every
  // person and ends the level. Each "+ 1" must have counted by the time
  // building is allowed again, and by the end of the level.
  NivelActual->speedup = 3;
  CurrentProfile->Player_Score = 0;
  for (const PersonaPtr& p : ListaPersonas) p->Felicidad = p->FelicidadMax - 14;
  for (int build = 1; build <= 2; ++build) {
    SCOPED_TRACE(build);
    for (const PersonaPtr& p : ListaPersonas) Needs(p, {0, 1, 2, 3, 4, 5, 6});
    Invention({0, 1, 2, 3, 4, 5, 6});
    PressBuild();
    ASSERT_EQ(InventoActual->BuildAble, 0);
    while (InventoActual->BuildAble == 0 && platform::MilliSecs() < t0 + 20000) Step();
    ASSERT_EQ(InventoActual->BuildAble, 1);
    EXPECT_EQ(CurrentProfile->Player_Score, 35 * build);
    EXPECT_TRUE(InventoActual->MyEventsScoreUp.empty());
  }
  // The score when the end-of-level screen is made, and after.
  while (!T_PantallaEndLevel::Me() && platform::MilliSecs() < t0 + 20500) Step();
  ASSERT_TRUE(T_PantallaEndLevel::Me());
  EXPECT_EQ(CurrentProfile->Player_Score, 70);
  RunFor(500);
  EXPECT_EQ(CurrentProfile->Player_Score, 70);
}

TEST_F(TurnTest, PenaltyTextAtSpeedUpThreeGoesWhenItArrives) {
  // Person 0 envies person 1, who gains more: a "-1" flies from person 1's
  // "+N" to person 0's happiness number in 1600 / 3 ms and is removed there.
  ObjectList.Clear();
  ResetLevelGlobals();
  pointer = T_mousePointer::CreateMousePointer();
  CrearNivel(12, 2, 1);
  NivelActual->speedup = 3;
  for (const PersonaPtr& p : ListaPersonas) {
    p->Felicidad = 0;
    p->RefreshFelicidadText();
  }
  ASSERT_EQ(P(0)->Envidias, 1);
  Needs(P(0), {2, 6});
  Needs(P(1), {2, 3});
  Invention({2, 3});
  PressBuild();
  std::shared_ptr<T_Persona_Evento_SetTextMatchPoints_Movement> flight;
  int started = -1;
  while (started < 0 && platform::MilliSecs() < t0 + 10000) {
    Step();
    for (const auto& e : InventoActual->MyEvents) {
      auto m = std::dynamic_pointer_cast<T_Persona_Evento_SetTextMatchPoints_Movement>(e);
      if (m && m->Initiated) {
        flight = m;
        started = platform::MilliSecs();
      }
    }
  }
  ASSERT_TRUE(flight && flight->TextoVolador);
  const TextBoxPtr text = flight->TextoVolador;
  EXPECT_EQ(text->MyTexto, "-1");
  EXPECT_EQ(flight->animtime, 1600 / 3);
  const float destX = P(0)->Textbox_PuntosFelicidad->X;
  // Still flying two thirds of the way; gone once it has arrived.
  while (platform::MilliSecs() < started + 1600 / 3 * 2 / 3) Step();
  EXPECT_TRUE(text->InObjectList());
  while (platform::MilliSecs() < started + 1600 / 3 - 10) Step();
  EXPECT_TRUE(text->InObjectList());
  EXPECT_NEAR(text->X, destX, 6);
  while (platform::MilliSecs() < started + 1600 / 3 + 30) Step();
  EXPECT_FALSE(text->InObjectList());
}

TEST_F(TurnTest, MatchPointsTextLeavesEvenWithoutAMatchExpression) {
  // Only a hidden need matched: the face does not react, and the "+1" must
  // still fly onto the happiness number and go.
  Needs(P(0), {14, 6});
  P(0)->Felicidad = 3;
  P(0)->RefreshFelicidadText();
  Invention({4});
  PressBuild();
  RunUntil(3700);
  ASSERT_TRUE(P(0)->Textbox_PuntosMatch);
  EXPECT_TRUE(P(0)->Textbox_PuntosMatch->InObjectList());
  RunUntil(6000);
  EXPECT_FALSE(P(0)->Textbox_PuntosMatch->InObjectList());
  EXPECT_EQ(P(0)->Textbox_PuntosFelicidad->MyTexto, "4");
}

TEST_F(TurnTest, EmptyBuildRunsTheSequenceWithoutATurn) {
  Needs(P(3), {});
  PressBuild();
  EXPECT_EQ(InventoActual->BuildAble, 0);
  EXPECT_EQ(NivelActual->TurnosUsados, 0);
  RunUntil(640);
  EXPECT_FALSE(P(3)->Array_Necesidad.empty()) << "new needs at D = 600";
  EXPECT_EQ(InventoActual->BuildAble, 1);
  EXPECT_EQ(NivelActual->TurnosUsados, 0);
}

TEST_F(TurnTest, BuildPressedDuringTheSequenceDoesNothing) {
  Needs(P(0), {2, 2});
  P(0)->Felicidad = 0;
  Invention({2});
  PressBuild();
  Invention({2});  // the next invention may be assembled meanwhile
  PressBuild();
  EXPECT_EQ(NivelActual->TurnosUsados, 1);
  EXPECT_EQ(P(0)->Felicidad, 1);
  EXPECT_EQ(InventoActual->Size_Actual, 1);
}

TEST_F(TurnTest, UsedPiecesCannotBeTakenBackWhileTheyFall) {
  Invention({0});
  const PiezaPtr used = ContenidoInvento.front();
  const int stock = Stock(0);
  PressBuild();
  used->Check_Click(InventoActual.get());
  EXPECT_EQ(Stock(0), stock);
  EXPECT_EQ(InventoActual->Size_Actual, 0);
}

TEST_F(TurnTest, FullInventionTakesNoMorePieces) {
  ASSERT_EQ(InventoActual->Size_Max, 7);
  EXPECT_EQ(InventoActual->Textbox_MaximoPiezas->MyTexto, "Max: 7");
  Invention({0, 1, 2, 3, 4, 5, 6});
  const int stock = Stock(0);
  MercadoActual->MisPiezas.front()->Check_Click(InventoActual.get());
  EXPECT_EQ(InventoActual->Size_Actual, 7);
  EXPECT_EQ(ContenidoInvento.size(), 7u);
  EXPECT_EQ(Stock(0), stock);
}

TEST_F(TurnTest, LastPersonFullEndsTheLevelAfterBuildingIsAllowed) {
  // A player with a face mosaic, and the gameplay state's Back button.
  GiveThePlayerAMosaic();
  const float cursorBefore = CurrentProfile->flt_LastFace_X;
  auto back = T_Boton_StateAnterior::createStateAntBut(720, 40);
  T_DebugLog::ClearLog();
  OneBuildFromTheEnd();
  PressBuild();
  ASSERT_GE(InventoActual->MyEvents.size(), 2u);
  EXPECT_TRUE(
      dynamic_cast<T_InventoConjunto_Evento_EndOfLevel*>(InventoActual->MyEvents.back().get()));
  EXPECT_TRUE(dynamic_cast<T_InventoConjutno_Evento_SetBuildableON*>(
      std::next(InventoActual->MyEvents.rbegin())->get()));
  const int d = 5 * 3050 + 600;
  RunUntil(d - 20);
  EXPECT_EQ(Screens(), 0);
  EXPECT_EQ(back->Usable, 1);
  bool allowedOnce = false;
  while (Screens() == 0 && platform::MilliSecs() < t0 + d + 200) {
    Step();
    allowedOnce |= InventoActual->BuildAble == 1;
  }
  EXPECT_TRUE(allowedOnce);
  EXPECT_EQ(Screens(), 1);
  EXPECT_NE(T_DebugLog::Text().find("End-of-level screen in 1000 ms"), std::string::npos);
  // The level's faces went into the player's mosaic, whose cursor moved on.
  const float cursorAtEnd = CurrentProfile->flt_LastFace_X;
  EXPECT_NE(cursorAtEnd, cursorBefore);
  EXPECT_EQ(back->Usable, 0);
  EXPECT_EQ(InventoActual->BuildAble, 0);
  EXPECT_EQ(NivelActual->Timer_TimeBonus->Active, 0);
  for (const auto& b : MercadoActual->Arr_BotonesBuyPieza) {
    if (b) {
      EXPECT_EQ(b->Usable, 0);
    }
  }
  RunUntil(d + 3000);
  EXPECT_EQ(Screens(), 1);
  EXPECT_EQ(CurrentProfile->flt_LastFace_X, cursorAtEnd) << "the faces are pasted once";
  for (const PersonaPtr& p : ListaPersonas) EXPECT_EQ(p->Termino, 1);
}

// A replay played (watched, or checked) ends its level with the screen, but
// the player's mosaic was already given these faces when it was recorded.
TEST_F(TurnTest, AReplaysLevelEndPastesNoFacesIntoTheMosaic) {
  GiveThePlayerAMosaic();
  const auto mosaicBefore = platform::ReadFile(CurrentProfile->Str_AchBack);
  ASSERT_TRUE(mosaicBefore);
  const float cursorBefore = CurrentProfile->flt_LastFace_X;
  SetReplayPlaying(true);
  OneBuildFromTheEnd();
  PressBuild();
  RunUntil(5 * 3050 + 3000);
  EXPECT_EQ(Screens(), 1);
  EXPECT_EQ(CurrentProfile->flt_LastFace_X, cursorBefore);
  EXPECT_EQ(platform::ReadFile(CurrentProfile->Str_AchBack), mosaicBefore);
}

}  // namespace
