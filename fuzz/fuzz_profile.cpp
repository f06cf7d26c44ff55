// The profile file "N.prf" as the game reads it: the whole record and the
// head that the player list reads. What the game would write back from a
// record it read must read back to the same bytes, and the rules that use
// the record as limits and indexes must work on whatever was read.
#include <cstddef>
#include <cstdint>
#include <span>

#include "profile/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  ReadProfileHead(bytes);
  T_profile profile;
  profile.FromFileBytes(bytes);
  const auto written = profile.ToFileBytes();
  T_profile again;
  again.FromFileBytes(written);
  if (again.ToFileBytes() != written) __builtin_trap();

  profile.Calc_Categoria();
  profile.Calc_NextObjective();
  profile.Calc_KeyEarned();
  profile.Calc_ObjectiveReached(500);
  profile.AddPieza(3);
  profile.quitarPieza(3);
  return 0;
}
