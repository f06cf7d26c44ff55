// The BMFont reader (ch1.fnt, tex.fnt in the game folder), then measuring and
// drawing a text made of the font's own characters, so that kerning and
// glyph look-ups run on what was read. Page pictures are looked for in a
// folder that does not exist: the pictures are PNG files, which the mosaic
// target covers.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "text/bmfont.h"

namespace {

void AppendUtf8(std::string& s, std::uint32_t c) {
  if (c < 0x80) {
    s.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    s.push_back(static_cast<char>(0xC0 | (c >> 6)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    s.push_back(static_cast<char>(0xE0 | (c >> 12)));
    s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x110000) {
    s.push_back(static_cast<char>(0xF0 | (c >> 18)));
    s.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TBMFont font;
  font.InitFromBytes(std::span<const std::uint8_t>(data, size), "/nonexistent/");
  std::string text = "Hola, se\xC3\xB1or! \xE2\x82\xAC\n";
  const int count = font.GlyphCount();
  for (int g = 0; g < count && g < 64; ++g) {
    AppendUtf8(text, static_cast<std::uint32_t>(font.Id[g]));
    if (g % 16 == 15) text.push_back('\n');
  }
  for (int align = -1; align <= 1; ++align) {
    font.Align = align;
    font.TextWidth(text, -1);
    font.TextHeight(text);
    font.DrawText(text, 10, 20);
  }
  return 0;
}
