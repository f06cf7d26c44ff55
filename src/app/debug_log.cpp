#include "app/debug_log.h"

#include <cstdint>
#include <cstdio>
#include <span>

#include "app/startup.h"
#include "platform/files.h"
#include "platform/message_box.h"

namespace {
std::string& LogText() {
  static std::string text;
  return text;
}
}  // namespace

void T_DebugLog::NewPrint(const std::string& text) {
  LogText() += text + " | \n";
  SaveLog();
}

void T_DebugLog::ClearLog() { LogText().clear(); }

void T_DebugLog::SaveLog() {
  const std::string& text = LogText();
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                            text.size());
  if (!platform::WriteFilePlain(DataFolder + "DebugLog.txt", bytes)) {
    // Tell the player once; after that the failures only go to the terminal,
    // so an unwritable folder does not stop every start-up step with a box.
    static bool told = false;
    if (!told) {
      told = true;
      platform::ShowMessageBox("Brolm", "Unable to save DebugLog", true);
    } else {
      std::fprintf(stderr, "Unable to save DebugLog\n");
    }
  }
}

const std::string& T_DebugLog::Text() { return LogText(); }
