// Small hand-made BMFont files for the text tests, and fonts that record what
// they draw instead of drawing it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "text/bmfont.h"
#include "text/text_style.h"

// Tests list these in field order; page and channel can be left out and then default to page 0 and
// channel 15.
struct FixtureGlyph {
  std::uint32_t id;
  int x, y, w, h, xoff, yoff, xadv;
  int page = 0, channel = 15;
};

struct FixtureKern {
  std::uint32_t first, second;
  int amount;  // stored as 16 bits
};

// Describes a font that Bytes turns into a binary BMFont file; by default it has one page, a 256
// by 256 texture size, no extra spacing and no kerning.
struct FixtureFont {
  int version = 3;
  int font_size = 20;
  int spacing_h = 0, spacing_v = 0;
  int line_height = 24, base = 18;
  int pages = 1;
  int packed = 0;
  std::vector<std::string> page_names = {"page0.png"};
  std::vector<FixtureGlyph> glyphs;
  std::vector<FixtureKern> kerning;

  // A font with A (10 wide), B (10), C (6), V (9), "<" and ">" (5 each).
  static FixtureFont Basic() {
    FixtureFont f;
    // Each glyph is id, x, y, w, h, xoff, yoff, xadv. A is the only one with an x offset of 1,
    // which the centring test adds to its expected positions.
    f.glyphs = {{'A', 0, 0, 9, 12, 1, 2, 10}, {'B', 10, 0, 9, 12, 0, 2, 10},
                {'C', 20, 0, 6, 12, 0, 2, 6}, {'V', 30, 0, 9, 12, 0, 2, 9},
                {'<', 40, 0, 4, 8, 0, 4, 5},  {'>', 50, 0, 4, 8, 0, 4, 5}};
    return f;
  }

  // Writes the "BMF" signature and version byte, then blocks 1 to 4, then a kerning block 5 only
  // when there are pairs; every number is little-endian.
  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> out = {'B', 'M', 'F', static_cast<std::uint8_t>(version)};
    auto block = [&](int type, const std::vector<std::uint8_t>& body) {
      out.push_back(static_cast<std::uint8_t>(type));
      // Version 2 counts the four size bytes in the size, version 3 counts the body alone: a
      // 20-byte info body is written as 20 in version 3 and 24 in version 2.
      const std::uint32_t size = static_cast<std::uint32_t>(body.size()) + (version == 2 ? 4 : 0);
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
      out.insert(out.end(), body.begin(), body.end());
    };
    auto u8 = [](std::vector<std::uint8_t>& b, int v) {
      b.push_back(static_cast<std::uint8_t>(v));
    };
    auto u16 = [&](std::vector<std::uint8_t>& b, int v) {
      u8(b, v & 0xff);
      u8(b, (v >> 8) & 0xff);
    };
    auto u32 = [&](std::vector<std::uint8_t>& b, std::uint32_t v) {
      u16(b, static_cast<int>(v & 0xffff));
      u16(b, static_cast<int>(v >> 16));
    };
    // The info body is 20 bytes (2+1+1+2+6, then "Fixture" and its terminator), which the
    // hostile-file test relies on when it computes block offsets.
    std::vector<std::uint8_t> info;
    u16(info, font_size);
    u8(info, 0);
    u8(info, 0);
    u16(info, 100);
    for (int v : {1, 0, 0, spacing_h, spacing_v, 0}) u8(info, v);
    for (char c : std::string("Fixture")) u8(info, c);
    u8(info, 0);
    block(1, info);
    std::vector<std::uint8_t> common;
    // This body is 11 bytes, or 15 in version 3 with the four extra zero bytes.
    for (int v : {line_height, base, 256, 256, pages}) u16(common, v);
    u8(common, packed);
    if (version == 3) {
      for (int i = 0; i < 4; ++i) u8(common, 0);
    }
    block(2, common);
    std::vector<std::uint8_t> names;
    for (const auto& n : page_names) {
      for (char c : n) u8(names, c);
      u8(names, 0);
    }
    block(3, names);
    std::vector<std::uint8_t> chars;
    for (const auto& g : glyphs) {
      if (version == 2) {
        // Version 2 ids are 16 bits, so an id past 0xFFFF keeps only its low half.
        u16(chars, static_cast<int>(g.id));
      } else {
        u32(chars, g.id);
      }
      // The mask stores negatives in two's complement, so -1 is written as 0xFFFF.
      for (int v : {g.x, g.y, g.w, g.h, g.xoff, g.yoff, g.xadv}) u16(chars, v & 0xffff);
      u8(chars, g.page);
      u8(chars, g.channel);
    }
    block(4, chars);
    if (!kerning.empty()) {
      std::vector<std::uint8_t> kern;
      for (const auto& k : kerning) {
        if (version == 2) {
          u16(kern, static_cast<int>(k.first));
          u16(kern, static_cast<int>(k.second));
        } else {
          u32(kern, k.first);
          u32(kern, k.second);
        }
        // An amount of -2 is written as 0xFFFE, and 200 stays 200, so the reader decides how the
        // amount is signed.
        u16(kern, k.amount & 0xffff);
      }
      block(5, kern);
    }
    return out;
  }
};

struct DrawnGlyph {
  int code;
  float x, y;
  int r, g, b;
};

// Records each glyph with its position and the colour in force.
template <class Base>
class Recording : public Base {
 public:
  std::vector<DrawnGlyph> drawn;
  std::vector<DrawnGlyph> callbacks;

  // Builds the bytes and reads them, with page images looked for under a folder path the tests
  // never create.
  void Load(const FixtureFont& f) { this->InitFromBytes(f.Bytes(), "/nonexistent/"); }

  void OnCallBack(int code, float x, float y) override {
    callbacks.push_back({code, x, y, 0, 0, 0});
    Base::OnCallBack(code, x, y);
  }

  std::string Codes() const {
    std::string s;
    // Codes are cut to one byte, so only codes below 256 read back as themselves.
    for (const auto& d : drawn) s.push_back(static_cast<char>(d.code));
    return s;
  }

 protected:
  void DrawGlyph(int g, float x, float y) override {
    const auto& s = platform::gfx::Settings();
    // Stores the character code of glyph g rather than its index, with the colour set at that
    // moment, and draws nothing.
    drawn.push_back({this->Id[g], x, y, s.r, s.g, s.b});
  }
};

using RecordingFont = Recording<TBMFont>;
using RecordingMainStyle = Recording<T_EstiloText>;
