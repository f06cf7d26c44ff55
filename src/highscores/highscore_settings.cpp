/*
 * Builds the highscore settings: the first file that exists among the one named by
 * BROLM_HIGHSCORES_FILE, highscores.ini and highscore-server/client.ini is parsed as key=value
 * lines, then each BROLM_HIGHSCORES_* variable that is set overrides its key. Unknown keys, lines
 * without '=' and '#' lines are ignored, and a later line for a key wins.
 */
#include "highscores/highscore_settings.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "app/startup.h"
#include "platform/files.h"

namespace {

// Strips spaces, tabs and carriage returns at both ends; an all-blank string gives "".
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

bool ParsePort(const std::string& v, unsigned& port) {
  // At most five digits keeps strtoul from overflowing and refuses signs and spaces; "65536"
  // passes here but fails the range check. On failure the port is left unchanged.
  if (v.empty() || v.size() > 5 || v.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  const unsigned long p = std::strtoul(v.c_str(), nullptr, 10);
  if (p < 1 || p > 65535) return false;
  port = static_cast<unsigned>(p);
  return true;
}

void Set(HighscoreSettings& s, const std::string& key, const std::string& value) {
  if (key == "host") {
    s.host = value;
  } else if (key == "port") {
    // An unreadable port keeps the value it had, the default or an earlier line's.
    ParsePort(value, s.port);
  } else if (key == "socket") {
    s.socket = value;
  } else if (key == "schema") {
    s.schema = value;
  } else if (key == "user") {
    s.user = value;
  } else if (key == "password") {
    s.password = value;
  } else if (key == "hosts") {
    s.hosts = value;
  } else if (key == "url") {
    s.url = value;
  }
}

}  // namespace

void ParseHighscoreSettings(const std::string& text, HighscoreSettings& s) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    const auto eq = t.find('=');
    if (eq == std::string::npos) continue;
    Set(s, Trim(t.substr(0, eq)), Trim(t.substr(eq + 1)));
  }
}

std::vector<HighscoreHost> ParseHostList(const std::string& list, std::string* unreadable) {
  std::vector<HighscoreHost> out;
  std::istringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    item = Trim(item);
    if (item.empty()) continue;
    HighscoreHost one{item, 3306};
    // The last colon splits host from port: "db:3307" gives db and 3307, "db" keeps 3306, and
    // "db:" is unreadable.
    const auto colon = item.rfind(':');
    bool readable = true;
    if (colon != std::string::npos) {
      one.host = item.substr(0, colon);
      readable = ParsePort(item.substr(colon + 1), one.port);
    }
    // Only the first unreadable item is reported; later ones are dropped silently.
    if (readable && !one.host.empty()) {
      out.push_back(std::move(one));
    } else if (unreadable && unreadable->empty()) {
      *unreadable = item;
    }
  }
  return out;
}

HighscoreSettings LoadHighscoreSettings() {
  HighscoreSettings s;
  std::vector<std::string> files;
  if (const char* f = std::getenv("BROLM_HIGHSCORES_FILE"); f && *f) files.push_back(f);
  files.push_back(DataFolder + "highscores.ini");
  files.push_back(DataFolder + "highscore-server/client.ini");
  for (const std::string& path : files) {
    if (!platform::FileExists(path)) continue;
    if (auto bytes = platform::ReadFile(path, 64 * 1024)) {
      ParseHighscoreSettings(std::string(bytes->begin(), bytes->end()), s);
      s.source = path;
    }
    // Stops at the first existing file even when reading it failed, and source is then left unset.
    break;
  }
  const struct {
    const char* var;
    const char* key;
  } env[] = {{"BROLM_HIGHSCORES_HOST", "host"},         {"BROLM_HIGHSCORES_PORT", "port"},
             {"BROLM_HIGHSCORES_SOCKET", "socket"},     {"BROLM_HIGHSCORES_SCHEMA", "schema"},
             {"BROLM_HIGHSCORES_HOSTS", "hosts"},       {"BROLM_HIGHSCORES_USER", "user"},
             {"BROLM_HIGHSCORES_PASSWORD", "password"}, {"BROLM_HIGHSCORES_URL", "url"}};
  for (const auto& e : env) {
    // A variable set to an empty string still overrides its key, except port, whose empty value is
    // refused.
    if (const char* v = std::getenv(e.var)) Set(s, e.key, v);
  }
  return s;
}
