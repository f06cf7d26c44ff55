/*
 * Reads and writes the settings record as two strings through ByteReader and ByteWriter, in
 * DataFolder under IniName plus ".ini". createme makes the record CurrentIni. Save_ini writes the
 * name and then the language, and FromFileBytes reads them back in that order.
 */
#include "profile/settings.h"

#include <cstdio>

#include "app/debug_log.h"
#include "app/startup.h"
#include "locale/locale.h"
#include "platform/files.h"
#include "profile/byte_io.h"

IniPtr CurrentIni;

namespace {

// The settings file holds two short strings; a larger file is not ours.
constexpr std::size_t kMaxSettingsFileBytes = 64u << 10;

}  // namespace

IniPtr T_INI::createme() {
  CurrentIni = std::make_shared<T_INI>();
  return CurrentIni;
}

std::string T_INI::FilePath() const {
  return DataFolder + IniName + ".ini";
}

bool T_INI::Read_ini() {
  const auto bytes = platform::ReadFile(FilePath(), kMaxSettingsFileBytes);
  if (!bytes) {
    // A missing file falls back silently; only a file that exists but cannot be read is reported.
    if (platform::FileExists(FilePath())) {
      std::printf("unable to read the settings file %s; using defaults\n", FilePath().c_str());
    }
    ActivePlayerName = getText("NewPlayer");
    return false;
  }
  FromFileBytes(*bytes);
  return true;
}

void T_INI::FromFileBytes(std::span<const std::uint8_t> bytes) {
  ByteReader r(bytes);
  // Same order as Save_ini writes them; swapping the two reads would swap the fields.
  ActivePlayerName = r.String();
  Language = r.String();
}

bool T_INI::Save_ini() {
  ByteWriter w;
  w.String(ActivePlayerName);
  w.String(Language);
  const std::vector<std::uint8_t> bytes = w.Take();
  std::string error;
  if (!platform::WriteFileSafely(FilePath(), bytes, &error)) {
    std::printf("unable to save the settings file %s: %s\n", FilePath().c_str(), error.c_str());
    T_DebugLog::NewPrint("Unable to save settings " + FilePath() + ": " + error);
    return false;
  }
  return true;
}
