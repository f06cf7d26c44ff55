// A replay file as the game reads it (brolm --verify, --replay, the score
// service): whatever the bytes, reading them never crashes, and a replay that
// was read writes back to bytes that read to the same replay.
#include <cstddef>
#include <cstdint>
#include <span>

#include "game/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ReplayParse parsed = DecodeReplay(std::span<const std::uint8_t>(data, size));
  if (!parsed.replay) {
    if (parsed.error.empty()) __builtin_trap();
    return 0;
  }
  const auto written = EncodeReplay(*parsed.replay);
  const ReplayParse again = DecodeReplay(written);
  if (!again.replay || EncodeReplay(*again.replay) != written) __builtin_trap();
  return 0;
}
