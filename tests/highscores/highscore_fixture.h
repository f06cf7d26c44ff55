// The private highscore server that CTest starts for these tests (see
// cmake/modules/highscores.cmake), reached with the game's own settings, and
// an administrator's connection to arrange rows the game could never write
// (chosen times, missing tables).
#pragma once

#include <gtest/gtest.h>
#include <mysql.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "highscores/highscore_client.h"
#include "highscores/highscore_settings.h"

class HighscoreAdmin {
 public:
  // The game's settings, the administrator connected, every table emptied.
  bool Open() {
    // The game's own settings lead to the test server.
    setenv("BROLM_HIGHSCORES_FILE", BROLM_TEST_HIGHSCORES_FILE, 1);
    game_ = LoadHighscoreSettings();
    if (game_.source.empty()) {
      ADD_FAILURE() << "no test server: run through CTest, which starts it";
      return false;
    }
    if (!Reconnect()) return false;
    for (const HighscoreCategory& c : kHighscoreCategories) {
      Admin(std::string("DELETE FROM ") + c.table);
      Admin("DELETE FROM " + VerifiedTableOf(c.table));
    }
    Admin("DELETE FROM verified_levels");
    Admin("DELETE FROM submission_rate");
    Admin("DELETE FROM players");
    return true;
  }
  void Close() {
    if (admin_) mysql_close(admin_);
    admin_ = nullptr;
  }
  // Connects the administrator (again): the user running the tests, through
  // the socket.
  bool Reconnect() {
    Close();
    admin_ = mysql_init(nullptr);
    const passwd* pw = getpwuid(geteuid());
    const std::string user = pw ? pw->pw_name : "root";
    if (!mysql_real_connect(admin_, game_.host.c_str(), user.c_str(), nullptr, game_.schema.c_str(),
                            game_.port, game_.socket.c_str(), CLIENT_MULTI_RESULTS)) {
      ADD_FAILURE() << "administrator: " << mysql_error(admin_);
      return false;
    }
    Admin("SET NAMES utf8mb4");
    return true;
  }

  // A statement of the test's own (fixed text), run as administrator.
  void Admin(const std::string& sql) {
    ASSERT_EQ(mysql_query(admin_, sql.c_str()), 0) << sql << ": " << mysql_error(admin_);
    if (MYSQL_RES* r = mysql_store_result(admin_)) mysql_free_result(r);
  }
  // The first column of a statement's rows, as text.
  std::vector<std::string> AdminColumn(const std::string& sql) {
    std::vector<std::string> out;
    if (mysql_query(admin_, sql.c_str()) != 0) {
      ADD_FAILURE() << sql << ": " << mysql_error(admin_);
      return out;
    }
    MYSQL_RES* r = mysql_store_result(admin_);
    if (!r) return out;
    while (MYSQL_ROW row = mysql_fetch_row(r)) out.push_back(row[0] ? row[0] : "NULL");
    mysql_free_result(r);
    return out;
  }
  int Count(const std::string& table) {
    const auto c = AdminColumn("SELECT COUNT(*) FROM " + table);
    return c.empty() ? -1 : std::atoi(c[0].c_str());
  }
  // A player with a known id; a score of theirs at a time the server
  // computes from `when` (an expression such as "now() - INTERVAL 1 DAY").
  void Player(const std::string& id, const std::string& name) {
    Admin("INSERT INTO players (online_id, name) VALUES ('" + id + "', '" + name + "')");
  }
  void ScoreAt(const std::string& table, const std::string& id, int score,
               const std::string& when) {
    Admin("INSERT INTO " + table + " (player, name, score, time) SELECT id, name, " +
          std::to_string(score) + ", " + when + " FROM players WHERE online_id = '" + id + "'");
  }

  HighscoreSettings game_;
  MYSQL* admin_ = nullptr;
};

class HighscoreServerTest : public ::testing::Test, public HighscoreAdmin {
 protected:
  void SetUp() override { ASSERT_TRUE(Open()); }
  void TearDown() override { Close(); }
};
