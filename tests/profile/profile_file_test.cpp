// The profile file: its exact bytes, reading back, short and hostile files,
// and safe saving.
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "profile_fixture.h"

namespace {

// A profile whose every stored field has its own value, so that a field
// written in the wrong place or order shows up.
T_profile DistinctProfile() {
  T_profile p;
  p.MyFile_name = "7";
  p.Player_Name = "Ana";
  p.Player_Score = 0x01020304;
  p.Player_Money = -2;
  p.PLayer_Keys = 3;
  p.byte_Key_ObjectiveCups = 4;
  for (int i = 0; i < 9; ++i) p.Arr_Inventario[i] = 10 + i;
  p.Arr_Cups_Won = {20, 21, 22};
  p.Cup_Objetive = 2;
  p.NextObjective = 1600;
  p.NivelesJugados = 30;
  p.Byte_Fullscreen = 1;
  int v = 100;
  for (int* f : {&p.int_PiezasCompradas,
                 &p.int_PiezasVendidas,
                 &p.int_DineroGastado,
                 &p.int_DineroGanado,
                 &p.int_NecesidadesenTotal,
                 &p.int_MatchesEntotal,
                 &p.int_MatchesqueSuperaronelMaximo,
                 &p.int_PiezasUsadasenTotal,
                 &p.int_PuntosPenalizadosenTotal,
                 &p.int_EficienciaSatisfaccion,
                 &p.int_DiplomacyBonus,
                 &p.int_MerchantBonus,
                 &p.int_Last_Dificulty,
                 &p.int_TimeBonus_Anterior,
                 &p.int_BonusTotal_Anterior,
                 &p.int_Inventorpts_Anterior,
                 &p.int_Merchantpts_Anterior,
                 &p.int_Diplomatpts_Anterior,
                 &p.int_Racha_Counter_TimeBonus,
                 &p.int_Racha_counter_bonus,
                 &p.int_Racha_Counter_Inventorpts,
                 &p.int_Racha_Counter_Merchantpts,
                 &p.int_Racha_Counter_Diplomatpts}) {
    *f = v++;
  }
  p.Byte_Racha_Buena_TimeBonus = 1;
  p.Byte_Racha_Buena_Bonus = 0;
  p.Byte_Racha_Buena_Inventorpts = 1;
  p.Byte_Racha_Buena_Merchantpts = 0;
  p.Byte_Racha_Buena_Diplomatpts = 1;
  p.int_Last_Personas = 4;
  p.int_Last_Piezas = 5;
  p.int_Last_Envidia = 1;
  p.byte_Max_Personas = 5;
  p.byte_Max_Piezas = 12;
  p.byte_Max_Envidia = 3;
  p.MostPoints_Inventor = 200;
  p.MostPoints_Diplomacy = 201;
  p.MostPoints_Merchant = 202;
  p.MostPoints_Bonus = 203;
  p.byte_Tutorial = 0;
  p.byte_GoodPersonQuestions = 1;
  p.byte_Volume_sound = 255;
  p.byte_Volume_Music = 0;
  p.byte_SpeedupAble = 1;
  p.flt_LastFace_X = 1.5f;
  p.flt_lastFace_y = -2.0f;
  p.Str_AchBack = "mosaic";
  p.Int_Time = 123456;
  p.str_Online_id = "42";
  return p;
}

// The same profile's file, written out by hand item by item.
std::vector<std::uint8_t> DistinctProfileBytes() {
  std::vector<std::uint8_t> b = {
      0x03, 0x00, 0x00, 0x00, 'A', 'n', 'a',  // 1 name
      0x04, 0x03, 0x02, 0x01,                 // 2 score
      0xFE, 0xFF, 0xFF, 0xFF,                 // 3 money -2
      0x03, 0x00, 0x00, 0x00,                 // 4 keys
      0x04,                                   // 5 cups per key
  };
  for (int i = 0; i < 9; ++i) PutI32(b, 10 + i);            // 6 stock
  for (int i = 0; i < 3; ++i) PutI32(b, 20 + i);            // 7 cups
  b.push_back(2);                                           // 8 cup objective
  PutI32(b, 1600);                                          // 9
  PutI32(b, 30);                                            // 10
  b.push_back(1);                                           // 11 full screen
  for (int i = 0; i < 23; ++i) PutI32(b, 100 + i);          // 12
  for (std::uint8_t x : {1, 0, 1, 0, 1}) b.push_back(x);    // 13
  for (int x : {4, 5, 1}) PutI32(b, x);                     // 14
  for (std::uint8_t x : {5, 12, 3}) b.push_back(x);         // 15
  for (int x : {200, 201, 202, 203}) PutI32(b, x);          // 16
  for (std::uint8_t x : {0, 1, 255, 0, 1}) b.push_back(x);  // 17
  for (std::uint8_t x : {0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0xC0}) b.push_back(x);  // 18
  PutStr(b, "mosaic");                                                                     // 19
  PutI32(b, 123456);                                                                       // 20
  b.push_back('4');  // 21, no length
  b.push_back('2');
  return b;
}

TEST(ProfileFile, BytesAreExactlyTheFileLayout) {
  const auto expected = DistinctProfileBytes();
  EXPECT_EQ(expected.size(),
            7u + 12 + 1 + 36 + 12 + 1 + 8 + 1 + 92 + 5 + 12 + 3 + 16 + 5 + 8 + 10 + 4 + 2);
  EXPECT_EQ(DistinctProfile().ToFileBytes(), expected);
}

TEST(ProfileFile, ReadingGivesEveryFieldBackAndTheIdAsFortyCharacters) {
  T_profile q;
  q.Str_MyCategoria = "Amateur";
  q.MyFile_name = "9";
  q.FromFileBytes(DistinctProfileBytes());
  T_profile expected = DistinctProfile();
  expected.MyFile_name = "9";            // not in the file
  expected.Str_MyCategoria = "Amateur";  // not in the file
  expected.str_Online_id = std::string("42") + std::string(38, '\0');
  EXPECT_EQ(q.ToFileBytes(), expected.ToFileBytes());
  EXPECT_EQ(q.MyFile_name, "9");
  EXPECT_EQ(q.Str_MyCategoria, "Amateur");
  EXPECT_EQ(q.str_Online_id.size(), 40u);
}

class ProfileFileOnDisk : public ProfileFolderTest {};

TEST_F(ProfileFileOnDisk, DefaultIdComesBackAsZeroAndThirtyNineNuls) {
  T_profile p;
  p.MyFile_name = "1";
  ASSERT_TRUE(p.SaveMe());
  const auto bytes = ReadBytes(DataFolder + "1.prf");
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.back(), '0');
  T_profile q;
  q.MyFile_name = "1";
  ASSERT_TRUE(q.LoadMe());
  EXPECT_EQ(q.str_Online_id, std::string("0") + std::string(39, '\0'));
  // Saved again, the padded id is written out whole and reads back the same.
  ASSERT_TRUE(q.SaveMe());
  EXPECT_EQ(ReadBytes(DataFolder + "1.prf").size(), bytes.size() + 39);
  T_profile r;
  r.MyFile_name = "1";
  ASSERT_TRUE(r.LoadMe());
  EXPECT_EQ(r.str_Online_id, q.str_Online_id);
}

TEST(ProfileText, NamesAreStoredByTheLowByteOfEachCharacter) {
  struct {
    std::string utf8;
    std::vector<std::uint8_t> stored;
    std::string read_back;
  } cases[] = {
      {"Ana", {'A', 'n', 'a'}, "Ana"},
      {"Zo\xC3\xAB", {'Z', 'o', 0xEB}, "Zo\xC3\xAB"},                // U+00EB
      {"\xC5\x81ukasz", {0x41, 'u', 'k', 'a', 's', 'z'}, "Aukasz"},  // U+0141
      {"\xE2\x82\xAC", {0xAC}, "\xC2\xAC"},                          // U+20AC
      {"\xF0\x9F\x98\x80", {0x00}, std::string(1, '\0')},            // U+1F600
      {"a\xFF"
       "b",
       {'a', 0xFF, 'b'},
       "a\xC3\xBF"
       "b"},  // not UTF-8: kept as a byte
  };
  for (const auto& c : cases) {
    T_profile p;
    p.Player_Name = c.utf8;
    const auto bytes = p.ToFileBytes();
    std::vector<std::uint8_t> head;
    PutStr(head, std::string(c.stored.begin(), c.stored.end()));
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin())) << c.utf8;
    T_profile q;
    q.FromFileBytes(bytes);
    EXPECT_EQ(q.Player_Name, c.read_back) << c.utf8;
  }
}

TEST(ProfileFile, ItemsBeyondTheEndOfAShortFileReadAsZero) {
  // The name, the score and half of the money.
  std::vector<std::uint8_t> b;
  PutStr(b, "Bo");
  PutI32(b, 777);
  b.push_back(0x05);
  b.push_back(0x00);
  T_profile p = DistinctProfile();
  p.FromFileBytes(b);
  EXPECT_EQ(p.Player_Name, "Bo");
  EXPECT_EQ(p.Player_Score, 777);
  EXPECT_EQ(p.Player_Money, 0);
  EXPECT_EQ(p.PLayer_Keys, 0);
  EXPECT_EQ(p.Arr_Inventario, (std::array<int, 9>{}));
  EXPECT_EQ(p.NextObjective, 0);
  EXPECT_EQ(p.byte_Volume_sound, 0);
  EXPECT_EQ(p.Str_AchBack, "");
  EXPECT_EQ(p.str_Online_id, std::string(40, '\0'));
  // Limits the level needs stay playable.
  EXPECT_EQ(p.byte_Max_Personas, 3);
  EXPECT_EQ(p.byte_Max_Piezas, 3);
  EXPECT_EQ(p.byte_Max_Envidia, 0);
}

TEST(ProfileFile, HostileStringLengths) {
  const auto good = DistinctProfileBytes();
  struct {
    const char* what;
    std::int32_t length;
    std::string name;
    int score;
  } cases[] = {
      // 2 GB: the name is what is left of the file, the rest reads as 0.
      {"2 GB", 0x7FFFFFFF, "", 0},
      // Negative: an empty name, reading goes on after the length.
      {"negative", -5, "", 0},
      {"min", std::numeric_limits<std::int32_t>::min(), "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto b = good;
    const auto u = static_cast<std::uint32_t>(c.length);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(u >> (8 * i));
    T_profile p;
    p.FromFileBytes(b);
    if (c.length > 0) {
      EXPECT_EQ(EncodeLowBytes(p.Player_Name).size(), good.size() - 4);
      EXPECT_EQ(p.Player_Score, 0);
      EXPECT_EQ(p.Int_Time, 0);
    } else {
      EXPECT_EQ(p.Player_Name, "");
      EXPECT_EQ(p.Player_Score, 0x04616E41);  // "Ana" and the score's first byte
    }
    EXPECT_EQ(EncodeLowBytes(p.str_Online_id).size(), 40u);
  }
}

TEST(ProfileFile, OutOfRangeValuesAreKeptPlayable) {
  auto b = DistinctProfileBytes();
  const std::size_t cup = 7 + 12 + 1 + 36 + 12;  // item 8
  b[cup] = 9;
  const std::size_t last = cup + 1 + 8 + 1 + 92 + 5;  // item 14
  PutI32At(b, last, 1000);
  PutI32At(b, last + 4, -7);
  PutI32At(b, last + 8, 3);
  const std::size_t maxima = last + 12;  // item 15
  b[maxima] = 200;
  b[maxima + 1] = 0;
  b[maxima + 2] = 99;
  const std::size_t floats = maxima + 3 + 16 + 5;    // item 18
  for (int i = 0; i < 4; ++i) b[floats + i] = 0xFF;  // NaN
  b[floats + 7] = 0x7F;                              // 2^128 or so: huge
  b[floats + 6] = 0x7F;
  T_profile p;
  p.FromFileBytes(b);
  EXPECT_EQ(p.Cup_Objetive, 0);
  EXPECT_EQ(p.byte_Max_Personas, 5);
  EXPECT_EQ(p.byte_Max_Piezas, 3);
  EXPECT_EQ(p.byte_Max_Envidia, 4);
  EXPECT_EQ(p.int_Last_Personas, 5);
  EXPECT_EQ(p.int_Last_Piezas, 0);
  EXPECT_EQ(p.int_Last_Envidia, 3);
  EXPECT_EQ(p.flt_LastFace_X, 0.0f);
  EXPECT_EQ(p.flt_lastFace_y, 0.0f);
}

TEST_F(ProfileFileOnDisk, MissingFileLeavesTheRecordUnchanged) {
  T_profile p = DistinctProfile();
  p.MyFile_name = "55";
  EXPECT_FALSE(p.LoadMe());
  p.MyFile_name = "7";
  EXPECT_EQ(p.ToFileBytes(), DistinctProfileBytes());
}

TEST_F(ProfileFileOnDisk, MosaicPathOutsideTheDataFolderIsNotTrusted) {
  T_profile p = DistinctProfile();
  p.Str_AchBack = "/home/someone/.bashrc";
  ASSERT_TRUE(p.SaveMe());
  T_profile q;
  q.MyFile_name = "7";
  ASSERT_TRUE(q.LoadMe());
  EXPECT_EQ(q.Str_AchBack, DataFolder + "achiBackDef07.png");
  // An empty path stays empty (the mosaic is made on first use).
  p.Str_AchBack = "";
  ASSERT_TRUE(p.SaveMe());
  ASSERT_TRUE(q.LoadMe());
  EXPECT_EQ(q.Str_AchBack, "");
}

TEST_F(ProfileFileOnDisk, AchievementBackgroundIsCopiedToTheProfilesOwnPicture) {
  T_profile p;
  p.MyFile_name = "12";
  p.CreateAchievementBackground();
  EXPECT_EQ(p.Str_AchBack, DataFolder + "achiBackDef012.png");
  EXPECT_EQ(ReadBytes(p.Str_AchBack), (std::vector<std::uint8_t>{'p', 'n', 'g'}));
  // Without the game's picture the path is set all the same.
  platform::SetGameFolder(folder_ + "/nowhere/");
  p.MyFile_name = "13";
  p.CreateAchievementBackground();
  EXPECT_EQ(p.Str_AchBack, DataFolder + "achiBackDef013.png");
  EXPECT_FALSE(Exists("achiBackDef013.png"));
}

TEST_F(ProfileFileOnDisk, UnboundRecordIsNotSavedAsANamelessFile) {
  T_profile p;
  EXPECT_FALSE(p.SaveMe());
  EXPECT_FALSE(Exists(".prf"));
  EXPECT_NE(T_DebugLog::Text().find("not saved"), std::string::npos);
}

// A disk that fills up during the save: the file size limit makes every
// write past 200 bytes fail, as a full disk would (the short log entry still fits).
TEST_F(ProfileFileOnDisk, FailedSaveKeepsTheOldFileAndIsLogged) {
  T_profile p = DistinctProfile();
  ASSERT_TRUE(p.SaveMe());
  const auto before = ReadBytes(DataFolder + "7.prf");

  p.Player_Name = std::string(500, 'x');
  struct sigaction ignore {
  }, old_action{};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &old_action), 0);
  rlimit old_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  small.rlim_cur = 200;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved = p.SaveMe();
  setrlimit(RLIMIT_FSIZE, &old_limit);
  sigaction(SIGXFSZ, &old_action, nullptr);

  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadBytes(DataFolder + "7.prf"), before);
  EXPECT_NE(T_DebugLog::Text().find("Unable to save player profile"), std::string::npos);
  // No temporary file is left behind. The log's writer thread may still be
  // making DebugLog.txt: wait for it before counting.
  T_DebugLog::SaveLog();
  EXPECT_EQ(platform::ListFolder(DataFolder)->size(), 1u + Exists("DebugLog.txt"));
}

// Every truncation and many random mutations of a real profile file load
// without reading out of bounds (the sanitizers watch), without unbounded
// memory, and with every limit the game relies on kept.
TEST_F(ProfileFileOnDisk, TruncatedAndMutatedFilesLoadSafely) {
  T_profile real = DistinctProfile();
  real.Player_Name = "Zo\xC3\xAB Martinez";
  real.Str_AchBack = DataFolder + "achiBackDef07.png";
  ASSERT_TRUE(real.SaveMe());
  const auto file = ReadBytes(DataFolder + "7.prf");
  ASSERT_GT(file.size(), 200u);

  auto check = [&](const std::vector<std::uint8_t>& bytes) {
    T_profile p;
    p.FromFileBytes(bytes);
    EXPECT_LT(p.Cup_Objetive, 3);
    EXPECT_GE(p.byte_Max_Personas, 3);
    EXPECT_LE(p.byte_Max_Personas, 5);
    EXPECT_GE(p.byte_Max_Piezas, 3);
    EXPECT_LE(p.byte_Max_Piezas, 12);
    EXPECT_LE(p.byte_Max_Envidia, 4);
    EXPECT_TRUE(p.int_Last_Personas >= 0 && p.int_Last_Personas <= p.byte_Max_Personas);
    EXPECT_TRUE(p.int_Last_Piezas >= 0 && p.int_Last_Piezas <= p.byte_Max_Piezas);
    EXPECT_TRUE(p.int_Last_Envidia >= 0 && p.int_Last_Envidia <= p.byte_Max_Envidia);
    EXPECT_TRUE(std::isfinite(p.flt_LastFace_X) && std::isfinite(p.flt_lastFace_y));
    EXPECT_LE(p.Player_Name.size(), 2 * bytes.size());
    EXPECT_LE(p.Str_AchBack.size(), 2 * bytes.size());
    EXPECT_EQ(EncodeLowBytes(p.str_Online_id).size(), 40u);
    // The rules stay well defined on whatever was read.
    p.Calc_Categoria();
    p.Calc_ObjectiveReached(1000);
    p.Calc_NextObjective();
    p.Calc_KeyEarned();
    p.Calc_Racha_BnsAnterior(std::numeric_limits<int>::min());
    for (int k = 0; k < 9; ++k) p.AddPieza(k);
  };

  for (std::size_t n = 0; n <= file.size(); ++n) {
    SCOPED_TRACE(n);
    check(std::vector<std::uint8_t>(file.begin(), file.begin() + n));
  }

  std::mt19937 gen(20240601u);  // fixed start value: the same mutations every run
  const std::uint8_t interesting[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
  for (int round = 0; round < 3000; ++round) {
    auto b = file;
    const int edits = 1 + static_cast<int>(gen() % 8);
    for (int e = 0; e < edits && !b.empty(); ++e) {
      const std::size_t at = gen() % b.size();
      switch (gen() % 5) {
        case 0:  // random byte
          b[at] = static_cast<std::uint8_t>(gen());
          break;
        case 1:  // a corner value
          b[at] = interesting[gen() % 5];
          break;
        case 2: {  // a 32-bit corner value: 2 GB, -1 or the most negative length
          const std::uint32_t corners[] = {0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u};
          const std::uint32_t v = corners[gen() % 3];
          for (std::size_t i = 0; i < 4 && at + i < b.size(); ++i) {
            b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
          }
          break;
        }
        case 3:  // cut the file short
          b.resize(at);
          break;
        default:  // garbage inserted
          b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(gen()));
          break;
      }
    }
    check(b);
    if (round % 100 == 0) {
      // Through the real file reading and the player-list scan as well.
      WriteBytes(DataFolder + "8.prf", b);
      T_profile p;
      p.MyFile_name = "8";
      EXPECT_TRUE(p.LoadMe());
      T_Profiles_List list;
      list.Read_ProfileNames();
      EXPECT_EQ(list.List_Profile_Name.size(), 2u);
    }
  }
}

TEST_F(ProfileFileOnDisk, OversizedFileIsNotLoaded) {
  T_profile p = DistinctProfile();
  WriteBytes(DataFolder + "7.prf", std::vector<std::uint8_t>(3u << 20, 0x41));
  EXPECT_FALSE(p.LoadMe());
  EXPECT_EQ(p.Player_Name, "Ana");
}

}  // namespace
