// The locale reader and the language table, both XML read with libxml2.
// Every text the catalogue then holds is looked up once.
#include <cstddef>
#include <cstdint>
#include <span>

#include "locale/languages.h"
#include "locale/locale.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  TLocale::Reset();
  if (TLocale::LoadFromMemory(bytes)) {
    for (const auto& key : TLocale::Keys()) {
      for (const auto& lang : TLocale::getLocales()) {
        TLocale::getText(key, lang);
        TLocale::getValue(key, lang);
      }
    }
  }
  TLocale::Reset();
  TLanguages::loadLanguagesFrom(bytes);
  for (const auto& iso : TLanguages::getLocales()) TLanguages::GetLanguage(iso, 1);
  return 0;
}
