/*
 * Keeps the translated texts in one function-local LocaleState. Each tag maps to a TLocalizedText
 * holding one text and one integer value per language code; the state also holds the default and
 * current languages and the known language codes. LoadFromBLF reads an embedded or on-disk XML
 * catalogue and passes each <trans> to addText, which also records that language as known. Lookups
 * fall back from the requested or current language to the default one, then to "@" plus the tag.
 * The free functions forward to TLocale's statics, and FirstStartLanguage matches the
 * environment's locale names against the known codes.
 */
#include "locale/locale.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "locale/xml_util.h"
#include "platform/files.h"
#include "platform/message_box.h"

namespace {

struct LocaleState {
  std::map<std::string, std::shared_ptr<TLocalizedText>> texts;
  std::string default_lang = "en";
  std::string current_lang = "en";
  // Each code maps to itself; the map serves as an ordered set of codes.
  std::map<std::string, std::string> known = {{"en", "en"}};
};

LocaleState& S() {
  static LocaleState s;
  return s;
}

// Leading integer of a string ("12", " -3", "7px"); 0 when there is none.
int ToInt(const std::string& s) {
  // from_chars accepts neither leading spaces nor '+', so these are skipped first. "7px" gives 7
  // because parsing stops at the first non-digit; a number out of int range gives 0.
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  if (i < s.size() && s[i] == '+') ++i;
  int v = 0;
  const auto r = std::from_chars(s.data() + i, s.data() + s.size(), v);
  return r.ec == std::errc() ? v : 0;
}

}  // namespace

TLocalePart TLocalePart::Create(const std::string& text, int value) {
  TLocalePart p;
  p.text = text;
  p.value = value;
  return p;
}

std::shared_ptr<TLocalizedText> TLocalizedText::create(const std::string& tag,
                                                       const std::string& text,
                                                       const std::string& lang, int value) {
  auto t = std::make_shared<TLocalizedText>();
  t->tag = tag;
  t->addLocale(text, lang, value);
  return t;
}

void TLocalizedText::addLocale(const std::string& text, const std::string& lang, int value) {
  locales[lang] = TLocalePart::Create(text, value);
}

// For example, with only an "en" text and default "en", a request for "fr" returns the English
// text. When lang is itself the default, the second lookup would repeat the first, so it returns
// "@tag" directly.
std::string TLocalizedText::getText(const std::string& lang) const {
  if (auto it = locales.find(lang); it != locales.end()) return it->second.text;
  const std::string& def = S().default_lang;
  if (lang == def) return "@" + tag;
  if (auto it = locales.find(def); it != locales.end()) return it->second.text;
  return "@" + tag;
}

int TLocalizedText::getValue(const std::string& lang) const {
  if (auto it = locales.find(lang); it != locales.end()) return it->second.value;
  const std::string& def = S().default_lang;
  if (lang == def) return 0;
  if (auto it = locales.find(def); it != locales.end()) return it->second.value;
  return 0;
}

// A path with kEmbeddedPrefix reads an embedded file and only returns false when that file is
// absent. A disk path that does not exist is fatal, while one that exists but cannot be read
// returns false.
bool TLocale::LoadFromBLF(const std::string& path) {
  const std::string prefix = kEmbeddedPrefix;
  if (path.rfind(prefix, 0) == 0) {
    const auto file = platform::EmbeddedFile(path.substr(prefix.size()));
    if (!file) {
      std::printf("TLocale: no embedded file '%s'\n", path.c_str());
      return false;
    }
    return LoadFromMemory(*file);
  }
  if (!platform::FileExists(path)) platform::FatalError("blf file '" + path + "' not found");
  const auto bytes = platform::ReadFile(path);
  if (!bytes) {
    std::printf("TLocale: cannot read '%s'\n", path.c_str());
    return false;
  }
  return LoadFromMemory(*bytes);
}

bool TLocale::LoadFromMemory(std::span<const std::uint8_t> bytes) {
  const auto doc = locale_xml::Parse(bytes, "locale.xml");
  if (!doc) {
    std::printf("TLocale: the locale file does not parse; the texts stay as they were\n");
    return false;
  }
  xmlNode* root = xmlDocGetRootElement(doc.get());
  if (!locale_xml::Is(root, "locale")) {
    std::printf("TLocale: the locale file has no <locale> root; the texts stay as they were\n");
    return false;
  }
  const std::string def = locale_xml::Attr(root, "default");
  if (!def.empty()) {
    // The catalogue's default also becomes the current language, replacing any current language
    // chosen before loading.
    SetDefaultLocale(def);
    SetCurrentLocale(def);
  }
  // Texts are added to those already loaded, not replacing them; a later <trans> with the same tag
  // and language overwrites the earlier one.
  for (xmlNode* tag = root->children; tag; tag = tag->next) {
    if (!locale_xml::Is(tag, "tag")) continue;
    const std::string name = locale_xml::Attr(tag, "name");
    for (xmlNode* tr = tag->children; tr; tr = tr->next) {
      if (!locale_xml::Is(tr, "trans")) continue;
      addText(name, locale_xml::Content(tr), locale_xml::Attr(tr, "lang"),
              locale_xml::Attr(tr, "value"));
    }
  }
  return true;
}

void TLocale::addText(const std::string& tag, const std::string& text, const std::string& lang,
                      const std::string& value) {
  const int v = ToInt(value);
  // A text without a lang attribute is stored under the default language at the time of the call,
  // and registers no language.
  const std::string l = lang.empty() ? S().default_lang : lang;
  auto& texts = S().texts;
  if (auto it = texts.find(tag); it != texts.end()) {
    it->second->addLocale(text, l, v);
  } else {
    texts[tag] = TLocalizedText::create(tag, text, l, v);
  }
  if (!lang.empty()) addLanguage(lang);
}

std::string TLocale::getText(const std::string& tag, const std::string& lang) {
  const auto& texts = S().texts;
  const auto it = texts.find(tag);
  if (it == texts.end()) return "@" + tag;
  // An empty lang means the current language.
  return it->second->getText(lang.empty() ? S().current_lang : lang);
}

int TLocale::getValue(const std::string& tag, const std::string& lang) {
  const auto& texts = S().texts;
  const auto it = texts.find(tag);
  if (it == texts.end()) return 0;
  return it->second->getValue(lang.empty() ? S().current_lang : lang);
}

bool TLocale::HasText(const std::string& tag, const std::string& lang) {
  const auto& texts = S().texts;
  const auto it = texts.find(tag);
  // Only the exact language counts here, without getText's fallback to the default.
  return it != texts.end() && it->second->locales.count(lang) > 0;
}

void TLocale::SetDefaultLocale(const std::string& lang) {
  S().default_lang = lang;
}
std::string TLocale::GetDefaultLocale() {
  return S().default_lang;
}
void TLocale::SetCurrentLocale(const std::string& lang) {
  S().current_lang = lang;
}
std::string TLocale::GetCurrentLocale() {
  return S().current_lang;
}

std::map<std::string, std::string> TLocale::initLanguages() {
  return {{S().default_lang, S().default_lang}};
}

void TLocale::addLanguage(const std::string& lang) {
  auto& known = S().known;
  // An entry with a non-empty value is left alone; otherwise the code is stored as its own value.
  if (auto it = known.find(lang); it != known.end() && !it->second.empty()) return;
  known[lang] = lang;
}

std::vector<std::string> TLocale::getLocales() {
  std::vector<std::string> out;
  for (const auto& [code, _] : S().known) out.push_back(code);
  return out;
}

std::vector<std::string> TLocale::Keys() {
  std::vector<std::string> out;
  for (const auto& [key, _] : S().texts) out.push_back(key);
  return out;
}

void TLocale::Reset() {
  S().texts.clear();
  S().default_lang = "en";
  S().current_lang = "en";
  // The default is reset before initLanguages, so the known codes become "en" alone.
  S().known = initLanguages();
}

std::string getText(const std::string& tag, const std::string& lang) {
  return TLocale::getText(tag, lang);
}
std::string LabelText(const std::string& label) {
  // A catalogue without the key (an older file) keeps the plain colon.
  const bool known = TLocale::HasText("LabelColon", TLocale::GetCurrentLocale()) ||
                     TLocale::HasText("LabelColon", TLocale::GetDefaultLocale());
  // getText here uses the current language with the default as fallback, and the key was just
  // confirmed to exist in one of them, so it never yields "@LabelColon".
  return label + (known ? TLocale::getText("LabelColon") : ":") + " ";
}
int getValue(const std::string& tag, const std::string& lang) {
  return TLocale::getValue(tag, lang);
}
void addText(const std::string& tag, const std::string& text, const std::string& lang,
             const std::string& value) {
  TLocale::addText(tag, text, lang, value);
}
bool LoadFromBLF(const std::string& path) {
  return TLocale::LoadFromBLF(path);
}
void SetDefaultLocale(const std::string& lang) {
  TLocale::SetDefaultLocale(lang);
}
std::string GetDefaultLocale() {
  return TLocale::GetDefaultLocale();
}
void SetCurrentLocale(const std::string& lang) {
  TLocale::SetCurrentLocale(lang);
}
std::string GetCurrentLocale() {
  return TLocale::GetCurrentLocale();
}
void addLanguage(const std::string& lang) {
  TLocale::addLanguage(lang);
}
std::vector<std::string> getLocales() {
  return TLocale::getLocales();
}

bool LoadLocaleFile() {
  const std::string name = "example_01.xml";
  // The embedded file is checked first, so its absence is fatal rather than LoadFromBLF's soft
  // false. The text count is printed even when parsing fails.
  if (!platform::EmbeddedFile(name)) {
    platform::FatalError("blf file '" + name + "' not found");
  }
  const bool ok = TLocale::LoadFromBLF(TLocale::kEmbeddedPrefix + name);
  std::printf("Locale: %zu texts loaded, default language '%s'\n", TLocale::Keys().size(),
              TLocale::GetDefaultLocale().c_str());
  return ok;
}

namespace {

// "pt_BR.UTF-8@euro" → "pt-br": the language and region, lower case, joined
// by a hyphen.
std::string LocaleNameToCode(std::string value) {
  // Everything from the first '.' or '@' is dropped; when neither is present, find_first_of gives
  // npos and the whole name is kept.
  value = value.substr(0, value.find_first_of(".@"));
  for (char& c : value) {
    c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return value;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The code of `known` for one locale name: the same language and region,
// else the same language without a region, else the language with any region.
std::string MatchLanguage(const std::string& value, const std::vector<std::string>& known) {
  // For example, known {"en", "pt-BR"} and "pt_PT.UTF-8": neither "pt-pt" nor "pt" matches, but
  // the third pass finds "pt-BR". "C" and "POSIX" lower-case to "c" and "posix" and match nothing.
  const std::string code = LocaleNameToCode(value);
  if (code.empty() || code == "c" || code == "posix") return "";
  const std::string language = code.substr(0, code.find('-'));
  for (const std::string& k : known) {
    if (Lower(k) == code) return k;
  }
  for (const std::string& k : known) {
    if (Lower(k) == language) return k;
  }
  for (const std::string& k : known) {
    if (Lower(k).substr(0, Lower(k).find('-')) == language) return k;
  }
  return "";
}

}  // namespace

std::string PickSystemLanguage(const std::vector<std::string>& values,
                               const std::vector<std::string>& known) {
  // Values are tried in order, and each may list several names separated by ':', as in "fr:de".
  // The first name that matches wins. The loop runs while start <= size, so a trailing ':' yields
  // an empty piece, which MatchLanguage rejects.
  for (const std::string& value : values) {
    size_t start = 0;
    while (start <= value.size()) {
      const size_t end = std::min(value.find(':', start), value.size());
      const std::string found = MatchLanguage(value.substr(start, end - start), known);
      if (!found.empty()) return found;
      start = end + 1;
    }
  }
  return "";
}

std::string FirstStartLanguage() {
  std::vector<std::string> values;
  // Every variable that is set is tried, in this order, so a LANGUAGE that matches nothing falls
  // through to LANG. Only codes known at the time of the call can match; before a catalogue is
  // loaded, that is the default alone.
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* v = std::getenv(name)) values.emplace_back(v);
  }
  return PickSystemLanguage(values, getLocales());
}
