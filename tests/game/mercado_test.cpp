// The market: layout, prices as pure demand, purchases and sales with their
// refusals, the delayed price update and the end-of-level freeze.
#include "level_fixture.h"

namespace {

// Every market test starts on a level with 5 pieces per person, 3 persons and envy 1, so the
// market has rows 0 to 4.
class MercadoTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    // CrearNivel's arguments are pieces, persons, envy.
    CrearNivel(5, 3, 1);
  }
  // Sets a price directly (the prices come from the needs otherwise).
  static void Price(int kind, int p) { MercadoActual->Arr_Precios[static_cast<size_t>(kind)] = p; }
};

TEST_F(LevelTest, RowsForEachKindOnSale) {
  struct Case {
    int pieces, rows;
  };
  // The rows follow the pieces up to seven. With 9 or 12 pieces, row slots 7 and above in
  // kMercadoFilas stay empty.
  for (const Case& c : {Case{3, 3}, Case{7, 7}, Case{9, 7}, Case{12, 7}}) {
    CrearNivel(c.pieces, 3, 0);
    EXPECT_EQ(MercadoActual->Filas(), c.rows);
    ASSERT_EQ(static_cast<int>(MercadoActual->MisPiezas.size()), c.rows);
    for (int k = 0; k < kMercadoFilas; ++k) {
      const bool offered = k < c.rows;
      // A slot beyond the offered rows has no buy button, sell button or stock text.
      EXPECT_EQ(static_cast<bool>(MercadoActual->Arr_BotonesBuyPieza[k]), offered);
      EXPECT_EQ(static_cast<bool>(MercadoActual->Att_BotonesSellPieza[k]), offered);
      EXPECT_EQ(static_cast<bool>(MercadoActual->Arr_TextoInventario[k]), offered);
      if (!offered) continue;
      // stock, Sell, piece, Buy, price, left to right, one row every 50 pixels
      const PiezaPtr& p = MercadoActual->MisPiezas[static_cast<size_t>(k)];
      EXPECT_EQ(p->CaracteristicaId, k);
      EXPECT_FLOAT_EQ(p->X, 98);
      // Rows are 50 pixels apart from y = 160. For example, row 2 lies at 260.
      EXPECT_FLOAT_EQ(p->y, 160.0f + 50.0f * static_cast<float>(k));
      EXPECT_FLOAT_EQ(MercadoActual->Arr_TextoInventario[k]->X, 41);
      EXPECT_FLOAT_EQ(MercadoActual->Att_BotonesSellPieza[k]->X, 61);
      EXPECT_FLOAT_EQ(MercadoActual->Arr_BotonesBuyPieza[k]->X, 135);
      EXPECT_FLOAT_EQ(MercadoActual->Arr_TextosPrecio[k]->X, 155);
      // The buy button's value is its row, and the row is the piece kind it buys.
      EXPECT_EQ(MercadoActual->Arr_BotonesBuyPieza[k]->value, k);
    }
    ObjectList.Clear();
  }
}

TEST_F(MercadoTest, PriceIsTheNumberOfNeedsShownHiddenOnesIncluded) {
  for (int k = 0; k < MercadoActual->Filas(); ++k) {
    EXPECT_EQ(MercadoActual->Arr_Precios[k], CountKind(k)) << "kind " << k;
    EXPECT_EQ(MercadoActual->Arr_TextosPrecio[k]->MyTexto, std::to_string(CountKind(k)));
  }
  // A hidden need of secret kind 4 raises the price of kind 4.
  const PersonaPtr& p = ListaPersonas[0];
  // A hidden piece is made in the need location and given kind 4 by hand, so the test knows which
  // price it affects.
  PiezaPtr hidden = T_Pieza::CreateMePieza(600, p->y, kPiezaOculta, kUbicacionNecesidad);
  hidden->CaracteristicaId = 4;
  p->Array_Necesidad.push_back(hidden);
  // CountKind(4) is taken after the push. The −1 gives the count without the new hidden need.
  const int before = CountKind(4) - 1;
  // Prices are recomputed only when Calculate_Demanda runs.
  MercadoActual->Calculate_Demanda();
  EXPECT_EQ(MercadoActual->Arr_Precios[4], before + 1);
}

TEST_F(MercadoTest, KindNobodyNeedsCostsNothingAndCannotBeTraded) {
  for (const PersonaPtr& p : ListaPersonas) {
    // Removing every need of kind 3 from every person leaves that kind with no demand.
    std::erase_if(p->Array_Necesidad, [](const PiezaPtr& n) { return n->CaracteristicaId == 3; });
  }
  MercadoActual->Calculate_Demanda();
  ASSERT_EQ(MercadoActual->Arr_Precios[3], 0);
  CurrentProfile->Arr_Inventario[3] = 5;
  CurrentProfile->Player_Money = 40;
  // A price of 0 blocks both buying and selling, even with stock 5 and money 40.
  EXPECT_FALSE(MercadoActual->PiezaComprada(3));
  EXPECT_FALSE(MercadoActual->PiezaVendida(3));
  EXPECT_EQ(Stock(3), 5);
  EXPECT_EQ(CurrentProfile->Player_Money, 40);
  EXPECT_EQ(NivelActual->PiezasCompradas + NivelActual->PiezasVendidas, 0);
}

TEST_F(MercadoTest, BuyingBeyondThePlayersMoneyLeavesItNegative) {
  // Price sets the price directly, so the numbers below follow from 6 alone.
  Price(1, 6);
  CurrentProfile->Player_Money = 4;
  CurrentProfile->Arr_Inventario[1] = 2;
  NivelActual->MarketMoney = 10;
  // Pressing Buy is enough; the purchase is made without a release.
  MercadoActual->Arr_BotonesBuyPieza[1]->whenclicked();  // the Buy button acts on press
  // Money is not checked before buying: 4 − 6 gives −2. The market gains the 6: 10 + 6 = 16.
  EXPECT_EQ(CurrentProfile->Player_Money, -2);
  EXPECT_EQ(NivelActual->MarketMoney, 16);
  EXPECT_EQ(Stock(1), 3);
  EXPECT_EQ(MercadoActual->Texto_PlayerMoney->MyTexto, "-2");
  EXPECT_EQ(MercadoActual->Texto_MarketMoney->MyTexto, "16");
  EXPECT_EQ(MercadoActual->Arr_TextoInventario[1]->MyTexto, "3");
  EXPECT_EQ(NivelActual->PiezasCompradas, 1);
  // The trade counters record one purchase and the 6 spent.
  EXPECT_EQ(NivelActual->DineroGastado, 6);
}

TEST_F(MercadoTest, SellingTakesTheMarketBelowZeroOnceThenIsRefused) {
  Price(2, 4);
  CurrentProfile->Arr_Inventario[2] = 3;
  CurrentProfile->Player_Money = 0;
  NivelActual->MarketMoney = 1;
  // The market pays 4 out of its 1 and drops to −3; the player gets the 4.
  MercadoActual->Att_BotonesSellPieza[2]->whenclicked();
  EXPECT_EQ(NivelActual->MarketMoney, -3);
  EXPECT_EQ(CurrentProfile->Player_Money, 4);
  EXPECT_EQ(Stock(2), 2);
  EXPECT_EQ(NivelActual->PiezasVendidas, 1);
  EXPECT_EQ(NivelActual->DineroGanado, 4);
  // The second sale is refused. Market money, stock and the sale count stay as the first sale left
  // them.
  EXPECT_FALSE(MercadoActual->PiezaVendida(2));
  EXPECT_EQ(NivelActual->MarketMoney, -3);
  EXPECT_EQ(Stock(2), 2);
  EXPECT_EQ(NivelActual->PiezasVendidas, 1);
}

TEST_F(MercadoTest, SellingWithAnEmptyStockIsRefused) {
  Price(0, 5);
  CurrentProfile->Arr_Inventario[0] = 0;
  NivelActual->MarketMoney = 100;
  // Even with 100 in the market, selling kind 0 with no stock fails and changes nothing.
  EXPECT_FALSE(MercadoActual->PiezaVendida(0));
  EXPECT_EQ(NivelActual->MarketMoney, 100);
  EXPECT_EQ(Stock(0), 0);
}

TEST_F(MercadoTest, KindsOutsideTheMarketAreRefused) {
  // This market has rows 0 to 4. Negative kinds, kinds past the offered rows and kinds past the
  // seven-row limit are all refused.
  for (int kind : {-1, 7, 9, 1000}) {
    EXPECT_FALSE(MercadoActual->PiezaComprada(kind));
    EXPECT_FALSE(MercadoActual->PiezaVendida(kind));
  }
}

TEST_F(MercadoTest, PricesChangeOnlyWhenTheDelayRunsOut) {
  const int before = MercadoActual->Arr_Precios[0];
  // The new kind-0 need would raise the price by one, but only once the delayed update runs.
  ListaPersonas[0]->Array_Necesidad.push_back(
      T_Pieza::CreateMePieza(700, 110, 0, kUbicacionNecesidad));
  MercadoActual->DelayToUpdateDemanda(1000);
  // 990 ms is still short of the 1000 ms delay. The next 20 ms pass it.
  RunFor(990);
  EXPECT_EQ(MercadoActual->Arr_Precios[0], before);
  RunFor(20);
  EXPECT_EQ(MercadoActual->Arr_Precios[0], before + 1);
  // The delay timer is one-shot: it switches itself off after updating the prices.
  EXPECT_EQ(MercadoActual->DelayDemandaTimer->Active, 0);
}

TEST_F(MercadoTest, DelayIsDividedBySpeedUp) {
  NivelActual->speedup = 3;
  MercadoActual->DelayToUpdateDemanda(3650);
  // 3650 / 3 = 1216.67, truncated to 1216 ms.
  EXPECT_EQ(MercadoActual->DelayDemandaTimer->Frequency, 1216);
}

TEST_F(MercadoTest, EndOfLevelFreezesTheMarket) {
  // Stock is filled so that a refused click cannot be explained by an empty stock.
  CurrentProfile->Arr_Inventario.fill(5);
  // Freezing makes every buy and sell button unusable. It also moves the market pieces to the need
  // location, which ignores clicks.
  MercadoActual->SwitchButtonsUnusable();
  for (int k = 0; k < MercadoActual->Filas(); ++k) {
    EXPECT_EQ(MercadoActual->Arr_BotonesBuyPieza[k]->Usable, 0);
    EXPECT_EQ(MercadoActual->Att_BotonesSellPieza[k]->Usable, 0);
    const PiezaPtr& p = MercadoActual->MisPiezas[static_cast<size_t>(k)];
    EXPECT_EQ(p->Ubicacion, kUbicacionNecesidad);
    // Clicking each frozen market piece must leave the invention empty and the stock unchanged.
    p->Check_Click(InventoActual.get());
  }
  EXPECT_EQ(InventoActual->Size_Actual, 0);
  EXPECT_EQ(Stock(0), 5);
}

TEST_F(MercadoTest, MoneyLines) {
  EXPECT_EQ(MercadoActual->Texto_MarketMoney->MyTexto, std::to_string(NivelActual->MarketMoney));
  // The player's money line is at y = 110. The market's line is higher on the screen, with y below
  // 100.
  EXPECT_FLOAT_EQ(MercadoActual->Icono_PlayerMoney->y, 110);
  EXPECT_LT(MercadoActual->Icono_MarketMoney->y, 100);  // the market's line is above
  // An alignment of −1 is expected for the player money text.
  EXPECT_EQ(MercadoActual->Texto_PlayerMoney->MyAlignment, -1);
}

}  // namespace
