// The highscore client: the only code that talks to the highscore server, a
// MariaDB (or MySQL) database reached through MariaDB Connector/C. It asks
// the server for a player's online id, submits scores through the server's
// procedures and reads the ranking of one category for one period into
// RankingLista.
//
// Every statement is prepared; what comes from outside (names, ids, scores)
// travels only as bound parameters, and table names come only from the fixed
// list of categories below, never from text. The connection has connect,
// read and write timeouts of a few seconds. A connection that fails is
// closed, and the next call opens it again.
//
// Calls block until the server answers or a timeout passes: the game makes
// them only from the highscore worker (highscore_service.h), never on the
// frame loop. One client is used by one thread at a time.
#pragma once

#include <array>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "highscores/highscore_settings.h"

typedef struct st_mysql MYSQL;
typedef struct st_mysql_stmt MYSQL_STMT;
struct MariaDbFunctions;  // online_libraries.h

// The score tables, one per category, in the order of the categories.
struct HighscoreCategory {
  const char* category;  // the category's key, also the locale key of its name
  const char* table;
};
inline constexpr std::array<HighscoreCategory, 3> kHighscoreCategories = {{
    {"Novice", "novicev"},
    {"Amateur", "amateurv"},
    {"Professional", "professionalv"},
}};
// The table of a category key; the first category's table for anything else.
const char* HighscoreTableOf(std::string_view category);
// Whether a name is one of the score tables.
bool IsHighscoreTable(std::string_view table);
// The table of a score table's verified scores (those the score service
// recorded after playing their replay again): "verified_" and its name; ""
// for a name that is not a score table.
std::string VerifiedTableOf(std::string_view table);

// The periods of a ranking.
inline constexpr const char* kPeriod3Hours = "3hs";
inline constexpr const char* kPeriodDay = "dia";
inline constexpr const char* kPeriodWeek = "semana";
inline constexpr const char* kPeriodMonth = "mes";

// The window shows the best this many rows of a period.
inline constexpr int kRankingRows = 100;

// One cell of a ranking row; a cell uses one of its three values.
struct RankingCelda {
  std::string Valor_String;
  int Valor_Int = 0;
  int Int_Ranking = 0;
  static RankingCelda CreateMe_String(const std::string& s);
  static RankingCelda CreateMe_Int(int i);
  static RankingCelda CreateMe_IntRanking(int i);
};

// A ranking row as read: name, score, date column, time column (both as
// decimal text); the window appends the rank.
struct RankingRow {
  std::vector<RankingCelda> Lista_Celdas;
  static RankingRow Createme() { return {}; }
  void Insert_String(const std::string& s);
  void Insert_Int(int i);
  void Instert_Int_Ranking(int i);
  // The cells by meaning ("" or 0 when the row is shorter).
  std::string Name() const;
  int Score() const;
  std::string DateCell() const;
  std::string TimeCell() const;
};

// The rank (1 for the first row) of the first row with this name and score,
// or 0: where the current player's last level stands in a ranking.
int AlertNewRanking(const std::vector<RankingRow>& rows, const std::string& name, int score);

// The ranking statement of a category's table for a period: the current
// period, or with previous the one before it. Columns: name, score, then
// for the week the row's week number (YYYYWW, weeks starting on Sunday) and
// the week's number, otherwise the date as YYYYMMDD and the time as HHMMSS.
// The best kRankingRows rows of the period, best score first, earlier
// scores first among equal ones. The periods, by the server's clock: the
// three-hour block of the day (0-3, 3-6, ...) and the block before; today
// and yesterday; this week and last week; this month, and for the previous
// month the rows from the first of last month on (this month's too). An
// unknown period, or a table that is neither a score table nor a verified
// one, gives "".
std::string RankingStatement(const std::string& table, const std::string& period, bool previous);
// The statement that gives the seconds from the server's now to the end of
// the current period ("" for an unknown period).
std::string PeriodEndStatement(const std::string& period);

// Reads the rows of an executed ranking statement (name, score, date, time)
// into rows. False when the server fails part-way; mysql_stmt_error says why.
bool FetchRankingRows(MYSQL_STMT* st, std::vector<RankingRow>& rows);

class T_UpdateOnlineHighscore {
 public:
  std::string MyCategoria = "novicev";  // the table the ranking reads
  std::string MyRangoQuery;             // the ranking statement
  std::string MytipoRango = kPeriod3Hours;
  std::vector<RankingRow> RankingLista;  // the last ranking read
  // Seconds from the last ranking read to the end of the current period,
  // by the server's clock; -1 when unknown.
  long long SecondsLeft = -1;

  explicit T_UpdateOnlineHighscore(HighscoreSettings settings);
  ~T_UpdateOnlineHighscore();
  T_UpdateOnlineHighscore(const T_UpdateOnlineHighscore&) = delete;
  T_UpdateOnlineHighscore& operator=(const T_UpdateOnlineHighscore&) = delete;

  // Opens the connection unless it is open; false with LastError() when it
  // cannot be opened.
  bool Connect();
  bool IsOpen() const { return db_ != nullptr; }
  void Close();
  // From another thread: the call under way on the open connection fails at
  // once (its reads and writes are cut off); nothing when none is open.
  void Cancel();
  // What went wrong last, for the debug log. Never holds the password, even
  // where the server repeats a text that contains it.
  const std::string& LastError() const { return error_; }
  // Whether the last call failed because no connection could be opened.
  bool ConnectFailed() const { return connect_failed_; }
  // Whether that was because MariaDB Connector/C could not be loaded.
  bool MissingLibrary() const { return missing_library_; }

  // A new online id for a player name (uniqueID); "" on failure.
  std::string RequestOnlineId(const std::string& name);
  // SUBMIT(id, score): the score in the first category's table. A score of
  // 0 sends nothing and succeeds; one no level can produce
  // (score_limits.h) is not sent and fails with "impossible score".
  bool NewScore(const std::string& id, int score);
  // SUBMIT_CATEGORY(id, score, table, submission): the score in a
  // category's table; a submission name the server has already recorded is
  // not recorded again. A score of 0 sends nothing and succeeds; one no
  // level can produce is not sent and fails with "impossible score". The
  // server also refuses an id that submits too often ("too many
  // submissions").
  bool NewScoreInCategory(const std::string& id, int score, const std::string& table,
                          const std::string& submission);

  // The ranking reads the table of this category key ("Novice", "Amateur",
  // "Professional"); the statement follows.
  void Change_Categoria(const std::string& categoria);
  // The period ("3hs", "dia", "semana", "mes") and whether the one before;
  // an unknown period keeps the statement.
  void Change_Rango(const std::string& period, bool previous);
  // Reads the ranking of MyRangoQuery into RankingLista (emptied first) and
  // the time left in the period into SecondsLeft; false, with RankingLista
  // unchanged, when it cannot be read.
  bool GetRanking();
  int AlertNewRanking(const std::string& name, int score) const {
    return ::AlertNewRanking(RankingLista, name, score);
  }

 private:
  // Fails the call: keeps the error and closes the connection when the
  // server is gone or the statement could not run.
  bool Fail(const std::string& what);
  // The text with every copy of the password replaced by "***".
  std::string WithoutPassword(std::string text) const;
  long long ReadSecondsLeft();
  HighscoreSettings settings_;
  std::mutex db_mutex_;                    // guards db_ against Cancel from another thread
  const MariaDbFunctions* api_ = nullptr;  // set once a connection is tried
  MYSQL* db_ = nullptr;
  bool missing_library_ = false;
  bool previous_ = false;
  bool connect_failed_ = false;
  std::string error_;
};
