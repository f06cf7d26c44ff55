/*
 * Talks to the MariaDB score database through prepared statements: it builds ranking and
 * period-end SQL for known tables only, reads result rows into RankingRow cells, and sends names
 * and scores through stored procedures. T_UpdateOnlineHighscore connects lazily in Connect, which
 * each database call runs first, and a failure through Fail records the error with the password
 * masked and closes the connection, so the next call reconnects. Change_Categoria and Change_Rango
 * build MyRangoQuery, which GetRanking then runs before reading the period's remaining seconds on
 * the same connection. Close and Cancel take db_mutex_, so Cancel can reach the connection from
 * another thread.
 */
#include "highscores/highscore_client.h"

#include <cstring>
#include <utility>

#include "highscores/online_libraries.h"
#include "highscores/score_limits.h"

namespace {

// The columns of the rankings. The date and time are numbers such as
// 20261215 and 130512; the week is YYYYWW.
constexpr const char* kDateTimeColumns =
    "SELECT a.name AS name, a.score AS score, "
    "year(a.time)*10000+month(a.time)*100+day(a.time) AS d, "
    "hour(a.time)*10000+minute(a.time)*100+second(a.time) AS t FROM ";
// Ties on score go to the earlier entry, and at most 100 rows come back.
constexpr const char* kBestFirst = " ORDER BY a.score DESC, a.time LIMIT 100";

// The periods' keys, as the server computes them from its clock; each
// matches a stored, indexed column of the score tables.
constexpr const char* kBlockNow = "TO_DAYS(now())*8 + HOUR(now()) DIV 3";
constexpr const char* kBlockBefore =
    "TO_DAYS(now() - INTERVAL 3 HOUR)*8 + HOUR(now() - INTERVAL 3 HOUR) DIV 3";
constexpr const char* kMonthNow = "EXTRACT(YEAR_MONTH FROM now())";
constexpr const char* kMonthBefore = "EXTRACT(YEAR_MONTH FROM now() - INTERVAL 1 MONTH)";

// The rows of one period through the index of its key (key = value), in
// the index's order. The index is named: where a period holds half the
// table, the server would otherwise read the whole table and sort it.
std::string DateTimeRanking(const std::string& table, const std::string& key,
                            const std::string& value) {
  // The table and value are spliced into the SQL text, so callers pass only known tables and the
  // fixed expressions above.
  return kDateTimeColumns + table + " a FORCE INDEX (by_" + key + ") WHERE a." + key + " = " +
         value + kBestFirst;
}

// The week value serves both as the filter and as the t column, so every row of a week ranking
// carries the same t.
std::string WeekRanking(const std::string& table, const std::string& week) {
  return "SELECT a.name AS name, a.score AS score, a.week AS d, " + week + " AS t FROM " + table +
         " a FORCE INDEX (by_week) WHERE a.week = " + week + kBestFirst;
}

// A name as the server takes it: valid UTF-8 (anything else becomes "?"),
// at most 64 characters.
std::string ServerName(const std::string& name) {
  std::string out;
  std::size_t chars = 0;
  // Counts characters rather than bytes: each accepted sequence or each "?" is one of the 64.
  for (std::size_t i = 0; i < name.size() && chars < 64; ++chars) {
    const auto c = static_cast<unsigned char>(name[i]);
    // The lead byte gives the sequence length: 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4; a
    // stray continuation byte or any other lead gets 0.
    std::size_t len = c < 0x80         ? 1
                      : (c >> 5) == 6  ? 2
                      : (c >> 4) == 14 ? 3
                      : (c >> 3) == 30 ? 4
                                       : 0;
    // A sequence running past the end, or a NUL byte, is replaced too; for "é" (C3 A9), C3 gives
    // length 2 and A9 passes the 10xxxxxx check, so both bytes are kept.
    bool ok = len > 0 && i + len <= name.size() && c != 0;
    for (std::size_t k = 1; ok && k < len; ++k) {
      ok = (static_cast<unsigned char>(name[i + k]) & 0xC0) == 0x80;
    }
    if (ok) {
      out.append(name, i, len);
      i += len;
    } else {
      // Only the bad lead byte is skipped, so the bytes after it are tried again as new
      // characters.
      out += '?';
      i += 1;
    }
  }
  return out;
}

// Owns one MYSQL_STMT and closes it when it goes out of scope. stmt_init may give null, which
// Prepare and Error handle; the other methods assume Prepare succeeded first, as every caller's &&
// chain ensures.
class Statement {
 public:
  Statement(const MariaDbFunctions& db, MYSQL* connection)
      : db_(db), s_(db.stmt_init(connection)) {}
  ~Statement() {
    if (s_) db_.stmt_close(s_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  MYSQL_STMT* get() const { return s_; }
  std::string Error() const { return s_ ? db_.stmt_error(s_) : "out of memory"; }
  unsigned Errno() const { return s_ ? db_.stmt_errno(s_) : 0; }

  bool Prepare(const std::string& sql) {
    return s_ && db_.stmt_prepare(s_, sql.c_str(), sql.size()) == 0;
  }
  // Binds text parameters, in order.
  bool BindStrings(std::vector<std::string>& values) {
    // The binds point into `values` and lengths_, so `values` must stay alive and unchanged until
    // Execute has run.
    binds_.assign(values.size(), MYSQL_BIND{});
    lengths_.assign(values.size(), 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
      lengths_[i] = values[i].size();
      binds_[i].buffer_type = MYSQL_TYPE_STRING;
      binds_[i].buffer = values[i].data();
      binds_[i].buffer_length = values[i].size();
      binds_[i].length = &lengths_[i];
    }
    return db_.stmt_bind_param(s_, binds_.data()) == 0;
  }
  // Binds the parameters given (already filled in).
  bool Bind(std::vector<MYSQL_BIND>& binds) { return db_.stmt_bind_param(s_, binds.data()) == 0; }
  bool Execute() { return db_.stmt_execute(s_) == 0; }
  // Reads past the results a CALL leaves; false on an error among them.
  bool DrainResults() {
    int r = 0;
    // stmt_next_result gives 0 while another result follows, -1 when none is left and a positive
    // value on an error.
    while ((r = db_.stmt_next_result(s_)) == 0) {
      db_.stmt_free_result(s_);
    }
    return r == -1;
  }

 private:
  const MariaDbFunctions& db_;
  MYSQL_STMT* s_;
  std::vector<MYSQL_BIND> binds_;
  std::vector<unsigned long> lengths_;
};

}  // namespace

// An unknown category falls back to the first table rather than failing.
const char* HighscoreTableOf(std::string_view category) {
  for (const HighscoreCategory& c : kHighscoreCategories) {
    if (category == c.category) return c.table;
  }
  return kHighscoreCategories[0].table;
}

bool IsHighscoreTable(std::string_view table) {
  for (const HighscoreCategory& c : kHighscoreCategories) {
    if (table == c.table) return true;
  }
  return false;
}

// Empty for an unknown table, so an unknown name never reaches SQL text.
std::string VerifiedTableOf(std::string_view table) {
  return IsHighscoreTable(table) ? "verified_" + std::string(table) : "";
}

std::string RankingStatement(const std::string& table, const std::string& period, bool previous) {
  // The table must be one of ours: it is part of the statement's text.
  const bool verified =
      table.rfind("verified_", 0) == 0 && IsHighscoreTable(std::string_view(table).substr(9));
  // substr(9) skips the nine letters of "verified_"; an empty result tells Change_Rango to keep
  // its previous statement.
  if (!IsHighscoreTable(table) && !verified) return "";
  if (period == kPeriod3Hours) {
    return DateTimeRanking(table, "block3h", previous ? kBlockBefore : kBlockNow);
  }
  if (period == kPeriodDay) {
    return DateTimeRanking(table, "day", previous ? "CURDATE() - INTERVAL 1 DAY" : "CURDATE()");
  }
  if (period == kPeriodWeek) {
    return WeekRanking(table,
                       previous ? "YEARWEEK(now() - INTERVAL 1 WEEK, 0)" : "YEARWEEK(now(), 0)");
  }
  if (period == kPeriodMonth) {
    // The previous month's ranking merges both months' top 100, each read in index order, then
    // orders by score and the d and t columns and keeps the best 100.
    if (!previous) return DateTimeRanking(table, "month", kMonthNow);
    // From the first of last month on: last month's best and this month's
    // best, each read in index order, merged.
    return "(" + DateTimeRanking(table, "month", kMonthBefore) + ") UNION ALL (" +
           DateTimeRanking(table, "month", kMonthNow) + ") ORDER BY score DESC, d, t LIMIT 100";
  }
  return "";
}

std::string PeriodEndStatement(const std::string& period) {
  std::string end;
  if (period == kPeriod3Hours) {
    // The end of the current three-hour block: at 14:20, 14 DIV 3 = 4, and (4 + 1) * 3 = 15 gives
    // 15:00 today.
    end = "TIMESTAMP(CURDATE()) + INTERVAL (HOUR(now()) DIV 3 + 1) * 3 HOUR";
  } else if (period == kPeriodDay) {
    end = "TIMESTAMP(CURDATE() + INTERVAL 1 DAY)";
  } else if (period == kPeriodWeek) {
    // Weeks start on Sunday (DAYOFWEEK 1).
    end = "TIMESTAMP(CURDATE() + INTERVAL (8 - DAYOFWEEK(CURDATE())) DAY)";
  } else if (period == kPeriodMonth) {
    // The first day of next month, at midnight.
    end = "TIMESTAMP(LAST_DAY(CURDATE()) + INTERVAL 1 DAY)";
  } else {
    return "";
  }
  // Seconds from now until the period ends; an unknown period gives "" and so no statement.
  return "SELECT TIMESTAMPDIFF(SECOND, now(), " + end + ")";
}

// ---- rows ------------------------------------------------------------------

RankingCelda RankingCelda::CreateMe_String(const std::string& s) {
  RankingCelda c;
  c.Valor_String = s;
  return c;
}
RankingCelda RankingCelda::CreateMe_Int(int i) {
  RankingCelda c;
  c.Valor_Int = i;
  return c;
}
RankingCelda RankingCelda::CreateMe_IntRanking(int i) {
  RankingCelda c;
  c.Int_Ranking = i;
  return c;
}

void RankingRow::Insert_String(const std::string& s) {
  Lista_Celdas.push_back(RankingCelda::CreateMe_String(s));
}
void RankingRow::Insert_Int(int i) {
  Lista_Celdas.push_back(RankingCelda::CreateMe_Int(i));
}
void RankingRow::Instert_Int_Ranking(int i) {
  Lista_Celdas.push_back(RankingCelda::CreateMe_IntRanking(i));
}
std::string RankingRow::Name() const {
  return Lista_Celdas.size() > 0 ? Lista_Celdas[0].Valor_String : "";
}
int RankingRow::Score() const {
  return Lista_Celdas.size() > 1 ? Lista_Celdas[1].Valor_Int : 0;
}
std::string RankingRow::DateCell() const {
  return Lista_Celdas.size() > 2 ? Lista_Celdas[2].Valor_String : "";
}
std::string RankingRow::TimeCell() const {
  return Lista_Celdas.size() > 3 ? Lista_Celdas[3].Valor_String : "";
}

// The 1-based position of the first row with this name and score, 0 when none matches.
int AlertNewRanking(const std::vector<RankingRow>& rows, const std::string& name, int score) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].Name() == name && rows[i].Score() == score) return static_cast<int>(i) + 1;
  }
  return 0;
}

// ---- the client --------------------------------------------------------------

T_UpdateOnlineHighscore::T_UpdateOnlineHighscore(HighscoreSettings settings)
    : settings_(std::move(settings)) {
  // Builds the starting ranking statement from the initial period and category fields, the current
  // block rather than the one before.
  Change_Rango(MytipoRango, false);
}

T_UpdateOnlineHighscore::~T_UpdateOnlineHighscore() {
  Close();
}

void T_UpdateOnlineHighscore::Close() {
  // Under the lock so that a Cancel from another thread never uses a connection being closed.
  std::lock_guard lock(db_mutex_);
  if (db_) api_->close(db_);
  db_ = nullptr;
}

void T_UpdateOnlineHighscore::Cancel() {
  std::lock_guard lock(db_mutex_);
  if (db_) api_->cancel(db_);
}

std::string T_UpdateOnlineHighscore::WithoutPassword(std::string text) const {
  const std::string& password = settings_.password;
  if (password.empty()) return text;
  // The search resumes after the three stars, so the replacement is never matched again.
  for (std::size_t at = text.find(password); at != std::string::npos;
       at = text.find(password, at + 3)) {
    text.replace(at, password.size(), "***");
  }
  return text;
}

bool T_UpdateOnlineHighscore::Fail(const std::string& what) {
  // The connection is dropped so the next call starts with a fresh one.
  error_ = WithoutPassword(what);
  Close();
  return false;
}

bool T_UpdateOnlineHighscore::Connect() {
  connect_failed_ = false;
  if (db_) return true;
  // Stays true through every early return below, so ConnectFailed reports a failure to connect
  // rather than an error in a statement.
  connect_failed_ = true;
  std::string missing;
  api_ = MariaDb(&missing);
  // Without the client library no server can be reached; missing_library_ lets the caller stop
  // trying others.
  if (!api_) {
    missing_library_ = true;
    error_ = "cannot connect: " + missing;
    return false;
  }
  MYSQL* db = api_->init(nullptr);
  if (!db) return Fail("no connection object");
  const unsigned connect = settings_.connect_timeout, read = settings_.read_timeout,
                 write = settings_.write_timeout;
  api_->options(db, MYSQL_OPT_CONNECT_TIMEOUT, &connect);
  api_->options(db, MYSQL_OPT_READ_TIMEOUT, &read);
  api_->options(db, MYSQL_OPT_WRITE_TIMEOUT, &write);
  api_->options(db, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  // An empty socket path means TCP to host and port.
  const char* socket = settings_.socket.empty() ? nullptr : settings_.socket.c_str();
  // CLIENT_MULTI_RESULTS lets the CALL statements return the extra results DrainResults reads.
  if (!api_->real_connect(db, settings_.host.c_str(), settings_.user.c_str(),
                          settings_.password.c_str(), settings_.schema.c_str(), settings_.port,
                          socket, CLIENT_MULTI_RESULTS)) {
    error_ = WithoutPassword(std::string("cannot connect: ") + api_->error(db));
    // db_ is not yet set here, so the handle is closed directly rather than through Close.
    api_->close(db);
    return false;
  }
  // db_ is published under the lock that Cancel takes.
  std::lock_guard lock(db_mutex_);
  db_ = db;
  connect_failed_ = false;
  return true;
}

std::string T_UpdateOnlineHighscore::RequestOnlineId(const std::string& name) {
  if (!Connect()) return "";
  Statement st(*api_, db_);
  std::vector<std::string> params = {ServerName(name)};
  if (!st.Prepare("SELECT uniqueID(?)") || !st.BindStrings(params) || !st.Execute()) {
    Fail("id request: " + st.Error());
    return "";
  }
  char id[64] = {};
  unsigned long length = 0;
  my_bool is_null = 0;
  MYSQL_BIND out{};
  out.buffer_type = MYSQL_TYPE_STRING;
  out.buffer = id;
  // One byte short of the buffer; a length of 64 or more means the id did not fit and is rejected
  // below.
  out.buffer_length = sizeof id - 1;
  out.length = &length;
  out.is_null = &is_null;
  if (api_->stmt_bind_result(st.get(), &out) != 0 || api_->stmt_store_result(st.get()) != 0 ||
      api_->stmt_fetch(st.get()) != 0 || is_null || length == 0 || length >= sizeof id) {
    Fail("id request: no id in the answer " + st.Error());
    return "";
  }
  return std::string(id, length);
}

bool T_UpdateOnlineHighscore::NewScore(const std::string& id, int score) {
  // A zero score succeeds without contacting the server.
  if (score == 0) return true;
  // Checked before connecting; the text "impossible score" is one the backend treats as a refusal,
  // and the connection is left open.
  if (!IsPossibleLevelTotal(score)) {
    error_ = "submission: impossible score " + std::to_string(score);
    return false;
  }
  if (!Connect()) return false;
  Statement st(*api_, db_);
  std::string id_text = id;
  unsigned long id_length = id_text.size();
  std::vector<MYSQL_BIND> b(2);
  b[0].buffer_type = MYSQL_TYPE_STRING;
  b[0].buffer = id_text.data();
  b[0].buffer_length = id_length;
  b[0].length = &id_length;
  b[1].buffer_type = MYSQL_TYPE_LONG;
  b[1].buffer = &score;
  // DrainResults must run, or results left by the CALL would block the next statement on this
  // connection.
  if (!st.Prepare("CALL SUBMIT(?, ?)") || !st.Bind(b) || !st.Execute() || !st.DrainResults()) {
    return Fail("submission: " + st.Error());
  }
  return true;
}

bool T_UpdateOnlineHighscore::NewScoreInCategory(const std::string& id, int score,
                                                 const std::string& table,
                                                 const std::string& submission) {
  if (score == 0) return true;
  if (!IsPossibleLevelTotal(score)) {
    error_ = "submission: impossible score " + std::to_string(score);
    return false;
  }
  if (!Connect()) return false;
  Statement st(*api_, db_);
  std::string texts[3] = {id, table, submission};
  unsigned long lengths[3] = {texts[0].size(), texts[1].size(), texts[2].size()};
  std::vector<MYSQL_BIND> b(4);
  for (int i = 0; i < 3; ++i) {
    // Parameter order is id, score, table, submission: text i = 0 goes to slot 0 and texts 1 and 2
    // to slots 2 and 3, leaving slot 1 for the score.
    MYSQL_BIND& t = b[i == 0 ? 0 : i + 1];
    t.buffer_type = MYSQL_TYPE_STRING;
    t.buffer = texts[i].data();
    t.buffer_length = lengths[i];
    t.length = &lengths[i];
  }
  b[1].buffer_type = MYSQL_TYPE_LONG;
  b[1].buffer = &score;
  if (!st.Prepare("CALL SUBMIT_CATEGORY(?, ?, ?, ?)") || !st.Bind(b) || !st.Execute() ||
      !st.DrainResults()) {
    return Fail("submission: " + st.Error());
  }
  return true;
}

void T_UpdateOnlineHighscore::Change_Categoria(const std::string& categoria) {
  // Rebuilds the statement for the new table, keeping the current period and whether it is the
  // previous one.
  MyCategoria = HighscoreTableOf(categoria);
  Change_Rango(MytipoRango, previous_);
}

void T_UpdateOnlineHighscore::Change_Rango(const std::string& period, bool previous) {
  MytipoRango = period;
  const std::string statement = RankingStatement(MyCategoria, period, previous);
  // An unknown period still replaces MytipoRango but leaves MyRangoQuery and previous_ as they
  // were.
  if (statement.empty()) return;
  MyRangoQuery = statement;
  previous_ = previous;
}

bool FetchRankingRows(MYSQL_STMT* st, std::vector<RankingRow>& rows) {
  // A statement was made, so the library is loaded.
  const MariaDbFunctions* db = MariaDb();
  if (db == nullptr) return false;
  // Longer values arrive truncated; the row is still kept, cut to the buffer size by `text`.
  char name[512], date[32], time[32];
  int score = 0;
  unsigned long lengths[4] = {};
  my_bool nulls[4] = {};
  MYSQL_BIND out[4] = {};
  char* texts[4] = {name, nullptr, date, time};
  const unsigned long sizes[4] = {sizeof name, 0, sizeof date, sizeof time};
  for (int i = 0; i < 4; ++i) {
    out[i].buffer_type = i == 1 ? MYSQL_TYPE_LONG : MYSQL_TYPE_STRING;
    out[i].buffer = i == 1 ? static_cast<void*>(&score) : texts[i];
    out[i].buffer_length = sizes[i];
    out[i].length = &lengths[i];
    out[i].is_null = &nulls[i];
  }
  if (db->stmt_bind_result(st, out) != 0 || db->stmt_store_result(st) != 0) return false;
  auto text = [&](int i) {
    return nulls[i] ? std::string() : std::string(texts[i], std::min(lengths[i], sizes[i]));
  };
  int r = 0;
  // MYSQL_DATA_TRUNCATED still delivers a row, so it continues the loop like 0.
  while ((r = db->stmt_fetch(st)) == 0 || r == MYSQL_DATA_TRUNCATED) {
    RankingRow row = RankingRow::Createme();
    row.Insert_String(text(0));
    row.Insert_Int(nulls[1] ? 0 : score);
    row.Insert_String(text(2));
    row.Insert_String(text(3));
    rows.push_back(std::move(row));
  }
  // Ends well only when the rows ran out; a fetch error returns false with the rows read so far.
  return r == MYSQL_NO_DATA;
}

bool T_UpdateOnlineHighscore::GetRanking() {
  if (MyRangoQuery.empty()) return Fail("no ranking statement");
  if (!Connect()) return false;
  Statement st(*api_, db_);
  if (!st.Prepare(MyRangoQuery) || !st.Execute()) return Fail("ranking: " + st.Error());
  // Rows are collected apart and moved in only on success, so a failed read keeps the previous
  // RankingLista.
  std::vector<RankingRow> rows;
  if (!FetchRankingRows(st.get(), rows)) return Fail("ranking: " + st.Error());
  RankingLista = std::move(rows);
  // Read after the ranking on the same connection; its failure gives -1 but does not fail the
  // ranking.
  SecondsLeft = ReadSecondsLeft();
  return true;
}

long long T_UpdateOnlineHighscore::ReadSecondsLeft() {
  const std::string sql = PeriodEndStatement(MytipoRango);
  // -1 for an unknown period or a closed connection; this path never calls Fail, so the connection
  // stays open.
  if (sql.empty() || !db_) return -1;
  Statement st(*api_, db_);
  long long seconds = -1;
  my_bool is_null = 0;
  MYSQL_BIND out{};
  out.buffer_type = MYSQL_TYPE_LONGLONG;
  out.buffer = &seconds;
  out.is_null = &is_null;
  if (!st.Prepare(sql) || !st.Execute() || api_->stmt_bind_result(st.get(), &out) != 0 ||
      api_->stmt_store_result(st.get()) != 0 || api_->stmt_fetch(st.get()) != 0 || is_null) {
    return -1;
  }
  return seconds;
}
