/*
 * Reads and writes the file of scores waiting for the server. SerializePendingScores writes each
 * score as one tab-separated line, and ParseLine checks every field when the line is read back, so
 * a saved score loads unchanged. ParsePendingScores, for text in memory, and ReadPendingScores,
 * for a file, apply the same kMaxLine cap and ParseLine and count the lines that fail.
 * LoadPendingScores drops everything from an unreadable file. Saving goes through
 * WritePendingFile, whose function-local writer can be replaced. SetPendingFileAside and
 * ArchivePendingScores handle files and scores that leave the pending file.
 */
#include "highscores/pending_scores.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>

#include "highscores/highscore_client.h"
#include "highscores/score_limits.h"
#include "platform/files.h"

namespace {

// Lower case only, so IsHex and Nibble accept exactly what Hex and NewSubmissionName produce; a
// digit written in upper case makes the line fail to parse.
constexpr const char* kHex = "0123456789abcdef";

// High nibble first, so byte 0xA7 becomes "a7" and the output is always twice the input's length;
// iterating as unsigned char keeps bytes above 127 from sign-extending.
std::string Hex(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

// An empty string passes; callers check the length themselves, as ParseLine does with the
// submission's 32 digits.
bool IsHex(const std::string& s) {
  return s.find_first_not_of(kHex) == std::string::npos;
}

int Nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The inverse of Hex: "4a" gives 4 × 16 + 10 = 74. An odd length, or any character outside 0-9 and
// a-f, returns false, possibly with a partial result already in out.
bool Unhex(const std::string& hex, std::string& out) {
  if (hex.size() % 2 != 0) return false;
  out.clear();
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = Nibble(hex[i]), low = Nibble(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
  }
  return true;
}

// Plain ASCII ranges rather than std::isalnum, so the result does not depend on the C locale; an
// empty string passes.
bool IsAlnum(const std::string& s) {
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
      return false;
    }
  }
  return true;
}

// Empty fields are kept, including a trailing one: "a\t\tb\t" gives "a", "", "b", "". This is how
// an empty online id keeps its place among the six fields.
std::vector<std::string> Split(const std::string& line, char sep) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = line.find(sep, start);
    if (end == std::string::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, end - start));
    start = end + 1;
  }
}

// Eleven characters is the length of "-2147483648". The end-pointer check rejects trailing text
// such as "12x", and the range check matters where long is wider than int.
bool ParseScore(const std::string& s, int& score) {
  if (s.empty() || s.size() > 11) return false;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0' || v < -2147483647L - 1 || v > 2147483647L) return false;
  score = static_cast<int>(v);
  return true;
}

}  // namespace

// Four 32-bit values from the random device, each written as eight hex digits with the low nibble
// first, make the 32 digits that ParseLine requires.
std::string NewSubmissionName() {
  std::random_device device;
  std::string name;
  for (int i = 0; i < 4; ++i) {
    const unsigned v = device();
    for (int k = 0; k < 8; ++k) name += kHex[(v >> (k * 4)) & 15];
  }
  return name;
}

// Cuts at the first NUL, so "ab12" followed by NULs gives "ab12". It returns "" for an unusable
// id, which lets ParseLine test a field by comparing it with the result.
std::string UsableOnlineId(const std::string& stored) {
  const std::string id = stored.substr(0, stored.find('\0'));
  if (id.empty() || id.size() > 40 || id == "0" || !IsAlnum(id)) return "";
  return id;
}

// No '/' is accepted, and a leading '.' excludes "." and "..", so the name can only refer to a
// file directly inside the replays folder.
bool IsReplayFileName(const std::string& name) {
  if (name.empty() || name.size() > 128 || name[0] == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
           c == '-' || c == '_';
  });
}

// The field order matches ParseLine's f[0] to f[6]. Only the name is hex-encoded, so it alone may
// hold tabs or newlines; the other fields must be free of them to read back.
std::string SerializePendingScores(const std::vector<PendingScore>& scores) {
  std::string out;
  for (const PendingScore& p : scores) {
    out += p.submission + '\t' + p.profile + '\t' + p.online_id + '\t' + p.table + '\t' +
           std::to_string(p.score) + '\t' + Hex(p.name);
    // Only a score with a replay has the seventh field, so a score without
    // one reads as it did before replays existed.
    if (!p.replay.empty()) out += '\t' + p.replay;
    out += '\n';
  }
  return out;
}

namespace {

// One line as a score; false when it is not one.
bool ParseLine(const std::string& line, PendingScore& p) {
  const auto f = Split(line, '\t');
  // The seventh field, the replay's file name, came later: it is optional.
  if (f.size() != 6 && f.size() != 7) return false;
  if (f.size() == 7) {
    p.replay = f[6];
    if (!IsReplayFileName(p.replay)) return false;
  }
  p.submission = f[0];
  p.profile = f[1];
  p.online_id = f[2];
  p.table = f[3];
  if (p.submission.size() != 32 || !IsHex(p.submission)) return false;
  if (p.profile.empty() || p.profile.size() > 10 ||
      p.profile.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  // An empty id is allowed. Any other id must be exactly what UsableOnlineId keeps, so "0" or an
  // id with a non-alphanumeric character makes the line bad.
  if (!p.online_id.empty() && UsableOnlineId(p.online_id) != p.online_id) return false;
  if (!IsHighscoreTable(p.table)) return false;
  // ParseScore keeps the value within int first; IsPossibleLevelTotal then requires 1 to
  // kMaxLevelTotal, so a score of "0" or "30000" is not a score.
  if (!ParseScore(f[4], p.score) || !IsPossibleLevelTotal(p.score)) return false;
  // 512 hex digits decode to at most 256 bytes of name.
  return f[5].size() <= 512 && Unhex(f[5], p.name);
}

// Lines longer than this are not scores (a score line is under 700 bytes).
constexpr std::size_t kMaxLine = 4096;

}  // namespace

// getline drops each '\n'; a blank line is neither a score nor counted as bad.
std::vector<PendingScore> ParsePendingScores(const std::string& text, std::size_t* bad) {
  std::vector<PendingScore> scores;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    PendingScore p;
    // The length is checked before ParseLine, so an overlong line is counted as bad without being
    // split.
    if (line.size() <= kMaxLine && ParseLine(line, p)) {
      scores.push_back(std::move(p));
    } else if (bad) {
      ++*bad;
    }
  }
  return scores;
}

PendingFileRead ReadPendingScores(const std::string& path) {
  PendingFileRead r;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // A missing file leaves the result empty and whole. A file or directory that exists but cannot
    // be opened is unreadable.
    r.unreadable = platform::FileExists(path) || platform::IsDirectory(path);
    return r;
  }
  // Line by line, so that a long file is read whole without holding it twice.
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    PendingScore p;
    if (line.size() <= kMaxLine && ParseLine(line, p)) {
      r.scores.push_back(std::move(p));
    } else {
      ++r.bad_lines;
    }
  }
  // bad() is set only by a read error, not by reaching the end of the file, so a file read to its
  // last line is whole.
  if (in.bad()) r.unreadable = true;
  return r;
}

std::vector<PendingScore> LoadPendingScores(const std::string& path) {
  PendingFileRead r = ReadPendingScores(path);
  // Scores read before a read error are dropped too, so a caller never acts on part of the file.
  if (r.unreadable) return {};
  return std::move(r.scores);
}

namespace {
PendingFileWriter& Writer() {
  // A function-local static, so it is built on first use; it stays empty until a test sets a
  // writer.
  static PendingFileWriter writer;
  return writer;
}
}  // namespace

void SetPendingFileWriter(PendingFileWriter writer) {
  Writer() = std::move(writer);
}

bool WritePendingFile(const std::string& path, const std::string& text, std::string* error) {
  // An empty std::function tests false, so both the default state and a writer reset to empty fall
  // through to WriteFileSafely.
  if (Writer()) return Writer()(path, text, error);
  return platform::WriteFileSafely(
      path,
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                    text.size()),
      error);
}

bool SavePendingScores(const std::string& path, const std::vector<PendingScore>& scores,
                       std::string* error) {
  return WritePendingFile(path, SerializePendingScores(scores), error);
}

// The first candidate name has no suffix; names taken by a file or directory are skipped, up to
// "-99". A failed rename returns at once without trying further names.
std::string SetPendingFileAside(const std::string& path, std::string* error) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + ".unread-" + stamp;
  for (int n = 1; n < 100; ++n) {
    const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
    // rename would replace an existing file on POSIX, so names already in use are skipped before
    // renaming.
    if (platform::FileExists(aside) || platform::IsDirectory(aside)) continue;
    if (std::rename(path.c_str(), aside.c_str()) == 0) return aside;
    if (error) *error = std::strerror(errno);
    return "";
  }
  if (error) *error = "no free name beside it";
  return "";
}

bool ArchivePendingScores(const std::string& path, const std::vector<PendingScore>& scores,
                          std::string* error) {
  const std::string text = SerializePendingScores(scores);
  // O_APPEND adds to the end of an existing archive; the 0600 mode applies only when O_CREAT makes
  // a new file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error) *error = std::string("cannot open it: ") + std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  bool ok = true;
  // A partial write continues from done, and a write interrupted by a signal (EINTR) is retried;
  // any other failure, or a write of 0 bytes, stops the loop.
  while (ok && done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  // fsync so that a true result means the data has reached the disk.
  if (ok && ::fsync(fd) != 0) ok = false;
  if (!ok && error) *error = std::string("cannot write it: ") + std::strerror(errno);
  // The descriptor is closed even after a failure; a close error is reported only when nothing
  // failed earlier, so the first error message is kept.
  if (::close(fd) != 0 && ok) {
    if (error) *error = std::string("cannot close it: ") + std::strerror(errno);
    ok = false;
  }
  return ok;
}
