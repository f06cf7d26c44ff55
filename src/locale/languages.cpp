/*
 * Builds the language table from languages.xml and keeps it in a function-local map, which
 * GetLanguage and getLocales read. Every load replaces the whole map, even when the XML does not
 * parse. Before any load the map is empty, so GetLanguage returns each code unchanged.
 * LoadLanguageTable is the start-up step: it loads the table and also registers the default locale
 * language.
 */
#include "locale/languages.h"

#include <cstdio>

#include "locale/locale.h"
#include "locale/xml_util.h"
#include "platform/files.h"

namespace {
std::map<std::string, TLanguage>& Table() {
  static std::map<std::string, TLanguage> table;
  return table;
}
}  // namespace

TLanguage TLanguage::Create(const std::string& iso, const std::string& language,
                            const std::string& native) {
  TLanguage l;
  l.iso = iso;
  l.language = language;
  l.native = native;
  return l;
}

std::string TLanguage::getNative() const {
  return native.empty() ? language : native;
}

std::map<std::string, TLanguage> TLanguages::loadLanguagesFrom(
    std::span<const std::uint8_t> bytes) {
  std::map<std::string, TLanguage> map;
  // A document that does not parse and one without a root element are treated alike: the error is
  // printed and an empty table is stored.
  const auto doc = locale_xml::Parse(bytes, "languages.xml");
  xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  if (root) {
    for (xmlNode* n = root->children; n; n = n->next) {
      // Text nodes, comments and any other elements are skipped; a repeated iso code replaces the
      // earlier entry.
      if (!locale_xml::Is(n, "lang")) continue;
      const std::string iso = locale_xml::Attr(n, "iso");
      map[iso] =
          TLanguage::Create(iso, locale_xml::Attr(n, "language"), locale_xml::Attr(n, "native"));
    }
  } else {
    std::printf("TLanguages: the language table does not parse\n");
  }
  // The map is stored even when empty, so a failed parse clears a table loaded earlier.
  Table() = map;
  return map;
}

std::map<std::string, TLanguage> TLanguages::loadLanguages() {
  const auto file = platform::EmbeddedFile("languages.xml");
  if (!file) {
    std::printf("TLanguages: no embedded languages.xml\n");
    Table().clear();
    return {};
  }
  return loadLanguagesFrom(*file);
}

std::string TLanguages::GetLanguage(const std::string& iso, int native) {
  const auto& t = Table();
  const auto it = t.find(iso);
  if (it == t.end()) return iso;
  // For example, a code whose native name is empty returns its English name through getNative,
  // even when native != 0.
  return native != 0 ? it->second.getNative() : it->second.language;
}

std::vector<std::string> TLanguages::getLocales() {
  std::vector<std::string> out;
  for (const auto& [iso, _] : Table()) out.push_back(iso);
  return out;
}

void LoadLanguageTable() {
  const auto table = TLanguages::loadLanguages();
  // The known locale languages start with the default language alone.
  for (const auto& code : TLocale::initLanguages()) TLocale::addLanguage(code.first);
  std::printf("Language table: %zu languages\n", table.size());
}
