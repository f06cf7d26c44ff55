// The highscores window driven from the main menu with the mouse, against
// the test server: loading, the period and category buttons, the previous
// period, an empty ranking, a failed read, the congratulation, the
// countdown; and a finished level's total reaching the server with the
// profile's new online id.
#include <chrono>

#include "frontend/frontend_fixture.h"
#include "game/end_level.h"
#include "highscore_fixture.h"
#include "highscores/highscore_game.h"
#include "highscores/highscores_window.h"
#include "highscores/online_libraries.h"
#include "profile/active_profile.h"
#include "render/mouse_pointer.h"
#include "ui/scroll_list.h"

namespace {

// Test fixture for the highscores window. It joins the front end's fixture with an administrator
// connection to the test server, which is a member because `FrontendTest` is already the base.
// Each test starts from emptied tables plus one player, "p", named Ana.
class HighscoresWindow : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    // `Open` empties every highscore table and the players, so rows seen later are only those each
    // test adds. A failure stops `SetUp` here.
    ASSERT_TRUE(server_.Open());
    // Each of these keys is given its own name as English text, so a test can recognise a label by
    // its key.
    for (const char* key :
         {"Close", "Error", "OnLineHighScores", "Novice", "Amateur", "Professional", "Last3hs",
          "Day", "Week", "Month", "PreviousRanks", "EndsIn", "Ranking", "Name", "HighscoresDate",
          "HighscoresTime", "HiscoreError", "EnteredOnlineRankings_Title"}) {
      TLocale::addText(key, key, "en", "");
    }
    // These keys get texts distinct from their names. The tests look for these exact strings in
    // text boxes: "Loading", "Nothing yet", "You are at place 2" and "A library is missing".
    TLocale::addText("HighscoresLoading", "Loading", "en", "");
    TLocale::addText("HighscoresEmpty", "Nothing yet", "en", "");
    TLocale::addText("EnteredOnlineRankings_content", "You are at place", "en", "");
    TLocale::addText("HiscoreMissingLibrary", "A library is missing", "en", "");
    // Ana's online id is "p". Tests pass that id to `ScoreAt` to give her scores.
    server_.Player("p", "Ana");
  }
  void TearDown() override {
    // `RestoreOnlineLibraryFiles` undoes any library names a test set. This runs before the server
    // and the front end are closed, and it runs even when the test changed nothing.
    RestoreOnlineLibraryFiles();
    server_.Close();
    FrontendTest::TearDown();
  }

  // Scans `ObjectList` for objects whose dynamic type is `W` and returns the match only when there
  // is exactly one. A null result therefore means none or several, so `EXPECT_FALSE(The<...>())`
  // checks that a window is gone.
  template <class W>
  static std::shared_ptr<W> The() {
    std::vector<std::shared_ptr<W>> found;
    ObjectList.ForEach([&](const ObjetoPtr& o) {
      if (auto w = std::dynamic_pointer_cast<W>(o)) found.push_back(w);
    });
    return found.size() == 1 ? found.front() : nullptr;
  }
  // The worker's answer, taken by the window at the next step.
  void Arrive() {
    // Waiting for the worker first means the answer is ready before the frames run. Without the
    // wait, the window could still be loading after the steps.
    Highscores().WaitIdle();
    Step(2);
  }
  // Opens the main menu, clicks its Highscores button and lets the first ranking arrive. It
  // returns null if the menu did not open or the window is not unique. The later tests expect the
  // first view to be Novice, with a countdown of at most three hours.
  std::shared_ptr<T_Ventana_OnlineHighscores> OpenWindow() {
    auto menu = OpenMenu();
    if (!menu) return nullptr;
    Click(*menu->TBoton_Highscores);
    Arrive();
    return The<T_Ventana_OnlineHighscores>();
  }
  // Row names in the order the window holds them, for comparing a ranking's content.
  static std::vector<std::string> Names(const T_Ventana_OnlineHighscores& w) {
    std::vector<std::string> names;
    for (const RankingRow& r : w.Rows()) names.push_back(r.Name());
    return names;
  }

  HighscoreAdmin server_;
};

TEST_F(HighscoresWindow, ItSaysItIsLoadingUntilTheRowsArrive) {
  // A current score, so exactly one row arrives once the table is unlocked.
  server_.ScoreAt("novicev", "p", 70, "now()");
  ASSERT_TRUE(OpenMenu());
  // The server holds the ranking's table: a window that waited for it would
  // wait for the worker's read timeout (4 s) before the game went on.
  server_.Admin("LOCK TABLES novicev WRITE");
  const auto start = std::chrono::steady_clock::now();
  // The window is opened directly, while the lock keeps the worker's read waiting on the server.
  auto w = OpenHighscoresWindow();  // what the menu button does
  // Twenty frames pass under the lock. Taking less than 3 s shows that the window never waited for
  // the 4 s read timeout.
  Step(20);
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->Loading());
  EXPECT_LT(took, std::chrono::seconds(3));
  // While loading, the list holds no rows.
  EXPECT_EQ(w->myHighScoresLista->TotalRows, 0);
  bool loading = false;
  ObjectList.ForEach([&](const ObjetoPtr& o) {
    if (auto t = std::dynamic_pointer_cast<T_TextBox>(o))
      loading = loading || t->MyTexto == "Loading";
  });
  EXPECT_TRUE(loading);

  // Unlocking lets the held read finish, and `Arrive` hands its rows to the same window.
  server_.Admin("UNLOCK TABLES");
  Arrive();
  EXPECT_FALSE(w->Loading());
  EXPECT_EQ(Names(*w), std::vector<std::string>{"Ana"});
  EXPECT_EQ(w->myHighScoresLista->TotalRows, 1);
  // Rank, name, score, date, time.
  EXPECT_EQ(w->myHighScoresLista->TotalColumns, 5);
}

TEST_F(HighscoresWindow, PreviousGoesOnePeriodBackAndNoFurther) {
  server_.ScoreAt("novicev", "p", 70, "now()");
  server_.Player("q", "Bo");
  // Scores now, one day ago and two days ago put one player in each of the last three days.
  server_.ScoreAt("novicev", "q", 50, "now() - INTERVAL 1 DAY");
  server_.Player("r", "Cy");
  server_.ScoreAt("novicev", "r", 30, "now() - INTERVAL 2 DAY");
  auto w = OpenWindow();
  ASSERT_TRUE(w);
  Click(*w->BotonesCategoriaTablas[1]);  // Day
  Arrive();
  EXPECT_EQ(Names(*w), std::vector<std::string>{"Ana"});
  // Pressing Previous twice still shows Bo, a day back, and never Cy. Previous goes back one
  // period only.
  for (int i = 0; i < 2; ++i) {
    Click(*w->BotonPreviousRanks);
    Arrive();
    EXPECT_EQ(Names(*w), std::vector<std::string>{"Bo"}) << "press " << i + 1;
  }
  // These static accessors report the window's chosen period and whether the previous period is
  // shown.
  EXPECT_EQ(T_Ventana_OnlineHighscores::Periodo(), "dia");
  EXPECT_TRUE(T_Ventana_OnlineHighscores::Anterior());
}

TEST_F(HighscoresWindow, ProfessionalBringsTheWeekAndMonthButtons) {
  auto w = OpenWindow();
  ASSERT_TRUE(w);
  // Week and month buttons exist only while the Professional category is chosen; otherwise the
  // pointers are null.
  auto shown = [&] { return w->BotonesCategoriaTablas[2] && w->BotonesCategoriaTablas[3]; };
  EXPECT_FALSE(shown());
  Click(*w->BotonesCategorias[2]);
  Arrive();
  ASSERT_TRUE(shown());
  EXPECT_TRUE(T_mousePointer::Me()->IsPermitted(w->BotonesCategoriaTablas[3].get()));
  Click(*w->BotonesCategoriaTablas[3]);  // Month
  Arrive();
  EXPECT_EQ(T_Ventana_OnlineHighscores::Periodo(), "mes");
  // Professional is chosen again before each other category, so Amateur and then Novice are each
  // tested on removing buttons that are shown.
  for (int category : {1, 0}) {
    Click(*w->BotonesCategorias[2]);
    Arrive();
    EXPECT_TRUE(shown());
    Click(*w->BotonesCategorias[category]);
    Arrive();
    EXPECT_FALSE(shown()) << category;
  }
}

TEST_F(HighscoresWindow, EachCategoryShowsItsOwnTable) {
  // One score per category table, each under a different player. Clicking a category must show
  // only that table's player.
  server_.ScoreAt("novicev", "p", 1, "now()");
  server_.Player("q", "Bo");
  server_.ScoreAt("amateurv", "q", 2, "now()");
  server_.Player("r", "Cy");
  server_.ScoreAt("professionalv", "r", 3, "now()");
  auto w = OpenWindow();
  ASSERT_TRUE(w);
  EXPECT_EQ(Names(*w), std::vector<std::string>{"Ana"});
  // The last case returns to Novice, checking that switching back reads its table again.
  const std::pair<int, const char*> cases[] = {{1, "Bo"}, {2, "Cy"}, {0, "Ana"}};
  for (const auto& [button, name] : cases) {
    Click(*w->BotonesCategorias[button]);
    Arrive();
    EXPECT_EQ(Names(*w), std::vector<std::string>{name});
  }
}

TEST_F(HighscoresWindow, AnEmptyRankingShowsTheHeaderAndSaysSo) {
  auto w = OpenWindow();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->Rows().empty());
  ASSERT_TRUE(w->myHighScoresLista);
  // With no scores, the list still holds its header row.
  EXPECT_EQ(w->myHighScoresLista->Lista_Filas.size(), 1u);  // the header
  bool said = false;
  ObjectList.ForEach([&](const ObjetoPtr& o) {
    if (auto t = std::dynamic_pointer_cast<T_TextBox>(o))
      said = said || t->MyTexto == "Nothing yet";
  });
  EXPECT_TRUE(said);
}

TEST_F(HighscoresWindow, AFailedReadClosesItAndShowsTheErrorWindow) {
  auto w = OpenWindow();
  ASSERT_TRUE(w);
  // Without `novicev`, the Day read fails on the server. The table is restored after `Arrive` so
  // that the window can read again later.
  server_.Admin("RENAME TABLE novicev TO novicev_away");
  Click(*w->BotonesCategoriaTablas[1]);
  Arrive();
  server_.Admin("RENAME TABLE novicev_away TO novicev");
  EXPECT_FALSE(The<T_Ventana_OnlineHighscores>());
  auto error = The<T_Ventana_OnlineHiscores_Error>();
  ASSERT_TRUE(error);
  ASSERT_FALSE(error->MyButtons.empty());
  // The error window restricts the mouse to its own button, so the menu's Start button cannot be
  // clicked.
  EXPECT_TRUE(T_mousePointer::Me()->IsPermitted(error->MyButtons.front().get()));
  EXPECT_FALSE(T_mousePointer::Me()->IsPermitted(Menu()->TBoton_Start.get()));

  Click(*error->MyButtons.front());
  EXPECT_FALSE(The<T_Ventana_OnlineHiscores_Error>());
  // Closing the error window lifts the restriction entirely.
  EXPECT_EQ(T_mousePointer::Me()->RestricedUse, 0);
  // The game goes on: the window opens again and reads.
  Click(*Menu()->TBoton_Highscores);
  Arrive();
  EXPECT_TRUE(The<T_Ventana_OnlineHighscores>());
}

// MariaDB Connector/C is loaded when the rankings are first read: a game
// installed without it says what is missing, and goes on.
TEST_F(HighscoresWindow, AMissingLibraryIsNamedInTheErrorWindow) {
  // The first library name does not exist, so loading the database library fails when the rankings
  // are first read.
  SetOnlineLibraryFiles("libbrolm-no-such-library.so.3", "libcurl.so.4");
  auto menu = OpenMenu();
  ASSERT_TRUE(menu);
  Click(*menu->TBoton_Highscores);
  Arrive();
  EXPECT_FALSE(The<T_Ventana_OnlineHighscores>());
  auto error = The<T_Ventana_OnlineHiscores_Error>();
  ASSERT_TRUE(error);
  ASSERT_TRUE(error->MyText);
  EXPECT_EQ(error->MyText->MyTexto, "A library is missing");
  Click(*error->MyButtons.front());

  // Once it is there, the same game reads the rankings.
  RestoreOnlineLibraryFiles();
  Click(*Menu()->TBoton_Highscores);
  Arrive();
  EXPECT_TRUE(The<T_Ventana_OnlineHighscores>());
  EXPECT_FALSE(The<T_Ventana_OnlineHiscores_Error>());
}

TEST_F(HighscoresWindow, ThePlayersLastLevelInTheRankingIsCongratulatedOnce) {
  server_.Player("q", "Bo");
  // Bo at 900 is ahead of Ana at 640, so Ana is at place 2.
  server_.ScoreAt("novicev", "q", 900, "now()");
  server_.ScoreAt("novicev", "p", 640, "now()");
  auto menu = OpenMenu();
  ASSERT_TRUE(menu);
  CurrentProfile->Player_Name = "Ana";
  // The profile's name and previous total match Ana's row. This is what selects the row to
  // congratulate.
  CurrentProfile->int_BonusTotal_Anterior = 640;
  Click(*menu->TBoton_Highscores);
  Arrive();
  auto w = The<T_Ventana_OnlineHighscores>();
  auto entered = The<T_Ventana_OnlineHiscores_Entered>();
  ASSERT_TRUE(w);
  ASSERT_TRUE(entered);
  ASSERT_TRUE(entered->MyText);
  EXPECT_EQ(entered->MyText->MyTexto, "You are at place 2");
  // While the congratulation is open, the ranking window's category buttons cannot be clicked.
  EXPECT_FALSE(T_mousePointer::Me()->IsPermitted(w->BotonesCategorias[0].get()));

  Click(*entered->MyButtons.front());
  EXPECT_FALSE(The<T_Ventana_OnlineHiscores_Entered>());
  EXPECT_TRUE(T_mousePointer::Me()->IsPermitted(w->BotonesCategorias[0].get()));
  // Another period holding the same level does not ask again.
  Click(*w->BotonesCategoriaTablas[1]);
  Arrive();
  EXPECT_FALSE(The<T_Ventana_OnlineHiscores_Entered>());
}

TEST_F(HighscoresWindow, TheEndsInLineCountsDown) {
  auto w = OpenWindow();
  ASSERT_TRUE(w);
  ASSERT_TRUE(w->TextBox_ShowTime);
  const std::string first = w->TextBox_ShowTime->MyTexto;
  // The countdown text is expected to begin with the "EndsIn" label.
  ASSERT_EQ(first.rfind("EndsIn: ", 0), 0u) << first;
  auto seconds = [](const std::string& text) {
    // Reads the last eight characters as hours, minutes and seconds. For example, "01:02:03" gives
    // 3600 + 120 + 3 = 3723.
    const std::string t = text.substr(text.size() - 8);  // HH:MM:SS
    return std::stoi(t.substr(0, 2)) * 3600 + std::stoi(t.substr(3, 2)) * 60 +
           std::stoi(t.substr(6, 2));
  };
  EXPECT_GT(seconds(first), 0);
  EXPECT_LE(seconds(first), 3 * 3600);
  // One thousand steps are 5 s of game time, so 5 ms per step. The countdown must drop by exactly
  // that.
  Step(1000);  // 5 s of game time
  EXPECT_EQ(seconds(first) - seconds(w->TextBox_ShowTime->MyTexto), 5);
}

// Names come from other players: they are drawn as the text they are and
// never push the other columns out of the table.
TEST_F(HighscoresWindow, NamesFromTheServerAreShownAsPlainTextAndFit) {
  const std::string wide(32, 'W');
  const std::string marked = "<Bo> the <best>";
  server_.Player("q", wide);
  server_.ScoreAt("novicev", "q", 90, "now()");
  server_.Player("r", marked);
  server_.ScoreAt("novicev", "r", 80, "now()");
  server_.ScoreAt("novicev", "p", 70, "now()");
  auto w = OpenWindow();
  ASSERT_TRUE(w);
  // Rows are ordered by score, 90, 80 and 70, so the wide name comes first.
  ASSERT_EQ(Names(*w), (std::vector<std::string>{wide, marked, "Ana"}));
  const T_Lista_ScrollBar& list = *w->myHighScoresLista;
  // Every column on view, the five of them within the table's width.
  EXPECT_EQ(list.Columna_diplayed_Start, 0);
  EXPECT_EQ(list.Columna_diplayed_End, 4);
  // Each row, header included, must fit its cells' widths within the list width `AnchoLista`.
  for (const FilaPtr& row : list.Lista_Filas) {
    float width = 0;
    for (const SlotPtr& cell : row->Lista_Slots) width += cell->MyWidth;
    EXPECT_LE(width, w->AnchoLista);
  }
  auto name_box = [&](std::size_t row) {
    // Column 1 is the name: rank comes first. Row 0 is the header, so players are rows 1 to 3.
    return list.Lista_Filas[row]->Lista_Slots[1]->ContentText();
  };
  ASSERT_TRUE(name_box(1) && name_box(2) && name_box(3));
  // The wide name is cut, and says so.
  EXPECT_EQ(name_box(1)->MyTexto.rfind("WWW", 0), 0u);
  EXPECT_EQ(name_box(1)->MyTexto.substr(name_box(1)->MyTexto.size() - 3), "...");
  // "<" and ">" are letters of the name: drawn, and as wide as drawn.
  T_TextBox& box = *name_box(2);
  EXPECT_EQ(box.MyTexto, marked);
  EXPECT_EQ(box.PlainText, 1);
  // Being wider than the text without brackets shows that the brackets are drawn, not taken as
  // markup.
  EXPECT_GT(box.DrawnWidth(marked), box.DrawnWidth("Bo the best"));
}

TEST_F(HighscoresWindow, ClosingItLeavesNothingBehind) {
  auto menu = OpenMenu();
  ASSERT_TRUE(menu);
  // The object count with only the menu open. Closing the window must return to it.
  const int objects = ObjectList.Count();
  Click(*menu->TBoton_Highscores);
  Arrive();
  auto w = The<T_Ventana_OnlineHighscores>();
  ASSERT_TRUE(w);
  // Choosing Professional adds the week and month buttons. Closing must remove them too.
  Click(*w->BotonesCategorias[2]);  // with the week and month buttons too
  Arrive();
  Click(*w->MyButtons.front());
  EXPECT_FALSE(The<T_Ventana_OnlineHighscores>());
  EXPECT_EQ(ObjectList.Count(), objects);
  EXPECT_EQ(T_mousePointer::Me()->RestricedUse, 0);
}

TEST_F(HighscoresWindow, AFinishedLevelsTotalReachesItsCategoryWithANewOnlineId) {
  auto menu = OpenMenu();
  ASSERT_TRUE(menu);
  // `InstallHighscores` is called before the profile changes and before the first level total is
  // sent.
  InstallHighscores();
  CurrentProfile->Player_Name = "Dee";
  CurrentProfile->Player_Score = 12000;
  // A score of 12000 makes `Calc_Categoria` choose Amateur, so level totals go to the `amateurv`
  // table.
  CurrentProfile->Calc_Categoria();
  ASSERT_EQ(CurrentProfile->Str_MyCategoria, "Amateur");
  SendLevelTotal(345);
  Highscores().WaitIdle();
  // The profile had no online id, so the worker asked the server for one. This step lets the menu
  // store it in the profile.
  Step();  // the menu stores the id

  EXPECT_EQ(server_.AdminColumn("SELECT CONCAT(name, ' ', score) FROM amateurv"),
            std::vector<std::string>{"Dee 345"});
  const std::string id = CurrentProfile->str_Online_id;
  EXPECT_EQ(id.size(), 32u);
  T_profile saved;
  saved.Set_Profile(CurrentProfile->MyFile_name, "Dee");
  ASSERT_TRUE(saved.LoadMe());
  // A fresh profile loaded from its file holds the same id in its first 32 characters.
  EXPECT_EQ(saved.str_Online_id.substr(0, 32), id);

  // A zero total sends nothing. The next total reuses the stored id, so two scores exist but only
  // one Dee player row.
  SendLevelTotal(0);  // nothing
  SendLevelTotal(12);
  Highscores().WaitIdle();
  Step();
  EXPECT_EQ(CurrentProfile->str_Online_id, id);
  EXPECT_EQ(server_.AdminColumn("SELECT COUNT(*) FROM amateurv"), std::vector<std::string>{"2"});
  EXPECT_EQ(server_.AdminColumn("SELECT COUNT(*) FROM players WHERE name = 'Dee'"),
            std::vector<std::string>{"1"});
}

}  // namespace
