// The settings file "start.ini": two strings. A record read from any bytes
// writes back bytes that read to the same record.
#include <cstddef>
#include <cstdint>
#include <span>

#include "profile/byte_io.h"
#include "profile/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  T_INI ini;
  ini.FromFileBytes(std::span<const std::uint8_t>(data, size));
  ByteWriter w;
  w.String(ini.ActivePlayerName);
  w.String(ini.Language);
  const auto written = w.Take();
  T_INI again;
  again.FromFileBytes(written);
  if (again.ActivePlayerName != ini.ActivePlayerName || again.Language != ini.Language) {
    __builtin_trap();
  }
  return 0;
}
