// The language table.
#include "locale/languages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "locale/locale.h"
#include "platform/files.h"

namespace {

// Each test first registers the built-in files, then resets the locale, then loads the language
// table, so every lookup starts from the same freshly loaded table.
class LanguagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::RegisterBuiltInFiles();
    TLocale::Reset();
    LoadLanguageTable();
  }
};

TEST_F(LanguagesTest, NamesByCode) {
  struct Case {
    const char* iso;
    int native;
    std::string name;
  };
  const Case cases[] = {
      {"es", 1, "Espa\xC3\xB1ol"},
      {"es", 0, "Spanish"},
      {"en", 1, "English"},
      {"ae", 1, "Avestan"},  // no native name: the English one
      {"ae", 0, "Avestan"},
      {"fr", 1,
       "Fran\xC3\xA7"
       "ais"},
      {"de", 1, "Deutsch"},
      {"pt-BR", 1, "Portugu\xC3\xAAs (Brasil)"},  // a regional variant
      {"pt-BR", 0, "Brazilian Portuguese"},
      {"xx", 1, "xx"},  // not in the table: the code itself
  };
  // With native 1 the native name is expected, with 0 the English one; an empty native name yields
  // the English name, and an unknown code yields the code itself.
  for (const auto& c : cases) EXPECT_EQ(TLanguages::GetLanguage(c.iso, c.native), c.name) << c.iso;
}

TEST_F(LanguagesTest, TheShippedTableHasEveryIsoCodeAndTheVariantsTheGameSpeaks) {
  const auto codes = TLanguages::getLocales();
  // The list holds one entry per code and must come back in ascending order.
  EXPECT_EQ(codes.size(), 192u);
  EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
  int empty_native = 0;
  for (const auto& [iso, lang] : TLanguages::loadLanguages()) {
    EXPECT_EQ(lang.iso, iso);
    // A two- or three-letter code, or a two-letter code and a region.
    EXPECT_TRUE(iso.size() == 2 || iso.size() == 3 ||
                (iso.size() == 5 && iso[2] == '-' && std::isupper(iso[3]) && std::isupper(iso[4])))
        << iso;
    EXPECT_FALSE(lang.language.empty()) << iso;
    // Counting entries with no native name checks that the "ae" fallback case is actually
    // exercised by the shipped table.
    if (lang.native.empty()) ++empty_native;
  }
  EXPECT_GT(empty_native, 0);
  // Start-up leaves the known locale languages at the default one.
  EXPECT_EQ(getLocales(), (std::vector<std::string>{"en"}));
}

TEST_F(LanguagesTest, AnUnreadableTableIsEmpty) {
  const std::string bad = "<languages><lang iso=\"es\"";
  const std::vector<std::uint8_t> bytes(bad.begin(), bad.end());
  EXPECT_TRUE(TLanguages::loadLanguagesFrom(bytes).empty());
  // The empty result replaces the table that SetUp loaded, so even "es" now falls back to its bare
  // code.
  EXPECT_EQ(TLanguages::GetLanguage("es", 1), "es");

  // Both "lang" entries share the iso "zz", and the "skip" element between them is not a "lang"
  // element.
  const std::string repeated =
      "<languages><lang iso=\"zz\" language=\"First\" native=\"\"/><skip iso=\"yy\"/>"
      "<lang iso=\"zz\" language=\"Second\" native=\"Zweite\"/></languages>";
  const auto map =
      TLanguages::loadLanguagesFrom(std::vector<std::uint8_t>(repeated.begin(), repeated.end()));
  // The map holds one entry because the later duplicate overwrites the earlier one.
  EXPECT_EQ(map.size(), 1u);
  EXPECT_EQ(TLanguages::GetLanguage("zz", 1), "Zweite");
  EXPECT_EQ(TLanguages::GetLanguage("zz", 0), "Second");
}

}  // namespace
