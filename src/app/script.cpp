/*
 * Parses a line-based input script into commands and plays them as a frame driver on the virtual
 * clock. ParseScript checks every line up front and rejects the whole script at the first bad one.
 * ScriptRunner::BeforeFrame then issues at most one input command per frame, keeps a click or key
 * down across frames and releases it later. Expect commands are checked the moment they are
 * reached, without using up the frame; they read named probes, the label finder hook and the data
 * folder. A shot only records a name, which AfterDraw writes once the frame is drawn.
 */
#include "app/script.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "core/projection.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"

namespace input = platform::input;

// Gives the screen places matching a key, in the order that click-label's number counts them; when
// unset, no label is ever found.
Hook<std::vector<std::pair<float, float>>(const std::string& key)> ScriptLabelFinder(
    "script: the labels click-label finds");
Hook<void()> ScriptSettle("script: what settle waits for");
// Lets a script write a locale key where a shown text is compared; when unset, the key is compared
// as written.
Hook<std::string(const std::string& key)> ScriptTranslator("script: a locale key's text");

namespace {

// Every three consecutive 60 Hz frames sum to exactly 50 ms, so a click or key is released in the
// third BeforeFrame after it was pressed.
constexpr int kHoldMillis = 50;    // how long a click or a key stays down
// A 1000 ms hold started at clock 0 repeats at 400, 450 … 950, twelve times, and is released at
// 1000.
constexpr int kRepeatDelay = 400;  // a held key starts repeating after this
constexpr int kRepeatEvery = 50;   // and then repeats this often

// What `expect WHAT` can ask about. The probes count as one hook, so the
// reset of hooks removes them all.
struct ProbeTable {
  std::map<std::string, ScriptProbe> probes;
  // Registered as one hook: its reset empties every probe at once, and its second callback reports
  // whether any probe is set.
  ProbeTable() {
    hooks::Register(
        "script: expect probes", this,
        [](void* self) { static_cast<ProbeTable*>(self)->probes.clear(); },
        [](const void* self) { return !static_cast<const ProbeTable*>(self)->probes.empty(); });
  }
};
ProbeTable probe_table;
// Joined to expect-file's names with no separator added between them.
std::string data_folder;

// What a line holds after its first word and one more (the value of
// `expect WHAT VALUE`), without the spaces around it.
std::string RestOfLine(const std::string& line, size_t start, int words) {
  // Skips `words` words from start, then trims both ends: "expect frames.drawn  <= 3 " with 2
  // words gives "<= 3". A line with fewer words gives "".
  size_t at = start;
  for (int i = 0; i < words; ++i) {
    at = line.find_first_not_of(" \t", at);
    if (at == std::string::npos) return "";
    at = line.find_first_of(" \t", at);
    if (at == std::string::npos) return "";
  }
  const size_t begin = line.find_first_not_of(" \t", at);
  if (begin == std::string::npos) return "";
  const size_t end = line.find_last_not_of(" \t");
  return line.substr(begin, end - begin + 1);
}

// Refuses an empty name and any name holding a slash or "..".
bool SafeFileName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos &&
         name.find("..") == std::string::npos;
}

// A value as the error message shows it: quoted, line breaks as "\n".
// "<= N" holds for a whole number no greater than N.
bool AtMost(const std::string& found, const std::string& expected) {
  // Only text starting with "<= " is a limit. With "<= 3", "2" passes, "4" fails, and "2x" or ""
  // fails, since all of found must be a number.
  if (expected.rfind("<= ", 0) != 0) return false;
  char* end = nullptr;
  const long limit = std::strtol(expected.c_str() + 3, &end, 10);
  // The limit must run to the end of the text, so "<= 3 frames" is no limit.
  if (end == expected.c_str() + 3 || *end != '\0') return false;
  const long value = std::strtol(found.c_str(), &end, 10);
  return !found.empty() && *end == '\0' && value <= limit;
}

std::string Shown(const std::string& text) {
  std::string out = "'";
  // Newlines become backslash and n, so the error message stays on one line.
  for (char ch : text) out += ch == '\n' ? std::string("\\n") : std::string(1, ch);
  return out + "'";
}

bool ReadInt(std::istringstream& in, int& value) {
  std::string word;
  if (!(in >> word)) return false;
  try {
    size_t used = 0;
    // The whole word must be a number: "12" reads, "12px" fails, and out-of-range values fail
    // through the caught exception.
    value = std::stoi(word, &used);
    return used == word.size();
  } catch (...) {
    return false;
  }
}

bool AtEnd(std::istringstream& in) {
  std::string rest;
  // True only when no word is left; this is how each command rejects trailing words.
  return !(in >> rest);
}

}  // namespace

void RegisterScriptProbe(const std::string& what, ScriptProbe probe) {
  // An empty probe unregisters the name.
  if (probe) {
    probe_table.probes[what] = std::move(probe);
  } else {
    probe_table.probes.erase(what);
  }
}

std::vector<std::string> ScriptProbeNames() {
  std::vector<std::string> names;
  for (const auto& [name, probe] : probe_table.probes) names.push_back(name);
  return names;
}

void SetScriptDataFolder(std::string folder) {
  data_folder = std::move(folder);
}

ScriptParse ParseScript(const std::string& text) {
  ScriptParse out;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Blank and comment lines are counted too, so error line numbers match the file.
    ++number;
    // Drops a CR line ending so that words and typed text do not end in it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    std::istringstream in(line.substr(start));
    std::string word;
    in >> word;
    // Zeroed, so fields a command never reads stay 0. An expect-label with no number keeps x at 0,
    // which Check reads as one or more.
    ScriptCommand c{};
    c.line = number;
    bool ok = true;
    if (word == "move" || word == "click") {
      c.kind = word == "move" ? ScriptCommand::Kind::Move : ScriptCommand::Kind::Click;
      ok = ReadInt(in, c.x) && ReadInt(in, c.y) && AtEnd(in);
    } else if (word == "click-label") {
      c.kind = ScriptCommand::Kind::ClickLabel;
      // The number, when given, must be 1 or more and counts matches from 1.
      c.x = 1;  // the first from the top
      ok = static_cast<bool>(in >> c.text);
      std::string n;
      if (ok && in >> n) {
        std::istringstream number_in(n);
        ok = ReadInt(number_in, c.x) && c.x >= 1 && AtEnd(in);
      }
    } else if (word == "close") {
      c.kind = ScriptCommand::Kind::Close;
      ok = AtEnd(in);
    } else if (word == "settle") {
      c.kind = ScriptCommand::Kind::Settle;
      ok = AtEnd(in);
    } else if (word == "press" || word == "release") {
      c.kind = word == "press" ? ScriptCommand::Kind::Press : ScriptCommand::Kind::Release;
      ok = AtEnd(in);
    } else if (word == "key") {
      c.kind = ScriptCommand::Kind::Key;
      // The key name is checked against the input layer now, not when its frame comes.
      ok = static_cast<bool>(in >> c.text) && AtEnd(in) &&
           input::KeyFromName(c.text) != input::Key::Unknown;
    } else if (word == "type") {
      c.kind = ScriptCommand::Kind::Type;
      // Taken from the raw line rather than the word stream, so inner spaces survive: "type hello
      // world" gives "hello world", and "type" alone is refused.
      const size_t at = line.find("type", start) + 4;
      c.text = at < line.size() ? line.substr(at + 1) : "";
      ok = !c.text.empty();
    } else if (word == "hold") {
      c.kind = ScriptCommand::Kind::Hold;
      ok = static_cast<bool>(in >> c.text) && input::KeyFromName(c.text) != input::Key::Unknown &&
           ReadInt(in, c.ms) && c.ms > 0 && c.ms <= 60000 && AtEnd(in);
    } else if (word == "expect") {
      c.kind = ScriptCommand::Kind::Expect;
      ok = static_cast<bool>(in >> c.text);
      // The value is the raw rest of the line after the command and WHAT, so it may hold spaces.
      c.value = RestOfLine(line, start, 2);
    } else if (word == "expect-label" || word == "expect-no-label") {
      c.kind = word == "expect-label" ? ScriptCommand::Kind::ExpectLabel
                                      : ScriptCommand::Kind::ExpectNoLabel;
      ok = static_cast<bool>(in >> c.text);
      std::string n;
      // Only expect-label takes a count; a number after expect-no-label is refused by AtEnd.
      if (ok && c.kind == ScriptCommand::Kind::ExpectLabel && in >> n) {
        std::istringstream number_in(n);
        ok = ReadInt(number_in, c.x) && c.x >= 1;
      }
      ok = ok && AtEnd(in);
    } else if (word == "expect-file" || word == "expect-no-file") {
      c.kind = word == "expect-file" ? ScriptCommand::Kind::ExpectFile
                                     : ScriptCommand::Kind::ExpectNoFile;
      ok = static_cast<bool>(in >> c.text) && SafeFileName(c.text) && AtEnd(in);
    } else if (word == "wheel") {
      c.kind = ScriptCommand::Kind::Wheel;
      // One to 100 notches either way; 0 is refused.
      ok = ReadInt(in, c.x) && c.x != 0 && c.x >= -100 && c.x <= 100 && AtEnd(in);
    } else if (word == "wait") {
      c.kind = ScriptCommand::Kind::Wait;
      ok = ReadInt(in, c.ms) && c.ms >= 0 && AtEnd(in);
    } else if (word == "shot") {
      c.kind = ScriptCommand::Kind::Shot;
      // The name always has a word here, so only the slash and ".." need refusing.
      ok = static_cast<bool>(in >> c.text) && AtEnd(in) && c.text.find('/') == std::string::npos &&
           c.text.find("..") == std::string::npos;
    } else {
      ok = false;
    }
    if (!ok) {
      out.error = "line " + std::to_string(number) + ": cannot read '" + line + "'";
      // No partial script runs: one bad line empties the command list.
      out.commands.clear();
      return out;
    }
    out.commands.push_back(c);
  }
  return out;
}

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, std::string shots_dir)
    : commands_(std::move(commands)), shots_dir_(std::move(shots_dir)) {}

int ScriptRunner::NextFrameMillis() {
  // frame_ picks the 16 or 17 ms split; the sum kept in clock_ms_ is the "now" that BeforeFrame
  // schedules by.
  const int ms = SixtyHertzFrameMillis(frame_);
  clock_ms_ += ms;
  return ms;
}

bool ScriptRunner::BeforeFrame() {
  const int now = clock_ms_;
  bool held = false;
  // While a click or key is down, no new command is issued; only a hold's repeats are pushed until
  // the release time.
  if (pending_release_at_ >= 0) {
    if (now < pending_release_at_) {
      if (next_repeat_at_ >= 0 && now >= next_repeat_at_) {
        input::PushKey(input::KeyFromName(pending_key_), true, true);
        next_repeat_at_ += kRepeatEvery;
      }
      return true;
    }
    next_repeat_at_ = -1;
    // An empty pending key means the mouse button of a click is the thing held down.
    if (pending_key_.empty()) {
      input::PushMouseButton(1, false);
    } else {
      input::PushKey(input::KeyFromName(pending_key_), false);
      pending_key_.clear();
    }
    pending_release_at_ = -1;
    // The release takes this frame, so the next command waits for the next frame.
    held = true;
  }
  // A pending wait blocks every command until the clock reaches it.
  if (held || now < wait_until_) return true;
  // Input commands return after one push, so each gets its own frame; expects and zero waits run
  // on in the same frame.
  while (next_ < commands_.size()) {
    const ScriptCommand& c = commands_[next_++];
    switch (c.kind) {
      case ScriptCommand::Kind::Move:
        input::PushMouseMove(static_cast<float>(c.x), static_cast<float>(c.y));
        return true;
      case ScriptCommand::Kind::Press:
        input::PushMouseButton(1, true);
        return true;
      case ScriptCommand::Kind::Release:
        input::PushMouseButton(1, false);
        return true;
      case ScriptCommand::Kind::Click:
        input::PushMouseMove(static_cast<float>(c.x), static_cast<float>(c.y));
        input::PushMouseButton(1, true);
        pending_release_at_ = now + kHoldMillis;
        return true;
      case ScriptCommand::Kind::ClickLabel: {
        const auto places =
            ScriptLabelFinder ? ScriptLabelFinder(c.text) : std::vector<std::pair<float, float>>{};
        // c.x counts from 1, so asking for the second of a single match fails the run.
        if (static_cast<int>(places.size()) < c.x) {
          error_ = "line " + std::to_string(c.line) + ": no button labelled '" + c.text + "'" +
                   (c.x > 1 ? " (number " + std::to_string(c.x) + ")" : "") + " on the screen";
          return false;
        }
        const auto [x, y] = places[static_cast<size_t>(c.x - 1)];
        input::PushMouseMove(x, y);
        input::PushMouseButton(1, true);
        pending_release_at_ = now + kHoldMillis;
        return true;
      }
      case ScriptCommand::Kind::Key:
        input::PushKey(input::KeyFromName(c.text), true);
        pending_key_ = c.text;
        pending_release_at_ = now + kHoldMillis;
        return true;
      case ScriptCommand::Kind::Type:
        input::PushText(c.text);
        return true;
      case ScriptCommand::Kind::Wheel:
        // All notches go in one frame: "wheel -3" pushes three notches of -1.
        for (int i = 0; i < std::abs(c.x); ++i) input::PushWheel(c.x > 0 ? 1 : -1);
        return true;
      case ScriptCommand::Kind::Wait:
        wait_until_ = now + c.ms;
        // "wait 0" sets wait_until_ to now, which blocks nothing, and the loop goes on.
        if (c.ms > 0) return true;
        break;
      case ScriptCommand::Kind::Shot:
        // Only remembered here; AfterDraw writes it after this frame is drawn.
        pending_shot_ = c.text;
        return true;
      case ScriptCommand::Kind::Close:
        input::PushQuit();
        return true;
      case ScriptCommand::Kind::Settle:
        if (ScriptSettle) ScriptSettle();
        return true;
      case ScriptCommand::Kind::Hold:
        input::PushKey(input::KeyFromName(c.text), true);
        pending_key_ = c.text;
        pending_release_at_ = now + c.ms;
        // The first repeat comes kRepeatDelay after the press; later repeats are pushed from the
        // held branch above.
        next_repeat_at_ = now + kRepeatDelay;
        return true;
      case ScriptCommand::Kind::Expect:
      case ScriptCommand::Kind::ExpectLabel:
      case ScriptCommand::Kind::ExpectNoLabel:
      case ScriptCommand::Kind::ExpectFile:
      case ScriptCommand::Kind::ExpectNoFile:
        // Checked at once; the next command follows in the same frame.
        if (!Check(c)) return false;
        break;
    }
  }
  // Out of commands: the run ends, and with error_ empty the loop's status is 0.
  return false;
}

bool ScriptRunner::Check(const ScriptCommand& c) {
  const std::string where = "line " + std::to_string(c.line) + ": ";
  switch (c.kind) {
    case ScriptCommand::Kind::Expect: {
      const auto probe = probe_table.probes.find(c.text);
      if (probe == probe_table.probes.end()) {
        std::string known;
        // Lists the registered names in the map's sorted order, to show what can be expected.
        for (const auto& name : ScriptProbeNames()) known += (known.empty() ? "" : ", ") + name;
        error_ =
            where + "nothing called '" + c.text + "' can be expected (there are: " + known + ")";
        return false;
      }
      const std::string found = probe->second();
      const std::string as_text = ScriptTranslator ? ScriptTranslator(c.value) : c.value;
      // The probe may match either the value as written or its translation, so a script can give a
      // locale key or the shown text.
      if (found == c.value || found == as_text) return true;
      if (AtMost(found, c.value)) return true;
      error_ = where + "expected " + c.text + " " + Shown(as_text) + ", found " + Shown(found);
      return false;
    }
    case ScriptCommand::Kind::ExpectLabel:
    case ScriptCommand::Kind::ExpectNoLabel: {
      // With no label finder, every label counts as absent.
      const size_t n = ScriptLabelFinder ? ScriptLabelFinder(c.text).size() : 0;
      const std::string text = ScriptTranslator ? ScriptTranslator(c.text) : c.text;
      if (c.kind == ScriptCommand::Kind::ExpectNoLabel) {
        if (n == 0) return true;
        error_ = where + "expected no label " + Shown(text) + ", found " + std::to_string(n);
        return false;
      }
      // x 0 asks for one or more; any other x must match exactly, so expecting 2 fails with three
      // matches.
      if (c.x == 0 ? n > 0 : n == static_cast<size_t>(c.x)) return true;
      error_ = where + "expected " + (c.x == 0 ? std::string("a") : std::to_string(c.x)) +
               " label" + (c.x > 1 ? "s " : " ") + Shown(text) + " on the screen, found " +
               std::to_string(n);
      return false;
    }
    case ScriptCommand::Kind::ExpectFile:
    case ScriptCommand::Kind::ExpectNoFile: {
      const std::string path = data_folder + c.text;
      // A directory counts as present, just like a file.
      const bool there = platform::FileExists(path) || platform::IsDirectory(path);
      const bool wanted = c.kind == ScriptCommand::Kind::ExpectFile;
      if (there == wanted) return true;
      error_ = where + "expected " + Shown(c.text) + (wanted ? "" : " not") +
               " to be in the data folder " + Shown(data_folder) + ", found it " +
               (there ? "there" : "missing");
      return false;
    }
    default:
      return true;
  }
}

bool ScriptRunner::AfterDraw() {
  if (!pending_shot_) return true;
  const std::string name = *pending_shot_;
  // Cleared before saving, so a shot that fails to save is not tried again.
  pending_shot_.reset();
  // False, with error_ set, makes the loop quit the game after this frame.
  return SaveScreenshot(shots_dir_, name, error_);
}
