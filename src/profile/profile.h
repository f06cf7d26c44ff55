// The player profile: everything the game remembers about one player, its
// binary file in the data folder, and the small rules that live in the record
// (category, keys, cup objective, bonus streaks, records, piece stock).
//
// Exactly one profile is current: CurrentProfile. It is never empty; before
// the main menu binds a player it holds a record with the defaults.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class T_profile;
using ProfilePtr = std::shared_ptr<T_profile>;

// The current profile, read and changed directly by the rest of the game.
extern ProfilePtr CurrentProfile;

// Text keys of the three categories; they are also the locale keys of their
// display names.
inline constexpr const char* kCategoryNovice = "Novice";
inline constexpr const char* kCategoryAmateur = "Amateur";
inline constexpr const char* kCategoryProfessional = "Professional";

// Number of piece kinds in the stock, of cup colours, and the width of the
// online id when it is read back from a file.
inline constexpr int kPieceKinds = 9;
inline constexpr int kCupColours = 3;
inline constexpr std::size_t kOnlineIdWidth = 40;

// Limits of the level set-up that the keys can unlock; a loaded profile is
// kept inside them so that a damaged file cannot ask for an impossible level.
inline constexpr std::uint8_t kMaxPersonasLimit = 5;
inline constexpr std::uint8_t kMaxPiezasLimit = 12;
inline constexpr std::uint8_t kMaxEnvidiaLimit = 4;

class T_profile {
 public:
  // File stem: the decimal number n of "n.prf" (not stored in the file).
  std::string MyFile_name;
  // Strings hold UTF-8 text; in the file each character is one byte (its
  // low 8 bits), see EncodeLowBytes / DecodeLowBytes.
  std::string Player_Name;
  int Player_Score = 0;
  int Player_Money = 0;
  int PLayer_Keys = 0;
  std::uint8_t byte_Key_ObjectiveCups = 1;
  std::array<int, kPieceKinds> Arr_Inventario{999, 999, 999, 999, 999, 999, 999, 999, 999};
  std::array<int, kCupColours> Arr_Cups_Won{0, 0, 0};  // 0 bronze, 1 silver, 2 gold
  std::uint8_t Cup_Objetive = 0;
  int NextObjective = 1000;
  int NivelesJugados = 0;
  std::uint8_t Byte_Fullscreen = 0;
  int int_PiezasCompradas = 0;
  int int_PiezasVendidas = 0;
  int int_DineroGastado = 0;
  int int_DineroGanado = 0;
  int int_NecesidadesenTotal = 0;
  int int_MatchesEntotal = 0;
  int int_MatchesqueSuperaronelMaximo = 0;
  int int_PiezasUsadasenTotal = 0;
  int int_PuntosPenalizadosenTotal = 0;
  int int_EficienciaSatisfaccion = 0;
  int int_DiplomacyBonus = 0;
  int int_MerchantBonus = 0;
  int int_Last_Dificulty = 0;
  int int_TimeBonus_Anterior = 0;
  int int_BonusTotal_Anterior = 0;
  int int_Inventorpts_Anterior = 0;
  int int_Merchantpts_Anterior = 0;
  int int_Diplomatpts_Anterior = 0;
  int int_Racha_Counter_TimeBonus = 0;
  int int_Racha_counter_bonus = 0;
  int int_Racha_Counter_Inventorpts = 0;
  int int_Racha_Counter_Merchantpts = 0;
  int int_Racha_Counter_Diplomatpts = 0;
  std::uint8_t Byte_Racha_Buena_TimeBonus = 0;
  std::uint8_t Byte_Racha_Buena_Bonus = 0;
  std::uint8_t Byte_Racha_Buena_Inventorpts = 0;
  std::uint8_t Byte_Racha_Buena_Merchantpts = 0;
  std::uint8_t Byte_Racha_Buena_Diplomatpts = 0;
  int int_Last_Personas = 0;
  int int_Last_Piezas = 0;
  int int_Last_Envidia = 0;
  std::uint8_t byte_Max_Personas = 3;
  std::uint8_t byte_Max_Piezas = 3;
  std::uint8_t byte_Max_Envidia = 2;
  int MostPoints_Inventor = 0;
  int MostPoints_Diplomacy = 0;
  int MostPoints_Merchant = 0;
  int MostPoints_Bonus = 0;
  std::uint8_t byte_Tutorial = 1;
  std::uint8_t byte_GoodPersonQuestions = 1;
  std::uint8_t byte_Volume_sound = 100;  // 0 … 255, 255 = full volume
  std::uint8_t byte_Volume_Music = 100;  // 0 … 255, 255 = full volume
  std::uint8_t byte_SpeedupAble = 0;
  // Read back from a file it is always kOnlineIdWidth characters, padded with
  // NUL characters ("0" comes back as "0" and 39 NULs).
  std::string str_Online_id = "0";
  float flt_LastFace_X = 0;
  float flt_lastFace_y = 0;
  std::string Str_MyCategoria;  // set by Calc_Categoria; not stored
  std::string Str_AchBack;      // path of the face-mosaic picture
  int Int_Time = 0;             // play time in ms; stored, never changed by the game

  // A new record with the defaults, made the current profile (the previous
  // one is dropped), with its stock filled by InitInventario.
  static ProfilePtr createme();

  // Str_AchBack := DataFolder + "achiBackDef0" + MyFile_name + ".png", then
  // copies the game's "achiBackDef0.png" there (a failed copy is traced).
  void CreateAchievementBackground();
  // The path CreateAchievementBackground gives Str_AchBack.
  std::string AchievementBackgroundPath() const;

  // Sets Str_MyCategoria and returns the points missing for the next category.
  int Calc_Categoria();
  // Awards a key when every cup count reaches byte_Key_ObjectiveCups.
  std::uint8_t Calc_KeyEarned();
  // Counts points towards the cup objective; true when the cup is won.
  std::uint8_t Calc_ObjectiveReached(int points);
  // NextObjective := base of Cup_Objetive × (cups of that colour won + 1).
  int Calc_NextObjective();

  // Streak steps: v against the previous-level value; see the .cpp.
  int Calc_Racha_BnsAnterior(int v);
  int Calc_Racha_TimeBonusAnt(int v);
  int Calc_Racha_InventorPTS(int v);
  int Calc_Racha_MerchantPTS(int v);
  int Calc_Racha_DiplomatPTS(int v);

  void Calc_HighestBonus(int v);
  void Calc_HighestDiplomacy(int v);
  void Calc_HighestMerchant(int v);
  void Calc_HighestInventor(int v);

  void Set_Profile(const std::string& fileName, const std::string& playerName);
  // MyFile_name := decimal text of highest + 1.
  void CreateMyFile(int highest);
  // Deletes DataFolder + MyFile_name + ".prf"; true when it was deleted.
  bool DeleteMyFile();
  // Writes the whole file safely (temporary file, flush, rename); on failure
  // the old file stays as it was, the record stays in memory and the failure
  // goes to the debug log. True when written.
  bool SaveMe();
  // Reads DataFolder + MyFile_name + ".prf" into this record; a missing or
  // unreadable file prints "unable to load player profile" and changes
  // nothing. True when loaded.
  bool LoadMe();
  // The file this record is stored in.
  std::string FilePath() const;

  void InitInventario();
  // Kinds outside 0 … 8 are ignored.
  void AddPieza(int kind);
  void quitarPieza(int kind);
  // Every stock entry := a random integer from 1 to 10.
  void RandomizeContentInventario();

  // The bytes of the profile file for this record.
  std::vector<std::uint8_t> ToFileBytes() const;
  // Fills the stored fields from file bytes. Items past the end read as 0;
  // never reads outside `bytes`. Values the game uses as limits or indexes
  // are kept inside their ranges.
  void FromFileBytes(std::span<const std::uint8_t> bytes);
};

// Item 1 (name) and item 2 (score) of a profile file, as the player-list scan
// reads them.
struct ProfileFileHead {
  std::string name;
  int score = 0;
};
ProfileFileHead ReadProfileHead(std::span<const std::uint8_t> bytes);

// One byte per character: each UTF-8 character becomes its code's low 8 bits
// (bytes that are not valid UTF-8 are taken as they are).
std::string EncodeLowBytes(const std::string& utf8);
// Each byte becomes the character of that code, as UTF-8.
std::string DecodeLowBytes(std::span<const std::uint8_t> bytes);

// a + b, held at the largest or smallest int instead of overflowing: the
// profile's counters saturate, since a damaged or edited file may hold any
// 32-bit value.
int SumaSaturada(int a, long long b);

// Returns the profile globals to their start-up state (tests).
void ResetProfileGlobals();
