// The level: its size (persons, pieces per person, envy relations), the
// difficulty that follows from it, the market's money, the statistics the
// end-of-level screen turns into bonuses, the time bonus that counts down
// from the moment the level is built, the speed-up factor that every timed
// effect of the level divides its durations by, and the HUD texts.
//
// CrearNivel builds a whole level: the level itself, the invention, the
// market with one piece per kind on sale, the persons with their faces,
// needs and envy relations, and the first prices.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "text/textbox.h"

class T_Timer;
class T_Pieza;
class T_Persona;
class T_MercadodePiezas;
class T_InventoConjunto;
using PiezaPtr = std::shared_ptr<T_Pieza>;
using PersonaPtr = std::shared_ptr<T_Persona>;

// Time a piece takes to jump before a person, and to slide or hold there.
inline constexpr int TiempoSalto = 1750;
inline constexpr int TiempoDeslizar = TiempoSalto - 1100;

// The level sizes the level selection offers.
inline constexpr int kMinPersonas = 3, kMaxPersonas = 5;
inline constexpr int kMinPiezas = 3, kMaxPiezas = 12;
inline constexpr int kMinEnvidia = 0, kMaxEnvidia = 4;
// Piece kinds on sale at most (kinds 0 … 6).
inline constexpr int kTiposDePieza = 7;

// A level size with every value inside the offered ranges.
struct T_TamanoNivel {
  int personas = kMinPersonas;
  int piezas = kMinPiezas;
  int envidia = kMinEnvidia;
};
T_TamanoNivel ClampTamanoNivel(int personas, int piezas, int envidia);

// Ceil((envy + 1) × (12 × persons + 12 × pieces + 1) / 2), envy already
// lowered below the number of persons.
int DificultadNivel(int personas, int piezas, int envidia);

class T_Nivel {
 public:
  int TurnosUsados = 0;
  int Dificultad = 0;
  unsigned char PermitirCalculodeRelaciones = 0;
  int cantPersonas = 0;
  int catPiezaspPersona = 0;
  TextBoxPtr TextBoxTurnos;
  TextBoxPtr Text_PlayerScore;
  int PiezasCompradas = 0;
  int PiezasVendidas = 0;
  int DineroGastado = 0;
  int DineroGanado = 0;
  int NecesidadesenTotal = 0;
  int MatchesEntotal = 0;
  int MatchesqueSuperaronelMaximo = 0;
  int PiezasUsadasenTotal = 0;
  int PuntosPenalizadosenTotal = 0;
  int PuntosParaFelMax = 0;
  int RankingPorPersona = 1;
  int speedup = 1;
  platform::ImagePtr Preloaded_BlckScreen;
  int MarketMoney = 0;
  std::shared_ptr<T_Timer> Timer_TimeBonus;
  int Puntos_TimeBonus = 0;
  TextBoxPtr Text_TimeBonusText;
  TextBoxPtr Text_TimeBonusText_Numb;

  // A new level of that size (values already inside the offered ranges):
  // difficulty, market money, speed-up from the profile, time bonus, texts.
  static std::shared_ptr<T_Nivel> CreateMe(int persons, int piecesPerPerson, int envy);

  void init_TimerBonus();
  void createTextos();
  // One more turn played (a build with at least one piece).
  void NextTurn();
  // Moves the turn counter left when its text would reach the Extra label.
  void KeepTurnsClearOfExtra();
  // "Score": the score line shows the score `value`; "TimeBonus": the time
  // bonus number shows `value`. Other keys do nothing.
  void UpdateText(const std::string& key, int value);
  // Toggles the speed-up between 1 and 3 when the profile allows it.
  void checkforSpeedUp();
  // The time bonus countdown; once per update step.
  void Update_Me();
  void StopBonusTimer();
  void Preload_Images();

  // ms divided by the speed-up (integer division).
  int Dividir(int ms) const { return ms / (speedup < 1 ? 1 : speedup); }
};

// The current level and the other globals of the gameplay model.
extern std::shared_ptr<T_Nivel> NivelActual;
extern std::shared_ptr<T_MercadodePiezas> MercadoActual;
extern std::shared_ptr<T_InventoConjunto> InventoActual;
extern std::list<PiezaPtr> ContenidoInvento;   // pieces now in the invention
extern std::list<PiezaPtr> ListaPiezas;        // every live piece
extern std::vector<PersonaPtr> ListaPersonas;  // creation order: order of every per-person loop

// The running level's speed-up (1 without a level).
int NivelSpeedup();
// ms divided by the running level's speed-up.
int DividirPorSpeedup(int ms);

// Builds a whole level on the current state (the arguments are clamped into
// the offered ranges first). Replaces the previous level's globals; the
// previous level's drawables are the state's to clear.
void CrearNivel(int piecesPerPerson, int persons, int envy);
// The persons in a column at x = 300, their opinion lists, envy counts and icons.
void CrearPersonas(int persons, int piecesPerPerson, int envy);

// Every global of the gameplay model back to its start-up state (tests, and
// the gameplay state when it is left).
void ResetLevelGlobals();

// Plays a sound effect by name when the sound player exists.
void LevelSfx(const std::string& id);
