/*
 * Runs the piece market. Init builds the two money lines, and AddPieza builds one row per piece
 * kind: stock text, Sell, Buy and price. The Buy and Sell buttons call back through the global
 * MercadoActual into PiezaComprada and PiezaVendida. Those move the price between the profile's
 * Player_Money and the level's MarketMoney, change the profile's inventory and refresh the texts.
 * Prices live in Arr_Precios, indexed by kind. Calculate_Demanda rebuilds them from the persons'
 * needs, either directly or when DelayDemandaTimer ticks in Update_Me after DelayToUpdateDemanda.
 */
#include "game/mercado.h"

#include <string>

#include "core/timer.h"
#include "faces/cara.h"
#include "game/persona.h"
#include "game/pieza.h"
#include "platform/graphics.h"
#include "profile/profile.h"

namespace {
// With no profile loaded, the money shown is 0.
int PlayerMoney() {
  return CurrentProfile ? CurrentProfile->Player_Money : 0;
}
// A kind's stock is 0 when no profile is loaded or when the kind lies outside the profile's
// inventory, which spans 0 to kPieceKinds − 1.
int Stock(int kind) {
  if (!CurrentProfile || kind < 0 || kind >= kPieceKinds) return 0;
  return CurrentProfile->Arr_Inventario[static_cast<size_t>(kind)];
}
// The valid indices for this class's per-kind arrays run from 0 to kMercadoFilas − 1.
bool KindOk(int kind) {
  return kind >= 0 && kind < kMercadoFilas;
}
}  // namespace

T_MercadodePiezas::T_MercadodePiezas() {
  DelayDemandaTimer = T_Timer::CreateMe(1000, 0);
}

// The new market becomes MercadoActual, the market that every Buy and Sell button acts on when
// clicked.
std::shared_ptr<T_MercadodePiezas> T_MercadodePiezas::CreateMe() {
  auto m = std::make_shared<T_MercadodePiezas>();
  MercadoActual = m;
  m->X = 98;
  m->y = 110;
  m->Init();
  m->SetOnCreationProps(98, 110, m);
  return m;
}

void T_MercadodePiezas::Init() {
  // Every price starts at 111, the "never priced" mark. PiezaComprada and PiezaVendida refuse it,
  // and Calculate_Demanda clears it.
  Arr_Precios.fill(111);
  Icono_PlayerMoney =
      T_Objeto::CreateMe(Pos_X_Dineros, 110, SharedGamePicture("icono-playermoney-1.png"));
  const float pw = static_cast<float>(Icono_PlayerMoney->My_Imagen->Width());
  // The text starts at Pos_X_Dineros plus half the icon's width plus 7. For a 32 px wide icon that
  // is 30 + 16 + 7 = 53.
  Texto_PlayerMoney = T_TextBox_NumeroPrecio::createme(Pos_X_Dineros + pw / 2 + 7, 110);
  Texto_PlayerMoney->MyAlignment = -1;
  // This is a placeholder; RefreshMoneyTexts at the end of Init puts in the real amount.
  Texto_PlayerMoney->MyTexto = "10";
  // The market line sits one text line (plus a gap) above the player's.
  const float lineH = Texto_PlayerMoney->CenterTextHandle_Y(0) * 2.0f;
  // With a line height of 20 and the default gap of 10, the market line sits at 110 − 20 − 10 =
  // 80.
  const float my = 110 - lineH - Espacio_Moneys;
  Icono_MarketMoney =
      T_Objeto::CreateMe(Pos_X_Dineros, my, SharedGamePicture("icono-market-1.png"));
  const float mw = static_cast<float>(Icono_MarketMoney->My_Imagen->Width());
  Texto_MarketMoney = T_TextBox_NumeroPrecio::createme(Pos_X_Dineros + mw / 2 + 7, my);
  Texto_MarketMoney->MyAlignment = -1;
  RefreshMoneyTexts();
}

void T_MercadodePiezas::RefreshMoneyTexts() {
  // The null checks let this run before Init has made the texts. With no level, the market shows
  // 0.
  if (Texto_PlayerMoney) Texto_PlayerMoney->MyTexto = std::to_string(PlayerMoney());
  if (Texto_MarketMoney) {
    Texto_MarketMoney->MyTexto = std::to_string(NivelActual ? NivelActual->MarketMoney : 0);
  }
}

void T_MercadodePiezas::RefreshStockText(int kind) {
  // A kind that has no stock text yet, because it has no row, is ignored.
  if (!KindOk(kind) || !Arr_TextoInventario[static_cast<size_t>(kind)]) return;
  T_TextBox& text = *Arr_TextoInventario[static_cast<size_t>(kind)];
  text.MyTexto = std::to_string(Stock(kind));
  FitStockText(text);
}

// stock_scale_ is taken from the first text fitted, so later calls measure at the unshrunk scale
// even after a text has shrunk. For example, with a base scale of 1, a width of 40 and X = 33, the
// room is 30 and the scale becomes 0.75. A number that fits again goes back to the base scale.
void T_MercadodePiezas::FitStockText(T_TextBox& text) {
  // The number ends at the sell button and grows to the left: one too wide
  // for the room up to the screen's edge is drawn smaller, so that every
  // digit stays on the screen however large the stock.
  if (stock_scale_ <= 0) stock_scale_ = text.Escala;
  float scale = stock_scale_;
  if (text.MyEstilo) {
    // The graphics scale is set first so that the width is taken at the base scale.
    platform::gfx::SetScale(stock_scale_, stock_scale_);
    const float width = text.MyEstilo->TextWidth(text.MyTexto, -1);
    const float room = text.X - kStockEdgeMargin;
    if (width > room && room > 0) scale = stock_scale_ * room / width;
  }
  if (scale != text.Escala) text.NewEscala(scale);
}

void T_MercadodePiezas::Update_Me() {
  CheckDelayDemandaTimer();
}

void T_MercadodePiezas::Cleanup() {
  ObjectList.Remove(this);
}

// Counts from kind 0 up to the first kind without a price text, so a gap ends the count: rows for
// kinds 0, 1 and 3 give 2.
int T_MercadodePiezas::Filas() const {
  int n = 0;
  while (n < kMercadoFilas && Arr_TextosPrecio[static_cast<size_t>(n)]) ++n;
  return n;
}

void T_MercadodePiezas::AddPieza(const PiezaPtr& piece) {
  if (!piece) return;
  MisPiezas.push_back(piece);
  piece->X = 98;
  // Rows stack downward in order of addition: with a spacing of 50, the first piece sits at 160
  // and the second at 210.
  piece->y = 110 + Espacio_entre_slots * static_cast<float>(MisPiezas.size());
  piece->StoreOldProperties();
  const int kind = piece->CaracteristicaId;
  if (!KindOk(kind)) return;
  auto& price = Arr_TextosPrecio[static_cast<size_t>(kind)];
  // Only the first piece of a kind makes the row's texts and buttons; a later piece of the same
  // kind reuses them. With X = 98 and the default spacings, the row reads stock at 41, Sell at 61,
  // Buy at 135 and price at 155.
  if (!price) {
    price = T_TextBox_NumeroPrecio::createme(
        piece->X + Espacio_entre_numeros + Espacio_entre_boton_Ynumero, piece->y);
    price->MyAlignment = -1;
    price->MyTexto = "0";
  }
  createTextosInventario(piece);
  CreateButtons(piece);
}

void T_MercadodePiezas::createTextosInventario(const PiezaPtr& piece) {
  const int kind = piece->CaracteristicaId;
  if (!KindOk(kind)) return;
  auto& text = Arr_TextoInventario[static_cast<size_t>(kind)];
  if (text) return;
  text = T_TextBox_NumeroPrecio::createme(
      piece->X - Espacio_entre_numeros - Espacio_entre_boton_Ynumero, piece->y);
  text->MyAlignment = 1;
  text->MyTexto = std::to_string(Stock(kind));
  FitStockText(*text);
  text->StoreOldProperties();
}

void T_MercadodePiezas::CreateButtons(const PiezaPtr& piece) {
  const int kind = piece->CaracteristicaId;
  if (!KindOk(kind)) return;
  const size_t k = static_cast<size_t>(kind);
  if (!Arr_BotonesBuyPieza[k]) {
    Arr_BotonesBuyPieza[k] =
        T_btn_BuyPieza::CreateMe(piece->X + Espacio_entre_numeros, piece->y, kind);
  }
  if (!Att_BotonesSellPieza[k]) {
    Att_BotonesSellPieza[k] =
        T_btn_SellPieza::CreateMe(piece->X - Espacio_entre_numeros, piece->y, kind);
  }
}

bool T_MercadodePiezas::PiezaComprada(int kind) {
  // The kPieceKinds test also keeps the index inside the profile's inventory array.
  if (!KindOk(kind) || !NivelActual || !CurrentProfile || kind >= kPieceKinds) return false;
  const int p = Arr_Precios[static_cast<size_t>(kind)];
  if (p == 0 || p == 111) return false;  // nobody needs it (111: never priced)
  // The market receives the price and the player pays it. The level's purchase count and money
  // spent follow.
  NivelActual->MarketMoney += p;
  CurrentProfile->Player_Money -= p;
  ++CurrentProfile->Arr_Inventario[static_cast<size_t>(kind)];
  RefreshMoneyTexts();
  RefreshStockText(kind);
  ++NivelActual->PiezasCompradas;
  NivelActual->DineroGastado += p;
  return true;
}

bool T_MercadodePiezas::PiezaVendida(int kind) {
  if (!KindOk(kind) || !NivelActual || !CurrentProfile || kind >= kPieceKinds) return false;
  const int p = Arr_Precios[static_cast<size_t>(kind)];
  // Refusals come in order: no stock, then no demand or never priced, then a market at or below 0.
  // A sale moves the price from the market to the player.
  if (Stock(kind) == 0) return false;
  if (p == 0 || p == 111) return false;
  if (NivelActual->MarketMoney <= 0) return false;
  NivelActual->MarketMoney -= p;
  CurrentProfile->Player_Money += p;
  --CurrentProfile->Arr_Inventario[static_cast<size_t>(kind)];
  RefreshMoneyTexts();
  RefreshStockText(kind);
  ++NivelActual->PiezasVendidas;
  NivelActual->DineroGanado += p;
  return true;
}

void T_MercadodePiezas::Calculate_Demanda() {
  // Only rows from kind 0 up to the first kind without a price text are reset to 0. Other kinds
  // keep their old value, hence the 111 check below.
  for (int k = 0; k < kMercadoFilas && Arr_TextosPrecio[static_cast<size_t>(k)]; ++k) {
    Arr_TextosPrecio[static_cast<size_t>(k)]->MyTexto = "0";
    Arr_Precios[static_cast<size_t>(k)] = 0;
  }
  // Each need adds 1 to its kind's price, and a hidden need counts under its secret
  // CaracteristicaId. Needs of kinds 2, 2 and 0 give kind 0 a price of 1 and kind 2 a price of 2.
  for (const PersonaPtr& person : ListaPersonas) {
    for (const PiezaPtr& need : person->Array_Necesidad) {
      const int k = need->CaracteristicaId;
      if (!KindOk(k)) continue;
      const size_t i = static_cast<size_t>(k);
      if (Arr_Precios[i] == 111) Arr_Precios[i] = 0;  // a kind without a row
      ++Arr_Precios[i];
      if (Arr_TextosPrecio[i]) Arr_TextosPrecio[i]->MyTexto = std::to_string(Arr_Precios[i]);
    }
  }
}

// Arms the timer that Update_Me checks each frame; the recalculation happens on its first tick.
void T_MercadodePiezas::DelayToUpdateDemanda(int delay) {
  DelayDemandaTimer->SetFreq(DividirPorSpeedup(delay));
  DelayDemandaTimer->Activate();
}

void T_MercadodePiezas::CheckDelayDemandaTimer() {
  // The timer is deactivated after one recalculation, so each DelayToUpdateDemanda call rebuilds
  // the prices once.
  if (DelayDemandaTimer->HasTicked()) {
    Calculate_Demanda();
    DelayDemandaTimer->DeActivate();
  }
}

void T_MercadodePiezas::SwitchButtonsUnusable() {
  // Stops at the first kind with neither button, as Filas stops at the first missing price text.
  for (int k = 0; k < kMercadoFilas; ++k) {
    const size_t i = static_cast<size_t>(k);
    if (!Arr_BotonesBuyPieza[i] && !Att_BotonesSellPieza[i]) break;
    if (Arr_BotonesBuyPieza[i]) Arr_BotonesBuyPieza[i]->Usable = 0;
    if (Att_BotonesSellPieza[i]) Att_BotonesSellPieza[i]->Usable = 0;
  }
  // Market pieces are given the needs' location value kUbicacionNecesidad.
  for (const PiezaPtr& p : MisPiezas) p->Ubicacion = kUbicacionNecesidad;
}

// ---------------------------------------------------------------------------
// Buy and Sell

std::shared_ptr<T_btn_BuyPieza> T_btn_BuyPieza::CreateMe(float x, float y, int kind) {
  auto b = std::make_shared<T_btn_BuyPieza>();
  b->init(x, y, kind, "", "Buy", "boton-compra-1.png");
  b->SetOnCreationProps(x, y, b);
  return b;
}

// The sound plays whether the purchase went through or was refused.
unsigned char T_btn_BuyPieza::whenclicked() {
  if (MercadoActual) MercadoActual->PiezaComprada(value);
  LevelSfx("Comprar");
  return 0;
}

std::shared_ptr<T_btn_SellPieza> T_btn_SellPieza::CreateMe(float x, float y, int kind) {
  auto b = std::make_shared<T_btn_SellPieza>();
  b->init(x, y, kind, "", "Sell", "boton-venta-1.png");
  b->SetOnCreationProps(x, y, b);
  return b;
}

// Selling plays its sound before the sale is attempted, so it also plays on a refusal.
unsigned char T_btn_SellPieza::whenclicked() {
  LevelSfx("Vender");
  if (MercadoActual) MercadoActual->PiezaVendida(value);
  return 0;
}
