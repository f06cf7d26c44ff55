// The highscore settings and the pending-scores file as the game reads them,
// whatever a person or a broken disk put in them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/startup.h"
#include "game/end_level.h"
#include "game/level.h"
#include "highscores/highscore_settings.h"
#include "highscores/pending_scores.h"
#include "highscores/score_limits.h"

namespace {

// Keys are matched before the first '=' and values are trimmed of spaces and a trailing '\r', so
// the password keeps its later '=' and '#'. Comment lines, unknown keys and lines without '='
// change nothing.
TEST(HighscoreSettingsFile, KeysAreReadAndEverythingElseIsSkipped) {
  HighscoreSettings s;
  ParseHighscoreSettings(
      "# shared server\n"
      "host = scores.example.org \r\n"
      "port=3307\n"
      "schema=brolm_live\n"
      "user=game\n"
      "password=se=cret # not a comment\n"
      "colour=blue\n"
      "no equals sign here\n",
      s);
  EXPECT_EQ(s.host, "scores.example.org");
  EXPECT_EQ(s.port, 3307u);
  EXPECT_EQ(s.schema, "brolm_live");
  EXPECT_EQ(s.user, "game");
  EXPECT_EQ(s.password, "se=cret # not a comment");
  // No socket line is given, so the field stays at the empty value a fresh HighscoreSettings
  // holds.
  EXPECT_EQ(s.socket, "");
}

TEST(HighscoreSettingsFile, AnImpossiblePortKeepsThePreviousOne) {
  // Covers zero, one past 65535, a negative number, a stray letter, an empty value and a number
  // too large for 32 bits; each leaves the default 3306.
  for (const char* port : {"0", "65536", "-1", "33o6", "", "99999999999"}) {
    HighscoreSettings s;
    ParseHighscoreSettings(std::string("port=") + port, s);
    EXPECT_EQ(s.port, 3306u) << port;
  }
}

// Entries are comma-separated and trimmed, and an entry without a port gets 3306. Empty entries
// vanish without being reported.
TEST(HighscoreSettingsFile, AHostListNamesItsServersInOrderAndLeavesOutWhatDoesNotRead) {
  struct Case {
    std::string list;
    std::vector<std::string> servers;  // host:port
    std::string unreadable;
  } cases[] = {
      {"a:3307, b ,c:3309", {"a:3307", "b:3306", "c:3309"}, ""},
      {"", {}, ""},
      {" , ,", {}, ""},
      {"a:99999,b", {"b:3306"}, "a:99999"},
      {":3307,a:x,c", {"c:3306"}, ":3307"},
      {"db.example:0", {}, "db.example:0"},
  };
  // In ":3307,a:x,c" both ":3307" and "a:x" are dropped but only ":3307" lands in unreadable, so
  // the out-parameter holds the first unreadable entry only.
  for (const auto& c : cases) {
    std::string unreadable;
    std::vector<std::string> servers;
    for (const HighscoreHost& h : ParseHostList(c.list, &unreadable)) {
      servers.push_back(h.host + ":" + std::to_string(h.port));
    }
    EXPECT_EQ(servers, c.servers) << c.list;
    EXPECT_EQ(unreadable, c.unreadable) << c.list;
  }
}

// Points DataFolder at a fresh temporary directory so the file read is the one written here. The
// user comes from the environment while host and password still come from the file.
TEST(HighscoreSettingsFile, TheEnvironmentOverridesTheDataFolderFile) {
  char pattern[] = "/tmp/brolm-hs-settings-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string saved = DataFolder;
  DataFolder = std::string(pattern) + "/";
  std::ofstream(DataFolder + "highscores.ini") << "host=db.example\nuser=u1\npassword=p1\n";
  // Cleared so a file named in the caller's environment cannot replace the one in DataFolder.
  unsetenv("BROLM_HIGHSCORES_FILE");
  setenv("BROLM_HIGHSCORES_USER", "u2", 1);

  const HighscoreSettings s = LoadHighscoreSettings();
  EXPECT_EQ(s.host, "db.example");
  EXPECT_EQ(s.user, "u2");
  EXPECT_EQ(s.password, "p1");
  // source names the file the settings were read from, even when one key came from the
  // environment.
  EXPECT_EQ(s.source, DataFolder + "highscores.ini");

  // Restores the variable and DataFolder so later tests see the process as it was.
  unsetenv("BROLM_HIGHSCORES_USER");
  std::filesystem::remove_all(pattern);
  DataFolder = saved;
}

TEST(PendingScoresFile, WhatIsWrittenIsReadBack) {
  std::vector<PendingScore> scores(2);
  // The tab and newline in the name must survive, so the name field cannot be stored as raw text
  // in a tab-separated line.
  scores[0] = {NewSubmissionName(), "3", "Señor\tTab\n", "", "novicev", 120, ""};
  scores[1] = {NewSubmissionName(), "12",           "Bo", "0123456789abcdef0123456789abcdef",
               "professionalv",     kMaxLevelTotal, ""};
  const auto back = ParsePendingScores(SerializePendingScores(scores));
  ASSERT_EQ(back.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(back[i].submission, scores[i].submission);
    EXPECT_EQ(back[i].profile, scores[i].profile);
    EXPECT_EQ(back[i].name, scores[i].name);
    EXPECT_EQ(back[i].online_id, scores[i].online_id);
    EXPECT_EQ(back[i].table, scores[i].table);
    EXPECT_EQ(back[i].score, scores[i].score);
  }
  // Two calls of NewSubmissionName in a row give different names.
  EXPECT_NE(scores[0].submission, scores[1].submission);
}

TEST(PendingScoresFile, AScoreKeepsItsReplayAndALineOfAnOlderVersionStillReads) {
  PendingScore with{NewSubmissionName(), "4", "Ann", "", "amateurv", 321, ""};
  with.replay = "20261216-021500-000001.rpl";
  PendingScore without{NewSubmissionName(), "4", "Ann", "", "amateurv", 322, ""};
  const std::string text = SerializePendingScores({with, without});
  // A score without a replay is written as before replays existed.
  EXPECT_NE(text.find("\t416e6e\t20261216-021500-000001.rpl\n"), std::string::npos) << text;
  // The line ends right after the name, with no empty seventh field.
  EXPECT_NE(text.find("\t322\t416e6e\n"), std::string::npos) << text;
  const auto back = ParsePendingScores(text);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].replay, with.replay);
  EXPECT_EQ(back[1].replay, "");
  // A line an older version wrote: six fields.
  std::size_t bad = 0;
  // Six fields with an empty online id: it parses, and the bad-line counter stays 0.
  const auto old =
      ParsePendingScores("0123456789abcdef0123456789abcdef\t1\t\tnovicev\t5\t416e61\n", &bad);
  ASSERT_EQ(old.size(), 1u);
  EXPECT_EQ(bad, 0u);
  EXPECT_EQ(old[0].score, 5);
  EXPECT_EQ(old[0].name, "Ana");
  EXPECT_EQ(old[0].replay, "");
}

TEST(PendingScoresFile, LinesThatDoNotReadAreDropped) {
  const std::string ok = "0123456789abcdef0123456789abcdef\t1\t\tnovicev\t5\t416e61";
  const std::string bad[] = {
      "",
      "0123456789abcdef0123456789abcdef\t1\t\tnovicev\t5",                    // short
      "0123456789abcdef0123456789abcdef\t1\t\tplayers\t5\t416e61",            // not a score table
      "0123456789abcdef0123456789abcdef\t1\t\tnovicev; DROP\t5\t416e61",      // not a score table
      "0123456789abcdef\t1\t\tnovicev\t5\t416e61",                            // short submission
      "0123456789abcdef0123456789abcdeX\t1\t\tnovicev\t5\t416e61",            // not hex
      "0123456789abcdef0123456789abcdef\tx\t\tnovicev\t5\t416e61",            // profile
      "0123456789abcdef0123456789abcdef\t1\tid'--\tnovicev\t5\t416e61",       // id
      "0123456789abcdef0123456789abcdef\t1\t\tnovicev\t99999999999\t41",      // score
      "0123456789abcdef0123456789abcdef\t1\t\tnovicev\t5x\t416e61",           // score
      "0123456789abcdef0123456789abcdef\t1\t\tnovicev\t5\t416",               // odd name
      "0123456789abcdef0123456789abcdef\t1\t\tnovicev\t5\t416e61\tr.rpl\tx",  // long
      // Replay names that are not a file of the replays folder.
      "0123456789abcdef0123456789abcdef\t1\t\tnovicev\t5\t416e61\t",
      "0123456789abcdef0123456789abcdef\t1\t\tnovicev\t5\t416e61\t../1.prf",
      "0123456789abcdef0123456789abcdef\t1\t\tnovicev\t5\t416e61\t/etc/passwd",
      "0123456789abcdef0123456789abcdef\t1\t\tnovicev\t5\t416e61\t.hidden",
      "0123456789abcdef0123456789abcdef\t1\t\tnovicev\t5\t416e61\tr pl",
      // Scores no level can produce, as a hand-edited file holds them.
      "0123456789abcdef0123456789abcdef\t1\t\tnovicev\t0\t416e61",
      "0123456789abcdef0123456789abcdef\t1\t\tnovicev\t-1000000\t416e61",
      "0123456789abcdef0123456789abcdef\t1\t\tnovicev\t2147483647\t416e61",
      "0123456789abcdef0123456789abcdef\t1\t\tnovicev\t-2147483648\t416e61",
      "0123456789abcdef0123456789abcdef\t1\t\tnovicev\t25001\t416e61",
  };
  // Each line is checked alone, then ahead of a good line.
  for (const std::string& line : bad) {
    std::size_t bad_lines = 0;
    EXPECT_TRUE(ParsePendingScores(line + "\n", &bad_lines).empty()) << line;
    // A blank line is skipped without being counted as bad; any other rejected line counts once.
    EXPECT_EQ(bad_lines, line.empty() ? 0u : 1u) << line;
    // One rejected line does not stop the parser from reading the good line after it.
    EXPECT_EQ(ParsePendingScores(line + "\n" + ok + "\n").size(), 1u) << line;
  }
  std::string binary(300, '\0');
  // i * 37 wraps through many byte values, putting zero bytes, tabs and newlines into the input;
  // none of it may read as a score.
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 37);
  EXPECT_TRUE(ParsePendingScores(binary).empty());
}

// "0", alone or padded with zero bytes, means no id. Trailing zero bytes are stripped, so "abc123"
// plus 34 of them gives "abc123", while a space or 41 characters make the id unusable.
TEST(PendingScoresFile, AnOnlineIdIsUsableOnlyWhenTheServerCouldHaveGivenIt) {
  const struct {
    std::string stored, usable;
  } cases[] = {
      {"0", ""},    {std::string("0") + std::string(39, '\0'), ""},
      {"", ""},     {"abc123" + std::string(34, '\0'), "abc123"},
      {"ab c", ""}, {std::string(41, 'a'), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UsableOnlineId(c.stored), c.usable) << c.stored;
}

// A file far larger than any the game would write (more than 16 MiB) is
// read to its last line.
TEST(PendingScoresFile, ALongFileIsReadToTheEnd) {
  char pattern[] = "/tmp/brolm-hs-long-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string path = std::string(pattern) + "/pending.txt";
  // 90000 lines, each with 180 hex digits of name, push the file past the 16 MiB checked below.
  std::vector<PendingScore> scores(90000);
  for (std::size_t i = 0; i < scores.size(); ++i) {
    char submission[40];
    // The index as 32 lowercase hex digits gives every score its own well-formed submission name.
    std::snprintf(submission, sizeof submission, "%032zx", i);
    scores[i] = {submission, "1",       std::string(90, 'n'),
                 "",         "novicev", static_cast<int>(1 + i % kMaxLevelTotal),
                 ""};
  }
  ASSERT_TRUE(SavePendingScores(path, scores));
  // 16u << 20 is 16 MiB.
  ASSERT_GT(std::filesystem::file_size(path), 16u << 20);
  const PendingFileRead read = ReadPendingScores(path);
  // Whole() reports that the read reached the end of the file; LoadPendingScores must return the
  // same count.
  EXPECT_TRUE(read.Whole());
  ASSERT_EQ(read.scores.size(), scores.size());
  EXPECT_EQ(read.scores.back().submission, scores.back().submission);
  EXPECT_EQ(LoadPendingScores(path).size(), scores.size());
  std::filesystem::remove_all(pattern);
}

TEST(PendingScoresFile, ItIsReadableByItsOwnerOnly) {
  char pattern[] = "/tmp/brolm-hs-mode-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string path = std::string(pattern) + "/pending.txt";
  const std::string archive = std::string(pattern) + "/archive.txt";
  const std::vector<PendingScore> scores = {
      {NewSubmissionName(), "1", "Ana", "", "novicev", 9, ""}};
  ASSERT_TRUE(SavePendingScores(path, scores));
  // The archive file is written by a separate call and checked for the same mode.
  ASSERT_TRUE(ArchivePendingScores(archive, scores));
  for (const std::string& p : {path, archive}) {
    struct stat st {};
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    // Masking with 0777 keeps only the permission bits, dropping the file-type bits of st_mode.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << p;
  }
  std::filesystem::remove_all(pattern);
}

// The largest total the game's own bonus formulas give (the worst case of
// each, at the largest level) lies within the limit, and the limit is not
// so far above it that it lets anything through.
TEST(ScoreLimit, TheLargestTotalTheRulesAllowIsWithinTheLimit) {
  // The difficulty at the largest number of persons, pieces and envy is 513, which the bonuses
  // below scale with.
  const int d = DificultadNivel(kMaxPersonas, kMaxPiezas, kMaxEnvidia);
  EXPECT_EQ(d, 513);
  // ceil(513 * 1.9f) = ceil(974.7) = 975.
  const int time = static_cast<int>(std::ceil(static_cast<float>(d) * 1.9f));
  // Every piece used matches one need of every person: q = persons.
  const int inventor = BonusInventor(1, kMaxPersonas * 10, 10, d);
  const int diplomat = BonusDiplomat(inventor, 0, kMaxEnvidia, d);
  // The market's starting money plus one sale at the highest price, less 1.
  const int highest_price = kMaxPersonas * (kMaxPiezas + 1);
  // The money passed is the time bonus (the market's starting money) plus one sale at the highest
  // price, less 1.
  const int merchant = BonusMerchant(time + highest_price - 1, 0, d);
  const int largest = time + inventor + diplomat + merchant;
  EXPECT_EQ(largest, 17860);
  EXPECT_LE(largest, kMaxLevelTotal);
  // The limit may be at most 1.5 times the largest total: with 17860 that is 26790.
  EXPECT_LE(kMaxLevelTotal, largest * 3 / 2);
  // Possible totals run from 1 to kMaxLevelTotal inclusive; 0 and kMaxLevelTotal + 1 are refused.
  EXPECT_FALSE(IsPossibleLevelTotal(0));
  EXPECT_TRUE(IsPossibleLevelTotal(1));
  EXPECT_TRUE(IsPossibleLevelTotal(kMaxLevelTotal));
  EXPECT_FALSE(IsPossibleLevelTotal(kMaxLevelTotal + 1));
}

}  // namespace
