// The locale catalogue: the locale file, lookups with their fallbacks, and the
// shipped texts.
#include "locale/locale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "locale/languages.h"
#include "platform/files.h"
#include "text/bmfont.h"

namespace {

// UTF-8 text as UTF-16 big-endian with a byte-order mark, like the game's file.
std::vector<std::uint8_t> Utf16Be(const std::string& utf8) {
  std::vector<std::uint8_t> out = {0xFE, 0xFF};
  for (char32_t c : TBMFont::Decode(utf8)) {
    out.push_back(static_cast<std::uint8_t>(c >> 8));
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
  }
  return out;
}

const char* kSample = R"(<?xml version="1.0" encoding="UTF-16"?>
<locale default="es">
  <tag name="Hello">
    <trans lang="en">Hello&#33;</trans>
    <trans lang="es">&#161;Hola!</trans>
  </tag>
  <tag name="OnlyEnglish">
    <trans lang="en" value="12">Just English</trans>
  </tag>
  <tag name="OnlySpanish">
    <trans lang="es" value="7">Sólo español</trans>
  </tag>
  <tag name="NoLang">
    <trans>Sin idioma</trans>
  </tag>
  <note name="Ignored"><trans lang="en">no</trans></note>
  <tag name="Hello">
    <trans lang="en">Hi there</trans>
    <other lang="en">ignored</other>
  </tag>
  <tag name="Odd">
    <trans lang="en" value="abc">odd value</trans>
  </tag>
</locale>
)";

class LocaleTest : public ::testing::Test {
 protected:
  void SetUp() override { TLocale::Reset(); }
  void TearDown() override { TLocale::Reset(); }
  static bool LoadSample() { return TLocale::LoadFromMemory(Utf16Be(kSample)); }
};

TEST_F(LocaleTest, FileDefaultBecomesDefaultAndCurrentLanguage) {
  EXPECT_EQ(GetDefaultLocale(), "en");
  ASSERT_TRUE(LoadSample());
  EXPECT_EQ(GetDefaultLocale(), "es");
  EXPECT_EQ(GetCurrentLocale(), "es");
  EXPECT_EQ(getText("Hello"), "\xC2\xA1Hola!");  // numeric references resolved
  SetCurrentLocale("en");
  EXPECT_EQ(getText("Hello"), "Hi there");  // a key defined twice keeps the last
  EXPECT_EQ(getText("Hello", "es"), "\xC2\xA1Hola!");
  EXPECT_EQ(getLocales(), (std::vector<std::string>{"en", "es"}));
}

TEST_F(LocaleTest, LookupsFallBackToTheDefaultLanguageThenShowTheKey) {
  ASSERT_TRUE(LoadSample());
  struct Case {
    const char* key;
    const char* lang;
    std::string text;
    int value;
  };
  const Case cases[] = {
      {"Hello", "fr", "\xC2\xA1Hola!", 0},                     // unknown language: default
      {"OnlySpanish", "en", "S\xC3\xB3lo espa\xC3\xB1ol", 7},  // missing translation: default
      {"OnlyEnglish", "en", "Just English", 12},
      {"OnlyEnglish", "fr", "@OnlyEnglish", 0},  // nor in the default language
      {"OnlyEnglish", "es", "@OnlyEnglish", 0},
      {"Missing", "", "@Missing", 0},
      {"Missing", "en", "@Missing", 0},
      {"Ignored", "en", "@Ignored", 0},  // elements of other names are ignored
      {"Odd", "en", "odd value", 0},     // a value that is not a number counts as 0
  };
  for (const auto& c : cases) {
    EXPECT_EQ(getText(c.key, c.lang), c.text) << c.key << " " << c.lang;
    EXPECT_EQ(getValue(c.key, c.lang), c.value) << c.key << " " << c.lang;
  }
}

TEST_F(LocaleTest, TransWithoutLangGoesToTheDefaultInForce) {
  ASSERT_TRUE(LoadSample());
  EXPECT_EQ(getText("NoLang", "es"), "Sin idioma");
  EXPECT_EQ(getText("NoLang", "en"), "Sin idioma");  // by fallback
  EXPECT_TRUE(TLocale::HasText("NoLang", "es"));
  EXPECT_FALSE(TLocale::HasText("NoLang", "en"));

  // Without a default attribute the default stays as it was.
  TLocale::Reset();
  ASSERT_TRUE(TLocale::LoadFromMemory(
      Utf16Be("<locale><tag name=\"K\"><trans>plain</trans></tag></locale>")));
  EXPECT_EQ(GetDefaultLocale(), "en");
  EXPECT_TRUE(TLocale::HasText("K", "en"));
  EXPECT_EQ(getLocales(), (std::vector<std::string>{"en"}));
}

TEST_F(LocaleTest, AFileThatDoesNotParseChangesNothing) {
  ASSERT_TRUE(LoadSample());
  SetCurrentLocale("en");
  const std::string broken[] = {
      "",
      "<locale default=\"fr\"><tag name=\"Hello\"><trans lang=\"en\">X</trans></tag>",
      "<locale default=\"fr\"><tag name=\"Hello\"><trans "
      "lang=\"en\">&#xD800;</trans></tag></locale>",
      "not xml at all",
  };
  for (const auto& b : broken) {
    EXPECT_FALSE(TLocale::LoadFromMemory(Utf16Be(b))) << b;
    EXPECT_EQ(GetDefaultLocale(), "es");
    EXPECT_EQ(GetCurrentLocale(), "en");
    EXPECT_EQ(getText("Hello"), "Hi there");
  }
  // Bytes that are not text at all.
  const std::vector<std::uint8_t> noise = {0xFE, 0xFF, 0x00, 0x3C, 0xD8, 0x00, 0x00};
  EXPECT_FALSE(TLocale::LoadFromMemory(noise));
  EXPECT_EQ(getText("Hello"), "Hi there");
}

TEST_F(LocaleTest, ExternalEntitiesAreNeverFetched) {
  const std::string doc =
      "<?xml version=\"1.0\"?><!DOCTYPE locale [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
      "<locale><tag name=\"K\"><trans lang=\"en\">a&x;b</trans></tag></locale>";
  TLocale::LoadFromMemory(Utf16Be(doc));
  EXPECT_EQ(getText("K", "en").find("root"), std::string::npos);
}

// A document with a document type is refused whole, entities or not: an
// internal entity referenced thousands of times over would otherwise inflate
// a few kilobytes of file to hundreds of megabytes of text.
TEST_F(LocaleTest, DocumentsWithADocumentTypeAreRefused) {
  ASSERT_TRUE(LoadSample());
  std::string laughs = "<!ENTITY a0 \"" + std::string(1000, 'x') + "\">";
  for (int i = 1; i < 5; ++i) {
    laughs += "<!ENTITY a" + std::to_string(i) + " \"";
    for (int k = 0; k < 30; ++k) laughs += "&a" + std::to_string(i - 1) + ";";
    laughs += "\">";
  }
  std::string many;
  for (int k = 0; k < 1000; ++k) many += "&a4;";
  const std::string docs[] = {
      "<?xml version=\"1.0\"?><!DOCTYPE locale [" + laughs +
          "]><locale default=\"fr\"><tag name=\"Hello\"><trans lang=\"en\">" + many +
          "</trans></tag></locale>",
      "<!DOCTYPE locale [<!ENTITY e \"entity\">]><locale default=\"fr\">"
      "<tag name=\"Hello\"><trans lang=\"en\">&e;</trans></tag></locale>",
      "<!DOCTYPE locale SYSTEM \"locale.dtd\"><locale default=\"fr\">"
      "<tag name=\"Hello\"><trans lang=\"en\">plain</trans></tag></locale>",
  };
  for (const auto& doc : docs) {
    EXPECT_FALSE(TLocale::LoadFromMemory(Utf16Be(doc))) << doc.substr(0, 60);
    EXPECT_EQ(GetDefaultLocale(), "es");
    EXPECT_EQ(getText("Hello", "en"), "Hi there");
  }
}

TEST_F(LocaleTest, LocaleFileOnDisk) {
  const auto dir = std::filesystem::temp_directory_path() / "brolm_locale_test";
  std::filesystem::create_directories(dir);
  const auto path = (dir / "texts.xml").string();
  const auto bytes = Utf16Be(kSample);
  ASSERT_TRUE(platform::WriteFilePlain(path, bytes));
  EXPECT_TRUE(LoadFromBLF(path));
  EXPECT_EQ(getText("OnlyEnglish", "en"), "Just English");
  EXPECT_FALSE(LoadFromBLF(std::string(TLocale::kEmbeddedPrefix) + "no_such_file.xml"));
  std::filesystem::remove_all(dir);
}

TEST_F(LocaleTest, KnownLanguagesKeepTheirFirstValue) {
  addLanguage("fr");
  addLanguage("fr");
  addText("K", "texte", "fr", "");
  EXPECT_EQ(getLocales(), (std::vector<std::string>{"en", "fr"}));
  EXPECT_EQ(TLocale::initLanguages(), (std::map<std::string, std::string>{{"en", "en"}}));
}

// The texts the game ships with.
class ShippedLocaleTest : public LocaleTest {
 protected:
  void SetUp() override {
    LocaleTest::SetUp();
    platform::RegisterBuiltInFiles();
    ASSERT_TRUE(LoadLocaleFile());
  }
};

// The languages the game speaks, as the language window lists them.
const std::vector<std::string> kLanguages = {"de", "en", "es", "fr", "pt-BR"};

TEST_F(ShippedLocaleTest, SpanishIsTheDefaultAndFiveLanguagesAreShipped) {
  EXPECT_EQ(GetDefaultLocale(), "es");
  EXPECT_EQ(GetCurrentLocale(), "es");
  EXPECT_EQ(getLocales(), kLanguages);
  EXPECT_EQ(getText("Close"), "Cerrar");
  SetCurrentLocale("en");
  EXPECT_EQ(getText("Close"), "Close");
  // Texts that the game quotes in English.
  EXPECT_EQ(getText("TimeBonus"), "Extra");  // short: it stands between the turns and Back
  EXPECT_EQ(getText("ActualCategory"), "Actual Category");
  EXPECT_EQ(getText("Speedup"), "Speed x3");
  EXPECT_EQ(getText("PenaltyPoints"), "Penalized happiness");
  EXPECT_EQ(getText("OnLineHighScores"), "OnLine HighScores");
  EXPECT_EQ(getText("NewPlayer"), "New Player");
  SetCurrentLocale("es");
  EXPECT_EQ(getText("Yes"), "S\xC3\xAD");
  // Each language is named to the player in its own words.
  LoadLanguageTable();
  const std::map<std::string, std::string> names = {
      {"de", "Deutsch"},
      {"en", "English"},
      {"es", "Espa\xC3\xB1ol"},
      {"fr",
       "Fran\xC3\xA7"
       "ais"},
      {"pt-BR", "Portugu\xC3\xAAs (Brasil)"},
  };
  for (const auto& code : getLocales()) EXPECT_EQ(TLanguages::GetLanguage(code, 1), names.at(code));
}

// A label before its value ends in each language's own colon: French sets a
// no-break space before it, so "Points :" never breaks before the colon.
TEST_F(ShippedLocaleTest, LabelsEndInTheLanguagesOwnColon) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"en", "Score: "},  {"es", "Puntos: "},    {"fr", "Points\xC2\xA0: "},
      {"de", "Punkte: "}, {"pt-BR", "Pontos: "},
  };
  for (const auto& [lang, label] : cases) {
    SetCurrentLocale(lang);
    EXPECT_EQ(LabelText(getText("Score")), label) << lang;
  }
}

// Every key in every language, written so that the game can show it: no
// key missing (the player would read "@key"), highlights closed and on as
// many ideas as in English, the English paragraphs kept, no word too long
// for a window's line.
TEST_F(ShippedLocaleTest, EveryKeyHasATextInEveryLanguage) {
  const auto keys = TLocale::Keys();
  EXPECT_GE(keys.size(), 100u);
  auto count = [](const std::string& text, char c) {
    return std::count(text.begin(), text.end(), c);
  };
  for (const auto& key : keys) {
    const std::string english = getText(key, "en");
    for (const std::string& lang : kLanguages) {
      SCOPED_TRACE(key + " " + lang);
      ASSERT_TRUE(TLocale::HasText(key, lang)) << "no text";
      const std::string text = getText(key, lang);
      EXPECT_FALSE(text.empty());
      EXPECT_NE(text.front(), '@');
      int open = 0;
      for (char32_t c : TBMFont::Decode(text)) {
        if (c == U'<') ++open;
        if (c == U'>') --open;
        EXPECT_TRUE(open == 0 || open == 1) << "unbalanced < >";
      }
      EXPECT_EQ(open, 0) << "unclosed highlight";
      EXPECT_EQ(count(text, '<'), count(english, '<')) << "highlights differ from English";
      EXPECT_EQ(count(text, '\n'), count(english, '\n')) << "paragraphs differ from English";
      // Windows wrap at spaces: no single word may fill a line.
      std::istringstream words(text);
      for (std::string w; words >> w;) EXPECT_LE(TBMFont::Decode(w).size(), 24u) << w;
    }
  }
}

// Every character of every text has a glyph of its own in both baked fonts
// (a missing one would be drawn as the font's first glyph, a blank).
TEST_F(ShippedLocaleTest, BothFontsHaveEveryCharacterOfEveryText) {
  for (const char* name : {"ch1.fnt", "tex.fnt"}) {
    TBMFont font;
    font.Init(std::string(BROLM_TEST_GAME_DIR) + "/", name);
    ASSERT_GT(font.GlyphCount(), 0) << name;
    std::set<char32_t> lacking;
    for (const auto& key : TLocale::Keys()) {
      for (const std::string& lang : kLanguages) {
        for (char32_t c : TBMFont::Decode(getText(key, lang))) {
          if (c == U'\n' || c == U' ') continue;
          const int g = font.FindChar(static_cast<int>(c));
          if (g <= 0 || font.Id[g] != static_cast<int>(c)) {
            if (lacking.insert(c).second) {
              ADD_FAILURE() << name << " has no glyph for U+" << std::hex << int(c) << " (" << key
                            << " " << lang << ")";
            }
          }
        }
      }
    }
  }
}

// Every key that the game's code asks for by name exists in every language.
TEST_F(ShippedLocaleTest, EveryKeyTheCodeAsksForExists) {
  namespace fs = std::filesystem;
  const fs::path src = fs::path(__FILE__).parent_path().parent_path().parent_path() / "src";
  ASSERT_TRUE(fs::is_directory(src)) << src;
  // A literal key as a whole argument of the lookup and window-text calls.
  const std::regex call(
      R"re(\b(getText|getValue|Setup_All_Texts|Setup_TextTile|Setup_Text)\s*\(\s*"([^"]+)"\s*[,)])re");
  const std::regex second(R"re(\bSetup_All_Texts\s*\(\s*"[^"]*"\s*,\s*"([^"]+)"\s*\))re");
  std::set<std::string> asked;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string code = ss.str();
    for (std::sregex_iterator it(code.begin(), code.end(), call), end; it != end; ++it) {
      asked.insert((*it)[2]);
    }
    for (std::sregex_iterator it(code.begin(), code.end(), second), end; it != end; ++it) {
      asked.insert((*it)[1]);
    }
  }
  for (const auto& key : asked) {
    for (const std::string& lang : kLanguages) {
      EXPECT_TRUE(TLocale::HasText(key, lang)) << "no " << lang << " text for \"" << key << "\"";
    }
  }
}

}  // namespace

namespace {

// The system's language for a first start: the first of LANGUAGE's list,
// LC_ALL, LC_MESSAGES and LANG that names a language of the catalogue, with
// or without its region; "C" names none.
TEST(SystemLanguage, TheFirstKnownLanguageOfTheEnvironmentWins) {
  const std::vector<std::string> known = {"es", "en", "fr", "de", "pt-BR"};
  struct Case {
    std::vector<std::string> values;
    std::string expected;
  };
  for (const Case& c : std::vector<Case>{
           {{"de_AT.UTF-8"}, "de"},
           {{"pt_BR.UTF-8"}, "pt-BR"},
           {{"pt"}, "pt-BR"},
           {{"pt_PT.UTF-8@euro"}, "pt-BR"},
           {{"fr_CA"}, "fr"},
           {{"en_GB.utf8"}, "en"},
           {{"C.UTF-8", "POSIX", "de_DE"}, "de"},
           {{"nl_NL:fr_FR:en"}, "fr"},
           {{"", "it_IT.UTF-8", "sv_SE"}, ""},
           {{"C"}, ""},
           {{}, ""},
           {{"ES_es"}, "es"},
       }) {
    std::string shown;
    for (const auto& v : c.values) shown += "[" + v + "]";
    EXPECT_EQ(PickSystemLanguage(c.values, known), c.expected) << shown;
  }
}

}  // namespace
