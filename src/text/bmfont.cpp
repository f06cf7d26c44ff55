/*
 * Reads binary BMFont files into parallel per-glyph arrays and lookup tables, then measures and
 * draws UTF-8 text with them. Init reads the file and passes the bytes to InitFromBytes, which
 * resets the font and walks the tagged blocks in file order. Block order matters: pages read
 * before the common block get a limit of zero pages, chars read before it are not mapped to
 * channel images, and kerning pairs whose first character has no glyph yet are dropped. TextWidth
 * keeps a one-entry cache in the Last fields, DrawText calls it once per line to align, and
 * DrawGlyph puts each glyph on screen pixels.
 */
#include "text/bmfont.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/files.h"

namespace {

// Bounds-checked little-endian reading; reading past the end yields 0.
class ByteReader {
 public:
  ByteReader(std::span<const std::uint8_t> b, size_t begin, size_t end)
      : b_(b), pos_(begin), end_(std::min(end, b.size())) {}
  bool AtEnd() const { return pos_ >= end_; }
  size_t Pos() const { return pos_; }
  size_t Remaining() const { return pos_ < end_ ? end_ - pos_ : 0; }
  // Past the end the position still advances and 0 is returned, so a record cut short reads its
  // missing fields as zeros instead of bytes of the next block.
  std::uint32_t U8() { return pos_ < end_ ? b_[pos_++] : (pos_++, 0u); }
  std::uint32_t U16() {
    // The low byte is read in its own statement so it is certainly read first; inside one
    // expression the order of the two U8 calls would be unspecified and the byte order could flip.
    const std::uint32_t lo = U8();
    return lo | (U8() << 8);
  }
  std::uint32_t U32() {
    const std::uint32_t lo = U16();
    return lo | (U16() << 16);
  }

 private:
  std::span<const std::uint8_t> b_;
  size_t pos_, end_;
};

// Largest font file the game reads; its fonts are a few tens of kilobytes.
constexpr size_t kMaxFontFile = 16u << 20;

}  // namespace

std::shared_ptr<TBMFont> TBMFont::Create(const std::string& path, const std::string& file) {
  // Init reports no failure to the caller, so a font is always returned; one whose file could not
  // be read simply has no glyphs.
  auto f = std::make_shared<TBMFont>();
  f->Init(path, file);
  return f;
}

// Smallest power of two not below n, capped at 2^30: 100 gives 128, 128 stays 128, and 0 or a
// negative n gives 1.
int TBMFont::Pow2Size(int n) {
  int p = 1;
  while (p < n && p < (1 << 30)) p <<= 1;
  return p;
}

int TBMFont::SignedShort(int v) {
  // Reads the low 16 bits as a two's-complement value, so 65535 becomes -1 and 0x8000 becomes
  // -32768; this is how stored offsets and advances regain their sign.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

int TBMFont::SignedByte(int v) {
  // Same for 8 bits, used for kerning amounts: 0xFE becomes -2.
  return static_cast<std::int8_t>(static_cast<std::uint8_t>(v));
}

std::string TBMFont::Encode(const std::u32string& s) {
  // Writes 1 to 4 bytes per code point chosen by its range, with no check of the value. Example:
  // U+00E9 is below 0x800, so it becomes 0xC0|(0xE9>>6) = 0xC3 and 0x80|(0xE9&0x3F) = 0xA9.
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u32string TBMFont::Decode(const std::string& text) {
  std::u32string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  // Lead bytes 0x80 to 0xC1 and 0xF5 to 0xFF match no branch and keep len 0, so they take the
  // Latin-1 path below.
  for (size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    int len = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      len = 1;
      cp = c;
    } else if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    }
    // A sequence cut off by the end of the text fails here before any of its bytes are read.
    bool ok = len > 0 && i + len <= n;
    for (int k = 1; ok && k < len; ++k) {
      // The loop stops at the first byte that is not a continuation byte; cp may then be partial,
      // but ok is false so it is discarded.
      if ((s[i + k] & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if (ok && ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
               (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))) {
      ok = false;
    }
    if (ok) {
      out.push_back(cp);
      i += len;
    } else {
      // Only the lead byte is consumed, so the bytes after a broken sequence are decoded afresh.
      // Example: the bytes c, a, f, 0xE9 end with a lead byte lacking two more bytes, so the last
      // one yields U+00E9.
      out.push_back(c);  // Latin-1
      ++i;
    }
  }
  return out;
}

void TBMFont::Reset() {
  // Clears everything read from a file; spacing, alignment, shadow, slant, the callback and skip
  // sets and dx, dy are left alone, and both loaders reset spacing, alignment, shadow flags and
  // slant themselves.
  BMFImage.clear();
  Image.clear();
  CustomImage.clear();
  ShadowImage.clear();
  ImageW.clear();
  ImageH.clear();
  BMFVersion = 0;
  FontSize = 0;
  Bold = Italic = Unicode = Smooth = CharSet = 0;
  StretchH = 0;
  AA = PaddingUp = PaddingRight = SpacingHoriz = SpacingVert = Outline = 0;
  LineHeight = Base = ScaleW = ScaleH = Pages = 0;
  Packed = Encoded = AlphaChannel = RedChannel = GreenChannel = BlueChannel = 0;
  IdStr.clear();
  Id.clear();
  X.clear();
  Y.clear();
  Width.clear();
  Height.clear();
  XOffset.clear();
  YOffset.clear();
  XAdvance.clear();
  Page.clear();
  ASCII.fill(0);
  glyph_of_.clear();
  KerningPairs.clear();
  Kerning = 0;
  // Drops the width cache so a width measured with the old glyphs is not returned.
  LastValid = false;
}

void TBMFont::Init(const std::string& path, const std::string& file) {
  Reset();
  // path is joined to file as is, so it must end with its separator; the same path is later used
  // for the page pictures.
  const auto bytes = platform::ReadFile(path + file, kMaxFontFile);
  // An unreadable file leaves the reset font without glyphs, so FindChar returns -1, TextWidth
  // gives 0 and DrawText draws nothing.
  if (!bytes) {
    std::printf("TBMFont: cannot read font file '%s%s'\n", path.c_str(), file.c_str());
    HSpacing = VSpacing = 0;
    Align = -1;
    Shadow = DrawingShadow = 0;
    Slant = 0;
    return;
  }
  InitFromBytes(*bytes, path);
}

void TBMFont::LoadPages(const std::vector<std::string>& names, const std::string& path) {
  BMFImage.clear();
  Image.clear();
  CustomImage.clear();
  ShadowImage.clear();
  ImageW.clear();
  ImageH.clear();
  // Pages comes from the common block, so pages read before it load nothing; kMaxPages bounds the
  // work for a corrupt count.
  const size_t count =
      std::min({names.size(), static_cast<size_t>(std::max(Pages, 0)), kMaxPages});
  for (size_t i = 0; i < count; ++i) {
    auto img = platform::Image::Load(path + names[i], platform::kImageDefault);
    // A failed load still pushes a null entry so page numbers keep matching indices; DrawGlyph
    // skips glyphs on null pages.
    if (!img)
      std::printf("TBMFont: cannot load font page '%s%s'\n", path.c_str(), names[i].c_str());
    if (img) img->SetHandle(0, 0);
    BMFImage.push_back(img);
    // Unpacked fonts draw straight from the page; packed fonts get four images per page, so index
    // page*4+c matches what the chars block computes from channel bits 1, 2, 4 and 8.
    if (Packed != 1) {
      Image.push_back(img);
      continue;
    }
    // One white image per channel, in the order blue, green, red, alpha, each
    // with that channel's value as its alpha.
    static const int kChannelByte[4] = {2, 1, 0, 3};
    for (int ch = 0; ch < 4; ++ch) {
      if (!img) {
        Image.push_back(nullptr);
        continue;
      }
      platform::Pixmap px = img->Pixels();
      auto& d = px.Data();
      // Image c takes byte kChannelByte[c] of every whole 4-byte pixel as alpha over white.
      // Example: a glyph on page 1 with channel 4 gets Page 1*4+2 = 6, and Image[6] holds byte 0
      // of page 1's pixels.
      for (size_t k = 0; k + 3 < d.size(); k += 4) {
        const std::uint8_t a = d[k + kChannelByte[ch]];
        d[k] = d[k + 1] = d[k + 2] = 255;
        d[k + 3] = a;
      }
      auto part = platform::Image::FromPixmap(std::move(px), 0, 0, 1, platform::kImageFiltered);
      if (part) part->SetHandle(0, 0);
      Image.push_back(part);
    }
  }
  // One size per drawing image, so packed fonts have four entries per page.
  for (const auto& img : Image) {
    ImageW.push_back(img ? Pow2Size(img->Width()) : 0);
    ImageH.push_back(img ? Pow2Size(img->Height()) : 0);
  }
  CustomImage = Image;
  ShadowImage = Image;
}

void TBMFont::InitFromBytes(std::span<const std::uint8_t> bytes, const std::string& path) {
  Reset();
  HSpacing = VSpacing = 0;
  Align = -1;
  Shadow = DrawingShadow = 0;
  Slant = 0;
  // Data that is not a BMF file returns silently with a font without glyphs; only an unknown
  // version prints a message.
  if (bytes.size() < 4 || bytes[0] != 'B' || bytes[1] != 'M' || bytes[2] != 'F') return;
  const int version = bytes[3];
  if (version != 2 && version != 3) {
    std::printf("TBMFont: unsupported BMFont version %d\n", version);
    return;
  }
  BMFVersion = version;
  size_t pos = 4;
  while (pos < bytes.size()) {
    ByteReader head(bytes, pos, bytes.size());
    const int type = static_cast<int>(head.U8());
    // Each block is a type byte and a 32-bit little-endian size; header bytes missing at the end
    // read as 0, and type 0 ends the walk.
    std::int64_t size = head.U32();
    if (type == 0) break;
    // Version 2 sizes count the 4-byte size field itself: a stored 19 means 15 bytes of data.
    if (version == 2) size -= 4;
    if (size < 0) break;  // a size that cannot even cover its own field
    const size_t begin = pos + 5;
    if (begin > bytes.size()) break;  // the block header itself is cut off
    // The min keeps begin + size from overflowing; the reader then clamps the end to the buffer.
    const size_t end = begin + static_cast<size_t>(std::min<std::int64_t>(size, bytes.size()));
    ByteReader r(bytes, begin, end);
    switch (type) {
      case 1: {  // info
        FontSize = static_cast<std::uint16_t>(r.U16());
        const std::uint32_t flags = r.U8();
        Bold = (flags >> 7) & 1;
        Italic = (flags >> 6) & 1;
        Unicode = (flags >> 5) & 1;
        Smooth = (flags >> 4) & 1;
        CharSet = static_cast<unsigned char>(r.U8());
        StretchH = static_cast<std::uint16_t>(r.U16());
        AA = static_cast<unsigned char>(r.U8());
        PaddingUp = static_cast<unsigned char>(r.U8());
        PaddingRight = static_cast<unsigned char>(r.U8());
        SpacingHoriz = static_cast<unsigned char>(r.U8());
        SpacingVert = static_cast<unsigned char>(r.U8());
        Outline = static_cast<unsigned char>(r.U8());
        break;
      }
      case 2: {  // common
        LineHeight = static_cast<int>(r.U16());
        Base = static_cast<int>(r.U16());
        ScaleW = static_cast<int>(r.U16());
        ScaleH = static_cast<int>(r.U16());
        Pages = static_cast<int>(r.U16());
        const std::uint32_t flags = r.U8();
        Packed = flags & 1;
        // Version 2 keeps an encoded bit in the flags; version 3 has four channel bytes after them
        // instead.
        if (version == 2) {
          Encoded = (flags >> 1) & 1;
        } else {
          AlphaChannel = static_cast<unsigned char>(r.U8());
          RedChannel = static_cast<unsigned char>(r.U8());
          GreenChannel = static_cast<unsigned char>(r.U8());
          BlueChannel = static_cast<unsigned char>(r.U8());
        }
        break;
      }
      case 3: {  // pages
        // Names run back to back, each ended by a NUL that opens the next name. Example: a.png NUL
        // b.png NUL gives a.png, b.png and an empty last name, which is then dropped.
        std::vector<std::string> names(1);
        while (!r.AtEnd()) {
          const char c = static_cast<char>(r.U8());
          if (c == '\0') {
            names.emplace_back();
          } else {
            names.back().push_back(c);
          }
        }
        if (names.back().empty()) names.pop_back();
        LoadPages(names, path);
        break;
      }
      case 4: {  // chars
        // A record is the id (2 bytes in version 2, 4 in version 3), seven 16-bit fields and the
        // page and channel bytes: 18 or 20 bytes.
        const size_t record = version == 2 ? 18 : 20;
        // Only records that are wholly in the file are read.
        const size_t count = std::min(r.Remaining() / record, kMaxGlyphs);
        // A second chars block replaces the glyphs of the first rather than adding to them.
        IdStr.clear();
        Id.clear();
        X.clear();
        Y.clear();
        Width.clear();
        Height.clear();
        XOffset.clear();
        YOffset.clear();
        XAdvance.clear();
        Page.clear();
        ASCII.fill(0);
        glyph_of_.clear();
        for (size_t i = 0; i < count; ++i) {
          const std::uint32_t id = version == 2 ? r.U16() : r.U32();
          const int glyph = static_cast<int>(Id.size());
          Id.push_back(static_cast<int>(id));
          X.push_back(static_cast<std::uint16_t>(r.U16()));
          Y.push_back(static_cast<std::uint16_t>(r.U16()));
          Width.push_back(static_cast<std::uint16_t>(r.U16()));
          Height.push_back(static_cast<std::uint16_t>(r.U16()));
          XOffset.push_back(static_cast<std::uint16_t>(r.U16()));
          YOffset.push_back(static_cast<std::uint16_t>(r.U16()));
          XAdvance.push_back(static_cast<std::uint16_t>(r.U16()));
          int page = static_cast<int>(r.U8());
          const std::uint32_t channel = r.U8();
          if (Packed == 1) {
            // Channel bit 1 maps to 0, 2 to 1, 4 to 2, 8 to 3, and any other value to 0.
            const int c = channel == 2 ? 1 : channel == 4 ? 2 : channel == 8 ? 3 : 0;
            page = page * 4 + c;
          }
          Page.push_back(page);
          // For a repeated id, ASCII keeps the last glyph while emplace leaves glyph_of_ with the
          // first.
          if (id < 256) ASCII[id] = glyph;
          glyph_of_.emplace(static_cast<char32_t>(id), glyph);
          IdStr.push_back(static_cast<char32_t>(id));
        }
        // Pairs already read are keyed by glyph indices that were just replaced, so they are
        // dropped; kerning pairs must follow the chars block.
        Kerning = 0;
        KerningPairs.clear();
        break;
      }
      case 5: {  // kerning pairs
        // Records are first, second and amount: 2+2+2 bytes in version 2, 4+4+2 in version 3.
        const size_t record = version == 2 ? 6 : 10;
        const size_t count = r.Remaining() / record;
        for (size_t i = 0; i < count && KerningPairs.size() < kMaxKerningPairs; ++i) {
          const std::uint32_t first = version == 2 ? r.U16() : r.U32();
          const std::uint32_t second = version == 2 ? r.U16() : r.U32();
          const std::uint32_t amount = r.U16();
          const auto g = glyph_of_.find(static_cast<char32_t>(first));
          // A pair whose first character has no glyph is skipped and does not count towards
          // kMaxKerningPairs.
          if (g == glyph_of_.end()) continue;
          // emplace keeps an existing pair, so the first of duplicates wins; only the low byte of
          // the amount counts, so 0xFFFE gives -2.
          KerningPairs.emplace(std::make_pair(g->second, static_cast<char32_t>(second)),
                               SignedByte(static_cast<int>(amount & 0xff)));
          Kerning = 1;
        }
        break;
      }
      default:
        break;
    }
    if (static_cast<std::uint64_t>(size) >= bytes.size() - begin)
      break;  // the block reaches the end
    pos = begin + static_cast<size_t>(size);
  }
  LastValid = false;
}

int TBMFont::FindChar(int code) const {
  if (Id.empty()) return -1;
  // Codes below 256 never miss: a missing one gets ASCII's 0, which is the first glyph in the
  // file.
  if (code >= 0 && code < 256) return ASCII[code];
  const auto g = glyph_of_.find(static_cast<char32_t>(code));
  return g == glyph_of_.end() ? -1 : g->second;
}

int TBMFont::KerningAmount(int first_glyph, int second_code) const {
  const auto k = KerningPairs.find({first_glyph, static_cast<char32_t>(second_code)});
  return k == KerningPairs.end() ? 0 : k->second;
}

float TBMFont::TextHeight(const std::string& text) {
  XScale = platform::gfx::Settings().scale_x;
  YScale = platform::gfx::Settings().scale_y;
  // Line feeds plus one lines, each FontSize + SpacingVert + VSpacing tall: one line feed,
  // FontSize 20, SpacingVert 2, no VSpacing and scale 1 give 2*22 = 44. Also refreshes XScale and
  // YScale.
  const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
  return static_cast<float>(lines) * YScale * (FontSize + SpacingVert + VSpacing);
}

float TBMFont::TextWidth(const std::string& text, int line) {
  XScale = platform::gfx::Settings().scale_x;
  YScale = platform::gfx::Settings().scale_y;
  // The cache also remembers the spacing, kerning switch and skipped
  // characters, which text boxes sharing the font may set differently.
  if (LastValid && text == LastText && XScale == LastXScale && YScale == LastYScale &&
      line == LastLine && HSpacing == LastHSpacing && Kerning == LastKerning &&
      SkipChars == LastSkip) {
    // The cache holds one entry, so alternating between two texts or lines measures each again.
    return LastWidth;
  }
  const std::u32string s = Decode(text);
  int current = 0;
  float w = 0, m = 0;
  int prev = -1;
  for (size_t i = 0; i < s.size(); ++i) {
    const char32_t c = s[i];
    if (c == U'\n') {
      m = std::max(m, w);
      ++current;
      prev = -1;
      w = 0;
      continue;
    }
    if (line != -1 && line != current) continue;
    const int g = FindChar(static_cast<int>(c));
    // Missing and skipped characters add nothing and leave prev as it was, so kerning joins the
    // glyphs on either side.
    if (g < 0 || SkipChars.find(c) != std::u32string::npos) continue;
    if (Kerning == 1 && prev >= 0)
      w += static_cast<float>(KerningAmount(prev, static_cast<int>(c)));
    w += static_cast<float>(SignedShort(XAdvance[g]));
    prev = g;
    // Spacing follows every character but the last of the whole text. Example: "ab" with advances
    // 10 and 12, SpacingHoriz 1, no HSpacing or kerning, XScale 2: (10+1+12)*2 = 46.
    if (i + 1 < s.size()) w += SpacingHoriz + HSpacing;
  }
  const float result = XScale * std::max(m, w);
  LastText = text;
  LastWidth = result;
  LastXScale = XScale;
  LastYScale = YScale;
  LastLine = line;
  LastHSpacing = HSpacing;
  LastKerning = Kerning;
  LastSkip = SkipChars;
  LastValid = true;
  return result;
}

// Does nothing here; a subclass overrides it to react to callback characters.
void TBMFont::OnCallBack(int, float, float) {}

void TBMFont::DrawGlyph(int g, float x, float y) {
  const int page = Page[g];
  // Glyphs whose page failed to load or lies past the images are skipped.
  if (page < 0 || page >= static_cast<int>(Image.size()) || !Image[page]) return;
  platform::Image& img = *Image[page];
  const float w = Width[g], h = Height[g];
  namespace gfx = platform::gfx;
  const platform::DrawSettings& s = gfx::Settings();
  const float psx = gfx::PixelScaleX() * s.scale_x, psy = gfx::PixelScaleY() * s.scale_y;
  const float ox = gfx::PixelScaleX(), oy = gfx::PixelScaleY();
  float dw = w, dh = h;
  // Snapping applies only without rotation and with positive scales; otherwise the glyph is drawn
  // at its exact size.
  if (s.rotation == 0 && psx > 0 && psy > 0 && ox > 0 && oy > 0) {
    // Unrotated glyphs land on whole screen pixels with whole-pixel sizes, so
    // scaled text keeps even spacing and sharp edges instead of jittering by
    // a pixel from glyph to glyph.
    x = std::round((x + s.origin_x) * ox) / ox - s.origin_x;
    y = std::round((y + s.origin_y) * oy) / oy - s.origin_y;
    // The size in screen pixels is rounded to at least 1 and turned back into drawing units: w 7
    // at psx 1.5 is 10.5, rounded to 11, giving 11.01/1.5, about 7.34. The source rectangle stays
    // w by h.
    dw = (std::max(1.0f, std::round(w * psx)) + 0.01f) / psx;
    dh = (std::max(1.0f, std::round(h * psy)) + 0.01f) / psy;
  }
  gfx::DrawImageRect(img, x, y, dw, dh, X[g], Y[g], w, h);
}

void TBMFont::DrawText(const std::string& text, float x, float y) {
  // dx and dy start at 0 on each call; an OnCallBack override can change them to shift the glyphs
  // after it.
  dx = 0;
  dy = 0;
  const std::u32string s = Decode(text);
  // Alignment needs the scale even when the text is empty.
  const float first_width = TextWidth(text, 0);
  const float xs = XScale, ys = YScale;
  // TextWidth returns scaled widths while cx is unscaled, so width is divided by xs. Example:
  // width 46 at xs 2 with Align 1 starts the line at cx -23, so it ends at x once scaled. A zero
  // scale starts at 0.
  auto line_start = [&](float width) -> float {
    if (xs == 0) return 0;
    if (Align == 1) return -width / xs;
    if (Align == 0) return -width / xs / 2;
    return 0;
  };
  float cx = line_start(first_width), cy = 0;
  // Glyph positions are laid out unrotated and then turned about (x, y) with
  // the drawing rotation, so rotated text stays in one piece.
  const platform::DrawSettings& settings = platform::gfx::Settings();
  const float angle = settings.rotation * 3.14159265358979f / 180.0f;
  const float cs = std::cos(angle), sn = std::sin(angle);
  // Glyphs are placed by their top-left corner, so the handle is 0,0 for the walk and the caller's
  // handle is put back at the end.
  const float old_hx = settings.handle_x, old_hy = settings.handle_y;
  platform::gfx::SetHandle(0, 0);
  auto place = [&](float ox, float oy, float& px, float& py) {
    px = x + ox * cs - oy * sn;
    py = y + ox * sn + oy * cs;
  };
  int line = 0;
  int prev = -1;
  for (const char32_t c : s) {
    // Callback characters are checked before skipping, so a character in both sets still triggers
    // the callback but is not drawn.
    if (CallBackChars.find(c) != std::u32string::npos) {
      float px, py;
      place(xs * cx, ys * cy, px, py);
      OnCallBack(static_cast<int>(c), px, py);
    }
    if (SkipChars.find(c) != std::u32string::npos) continue;
    if (c == U'\n') {
      // Same line step as TextHeight; the next line's alignment needs its own width, and measuring
      // it replaces the TextWidth cache.
      cy += FontSize + SpacingVert + VSpacing;
      ++line;
      cx = line_start(TextWidth(text, line));
      prev = -1;
      continue;
    }
    const int g = FindChar(static_cast<int>(c));
    if (g < 0) continue;
    if (Kerning == 1 && prev >= 0)
      cx += static_cast<float>(KerningAmount(prev, static_cast<int>(c)));
    // Empty glyphs such as a space only move the pen.
    if (Width[g] > 0 && Height[g] > 0) {
      float px, py;
      place(xs * (cx + SignedShort(XOffset[g]) + dx), ys * (cy + SignedShort(YOffset[g]) + dy), px,
            py);
      DrawGlyph(g, px, py);
    }
    // The pen moves by the signed advance plus both spacings after each glyph found, drawn or
    // empty.
    cx += SpacingHoriz + SignedShort(XAdvance[g]) + HSpacing;
    prev = g;
  }
  platform::gfx::SetHandle(old_hx, old_hy);
}
