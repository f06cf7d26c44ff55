// The language table: ISO 639 codes with their English and native names, read
// from the embedded "languages.xml", so that languages are shown to the player
// by their own names ("Español", "English").
//
//   <languages>
//     <lang iso="es" language="Spanish" native="Español"/>
//   </languages>
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

class TLanguage {
 public:
  std::string iso;
  std::string language;  // English name
  std::string native;    // name in the language itself; may be empty

  static TLanguage Create(const std::string& iso, const std::string& language,
                          const std::string& native);
  // native, or the English name when native is empty.
  std::string getNative() const;
};

class TLanguages {
 public:
  // Reads the embedded "languages.xml"; the module keeps the result. An
  // unreadable table gives an empty map.
  static std::map<std::string, TLanguage> loadLanguages();
  // Reads a table from memory (and keeps it).
  static std::map<std::string, TLanguage> loadLanguagesFrom(std::span<const std::uint8_t> bytes);
  // The native (native != 0) or English name of a language; the code itself
  // for a code that is not in the table.
  static std::string GetLanguage(const std::string& iso, int native);
  // Every code of the table, in order.
  static std::vector<std::string> getLocales();
};

// Start-up: builds the language table from the embedded "languages.xml" and
// the map of known locale languages (the default language only).
void LoadLanguageTable();
