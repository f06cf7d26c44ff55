// The debug log: one entry a line, each ending in " | ", rewritten to
// DataFolder + "DebugLog.txt" after every entry and when the program ends.
#pragma once

#include <string>

class T_DebugLog {
 public:
  static void NewPrint(const std::string& text);
  static void ClearLog();
  // Writes the whole log; an unwritable file gives the message box
  // "Unable to save DebugLog" and the game goes on.
  static void SaveLog();
  static const std::string& Text();
};
