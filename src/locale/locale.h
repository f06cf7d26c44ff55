// The locale catalogue: every text the player sees, looked up by key, with one
// translation per language. A current language selects the translation and a
// default language is the fallback; a key that is missing shows as "@" + key.
//
// The catalogue is read from an XML locale file (UTF-16 big-endian with a
// byte-order mark in the game, numeric character references resolved):
//
//   <locale default="es">
//     <tag name="Close">
//       <trans lang="en">Close</trans>
//       <trans lang="es">Cerrar</trans>
//     </tag>
//   </locale>
//
// `trans` may carry a `value` attribute (an integer attached to the text).
// Texts are handed out as UTF-8.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TLocalePart {
 public:
  std::string text;
  int value = 0;
  static TLocalePart Create(const std::string& text, int value);
};

class TLocalizedText {
 public:
  std::string tag;
  std::map<std::string, TLocalePart> locales;

  static std::shared_ptr<TLocalizedText> create(const std::string& tag, const std::string& text,
                                                const std::string& lang, int value);
  void addLocale(const std::string& text, const std::string& lang, int value);
  // The translation for lang, else the default language's, else "@" + tag.
  std::string getText(const std::string& lang) const;
  // The same order; 0 where getText would give "@" + tag.
  int getValue(const std::string& lang) const;
};

class TLocale {
 public:
  // Paths that start with this prefix name a file compiled into the
  // executable ("embedded:example_01.xml").
  static constexpr const char* kEmbeddedPrefix = "embedded:";

  // Loads a locale file into the catalogue. A file on disk that does not exist
  // stops the game; a file that does not parse leaves the catalogue as it was
  // (false).
  static bool LoadFromBLF(const std::string& path);
  // Loads a locale document from memory; false (and no change) when it does
  // not parse.
  static bool LoadFromMemory(std::span<const std::uint8_t> bytes);

  // Adds or replaces one translation; an empty lang means the default
  // language; value is read as an integer (0 when empty or not a number).
  static void addText(const std::string& tag, const std::string& text, const std::string& lang,
                      const std::string& value);
  // An empty lang means the current language.
  static std::string getText(const std::string& tag, const std::string& lang = "");
  static int getValue(const std::string& tag, const std::string& lang = "");
  static bool HasText(const std::string& tag, const std::string& lang);

  static void SetDefaultLocale(const std::string& lang);
  static std::string GetDefaultLocale();
  static void SetCurrentLocale(const std::string& lang);
  static std::string GetCurrentLocale();

  // A known-languages map holding only the default language.
  static std::map<std::string, std::string> initLanguages();
  static void addLanguage(const std::string& lang);
  // Known language codes, in order.
  static std::vector<std::string> getLocales();
  // Every key of the catalogue, in order.
  static std::vector<std::string> Keys();

  // Back to the start-up state: empty catalogue, "en" as default and current
  // language (tests).
  static void Reset();
};

// The free functions the game calls.
std::string getText(const std::string& tag, const std::string& lang = "");
// A label followed by the current language's colon and a space, ready for its
// value: "Score: ", in French "Points : ".
std::string LabelText(const std::string& label);
int getValue(const std::string& tag, const std::string& lang = "");
void addText(const std::string& tag, const std::string& text, const std::string& lang,
             const std::string& value);
bool LoadFromBLF(const std::string& path);
void SetDefaultLocale(const std::string& lang);
std::string GetDefaultLocale();
void SetCurrentLocale(const std::string& lang);
std::string GetCurrentLocale();
void addLanguage(const std::string& lang);
std::vector<std::string> getLocales();

// Start-up: loads the embedded locale file "example_01.xml". A missing file
// stops the game; a file that does not parse is reported and the catalogue
// stays empty (false).
bool LoadLocaleFile();

// The system's language among `known` (the catalogue's codes), from the
// values of LANGUAGE (a colon-separated list), LC_ALL, LC_MESSAGES and LANG,
// in that order: "de_AT.UTF-8" gives "de", "pt_BR" and "pt" give "pt-BR".
// Empty when none of them names a language of `known` ("C" and "POSIX" name
// none).
std::string PickSystemLanguage(const std::vector<std::string>& values,
                               const std::vector<std::string>& known);
// PickSystemLanguage with this process's environment and the catalogue: the
// language a first start asks its question in, and shows chosen.
std::string FirstStartLanguage();
