// Bitmap fonts in the binary BMFont format (versions 2 and 3): reading the
// font file and its page pictures, measuring text and drawing it glyph by
// glyph with per-line alignment, kerning, extra spacing, callback characters
// (a style reacts to them while drawing) and skipped characters (never drawn).
//
// Texts are UTF-8. Each character is looked up by its code point; codes below
// 256 are Latin-1. A byte that does not start a valid UTF-8 sequence is taken
// as the Latin-1 character of that value, so plain Latin-1 strings draw too.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/graphics.h"

class TBMFont {
 public:
  virtual ~TBMFont() = default;

  // Pages as loaded, and the images used for drawing (for packed fonts, one
  // white image per colour channel: page × 4 + channel).
  std::vector<platform::ImagePtr> BMFImage;
  std::vector<platform::ImagePtr> Image;
  std::vector<platform::ImagePtr> CustomImage;
  std::vector<platform::ImagePtr> ShadowImage;
  std::vector<int> ImageW, ImageH;  // power-of-two texture sizes, per drawing image

  int BMFVersion = 0;  // 2 or 3 once a file was read
  unsigned char Shadow = 0, DrawingShadow = 0;
  float ShadowX = 0, ShadowY = 0;
  float HSpacing = 0;  // extra room after each glyph (text boxes set it)
  float VSpacing = 0;  // extra room between lines
  int Kerning = 0;     // 1 when the file had kerning pairs
  int Align = -1;      // -1 left, 0 centred, 1 right; per line
  float Slant = 0;

  // Info block.
  std::uint16_t FontSize = 0;  // the line step
  unsigned char Bold = 0, Italic = 0, Unicode = 0, Smooth = 0, CharSet = 0;
  std::uint16_t StretchH = 0;
  unsigned char AA = 0, PaddingUp = 0, PaddingRight = 0, SpacingHoriz = 0, SpacingVert = 0,
                Outline = 0;
  // Common block.
  int LineHeight = 0, Base = 0, ScaleW = 0, ScaleH = 0, Pages = 0;
  unsigned char Packed = 0, Encoded = 0, AlphaChannel = 0, RedChannel = 0, GreenChannel = 0,
                BlueChannel = 0;

  // A font file holds at most this many glyphs and kerning pairs; anything
  // past them is ignored (the game's fonts have a few hundred of each).
  static constexpr std::size_t kMaxGlyphs = 65536;
  static constexpr std::size_t kMaxKerningPairs = 65536;
  // Page pictures loaded at most (the game's fonts have one each).
  static constexpr std::size_t kMaxPages = 64;

  // Glyphs, in file order.
  std::u32string IdStr;
  std::vector<int> Id;
  std::vector<std::uint16_t> X, Y, Width, Height, XOffset, YOffset, XAdvance;
  std::vector<int> Page;
  std::array<int, 256> ASCII{};  // glyph of each code below 256 (0 when missing)
  // Kerning amounts (the low 8 bits of the stored value, signed), keyed by
  // the first glyph and the second character; the first pair of a kind in
  // the file wins.
  std::map<std::pair<int, char32_t>, int> KerningPairs;

  float XScale = 1, YScale = 1;  // drawing scale, read at every measurement

  // The last TextWidth result and what it was measured with.
  std::string LastText;
  float LastWidth = 0, LastXScale = 0, LastYScale = 0;
  int LastLine = 0;
  bool LastValid = false;
  float LastHSpacing = 0;
  int LastKerning = 0;
  std::u32string LastSkip;

  float dx = 0, dy = 0;  // extra glyph offset, reset by every DrawText

  std::u32string CallBackChars;  // trigger OnCallBack while drawing
  std::u32string SkipChars;      // neither drawn nor measured

  static std::shared_ptr<TBMFont> Create(const std::string& path, const std::string& file);
  // Reads path + file. A missing, truncated or corrupt file leaves a font
  // without glyphs (or with the glyphs read before the damage).
  void Init(const std::string& path, const std::string& file);
  // Reads a font from memory; page pictures are loaded from `path`.
  void InitFromBytes(std::span<const std::uint8_t> bytes, const std::string& path);

  // Glyph index of a character: for codes below 256 the ASCII entry (glyph 0
  // for codes the font lacks); for other codes the position in IdStr or -1.
  // -1 as well when the font has no glyphs.
  int FindChar(int code) const;
  int GlyphCount() const { return static_cast<int>(Id.size()); }

  // Width of line `line` (or of the widest line for -1) at the current
  // drawing scale.
  float TextWidth(const std::string& text, int line);
  // (1 + line feeds) lines at the current drawing scale.
  float TextHeight(const std::string& text);
  // Draws the text with the top-left corner of its first line at (x, y), or
  // aligned there per Align, with the current colour, alpha and blend mode.
  void DrawText(const std::string& text, float x, float y);

  // Called for callback characters while drawing; the position is where the
  // next glyph would go.
  virtual void OnCallBack(int code, float x, float y);

  // Kerning amount between two glyphs (0 when there is none).
  int KerningAmount(int first_glyph, int second_code) const;

  static int Pow2Size(int n);
  static int SignedShort(int v);
  static int SignedByte(int v);

  // Decodes UTF-8 as described at the top of this file.
  static std::u32string Decode(const std::string& text);
  // Code points back to UTF-8.
  static std::string Encode(const std::u32string& text);

 protected:
  // Draws glyph g with its top-left corner at (x, y) (drawing units, before
  // rotation about the text's anchor has been applied by the caller).
  virtual void DrawGlyph(int g, float x, float y);

 private:
  // Glyph of each code of 256 and above (its first glyph in the file), so
  // that looking a character up does not walk every glyph.
  std::unordered_map<char32_t, int> glyph_of_;

  void Reset();
  void LoadPages(const std::vector<std::string>& names, const std::string& path);
};
