/*
 * Holds everything stored about one player, writes it as a fixed-order byte file named after
 * MyFile_name in the data folder, and applies the small game rules that change its counters.
 * ToFileBytes, FromFileBytes and ReadProfileHead must all walk the items in the same order; the
 * numbered comments mark the items. MyFile_name is not in the file, so Set_Profile or CreateMyFile
 * must set it before SaveMe, LoadMe or DeleteMyFile are called. Counter arithmetic goes through
 * Saturate, so values read from any file cannot overflow.
 */
#include "profile/profile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/debug_log.h"
#include "app/startup.h"
#include "core/random.h"
#include "platform/files.h"
#include "profile/byte_io.h"

ProfilePtr CurrentProfile = std::make_shared<T_profile>();

namespace {

// A profile file is a few hundred bytes; anything far larger is not one of
// ours and is not read at all.
constexpr std::size_t kMaxProfileFileBytes = 1u << 20;

// Arithmetic on stored values saturates instead of overflowing: a damaged or
// edited file may hold any 32-bit value.
int Saturate(long long v) {
  // Clamping in long long before narrowing keeps the result in range: 2147483647 + 1 stays
  // 2147483647, and -2147483648 - 1 stays -2147483648.
  return static_cast<int>(
      std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The face-mosaic corner is only meaningful near the screen; a damaged file
// must not hand the drawing code NaN or huge values.
float SaneCoordinate(float v) {
  // NaN, infinities and values such as 2e6 all become 0.
  return std::isfinite(v) && std::fabs(v) <= 1e6f ? v : 0.0f;
}

// The shared streak rule: a is the previous-level value, c its counter, g its
// improving flag.
int StreakStep(int a, int& c, std::uint8_t& g, int v) {
  // Example: a = 100, v = 150, g = 1, c = 2 gives c = 3, g = 1 and returns 50. If g had been 0,
  // the streak restarts at c = 0.
  if (a < v) {
    c = g == 1 ? Saturate(static_cast<long long>(c) + 1) : 0;
    g = 1;
    return Saturate(static_cast<long long>(v) - a);
  }
  // An equal value counts as not improving. For a = v with g = 1, c resets to 0, g becomes 0 and
  // the result is 0.
  c = g == 1 ? 0 : Saturate(static_cast<long long>(c) + 1);
  g = 0;
  return Saturate(static_cast<long long>(a) - v);
}

}  // namespace

int SumaSaturada(int a, long long b) {
  return Saturate(static_cast<long long>(a) + b);
}

// ---------------------------------------------------------------------------
// Text: one byte per character in the files.

std::string EncodeLowBytes(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t n = utf8.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = s[i];
    int len = 0;
    std::uint32_t cp = 0;
    // Only valid UTF-8 lead bytes start a sequence; 0xC0, 0xC1, 0xF5 and above fall through to len
    // = 0 and are copied raw.
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
      cp = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      cp = b & 0x0Fu;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      cp = b & 0x07u;
    }
    // A sequence cut off by the end of the string is not decoded; its lead byte is copied and the
    // rest are handled one at a time.
    bool ok = len > 0 && i + len <= n;
    for (int k = 1; ok && k < len; ++k) {
      // On a bad continuation byte only the lead byte is copied. Scanning resumes at the next
      // byte, which is then taken on its own.
      if ((s[i + k] & 0xC0u) != 0x80u) ok = false;
      cp = (cp << 6) | (s[i + k] & 0x3Fu);
    }
    if (ok) {
      // Example: "é" is C3 A9, so cp = (0x03 << 6) | 0x29 = 0xE9 and one byte 0xE9 is written.
      // Characters above 0xFF keep only their low byte, so U+20AC becomes 0xAC.
      out.push_back(static_cast<char>(cp & 0xFFu));
      i += len;
    } else {
      out.push_back(static_cast<char>(b));  // ASCII, or a byte that is not UTF-8
      ++i;
    }
  }
  return out;
}

std::string DecodeLowBytes(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::uint8_t b : bytes) {
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
    } else {
      // Each byte of 0x80 or more becomes two UTF-8 bytes: 0xE9 gives C3 A9. This reverses
      // EncodeLowBytes for characters up to 0xFF.
      out.push_back(static_cast<char>(0xC0 | (b >> 6)));
      out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Creation and the file.

ProfilePtr T_profile::createme() {
  // The new record replaces CurrentProfile at once, so any code holding the old global value loses
  // it unless it kept its own pointer.
  auto p = std::make_shared<T_profile>();
  p->InitInventario();
  CurrentProfile = p;
  return p;
}

void ResetProfileGlobals() {
  CurrentProfile = std::make_shared<T_profile>();
}

std::string T_profile::FilePath() const {
  // An empty MyFile_name gives a path ending in just ".prf"; SaveMe refuses to write in that case.
  return DataFolder + MyFile_name + ".prf";
}

std::string T_profile::AchievementBackgroundPath() const {
  return DataFolder + "achiBackDef0" + MyFile_name + ".png";
}

void T_profile::CreateAchievementBackground() {
  Str_AchBack = AchievementBackgroundPath();
  const std::string from = platform::GameFolder() + "achiBackDef0.png";
  if (!platform::CopyFile(from, Str_AchBack)) {
    std::printf("could not copy %s to %s\n", from.c_str(), Str_AchBack.c_str());
  }
}

// The item order here is the file format. FromFileBytes must read the same order, and
// ReadProfileHead relies on items 1 and 2 coming first.
std::vector<std::uint8_t> T_profile::ToFileBytes() const {
  ByteWriter w;
  w.String(Player_Name);                  // 1
  w.Int(Player_Score);                    // 2
  w.Int(Player_Money);                    // 3
  w.Int(PLayer_Keys);                     // 4
  w.Byte(byte_Key_ObjectiveCups);         // 5
  for (int v : Arr_Inventario) w.Int(v);  // 6
  for (int v : Arr_Cups_Won) w.Int(v);    // 7
  w.Byte(Cup_Objetive);                   // 8
  w.Int(NextObjective);                   // 9
  w.Int(NivelesJugados);                  // 10
  w.Byte(Byte_Fullscreen);                // 11
  for (int v : {int_PiezasCompradas,
                int_PiezasVendidas,
                int_DineroGastado,
                int_DineroGanado,
                int_NecesidadesenTotal,
                int_MatchesEntotal,
                int_MatchesqueSuperaronelMaximo,
                int_PiezasUsadasenTotal,
                int_PuntosPenalizadosenTotal,
                int_EficienciaSatisfaccion,
                int_DiplomacyBonus,
                int_MerchantBonus,
                int_Last_Dificulty,
                int_TimeBonus_Anterior,
                int_BonusTotal_Anterior,
                int_Inventorpts_Anterior,
                int_Merchantpts_Anterior,
                int_Diplomatpts_Anterior,
                int_Racha_Counter_TimeBonus,
                int_Racha_counter_bonus,
                int_Racha_Counter_Inventorpts,
                int_Racha_Counter_Merchantpts,
                int_Racha_Counter_Diplomatpts}) {
    w.Int(v);  // 12
  }
  for (std::uint8_t v :
       {Byte_Racha_Buena_TimeBonus, Byte_Racha_Buena_Bonus, Byte_Racha_Buena_Inventorpts,
        Byte_Racha_Buena_Merchantpts, Byte_Racha_Buena_Diplomatpts}) {
    w.Byte(v);  // 13
  }
  for (int v : {int_Last_Personas, int_Last_Piezas, int_Last_Envidia}) w.Int(v);            // 14
  for (std::uint8_t v : {byte_Max_Personas, byte_Max_Piezas, byte_Max_Envidia}) w.Byte(v);  // 15
  for (int v : {MostPoints_Inventor, MostPoints_Diplomacy, MostPoints_Merchant, MostPoints_Bonus}) {
    w.Int(v);  // 16
  }
  for (std::uint8_t v : {byte_Tutorial, byte_GoodPersonQuestions, byte_Volume_sound,
                         byte_Volume_Music, byte_SpeedupAble}) {
    w.Byte(v);  // 17
  }
  w.Float(flt_LastFace_X);  // 18
  w.Float(flt_lastFace_y);
  w.String(Str_AchBack);   // 19
  w.Int(Int_Time);         // 20
  // The id is written last because it has no length; the reader takes a fixed width from what
  // remains.
  w.Chars(str_Online_id);  // 21: no length, to the end of the file
  return w.Take();
}

// Each field is overwritten from the file, in the writer's order. Fields that are not stored
// (MyFile_name, Str_MyCategoria) are left untouched.
void T_profile::FromFileBytes(std::span<const std::uint8_t> bytes) {
  ByteReader r(bytes);
  Player_Name = r.String();
  Player_Score = r.Int();
  Player_Money = r.Int();
  PLayer_Keys = r.Int();
  byte_Key_ObjectiveCups = r.Byte();
  for (int& v : Arr_Inventario) v = r.Int();
  for (int& v : Arr_Cups_Won) v = r.Int();
  Cup_Objetive = r.Byte();
  NextObjective = r.Int();
  NivelesJugados = r.Int();
  Byte_Fullscreen = r.Byte();
  for (int* v : {&int_PiezasCompradas,
                 &int_PiezasVendidas,
                 &int_DineroGastado,
                 &int_DineroGanado,
                 &int_NecesidadesenTotal,
                 &int_MatchesEntotal,
                 &int_MatchesqueSuperaronelMaximo,
                 &int_PiezasUsadasenTotal,
                 &int_PuntosPenalizadosenTotal,
                 &int_EficienciaSatisfaccion,
                 &int_DiplomacyBonus,
                 &int_MerchantBonus,
                 &int_Last_Dificulty,
                 &int_TimeBonus_Anterior,
                 &int_BonusTotal_Anterior,
                 &int_Inventorpts_Anterior,
                 &int_Merchantpts_Anterior,
                 &int_Diplomatpts_Anterior,
                 &int_Racha_Counter_TimeBonus,
                 &int_Racha_counter_bonus,
                 &int_Racha_Counter_Inventorpts,
                 &int_Racha_Counter_Merchantpts,
                 &int_Racha_Counter_Diplomatpts}) {
    *v = r.Int();
  }
  for (std::uint8_t* v :
       {&Byte_Racha_Buena_TimeBonus, &Byte_Racha_Buena_Bonus, &Byte_Racha_Buena_Inventorpts,
        &Byte_Racha_Buena_Merchantpts, &Byte_Racha_Buena_Diplomatpts}) {
    *v = r.Byte();
  }
  for (int* v : {&int_Last_Personas, &int_Last_Piezas, &int_Last_Envidia}) *v = r.Int();
  for (std::uint8_t* v : {&byte_Max_Personas, &byte_Max_Piezas, &byte_Max_Envidia}) *v = r.Byte();
  for (int* v :
       {&MostPoints_Inventor, &MostPoints_Diplomacy, &MostPoints_Merchant, &MostPoints_Bonus}) {
    *v = r.Int();
  }
  for (std::uint8_t* v : {&byte_Tutorial, &byte_GoodPersonQuestions, &byte_Volume_sound,
                          &byte_Volume_Music, &byte_SpeedupAble}) {
    *v = r.Byte();
  }
  flt_LastFace_X = SaneCoordinate(r.Float());
  flt_lastFace_y = SaneCoordinate(r.Float());
  Str_AchBack = r.String();
  Int_Time = r.Int();
  str_Online_id = r.FixedChars(kOnlineIdWidth);

  // Values the rest of the game uses as indexes or level sizes stay in the
  // ranges the game itself can produce. A short file reads them as 0.
  if (Cup_Objetive >= kCupColours) Cup_Objetive = 0;
  // Example: a stored 0 becomes 3 and a stored 200 becomes kMaxPersonasLimit (5).
  byte_Max_Personas = std::clamp<std::uint8_t>(byte_Max_Personas, 3, kMaxPersonasLimit);
  byte_Max_Piezas = std::clamp<std::uint8_t>(byte_Max_Piezas, 3, kMaxPiezasLimit);
  byte_Max_Envidia = std::min(byte_Max_Envidia, kMaxEnvidiaLimit);
  // The last set-up was chosen within the maxima; a new profile stores 0.
  int_Last_Personas = std::clamp<int>(int_Last_Personas, 0, byte_Max_Personas);
  int_Last_Piezas = std::clamp<int>(int_Last_Piezas, 0, byte_Max_Piezas);
  int_Last_Envidia = std::clamp<int>(int_Last_Envidia, 0, byte_Max_Envidia);
}

// Reads only the first two items, so listing players does not need the whole record.
ProfileFileHead ReadProfileHead(std::span<const std::uint8_t> bytes) {
  ByteReader r(bytes);
  ProfileFileHead head;
  head.name = r.String();
  head.score = r.Int();
  return head;
}

bool T_profile::SaveMe() {
  if (MyFile_name.empty()) {
    // A record that was never bound to a file (no player chosen yet) has
    // nowhere to go; writing ".prf" would make a nameless file.
    T_DebugLog::NewPrint("Profile not saved: no file bound to player \"" + Player_Name + "\"");
    return false;
  }
  const std::vector<std::uint8_t> bytes = ToFileBytes();
  std::string error;
  // Any write failure is printed and logged with the platform's error text, and the record in
  // memory is kept.
  if (!platform::WriteFileSafely(FilePath(), bytes, &error)) {
    std::printf("unable to save player profile %s: %s\n", FilePath().c_str(), error.c_str());
    T_DebugLog::NewPrint("Unable to save player profile " + FilePath() + ": " + error);
    return false;
  }
  return true;
}

bool T_profile::LoadMe() {
  const auto bytes = platform::ReadFile(FilePath(), kMaxProfileFileBytes);
  if (!bytes) {
    std::printf("unable to load player profile\n");
    return false;
  }
  // A file that is present is always applied, even if it is short; missing items read as 0 and are
  // then range-checked.
  FromFileBytes(*bytes);
  // The mosaic picture always lives in the data folder under this profile's
  // number. A stored path elsewhere (an old data folder, or an edited file
  // pointing at some other file the mosaic would overwrite) is replaced.
  if (!Str_AchBack.empty() && Str_AchBack != AchievementBackgroundPath()) {
    Str_AchBack = AchievementBackgroundPath();
  }
  return true;
}

bool T_profile::DeleteMyFile() {
  // A file already gone is as good as deleted.
  const bool ok = platform::DeleteFile(FilePath()) ||
                  (!platform::FileExists(FilePath()) && !platform::IsDirectory(FilePath()));
  std::printf("deleting player profile %s: %s\n", FilePath().c_str(), ok ? "done" : "failed");
  return ok;
}

// ---------------------------------------------------------------------------
// Rules.

int T_profile::Calc_Categoria() {
  // Example: a score of 9000 gives Novice and returns 1000. A score of 950000 gives Professional
  // and returns -50000.
  const long long s = Player_Score;
  if (s < 10000) {
    Str_MyCategoria = kCategoryNovice;
    return Saturate(10000 - s);
  }
  if (s < 500000) {
    Str_MyCategoria = kCategoryAmateur;
    return Saturate(500000 - s);
  }
  // Exactly 900000 returns 0 without setting Str_MyCategoria.
  if (s == 900000) return 0;  // the category is left as it was
  Str_MyCategoria = kCategoryProfessional;
  return Saturate(900000 - s);
}

std::uint8_t T_profile::Calc_KeyEarned() {
  // Example: with k = 1 and cups {1, 2, 1}, a key is awarded and the threshold rises to 2. With
  // cups {0, 2, 1}, nothing changes.
  const int k = byte_Key_ObjectiveCups;
  for (int cups : Arr_Cups_Won) {
    if (cups < k) return 0;
  }
  // The threshold stops at 255 so the byte cannot wrap to 0; the key count itself saturates.
  if (byte_Key_ObjectiveCups < 255) ++byte_Key_ObjectiveCups;
  PLayer_Keys = Saturate(static_cast<long long>(PLayer_Keys) + 1);
  return 1;
}

std::uint8_t T_profile::Calc_ObjectiveReached(int points) {
  // Example: NextObjective = 1000 and points = 1200 gives -200, so the cup is won. The remaining
  // amount is not reset here; Calc_NextObjective sets the next target.
  NextObjective = Saturate(static_cast<long long>(NextObjective) - points);
  if (NextObjective > 0) return 0;
  // An out-of-range objective still reports the win but counts no cup, which keeps the array index
  // in bounds.
  if (Cup_Objetive < kCupColours) {
    int& won = Arr_Cups_Won[Cup_Objetive];
    won = Saturate(static_cast<long long>(won) + 1);
  }
  return 1;
}

int T_profile::Calc_NextObjective() {
  long long base = 0;
  switch (Cup_Objetive) {
    case 0:
      base = 700;
      break;
    case 1:
      base = 1000;
      break;
    case 2:
      base = 1600;
      break;
    default:
      break;
  }
  // The cup count is read only for colours 0 to 2; any other objective gives a target of 0.
  // Example: objective 1 with 2 silver cups gives 1000 × 3 = 3000.
  const long long won = base != 0 ? Arr_Cups_Won[Cup_Objetive] : 0;
  NextObjective = Saturate(base * (won + 1));
  return NextObjective;
}

int T_profile::Calc_Racha_BnsAnterior(int v) {
  return StreakStep(int_BonusTotal_Anterior, int_Racha_counter_bonus, Byte_Racha_Buena_Bonus, v);
}
int T_profile::Calc_Racha_TimeBonusAnt(int v) {
  return StreakStep(int_TimeBonus_Anterior, int_Racha_Counter_TimeBonus, Byte_Racha_Buena_TimeBonus,
                    v);
}
int T_profile::Calc_Racha_InventorPTS(int v) {
  return StreakStep(int_Inventorpts_Anterior, int_Racha_Counter_Inventorpts,
                    Byte_Racha_Buena_Inventorpts, v);
}
int T_profile::Calc_Racha_MerchantPTS(int v) {
  return StreakStep(int_Merchantpts_Anterior, int_Racha_Counter_Merchantpts,
                    Byte_Racha_Buena_Merchantpts, v);
}
int T_profile::Calc_Racha_DiplomatPTS(int v) {
  return StreakStep(int_Diplomatpts_Anterior, int_Racha_Counter_Diplomatpts,
                    Byte_Racha_Buena_Diplomatpts, v);
}

void T_profile::Calc_HighestBonus(int v) {
  // Keeps the best value seen so far; a lower v leaves the record as it is.
  MostPoints_Bonus = std::max(MostPoints_Bonus, v);
}
void T_profile::Calc_HighestDiplomacy(int v) {
  MostPoints_Diplomacy = std::max(MostPoints_Diplomacy, v);
}
void T_profile::Calc_HighestMerchant(int v) {
  MostPoints_Merchant = std::max(MostPoints_Merchant, v);
}
void T_profile::Calc_HighestInventor(int v) {
  MostPoints_Inventor = std::max(MostPoints_Inventor, v);
}

void T_profile::Set_Profile(const std::string& fileName, const std::string& playerName) {
  // Only sets the two fields; no file is read or written.
  MyFile_name = fileName;
  Player_Name = playerName;
}

void T_profile::CreateMyFile(int highest) {
  // The add is done in long long so that highest = 2147483647 gives "2147483648" instead of
  // overflowing. Example: highest 7 gives "8".
  MyFile_name = std::to_string(static_cast<long long>(highest) + 1);
}

void T_profile::InitInventario() {
  Arr_Inventario.fill(999);
}

void T_profile::AddPieza(int kind) {
  // The range check guards the array index; an out-of-range kind changes nothing.
  if (kind < 0 || kind >= kPieceKinds) return;
  Arr_Inventario[kind] = Saturate(static_cast<long long>(Arr_Inventario[kind]) + 1);
}

void T_profile::quitarPieza(int kind) {
  if (kind < 0 || kind >= kPieceKinds) return;
  Arr_Inventario[kind] = Saturate(static_cast<long long>(Arr_Inventario[kind]) - 1);
}

void T_profile::RandomizeContentInventario() {
  for (int& v : Arr_Inventario) v = Rand(1, 10);
}
