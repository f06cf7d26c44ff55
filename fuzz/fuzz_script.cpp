// The scripted mode's script file: a script either parses to commands that
// each carry the number of their line, or to an error naming its line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ScriptParse parse = ParseScript(text);
  if (!parse.error.empty() && !parse.commands.empty()) __builtin_trap();
  int line = 0;
  for (const auto& c : parse.commands) {
    if (c.line <= line) __builtin_trap();
    line = c.line;
    if (c.kind == ScriptCommand::Kind::Shot &&
        (c.text.empty() || c.text.find('/') != std::string::npos)) {
      __builtin_trap();
    }
  }
  return 0;
}
