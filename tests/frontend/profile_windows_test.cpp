// New Player, Change Player (with Delete) and Statistics, driven from the main
// menu with the mouse and the keyboard; afterwards the files on disk are
// what a player would expect.
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <vector>

#include "audio/sound.h"
#include "frontend/statistics_window.h"
#include "frontend_fixture.h"
#include "profile/change_player_window.h"
#include "profile/new_player_window.h"
#include "profile/profiles_list.h"
#include "profile/save_failed_window.h"
#include "profile/settings.h"
#include "render/mouse_pointer.h"
#include "ui/list_buttons.h"
#include "ui/name_input.h"
#include "ui/scroll_list.h"

namespace {

class ProfileWindows : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    for (const char* key : {"Accept", "Cancel", "Close", "Yes", "EnterYourName", "Error",
                            "ChooseProfile", "DeleteProfile", "Confirm"}) {
      TLocale::addText(key, key, "en", "");
    }
    TLocale::addText("PlayerExistsError", "That player already exists.", "en", "");
    TLocale::addText("DelProfile_Confirmation", "Delete for good:", "en", "");
    for (const char* key : {"NewPlayerNotSaved", "DeleteNotDone", "SettingsNotSaved"}) {
      TLocale::addText(key, std::string(key) + " (en)", "en", "");
    }
    for (const std::string& key : kStatisticsColumns) TLocale::addText(key, key, "en", "");
  }

  // ---- files -------------------------------------------------------------------
  static std::vector<std::uint8_t> Bytes(const std::string& path) {
    auto b = platform::ReadFile(path);
    return b ? *b : std::vector<std::uint8_t>{};
  }
  static void Write(const std::string& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream f(DataFolder + file, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  }
  static void PutProfile(const std::string& file, const std::string& name, int score) {
    T_profile p;
    p.Player_Name = name;
    p.Player_Score = score;
    Write(file, p.ToFileBytes());
  }
  // "name#number" of every profile file, in the order of the folder scan.
  static std::vector<std::string> OnDisk() {
    T_Profiles_List scan;
    scan.Read_ProfileNames();
    std::vector<std::string> out;
    for (const auto& f : scan.List_Profile_Name) {
      out.push_back(f->Profile_Name + "#" + std::to_string(f->Profile_FileName));
    }
    return out;
  }
  static std::string ActiveInIni() {
    T_INI ini;
    return ini.Read_ini() ? ini.ActivePlayerName : "(no settings file)";
  }

  // ---- screen ------------------------------------------------------------------
  template <class W>
  static std::vector<std::shared_ptr<W>> Open() {
    std::vector<std::shared_ptr<W>> found;
    ObjectList.ForEach([&](const ObjetoPtr& o) {
      if (auto w = std::dynamic_pointer_cast<W>(o)) found.push_back(w);
    });
    return found;
  }
  template <class W>
  static std::shared_ptr<W> The() {
    auto all = Open<W>();
    return all.size() == 1 ? all.front() : nullptr;
  }
  void Type(const std::string& text) {
    platform::input::OnText(text);
    Step(static_cast<int>(text.size()) + 2);
  }
  std::shared_ptr<T_Ventana_NewPlayer_Input> NewPlayerWith(const std::string& typed) {
    Click(*Menu()->TBoton_UserNew);
    Type(typed);
    return The<T_Ventana_NewPlayer_Input>();
  }
  void CreatePlayer(const std::string& typed) {
    auto w = NewPlayerWith(typed);
    ASSERT_TRUE(w);
    Click(*w->MyButtons[0]);  // Accept
    ASSERT_FALSE(w->InObjectList()) << typed;
  }
  static std::vector<std::shared_ptr<T_ListaButton_Player>> PlayerButtons(
      const T_Ventana_ChangePlayerList& w) {
    std::vector<std::shared_ptr<T_ListaButton_Player>> out;
    for (const ObjetoPtr& o : w.myPlayerLista->ListButtons()) {
      out.push_back(std::dynamic_pointer_cast<T_ListaButton_Player>(o));
    }
    return out;
  }
  static std::vector<std::string> Labels(const T_Ventana_ChangePlayerList& w) {
    std::vector<std::string> out;
    for (const auto& b : PlayerButtons(w)) out.push_back(b->MyContentText->MyTexto);
    return out;
  }
  static std::shared_ptr<T_ListaButton_Player> ButtonOf(const T_Ventana_ChangePlayerList& w,
                                                        const std::string& label) {
    for (const auto& b : PlayerButtons(w)) {
      if (b->MyContentText->MyTexto == label) return b;
    }
    return nullptr;
  }
  std::string Welcome() { return Menu()->TextBox_Welcome->MyTexto; }
};

// ---- new player -------------------------------------------------------------------

TEST_F(ProfileWindows, ANewPlayerIsSavedUnderTheNextNumberAndBecomesActive) {
  ASSERT_TRUE(OpenMenu());
  auto w = NewPlayerWith("Ada  ");
  ASSERT_TRUE(w);
  ASSERT_TRUE(CurrentNameInput.lock());
  EXPECT_EQ(T_mousePointer::Me()->RestricedUse, 1);
  Click(*w->MyButtons[0]);  // Accept
  EXPECT_FALSE(w->InObjectList());
  EXPECT_FALSE(CurrentNameInput.lock());  // the field went with the window
  EXPECT_EQ(T_mousePointer::Me()->RestricedUse, 0);
  // Trailing spaces are not part of the name.
  EXPECT_EQ(CurrentProfile->Player_Name, "Ada");
  EXPECT_EQ(Welcome(), "Welcome, Ada");
  EXPECT_EQ(ActiveInIni(), "Ada");
  EXPECT_EQ(OnDisk(), (std::vector<std::string>{"New Player#1", "Ada#2"}));
  // A name differing only in letter case is another player.
  CreatePlayer("ada");
  EXPECT_EQ(OnDisk(), (std::vector<std::string>{"New Player#1", "Ada#2", "ada#3"}));
  EXPECT_EQ(ActiveInIni(), "ada");
  // The new player starts with a random stock of 1 to 10 of each piece.
  for (int n : CurrentProfile->Arr_Inventario) {
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 10);
  }
}

TEST_F(ProfileWindows, AcceptWithAnEmptyOrTakenNameKeepsTheWindowOpen) {
  ASSERT_TRUE(OpenMenu());
  CreatePlayer("Ada");
  struct Case {
    const char* typed;
    bool error_window;
  };
  const Case cases[] = {
      {"", false},                             // nothing typed
      {"   ", false},                          // a name never starts with a space: still empty
      {"New Player", true},                    // the default player's name is taken too
      {"Ada", true},        {"Ada   ", true},  // the same player once the spaces are gone
  };
  for (const Case& c : cases) {
    auto w = NewPlayerWith(c.typed);
    ASSERT_TRUE(w) << c.typed;
    Click(*w->MyButtons[0]);  // Accept
    EXPECT_TRUE(w->InObjectList()) << c.typed;
    auto error = The<T_Ventana_PlayerExists_Error>();
    EXPECT_EQ(error != nullptr, c.error_window) << c.typed;
    if (error) {
      // Accept again, where it still shows beneath the error: no second error.
      Click(*w->MyButtons[0]);
      EXPECT_EQ(Open<T_Ventana_PlayerExists_Error>().size(), 1u);
      Click(*error->MyButtons[0]);  // Close
      EXPECT_FALSE(error->InObjectList());
      EXPECT_TRUE(w->InObjectList());
      EXPECT_EQ(T_mousePointer::Me()->RestricedUse, 1);  // the new-player window still holds it
    }
    Click(*w->MyButtons[1]);  // Cancel
    EXPECT_FALSE(w->InObjectList());
  }
  EXPECT_EQ(OnDisk(), (std::vector<std::string>{"New Player#1", "Ada#2"}));
  EXPECT_EQ(CurrentProfile->Player_Name, "Ada");
  EXPECT_EQ(ActiveInIni(), "Ada");
}

TEST_F(ProfileWindows, ANameTakenAfterAnErrorCanBeMendedAndAccepted) {
  ASSERT_TRUE(OpenMenu());
  auto w = NewPlayerWith("New Player");
  ASSERT_TRUE(w);
  Click(*w->MyButtons[0]);
  auto error = The<T_Ventana_PlayerExists_Error>();
  ASSERT_TRUE(error);
  Click(*error->MyButtons[0]);
  Type("s");
  Click(*w->MyButtons[0]);
  EXPECT_FALSE(w->InObjectList());
  EXPECT_EQ(CurrentProfile->Player_Name, "New Players");
}

TEST_F(ProfileWindows, TheNewPlayerWindowHoldsThePointerUntilCancelled) {
  auto menu = OpenMenu();
  ASSERT_TRUE(menu);
  auto w = NewPlayerWith("Bob");
  ASSERT_TRUE(w);
  Click(*menu->TBoton_Start);  // outside the window: nothing happens
  EXPECT_EQ(Menu(), menu);
  Click(*w->MyButtons[1]);  // Cancel
  EXPECT_FALSE(w->InObjectList());
  EXPECT_FALSE(CurrentNameInput.lock());
  EXPECT_EQ(OnDisk(), (std::vector<std::string>{"New Player#1"}));
  EXPECT_EQ(Welcome(), "Welcome, New Player");
  Click(*menu->TBoton_Start);  // free again
  EXPECT_TRUE(LevelSelect());
}

// ---- change player and delete -------------------------------------------------------

TEST_F(ProfileWindows, ChoosingAPlayerLoadsItAndKeepsTheWindowOpen) {
  PutProfile("1.prf", "New Player", 0);
  PutProfile("2.prf", "Ada", 500);
  PutProfile("3.prf", "Bob", 700);
  auto menu = OpenMenu();
  ASSERT_TRUE(menu);
  Click(*menu->TBoton_UserChange);
  auto w = The<T_Ventana_ChangePlayerList>();
  ASSERT_TRUE(w);
  EXPECT_EQ(Labels(*w), (std::vector<std::string>{"New Player", "Ada", "Bob"}));
  auto bob = ButtonOf(*w, "Bob");
  Click(*bob);
  EXPECT_TRUE(w->InObjectList());
  EXPECT_EQ(CurrentProfile->Player_Name, "Bob");
  EXPECT_EQ(CurrentProfile->Player_Score, 700);
  EXPECT_EQ(CurrentProfile->MyFile_name, "3");
  EXPECT_EQ(ActiveInIni(), "Bob");
  EXPECT_EQ(Welcome(), "Welcome, Bob");
  EXPECT_FLOAT_EQ(bob->AlphaTransp, bob->Alpha_Selected);
  EXPECT_NE(ButtonOf(*w, "New Player")->AlphaTransp, bob->Alpha_Selected);
  Click(*ButtonOf(*w, "Ada"));
  EXPECT_EQ(CurrentProfile->Player_Name, "Ada");
  EXPECT_NE(bob->AlphaTransp, bob->Alpha_Selected);
  // Outside the window nothing answers; its Close does.
  Click(*menu->TBoton_Start);
  EXPECT_EQ(Menu(), menu);
  Click(*w->MyButtons[0]);
  EXPECT_FALSE(w->InObjectList());
  EXPECT_FALSE(w->myPlayerLista);
  EXPECT_EQ(T_mousePointer::Me()->RestricedUse, 0);
  // A new start of the game finds the chosen player.
  Click(*menu->TBoton_Start);
  Click(*T_Boton_StateAnterior::Me());
  EXPECT_EQ(CurrentProfile->Player_Name, "Ada");
}

TEST_F(ProfileWindows, DeleteAsksOnceAndRemovesTheActivePlayer) {
  PutProfile("1.prf", "New Player", 0);
  PutProfile("2.prf", "Ada", 500);
  PutProfile("3.prf", "Bob", 700);
  Write("start.ini", {3, 0, 0, 0, 'B', 'o', 'b', 2, 0, 0, 0, 'e', 'n'});
  auto menu = OpenMenu();
  ASSERT_TRUE(menu);
  ASSERT_EQ(CurrentProfile->Player_Name, "Bob");
  Click(*menu->TBoton_UserChange);
  auto w = The<T_Ventana_ChangePlayerList>();
  ASSERT_TRUE(w);
  auto del = w->MyButtons[1];
  Click(*del);
  Click(*del);  // covered by the confirmation, and only one may be open anyway
  ASSERT_EQ(Open<T_Ventana_Del_ProfileConfirmation>().size(), 1u);
  auto confirm = The<T_Ventana_Del_ProfileConfirmation>();
  EXPECT_EQ(confirm->MyText->MyTexto, "Delete for good: <Bob>");
  // Only the confirmation answers now: a player button is not permitted.
  Click(*ButtonOf(*w, "Ada"));
  EXPECT_EQ(CurrentProfile->Player_Name, "Bob");
  Click(*confirm->MyButtons[0]);  // Yes
  EXPECT_FALSE(confirm->InObjectList());
  EXPECT_TRUE(w->InObjectList());
  EXPECT_TRUE(w->MyChildWindow1.expired());
  EXPECT_EQ(OnDisk(), (std::vector<std::string>{"New Player#1", "Ada#2"}));
  EXPECT_EQ(CurrentProfile->Player_Name, "New Player");
  EXPECT_EQ(ActiveInIni(), "New Player");
  EXPECT_EQ(Welcome(), "Welcome, New Player");
  EXPECT_EQ(Labels(*w), (std::vector<std::string>{"New Player", "Ada"}));
  // The rebuilt list answers the mouse again.
  Click(*ButtonOf(*w, "Ada"));
  EXPECT_EQ(CurrentProfile->Player_Name, "Ada");
  // Deleting again, but the confirmation's Close keeps the player.
  Click(*del);
  confirm = The<T_Ventana_Del_ProfileConfirmation>();
  ASSERT_TRUE(confirm);
  Click(*confirm->MyButtons[1]);  // Close
  EXPECT_FALSE(confirm->InObjectList());
  EXPECT_EQ(OnDisk(), (std::vector<std::string>{"New Player#1", "Ada#2"}));
  Click(*w->MyButtons[0]);
  EXPECT_FALSE(w->InObjectList());
  EXPECT_EQ(T_mousePointer::Me()->RestricedUse, 0);
}

// ---- saves that fail ----------------------------------------------------------------

// While it lives, no file of this process may grow past `bytes`.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &before_);
    rlimit lower = before_;
    lower.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &before_); }

 private:
  rlimit before_{};
};

// A new player whose file cannot be written: the window says so in the
// player's language over the new-player window, which stays open with the
// name typed; the active player and the files are as before; Close gives the
// new-player window back, whose Cancel works.
TEST_F(ProfileWindows, ANewPlayerThatCannotBeSavedIsNotMadeAndThePlayerIsTold) {
  PutProfile("1.prf", "Ada", 500);
  Write("start.ini", {3, 0, 0, 0, 'A', 'd', 'a', 2, 0, 0, 0, 'e', 'n'});
  ASSERT_TRUE(OpenMenu());
  auto w = NewPlayerWith("Bob");
  ASSERT_TRUE(w);
  {
    FileSizeLimit full(0);
    Click(*w->MyButtons[0]);  // Accept
  }
  auto failure = OpenSaveFailed();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->MyText->MyTexto, "NewPlayerNotSaved (en)");
  EXPECT_TRUE(w->InObjectList());
  EXPECT_EQ(CurrentNameInput.lock()->NewName, "Bob");
  EXPECT_EQ(CurrentProfile->Player_Name, "Ada");
  EXPECT_EQ(Welcome(), "Welcome, Ada");
  EXPECT_EQ(ActiveInIni(), "Ada");
  EXPECT_EQ(OnDisk(), (std::vector<std::string>{"Ada#1"}));
  // Only the message answers until it is closed.
  Click(*w->MyButtons[1]);  // Cancel, not permitted
  EXPECT_TRUE(w->InObjectList());
  Click(*failure->MyButtons[0]);
  EXPECT_FALSE(failure->InObjectList());
  Click(*w->MyButtons[1]);  // Cancel
  EXPECT_FALSE(w->InObjectList());
  EXPECT_EQ(T_mousePointer::Me()->RestricedUse, 0);
}

// The active player's file cannot be removed: the player stays, is still
// listed and named by the settings, and the player is told.
TEST_F(ProfileWindows, ADeletionThatFailsKeepsThePlayerAndSaysSo) {
  PutProfile("1.prf", "New Player", 0);
  PutProfile("2.prf", "Ada", 500);
  Write("start.ini", {3, 0, 0, 0, 'A', 'd', 'a', 2, 0, 0, 0, 'e', 'n'});
  auto menu = OpenMenu();
  ASSERT_TRUE(menu);
  Click(*menu->TBoton_UserChange);
  auto w = The<T_Ventana_ChangePlayerList>();
  ASSERT_TRUE(w);
  // Ada's file becomes a folder that cannot be removed.
  std::filesystem::remove(DataFolder + "2.prf");
  std::filesystem::create_directories(DataFolder + "2.prf/in-the-way");
  Click(*w->MyButtons[1]);  // Delete Profile
  auto confirm = The<T_Ventana_Del_ProfileConfirmation>();
  ASSERT_TRUE(confirm);
  Click(*confirm->MyButtons[0]);  // Yes
  auto failure = OpenSaveFailed();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->MyText->MyTexto, "DeleteNotDone (en)");
  EXPECT_FALSE(confirm->InObjectList());
  EXPECT_EQ(CurrentProfile->Player_Name, "Ada");
  EXPECT_EQ(ActiveInIni(), "Ada");
  EXPECT_EQ(Welcome(), "Welcome, Ada");
  Click(*failure->MyButtons[0]);
  EXPECT_FALSE(failure->InObjectList());
  // The change-player window answers again.
  Click(*ButtonOf(*w, "New Player"));
  EXPECT_EQ(CurrentProfile->Player_Name, "New Player");
  std::filesystem::remove_all(DataFolder + "2.prf");
}

TEST_F(ProfileWindows, DeletingTheOnlyPlayerLeavesAFreshNewPlayer) {
  auto menu = OpenMenu();
  ASSERT_TRUE(menu);
  CurrentProfile->Player_Score = 1234;
  CurrentProfile->SaveMe();
  Click(*menu->TBoton_UserChange);
  auto w = The<T_Ventana_ChangePlayerList>();
  ASSERT_TRUE(w);
  Click(*w->MyButtons[1]);
  auto confirm = The<T_Ventana_Del_ProfileConfirmation>();
  ASSERT_TRUE(confirm);
  Click(*confirm->MyButtons[0]);
  EXPECT_EQ(OnDisk(), (std::vector<std::string>{"New Player#1"}));
  EXPECT_EQ(CurrentProfile->Player_Name, "New Player");
  EXPECT_EQ(CurrentProfile->Player_Score, 0);
  EXPECT_EQ(ActiveInIni(), "New Player");
  EXPECT_EQ(Labels(*w), (std::vector<std::string>{"New Player"}));
  EXPECT_FLOAT_EQ(PlayerButtons(*w)[0]->AlphaTransp, PlayerButtons(*w)[0]->Alpha_Selected);
}

TEST_F(ProfileWindows, APlayerDeletedByHandFallsBackToNewPlayer) {
  PutProfile("1.prf", "New Player", 0);
  PutProfile("2.prf", "Ada", 500);
  auto menu = OpenMenu();
  ASSERT_TRUE(menu);
  Click(*menu->TBoton_UserChange);
  auto w = The<T_Ventana_ChangePlayerList>();
  ASSERT_TRUE(w);
  // Meanwhile someone removes both files.
  std::filesystem::remove(DataFolder + "2.prf");
  std::filesystem::remove(DataFolder + "1.prf");
  Click(*ButtonOf(*w, "Ada"));
  Step(2);
  EXPECT_TRUE(w->InObjectList());
  EXPECT_EQ(CurrentProfile->Player_Name, "New Player");
  EXPECT_EQ(ActiveInIni(), "New Player");
  EXPECT_EQ(Welcome(), "Welcome, New Player");
  EXPECT_EQ(OnDisk(), (std::vector<std::string>{"New Player#1"}));
  EXPECT_EQ(Labels(*w), (std::vector<std::string>{"New Player"}));
  Click(*w->MyButtons[0]);
  EXPECT_FALSE(w->InObjectList());
}

// ---- damaged files ------------------------------------------------------------------

TEST_F(ProfileWindows, DamagedProfilesAreListedAsFarAsTheyReadAndNeverWritten) {
  PutProfile("1.prf", "New Player", 10);
  Write("2.prf", {});                                       // empty: nothing readable
  Write("3.prf", {3, 0, 0, 0, 'C', 'y', 'd'});              // the name, nothing more
  Write("4.prf", {0xFF, 0xFF, 0xFF, 0x7F, 'E', 'v', 'e'});  // a length far past the end
  std::vector<std::uint8_t> long_name = {100, 0, 0, 0};
  for (int i = 0; i < 100; ++i) long_name.push_back(i == 50 ? '\n' : 'x');
  Write("5.prf", long_name);
  std::filesystem::create_directory(DataFolder + "9.prf");  // cannot be read at all
  std::vector<std::vector<std::uint8_t>> before;
  for (int n = 1; n <= 5; ++n) before.push_back(Bytes(DataFolder + std::to_string(n) + ".prf"));

  auto menu = OpenMenu();
  ASSERT_TRUE(menu);
  Click(*menu->TBoton_UserChange);
  auto w = The<T_Ventana_ChangePlayerList>();
  ASSERT_TRUE(w);
  const std::string shown_long = std::string(24, 'x') + "...";
  EXPECT_EQ(Labels(*w), (std::vector<std::string>{"New Player", "Cyd", "Eve", shown_long}));
  Click(*ButtonOf(*w, "Cyd"));  // reads as far as it goes
  EXPECT_EQ(CurrentProfile->Player_Name, "Cyd");
  Click(*ButtonOf(*w, shown_long));  // the shortened label still finds its player
  EXPECT_EQ(CurrentProfile->Player_Name.size(), 100u);
  Click(*w->MyButtons[0]);

  Click(*menu->TBoton_Statistics);
  auto stats = The<T_Ventana_StatisticsList>();
  ASSERT_TRUE(stats);
  EXPECT_EQ(stats->myStatsLista->TotalRows, 4);
  Click(*stats->MyButtons[0]);

  // A new player takes a number above every profile file, even one that
  // cannot be read, so nothing is overwritten.
  CreatePlayer("Zoe");
  EXPECT_EQ(CurrentProfile->MyFile_name, "10");
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(Bytes(DataFolder + std::to_string(n) + ".prf"), before[n - 1]) << n;
  }
}

// ---- statistics ----------------------------------------------------------------------

TEST_F(ProfileWindows, StatisticsRankBestFirstAndLeaveTheCurrentPlayerAlone) {
  T_profile ada;
  ada.Player_Name = "Ada";
  ada.Player_Score = 700;
  ada.Player_Money = 12;
  ada.PLayer_Keys = 2;
  ada.Arr_Cups_Won = {3, 2, 1};
  ada.NivelesJugados = 9;
  ada.int_PiezasCompradas = 40;
  ada.int_MerchantBonus = 55;
  ada.byte_Max_Personas = 4;
  ada.MostPoints_Bonus = 321;
  Write("4.prf", ada.ToFileBytes());
  PutProfile("1.prf", "New Player", 700);  // the same score: scan order decides
  PutProfile("2.prf", "Bob", 900);
  PutProfile("3.prf", "Cy", 5);
  auto menu = OpenMenu();
  ASSERT_TRUE(menu);
  // An unsaved change of the current player.
  CurrentProfile->Player_Money = 4242;
  const auto file_before = Bytes(CurrentProfile->FilePath());

  const auto table = StatisticsTable();
  ASSERT_EQ(table.size(), 5u);
  for (const auto& row : table) EXPECT_EQ(row.size(), 28u);
  EXPECT_EQ(table[0][0], "Ranking");
  EXPECT_EQ(table[0][27], "MaxBonus");
  std::vector<std::string> order;
  for (size_t r = 1; r < table.size(); ++r) order.push_back(table[r][0] + "." + table[r][1]);
  EXPECT_EQ(order, (std::vector<std::string>{"1.Bob", "2.New Player", "3.Ada", "4.Cy"}));
  const std::vector<std::string> ada_row = {
      "3", "Ada", "700", "12", "2", "3", "2",  "1", "9", "40", "0", "0", "0", "0",
      "0", "0",   "0",   "0",  "0", "0", "55", "4", "3", "2",  "0", "0", "0", "321"};
  EXPECT_EQ(table[3], ada_row);

  auto music = MusicPlayer;
  Click(*menu->TBoton_Statistics);
  auto stats = The<T_Ventana_StatisticsList>();
  ASSERT_TRUE(stats);
  EXPECT_EQ(MusicPlayer->SongIndex, 1);
  EXPECT_EQ(stats->myStatsLista->TotalRows, 4);
  EXPECT_EQ(stats->myStatsLista->TotalColumns, 28);
  // The window shows the table as it was computed, row by row.
  std::vector<std::string> shown;
  for (const auto& row : stats->myStatsLista->Lista_Filas) {
    auto name = std::dynamic_pointer_cast<T_TextBox>(row->Lista_Slots.at(1)->MyContenido);
    ASSERT_TRUE(name);
    shown.push_back(name->MyTexto);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Name", "Bob", "New Player", "Ada", "Cy"}));
  Click(*menu->TBoton_UserNew);  // outside the window: held by it
  EXPECT_TRUE(Open<T_Ventana_NewPlayer_Input>().empty());
  // The table scrolls sideways with its arrow.
  const int first = stats->myStatsLista->Columna_diplayed_Start;
  Click(*stats->myStatsLista->botRight);
  EXPECT_EQ(stats->myStatsLista->Columna_diplayed_Start, first + 1);
  Click(*stats->MyButtons[0]);  // Close
  EXPECT_FALSE(stats->InObjectList());
  EXPECT_EQ(T_mousePointer::Me()->RestricedUse, 0);
  EXPECT_EQ(MusicPlayer, music);
  EXPECT_EQ(CurrentProfile->Player_Money, 4242);
  EXPECT_EQ(Bytes(CurrentProfile->FilePath()), file_before);
  Click(*menu->TBoton_UserNew);  // the menu answers again
  EXPECT_EQ(Open<T_Ventana_NewPlayer_Input>().size(), 1u);
}

TEST_F(ProfileWindows, WithoutProfilesTheTableHasOnlyItsHeader) {
  const auto table = StatisticsTable();
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].size(), 28u);
  EXPECT_EQ(T_Ventana_StatisticsList::Compare_Scores(*T_Profile_File::CreateMe("a", 1, 5),
                                                     *T_Profile_File::CreateMe("b", 2, 9)),
            1);
  EXPECT_EQ(T_Ventana_StatisticsList::Compare_Scores(*T_Profile_File::CreateMe("a", 1, 9),
                                                     *T_Profile_File::CreateMe("b", 2, 9)),
            0);
}

}  // namespace
