// The debug log: one entry a line, each ending in " | ".
//
// Entries go to DataFolder + "DebugLog.txt" by appending, on a writer
// thread of their own, so the frame never waits for the disk. The file holds
// this run's log: the first entry written into a data folder starts it afresh
// with everything logged so far. A file that would grow past FileLimit()
// bytes is renamed to "DebugLog.old.txt" (replacing the older one) and a new
// file starts, so a long evening's log keeps the last few MiB on disk. The
// text in memory keeps the last TextLimit() bytes, whole lines only.
#pragma once

#include <cstddef>
#include <string>

class T_DebugLog {
 public:
  static constexpr std::size_t kDefaultFileLimit = 4u << 20;
  static constexpr std::size_t kDefaultTextLimit = 1u << 20;

  // Adds an entry; its writing is queued, in order, behind the ones before.
  static void NewPrint(const std::string& text);
  // Forgets the text in memory; the next entry starts the file afresh.
  static void ClearLog();
  // Waits until every entry so far is in the file (which exists afterwards,
  // empty when nothing was logged). A file that cannot be written gives the
  // message box "Unable to save DebugLog" once; later failures go to
  // standard error, and the game goes on.
  static void SaveLog();
  // The log of this run, at most TextLimit() bytes of its end.
  static const std::string& Text();

  // Bounds of the file and of the text in memory (tests make them small).
  static std::size_t FileLimit();
  static std::size_t TextLimit();
  static void SetLimits(std::size_t file_bytes, std::size_t text_bytes);
};
