// Reading PNG files: every colour type and bit depth a picture may be saved
// with comes out as the same 8-bit RGBA, and damaged files are refused.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pixmap.h"

namespace {

using platform::Pixmap;
using platform::Rgba;

// A PNG written by libpng with exactly the layout asked for: `samples` holds
// each row's samples at `depth` bits (packed by libpng for depths under 8,
// big-endian pairs of bytes for 16).
struct PngSpec {
  std::string name;
  int width = 2, height = 2;
  int color = PNG_COLOR_TYPE_RGB;
  int depth = 8;
  bool interlaced = false;
  std::vector<std::vector<std::uint8_t>> rows;
  std::vector<png_color> palette;
  // Palette alpha may be shorter than the palette; by the PNG rules, entries past its end are
  // fully opaque.
  std::vector<std::uint8_t> palette_alpha;  // tRNS of a palette
  bool key = false;                         // tRNS colour of grey or RGB
  png_color_16 key_colour{};
  std::vector<Rgba> expected;  // row by row
  // Set only for layouts with no alpha channel and no tRNS chunk.
  bool masked_black = false;   // with mask_black, black turns transparent
};

PngSpec Named(const char* name) {
  PngSpec s;
  s.name = name;
  return s;
}

// libpng's write callback: appends each block to the vector given as the I/O pointer in Encode.
void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// libpng reports errors by jumping back to the setjmp point, where both structs are freed and an
// empty vector is returned; callers check for that. The header, palette and tRNS must all be set
// before png_write_info writes them out.
std::vector<std::uint8_t> Encode(const PngSpec& s) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, Append, nullptr);
  png_set_IHDR(png, info, s.width, s.height, s.depth, s.color,
               s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!s.palette.empty()) {
    png_set_PLTE(png, info, s.palette.data(), static_cast<int>(s.palette.size()));
  }
  if (!s.palette_alpha.empty()) {
    png_set_tRNS(png, info, s.palette_alpha.data(), static_cast<int>(s.palette_alpha.size()),
                 nullptr);
  }
  if (s.key) png_set_tRNS(png, info, nullptr, 0, const_cast<png_color_16*>(&s.key_colour));
  png_write_info(png, info);
  // Set after the header is written: it makes libpng pack rows holding one sample per byte into
  // the bit depth of the header.
  if (s.depth < 8) png_set_packing(png);
  std::vector<png_bytep> rows;
  // The row pointers point into s.rows, which must stay alive until the image is written.
  for (const auto& r : s.rows) rows.push_back(const_cast<png_bytep>(r.data()));
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Flattens row by row, the same order as PngSpec::expected.
std::vector<Rgba> Pixels(const Pixmap& p) {
  std::vector<Rgba> all;
  for (int y = 0; y < p.Height(); ++y) {
    for (int x = 0; x < p.Width(); ++x) all.push_back(p.Get(x, y));
  }
  return all;
}

std::vector<PngSpec> Cases() {
  std::vector<PngSpec> cases;
  {
    PngSpec s = Named("rgb");
    // Two pixels of three bytes each per row.
    s.rows = {{0, 0, 0, 10, 20, 30}, {255, 0, 0, 1, 2, 3}};
    s.expected = {{0, 0, 0, 255}, {10, 20, 30, 255}, {255, 0, 0, 255}, {1, 2, 3, 255}};
    s.masked_black = true;
    cases.push_back(s);
  }
  {
    PngSpec s = Named("rgba");
    s.color = PNG_COLOR_TYPE_RGB_ALPHA;
    s.rows = {{0, 0, 0, 255, 10, 20, 30, 128}, {255, 0, 0, 0, 1, 2, 3, 4}};
    s.expected = {{0, 0, 0, 255}, {10, 20, 30, 128}, {255, 0, 0, 0}, {1, 2, 3, 4}};
    cases.push_back(s);
  }
  {
    PngSpec s = Named("grey 8-bit");
    s.color = PNG_COLOR_TYPE_GRAY;
    s.rows = {{0, 77}, {200, 255}};
    s.expected = {{0, 0, 0, 255}, {77, 77, 77, 255}, {200, 200, 200, 255}, {255, 255, 255, 255}};
    s.masked_black = true;
    cases.push_back(s);
  }
  {
    // Grey levels of fewer bits are scaled to the full range.
    PngSpec s = Named("grey 2-bit");
    s.color = PNG_COLOR_TYPE_GRAY;
    s.depth = 2;
    s.rows = {{0, 1}, {2, 3}};
    // The levels 0 to 3 are multiplied by 85, giving 0, 85, 170 and 255.
    s.expected = {{0, 0, 0, 255}, {85, 85, 85, 255}, {170, 170, 170, 255}, {255, 255, 255, 255}};
    s.masked_black = true;
    cases.push_back(s);
  }
  {
    PngSpec s = Named("grey with alpha");
    s.color = PNG_COLOR_TYPE_GRAY_ALPHA;
    // Each pixel is a grey byte followed by an alpha byte.
    s.rows = {{0, 255, 77, 0}, {200, 100, 255, 255}};
    s.expected = {{0, 0, 0, 255}, {77, 77, 77, 0}, {200, 200, 200, 100}, {255, 255, 255, 255}};
    cases.push_back(s);
  }
  {
    PngSpec s = Named("grey with a transparent level");
    s.color = PNG_COLOR_TYPE_GRAY;
    s.key = true;
    s.key_colour.gray = 77;
    s.rows = {{0, 77}, {200, 77}};
    s.expected = {{0, 0, 0, 255}, {77, 77, 77, 0}, {200, 200, 200, 255}, {77, 77, 77, 0}};
    cases.push_back(s);
  }
  {
    // Only the high byte of each 16-bit sample is kept.
    PngSpec s = Named("rgb 16-bit");
    s.depth = 16;
    // Each sample is two bytes, high byte first: 0x1234, 0x5678, 0x9aff give 0x12, 0x56, 0x9a. The
    // last pixel's 0x00ff keeps only its high byte 0, so low bytes are dropped rather than
    // rounded.
    s.rows = {{0x12, 0x34, 0x56, 0x78, 0x9a, 0xff, 0, 0, 0, 0, 0, 0},
              {0xff, 0xff, 0, 0x80, 0x01, 0x7f, 0, 0, 0, 0xff, 0, 0}};
    s.expected = {{0x12, 0x56, 0x9a, 255}, {0, 0, 0, 255}, {0xff, 0, 0x01, 255}, {0, 0, 0, 255}};
    s.masked_black = true;
    cases.push_back(s);
  }
  {
    PngSpec s = Named("rgba 16-bit");
    s.color = PNG_COLOR_TYPE_RGB_ALPHA;
    s.depth = 16;
    // Samples 0x0100, 0x0200 and so on give 1, 2…; 0x0909 gives 9, and 0xffff gives an alpha of
    // 255.
    s.rows = {{1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0},
              {9, 9, 10, 10, 11, 11, 12, 12, 0, 0, 0, 0, 0, 0, 0xff, 0xff}};
    s.expected = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {0, 0, 0, 255}};
    cases.push_back(s);
  }
  {
    PngSpec s = Named("palette");
    s.color = PNG_COLOR_TYPE_PALETTE;
    s.palette = {{0, 0, 0}, {10, 20, 30}, {200, 100, 50}};
    s.rows = {{0, 1}, {2, 1}};
    s.expected = {{0, 0, 0, 255}, {10, 20, 30, 255}, {200, 100, 50, 255}, {10, 20, 30, 255}};
    s.masked_black = true;
    cases.push_back(s);
  }
  {
    // One entry transparent and the others opaque, as a colour key.
    PngSpec s = Named("palette with one transparent entry");
    s.color = PNG_COLOR_TYPE_PALETTE;
    s.palette = {{0, 0, 0}, {10, 20, 30}, {200, 100, 50}};
    // Two alpha entries for three colours: entry 0 stays opaque, entry 1 is clear, and entry 2 has
    // no alpha entry, so it is opaque.
    s.palette_alpha = {255, 0};
    s.rows = {{0, 1}, {2, 1}};
    s.expected = {{0, 0, 0, 255}, {10, 20, 30, 0}, {200, 100, 50, 255}, {10, 20, 30, 0}};
    cases.push_back(s);
  }
  {
    PngSpec s = Named("palette with partial alpha, 4-bit");
    s.color = PNG_COLOR_TYPE_PALETTE;
    s.depth = 4;
    s.palette = {{0, 0, 0}, {10, 20, 30}, {200, 100, 50}};
    // Three alpha values for three entries, none of them only 0 or 255.
    s.palette_alpha = {64, 128, 255};
    s.rows = {{0, 1}, {2, 1}};
    s.expected = {{0, 0, 0, 64}, {10, 20, 30, 128}, {200, 100, 50, 255}, {10, 20, 30, 128}};
    cases.push_back(s);
  }
  {
    PngSpec s = Named("rgb with a transparent colour");
    s.key = true;
    s.key_colour.red = 10;
    s.key_colour.green = 20;
    s.key_colour.blue = 30;
    // {10, 20, 31} differs from the key by one in blue and stays opaque: only an exact match
    // becomes transparent.
    s.rows = {{0, 0, 0, 10, 20, 30}, {10, 20, 31, 10, 20, 30}};
    s.expected = {{0, 0, 0, 255}, {10, 20, 30, 0}, {10, 20, 31, 255}, {10, 20, 30, 0}};
    cases.push_back(s);
  }
  {
    // Interlaced: seven passes put back together; 9 × 9 reaches every pass.
    PngSpec s = Named("rgba interlaced");
    s.color = PNG_COLOR_TYPE_RGB_ALPHA;
    s.interlaced = true;
    s.width = s.height = 9;
    for (int y = 0; y < 9; ++y) {
      std::vector<std::uint8_t> row;
      for (int x = 0; x < 9; ++x) {
        // Values stay in range without wrapping: x * 20 is at most 160, and 255 - x * y is at
        // least 191. Each pixel differs from its neighbours, so a pixel put back in the wrong
        // place would show.
        const Rgba c{static_cast<std::uint8_t>(x * 20), static_cast<std::uint8_t>(y * 20),
                     static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(255 - x * y)};
        row.insert(row.end(), {c.r, c.g, c.b, c.a});
        s.expected.push_back(c);
      }
      s.rows.push_back(row);
    }
    cases.push_back(s);
  }
  return cases;
}

TEST(PngRead, EveryLayoutComesOutAsTheSameRgba) {
  for (const PngSpec& s : Cases()) {
    SCOPED_TRACE(s.name);
    const auto bytes = Encode(s);
    ASSERT_FALSE(bytes.empty());
    // The second argument turns black masking off; the masked decode follows.
    const auto plain = Pixmap::DecodePng(bytes, false);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Width(), s.width);
    EXPECT_EQ(plain->Height(), s.height);
    EXPECT_EQ(Pixels(*plain), s.expected);
    // Black becomes transparent only in a picture without any transparency
    // of its own.
    const auto masked = Pixmap::DecodePng(bytes, true);
    ASSERT_TRUE(masked);
    std::vector<Rgba> expected = s.expected;
    // Left false wherever the picture has alpha or tRNS, so, for example, black in the palette
    // with a transparent entry stays opaque.
    if (s.masked_black) {
      for (Rgba& c : expected) {
        if (c.r == 0 && c.g == 0 && c.b == 0) c.a = 0;
      }
    }
    EXPECT_EQ(Pixels(*masked), expected);
  }
}

TEST(PngRead, DamagedFilesAreRefused) {
  PngSpec s = Named("rgba");
  s.color = PNG_COLOR_TYPE_RGB_ALPHA;
  s.width = s.height = 16;
  s.rows.assign(16, std::vector<std::uint8_t>(16 * 4, 77));
  const auto good = Encode(s);
  // The undamaged file must decode, so each refusal below comes from its damage alone.
  ASSERT_TRUE(Pixmap::DecodePng(good, false));

  struct Damage {
    std::string name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Damage> damaged;
  damaged.push_back({"empty", {}});
  // The first eight bytes are the PNG signature, with no chunks after it.
  damaged.push_back({"the signature alone", {good.begin(), good.begin() + 8}});
  // IHDR's data starts at byte 16, so 20 bytes stops partway through the width and height.
  damaged.push_back({"cut in the header", {good.begin(), good.begin() + 20}});
  // Dropping the last 20 bytes loses the 12-byte IEND chunk and the end of the pixel data.
  damaged.push_back({"cut in the pixels", {good.begin(), good.end() - 20}});
  damaged.push_back({"not a PNG", std::vector<std::uint8_t>(good.size(), 'x')});
  auto flipped = good;
  flipped[40] ^= 0x55;  // inside the pixel data: its checksum no longer holds
  damaged.push_back({"a changed byte", flipped});
  // A header asking for 1,000,000 × 1,000,000 pixels (its checksum made
  // right) must be refused before any memory is taken for them.
  auto huge = good;
  // Width is stored at bytes 16 to 19 and height at 20 to 23, high byte first; both are set to the
  // same four bytes.
  for (int i : {16, 20}) {
    huge[i] = 0x00;
    huge[i + 1] = 0x0f;
    huge[i + 2] = 0x42;
    huge[i + 3] = 0x40;
  }
  // The CRC covers the chunk type and data: 4 + 13 = 17 bytes from byte 12. It is rewritten so the
  // file can only be refused for its size.
  const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, huge.data() + 12, 17));
  // The CRC is stored at bytes 29 to 32, high byte first, right after IHDR's 13 data bytes.
  for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  damaged.push_back({"a huge size", huge});

  for (const Damage& d : damaged) {
    SCOPED_TRACE(d.name);
    EXPECT_FALSE(Pixmap::DecodePng(d.bytes, false));
  }
}

}  // namespace
