#include "highscores/pending_scores.h"

#include <cstdlib>
#include <random>
#include <sstream>

#include "highscores/highscore_client.h"
#include "platform/files.h"

namespace {

constexpr const char* kHex = "0123456789abcdef";

std::string Hex(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

bool IsHex(const std::string& s) {
  return s.find_first_not_of(kHex) == std::string::npos;
}

bool Unhex(const std::string& hex, std::string& out) {
  if (hex.size() % 2 != 0 || !IsHex(hex)) return false;
  out.clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    out += static_cast<char>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
  }
  return true;
}

bool IsAlnum(const std::string& s) {
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
      return false;
    }
  }
  return true;
}

std::vector<std::string> Split(const std::string& line, char sep) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, sep)) fields.push_back(field);
  if (!line.empty() && line.back() == sep) fields.emplace_back();
  return fields;
}

bool ParseScore(const std::string& s, int& score) {
  if (s.empty() || s.size() > 11) return false;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0' || v < -2147483647L - 1 || v > 2147483647L) return false;
  score = static_cast<int>(v);
  return true;
}

}  // namespace

std::string NewSubmissionName() {
  std::random_device device;
  std::string name;
  for (int i = 0; i < 4; ++i) {
    const unsigned v = device();
    for (int k = 0; k < 8; ++k) name += kHex[(v >> (k * 4)) & 15];
  }
  return name;
}

std::string UsableOnlineId(const std::string& stored) {
  const std::string id = stored.substr(0, stored.find('\0'));
  if (id.empty() || id.size() > 40 || id == "0" || !IsAlnum(id)) return "";
  return id;
}

std::string SerializePendingScores(const std::vector<PendingScore>& scores) {
  std::string out;
  for (const PendingScore& p : scores) {
    out += p.submission + '\t' + p.profile + '\t' + p.online_id + '\t' + p.table + '\t' +
           std::to_string(p.score) + '\t' + Hex(p.name) + '\n';
  }
  return out;
}

std::vector<PendingScore> ParsePendingScores(const std::string& text) {
  std::vector<PendingScore> scores;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const auto f = Split(line, '\t');
    if (f.size() != 6) continue;
    PendingScore p;
    p.submission = f[0];
    p.profile = f[1];
    p.online_id = f[2];
    p.table = f[3];
    if (p.submission.size() != 32 || !IsHex(p.submission)) continue;
    if (p.profile.empty() || p.profile.size() > 10 ||
        p.profile.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    if (!p.online_id.empty() && UsableOnlineId(p.online_id) != p.online_id) continue;
    if (!IsHighscoreTable(p.table)) continue;
    if (!ParseScore(f[4], p.score) || f[5].size() > 512 || !Unhex(f[5], p.name)) continue;
    scores.push_back(std::move(p));
  }
  return scores;
}

std::vector<PendingScore> LoadPendingScores(const std::string& path) {
  const auto bytes = platform::ReadFile(path, 16u << 20);
  if (!bytes) return {};
  return ParsePendingScores(std::string(bytes->begin(), bytes->end()));
}

bool SavePendingScores(const std::string& path, const std::vector<PendingScore>& scores,
                       std::string* error) {
  const std::string text = SerializePendingScores(scores);
  return platform::WriteFileSafely(
      path,
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                    text.size()),
      error);
}
