// Scores waiting to reach the highscore server, kept in a file of the data
// folder so that none is lost when the server cannot be reached or the game
// ends first. Each carries a submission name of its own, made when the level
// ended, which the server records with the score: a score sent again after
// an answer that never arrived is recorded once.
//
// The file has one score a line, fields separated by tabs: submission name
// (32 hexadecimal digits), profile number, online id (may be empty), table,
// score, the player's name as hexadecimal bytes and, for a level that was
// recorded, the name of its replay file in the data folder's replays/ (a
// line without it, as older versions wrote, reads as a score without a
// replay). A line that does not
// read as such, or whose score no level can produce (score_limits.h), is not
// a score: the worker then sets the whole file aside, untouched, and keeps
// the scores it could read. The file is written safely (a temporary file,
// flushed and renamed over the old one), readable by its owner only.
//
// At most kMaxPendingScores wait; older ones go on to an archive file beside
// it (same format, appended), kept and never sent.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// How many scores may wait; with a server's rate of submissions
// (score_limits.h) they are all sent within about twenty minutes.
inline constexpr std::size_t kMaxPendingScores = 500;

struct PendingScore {
  std::string submission;  // 32 hexadecimal digits
  std::string profile;     // the profile's file number
  std::string name;        // the player's name
  std::string online_id;   // "" until the server has given one
  std::string table;       // one of the score tables
  int score = 0;
  std::string replay;  // its level's replay file in replays/, "" when none
};

// Whether a name can be a replay file's in the replays folder: 1 to 128
// letters, digits, '.', '-' or '_', not starting with '.' (no path).
bool IsReplayFileName(const std::string& name);

// A new submission name: 32 random hexadecimal digits.
std::string NewSubmissionName();

// Whether an online id is one a profile can use: 1 to 40 letters or digits,
// not "0" (a new profile's "no id yet"). NULs padding a loaded id end it.
std::string UsableOnlineId(const std::string& stored);

std::string SerializePendingScores(const std::vector<PendingScore>& scores);
// The scores of a text, in order; each line that is not a score (empty lines
// aside) adds 1 to *bad when given.
std::vector<PendingScore> ParsePendingScores(const std::string& text, std::size_t* bad = nullptr);

// A pending file as read: its scores, and whether it was read whole.
struct PendingFileRead {
  std::vector<PendingScore> scores;  // oldest first
  std::size_t bad_lines = 0;         // lines that are not scores
  bool unreadable = false;           // it exists but could not be read
  bool Whole() const { return !unreadable && bad_lines == 0; }
};
// Reads the file, however long (a missing file is whole and empty).
PendingFileRead ReadPendingScores(const std::string& path);
// The scores of the file; empty when it is missing or unreadable.
std::vector<PendingScore> LoadPendingScores(const std::string& path);
// Writes a pending file's text safely; false (the old file kept) when it
// cannot. Tests may put a writer of their own in its place (an empty one
// puts the safe writer back).
using PendingFileWriter =
    std::function<bool(const std::string& path, const std::string& text, std::string* error)>;
void SetPendingFileWriter(PendingFileWriter writer);
bool WritePendingFile(const std::string& path, const std::string& text, std::string* error);
// Writes the file safely; false (the old file kept) when it cannot.
bool SavePendingScores(const std::string& path, const std::vector<PendingScore>& scores,
                       std::string* error = nullptr);
// Renames a file that could not be read whole to a name of its own beside it
// (path + ".unread-YYYYMMDD-HHMMSS", with "-2", "-3", ... when taken); the
// new name, or "" with *error when it cannot be renamed.
std::string SetPendingFileAside(const std::string& path, std::string* error = nullptr);
// Appends scores to the archive file (made readable by its owner only) and
// flushes it to disk; false when they could not all be written.
bool ArchivePendingScores(const std::string& path, const std::vector<PendingScore>& scores,
                          std::string* error = nullptr);
