#include "app/script.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "app/projection.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"

namespace input = platform::input;

namespace {

constexpr int kHoldMillis = 50;  // how long a click or a key stays down

LabelFinder label_finder;
std::function<void()> script_settle;

bool ReadInt(std::istringstream& in, int& value) {
  std::string word;
  if (!(in >> word)) return false;
  try {
    size_t used = 0;
    value = std::stoi(word, &used);
    return used == word.size();
  } catch (...) {
    return false;
  }
}

bool AtEnd(std::istringstream& in) {
  std::string rest;
  return !(in >> rest);
}

}  // namespace

void SetLabelFinder(LabelFinder finder) {
  label_finder = std::move(finder);
}

ScriptParse ParseScript(const std::string& text) {
  ScriptParse out;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    std::istringstream in(line.substr(start));
    std::string word;
    in >> word;
    ScriptCommand c{};
    c.line = number;
    bool ok = true;
    if (word == "move" || word == "click") {
      c.kind = word == "move" ? ScriptCommand::Kind::Move : ScriptCommand::Kind::Click;
      ok = ReadInt(in, c.x) && ReadInt(in, c.y) && AtEnd(in);
    } else if (word == "click-label") {
      c.kind = ScriptCommand::Kind::ClickLabel;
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
      ok = static_cast<bool>(in >> c.text) && AtEnd(in) &&
           input::KeyFromName(c.text) != input::Key::Unknown;
    } else if (word == "type") {
      c.kind = ScriptCommand::Kind::Type;
      const size_t at = line.find("type", start) + 4;
      c.text = at < line.size() ? line.substr(at + 1) : "";
      ok = !c.text.empty();
    } else if (word == "wheel") {
      c.kind = ScriptCommand::Kind::Wheel;
      ok = ReadInt(in, c.x) && c.x != 0 && c.x >= -100 && c.x <= 100 && AtEnd(in);
    } else if (word == "wait") {
      c.kind = ScriptCommand::Kind::Wait;
      ok = ReadInt(in, c.ms) && c.ms >= 0 && AtEnd(in);
    } else if (word == "shot") {
      c.kind = ScriptCommand::Kind::Shot;
      ok = static_cast<bool>(in >> c.text) && AtEnd(in) && c.text.find('/') == std::string::npos &&
           c.text.find("..") == std::string::npos;
    } else {
      ok = false;
    }
    if (!ok) {
      out.error = "line " + std::to_string(number) + ": cannot read '" + line + "'";
      out.commands.clear();
      return out;
    }
    out.commands.push_back(c);
  }
  return out;
}

void SetScriptSettle(std::function<void()> settle) {
  script_settle = std::move(settle);
}

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, std::string shots_dir)
    : commands_(std::move(commands)), shots_dir_(std::move(shots_dir)) {}

int ScriptRunner::NextFrameMillis() {
  return SixtyHertzFrameMillis(frame_);
}

bool ScriptRunner::BeforeFrame() {
  const int now = platform::MilliSecs();
  bool held = false;
  if (pending_release_at_ >= 0) {
    if (now < pending_release_at_) return true;
    if (pending_key_.empty()) {
      input::PushMouseButton(1, false);
    } else {
      input::PushKey(input::KeyFromName(pending_key_), false);
      pending_key_.clear();
    }
    pending_release_at_ = -1;
    held = true;
  }
  if (held || now < wait_until_) return true;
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
            label_finder ? label_finder(c.text) : std::vector<std::pair<float, float>>{};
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
        for (int i = 0; i < std::abs(c.x); ++i) input::PushWheel(c.x > 0 ? 1 : -1);
        return true;
      case ScriptCommand::Kind::Wait:
        wait_until_ = now + c.ms;
        if (c.ms > 0) return true;
        break;
      case ScriptCommand::Kind::Shot:
        pending_shot_ = c.text;
        return true;
      case ScriptCommand::Kind::Close:
        input::PushQuit();
        return true;
      case ScriptCommand::Kind::Settle:
        if (script_settle) script_settle();
        return true;
    }
  }
  return false;
}

bool ScriptRunner::AfterDraw() {
  if (!pending_shot_) return true;
  const std::string name = *pending_shot_;
  pending_shot_.reset();
  return SaveScreenshot(shots_dir_, name, error_);
}
