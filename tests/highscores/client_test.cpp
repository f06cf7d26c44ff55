// The highscore client against the real test server: online ids, scores in
// their category's table, the ranking of every period on rows with chosen
// times, names that look like SQL, and what the game's account may not do.
#include <arpa/inet.h>
#include <mysql.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <tuple>

#include "highscore_fixture.h"
#include "highscores/highscore_backend.h"
#include "highscores/online_libraries.h"
#include "highscores/score_limits.h"

namespace {

// Collects each row's name in ranking order. Has searches the result for membership, and
// EqualScoresRankTheEarlierFirst compares it whole, so there the order matters too.
std::vector<std::string> Names(const std::vector<RankingRow>& rows) {
  std::vector<std::string> names;
  for (const RankingRow& r : rows) names.push_back(r.Name());
  return names;
}

// A linear search with exact, case-sensitive string equality; an empty list never has the name.
bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The rankings as first written: every row of the period, computed from the
// dates of each row.
const std::string kDateColumns =
    "SELECT a.name,a.score,year(a.time)*10000+month(a.time)*100+day(a.time),"
    "hour(a.time)*10000+minute(a.time)*100+second(a.time) FROM ";
// Unlike kDateColumns, the third cell is the row's yearweek in mode 0 and the fourth is last
// week's yearweek taken from now(), so every row of a result carries the same fourth cell.
const std::string kWeekColumns =
    "SELECT a.name,a.score,yearweek(a.time,0),yearweek(date_add(now(),interval -1 week),0) FROM ";

// Builds the ranking statement for a table, a period ("3hs", "dia", "semana" or "mes") and current
// or previous. Each returns four columns that Cells compares with the client's rows. A period that
// matches none of the tests falls through to the last statement, the previous month's.
std::string FirstWritten(const std::string& table, const std::string& period, bool previous) {
  // Current three-hour block: the same date number as today and the same hour divided by three,
  // rounded down. At 14:20, floor(14/3) = 4, so rows from 12:00:00 to 14:59:59 of today match.
  if (period == "3hs" && !previous) {
    return kDateColumns + table +
           " a WHERE year(a.time)*10000+month(a.time)*100+day(a.time) = "
           "year(now())*10000+month(now())*100+day(now()) and floor(hour(a.time)/3) = "
           "floor(hour(now())/3) ORDER BY a.score desc";
  }
  // The previous block is the date and block of now minus three hours. At 01:30 that moves to
  // yesterday's date, and floor(22/3) = 7 selects 21:00 to 23:59:59.
  if (period == "3hs") {
    return kDateColumns + table +
           " a WHERE year(a.time)*10000+month(a.time)*100+day(a.time) = "
           "year(date_add(now(),interval -3 hour))*10000+month(date_add(now(),interval -3 "
           "hour))*100+day(date_add(now(),interval -3 hour)) and floor(hour(a.time)/3) = "
           "floor(hour(date_add(now(),interval -3 hour))/3) ORDER BY a.score desc";
  }
  // year*10000+month*100+day gives a number that orders like the date. The current day compares
  // with >=, so a row stamped after today would also be listed.
  if (period == "dia" && !previous) {
    return kDateColumns + table +
           " a WHERE year(a.time)*10000+month(a.time)*100+day(a.time)>="
           "year(now())*10000+month(now())*100+day(now()) ORDER BY a.score desc";
  }
  // Equality with yesterday's date number keeps exactly yesterday's rows.
  if (period == "dia") {
    return kDateColumns + table +
           " a WHERE year(a.time)*10000+month(a.time)*100+day(a.time)=year(date_add(now(),"
           "interval -1 day))*10000+month(date_add(now(),interval -1 day))*100+day(date_add(now("
           "),interval -1 day)) ORDER BY a.score desc";
  }
  // The current week writes its own columns: the fourth cell here is this week's yearweek, not the
  // previous week's from kWeekColumns.
  if (period == "semana" && !previous) {
    return "SELECT a.name,a.score,yearweek(a.time,0),yearweek(now(),0) FROM " + table +
           " a where yearweek(a.time,0)=yearweek(now(),0) ORDER BY a.score desc";
  }
  // Only rows whose yearweek equals that of now minus one week.
  if (period == "semana") {
    return kWeekColumns + table +
           " a where yearweek(a.time,0)=yearweek(date_add(now(),interval -1 week),0) ORDER BY "
           "a.score desc";
  }
  // The day part is fixed at 1, so this is every row from the first day of this month on.
  if (period == "mes" && !previous) {
    return kDateColumns + table +
           " a WHERE year(a.time)*10000+month(a.time)*100+day(a.time)>="
           "year(now())*10000+month(now())*100+1 ORDER BY a.score desc";
  }
  // The previous month's bound is only a lower one, the first day of last month. That is why the
  // "mes" previous case also expects this month's "Now" row.
  return kDateColumns + table +
         " a WHERE year(a.time)*10000+month(a.time)*100+day(a.time)>=year(date_add(now(),"
         "interval -1 month))*10000+month(date_add(now(),interval -1 month))*100+1 ORDER BY "
         "a.score desc";
}

// Turns each row into its four cells: name, score in decimal, DateCell and TimeCell. Comparing two
// such lists checks order and every cell at once.
std::vector<std::vector<std::string>> Cells(const std::vector<RankingRow>& rows) {
  std::vector<std::vector<std::string>> out;
  for (const RankingRow& r : rows) {
    out.push_back({r.Name(), std::to_string(r.Score()), r.DateCell(), r.TimeCell()});
  }
  return out;
}

// The tests use the fixture's game_ settings and its Admin, AdminColumn, Count, Player and ScoreAt
// helpers.
class HighscoreClient : public HighscoreServerTest {};

// Two requests for the same name must give two different 32-character lower-case hexadecimal ids.
// The players row found by the first id holds the name it was asked with.
TEST_F(HighscoreClient, AnIdRequestGivesEachPlayerANewUnguessableId) {
  T_UpdateOnlineHighscore client(game_);
  const std::string a = client.RequestOnlineId("Ana");
  const std::string b = client.RequestOnlineId("Ana");
  // ASSERT rather than EXPECT: a failed request gives an empty id, and the queries below would
  // then look up the empty id.
  ASSERT_EQ(a.size(), 32u) << client.LastError();
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
  // AdminColumn gives one string per row, so this also checks that exactly one player has this id.
  EXPECT_EQ(AdminColumn("SELECT name FROM players WHERE online_id = '" + a + "'"),
            std::vector<std::string>{"Ana"});
}

// NewScore without a category lands in novicev. NewScoreInCategory puts each score in the table it
// names and stores a repeated submission only once.
TEST_F(HighscoreClient, ScoresGoToTheirCategorysTableOnceEach) {
  T_UpdateOnlineHighscore client(game_);
  const std::string id = client.RequestOnlineId("Ana");
  ASSERT_FALSE(id.empty()) << client.LastError();

  EXPECT_TRUE(client.NewScore(id, 75));  // the first category's table
  // Both identical calls must return true, yet amateurv ends with a single row.
  for (int i = 0; i < 2; ++i) {          // the same submission twice
    EXPECT_TRUE(client.NewScoreInCategory(id, 320, "amateurv", std::string(32, 'a')))
        << client.LastError();
  }
  EXPECT_TRUE(client.NewScoreInCategory(id, 900, "professionalv", std::string(32, 'b')));

  EXPECT_EQ(AdminColumn("SELECT CONCAT(name, ' ', score) FROM novicev"),
            std::vector<std::string>{"Ana 75"});
  EXPECT_EQ(AdminColumn("SELECT CONCAT(name, ' ', score) FROM amateurv"),
            std::vector<std::string>{"Ana 320"});
  EXPECT_EQ(AdminColumn("SELECT CONCAT(name, ' ', score) FROM professionalv"),
            std::vector<std::string>{"Ana 900"});
  // Stamped with the server's time.
  EXPECT_EQ(AdminColumn("SELECT ABS(TIMESTAMPDIFF(SECOND, time, now())) < 60 FROM amateurv"),
            std::vector<std::string>{"1"});
}

// A score of zero is answered with true, and neither table gains a row.
TEST_F(HighscoreClient, AScoreOfZeroSendsNothing) {
  T_UpdateOnlineHighscore client(game_);
  const std::string id = client.RequestOnlineId("Ana");
  EXPECT_TRUE(client.NewScore(id, 0));
  EXPECT_TRUE(client.NewScoreInCategory(id, 0, "amateurv", std::string(32, 'c')));
  EXPECT_EQ(Count("novicev") + Count("amateurv"), 0);

  // Not even a connection is made for it.
  HighscoreSettings nowhere = game_;
  // A socket path that cannot exist. NewScore still returns true and IsOpen stays false, so the
  // zero score was handled without any connection.
  nowhere.socket = "/nonexistent/brolm.sock";
  T_UpdateOnlineHighscore offline(nowhere);
  EXPECT_TRUE(offline.NewScore(id, 0));
  EXPECT_FALSE(offline.IsOpen());
}

// The id has the right form but no player has it: the call fails, the error names the cause and
// novicev stays empty.
TEST_F(HighscoreClient, AnUnknownIdIsRefused) {
  T_UpdateOnlineHighscore client(game_);
  EXPECT_FALSE(client.NewScore("0123456789abcdef0123456789abcdef", 10));
  EXPECT_NE(client.LastError().find("unknown online id"), std::string::npos);
  EXPECT_EQ(Count("novicev"), 0);
}

// Rows at times chosen around the server's now; each period's ranking, current
// and previous, lists what belongs to it and matches the rankings as first
// written row for row.
TEST_F(HighscoreClient, EveryPeriodListsItsRowsLikeTheFirstWrittenStatements) {
  // Each INSERT below selects from players, so with this single player it adds exactly one row.
  Player("p", "P");
  // Each time is an SQL expression the server evaluates, so the rows sit relative to the server's
  // clock, not the test machine's. BlockBefore is the last second of the previous three-hour
  // block: at 14:20 it is 11:59:59, and at 01:20 it is yesterday's 23:59:59.
  const struct {
    const char* name;
    int score;
    const char* when;
  } rows[] = {
      {"Now", 500, "now()"},
      {"BlockBefore", 400,
       "TIMESTAMP(CURDATE()) + INTERVAL (HOUR(now()) DIV 3) * 3 HOUR - INTERVAL 1 SECOND"},
      {"Yesterday", 300, "now() - INTERVAL 1 DAY"},
      {"LastWeek", 200, "now() - INTERVAL 1 WEEK"},
      {"LastMonth", 100, "now() - INTERVAL 1 MONTH"},
      {"TwoMonths", 50, "now() - INTERVAL 2 MONTH"},
  };
  // The row's name and score are pasted into the statement; all of them are fixed literals without
  // quotes.
  for (const auto& r : rows) {
    Admin(std::string("INSERT INTO amateurv (player, name, score, time) SELECT id, '") + r.name +
          "', " + std::to_string(r.score) + ", " + r.when + " FROM players");
  }
  // Names in "in" must be listed and names in "out" must not. Rows in neither list depend on where
  // today falls: Yesterday may or may not be in the current week, so it is left unchecked there.
  const struct {
    const char* period;
    bool previous;
    std::vector<std::string> in, out;
  } cases[] = {
      {"3hs", false, {"Now"}, {"BlockBefore", "Yesterday", "TwoMonths"}},
      {"3hs", true, {"BlockBefore"}, {"Now", "TwoMonths"}},
      {"dia", false, {"Now"}, {"Yesterday", "LastWeek"}},
      {"dia", true, {"Yesterday"}, {"Now", "LastWeek"}},
      {"semana", false, {"Now"}, {"LastWeek", "LastMonth"}},
      {"semana", true, {"LastWeek"}, {"Now", "LastMonth"}},
      {"mes", false, {"Now"}, {"LastMonth", "TwoMonths"}},
      // The previous month's ranking runs from its first day on: this
      // month's scores are in it.
      {"mes", true, {"LastMonth", "Now"}, {"TwoMonths"}},
  };
  T_UpdateOnlineHighscore client(game_);
  // The category text is mapped to its table; "Amateur" reads amateurv, where the rows were put.
  client.Change_Categoria("Amateur");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.period) + (c.previous ? " previous" : " current"));
    client.Change_Rango(c.period, c.previous);
    ASSERT_TRUE(client.GetRanking()) << client.LastError();
    // A copy, because the second GetRanking below replaces RankingLista.
    const auto ours = client.RankingLista;
    for (const auto& n : c.in) EXPECT_TRUE(Has(Names(ours), n)) << n;
    for (const auto& n : c.out) EXPECT_FALSE(Has(Names(ours), n)) << n;
    EXPECT_GT(client.SecondsLeft, 0);

    // Overwriting MyRangoQuery makes the next GetRanking run the first-written statement. Its rows
    // must equal the client's own, including their order.
    client.MyRangoQuery = FirstWritten("amateurv", c.period, c.previous);
    ASSERT_TRUE(client.GetRanking()) << client.LastError();
    EXPECT_EQ(Cells(ours), Cells(client.RankingLista));
  }
}

// seq_1_to_130 yields 1 to 130, so there are 130 rows named N1 to N130 with scores 1 to 130. The
// best hundred run from 130 down to 130 - 100 + 1 = 31.
TEST_F(HighscoreClient, ARankingHoldsTheBestHundredBestFirst) {
  Player("p", "P");
  Admin(
      "INSERT INTO novicev (player, name, score, time) "
      "SELECT p.id, CONCAT('N', s.seq), s.seq, now() FROM players p, seq_1_to_130 s");
  T_UpdateOnlineHighscore client(game_);
  // No Change_Categoria here: the client's first category reads novicev, where the rows are.
  client.Change_Rango("dia", false);
  ASSERT_TRUE(client.GetRanking()) << client.LastError();
  ASSERT_EQ(client.RankingLista.size(), 100u);
  EXPECT_EQ(client.RankingLista.front().Score(), 130);
  EXPECT_EQ(client.RankingLista.back().Score(), 31);
}

// Later is inserted first and Earlier one second before it. Earlier must come first, so ties are
// ordered by time and not by insertion order.
TEST_F(HighscoreClient, EqualScoresRankTheEarlierFirst) {
  Player("p", "P");
  Admin(
      "INSERT INTO novicev (player, name, score, time) SELECT id, 'Later', 70, now() "
      "FROM players");
  Admin(
      "INSERT INTO novicev (player, name, score, time) SELECT id, 'Earlier', 70, "
      "now() - INTERVAL 1 SECOND FROM players");
  T_UpdateOnlineHighscore client(game_);
  client.Change_Rango("mes", false);
  ASSERT_TRUE(client.GetRanking());
  EXPECT_EQ(Names(client.RankingLista), (std::vector<std::string>{"Earlier", "Later"}));
}

// The stale row stands in for an earlier read. GetRanking must succeed and leave the list empty
// when the previous week's Professional table has no rows.
TEST_F(HighscoreClient, AnEmptyRankingIsReadAsNoRows) {
  T_UpdateOnlineHighscore client(game_);
  client.RankingLista.push_back(RankingRow::Createme());  // from an earlier read
  client.Change_Categoria("Professional");
  client.Change_Rango("semana", true);
  EXPECT_TRUE(client.GetRanking()) << client.LastError();
  EXPECT_TRUE(client.RankingLista.empty());
}

// One row per table, with scores 1, 2 and 3, so each score shows which table was read. "novicev;
// DROP" is not one of the category names, yet it still reads one table, here novicev, without an
// error.
TEST_F(HighscoreClient, TheCategoriesReadTheirOwnTables) {
  Player("p", "P");
  ScoreAt("novicev", "p", 1, "now()");
  ScoreAt("amateurv", "p", 2, "now()");
  ScoreAt("professionalv", "p", 3, "now()");
  T_UpdateOnlineHighscore client(game_);
  const struct {
    const char* category;
    int score;
  } cases[] = {{"Novice", 1}, {"Amateur", 2}, {"Professional", 3}, {"novicev; DROP", 1}};
  for (const auto& c : cases) {
    client.Change_Categoria(c.category);
    ASSERT_TRUE(client.GetRanking()) << c.category << ": " << client.LastError();
    ASSERT_EQ(client.RankingLista.size(), 1u);
    EXPECT_EQ(client.RankingLista[0].Score(), c.score) << c.category;
  }
}

// The free AlertNewRanking gives the 1-based position of the row with exactly this name and score,
// or 0. Bo's 200 does not match "Ana" 200, so the answer is 3. "ana" matches nothing because the
// comparison is case-sensitive, and an empty list gives 0.
TEST_F(HighscoreClient, ThePlayersLastLevelIsFoundByNameAndScore) {
  RankingRow a, b, c;
  // Each row gets a name and then a score, the cells Name() and Score() read back.
  for (auto [row, name, score] :
       {std::tuple{&a, "Ana", 300}, std::tuple{&b, "Bo", 200}, std::tuple{&c, "Ana", 200}}) {
    row->Insert_String(name);
    row->Insert_Int(score);
  }
  const std::vector<RankingRow> rows = {a, b, c};
  EXPECT_EQ(AlertNewRanking(rows, "Ana", 200), 3);
  EXPECT_EQ(AlertNewRanking(rows, "Ana", 300), 1);
  EXPECT_EQ(AlertNewRanking(rows, "Bo", 300), 0);
  EXPECT_EQ(AlertNewRanking(rows, "ana", 300), 0);
  EXPECT_EQ(AlertNewRanking({}, "Ana", 300), 0);
}

// The name goes through the id request, the score and the ranking read. It comes back byte for
// byte and is found at position 1.
TEST_F(HighscoreClient, ANameThatLooksLikeSqlIsStoredAndShownAsTyped) {
  const std::string hostile = "x'); DROP TABLE novicev; --";
  T_UpdateOnlineHighscore client(game_);
  const std::string id = client.RequestOnlineId(hostile);
  ASSERT_FALSE(id.empty()) << client.LastError();
  ASSERT_TRUE(client.NewScore(id, 42)) << client.LastError();
  // The current three-hour block holds the score just sent.
  client.Change_Rango("3hs", false);
  ASSERT_TRUE(client.GetRanking()) << client.LastError();
  ASSERT_EQ(client.RankingLista.size(), 1u);
  EXPECT_EQ(client.RankingLista[0].Name(), hostile);
  // The member form searches the client's own RankingLista.
  EXPECT_EQ(client.AlertNewRanking(hostile, 42), 1);
}

// Valid UTF-8 is stored unchanged. Each of the two invalid bytes becomes a '?'. A 70-character
// name is cut to its first 64.
TEST_F(HighscoreClient, NamesTravelAsUtf8AndBrokenBytesAreReplaced) {
  T_UpdateOnlineHighscore client(game_);
  const struct {
    std::string typed, stored;
  } cases[] = {
      {"Señora Núñez", "Señora Núñez"},
      {"bad\xff\xfe", "bad??"},
      {std::string(70, 'a'), std::string(64, 'a')},
  };
  for (const auto& c : cases) {
    const std::string id = client.RequestOnlineId(c.typed);
    ASSERT_FALSE(id.empty()) << client.LastError();
    EXPECT_EQ(AdminColumn("SELECT name FROM players WHERE online_id = '" + id + "'"),
              std::vector<std::string>{c.stored});
  }
}

// The game's account may call the routines and read the rankings, nothing else.
TEST_F(HighscoreClient, TheGamesAccountIsRefusedEverythingElse) {
  // One stored score, so the final Count shows that no refused statement changed novicev.
  Player("p", "P");
  ScoreAt("novicev", "p", 10, "now()");
  MYSQL* db = mysql_init(nullptr);
  ASSERT_NE(mysql_real_connect(db, game_.host.c_str(), game_.user.c_str(), game_.password.c_str(),
                               game_.schema.c_str(), game_.port, game_.socket.c_str(), 0),
            nullptr)
      << mysql_error(db);
  // Writes, schema changes, reads of columns other than the ranking's name and score, the server's
  // own user table, and the routines kept for other accounts.
  for (const char* sql :
       {"DELETE FROM novicev", "UPDATE novicev SET score = 1",
        "INSERT INTO novicev (player, name, score, time) VALUES (1, 'x', 1, now())",
        "DROP TABLE novicev", "SELECT online_id FROM players", "SELECT player FROM novicev",
        "SELECT User FROM mysql.user", "CREATE TABLE t (a INT)",
        "CALL RECORD_SCORE('p', 5, 'novicev', NULL, @recorded)", "CALL SUBMIT_BATCH('[]')"}) {
    MYSQL_STMT* st = mysql_stmt_init(db);
    // A statement counts as refused if either step fails. Execute runs only when prepare
    // succeeded.
    const bool refused =
        mysql_stmt_prepare(st, sql, std::strlen(sql)) != 0 || mysql_stmt_execute(st) != 0;
    EXPECT_TRUE(refused) << sql;
    // Closed whether or not the statement ran, so no handle outlives its turn.
    mysql_stmt_close(st);
  }
  mysql_close(db);
  EXPECT_EQ(Count("novicev"), 1);
}

// Three ways to fail to connect. Each must fail every call and report "cannot connect".
TEST_F(HighscoreClient, FailuresAreReportedAndTheNextCallConnectsAgain) {
  HighscoreSettings wrong = game_;
  wrong.password = "not-the-password";
  HighscoreSettings nowhere = game_;
  nowhere.socket = "/nonexistent/brolm.sock";
  // The password typed where the user name goes: the server repeats the
  // user name in its refusal.
  HighscoreSettings swapped = game_;
  // The chained assignment puts the same text in both fields. LastError must not contain it, so
  // the server's refusal cannot be shown as it came.
  swapped.user = swapped.password = "not-the-password";
  for (const HighscoreSettings& s : {wrong, nowhere, swapped}) {
    T_UpdateOnlineHighscore client(s);
    EXPECT_FALSE(client.GetRanking());
    EXPECT_TRUE(client.ConnectFailed());
    // An id request after the failed read fails the same way and returns an empty id.
    EXPECT_TRUE(client.RequestOnlineId("Ana").empty());
    EXPECT_NE(client.LastError().find("cannot connect"), std::string::npos) << client.LastError();
    EXPECT_EQ(client.LastError().find("not-the-password"), std::string::npos) << client.LastError();
  }

  // A table gone from the server: the ranking fails, the connection comes
  // back for the next call.
  T_UpdateOnlineHighscore client(game_);
  client.Change_Categoria("Amateur");
  // The table is renamed back before any check, so a failed expectation does not leave amateurv
  // missing for the tests after it.
  Admin("RENAME TABLE amateurv TO amateurv_away");
  const bool read = client.GetRanking();
  Admin("RENAME TABLE amateurv_away TO amateurv");
  EXPECT_FALSE(read);
  // The read failed after a successful connection. ConnectFailed stays false, which tells a
  // statement error apart from an unreachable server.
  EXPECT_FALSE(client.ConnectFailed());
  // The same client object reads again and succeeds.
  EXPECT_TRUE(client.GetRanking()) << client.LastError();
}

// A server that takes the connection and never says a word: the client
// gives up after its timeouts instead of waiting for ever.
TEST_F(HighscoreClient, AServerThatNeverAnswersFailsAfterTheTimeouts) {
  // The address is zeroed, so its port is 0 and bind takes a free port; getsockname below reads
  // which one. The listener never calls accept. The kernel still completes connections into the
  // backlog of 4, so the client connects and then waits for a greeting that never comes.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);

  HighscoreSettings silent = game_;
  silent.host = "127.0.0.1";
  // With no socket path the client must use TCP to host and port.
  silent.socket.clear();
  silent.port = ntohs(address.sin_port);
  // One-second timeouts keep the whole wait within the limit checked below.
  silent.connect_timeout = silent.read_timeout = silent.write_timeout = 1;
  T_UpdateOnlineHighscore client(silent);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(client.GetRanking());
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(client.ConnectFailed());
  EXPECT_FALSE(client.IsOpen());
  // A few timeouts of 1 s, not the minutes a system's own TCP timeouts take.
  EXPECT_LT(took, std::chrono::seconds(8));
  // Closed only at the end, so the port stays bound while the client waits.
  close(listener);
}

// What a hostile client sends with the game's own account, straight to the
// routines: scores no level can produce, and a flood.
TEST_F(HighscoreClient, TheServerRefusesImpossibleScoresAndFloods) {
  T_UpdateOnlineHighscore client(game_);
  const std::string id = client.RequestOnlineId("Ana");
  ASSERT_FALSE(id.empty()) << client.LastError();
  MYSQL* db = mysql_init(nullptr);
  ASSERT_NE(mysql_real_connect(db, game_.host.c_str(), game_.user.c_str(), game_.password.c_str(),
                               game_.schema.c_str(), game_.port, game_.socket.c_str(),
                               CLIENT_MULTI_RESULTS),
            nullptr)
      << mysql_error(db);
  // Returns an empty string on success and the server's error text otherwise. A CALL can leave
  // several results, so the rest are read off with mysql_next_result; left unread, they would make
  // the next query fail.
  auto call = [&](const std::string& sql) {
    const bool ok = mysql_query(db, sql.c_str()) == 0;
    const std::string error = ok ? "" : mysql_error(db);
    while (mysql_next_result(db) == 0) {
    }
    return error;
  };
  int calls = 0;
  // Negative, the int extremes, zero and one past kMaxLevelTotal. Both routines must answer
  // "impossible score". Zero is refused here, while the client itself answers true for zero
  // without sending it.
  for (const long long score : {-1000000LL, static_cast<long long>(INT_MAX),
                                static_cast<long long>(INT_MIN), 0LL, kMaxLevelTotal + 1LL}) {
    const std::string s = std::to_string(score);
    EXPECT_NE(call("CALL SUBMIT_CATEGORY('" + id + "', " + s + ", 'novicev', NULL)")
                  .find("impossible score"),
              std::string::npos)
        << score;
    EXPECT_NE(call("CALL SUBMIT('" + id + "', " + s + ")").find("impossible score"),
              std::string::npos)
        << score;
    // Refused calls are counted too, so after the loop calls is 10.
    calls += 2;
  }
  EXPECT_EQ(Count("novicev"), 0);
  // The verified tables are the score service's: the game's account can
  // neither write a score there nor read one.
  for (const char* table : {"verified_novicev", "verified_amateurv", "verified_professionalv"}) {
    // The game's account sees the verified tables as an unknown category, cannot read them and
    // cannot call the batch routine.
    EXPECT_NE(call("CALL SUBMIT_CATEGORY('" + id + "', 10, '" + table + "', NULL)")
                  .find("unknown category"),
              std::string::npos)
        << table;
    EXPECT_NE(call(std::string("SELECT name, score FROM ") + table), "") << table;
    EXPECT_NE(call("CALL SUBMIT_BATCH('[]')"), "");
    EXPECT_EQ(Count(table), 0) << table;
  }
  // The lowest and highest possible scores are accepted, which brings calls to 12 and novicev to
  // two rows.
  for (const int score : {1, kMaxLevelTotal}) {
    EXPECT_EQ(call("CALL SUBMIT('" + id + "', " + std::to_string(score) + ")"), "") << score;
    ++calls;
  }
  EXPECT_EQ(Count("novicev"), 2);
  // Refused calls count too: the id is at its limit after this many.
  while (calls < kMaxSubmissionsPerMinute) {
    EXPECT_EQ(call("CALL SUBMIT('" + id + "', 5)"), "");
    ++calls;
  }
  EXPECT_NE(call("CALL SUBMIT('" + id + "', 5)").find("too many submissions"), std::string::npos);
  // The client's own path meets the same limit and reports it in LastError.
  EXPECT_FALSE(client.NewScore(id, 5));
  EXPECT_NE(client.LastError().find("too many submissions"), std::string::npos);
  const int recorded = Count("novicev");
  // Another player is not held back; a minute later the first may go on.
  const std::string other = client.RequestOnlineId("Bo");
  EXPECT_TRUE(client.NewScore(other, 5)) << client.LastError();
  // Moves every window start back past a minute, so the id's next submission opens a new window
  // without the test waiting.
  Admin("UPDATE submission_rate SET window_start = now() - INTERVAL 61 SECOND");
  EXPECT_TRUE(client.NewScore(id, 5)) << client.LastError();
  // The two scores recorded since: Bo's and then Ana's after the reset.
  EXPECT_EQ(Count("novicev"), recorded + 2);
  mysql_close(db);
}

// A statement of the administrator's that may leave several results (a
// CALL): its rows' first column, every result read.
std::vector<std::string> CallRows(MYSQL* db, const std::string& sql) {
  // A do-while, because the first result must be read before asking for the next.
  // mysql_store_result gives null for a result without rows, such as a CALL's final status, and
  // those are skipped. A NULL cell is shown as "NULL".
  std::vector<std::string> out;
  EXPECT_EQ(mysql_query(db, sql.c_str()), 0) << sql << ": " << mysql_error(db);
  do {
    if (MYSQL_RES* r = mysql_store_result(db)) {
      while (MYSQL_ROW row = mysql_fetch_row(r)) out.push_back(row[0] ? row[0] : "NULL");
      mysql_free_result(r);
    }
  } while (mysql_next_result(db) == 0);
  return out;
}

// Recording a score finds the player and the submission through their
// indexes, however many players and scores the server holds: each lookup
// reads one index entry, not every stored id.
TEST_F(HighscoreClient, RecordingAScoreReadsNoMoreRowsWithManyPlayers) {
  // 3000 extra players, each with an id of its sequence number in hexadecimal, left-padded with
  // '0' to 32 characters.
  Admin(
      "INSERT INTO players (online_id, name) SELECT LPAD(HEX(seq), 32, '0'), 'Many' "
      "FROM seq_1_to_3000");
  // One novicev row per player, whose submission is the player's id in hexadecimal, padded with
  // 'f'. That makes 3000 rows a lookup would have to scan without an index.
  Admin(
      "INSERT INTO novicev (player, name, score, time, submission) SELECT id, name, 10, "
      "now(), LPAD(HEX(id), 32, 'f') FROM players");
  T_UpdateOnlineHighscore client(game_);
  const std::string id = client.RequestOnlineId("Ana");
  ASSERT_FALSE(id.empty()) << client.LastError();
  // FLUSH STATUS resets the session's counters. The call and the status read run on the same
  // administrator session, so the sum of the three handler counters is the rows the call read by
  // scanning. A scan of 3000 rows would be far above the bound of 30.
  const auto rows_read = [&](const std::string& call) {
    Admin("FLUSH STATUS");
    CallRows(admin_, call);
    int read = 0;
    for (const std::string& n :
         AdminColumn("SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS WHERE "
                     "VARIABLE_NAME IN ('HANDLER_READ_NEXT', 'HANDLER_READ_RND_NEXT', "
                     "'HANDLER_READ_PREV')")) {
      read += std::atoi(n.c_str());
    }
    return read;
  };
  for (const char* submission : {"0123456789abcdef0123456789abcdef", "NULL"}) {
    // "NULL" goes in unquoted, so the routine receives SQL NULL and not a string.
    const std::string quoted =
        submission == std::string("NULL") ? submission : "'" + std::string(submission) + "'";
    EXPECT_LT(rows_read("CALL SUBMIT_CATEGORY('" + id + "', 5, 'novicev', " + quoted + ")"), 30)
        << submission;
  }
  const std::string one = "CALL SUBMIT_BATCH('[{\"id\":\"" + id +
                          "\",\"score\":5,\"category\":\"novicev\",\"submission\":\"" +
                          std::string(32, 'e') + "\"}]')";
  EXPECT_LT(rows_read(one), 30);
  // The same call again finds its submission, still through the index.
  EXPECT_LT(rows_read(one), 30);
  // 3000 from the setup, plus the two SUBMIT_CATEGORY calls and the first batch. The repeated
  // batch adds nothing because its submission is already stored.
  EXPECT_EQ(Count("novicev"), 3003);
}

// The score service's routine records many scores in one call and answers
// for each, in order: 1 recorded, 0 already recorded (neither stored nor
// counted again), 2 unknown id (matched exactly), 3 over the id's rate,
// 4 impossible score, 5 unknown category.
TEST_F(HighscoreClient, ABatchAnswersForEachScoreInOrder) {
  T_UpdateOnlineHighscore client(game_);
  const std::string id = client.RequestOnlineId("Ana");
  ASSERT_FALSE(id.empty()) << client.LastError();
  // The check that the upper-case copy differs makes sure the id has a letter, so the exact-match
  // case below tests something.
  std::string upper = id;
  std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
  ASSERT_NE(upper, id);
  struct Item {
    std::string id;
    int score;
    const char* category;
    std::string submission;
  };
  // The items are joined into a JSON array with commas between them. The routine is expected to
  // answer with one row holding the codes joined by commas; any other number of rows comes back as
  // "(n rows)" so the failure shows it.
  auto batch = [&](const std::vector<Item>& items) {
    std::string json = "[";
    for (const Item& i : items) {
      json += std::string(json.size() > 1 ? "," : "") + "{\"id\":\"" + i.id +
              "\",\"score\":" + std::to_string(i.score) + ",\"category\":\"" + i.category +
              "\",\"submission\":\"" + i.submission + "\"}";
    }
    const auto rows = CallRows(admin_, "CALL SUBMIT_BATCH('" + json + "]')");
    return rows.size() == 1 ? rows[0] : "(" + std::to_string(rows.size()) + " rows)";
  };
  const std::string a(32, 'a'), b(32, 'b'), c(32, 'c');
  // Traced against the expected codes. The first item is recorded. An id of zeros is unknown.
  // Score 41 with the same submission a is answered as already recorded. Zero is impossible, and
  // "year" is not a category. Submission a in amateurv is recorded again, because it is another
  // table. The upper-case id and the id with other first bytes are unknown. kMaxLevelTotal is
  // accepted.
  const std::vector<Item> items = {{id, 40, "novicev", a},
                                   {std::string(32, '0'), 40, "novicev", b},
                                   {id, 41, "novicev", a},
                                   {id, 0, "novicev", b},
                                   {id, 40, "year", c},
                                   {id, 40, "amateurv", a},
                                   {upper, 40, "novicev", b},
                                   {"\xc3\xb1" + id.substr(2), 40, "novicev", b},
                                   {id, kMaxLevelTotal, "professionalv", c}};
  EXPECT_EQ(batch(items), "1,2,0,4,5,1,2,2,1");
  // Only the first novicev item is stored, with its score of 40; the later 41 with the same
  // submission left no row.
  EXPECT_EQ(AdminColumn("SELECT CONCAT(score, ' ', submission) FROM novicev"),
            std::vector<std::string>{"40 " + a});
  EXPECT_EQ(Count("amateurv"), 1);
  EXPECT_EQ(Count("professionalv"), 1);
  // The same batch again: what was recorded is answered as such and not
  // counted; the refused ones count again.
  EXPECT_EQ(batch(items), "0,2,0,4,5,0,2,2,0");
  EXPECT_EQ(Count("novicev"), 1);
  // Ana's count was 5 after the first batch: three recorded and two refused. The second batch adds
  // only its two refusals, which makes 7.
  EXPECT_EQ(AdminColumn("SELECT submissions FROM submission_rate"), std::vector<std::string>{"7"});
  // The id's rate is counted within the batch too.
  const std::string other = client.RequestOnlineId("Bo");
  std::vector<Item> flood;
  std::string expected;
  // kMaxSubmissionsPerMinute + 1 items for a fresh id, each with a distinct 32-digit hexadecimal
  // submission. All but the last are recorded; the last is answered 3.
  for (int i = 0; i <= kMaxSubmissionsPerMinute; ++i) {
    char submission[40];
    std::snprintf(submission, sizeof submission, "%032x", i);
    flood.push_back({other, 10, "novicev", submission});
    expected += std::string(i ? "," : "") + (i < kMaxSubmissionsPerMinute ? "1" : "3");
  }
  EXPECT_EQ(batch(flood), expected);
  EXPECT_EQ(Count("novicev"), 1 + kMaxSubmissionsPerMinute);
  // An empty array gives a single empty row, not zero rows.
  EXPECT_EQ(batch({}), "");
}

// What the score service records is a level's verified score: a level
// counts once, in whichever verified table and under whichever player a
// copy of its replay is sent, while the same submission sent again is
// answered as recorded. Verified rows from before levels were kept (no
// level) stay, and the direct path's tables take no level.
TEST_F(HighscoreClient, AVerifiedLevelIsRecordedOnce) {
  T_UpdateOnlineHighscore client(game_);
  const std::string ann = client.RequestOnlineId("Ann");
  const std::string bob = client.RequestOnlineId("Bob");
  ASSERT_FALSE(ann.empty() || bob.empty()) << client.LastError();
  // Same shape as the batch above, with an optional level field that is left out when the fifth
  // string is empty.
  auto batch = [&](const std::vector<std::vector<std::string>>& items) {
    std::string json = "[";
    for (const auto& i : items) {  // id, score, category, submission, level
      json += std::string(json.size() > 1 ? "," : "") + "{\"id\":\"" + i[0] +
              "\",\"score\":" + i[1] + ",\"category\":\"" + i[2] + "\",\"submission\":\"" + i[3] +
              "\"" + (i[4].empty() ? "" : ",\"level\":\"" + i[4] + "\"") + "}";
    }
    const auto rows = CallRows(admin_, "CALL SUBMIT_BATCH('" + json + "]')");
    return rows.size() == 1 ? rows[0] : "(" + std::to_string(rows.size()) + " rows)";
  };
  // Two level names of 64 hexadecimal digits, and five distinct submissions.
  const std::string one(64, '1'), two(64, '2');
  const std::string s1(32, 'a'), s2(32, 'b'), s3(32, 'c'), s4(32, 'd'), s5(32, 'e');
  // A verified row of an earlier version, without a level.
  EXPECT_EQ(batch({{ann, "30", "verified_novicev", s5, ""}}), "1");
  const struct {
    const char* what;
    std::vector<std::string> item;
    const char* result;
  } cases[] = {
      {"a level", {ann, "40", "verified_novicev", s1, one}, "1"},
      {"the same submission again", {ann, "40", "verified_novicev", s1, one}, "0"},
      {"its copy under another submission", {ann, "40", "verified_novicev", s2, one}, "6"},
      {"its copy by another player", {bob, "40", "verified_novicev", s3, one}, "6"},
      {"its copy in another table", {bob, "40", "verified_amateurv", s3, one}, "6"},
      {"a level's name that is not 64 hexadecimal digits",
       {bob, "40", "verified_novicev", s3, std::string(64, 'x')},
       "5"},
      {"a level on the direct path", {bob, "40", "novicev", s3, two}, "5"},
      {"another level", {bob, "40", "verified_amateurv", s4, two}, "1"},
      {"the earlier row's submission again", {ann, "30", "verified_novicev", s5, two}, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(batch({c.item}), c.result) << c.what;
  EXPECT_EQ(Count("verified_novicev"), 2);
  EXPECT_EQ(Count("verified_amateurv"), 1);
  EXPECT_EQ(Count("novicev"), 0);
  // HEX gives 64 digits for each level, which matches the names as sent. Only the first submission
  // of each level is kept.
  EXPECT_EQ(AdminColumn("SELECT CONCAT(HEX(level), ' ', submission) FROM verified_levels "
                        "ORDER BY level"),
            (std::vector<std::string>{one + " " + s1, two + " " + s4}));
  // Copies in one batch, as a busy service sends them: the first stands.
  const std::string three(64, '3');
  // Within one batch the first copy is recorded, the second player's copy is answered 6 and the
  // repeated submission 0, so verified_novicev rises from 2 to 3.
  EXPECT_EQ(batch({{ann, "50", "verified_novicev", std::string(32, '1'), three},
                   {bob, "50", "verified_novicev", std::string(32, '2'), three},
                   {ann, "50", "verified_novicev", std::string(32, '1'), three}}),
            "1,6,0");
  EXPECT_EQ(Count("verified_novicev"), 3);
}

// The socket cannot exist, so the "impossible score" error can only come from the client's own
// check before connecting. -1 is refused here, while 0 is answered true without sending.
TEST_F(HighscoreClient, TheGameRefusesImpossibleScoresBeforeSending) {
  HighscoreSettings nowhere = game_;
  nowhere.socket = "/nonexistent/brolm.sock";
  T_UpdateOnlineHighscore client(nowhere);
  for (const int score : {-1000000, INT_MAX, INT_MIN, -1, kMaxLevelTotal + 1}) {
    EXPECT_FALSE(client.NewScore("0123456789abcdef0123456789abcdef", score)) << score;
    EXPECT_NE(client.LastError().find("impossible score"), std::string::npos) << score;
    EXPECT_FALSE(client.NewScoreInCategory("0123456789abcdef0123456789abcdef", score, "amateurv",
                                           std::string(32, 'a')));
    EXPECT_NE(client.LastError().find("impossible score"), std::string::npos) << score;
  }
}

// One number for each limit in the game and one in the server's schema.
TEST_F(HighscoreClient, TheGameAndTheServerHoldTheSameLimits) {
  // The server's functions must return the same numbers as the game's constants.
  EXPECT_EQ(AdminColumn("SELECT max_level_total()"),
            std::vector<std::string>{std::to_string(kMaxLevelTotal)});
  EXPECT_EQ(AdminColumn("SELECT max_submissions_per_minute()"),
            std::vector<std::string>{std::to_string(kMaxSubmissionsPerMinute)});
}

// MariaDB Connector/C and libcurl are loaded at the first call. A game
// installed without one fails every call as when the server cannot be
// reached (the waiting scores wait), says which library is missing, and
// reaches the server once it can be loaded.
TEST(HighscoreLibraries, AMissingLibraryFailsEveryCallAndIsNamed) {
  // Each case names a library file that cannot be loaded and a present one. The database path
  // needs MariaDB Connector/C and the score service libcurl, so the missing name expected in
  // LastError follows from http.
  struct Case {
    const char* what;
    bool http;
    const char* mariadb;
    const char* curl;
  };
  const Case cases[] = {
      {"the database without MariaDB Connector/C", false, "libbrolm-missing-mariadb.so.3",
       "libcurl.so.4"},
      {"the score service without libcurl", true, "libmariadb.so.3", "libbrolm-missing-curl.so.4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetOnlineLibraryFiles(c.mariadb, c.curl);
    HighscoreSettings settings;
    settings.hosts = "127.0.0.1:1,127.0.0.1:2";  // never reached
    // A url sends the calls to the score service, whose missing curl file is then the one named.
    if (c.http) settings.url = "http://127.0.0.1:1";
    const auto backend = MakeHighscoreBackend(settings);
    const std::string missing = c.http ? c.curl : c.mariadb;
    std::vector<RankingRow> rows;
    long long seconds = 0;
    EXPECT_EQ(backend->RequestOnlineId("Ana"), "");
    EXPECT_TRUE(backend->ConnectFailed());
    EXPECT_TRUE(backend->MissingLibrary());
    EXPECT_NE(backend->LastError().find(missing), std::string::npos) << backend->LastError();
    // Each later call fails too and keeps ConnectFailed and MissingLibrary set, so the scores keep
    // waiting as if the server were down.
    EXPECT_FALSE(backend->NewScoreInCategory("id", 640, "novicev", "s1", "replay"));
    EXPECT_TRUE(backend->ConnectFailed());
    EXPECT_FALSE(backend->ReadRanking("Novice", kPeriodDay, false, rows, seconds));
    EXPECT_TRUE(backend->MissingLibrary());
    EXPECT_NE(backend->LastError().find(missing), std::string::npos) << backend->LastError();
  }
  // With the libraries there, an unreachable server is only unreachable.
  RestoreOnlineLibraryFiles();
  HighscoreSettings settings;
  settings.host = "127.0.0.1";
  settings.port = 1;
  settings.connect_timeout = 1;
  const auto backend = MakeHighscoreBackend(settings);
  EXPECT_EQ(backend->RequestOnlineId("Ana"), "");
  EXPECT_TRUE(backend->ConnectFailed());
  EXPECT_FALSE(backend->MissingLibrary());
}

// RankingStatement gives an empty string for a table that holds no scores, a table name with text
// after it, or an unknown period; PeriodEndStatement does the same for an unknown period.
TEST(HighscoreStatements, OnlyTheScoreTablesAndKnownPeriodsMakeAStatement) {
  EXPECT_EQ(RankingStatement("players", "dia", false), "");
  EXPECT_EQ(RankingStatement("novicev a; DROP TABLE x", "dia", false), "");
  EXPECT_EQ(RankingStatement("novicev", "year", false), "");
  EXPECT_EQ(PeriodEndStatement("year"), "");
  for (const auto& c : kHighscoreCategories) {
    EXPECT_EQ(HighscoreTableOf(c.category), std::string(c.table));
  }
  // The trailing quote is not kept: the lookup still gives the plain table name.
  EXPECT_EQ(HighscoreTableOf("novicev'"), std::string("novicev"));

  // An unknown period keeps the statement.
  T_UpdateOnlineHighscore client(HighscoreSettings{});
  client.Change_Rango("dia", true);
  const std::string before = client.MyRangoQuery;
  // An unknown period leaves the statement built for the previous "dia" call in place.
  client.Change_Rango("year", false);
  EXPECT_EQ(client.MyRangoQuery, before);
}

}  // namespace
