// The settings file "start.ini" in the data folder: the active player's name
// and the interface language.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

class T_INI;
using IniPtr = std::shared_ptr<T_INI>;

// The one settings record; empty until the main menu first starts.
extern IniPtr CurrentIni;

class T_INI {
 public:
  std::string IniName = "start";
  std::string ActivePlayerName;
  std::string Language;  // locale code; "" = not chosen yet

  // A new record with the defaults, made CurrentIni.
  static IniPtr createme();

  // Reads the two strings of the settings file. Without a readable file,
  // ActivePlayerName := the locale text of "NewPlayer" and Language keeps its
  // value; nothing is written. True when the file was read.
  bool Read_ini();
  // Writes the file safely (temporary file, flush, rename); a failure leaves
  // the old file and goes to the debug log. True when written.
  bool Save_ini();
  std::string FilePath() const;
  // Fills the two strings from file bytes; missing items read as empty, and
  // nothing outside `bytes` is read.
  void FromFileBytes(std::span<const std::uint8_t> bytes);
};
