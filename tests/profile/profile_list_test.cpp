// The settings file, the scan of the data folder and the rules that choose,
// create and replace the current player.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/message_box.h"
#include "profile_fixture.h"

namespace {

std::vector<std::uint8_t> IniBytes(const std::string& player, const std::string& language) {
  std::vector<std::uint8_t> b;
  PutStr(b, player);
  PutStr(b, language);
  return b;
}

std::vector<std::string> Names(const T_Profiles_List& list) {
  std::vector<std::string> names;
  for (const auto& f : list.List_Profile_Name) {
    names.push_back(f->Profile_Name + "#" + std::to_string(f->Profile_FileName) + "#" +
                    std::to_string(f->Profile_Score));
  }
  std::sort(names.begin(), names.end());
  return names;
}

using SettingsFile = ProfileFolderTest;

TEST_F(SettingsFile, SavedBytesAreTwoLengthPrefixedStrings) {
  auto ini = T_INI::createme();
  ini->ActivePlayerName = "J\xC3\xBCrgen";  // ü is one byte in the file
  ini->Language = "es";
  ASSERT_TRUE(ini->Save_ini());
  const std::vector<std::uint8_t> expected = {6,   0,   0, 0, 'J', 0xFC, 'r', 'g',
                                              'e', 'n', 2, 0, 0,   0,    'e', 's'};
  EXPECT_EQ(ReadBytes(DataFolder + "start.ini"), expected);
  T_INI back;
  ASSERT_TRUE(back.Read_ini());
  EXPECT_EQ(back.ActivePlayerName, "J\xC3\xBCrgen");
  EXPECT_EQ(back.Language, "es");
}

TEST_F(SettingsFile, MissingFileUsesTheLocalizedNewPlayerTextAndWritesNothing) {
  TLocale::addText("NewPlayer", "New Player", "en", "");
  TLocale::addText("NewPlayer", "Jugador nuevo", "es", "");
  SetCurrentLocale("es");
  T_INI ini;
  ini.Language = "es";
  EXPECT_FALSE(ini.Read_ini());
  EXPECT_EQ(ini.ActivePlayerName, "Jugador nuevo");
  EXPECT_EQ(ini.Language, "es");
  EXPECT_FALSE(Exists("start.ini"));
}

TEST_F(SettingsFile, DamagedFileReadsWhatIsThere) {
  // A language length far beyond the end of the file.
  auto b = IniBytes("Ana", "");
  b[7] = 0x7F;
  b[8] = 0xFF;
  b[9] = 0xFF;
  b[10] = 0x7F;
  b.push_back('e');
  WriteBytes(DataFolder + "start.ini", b);
  T_INI ini;
  EXPECT_TRUE(ini.Read_ini());
  EXPECT_EQ(ini.ActivePlayerName, "Ana");
  EXPECT_EQ(ini.Language, "e");
}

using ProfileScan = ProfileFolderTest;

TEST_F(ProfileScan, ListsOnlyLowerCasePrfFilesWithNameScoreAndNumber) {
  PutProfile("3.prf", "Ana", 300);
  PutProfile("10.prf", "Bob", 1000);
  PutProfile("abc.prf", "Cy", 5);
  PutProfile("x.PRF", "Upper", 1);
  PutProfile("99.PRF", "Upper2", 1);
  PutProfile("4.prf.bak", "Backup", 1);
  WriteBytes(DataFolder + "notes.txt", {'h', 'i'});
  std::filesystem::create_directory(DataFolder + "5.prf");  // cannot be read: skipped
  T_Profiles_List list;
  list.Read_ProfileNames();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Ana#3#300", "Bob#10#1000", "Cy#0#5"}));
  EXPECT_EQ(list.Get_Bigger_Filename(), 10);
  EXPECT_EQ(list.Get_FileName("Bob"), 10);
  EXPECT_EQ(list.Get_FileName("Upper"), 0);
  EXPECT_EQ(list.PlayerExists("Upper2"), 0);
}

TEST_F(ProfileScan, EveryQueryRescansTheFolder) {
  T_Profiles_List list;
  EXPECT_EQ(list.Get_Bigger_Filename(), 0);
  EXPECT_EQ(list.PlayerExists("Ana"), 0);
  PutProfile("2.prf", "Ana", 0);
  EXPECT_EQ(list.PlayerExists("Ana"), 1);
  std::filesystem::remove(DataFolder + "2.prf");
  EXPECT_EQ(list.Get_FileName("Ana"), 0);
}

TEST_F(ProfileScan, AFileThatCannotBeReadStillTakesItsNumber) {
  PutProfile("1.prf", "Ana", 0);
  std::filesystem::create_directory(DataFolder + "7.prf");
  T_Profiles_List list;
  EXPECT_EQ(list.Get_Bigger_Filename(), 7);
  EXPECT_EQ(list.List_Profile_Name.size(), 1u);
}

TEST(ShownName, ControlCharactersAndLongNamesAreTamed) {
  const std::pair<std::string, std::string> cases[] = {
      {"Ada", "Ada"},
      {"", ""},
      {"a\nb\tc", "a?b?c"},
      {std::string(24, 'x'), std::string(24, 'x')},
      {std::string(25, 'x'), std::string(24, 'x') + "..."},
      // Characters, not bytes, are counted: ñ is two bytes in UTF-8.
      {std::string(24, 'x').replace(0, 1, "\xC3\xB1"), "\xC3\xB1" + std::string(23, 'x')},
  };
  for (const auto& [name, shown] : cases) EXPECT_EQ(ShownPlayerName(name), shown) << name;
}

TEST(ProfileStem, ReadAsAnInteger) {
  const std::pair<const char*, int> cases[] = {
      {"7", 7},      {"10", 10}, {"abc", 0}, {"", 0},
      {"12abc", 12}, {"007", 7}, {"-3", -3}, {"99999999999", 0},
  };
  for (const auto& [stem, n] : cases) EXPECT_EQ(ProfileStemNumber(stem), n) << stem;
}

TEST_F(ProfileScan, UnlistableFolderEndsTheProgramWithAMessageBox) {
  DataFolder = folder_ + "/missing/";
  EXPECT_EXIT(
      {
        platform::SetMessageBoxSink([](const std::string&, const std::string& text, bool serious) {
          std::fprintf(stderr, "BOX[%d]: %s\n", serious ? 1 : 0, text.c_str());
        });
        T_Profiles_List list;
        list.Read_ProfileNames();
      },
      ::testing::ExitedWithCode(1), "BOX\\[1\\]: failed to read current directory");
}

using ActiveProfile = ProfileFolderTest;

TEST_F(ActiveProfile, FirstStartInAnEmptyFolderMakesNewPlayerAsFileOne) {
  EXPECT_TRUE(LoadSettingsAndActiveProfile());  // no language yet: the window opens
  EXPECT_TRUE(Exists("1.prf"));
  EXPECT_EQ(ReadBytes(DataFolder + "start.ini"), IniBytes("New Player", ""));
  ASSERT_TRUE(CurrentProfile);
  EXPECT_EQ(CurrentProfile->Player_Name, "New Player");
  EXPECT_EQ(CurrentProfile->MyFile_name, "1");
  EXPECT_EQ(CurrentProfile->Str_AchBack, DataFolder + "achiBackDef01.png");
  EXPECT_TRUE(Exists("achiBackDef01.png"));
  for (int v : CurrentProfile->Arr_Inventario) {
    EXPECT_GE(v, 1);
    EXPECT_LE(v, 10);
  }
  // What is in memory is what is on disk (the id read back is 39 NULs longer).
  EXPECT_EQ(ReadBytes(DataFolder + "1.prf").size(), CurrentProfile->ToFileBytes().size() - 39);
  // The language window closed without a choice: English in memory only.
  CurrentIni->Language = "en";
  // A second start of the menu keeps that, loads the same player and makes
  // no new file.
  EXPECT_FALSE(LoadSettingsAndActiveProfile());
  EXPECT_EQ(ReadBytes(DataFolder + "start.ini"), IniBytes("New Player", ""));
  EXPECT_EQ(CurrentProfile->MyFile_name, "1");
  EXPECT_EQ(platform::ListFolder(DataFolder)->size(),
            3u + Exists("DebugLog.txt"));  // 1.prf, start.ini, the mosaic
}

TEST_F(ActiveProfile, StartLoadsTheActivePlayerAndAppliesTheLanguage) {
  PutProfile("4.prf", "Ana", 4200);
  PutProfile("6.prf", "Bob", 600);
  WriteBytes(DataFolder + "start.ini", IniBytes("Bob", "es"));
  EXPECT_FALSE(LoadSettingsAndActiveProfile());
  EXPECT_EQ(GetCurrentLocale(), "es");
  EXPECT_EQ(CurrentProfile->Player_Name, "Bob");
  EXPECT_EQ(CurrentProfile->MyFile_name, "6");
  EXPECT_EQ(CurrentProfile->Player_Score, 600);
  EXPECT_EQ(CurrentIni->ActivePlayerName, "Bob");
  // Unsaved changes are dropped when the menu starts again.
  CurrentProfile->Player_Score = 1;
  LoadSettingsAndActiveProfile();
  EXPECT_EQ(CurrentProfile->Player_Score, 600);
}

TEST_F(ActiveProfile, EveryStartReadsTheSettingsFileAgain) {
  PutProfile("4.prf", "Ana", 4200);
  WriteBytes(DataFolder + "start.ini", IniBytes("Ana", "en"));
  LoadSettingsAndActiveProfile();
  EXPECT_EQ(GetCurrentLocale(), "en");
  // The file changed since (another player chosen, another language saved):
  // the next start of the menu follows the file, not what was in memory.
  PutProfile("5.prf", "Bea", 500);
  WriteBytes(DataFolder + "start.ini", IniBytes("Bea", "es"));
  EXPECT_FALSE(LoadSettingsAndActiveProfile());
  EXPECT_EQ(CurrentIni->ActivePlayerName, "Bea");
  EXPECT_EQ(CurrentProfile->Player_Score, 500);
  EXPECT_EQ(GetCurrentLocale(), "es");
  // A file without a language keeps the English taken in memory this run
  // (closing the language window without a choice) instead of asking again.
  WriteBytes(DataFolder + "start.ini", IniBytes("Bea", ""));
  CurrentIni->Language = "en";
  EXPECT_FALSE(LoadSettingsAndActiveProfile());
  EXPECT_EQ(GetCurrentLocale(), "en");
  EXPECT_EQ(ReadBytes(DataFolder + "start.ini"), IniBytes("Bea", ""));
}

TEST_F(ActiveProfile, MissingActivePlayerFallsBackToAnExistingNewPlayer) {
  PutProfile("2.prf", "New Player", 77);
  WriteBytes(DataFolder + "start.ini", IniBytes("Gone", "en"));
  LoadSettingsAndActiveProfile();
  EXPECT_EQ(CurrentProfile->Player_Name, "New Player");
  EXPECT_EQ(CurrentProfile->MyFile_name, "2");
  EXPECT_EQ(CurrentProfile->Player_Score, 77);
  EXPECT_EQ(ReadBytes(DataFolder + "start.ini"), IniBytes("New Player", "en"));
  EXPECT_FALSE(Exists("3.prf"));  // no second "New Player"
}

TEST_F(ActiveProfile, NewNameGetsTheNumberAboveTheHighest) {
  PutProfile("3.prf", "Ana", 0);
  PutProfile("10.prf", "Bob", 0);
  PutProfile("50.PRF", "Ignored", 0);
  WriteBytes(DataFolder + "notes.txt", {'x'});
  WriteBytes(DataFolder + "start.ini", IniBytes("Ana", "en"));
  LoadSettingsAndActiveProfile();
  ASSERT_TRUE(CreateProfileForName("Carla"));
  EXPECT_TRUE(Exists("11.prf"));
  EXPECT_EQ(CurrentProfile->MyFile_name, "11");
  EXPECT_EQ(CurrentProfile->Player_Name, "Carla");
  EXPECT_EQ(CurrentProfile->Str_AchBack, DataFolder + "achiBackDef011.png");
  EXPECT_EQ(ReadBytes(DataFolder + "start.ini"), IniBytes("Carla", "en"));
  T_profile saved;
  saved.MyFile_name = "11";
  ASSERT_TRUE(saved.LoadMe());
  EXPECT_EQ(saved.Player_Name, "Carla");
  EXPECT_EQ(saved.Arr_Inventario, CurrentProfile->Arr_Inventario);
}

TEST_F(ActiveProfile, NewProfileNeverTakesTheNumberOfAnUnreadableFile) {
  // 2.prf cannot be read (far larger than any profile): the scan skips it,
  // but its number is taken, so neither a typed name nor the "New Player"
  // fallback may save over it.
  PutProfile("1.prf", "Ana", 10);
  std::vector<std::uint8_t> huge = ReadBytes(DataFolder + "1.prf");
  huge.resize(3u << 20, 0xAB);
  WriteBytes(DataFolder + "2.prf", huge);
  WriteBytes(DataFolder + "start.ini", IniBytes("Ana", "en"));
  LoadSettingsAndActiveProfile();
  ASSERT_EQ(CurrentProfile->MyFile_name, "1");
  EXPECT_EQ(CurrentProfilesList->Get_Bigger_Filename(), 2);

  ASSERT_TRUE(CreateProfileForName("Carla"));
  EXPECT_EQ(CurrentProfile->MyFile_name, "3");
  EXPECT_EQ(ReadBytes(DataFolder + "2.prf"), huge);

  // The active player's file is gone: "New Player" is made, as file 3.
  std::filesystem::remove(DataFolder + "3.prf");
  LoadSettingsAndActiveProfile();
  EXPECT_EQ(CurrentProfile->Player_Name, "New Player");
  EXPECT_EQ(CurrentProfile->MyFile_name, "3");
  EXPECT_EQ(ReadBytes(DataFolder + "2.prf"), huge);
  EXPECT_FALSE(Exists("achiBackDef02.png"));
}

TEST_F(ActiveProfile, NamesAreCaseSensitiveAndMustBeNewAndNotEmpty) {
  LoadSettingsAndActiveProfile();
  ASSERT_TRUE(CreateProfileForName("bob"));
  ASSERT_TRUE(CreateProfileForName("Bob"));
  EXPECT_FALSE(CreateProfileForName("Bob"));
  EXPECT_FALSE(CreateProfileForName("New Player"));
  EXPECT_FALSE(CreateProfileForName(""));
  // Stored by low bytes, "\xC5\x81ukasz" would read back as "Aukasz".
  ASSERT_TRUE(CreateProfileForName("Aukasz"));
  EXPECT_FALSE(CreateProfileForName("\xC5\x81ukasz"));
  ASSERT_TRUE(ChoosePlayer("Bob"));
  EXPECT_EQ(CurrentProfile->Player_Name, "Bob");
  CurrentProfilesList->Read_ProfileNames();
  EXPECT_EQ(CurrentProfilesList->List_Profile_Name.size(), 4u);
  ASSERT_TRUE(ChoosePlayer("bob"));
  EXPECT_EQ(CurrentProfile->Player_Name, "bob");
  EXPECT_EQ(CurrentProfile->MyFile_name, "2");
  EXPECT_FALSE(ChoosePlayer("BOB"));
  EXPECT_EQ(CurrentProfile->Player_Name, "bob");
}

TEST_F(ActiveProfile, ChoosingAPlayerRefillsTheCurrentRecordInPlace) {
  PutProfile("1.prf", "Ana", 10);
  PutProfile("2.prf", "Bob", 20);
  WriteBytes(DataFolder + "start.ini", IniBytes("Ana", "en"));
  LoadSettingsAndActiveProfile();
  const ProfilePtr record = CurrentProfile;
  record->Str_MyCategoria = "Novice";
  ASSERT_TRUE(ChoosePlayer("Bob"));
  EXPECT_EQ(CurrentProfile, record);  // holders of the current profile see the change
  EXPECT_EQ(record->Player_Score, 20);
  EXPECT_EQ(record->MyFile_name, "2");
  EXPECT_EQ(record->Str_MyCategoria, "Novice");  // not a stored field
  EXPECT_EQ(ReadBytes(DataFolder + "start.ini"), IniBytes("Bob", "en"));
}

TEST_F(ActiveProfile, DeletingNewPlayerWhileActiveRecreatesIt) {
  LoadSettingsAndActiveProfile();
  CurrentProfile->Player_Score = 5000;
  ASSERT_TRUE(CurrentProfile->SaveMe());
  DeleteCurrentProfile();
  EXPECT_EQ(CurrentProfile->Player_Name, "New Player");
  EXPECT_EQ(CurrentProfile->Player_Score, 0);   // a fresh, empty player
  EXPECT_EQ(CurrentProfile->MyFile_name, "1");  // the number is free again
  EXPECT_TRUE(Exists("1.prf"));
  EXPECT_EQ(ReadBytes(DataFolder + "start.ini"), IniBytes("New Player", ""));
}

TEST_F(ActiveProfile, DeletingAnotherPlayerLoadsTheExistingNewPlayer) {
  PutProfile("1.prf", "New Player", 11);
  PutProfile("2.prf", "Ana", 22);
  WriteBytes(DataFolder + "start.ini", IniBytes("Ana", "en"));
  LoadSettingsAndActiveProfile();
  ASSERT_EQ(CurrentProfile->Player_Name, "Ana");
  DeleteCurrentProfile();
  EXPECT_FALSE(Exists("2.prf"));
  EXPECT_EQ(CurrentProfile->Player_Name, "New Player");
  EXPECT_EQ(CurrentProfile->Player_Score, 11);
  EXPECT_EQ(CurrentProfile->MyFile_name, "1");
  EXPECT_EQ(ReadBytes(DataFolder + "start.ini"), IniBytes("New Player", "en"));
}

// ---- Saves and deletions that fail ------------------------------------------------------

// The names in the data folder (a failed save leaves no temporary file).
std::vector<std::string> FolderNames() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(DataFolder)) {
    const std::string name = e.path().filename().string();
    if (name != "DebugLog.txt") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ActiveProfile, ANewPlayerWhoseFileCannotBeWrittenIsNotMade) {
  PutProfile("1.prf", "Ana", 10);
  WriteBytes(DataFolder + "start.ini", IniBytes("Ana", "en"));
  LoadSettingsAndActiveProfile();
  const ProfilePtr before = CurrentProfile;
  SaveProblem problem = SaveProblem::None;
  {
    FileSizeLimit full(0);
    EXPECT_FALSE(CreateProfileForName("Carla", &problem));
  }
  EXPECT_EQ(problem, SaveProblem::ProfileFile);
  EXPECT_EQ(CurrentProfile, before);
  EXPECT_EQ(CurrentProfile->Player_Name, "Ana");
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"1.prf", "start.ini"}));
  EXPECT_EQ(ReadBytes(DataFolder + "start.ini"), IniBytes("Ana", "en"));
  // Once the folder can be written again, the name is free.
  EXPECT_TRUE(CreateProfileForName("Carla", &problem));
  EXPECT_EQ(problem, SaveProblem::None);
}

TEST_F(ActiveProfile, ANewPlayerWhoseSettingsCannotBeWrittenIsMadeAndSaysSo) {
  PutProfile("1.prf", "Ana", 10);
  WriteBytes(DataFolder + "start.ini", IniBytes("Ana", "en"));
  LoadSettingsAndActiveProfile();
  PutFolderInPlaceOf(DataFolder + "start.ini");
  SaveProblem problem = SaveProblem::None;
  EXPECT_TRUE(CreateProfileForName("Carla", &problem));
  EXPECT_EQ(problem, SaveProblem::Settings);
  EXPECT_EQ(CurrentProfile->Player_Name, "Carla");
  EXPECT_TRUE(Exists("2.prf"));
}

TEST_F(ActiveProfile, APlayerWhoseFileCannotBeRemovedStays) {
  PutProfile("1.prf", "New Player", 11);
  PutProfile("2.prf", "Ana", 22);
  WriteBytes(DataFolder + "start.ini", IniBytes("Ana", "en"));
  LoadSettingsAndActiveProfile();
  PutFolderInPlaceOf(DataFolder + "2.prf");
  SaveProblem problem = SaveProblem::None;
  EXPECT_FALSE(DeleteCurrentProfile(&problem));
  EXPECT_EQ(problem, SaveProblem::ProfileFile);
  EXPECT_EQ(CurrentProfile->Player_Name, "Ana");
  EXPECT_EQ(ReadBytes(DataFolder + "start.ini"), IniBytes("Ana", "en"));
}

// The deleted player's file is gone and "New Player" cannot be written: the
// game goes on with "New Player" in memory, and the settings name nobody
// rather than a player without a file.
TEST_F(ActiveProfile, WhenNewPlayerCannotBeWrittenAfterADeletionNobodyIsNamed) {
  PutProfile("2.prf", "Ana", 22);
  WriteBytes(DataFolder + "start.ini", IniBytes("Ana", "en"));
  LoadSettingsAndActiveProfile();
  ASSERT_LT(IniBytes("", "en").size(), 64u);
  ASSERT_GT(CurrentProfile->ToFileBytes().size(), 64u);
  SaveProblem problem = SaveProblem::None;
  {
    FileSizeLimit small(64);  // the settings fit, a profile does not
    EXPECT_TRUE(DeleteCurrentProfile(&problem));
  }
  EXPECT_EQ(problem, SaveProblem::Settings);
  EXPECT_EQ(CurrentProfile->Player_Name, "New Player");
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"start.ini"}));
  EXPECT_EQ(ReadBytes(DataFolder + "start.ini"), IniBytes("", "en"));
}

TEST_F(ActiveProfile, QuitSavesSettingsAndProfile) {
  LoadSettingsAndActiveProfile();
  CurrentIni->Language = "en";  // chosen in memory only, as closing the language window does
  CurrentProfile->Player_Money = 321;
  ASSERT_TRUE(SaveSettingsAndProfile());
  EXPECT_EQ(ReadBytes(DataFolder + "start.ini"), IniBytes("New Player", "en"));
  T_profile back;
  back.MyFile_name = "1";
  ASSERT_TRUE(back.LoadMe());
  EXPECT_EQ(back.Player_Money, 321);
  CurrentProfile->Player_Money = 5;
  ASSERT_TRUE(SaveCurrentProfile());
  ASSERT_TRUE(back.LoadMe());
  EXPECT_EQ(back.Player_Money, 5);
}

}  // namespace
