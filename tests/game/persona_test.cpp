// Persons: happiness and its maximum, needs (reduction, hidden needs, slot
// skipping, scheduling), envy penalties, match sounds and the mouse-over
// highlight of the envy icons.
#include <algorithm>
#include <set>

#include "game/eventos.h"
#include "level_fixture.h"

namespace {

TEST_F(LevelTest, MaximumAndStartingHappinessFollowThePieces) {
  struct Case {
    int pieces, max;
  };
  // The maximum happiness grows with the pieces: 8 for 3 pieces, 26 for 12.
  for (const Case& c : {Case{3, 8}, Case{12, 26}}) {
    std::set<int> starts;
    for (int s = 1; s <= 20; ++s) {
      SeedRnd(s);
      // 5 persons and no envy, so no penalties change happiness during creation.
      CrearNivel(c.pieces, 5, 0);
      for (const PersonaPtr& p : ListaPersonas) {
        EXPECT_EQ(p->FelicidadMax, c.max);
        EXPECT_GE(p->Felicidad, 0);
        // Happiness starts between 0 and half the maximum, for example 0..4 for 3 pieces and 0..13
        // for 12 pieces.
        EXPECT_LE(p->Felicidad, c.max / 2);
        starts.insert(p->Felicidad);
        EXPECT_EQ(p->Textbox_PuntosFelicidad->MyTexto, std::to_string(p->Felicidad));
        EXPECT_EQ(p->Textbox_MaxFelicidad->MyTexto, "/" + std::to_string(c.max));
      }
      ObjectList.Clear();
    }
    // Over 20 seeds, both ends of the starting range must occur at least once.
    EXPECT_TRUE(starts.count(0) && starts.count(c.max / 2)) << "both ends of the range occur";
  }
}

TEST_F(LevelTest, PersonalColours) {
  const T_ColorPersona want[] = {
      {100, 230, 100}, {230, 100, 100}, {108, 115, 255}, {200, 200, 100}, {100, 200, 200}};
  CrearNivel(4, 5, 0);
  for (const PersonaPtr& p : ListaPersonas) {
    const T_ColorPersona& c = want[p->id];
    EXPECT_EQ(p->Prns_Color_R, c.r);
    EXPECT_EQ(p->Prns_Color_G, c.g);
    EXPECT_EQ(p->Prns_Color_B, c.b);
    // The head of the face takes the person's red, and the happiness number takes the person's
    // blue.
    EXPECT_EQ(p->MyCara->Parte_cabeza->C_red, c.r);  // the skin
    EXPECT_EQ(p->Textbox_PuntosFelicidad->C_Blue, c.b);
  }
}

class PersonaTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    // Every person test starts on the largest level: 12 pieces, 5 persons, envy 4.
    CrearNivel(12, 5, 4);
  }
  // A person whose needs are gone, ready for a new set.
  PersonaPtr Empty(int i) {
    PersonaPtr p = ListaPersonas[static_cast<size_t>(i)];
    // Each need is removed from the game before the vector is cleared, so no removed piece stays
    // in the person's list.
    for (const PiezaPtr& n : p->Array_Necesidad) n->DeleteMe();
    p->Array_Necesidad.clear();
    return p;
  }
};

TEST_F(PersonaTest, SmallSetsAreNeverReducedTwelveGiveSevenToTwelve) {
  PersonaPtr p = Empty(0);
  std::set<int> sizes12;
  for (int s = 1; s <= 60; ++s) {
    SeedRnd(s);
    // Sets of 3 and 4 must keep their full size.
    for (int count : {3, 4}) {
      p->NuevaNecesidad(count, p->X, p->y);
      EXPECT_EQ(static_cast<int>(p->Array_Necesidad.size()), count);
      // Empty is called again before each new set, so each count starts from an empty row.
      p = Empty(0);
    }
    // A set of 12 may be reduced by up to 5 needs, ending between 7 and 12.
    p->NuevaNecesidad(12, p->X, p->y);
    const int n = static_cast<int>(p->Array_Necesidad.size());
    EXPECT_GE(n, 7);
    EXPECT_LE(n, 12);
    sizes12.insert(n);
    p = Empty(0);
  }
  // Over 60 seeds both the smallest (7) and the full (12) set must occur.
  EXPECT_TRUE(sizes12.count(7) && sizes12.count(12));
}

TEST_F(PersonaTest, NeedsFormARowOfSlotsAndGrow) {
  PersonaPtr p = Empty(1);
  p->NuevaNecesidad(4, p->X, p->y);
  ASSERT_EQ(p->Array_Necesidad.size(), 4u);
  for (int s = 0; s < 4; ++s) {
    const PiezaPtr& n = p->Array_Necesidad[static_cast<size_t>(s)];
    EXPECT_EQ(n->SlotNumber, s);
    // Slot s stands at 300 + 40·(s+1) + 20 = 360 + 40·s. For example, slot 3 is at 480.
    EXPECT_FLOAT_EQ(n->X, 300.0f + 40.0f * static_cast<float>(s + 1) + 20.0f);
    EXPECT_FLOAT_EQ(n->y, p->y);
    // The person records each slot's x position in Array_SlotsXCoords.
    EXPECT_EQ(p->Array_SlotsXCoords[static_cast<size_t>(s)], 360 + 40 * s);
    EXPECT_EQ(n->Ubicacion, kUbicacionNecesidad);
    // New needs start at a tenth of their size and grow to full size.
    EXPECT_FLOAT_EQ(n->Escala, 0.1f);
  }
  // 450 ms is past the 400 ms growth.
  RunFor(450);
  EXPECT_NEAR(p->Array_Necesidad[0]->Escala, 1.0f, 0.01f);  // grown in 400 ms
}

TEST_F(PersonaTest, HiddenNeedsGetASecretKindOnSale) {
  // A 3-piece level sells only kinds 0 to 2. Hidden needs must take their secret kind from that
  // range.
  CrearNivel(3, 3, 0);  // kinds 0 … 2 only
  int hidden = 0;
  for (int s = 1; s <= 40; ++s) {
    SeedRnd(s);
    PersonaPtr p = ListaPersonas[0];
    for (const PiezaPtr& n : p->Array_Necesidad) n->DeleteMe();
    p->Array_Necesidad.clear();
    p->NuevaNecesidad(4, p->X, p->y);
    for (const PiezaPtr& n : p->Array_Necesidad) {
      EXPECT_GE(n->CaracteristicaId, 0);
      EXPECT_LE(n->CaracteristicaId, 2);
      // Hidden counts as 1 for a hidden piece, so the sum counts the hidden needs seen.
      hidden += n->Hidden;
    }
  }
  // Over 40 seeds, at least one need must come out hidden.
  EXPECT_GT(hidden, 0);
}

TEST_F(PersonaTest, NewSetStepsPastAHiddenNeedLeftInTheRow) {
  PersonaPtr p = Empty(2);
  // An old hidden need stays in slot 0 at x = 360.
  PiezaPtr old = T_Pieza::CreateMePieza(360, p->y, kPiezaOculta, kUbicacionNecesidad);
  old->SlotNumber = 0;
  p->Array_Necesidad.push_back(old);
  // The new set starts at the first free slot after the old need. So the 3 new needs go to slots
  // 1..3, at 400, 440 and 480.
  p->NuevaNecesidad(3, p->X, p->y);
  ASSERT_EQ(p->Array_Necesidad.size(), 4u);
  for (int i = 1; i <= 3; ++i) {
    const PiezaPtr& n = p->Array_Necesidad[static_cast<size_t>(i)];
    EXPECT_EQ(n->SlotNumber, i);
    EXPECT_FLOAT_EQ(n->X, 360.0f + 40.0f * static_cast<float>(i));
  }
}

TEST_F(PersonaTest, RowsThatWouldRunPastTheEdgeCloseUpJustEnough) {
  // Only a reduction of 0 gives 12 needs; try start values until one does.
  // 12 needs fill slots 0 to 11, behind a hidden one 1 to 12: at 40 pixels
  // apart from x = 360 the last would stand at 800 or 840, off the screen.
  for (const bool behindHidden : {false, true}) {
    SCOPED_TRACE(behindHidden);
    bool found = false;
    for (int s = 1; s <= 200 && !found; ++s) {
      PersonaPtr p = Empty(3);
      if (behindHidden) {
        PiezaPtr old = T_Pieza::CreateMePieza(360, p->y, kPiezaOculta, kUbicacionNecesidad);
        p->Array_Necesidad.push_back(old);
      }
      SeedRnd(s);
      p->NuevaNecesidad(12, p->X, p->y);
      // Seeds whose reduction is not 0 are skipped. The expected size counts the old hidden need
      // as well.
      if (p->Array_Necesidad.size() != (behindHidden ? 13u : 12u)) continue;
      found = true;
      const int last = behindHidden ? 12 : 11;
      EXPECT_EQ(p->Array_Necesidad.back()->SlotNumber, last);
      // The row is squeezed so that the last slot ends at the usable edge. 800 − 4 − 18 − 360 =
      // 418. Spread over 11 gaps that is 38 pixels; over 12 gaps it is about 34.8.
      const float spacing = (800.0f - 4 - 18 - 360) / static_cast<float>(last);
      for (const PiezaPtr& n : p->Array_Necesidad) {
        EXPECT_FLOAT_EQ(n->X, 360 + spacing * static_cast<float>(n->SlotNumber));
        // The right edge of each piece must stay within 796.
        EXPECT_LE(n->X + n->My_Imagen->Width() / 2.0f, 800 - 4);
        // The recorded slot coordinate is the squeezed x, truncated to an int.
        EXPECT_EQ(p->Array_SlotsXCoords[static_cast<size_t>(n->SlotNumber)],
                  static_cast<int>(n->X));
      }
    }
    EXPECT_TRUE(found) << "no start value gave twelve needs";
  }
  // Eleven fit at the usual spacing.
  for (int s = 1; s <= 200; ++s) {
    PersonaPtr p = Empty(4);
    SeedRnd(s);
    p->NuevaNecesidad(11, p->X, p->y);
    if (p->Array_Necesidad.size() != 11u) continue;
    // Eleven needs end at slot 10: 360 + 400 = 760, still the usual 40-pixel spacing.
    EXPECT_FLOAT_EQ(p->Array_Necesidad.back()->X, 360 + 40 * 10);
    // The first seed that gives 11 ends the test; FAIL is reached only if none of the 200 does.
    return;
  }
  FAIL() << "no start value gave eleven needs";
}

TEST_F(PersonaTest, OnlyNeedsOfPersonsBelowTheMaximumAreCounted) {
  PersonaPtr p = Empty(0);
  p->Felicidad = p->FelicidadMax - 1;
  // One point below the maximum is enough for the asked count to be added.
  p->NuevaNecesidad(10, p->X, p->y);
  EXPECT_EQ(NivelActual->NecesidadesenTotal, 10);  // the asked count, before the reduction
  p = Empty(0);
  p->Felicidad = p->FelicidadMax;
  // A person at its maximum still gets the set, but NecesidadesenTotal does not grow.
  p->NuevaNecesidad(5, p->X, p->y);
  EXPECT_EQ(NivelActual->NecesidadesenTotal, 10);
}

TEST_F(PersonaTest, NewNeedsArriveAfterTheDelayOnlyBelowTheMaximum) {
  NivelActual->speedup = 3;
  PersonaPtr full = Empty(0);
  full->Felicidad = full->FelicidadMax;
  // A person at its maximum schedules no new-needs event.
  full->Evento_NuevaNecesidad(3650);
  EXPECT_TRUE(full->MyEvents.empty());

  PersonaPtr p = Empty(1);
  p->Felicidad = 0;
  // The event asks for between 3 and 10 needs. Its delay is divided by the speed-up.
  p->Evento_NuevaNecesidad(3650);  // 1216 ms with speed-up
  ASSERT_EQ(p->MyEvents.size(), 1u);
  const int asked =
      static_cast<T_Persona_Evento_NuevasNecesidades&>(*p->MyEvents.front()).cantidadPiezasNuevas;
  EXPECT_GE(asked, 3);
  EXPECT_LE(asked, 10);
  // At 1200 ms the delay has not yet run out. At 1230 ms the needs are there and the event is
  // gone.
  RunFor(1200);
  EXPECT_TRUE(p->Array_Necesidad.empty());
  RunFor(30);
  EXPECT_FALSE(p->Array_Necesidad.empty());
  EXPECT_TRUE(p->MyEvents.empty());
  // The count adds what the event asked for, before any reduction.
  EXPECT_EQ(NivelActual->NecesidadesenTotal, asked);
}

TEST_F(PersonaTest, PercentOfHappinessForTheFace) {
  PersonaPtr p = ListaPersonas[0];  // maximum 26
  struct Case {
    int felicidad;
    float want;
  };
  // The percentage is the happiness over the maximum, truncated to a whole number. Below zero it
  // gives 0, but it is not capped at 100. For example, 30 / 26 gives 115 and 1 / 26 gives 3.
  for (const Case& c : {Case{13, 50}, Case{-4, 0}, Case{26, 100}, Case{30, 115}, Case{1, 3}}) {
    p->Felicidad = c.felicidad;
    EXPECT_FLOAT_EQ(p->Get_Felcidad_Porcentaje(), c.want) << c.felicidad;
  }
}

// ---- Envy penalties -----------------------------------------------------------

class EnvyTest : public LevelTest {
 protected:
  // The envy tests use 12 pieces, 4 persons and envy 3. Every person starts at happiness 5 with no
  // gains and no penalty carried.
  void SetUp() override {
    LevelTest::SetUp();
    CrearNivel(12, 4, 3);
    for (const PersonaPtr& p : ListaPersonas) {
      p->Felicidad = 5;
      p->cantsatisfaccion = 0;
      p->cantFelResto = 0;
      // All opinions are cleared, so only the Opinions calls in a test decide who is envied.
      for (auto& e : p->Array_OpinionPersona) e.reset();  // each test says who envies whom
    }
  }
  PersonaPtr P(int i) { return ListaPersonas[static_cast<size_t>(i)]; }
  // Person s ranks the others in this order.
  void Opinions(int s, std::initializer_list<int> order) {
    // The listed persons fill the opinion slots in order from slot 0. Unlisted slots stay empty.
    int k = 0;
    for (auto& e : P(s)->Array_OpinionPersona) e.reset();
    for (int o : order) P(s)->Array_OpinionPersona[static_cast<size_t>(k++)] = P(o);
  }
};

TEST_F(EnvyTest, EnviousLosesTheDifference) {
  Opinions(0, {1, 2, 3});
  P(0)->cantsatisfaccion = 1;
  // Person 1 gains 2 more than person 0, so person 0 loses 2 (5 → 3). The same 2 goes into
  // cantFelResto and the level's penalty total.
  P(1)->cantsatisfaccion = 3;
  const auto out = CalcularPenalizacionesEnvidia();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].envidioso, P(0));
  EXPECT_EQ(out[0].envidiado, P(1));
  EXPECT_EQ(out[0].puntos, 2);
  EXPECT_EQ(P(0)->Felicidad, 3);
  EXPECT_EQ(P(0)->cantFelResto, 2);
  EXPECT_EQ(NivelActual->PuntosPenalizadosenTotal, 2);
}

TEST_F(EnvyTest, WhoCanCauseAPenalty) {
  struct Case {
    const char* what;
    int enviedGain, enviousGain, position;  // position of the envied one in the list
    bool enviedFull, enviousFull;
    int want;
  };
  for (const Case& c : {Case{"equal gains", 2, 2, 0, false, false, 0},
                        Case{"second in the list", 4, 1, 1, false, false, 3},
                        Case{"third in the list", 4, 1, 2, false, false, 0},
                        Case{"envied at its maximum", 4, 0, 0, true, false, 0},
                        Case{"envious at its maximum", 4, 0, 0, false, true, 0},
                        Case{"envious gained more", 1, 3, 0, false, false, 0}}) {
    // SetUp and TearDown are called by hand so that each case starts from a fresh level.
    SetUp();
    std::vector<int> order = {2, 3};
    // Inserting person 1 at the given position gives {1,2,3}, {2,1,3} or {2,3,1}. Only the first
    // two places can cause a penalty, so the third place gives 0.
    order.insert(order.begin() + c.position, 1);
    Opinions(0, {order[0], order[1], order[2]});
    P(1)->cantsatisfaccion = c.enviedGain;
    P(0)->cantsatisfaccion = c.enviousGain;
    if (c.enviedFull) P(1)->Felicidad = P(1)->FelicidadMax;
    // The envious person is put one point above its maximum. The expected loss is taken from this
    // raised value.
    if (c.enviousFull) P(0)->Felicidad = P(0)->FelicidadMax + 1;
    const int before = P(0)->Felicidad;
    CalcularPenalizacionesEnvidia();
    // The expected loss is the envied gain minus the envious gain when a penalty applies. For
    // example, 4 − 1 = 3 for second in the list.
    EXPECT_EQ(before - P(0)->Felicidad, c.want) << c.what;
    TearDown();
  }
}

TEST_F(EnvyTest, NobodyEnviesWithEnvySwitchedOff) {
  // Switching the relations off blocks penalties even when opinions exist.
  NivelActual->PermitirCalculodeRelaciones = 0;
  Opinions(0, {1, 2, 3});
  P(1)->cantsatisfaccion = 5;
  EXPECT_TRUE(CalcularPenalizacionesEnvidia().empty());
  EXPECT_EQ(P(0)->Felicidad, 5);
}

TEST_F(EnvyTest, PenaltiesCanTakeHappinessBelowZeroAndFollowTheListOrder) {
  Opinions(0, {1, 2});
  Opinions(1, {2, 0});
  P(0)->Felicidad = 1;
  // Person 0 lacks 1 against person 1 and 4 against person 2. Person 1 lacks 3 against person 2
  // and nothing against person 0, who gained nothing. That gives three penalties, 1 + 4 + 3 = 8 in
  // total.
  P(2)->cantsatisfaccion = 4;
  P(1)->cantsatisfaccion = 1;
  const auto out = CalcularPenalizacionesEnvidia();
  // Person 0 envies 1 (+1 more) and 2 (+4 more); person 1 envies 2 (+3 more).
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].envidiado, P(1));
  EXPECT_EQ(out[1].envidiado, P(2));
  EXPECT_EQ(out[2].envidioso, P(1));
  // Nothing stops happiness going below zero: 1 − 5 = −4. The face still shows 0 %.
  EXPECT_EQ(P(0)->Felicidad, 1 - 1 - 4);
  EXPECT_EQ(P(1)->Felicidad, 5 - 3);
  EXPECT_FLOAT_EQ(P(0)->Get_Felcidad_Porcentaje(), 0);
  EXPECT_EQ(NivelActual->PuntosPenalizadosenTotal, 8);
}

TEST_F(EnvyTest, BlinkingIconOfTheEnviedPerson) {
  const auto& icon = P(0)->Lista_HR_Iconos.front();
  // Blinking adds a dummy image under the icon's disc for the 2000 ms of blinking.
  icon->SetMeBlinking(2000);
  ASSERT_TRUE(icon->Mylightcolor->MydummyImage);
  EXPECT_TRUE(icon->Mylightcolor->MydummyImage->InObjectList());
  // By 2100 ms the blinks are over and the dummy image has left ObjectList.
  RunFor(2100);
  EXPECT_FALSE(icon->Mylightcolor->MydummyImage->InObjectList());  // gone after its blinks
}

// ---- Sounds and the mouse-over highlight ----------------------------------------

TEST_F(PersonaTest, MatchSoundTimerFiresOnceAfterTheDelay) {
  PersonaPtr p = ListaPersonas[0];
  NivelActual->speedup = 3;
  // With eight or more points, the sound is skipped, but the timer still runs and causes no error.
  p->cantsatisfaccion = 8;  // no sound for eight or more, and no harm either
  p->MatchSound_Timeset(2400);
  ASSERT_EQ(p->soundTimers.size(), 1u);  // the idle placeholder made room
  // The delay is divided by the speed-up: 2400 / 3 = 800 ms.
  EXPECT_EQ(p->soundTimers.front()->Frequency, 800);
  RunFor(810);
  ASSERT_EQ(p->soundTimers.size(), 1u);
  // After firing, the timer stays in the list but is inactive.
  EXPECT_EQ(p->soundTimers.front()->Active, 0);
}

TEST_F(PersonaTest, PointerRestingOnAPersonMakesItsIconsBlink) {
  PersonaPtr p = ListaPersonas[0];  // envies four persons
  std::vector<std::pair<float, float>> before;
  for (const PersonaPtr& q : ListaPersonas) before.emplace_back(q->X, q->y);
  // A point 10 pixels right and 12 pixels down from the person's position counts as resting on it.
  platform::input::OnMouseMoveLogical(p->X + 10, p->y + 12);
  Step();
  // Only the person under the pointer shows its ranking. Each of its icons gets a blinking
  // highlight in ObjectList.
  EXPECT_EQ(p->rankingshowing, 1);
  for (const auto& icon : p->Lista_HR_Iconos) {
    ASSERT_TRUE(icon->HoverBlink);
    EXPECT_TRUE(icon->HoverBlink->InObjectList());
  }
  EXPECT_EQ(ListaPersonas[1]->rankingshowing, 0);
  // The highlight uses no person events, so neither event queue grows.
  EXPECT_TRUE(p->MyEvents.empty());
  EXPECT_TRUE(p->MyStackEvents.empty());
  RunFor(1900);  // one highlight is over; the pointer still rests, so another starts
  EXPECT_EQ(p->rankingshowing, 1);
  for (size_t i = 0; i < ListaPersonas.size(); ++i) {
    // Highlighting moves no person.
    EXPECT_FLOAT_EQ(ListaPersonas[i]->X, before[i].first);
    EXPECT_FLOAT_EQ(ListaPersonas[i]->y, before[i].second);
  }

  platform::input::OnMouseMoveLogical(p->X + 30, p->y);  // 30 pixels away: not resting
  RunFor(2000);
  // Once the pointer leaves, the current highlight ends within 2000 ms and no new one starts.
  EXPECT_EQ(p->rankingshowing, 0);
  for (const auto& icon : p->Lista_HR_Iconos) EXPECT_FALSE(icon->HoverBlink->InObjectList());
}

TEST_F(PersonaTest, PersonWithoutEnvyHasNothingToHighlight) {
  PersonaPtr last = ListaPersonas.back();
  // With envy 4 and five persons, the last person envies nobody. Resting on it shows no ranking.
  ASSERT_EQ(last->Envidias, 0);
  platform::input::OnMouseMoveLogical(last->X, last->y);
  Step();
  EXPECT_EQ(last->rankingshowing, 0);
}

}  // namespace
