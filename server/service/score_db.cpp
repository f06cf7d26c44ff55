#include "score_db.h"

#include <mysql.h>
#include <mysqld_error.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

namespace {

// A connection's prepared statements by their text: each is prepared once
// per connection and run again with new parameters.
using StatementCache = std::map<std::string, MYSQL_STMT*>;

// One use of a prepared statement of a connection.
class Statement {
 public:
  Statement(MYSQL* db, StatementCache& cache) : db_(db), cache_(cache) {}
  ~Statement() {
    if (!s_) return;
    if (owned_) {
      mysql_stmt_close(s_);
    } else {
      mysql_stmt_free_result(s_);
    }
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  MYSQL_STMT* get() const { return s_; }
  unsigned Errno() const { return s_ ? mysql_stmt_errno(s_) : mysql_errno(db_); }
  std::string Error() const { return s_ ? mysql_stmt_error(s_) : mysql_error(db_); }
  bool Prepare(const std::string& sql) {
    if (const auto it = cache_.find(sql); it != cache_.end()) {
      s_ = it->second;
      return true;
    }
    s_ = mysql_stmt_init(db_);
    owned_ = true;
    if (!s_ || mysql_stmt_prepare(s_, sql.c_str(), sql.size()) != 0) return false;
    cache_[sql] = s_;
    owned_ = false;
    return true;
  }
  bool Bind(MYSQL_BIND* binds) { return mysql_stmt_bind_param(s_, binds) == 0; }
  bool Execute() { return mysql_stmt_execute(s_) == 0; }
  // Reads past the results a CALL leaves; false on an error among them.
  bool DrainResults() {
    int r = 0;
    while ((r = mysql_stmt_next_result(s_)) == 0) mysql_stmt_free_result(s_);
    return r == -1;
  }

 private:
  MYSQL* db_;
  StatementCache& cache_;
  MYSQL_STMT* s_ = nullptr;
  bool owned_ = false;  // not in the cache: closed at the end of this use
};

MYSQL_BIND TextParam(const std::string& s, unsigned long& length) {
  MYSQL_BIND b{};
  length = s.size();
  b.buffer_type = MYSQL_TYPE_STRING;
  b.buffer = const_cast<char*>(s.data());
  b.buffer_length = length;
  b.length = &length;
  return b;
}

// How many nodes the server's cluster has now (0 for a server that is
// not part of a cluster).
int ClusterSize(MYSQL* db) {
  int size = 0;
  if (mysql_query(db, "SHOW STATUS LIKE 'wsrep_cluster_size'") != 0) return 0;
  if (MYSQL_RES* r = mysql_store_result(db)) {
    if (MYSQL_ROW row = mysql_fetch_row(r); row && row[1]) size = std::atoi(row[1]);
    mysql_free_result(r);
  }
  return size;
}

}  // namespace

bool ParseScoreDbSettings(const std::string& text, ScoreDbSettings& s, std::string& error) {
  // The same "key=value" file as the game's; only a host named in it counts.
  HighscoreSettings read;
  read.host.clear();
  read.schema = s.schema;
  read.user = s.user;
  read.password = s.password;
  ParseHighscoreSettings(text, read);
  s.schema = read.schema;
  s.user = read.user;
  s.password = read.password;
  s.hosts.clear();
  if (!read.hosts.empty()) {
    std::string unreadable;
    for (const HighscoreHost& h : ParseHostList(read.hosts, &unreadable)) {
      s.hosts.emplace_back(h.host, h.port);
    }
    if (!unreadable.empty()) {
      error = "bad server in hosts: " + unreadable;
      return false;
    }
  } else if (!read.host.empty()) {
    s.hosts.emplace_back(read.host, read.port);
  }
  if (s.hosts.empty()) {
    error = "no database host (hosts= or host=)";
    return false;
  }
  return true;
}

struct ScoreDatabase::Connection {
  MYSQL* db = nullptr;
  std::size_t host = 0;  // the host it uses (or tries next)
  StatementCache prepared;
  void Close() {
    for (auto& [sql, st] : prepared) mysql_stmt_close(st);
    prepared.clear();
    if (db) mysql_close(db);
    db = nullptr;
  }
};

// A connection taken from the pool for one request, given back at the end.
class ScoreDatabase::Lease {
 public:
  explicit Lease(ScoreDatabase& owner) : owner_(owner) {
    std::unique_lock lock(owner_.mutex_);
    if (owner_.released_.wait_for(lock, owner_.settings_.pool_wait,
                                  [this] { return !owner_.free_.empty(); })) {
      c_ = owner_.free_.back();
      owner_.free_.pop_back();
    }
  }
  ~Lease() {
    if (!c_) return;
    {
      std::lock_guard lock(owner_.mutex_);
      owner_.free_.push_back(c_);
    }
    owner_.released_.notify_one();
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  Connection* get() const { return c_; }

 private:
  ScoreDatabase& owner_;
  Connection* c_ = nullptr;
};

ScoreDatabase::ScoreDatabase(ScoreDbSettings settings)
    : settings_(std::move(settings)),
      batcher_(static_cast<std::size_t>(std::max(1, settings_.max_batch)),
               settings_.batch_writers) {
  for (int i = 0; i < std::max(1, settings_.pool_size); ++i) {
    auto c = std::make_unique<Connection>();
    // The connections start spread over the hosts.
    c->host = static_cast<std::size_t>(i) % settings_.hosts.size();
    free_.push_back(c.get());
    pool_.push_back(std::move(c));
  }
}

ScoreDatabase::~ScoreDatabase() {
  for (auto& c : pool_) c->Close();
}

std::string ScoreDatabase::LastError() const {
  std::lock_guard lock(mutex_);
  return last_error_;
}

void ScoreDatabase::Drop(Connection& c, const std::string& why) {
  {
    std::lock_guard lock(mutex_);
    last_error_ = settings_.hosts[c.host].first + ":" +
                  std::to_string(settings_.hosts[c.host].second) + ": " + why;
  }
  c.Close();
  c.host = (c.host + 1) % settings_.hosts.size();
}

bool ScoreDatabase::Open(Connection& c) {
  if (c.db) return true;
  MYSQL* db = mysql_init(nullptr);
  if (!db) return false;
  mysql_options(db, MYSQL_OPT_CONNECT_TIMEOUT, &settings_.connect_timeout);
  mysql_options(db, MYSQL_OPT_READ_TIMEOUT, &settings_.read_timeout);
  mysql_options(db, MYSQL_OPT_WRITE_TIMEOUT, &settings_.write_timeout);
  mysql_options(db, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  const auto& [host, port] = settings_.hosts[c.host];
  if (!mysql_real_connect(db, host.c_str(), settings_.user.c_str(), settings_.password.c_str(),
                          settings_.schema.c_str(), port, nullptr, CLIENT_MULTI_RESULTS)) {
    const std::string why = std::string("cannot connect: ") + mysql_error(db);
    mysql_close(db);
    Drop(c, why);
    return false;
  }
  // On a cluster node, a read first waits for the writes the cluster has
  // already made (a score just recorded through another node is in the
  // ranking). Only where another node can have written: a cluster of one
  // member has nobody to wait for, yet Galera holds such a read until the
  // node's next keepalive, up to a second. A server without the setting
  // simply keeps its default.
  if (settings_.hosts.size() > 1 || ClusterSize(db) > 1) {
    mysql_query(db, "SET SESSION wsrep_sync_wait = 1");
  }
  c.db = db;
  return true;
}

template <typename F>
DbResult ScoreDatabase::Run(F&& step) {
  Lease lease(*this);
  Connection* c = lease.get();
  if (!c) {
    std::lock_guard lock(mutex_);
    last_error_ = "no free database connection";
    return DbResult::kUnavailable;
  }
  // Each host gets two chances: a broken pooled connection, then a new one.
  const std::size_t attempts = settings_.hosts.size() * 2;
  for (std::size_t a = 0; a < attempts; ++a) {
    if (!Open(*c)) continue;
    std::string why;
    switch (step(c->db, c->prepared, why)) {
      case Step::kDone:
        return DbResult::kOk;
      case Step::kRefused:
        return DbResult::kRefused;
      case Step::kTooMany:
        return DbResult::kTooMany;
      case Step::kUnknownId:
        return DbResult::kUnknownId;
      case Step::kRetry:
        Drop(*c, why);
        break;
    }
  }
  return DbResult::kUnavailable;
}

DbResult ScoreDatabase::NewPlayer(const std::string& name, std::string& id) {
  return Run([&](MYSQL* db, StatementCache& cache, std::string& why) {
    Statement st(db, cache);
    unsigned long length = 0;
    MYSQL_BIND in = TextParam(name, length);
    char out_id[64] = {};
    unsigned long out_length = 0;
    my_bool is_null = 0;
    MYSQL_BIND out{};
    out.buffer_type = MYSQL_TYPE_STRING;
    out.buffer = out_id;
    out.buffer_length = sizeof out_id - 1;
    out.length = &out_length;
    out.is_null = &is_null;
    if (!st.Prepare("SELECT uniqueID(?)") || !st.Bind(&in) || !st.Execute() ||
        mysql_stmt_bind_result(st.get(), &out) != 0 || mysql_stmt_store_result(st.get()) != 0 ||
        mysql_stmt_fetch(st.get()) != 0 || is_null || out_length == 0 ||
        out_length >= sizeof out_id) {
      why = "new player: " + st.Error();
      return Step::kRetry;
    }
    id.assign(out_id, out_length);
    return Step::kDone;
  });
}

DbResult ScoreDatabase::Recorded(const std::string& id, const std::string& table,
                                 const std::string& submission, bool& recorded) {
  const std::string verified = VerifiedTableOf(table);
  if (verified.empty()) return DbResult::kRefused;
  int state = -1;
  const DbResult outcome = Run([&](MYSQL* db, StatementCache& cache, std::string& why) {
    Statement st(db, cache);
    unsigned long lengths[3] = {};
    MYSQL_BIND in[3] = {TextParam(id, lengths[0]), TextParam(verified, lengths[1]),
                        TextParam(submission, lengths[2])};
    long long answer = -1;
    my_bool is_null = 0;
    MYSQL_BIND out{};
    out.buffer_type = MYSQL_TYPE_LONGLONG;
    out.buffer = &answer;
    out.is_null = &is_null;
    if (!st.Prepare("SELECT SUBMISSION_STATE(?, ?, ?)") || !st.Bind(in) || !st.Execute() ||
        mysql_stmt_bind_result(st.get(), &out) != 0 || mysql_stmt_store_result(st.get()) != 0 ||
        mysql_stmt_fetch(st.get()) != 0 || is_null) {
      why = "submission state: " + st.Error();
      return Step::kRetry;
    }
    state = static_cast<int>(answer);
    return Step::kDone;
  });
  if (outcome != DbResult::kOk) return outcome;
  // 0 recorded, 1 new, 2 unknown id, 5 unknown table.
  recorded = state == 0;
  if (state == 2) return DbResult::kUnknownId;
  return state == 0 || state == 1 ? DbResult::kOk : DbResult::kRefused;
}

DbResult ScoreDatabase::Submit(const std::string& id, const std::string& table, int score,
                               const std::string& submission, const std::string& level,
                               bool& already) {
  // The service records only verified scores, in their own tables.
  const std::string verified = VerifiedTableOf(table);
  if (verified.empty()) return DbResult::kRefused;
  PendingScore pending{id, verified, score, submission, level};
  batcher_.Run(pending, [this](const std::vector<PendingScore*>& batch) { SubmitBatch(batch); });
  already = pending.already;
  return pending.result;
}

void ScoreDatabase::SubmitBatch(const std::vector<PendingScore*>& batch) {
  nlohmann::json items = nlohmann::json::array();
  for (const PendingScore* p : batch) {
    items.push_back({{"id", p->id},
                     {"score", p->score},
                     {"category", p->table},
                     {"submission", p->submission},
                     {"level", p->level}});
  }
  const std::string text = items.dump();
  std::vector<int> results;
  // Whether the batch has already been sent once: a connection lost after
  // the server committed it finds its rows on the next host, and those rows
  // are this batch's own.
  bool sent = false;
  const DbResult outcome = Run([&](MYSQL* db, StatementCache& cache, std::string& why) {
    // One round trip and one transaction for the whole batch: the routine
    // finds submissions already recorded, checks each id, its rate and its
    // score, and records the rest.
    Statement st(db, cache);
    unsigned long length = 0;
    MYSQL_BIND in = TextParam(text, length);
    std::vector<char> answer(batch.size() * 2 + 16);
    unsigned long answer_length = 0;
    my_bool is_null = 0;
    MYSQL_BIND out{};
    out.buffer_type = MYSQL_TYPE_STRING;
    out.buffer = answer.data();
    out.buffer_length = answer.size();
    out.length = &answer_length;
    out.is_null = &is_null;
    if (!st.Prepare("CALL SUBMIT_BATCH(?)") || !st.Bind(&in)) {
      why = "submission: " + st.Error();
      return Step::kRetry;
    }
    // A batch touching a player's rows that another node wrote at the same
    // moment is told to try again; it left nothing behind.
    for (int conflicts = 0;; ++conflicts) {
      const bool sent_before = sent;
      sent = true;
      if (st.Execute() && mysql_stmt_bind_result(st.get(), &out) == 0 &&
          mysql_stmt_store_result(st.get()) == 0 && mysql_stmt_fetch(st.get()) == 0 && !is_null &&
          answer_length < answer.size() && mysql_stmt_free_result(st.get()) == 0 &&
          st.DrainResults()) {
        results.clear();
        for (std::size_t i = 0; i < answer_length; ++i) {
          if (answer[i] >= '0' && answer[i] <= '9') results.push_back(answer[i] - '0');
        }
        if (results.size() != batch.size()) {
          why = "submission: " + std::to_string(results.size()) + " answers for " +
                std::to_string(batch.size()) + " scores";
          return Step::kRetry;
        }
        if (sent_before) {
          for (int& r : results) r = r == 0 ? 1 : r;
        }
        return Step::kDone;
      }
      if (st.Errno() != ER_LOCK_DEADLOCK || conflicts == 2) break;
    }
    why = "submission: " + st.Error();
    return Step::kRetry;
  });
  for (std::size_t i = 0; i < batch.size(); ++i) {
    PendingScore& p = *batch[i];
    if (outcome != DbResult::kOk) {
      p.result = outcome;
      continue;
    }
    // The routine's answers: 1 recorded, 0 already recorded, 2 unknown id,
    // 3 over the id's rate, 4 impossible score, 5 unknown category, 6 the
    // level recorded under another submission.
    switch (results[i]) {
      case 0:
      case 1:
        p.result = DbResult::kOk;
        p.already = results[i] == 0;
        break;
      case 2:
        p.result = DbResult::kUnknownId;
        break;
      case 3:
        p.result = DbResult::kTooMany;
        break;
      case 6:
        p.result = DbResult::kCopy;
        break;
      default:
        p.result = DbResult::kRefused;
        break;
    }
  }
}

DbResult ScoreDatabase::ReadRanking(const std::string& table, const std::string& period,
                                    bool previous, Ranking& out) {
  // The service's rankings hold verified scores only.
  const std::string sql = RankingStatement(VerifiedTableOf(table), period, previous);
  const std::string end_sql = PeriodEndStatement(period);
  if (sql.empty() || end_sql.empty()) return DbResult::kRefused;
  return Run([&](MYSQL* db, StatementCache& cache, std::string& why) {
    Statement st(db, cache);
    if (!st.Prepare(sql) || !st.Execute()) {
      why = "ranking: " + st.Error();
      return Step::kRetry;
    }
    std::vector<RankingRow> rows;
    if (!FetchRankingRows(st.get(), rows)) {
      why = "ranking: " + st.Error();
      return Step::kRetry;
    }
    Statement end(db, cache);
    long long seconds = -1;
    my_bool is_null = 0;
    MYSQL_BIND col{};
    col.buffer_type = MYSQL_TYPE_LONGLONG;
    col.buffer = &seconds;
    col.is_null = &is_null;
    if (!end.Prepare(end_sql) || !end.Execute() || mysql_stmt_bind_result(end.get(), &col) != 0 ||
        mysql_stmt_store_result(end.get()) != 0 || mysql_stmt_fetch(end.get()) != 0) {
      why = "period end: " + end.Error();
      return Step::kRetry;
    }
    out.rows = std::move(rows);
    out.seconds_left = is_null ? -1 : seconds;
    return Step::kDone;
  });
}

bool ScoreDatabase::Ping() {
  return Run([](MYSQL* db, StatementCache&, std::string& why) {
           if (mysql_query(db, "SELECT 1") != 0) {
             why = std::string("ping: ") + mysql_error(db);
             return Step::kRetry;
           }
           if (MYSQL_RES* r = mysql_store_result(db)) mysql_free_result(r);
           return Step::kDone;
         }) == DbResult::kOk;
}
