// Scores waiting to reach the highscore server, kept in a file of the data
// folder so that none is lost when the server cannot be reached or the game
// ends first. Each carries a submission name of its own, made when the level
// ended, which the server records with the score: a score sent again after
// an answer that never arrived is recorded once.
//
// The file has one score a line, fields separated by tabs: submission name
// (32 hexadecimal digits), profile number, online id (may be empty), table,
// score, and the player's name as hexadecimal bytes. Lines that do not read
// as such are dropped. It is written safely (a temporary file, flushed and
// renamed over the old one).
#pragma once

#include <string>
#include <vector>

struct PendingScore {
  std::string submission;  // 32 hexadecimal digits
  std::string profile;     // the profile's file number
  std::string name;        // the player's name
  std::string online_id;   // "" until the server has given one
  std::string table;       // one of the score tables
  int score = 0;
};

// A new submission name: 32 random hexadecimal digits.
std::string NewSubmissionName();

// Whether an online id is one a profile can use: 1 to 40 letters or digits,
// not "0" (a new profile's "no id yet"). NULs padding a loaded id end it.
std::string UsableOnlineId(const std::string& stored);

std::string SerializePendingScores(const std::vector<PendingScore>& scores);
std::vector<PendingScore> ParsePendingScores(const std::string& text);

// The file's contents; empty when it is missing or unreadable.
std::vector<PendingScore> LoadPendingScores(const std::string& path);
// Writes the file safely; false (the old file kept) when it cannot.
bool SavePendingScores(const std::string& path, const std::vector<PendingScore>& scores,
                       std::string* error = nullptr);
