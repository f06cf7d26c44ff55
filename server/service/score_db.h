// The score service's way to the highscore database: a fixed pool of
// MariaDB connections shared by the request threads. The database is a list
// of hosts (the nodes of a Galera cluster, or one server); a connection
// that fails moves to the next host and the call is tried there, so a node
// that dies costs a request a retry, not an error. Every connection has
// connect, read and write timeouts; a request that finds no free connection
// within a few seconds, or no host that answers, gets "unavailable".
//
// The service records scores only after playing their replay again, in
// the verified tables (verified_novicev, ...), and its rankings read only
// those; the game's direct path (a private server) writes and reads the
// others.
//
// Statements are the game's own (the highscore routines and the ranking
// statements of highscore_client.h); what comes from a request travels only
// as bound parameters.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "batcher.h"
#include "highscores/highscore_client.h"

typedef struct st_mysql MYSQL;

struct ScoreDbSettings {
  std::vector<std::pair<std::string, unsigned>> hosts;  // host, port; tried in order
  std::string schema = "brolm";
  std::string user;
  std::string password;
  unsigned connect_timeout = 2;  // seconds
  unsigned read_timeout = 4;
  unsigned write_timeout = 4;
  int pool_size = 8;
  // Submissions that arrive together are recorded together, at most
  // `max_batch` in one transaction, in at most `batch_writers` transactions
  // at once. Fewer writers make larger batches: a commit costs a cluster
  // more than its rows do, so one writer records the most a second.
  int max_batch = 64;
  int batch_writers = 1;
  // How long a request waits for a free connection.
  std::chrono::milliseconds pool_wait{3000};
};

// Reads the database settings from "key=value" text: hosts=H:P,H:P,... (or
// host= and port= for one server), schema, user, password. False, with the
// reason, when no host is given.
bool ParseScoreDbSettings(const std::string& text, ScoreDbSettings& s, std::string& error);

enum class DbResult {
  kOk,
  kRefused,      // the database refused what was asked (a score it will not take)
  kUnknownId,    // the online id is not the database's
  kTooMany,      // the database's own rate for one online id is spent
  kCopy,         // the level's score is recorded already, under another submission
  kUnavailable,  // no host answered
};

struct Ranking {
  std::vector<RankingRow> rows;  // name, score, date, time cells
  long long seconds_left = -1;
};

// What the service's requests need from the database.
class ScoreStore {
 public:
  virtual ~ScoreStore() = default;
  // A new online id for a player's name.
  virtual DbResult NewPlayer(const std::string& name, std::string& id) = 0;
  // Whether a submission is recorded in a table already, for a known id
  // (kUnknownId for an id the database never gave).
  virtual DbResult Recorded(const std::string& id, const std::string& table,
                            const std::string& submission, bool& recorded) = 0;
  // Records a verified score of a level (ReplayVerdict::level); already
  // tells whether that submission was recorded before (then nothing is
  // written again). A level counts once: its score sent under another
  // submission, whoever sends it, is kCopy.
  virtual DbResult Submit(const std::string& id, const std::string& table, int score,
                          const std::string& submission, const std::string& level,
                          bool& already) = 0;
  // The best verified rows of a table for a period, as the game's
  // statements read them.
  virtual DbResult ReadRanking(const std::string& table, const std::string& period, bool previous,
                               Ranking& out) = 0;
  // Whether some host answers (the health check).
  virtual bool Ping() = 0;
  // The last failure seen, for the service's log.
  virtual std::string LastError() const = 0;
};

class ScoreDatabase : public ScoreStore {
 public:
  explicit ScoreDatabase(ScoreDbSettings settings);
  ~ScoreDatabase() override;
  ScoreDatabase(const ScoreDatabase&) = delete;
  ScoreDatabase& operator=(const ScoreDatabase&) = delete;

  DbResult NewPlayer(const std::string& name, std::string& id) override;
  DbResult Recorded(const std::string& id, const std::string& table, const std::string& submission,
                    bool& recorded) override;
  DbResult Submit(const std::string& id, const std::string& table, int score,
                  const std::string& submission, const std::string& level, bool& already) override;
  DbResult ReadRanking(const std::string& table, const std::string& period, bool previous,
                       Ranking& out) override;
  bool Ping() override;
  std::string LastError() const override;

 private:
  struct Connection;
  class Lease;
  // One submission waiting for its batch, and what became of it.
  struct PendingScore {
    const std::string& id;
    const std::string& table;
    int score;
    const std::string& submission;
    const std::string& level;
    DbResult result = DbResult::kUnavailable;
    bool already = false;
  };
  enum class Step { kDone, kRefused, kUnknownId, kTooMany, kRetry };
  // Runs one database step on a leased connection, moving along the hosts
  // while the step asks for a retry. The step may report a refusal.
  template <typename F>
  DbResult Run(F&& step);
  bool Open(Connection& c);
  void Drop(Connection& c, const std::string& why);
  // Records a batch of submissions in one call and one transaction.
  void SubmitBatch(const std::vector<PendingScore*>& batch);

  const ScoreDbSettings settings_;
  std::vector<std::unique_ptr<Connection>> pool_;
  std::vector<Connection*> free_;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  std::string last_error_;
  Batcher<PendingScore> batcher_;
};
