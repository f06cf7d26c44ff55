// The highscore settings and the pending-scores file as the game reads them,
// whatever a person or a broken disk put in them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "app/startup.h"
#include "highscores/highscore_settings.h"
#include "highscores/pending_scores.h"

namespace {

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
  EXPECT_EQ(s.socket, "");
}

TEST(HighscoreSettingsFile, AnImpossiblePortKeepsThePreviousOne) {
  for (const char* port : {"0", "65536", "-1", "33o6", "", "99999999999"}) {
    HighscoreSettings s;
    ParseHighscoreSettings(std::string("port=") + port, s);
    EXPECT_EQ(s.port, 3306u) << port;
  }
}

TEST(HighscoreSettingsFile, TheEnvironmentOverridesTheDataFolderFile) {
  char pattern[] = "/tmp/brolm-hs-settings-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string saved = DataFolder;
  DataFolder = std::string(pattern) + "/";
  std::ofstream(DataFolder + "highscores.ini") << "host=db.example\nuser=u1\npassword=p1\n";
  unsetenv("BROLM_HIGHSCORES_FILE");
  setenv("BROLM_HIGHSCORES_USER", "u2", 1);

  const HighscoreSettings s = LoadHighscoreSettings();
  EXPECT_EQ(s.host, "db.example");
  EXPECT_EQ(s.user, "u2");
  EXPECT_EQ(s.password, "p1");
  EXPECT_EQ(s.source, DataFolder + "highscores.ini");

  unsetenv("BROLM_HIGHSCORES_USER");
  std::filesystem::remove_all(pattern);
  DataFolder = saved;
}

TEST(PendingScoresFile, WhatIsWrittenIsReadBack) {
  std::vector<PendingScore> scores(2);
  scores[0] = {NewSubmissionName(), "3", "Señor\tTab\n", "", "novicev", 120};
  scores[1] = {NewSubmissionName(), "12", "Bo", "0123456789abcdef0123456789abcdef",
               "professionalv",     -7};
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
  EXPECT_NE(scores[0].submission, scores[1].submission);
}

TEST(PendingScoresFile, LinesThatDoNotReadAreDropped) {
  const std::string ok = "0123456789abcdef0123456789abcdef\t1\t\tnovicev\t5\t416e61";
  const std::string bad[] = {
      "",
      "0123456789abcdef0123456789abcdef\t1\t\tnovicev\t5",                 // short
      "0123456789abcdef0123456789abcdef\t1\t\tplayers\t5\t416e61",         // not a score table
      "0123456789abcdef0123456789abcdef\t1\t\tnovicev; DROP\t5\t416e61",   // not a score table
      "0123456789abcdef\t1\t\tnovicev\t5\t416e61",                         // short submission
      "0123456789abcdef0123456789abcdeX\t1\t\tnovicev\t5\t416e61",         // not hex
      "0123456789abcdef0123456789abcdef\tx\t\tnovicev\t5\t416e61",         // profile
      "0123456789abcdef0123456789abcdef\t1\tid'--\tnovicev\t5\t416e61",    // id
      "0123456789abcdef0123456789abcdef\t1\t\tnovicev\t99999999999\t41",   // score
      "0123456789abcdef0123456789abcdef\t1\t\tnovicev\t5x\t416e61",        // score
      "0123456789abcdef0123456789abcdef\t1\t\tnovicev\t5\t416",            // odd name
      "0123456789abcdef0123456789abcdef\t1\t\tnovicev\t5\t416e61\textra",  // long
  };
  for (const std::string& line : bad) {
    EXPECT_TRUE(ParsePendingScores(line + "\n").empty()) << line;
    EXPECT_EQ(ParsePendingScores(line + "\n" + ok + "\n").size(), 1u) << line;
  }
  std::string binary(300, '\0');
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 37);
  EXPECT_TRUE(ParsePendingScores(binary).empty());
}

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

}  // namespace
