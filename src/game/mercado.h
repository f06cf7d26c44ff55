// The market: the column on the left where the player trades pieces. One row
// per kind on sale reads, left to right: the player's stock, Sell, the market
// piece, Buy, the price. Above the rows: the player's money and the market's.
// The price of a kind is the number of needs of that kind all persons show
// (hidden needs count under their secret kind).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "game/level.h"
#include "render/object.h"
#include "text/textbox.h"
#include "ui/button.h"

class T_btn_BuyPieza;
class T_btn_SellPieza;

inline constexpr int kMercadoFilas = 9;  // size of the per-kind arrays

class T_MercadodePiezas : public T_Objeto {
 public:
  T_MercadodePiezas();

  std::vector<PiezaPtr> MisPiezas;
  std::array<int, kMercadoFilas> Arr_Precios{};
  std::array<TextBoxPtr, kMercadoFilas> Arr_TextosPrecio;
  std::array<TextBoxPtr, kMercadoFilas> Arr_TextoInventario;
  std::array<std::shared_ptr<T_btn_BuyPieza>, kMercadoFilas> Arr_BotonesBuyPieza;
  std::array<std::shared_ptr<T_btn_SellPieza>, kMercadoFilas> Att_BotonesSellPieza;
  TextBoxPtr Texto_PlayerMoney;
  TextBoxPtr Texto_MarketMoney;
  ObjetoPtr Icono_PlayerMoney;
  ObjetoPtr Icono_MarketMoney;
  std::shared_ptr<T_Timer> DelayDemandaTimer;
  float Espacio_entre_slots = 50;
  float Espacio_entre_botones = 0;
  float Espacio_entre_numeros = 37;
  float Espacio_entre_boton_Ynumero = 20;
  float Espacio_entre_titulos = 0;
  float Pos_X_Dineros = 30;
  float Espacio_Moneys = 10;

  // The market at (98, 110), made MercadoActual, with its money lines.
  static std::shared_ptr<T_MercadodePiezas> CreateMe();

  void Update_Me() override;
  void DrawMe() override {}
  // The level is over: Buy and Sell stop reacting, market pieces too.
  void SwitchButtonsUnusable();
  void Init();
  void Cleanup();
  // Adds a market piece and its row (stock, Sell, Buy, price).
  void AddPieza(const PiezaPtr& piece);
  void createTextosInventario(const PiezaPtr& piece);
  // A purchase of one piece of `kind`; false when refused (price 0).
  bool PiezaComprada(int kind);
  // A sale; false when refused (no stock, price 0, market without money).
  bool PiezaVendida(int kind);
  void createTitulos() {}
  void CreateButtons(const PiezaPtr& piece);
  void Check_Buttons() {}
  // Every price from the needs shown now.
  void Calculate_Demanda();
  void Get_Playerinventory() {}
  // Prices are recomputed after `delay` ÷ speed-up ms.
  void DelayToUpdateDemanda(int delay);
  void CheckDelayDemandaTimer();

  // Number of kinds with a row (kinds 0 … n − 1).
  int Filas() const;
  // The texts that show money and stock, refreshed from the profile and level.
  void RefreshMoneyTexts();
  void RefreshStockText(int kind);

 private:
  // A stock number drawn smaller when it would run off the screen's left edge.
  void FitStockText(T_TextBox& text);
  static constexpr float kStockEdgeMargin = 3;  // kept free at the screen's edge
  float stock_scale_ = 0;                       // the numbers' own scale
};

class T_btn_BuyPieza : public T_Boton {
 public:
  static std::shared_ptr<T_btn_BuyPieza> CreateMe(float x, float y, int kind);
  // On press: buys one piece of the kind (refusals included), then "Comprar".
  unsigned char whenclicked() override;
};

class T_btn_SellPieza : public T_Boton {
 public:
  static std::shared_ptr<T_btn_SellPieza> CreateMe(float x, float y, int kind);
  // On press: "Vender", then sells one piece of the kind.
  unsigned char whenclicked() override;
};
