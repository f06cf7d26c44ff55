// A face mosaic picture from the data folder: the PNG header check, then the
// decoding of what passed it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "game/mosaic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto picture = DecodeMosaicPicture(std::span<const std::uint8_t>(data, size));
  // A picture that passed is never larger than a mosaic can be.
  if (picture && (picture->Width() > 4096 || picture->Height() > 4096)) __builtin_trap();
  return 0;
}
