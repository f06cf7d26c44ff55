// Pieces: the click rule with the player's stock, the animation durations
// under speed-up, removal below the screen, match lights.
#include <algorithm>

#include "level_fixture.h"

namespace {

class PiezaTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    // The piece tests use a 3-piece level, 3 persons and envy 1, so the invention has three slots.
    CrearNivel(3, 3, 1);
  }
  PiezaPtr Market(int kind) { return MercadoActual->MisPiezas[static_cast<size_t>(kind)]; }
  // Alive counts the pieces in ListaPiezas, so a leftover or lost piece shows up as a changed
  // count.
  static int Alive() { return static_cast<int>(ListaPiezas.size()); }
};

TEST_F(PiezaTest, MarketPieceWithEmptyStockChangesNothing) {
  CurrentProfile->Arr_Inventario[1] = 0;
  const int before = Alive();
  // Clicking a market piece moves one unit from the stock into the invention. With stock 0 nothing
  // moves and no piece is made.
  Market(1)->Check_Click(InventoActual.get());
  EXPECT_EQ(InventoActual->Size_Actual, 0);
  EXPECT_TRUE(ContenidoInvento.empty());
  EXPECT_EQ(Alive(), before);
  EXPECT_EQ(Stock(1), 0);
}

TEST_F(PiezaTest, FullInventionChangesNothingAndKeepsTheStock) {
  CurrentProfile->Arr_Inventario[0] = 10;
  // Three clicks fill all three slots and take the stock from 10 to 7.
  for (int i = 0; i < 3; ++i) Market(0)->Check_Click(InventoActual.get());
  ASSERT_EQ(InventoActual->Size_Actual, 3);  // three slots with 3 pieces per person
  EXPECT_EQ(Stock(0), 7);
  // A fourth click on a full invention must not take from the stock.
  Market(0)->Check_Click(InventoActual.get());
  EXPECT_EQ(InventoActual->Size_Actual, 3);
  EXPECT_EQ(Stock(0), 7);
  EXPECT_EQ(MercadoActual->Arr_TextoInventario[0]->MyTexto, "7");
}

TEST_F(PiezaTest, PutInAndTakeBackCostsNothing) {
  CurrentProfile->Arr_Inventario[2] = 4;
  CurrentProfile->Player_Money = 30;
  const int market = NivelActual->MarketMoney;
  const int before = Alive();
  Market(2)->Check_Click(InventoActual.get());
  ASSERT_EQ(ContenidoInvento.size(), 1u);
  PiezaPtr in = ContenidoInvento.front();
  EXPECT_EQ(in->Ubicacion, kUbicacionInvento);
  EXPECT_EQ(in->CaracteristicaId, 2);
  // The first invention slot is at (40, 500).
  EXPECT_FLOAT_EQ(in->X, 40);
  EXPECT_FLOAT_EQ(in->y, 500);
  EXPECT_EQ(Stock(2), 3);

  // Clicking a piece in the invention puts it back. The unit returns to the stock and the piece
  // leaves the game.
  in->Check_Click(InventoActual.get());
  EXPECT_TRUE(ContenidoInvento.empty());
  EXPECT_EQ(InventoActual->Size_Actual, 0);
  EXPECT_FALSE(in->InObjectList());
  EXPECT_EQ(Alive(), before);
  EXPECT_EQ(Stock(2), 4);
  EXPECT_EQ(MercadoActual->Arr_TextoInventario[2]->MyTexto, "4");
  // Putting in and taking back is not a trade: money, market money and the trade counters stay
  // unchanged.
  EXPECT_EQ(CurrentProfile->Player_Money, 30);
  EXPECT_EQ(NivelActual->MarketMoney, market);
  EXPECT_EQ(NivelActual->PiezasCompradas + NivelActual->PiezasVendidas, 0);
}

TEST_F(PiezaTest, TakenBackPieceLeavesAGapTheNextOneFills) {
  CurrentProfile->Arr_Inventario[0] = 5;
  for (int i = 0; i < 3; ++i) Market(0)->Check_Click(InventoActual.get());
  PiezaPtr middle = InventoActual->Array_SlotPiezas[1];
  middle->Check_Click(InventoActual.get());
  // Taking back the middle piece leaves slot 1 empty rather than moving the third piece left.
  EXPECT_FALSE(InventoActual->Array_SlotPiezas[1]);
  Market(0)->Check_Click(InventoActual.get());
  ASSERT_TRUE(InventoActual->Array_SlotPiezas[1]);
  EXPECT_EQ(InventoActual->Array_SlotPiezas[1]->SlotNumber, 1);
  // The next piece fills the free slot 1, at x = 80, 40 pixels after slot 0.
  EXPECT_FLOAT_EQ(InventoActual->Array_SlotPiezas[1]->X, 80);
}

TEST_F(PiezaTest, NeedsNeverReact) {
  CurrentProfile->Arr_Inventario.fill(5);
  const PiezaPtr need = ListaPersonas[0]->Array_Necesidad.front();
  const int before = Alive();
  // Neither a click nor a release on a need does anything, even with stock in every kind.
  need->Check_Click(InventoActual.get());
  need->WhenReleased();
  EXPECT_TRUE(need->InObjectList());
  EXPECT_EQ(InventoActual->Size_Actual, 0);
  EXPECT_EQ(Alive(), before);
  EXPECT_EQ(Stock(need->CaracteristicaId), 5);
}

TEST_F(PiezaTest, DurationsShrinkWithSpeedUpButGrowthDoesNot) {
  struct Case {
    int type, speedup, want;
  };
  // Each case gives an event type, a speed-up and the expected length of the last animation. With
  // speed-up 3 the lengths are divided and truncated, for example 1750 / 3 = 583 and 650 / 3 =
  // 216. Event 6 stays at 400.
  for (const Case& c : {Case{1, 3, 583}, Case{2, 3, 216}, Case{4, 3, 216}, Case{3, 3, 600},
                        Case{6, 3, 400}, Case{1, 1, 1750}, Case{2, 1, 650}, Case{3, 1, 1800}}) {
    NivelActual->speedup = c.speedup;
    PiezaPtr p = T_Pieza::CreateMePieza(200, 200, 0, kUbicacionInvento);
    // The last three arguments of Events are a target x, a target y and a delay; 0 is used here.
    p->Events(c.type, 250, 150, 0);
    auto a = p->animaciones->LastAnimation();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->durationtime, c.want) << "event " << c.type << ", speed-up " << c.speedup;
    p->Events(0);
  }
}

TEST_F(PiezaTest, FlyIntoFaceRemovesThePieceOnArrival) {
  NivelActual->speedup = 3;
  PiezaPtr p = T_Pieza::CreateMePieza(400, 110, 1, kUbicacionNecesidad);
  // The delay is divided by the speed-up: 3050 / 3 = 1016 ms. The removal timer waits for that
  // delay plus the 216 ms flight.
  p->Events(5, 300, 110, 3050);  // after 1016 ms, 216 ms of flight
  EXPECT_EQ(p->EventDeleteMyselfTimer->Frequency, 216 + 1016);
  // At 1200 ms, short of 1232, the piece is still there. At 1260 ms it is removed from both lists.
  RunFor(1200);
  EXPECT_TRUE(p->InObjectList());
  RunFor(60);
  EXPECT_FALSE(p->InObjectList());
  EXPECT_EQ(std::count(ListaPiezas.begin(), ListaPiezas.end(), p), 0);
}

TEST_F(PiezaTest, RemovedOnlyBelowSixHundredForty) {
  PiezaPtr at = T_Pieza::CreateMePieza(500, 640, 0, kUbicacionInvento);
  PiezaPtr below = T_Pieza::CreateMePieza(520, 641, 0, kUbicacionInvento);
  // One step is enough: y = 640 is kept and y = 641 is removed.
  Step();
  EXPECT_TRUE(at->InObjectList());
  EXPECT_FALSE(below->InObjectList());
  EXPECT_EQ(std::count(ListaPiezas.begin(), ListaPiezas.end(), below), 0);
  EXPECT_EQ(std::count(ListaPiezas.begin(), ListaPiezas.end(), at), 1);
}

TEST_F(PiezaTest, FallingPieceLeavesTheLists) {
  PiezaPtr p = T_Pieza::CreateMePieza(300, 500, 4, kUbicacionInvento);
  // The fall is event 3. By 2000 ms it has ended and the piece has left both ObjectList and
  // ListaPiezas.
  p->Events(3);
  RunFor(2000);
  EXPECT_FALSE(p->InObjectList());
  EXPECT_EQ(std::count(ListaPiezas.begin(), ListaPiezas.end(), p), 0);
}

TEST_F(PiezaTest, MatchLightsAppearInPairsAfterTheDelay) {
  auto lights = [] {
    int n = 0;
    ObjectList.ForEach([&n](const ObjetoPtr& o) {
      // Match lights are counted by their type among all objects.
      n += dynamic_cast<T_Fx_Matchlight1*>(o.get()) != nullptr ? 1 : 0;
    });
    return n;
  };
  PiezaPtr need = ListaPersonas[0]->Array_Necesidad.front();
  // The lights are set 40 pixels above the need and appear after 400 ms.
  need->EventMatchlight_TimeSet(400, need->y - 40);
  RunFor(390);
  EXPECT_EQ(lights(), 0);
  RunFor(20);
  // They appear as a pair, and by 2000 ms later they are gone with no second pair.
  EXPECT_EQ(lights(), 2);
  RunFor(2000);  // one pair only
  EXPECT_EQ(lights(), 0);
  // The spent timer stays in the list.
  EXPECT_EQ(need->EventMatchlightTimers.size(), 1u);
}

TEST_F(PiezaTest, HiddenPieceShowsTheQuestionPicture) {
  // Twenty hidden pieces are made without reseeding, so the check covers several random kinds.
  for (int s = 0; s < 20; ++s) {
    PiezaPtr p = T_Pieza::CreateMePieza(10, 10, kPiezaOculta, kUbicacionNecesidad);
    EXPECT_EQ(p->Hidden, 1);
    // A hidden piece shows the question picture, whatever its secret kind.
    EXPECT_EQ(p->ImagePath, "formaH.png");
    EXPECT_GE(p->CaracteristicaId, 0);
    // The secret kind stays within 0 to 6, the seven rows the market can show.
    EXPECT_LE(p->CaracteristicaId, 6);
    p->Events(0);
  }
}

}  // namespace
