// The events of a turn: durations and what the speed-up divides, the two
// timings (from creation, at the head of a queue), the match expression
// queued once per busy stack, the happiness number shown before and after
// the envy penalties, and the score texts.
#include "game/events.h"

#include <string>
#include <vector>

#include "core/hook.h"
#include "game/invention.h"
#include "level_fixture.h"

namespace {

// Runs each test on a freshly built level with its hooks reset both before and after, so hook
// overrides never carry from one test into the next.
class EventsTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    ResetHooks();
    // The tests below index persons 0 to 2, so the level must hold at least three persons.
    CrearNivel(12, 5, 0);
  }
  void TearDown() override {
    ResetHooks();
    LevelTest::TearDown();
  }
  static PersonaPtr P(int i) { return ListaPersonas[static_cast<size_t>(i)]; }
  // Replaces a person's needs with one piece per kind; the old pieces are deleted before the clear
  // so none stays behind in the object list.
  static void Needs(const PersonaPtr& p, const std::vector<int>& kinds) {
    for (const PiezaPtr& n : p->Array_Necesidad) n->DeleteMe();
    p->Array_Necesidad.clear();
    for (size_t i = 0; i < kinds.size(); ++i) {
      // The pieces are spaced 40 px apart to the right of the person: the first at X+60, the
      // second at X+100.
      PiezaPtr n = T_Pieza::CreateMePieza(p->X + 40.0f * static_cast<float>(i + 1) + 20, p->y,
                                          kinds[i], kUbicacionNecesidad);
      n->SlotNumber = static_cast<int>(i);
      p->Array_Necesidad.push_back(n);
    }
  }
};

TEST_F(EventsTest, DurationsWithSpeedUpThree) {
  // With speed-up 3, each animtime is its base time divided by 3 and truncated: a 2400 ms delay
  // becomes 800, 3650 becomes 1216, and 100 becomes 33.
  NivelActual->speedup = 3;
  const PersonaPtr p = P(0);
  struct Case {
    const char* what;
    int got, want;
  };
  const auto piece = T_Pieza::CreateMePieza(100, 100, 1, kUbicacionInvento);
  const auto score = T_InventoConjunto_Evento_ScoreUpMatch::CreateMe(2, 1, piece);
  const Case cases[] = {
      {"penalty movement",
       T_Persona_Evento_SetTextMatchPoints_Movement::CreateMe(p, 0, 0, 0)->animtime, 533},
      {"score text rise", score->animtime, 250},
      {"score text stagger is not divided", score->DelayTime, 300},
      {"building allowed", T_InventoConjutno_Evento_SetBuildableON::CreateMe(0)->animtime, 0},
      {"envy reaction",
       T_Persona_Evento_SetTextMatchPoints_Blink1::CreateMe(p, 1500, 0, P(1))->animtime, 666},
      {"penalty", T_Persona_Evento_SetTextMatchPoints_Penalisacion::CreateMe(p, 1)->animtime, 266},
      {"match expression", T_Evento_Persona_ExpresionMatch::CreateMe(p)->animtime, 400},
      {"mood update", T_Evento_UpdatePersona_TristezaFelicidad::CreateMe(p, 100)->animtime, 33},
      {"delay", T_InventoConjunto_Evento_Delay::CreateMe(2400)->animtime, 800},
      {"end of level", T_InventoConjunto_Evento_EndOfLevel::CreateMe()->animtime, 250},
      {"match-points text", T_Persona_Evento_UpdateFelicidad::CreateMe(3650, p)->TiempoDesface,
       1216},
  };
  // The case label tells which event failed.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST_F(EventsTest, TimedEventsCountFromCreationHeadEventsFromTheHead) {
  const PersonaPtr p = P(0);
  p->MyEvents.clear();
  p->MyStackEvents.clear();
  // Three satisfied needs, so the match-points text will read "+3".
  p->cantsatisfaccion = 3;
  // In the stack: a 1000 ms hold, then the match expression.
  p->MyStackEvents.push_back(T_InventoConjunto_Evento_Delay::CreateMe(1000));
  p->MyStackEvents.push_back(T_Evento_Persona_ExpresionMatch::CreateMe(p));
  // In the parallel list: the match-points text after 500 ms.
  p->MyEvents.push_back(T_Persona_Evento_UpdateFelicidad::CreateMe(500, p));
  // Every deadline below is measured from this instant, with 10 to 30 ms of slack on each side.
  const int t0 = platform::MilliSecs();
  // The parallel event is due at 500 ms: it must not have fired at 480 but must have fired by 520.
  RunFor(480);
  EXPECT_FALSE(p->Textbox_PuntosMatch);
  RunFor(40);
  ASSERT_TRUE(p->Textbox_PuntosMatch);
  EXPECT_EQ(p->Textbox_PuntosMatch->MyTexto, "+3");
  // Events in the parallel list run beside the stack and do not take its entries.
  EXPECT_EQ(p->MyStackEvents.size(), 2u);
  while (platform::MilliSecs() < t0 + 1000 - 10) Step();
  EXPECT_EQ(p->MyStackEvents.size(), 2u);
  while (platform::MilliSecs() < t0 + 1030) Step();
  // The delay counted its 1000 ms from creation, so it ends at about t0+1000.
  ASSERT_EQ(p->MyStackEvents.size(), 1u) << "the expression holds the head now";
  while (platform::MilliSecs() < t0 + 1000 + 1200 - 10) Step();
  // The expression's 1200 ms start only when it reaches the head, at about t0+1000, not at its
  // creation.
  EXPECT_EQ(p->MyStackEvents.size(), 1u);
  while (platform::MilliSecs() < t0 + 1000 + 1200 + 30) Step();
  EXPECT_TRUE(p->MyStackEvents.empty());
}

TEST_F(EventsTest, NoSecondMatchExpressionWhileTheStackIsBusy) {
  const PersonaPtr p = P(0);
  p->MyStackEvents.clear();
  // A single match expression fills the stack with two events.
  CaraExpresion_Match(*p, 2400);
  EXPECT_EQ(p->MyStackEvents.size(), 2u);
  // The stack is still busy, so the second call adds nothing.
  CaraExpresion_Match(*p, 5450);
  EXPECT_EQ(p->MyStackEvents.size(), 2u);
}

TEST_F(EventsTest, HappinessNumberShowsTheGainThenDropsByThePenalty) {
  // Person 1 envies person 0; person 0 gains 3, person 1 gains 1: penalty 2.
  NivelActual->PermitirCalculodeRelaciones = 1;
  // Each person first needs only kind 6, which the invention never holds, and has no opinions, so
  // only the relations set next can match or cause envy.
  for (const PersonaPtr& p : ListaPersonas) Needs(p, {6}), p->Array_OpinionPersona.fill({});
  P(1)->Array_OpinionPersona[0] = P(0);
  P(1)->Envidias = 1;
  Needs(P(0), {1, 2, 3});
  Needs(P(1), {1});
  P(0)->Felicidad = 0;
  P(1)->Felicidad = 5;
  P(1)->RefreshFelicidadText();
  InventoActual->Agrandar_Conjunto(1);
  InventoActual->Agrandar_Conjunto(2);
  InventoActual->Agrandar_Conjunto(3);
  // Person 0 matches kinds 1, 2 and 3 for +3 and person 1 matches kind 1 for +1; the envy penalty
  // is 3−1=2.
  InventoActual->Check_Key();
  // Felicidad is final as soon as Check_Key returns: 5+1−2=4. Only the text plays out over the
  // steps that follow.
  EXPECT_EQ(P(1)->Felicidad, 4);
  EXPECT_EQ(NivelActual->PuntosPenalizadosenTotal, 2);
  std::vector<std::string> shown{P(1)->Textbox_PuntosFelicidad->MyTexto};
  std::vector<std::string> flying;
  // Records each change of the shown number and whether a "-2" text ever exists; flying can hold
  // at most one entry.
  for (int i = 0; i < 20000 / 5; ++i) {
    Step();
    if (shown.back() != P(1)->Textbox_PuntosFelicidad->MyTexto) {
      shown.push_back(P(1)->Textbox_PuntosFelicidad->MyTexto);
    }
    ObjectList.ForEach([&](const ObjetoPtr& o) {
      auto* t = dynamic_cast<T_TextBox*>(o.get());
      if (t && t->MyTexto == "-2" && (flying.empty() || flying.back() != "-2"))
        flying.push_back("-2");
    });
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "6", "4"}));
  EXPECT_EQ(flying, std::vector<std::string>{"-2"}) << "the penalty flies";
  // Building is allowed again once every queued event has run.
  EXPECT_EQ(InventoActual->BuildAble, 1);
}

TEST_F(EventsTest, TwoPenaltiesLowerTheNumberToWhatEachLeaves) {
  // Person 2 envies persons 0 (+3) and 1 (+1) and gains nothing: it loses 3,
  // then 1. Its number is set from each penalty, never read back from the
  // text: a text that shows something else meanwhile still ends right.
  NivelActual->PermitirCalculodeRelaciones = 1;
  for (const PersonaPtr& p : ListaPersonas) Needs(p, {6}), p->Array_OpinionPersona.fill({});
  P(2)->Array_OpinionPersona[0] = P(0);
  P(2)->Array_OpinionPersona[1] = P(1);
  Needs(P(0), {1, 2, 3});
  Needs(P(1), {1});
  P(2)->Felicidad = 5;
  P(2)->RefreshFelicidadText();
  InventoActual->Agrandar_Conjunto(1);
  InventoActual->Agrandar_Conjunto(2);
  InventoActual->Agrandar_Conjunto(3);
  InventoActual->Check_Key();
  // 5−3−1=1.
  EXPECT_EQ(P(2)->Felicidad, 1);
  // Blanking the text shows that each later value comes from a penalty, not from the text: 5−3=2,
  // then 1.
  P(2)->Textbox_PuntosFelicidad->MyTexto = "";
  std::vector<std::string> shown{""};
  for (int i = 0; i < 25000 / 5; ++i) {
    Step();
    if (shown.back() != P(2)->Textbox_PuntosFelicidad->MyTexto) {
      shown.push_back(P(2)->Textbox_PuntosFelicidad->MyTexto);
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"", "2", "1"}));
  // Both penalties add to the total: 3+1=4.
  EXPECT_EQ(NivelActual->PuntosPenalizadosenTotal, 4);
}

TEST_F(EventsTest, ScoreTextCreditsItsPointsWhenItShowsAndGoesAway) {
  CurrentProfile->Player_Score = 10;
  auto t = T_TextScoreMatch::createme(200, 300, 750, 150, 1);
  // Nothing is credited before the text shows, at about 150 ms.
  RunFor(140);
  EXPECT_EQ(CurrentProfile->Player_Score, 10);
  EXPECT_FALSE(t->Text_ScoreUp_Match);
  RunFor(20);
  ASSERT_TRUE(t->Text_ScoreUp_Match);
  EXPECT_EQ(t->Text_ScoreUp_Match->MyTexto, "+ 1");
  // The point is credited once, at the moment the text appears.
  EXPECT_EQ(CurrentProfile->Player_Score, 11);
  RunFor(760);
  EXPECT_FALSE(t->InObjectList());
  EXPECT_FALSE(t->Text_ScoreUp_Match->InObjectList());
  // The text is removed after it rises from y 300 to 285.
  EXPECT_NEAR(t->Text_ScoreUp_Match->y, 285, 1) << "rose 15 pixels";
  EXPECT_EQ(CurrentProfile->Player_Score, 11);
}

TEST_F(EventsTest, LeavingTheLevelBeforeTheTextsShowLosesThePoints) {
  Needs(P(0), {2});
  P(0)->Felicidad = 0;
  CurrentProfile->Player_Score = 0;
  InventoActual->Agrandar_Conjunto(2);
  InventoActual->Check_Key();
  // After 1000 ms the build is still playing out and no score text has shown yet.
  RunFor(1000);
  // Clears the level globals and both lists the way leaving the level does; events queued before
  // this must no longer credit points.
  ResetLevelGlobals();
  ObjectList.Clear();
  TimerList.Clear();
  // Gives anything still pending time to run; the score must stay 0.
  RunFor(3000);
  EXPECT_EQ(CurrentProfile->Player_Score, 0);
}

}  // namespace
