// fontbake: renders a TrueType/OpenType font into a binary BMFont file
// (version 3) and its page pictures, the format the game's text layer reads.
//
// Usage:
//   fontbake --font FILE --size PX --out DIR --name NAME
//            [--line-scale F] [--outline PX] [--outline-color RRGGBB]
//            [--embolden PX] [--page PX] [--face NAME]
//
// Every Latin-1 character (32–126, 160–255) is baked, plus a few common
// typographic characters (quotes, dashes, ellipsis, euro). Glyphs are white,
// with the coverage in the alpha channel, so that the game can tint them; an
// optional outline is drawn under each glyph in its own colour.
//
// The game steps from one line to the next by the info block's size, so the
// baker writes the line step there (the em size times --line-scale) and puts
// the baseline where a single line looks vertically centred in that step.
//
// The info block names the face the file was baked as: --face, or else the
// source's family and style. A baked font is a modified font under the OFL,
// which may not carry a reserved font name, so the build gives its own names.
//
// Kerning pairs come from the font's GPOS table through HarfBuzz when it is
// available, otherwise from the legacy 'kern' table through FreeType.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <png.h>

#ifdef FONTBAKE_HARFBUZZ
#include <hb-ft.h>
#include <hb.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Options {
  std::string font, out = ".", name = "font";
  std::string face;  // the face name written into the file (empty: the source's)
  int size = 22;
  double line_scale = 1.2;
  double outline = 0;
  double embolden = 0;  // extra stroke width in pixels
  std::uint8_t outline_rgb[3] = {0x3b, 0x2a, 0x1a};
  int page = 512;
  std::vector<std::uint32_t> extra = {0x2018, 0x2019, 0x201C, 0x201D, 0x2013,
                                      0x2014, 0x2026, 0x20AC, 0x2022};
};

struct Glyph {
  std::uint32_t code = 0;
  int w = 0, h = 0;       // picture size (with outline)
  int left = 0, top = 0;  // picture position relative to pen and baseline
  int advance = 0;
  std::vector<std::uint8_t> rgba;  // w × h × 4
  int x = 0, y = 0, page = 0;
};

[[noreturn]] void Fail(const std::string& msg) {
  std::fprintf(stderr, "fontbake: %s\n", msg.c_str());
  std::exit(1);
}

// Grey coverage of the glyph, grown by `radius` pixels (for the outline).
std::vector<float> Dilate(const std::vector<float>& a, int w, int h, double radius) {
  std::vector<float> out(a.size(), 0.0f);
  const int r = static_cast<int>(std::ceil(radius));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float best = 0;
      for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
          const int sx = x + dx, sy = y + dy;
          if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
          // Soft disc edge: full weight inside the radius, fading over one pixel.
          const double d = std::sqrt(double(dx * dx + dy * dy));
          const double weight = std::clamp(radius + 0.5 - d, 0.0, 1.0);
          best = std::max(best, static_cast<float>(a[sy * w + sx] * weight));
        }
      }
      out[y * w + x] = best;
    }
  }
  return out;
}

Glyph Render(FT_Face face, std::uint32_t code, const Options& opt) {
  Glyph g;
  g.code = code;
  const FT_UInt index = FT_Get_Char_Index(face, code);
  if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT) != 0) Fail("cannot load a glyph");
  if (opt.embolden > 0 && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    // Heavier strokes; the glyph grows by the same amount to the right.
    FT_Outline_Embolden(&face->glyph->outline, static_cast<FT_Pos>(std::lround(opt.embolden * 64)));
    face->glyph->advance.x += static_cast<FT_Pos>(std::lround(opt.embolden * 64));
  }
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) Fail("cannot render a glyph");
  const FT_GlyphSlot slot = face->glyph;
  g.advance = static_cast<int>(std::lround(slot->advance.x / 64.0));
  const FT_Bitmap& bm = slot->bitmap;
  const int pad = static_cast<int>(std::ceil(opt.outline)) + (opt.outline > 0 ? 1 : 0);
  const int bw = static_cast<int>(bm.width), bh = static_cast<int>(bm.rows);
  if (bw == 0 || bh == 0) return g;  // spaces
  g.w = bw + 2 * pad;
  g.h = bh + 2 * pad;
  g.left = slot->bitmap_left - pad;
  g.top = slot->bitmap_top + pad;
  std::vector<float> cover(static_cast<size_t>(g.w) * g.h, 0.0f);
  for (int y = 0; y < bh; ++y) {
    for (int x = 0; x < bw; ++x) {
      cover[(y + pad) * g.w + x + pad] = bm.buffer[y * bm.pitch + x] / 255.0f;
    }
  }
  std::vector<float> ring;
  if (opt.outline > 0) ring = Dilate(cover, g.w, g.h, opt.outline);
  g.rgba.assign(static_cast<size_t>(g.w) * g.h * 4, 0);
  for (int i = 0; i < g.w * g.h; ++i) {
    const float a = cover[i];
    const float o = ring.empty() ? 0.0f : std::max(ring[i], a);
    const float alpha = ring.empty() ? a : o;
    std::uint8_t* p = &g.rgba[static_cast<size_t>(i) * 4];
    for (int c = 0; c < 3; ++c) {
      // White body over the outline colour; where only the outline shows, its
      // colour; fully transparent pixels keep the outline colour so that
      // filtering does not pull in a foreign fringe.
      const float body = ring.empty() || o <= 0 ? 1.0f : a / o;
      const float base = ring.empty() ? 255.0f : opt.outline_rgb[c];
      p[c] = static_cast<std::uint8_t>(std::lround(base + (255.0f - base) * body));
    }
    p[3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
  }
  return g;
}

// Shelf packing into pages of opt.page × opt.page pixels, 2 pixels apart.
int Pack(std::vector<Glyph>& glyphs, int page_size) {
  std::vector<Glyph*> order;
  for (auto& g : glyphs) order.push_back(&g);
  std::stable_sort(order.begin(), order.end(), [](Glyph* a, Glyph* b) { return a->h > b->h; });
  const int gap = 2;
  int page = 0, x = gap, y = gap, shelf = 0;
  for (Glyph* g : order) {
    if (g->w == 0) continue;
    if (g->w + 2 * gap > page_size || g->h + 2 * gap > page_size) Fail("glyph larger than a page");
    if (x + g->w + gap > page_size) {
      x = gap;
      y += shelf + gap;
      shelf = 0;
    }
    if (y + g->h + gap > page_size) {
      ++page;
      x = gap;
      y = gap;
      shelf = 0;
    }
    g->x = x;
    g->y = y;
    g->page = page;
    x += g->w + gap;
    shelf = std::max(shelf, g->h);
  }
  return page + 1;
}

bool WritePng(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) {
    png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * w * 4]));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

struct Writer {
  std::vector<std::uint8_t> bytes;
  void U8(int v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
  void U16(int v) {
    U8(v & 0xff);
    U8((v >> 8) & 0xff);
  }
  void U32(std::uint32_t v) {
    U16(static_cast<int>(v & 0xffff));
    U16(static_cast<int>(v >> 16));
  }
  void Block(int type, const std::vector<std::uint8_t>& body) {
    U8(type);
    U32(static_cast<std::uint32_t>(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
  }
};

// Kerning between every pair of baked characters, in whole pixels.
std::map<std::pair<std::uint32_t, std::uint32_t>, int> Kerning(FT_Face face,
                                                               const std::vector<Glyph>& glyphs) {
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> pairs;
  std::vector<std::uint32_t> codes;
  for (const auto& g : glyphs) {
    if (g.code > 32 && g.code != 160) codes.push_back(g.code);
  }
#ifdef FONTBAKE_HARFBUZZ
  hb_font_t* font = hb_ft_font_create_referenced(face);
  hb_ft_font_set_load_flags(font, FT_LOAD_NO_HINTING);
  hb_buffer_t* buf = hb_buffer_create();
  const hb_feature_t only_kern[] = {{HB_TAG('k', 'e', 'r', 'n'), 1, 0, ~0u},
                                    {HB_TAG('l', 'i', 'g', 'a'), 0, 0, ~0u},
                                    {HB_TAG('c', 'l', 'i', 'g'), 0, 0, ~0u}};
  const hb_feature_t no_kern[] = {{HB_TAG('k', 'e', 'r', 'n'), 0, 0, ~0u},
                                  {HB_TAG('l', 'i', 'g', 'a'), 0, 0, ~0u},
                                  {HB_TAG('c', 'l', 'i', 'g'), 0, 0, ~0u}};
  auto width = [&](std::uint32_t a, std::uint32_t b, const hb_feature_t* f) -> double {
    hb_buffer_clear_contents(buf);
    const std::uint32_t text[2] = {a, b};
    hb_buffer_add_utf32(buf, text, 2, 0, 2);
    hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
    hb_buffer_set_script(buf, HB_SCRIPT_LATIN);
    hb_buffer_set_language(buf, hb_language_from_string("en", -1));
    hb_shape(font, buf, f, 3);
    unsigned n = 0;
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
    if (n != 2) return 0;
    // The distance from the first pen position to where the second glyph is drawn.
    return (pos[0].x_advance + pos[1].x_offset) / 64.0;
  };
  for (std::uint32_t a : codes) {
    for (std::uint32_t b : codes) {
      const double k = width(a, b, only_kern) - width(a, b, no_kern);
      const int amount = static_cast<int>(std::lround(k));
      if (amount != 0) pairs[{a, b}] = std::clamp(amount, -128, 127);
    }
  }
  hb_buffer_destroy(buf);
  hb_font_destroy(font);
#else
  if (FT_HAS_KERNING(face)) {
    for (std::uint32_t a : codes) {
      for (std::uint32_t b : codes) {
        FT_Vector k{};
        FT_Get_Kerning(face, FT_Get_Char_Index(face, a), FT_Get_Char_Index(face, b),
                       FT_KERNING_DEFAULT, &k);
        const int amount = static_cast<int>(std::lround(k.x / 64.0));
        if (amount != 0) pairs[{a, b}] = std::clamp(amount, -128, 127);
      }
    }
  }
#endif
  return pairs;
}

Options ParseArgs(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) Fail("missing value after " + a);
      return argv[++i];
    };
    if (a == "--font") {
      o.font = next();
    } else if (a == "--size") {
      o.size = std::atoi(next().c_str());
    } else if (a == "--out") {
      o.out = next();
    } else if (a == "--name") {
      o.name = next();
    } else if (a == "--line-scale") {
      o.line_scale = std::atof(next().c_str());
    } else if (a == "--outline") {
      o.outline = std::atof(next().c_str());
    } else if (a == "--outline-color") {
      const unsigned long v = std::strtoul(next().c_str(), nullptr, 16);
      o.outline_rgb[0] = static_cast<std::uint8_t>(v >> 16);
      o.outline_rgb[1] = static_cast<std::uint8_t>(v >> 8);
      o.outline_rgb[2] = static_cast<std::uint8_t>(v);
    } else if (a == "--embolden") {
      o.embolden = std::atof(next().c_str());
    } else if (a == "--page") {
      o.page = std::atoi(next().c_str());
    } else if (a == "--face") {
      o.face = next();
    } else {
      Fail("unknown option " + a);
    }
  }
  if (o.font.empty()) Fail("no --font given");
  if (o.size < 4 || o.size > 200) Fail("--size must be 4 to 200");
  if (o.page < 64 || o.page > 4096) Fail("--page must be 64 to 4096");
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options opt = ParseArgs(argc, argv);
  FT_Library lib;
  if (FT_Init_FreeType(&lib) != 0) Fail("cannot start FreeType");
  FT_Face face;
  if (FT_New_Face(lib, opt.font.c_str(), 0, &face) != 0) Fail("cannot open " + opt.font);
  if (FT_Set_Pixel_Sizes(face, 0, opt.size) != 0) Fail("cannot set the size");

  // Space first: characters without a glyph of their own are drawn with the
  // first glyph of the file.
  std::vector<std::uint32_t> codes = {32};
  for (std::uint32_t c = 33; c <= 126; ++c) codes.push_back(c);
  for (std::uint32_t c = 160; c <= 255; ++c) codes.push_back(c);
  for (std::uint32_t c : opt.extra) {
    if (FT_Get_Char_Index(face, c) != 0) codes.push_back(c);
  }
  std::vector<Glyph> glyphs;
  for (std::uint32_t c : codes) {
    if (c != 32 && c != 160 && FT_Get_Char_Index(face, c) == 0) {
      Fail("the font has no glyph for character " + std::to_string(c));
    }
    glyphs.push_back(Render(face, c, opt));
  }

  // Line step and baseline: a single line is centred on the middle of its step
  // when the middle of the capitals sits there.
  const int line = static_cast<int>(std::lround(opt.size * opt.line_scale));
  int cap = opt.size * 7 / 10;
  if (const auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 && os2->version >= 2 && os2->sCapHeight > 0) {
    cap = static_cast<int>(
        std::lround(os2->sCapHeight * face->size->metrics.y_scale / 65536.0 / 64.0));
  } else {
    for (const auto& g : glyphs) {
      if (g.code == 'H') cap = g.top - static_cast<int>(std::ceil(opt.outline));
    }
  }
  const int base = (line + cap + 1) / 2;

  const int pages = Pack(glyphs, opt.page);
  std::vector<std::vector<std::uint8_t>> page_px(
      pages, std::vector<std::uint8_t>(static_cast<size_t>(opt.page) * opt.page * 4, 0));
  // Transparent pixels carry the glyph body colour (or the outline's) so that
  // filtering at the glyph edges blends toward the right colour.
  for (auto& px : page_px) {
    for (size_t i = 0; i < px.size(); i += 4) {
      for (int c = 0; c < 3; ++c) px[i + c] = opt.outline > 0 ? opt.outline_rgb[c] : 255;
    }
  }
  for (const auto& g : glyphs) {
    for (int y = 0; y < g.h; ++y) {
      std::memcpy(&page_px[g.page][(static_cast<size_t>(g.y + y) * opt.page + g.x) * 4],
                  &g.rgba[static_cast<size_t>(y) * g.w * 4], static_cast<size_t>(g.w) * 4);
    }
  }
  std::vector<std::string> page_names;
  for (int p = 0; p < pages; ++p) {
    page_names.push_back(opt.name + "_" + std::to_string(p) + ".png");
    if (!WritePng(opt.out + "/" + page_names.back(), opt.page, opt.page, page_px[p])) {
      Fail("cannot write " + page_names.back());
    }
  }

  const auto kerning = Kerning(face, glyphs);

  Writer w;
  w.bytes = {'B', 'M', 'F', 3};
  {
    Writer b;  // info
    b.U16(line);
    b.U8(0x80 | 0x40);                    // smooth, unicode
    b.U8(0);                              // character set
    b.U16(100);                           // stretch
    b.U8(1);                              // anti-aliased
    for (int i = 0; i < 4; ++i) b.U8(0);  // padding up, right, down, left
    b.U8(0);                              // horizontal spacing the game adds after every glyph
    b.U8(0);                              // vertical spacing the game adds to every line step
    b.U8(static_cast<int>(std::ceil(opt.outline)));
    std::string family = opt.face;
    if (family.empty()) {
      family = face->family_name ? face->family_name : "";
      if (face->style_name) family += std::string(" ") + face->style_name;
    }
    for (char c : family) b.U8(static_cast<unsigned char>(c));
    b.U8(0);
    w.Block(1, b.bytes);
  }
  {
    Writer b;  // common
    b.U16(line);
    b.U16(base);
    b.U16(opt.page);
    b.U16(opt.page);
    b.U16(pages);
    b.U8(0);  // not packed
    b.U8(0);  // alpha channel holds the glyph
    b.U8(0);
    b.U8(0);
    b.U8(0);
    w.Block(2, b.bytes);
  }
  {
    Writer b;  // pages
    for (const auto& n : page_names) {
      for (char c : n) b.U8(static_cast<unsigned char>(c));
      b.U8(0);
    }
    w.Block(3, b.bytes);
  }
  {
    Writer b;  // chars
    for (const auto& g : glyphs) {
      b.U32(g.code);
      b.U16(g.x);
      b.U16(g.y);
      b.U16(g.w);
      b.U16(g.h);
      b.U16(g.left & 0xffff);
      b.U16((base - g.top) & 0xffff);
      b.U16(g.advance & 0xffff);
      b.U8(g.page);
      b.U8(15);
    }
    w.Block(4, b.bytes);
  }
  if (!kerning.empty()) {
    Writer b;
    for (const auto& [pair, amount] : kerning) {
      b.U32(pair.first);
      b.U32(pair.second);
      b.U16(amount & 0xffff);
    }
    w.Block(5, b.bytes);
  }

  const std::string fnt = opt.out + "/" + opt.name + ".fnt";
  FILE* f = std::fopen(fnt.c_str(), "wb");
  if (!f || std::fwrite(w.bytes.data(), 1, w.bytes.size(), f) != w.bytes.size()) {
    Fail("cannot write " + fnt);
  }
  if (std::fclose(f) != 0) Fail("cannot write " + fnt);
  std::printf("fontbake: %s: %zu glyphs, %d page(s), %zu kerning pairs, line %d, base %d\n",
              fnt.c_str(), glyphs.size(), pages, kerning.size(), line, base);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return 0;
}
