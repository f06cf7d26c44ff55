// Reading BMFont files, measuring and drawing text glyph by glyph.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "bmfont_fixture.h"
#include "platform/files.h"
#include "platform/graphics.h"

namespace gfx = platform::gfx;

namespace {

class BMFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx::SetScale(1, 1);
    gfx::SetRotation(0);
    gfx::SetColor(255, 255, 255);
  }
  void TearDown() override { gfx::SetScale(1, 1); }
};

TEST_F(BMFontTest, VersionTwoFileReadsLikeItsVersionThreeTwin) {
  FixtureFont f = FixtureFont::Basic();
  f.spacing_h = 1;
  f.spacing_v = 2;
  f.kerning = {{'A', 'V', -2}, {'B', 'C', 3}};
  f.glyphs.push_back({0x20AC, 60, 0, 8, 12, 0, 2, 9});  // a code past Latin-1
  RecordingFont v3, v2;
  v3.Load(f);
  f.version = 2;
  v2.Load(f);

  EXPECT_EQ(v3.BMFVersion, 3);
  EXPECT_EQ(v2.BMFVersion, 2);
  EXPECT_EQ(v2.FontSize, v3.FontSize);
  EXPECT_EQ(v2.SpacingHoriz, 1);
  EXPECT_EQ(v2.SpacingVert, 2);
  EXPECT_EQ(v2.LineHeight, v3.LineHeight);
  EXPECT_EQ(v2.Base, v3.Base);
  EXPECT_EQ(v2.Pages, v3.Pages);
  EXPECT_EQ(v2.Id, v3.Id);
  EXPECT_EQ(v2.IdStr, v3.IdStr);
  EXPECT_EQ(v2.X, v3.X);
  EXPECT_EQ(v2.Width, v3.Width);
  EXPECT_EQ(v2.XOffset, v3.XOffset);
  EXPECT_EQ(v2.YOffset, v3.YOffset);
  EXPECT_EQ(v2.XAdvance, v3.XAdvance);
  EXPECT_EQ(v2.Page, v3.Page);
  EXPECT_EQ(v2.KerningPairs, v3.KerningPairs);
  EXPECT_EQ(v2.Kerning, 1);
  EXPECT_EQ(v2.FindChar(0x20AC), 6);
  EXPECT_FLOAT_EQ(v2.TextWidth("AVBC\xE2\x82\xAC", -1), v3.TextWidth("AVBC\xE2\x82\xAC", -1));
  v2.DrawText("AV\nBC", 0, 0);
  v3.DrawText("AV\nBC", 0, 0);
  ASSERT_EQ(v2.drawn.size(), v3.drawn.size());
  for (size_t i = 0; i < v2.drawn.size(); ++i) {
    EXPECT_FLOAT_EQ(v2.drawn[i].x, v3.drawn[i].x);
    EXPECT_FLOAT_EQ(v2.drawn[i].y, v3.drawn[i].y);
  }
}

TEST_F(BMFontTest, CentredTextIsCentredLineByLine) {
  RecordingFont f;
  f.Load(FixtureFont::Basic());
  f.Align = 0;
  gfx::SetScale(2, 2);
  f.DrawText("AB\nC", 100, 50);
  ASSERT_EQ(f.Codes(), "ABC");
  // Line 0 is 20 units wide, line 1 is 6: each starts half its own width left.
  EXPECT_FLOAT_EQ(f.drawn[0].x, 100 + 2 * (-10 + 1));
  EXPECT_FLOAT_EQ(f.drawn[1].x, 100 + 2 * (-10 + 10));
  EXPECT_FLOAT_EQ(f.drawn[2].x, 100 + 2 * (-3));
  EXPECT_FLOAT_EQ(f.drawn[0].y, 50 + 2 * 2);
  EXPECT_FLOAT_EQ(f.drawn[2].y, 50 + 2 * (20 + 2));

  f.drawn.clear();
  f.Align = 1;
  f.DrawText("AB\nC", 100, 50);
  EXPECT_FLOAT_EQ(f.drawn[0].x, 100 + 2 * (-20 + 1));
  EXPECT_FLOAT_EQ(f.drawn[2].x, 100 + 2 * (-6));
}

TEST_F(BMFontTest, HeightCountsLinesAndWidthTakesTheWidestLine) {
  FixtureFont ff = FixtureFont::Basic();
  ff.spacing_v = 3;
  RecordingFont f;
  f.Load(ff);
  f.VSpacing = 1;
  gfx::SetScale(1.5f, 2);
  EXPECT_FLOAT_EQ(f.TextHeight("A\nBC"), 2 * 2 * (20 + 3 + 1));
  EXPECT_FLOAT_EQ(f.TextHeight("A"), 2 * (20 + 3 + 1));
  EXPECT_FLOAT_EQ(f.TextWidth("A\nBC", -1), 1.5f * 16);
  EXPECT_FLOAT_EQ(f.TextWidth("A\nBC", 0), 1.5f * 10);
  EXPECT_FLOAT_EQ(f.TextWidth("A\nBC", 1), 1.5f * 16);
  EXPECT_FLOAT_EQ(f.TextWidth("A\nBC", 2), 0);
}

TEST_F(BMFontTest, SpacingIsAddedAfterEveryGlyphButTheLastOfTheText) {
  FixtureFont ff = FixtureFont::Basic();
  ff.spacing_h = 2;
  RecordingFont f;
  f.Load(ff);
  f.HSpacing = 1;
  EXPECT_FLOAT_EQ(f.TextWidth("ABC", -1), 10 + 3 + 10 + 3 + 6);
  f.DrawText("ABC", 0, 0);
  EXPECT_FLOAT_EQ(f.drawn[2].x, 10 + 3 + 10 + 3);
}

TEST_F(BMFontTest, WidthCacheFollowsSpacingChanges) {
  RecordingFont f;
  f.Load(FixtureFont::Basic());
  EXPECT_FLOAT_EQ(f.TextWidth("AB", -1), 20);
  f.HSpacing = 4;  // another text box sharing the font
  EXPECT_FLOAT_EQ(f.TextWidth("AB", -1), 24);
  gfx::SetScale(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(f.TextWidth("AB", -1), 12);
}

struct KerningCase {
  int stored;
  int effect;
};

class KerningTest : public BMFontTest, public ::testing::WithParamInterface<KerningCase> {};

TEST_P(KerningTest, AmountsAreSignedEightBitValues) {
  FixtureFont ff = FixtureFont::Basic();
  ff.kerning = {{'A', 'V', GetParam().stored}, {'Z', 'A', 7}};  // Z is not in the font
  RecordingFont f;
  f.Load(ff);
  EXPECT_EQ(f.Kerning, 1);
  // A line is never narrower than nothing.
  EXPECT_FLOAT_EQ(f.TextWidth("AV", -1), std::max(0, 10 + 9 + GetParam().effect));
  f.DrawText("AV", 0, 0);
  ASSERT_EQ(f.Codes(), "AV");
  EXPECT_FLOAT_EQ(f.drawn[1].x, 10 + GetParam().effect);
  // The pair applies in its own order only.
  EXPECT_FLOAT_EQ(f.TextWidth("VA", -1), 9 + 10);
  f.Kerning = 0;
  EXPECT_FLOAT_EQ(f.TextWidth("AV", -1), 19);
}

INSTANTIATE_TEST_SUITE_P(Amounts, KerningTest,
                         ::testing::Values(KerningCase{-2, -2}, KerningCase{0xFFFE, -2},
                                           KerningCase{200, -56}, KerningCase{5, 5},
                                           KerningCase{0x7F, 127}, KerningCase{0x80, -128}));

TEST_F(BMFontTest, CallbackCharactersThatAreSkippedTakeNoRoom) {
  RecordingFont f;
  f.Load(FixtureFont::Basic());
  f.CallBackChars = U"<>";
  f.SkipChars = U"<>";
  EXPECT_FLOAT_EQ(f.TextWidth("A<B>C", -1), 26);
  f.DrawText("A<B>C", 5, 7);
  EXPECT_EQ(f.Codes(), "ABC");
  ASSERT_EQ(f.callbacks.size(), 2u);
  EXPECT_EQ(f.callbacks[0].code, '<');
  EXPECT_FLOAT_EQ(f.callbacks[0].x, 5 + 10);  // where the next glyph goes
  EXPECT_FLOAT_EQ(f.callbacks[1].x, 5 + 20);
  EXPECT_FLOAT_EQ(f.drawn[2].x, 5 + 20);

  // Callback characters that are not skipped are drawn as well.
  f.drawn.clear();
  f.callbacks.clear();
  f.SkipChars.clear();
  f.DrawText("A<B", 0, 0);
  EXPECT_EQ(f.Codes(), "A<B");
  EXPECT_EQ(f.callbacks.size(), 1u);
}

TEST_F(BMFontTest, FindCharAndMissingCharacters) {
  RecordingFont f;
  f.Load(FixtureFont::Basic());
  EXPECT_EQ(f.FindChar('A'), 0);
  EXPECT_EQ(f.FindChar('C'), 2);
  EXPECT_EQ(f.FindChar('z'), 0);      // below 256: the first glyph stands in
  EXPECT_EQ(f.FindChar(0x263A), -1);  // above: skipped
  f.DrawText("z\xE2\x98\xBA", 0, 0);
  EXPECT_EQ(f.Codes(), "A");
  EXPECT_FLOAT_EQ(f.TextWidth("C\xE2\x98\xBA", -1), 6);
}

TEST_F(BMFontTest, TextsAreUtf8WithLatin1ForStrayBytes) {
  struct Case {
    std::string text;
    std::u32string codes;
  };
  const Case cases[] = {
      {"a\xC3\xA1", U"a\u00E1"},                // á in UTF-8
      {"\xC2\xBF\xC2\xA1", U"\u00BF\u00A1"},    // ¿¡
      {"\xE1", U"\u00E1"},                      // á in Latin-1
      {"\xC3", U"\u00C3"},                      // a cut-off sequence
      {"\xC0\xAF", U"\u00C0\u00AF"},            // an overlong form is not UTF-8
      {"\xE2\x82\xAC", U"\u20AC"},              // €
      {"\xED\xA0\x80", U"\u00ED\u00A0\u0080"},  // a surrogate is not UTF-8
  };
  for (const auto& c : cases) EXPECT_EQ(TBMFont::Decode(c.text), c.codes) << c.text;
}

TEST_F(BMFontTest, HelpersFromTheFormat) {
  EXPECT_EQ(TBMFont::Pow2Size(0), 1);
  EXPECT_EQ(TBMFont::Pow2Size(1), 1);
  EXPECT_EQ(TBMFont::Pow2Size(300), 512);
  EXPECT_EQ(TBMFont::Pow2Size(512), 512);
  EXPECT_EQ(TBMFont::SignedShort(0xFFFE), -2);
  EXPECT_EQ(TBMFont::SignedByte(200), -56);
}

TEST_F(BMFontTest, PackedFontsAddressOneImagePerChannel) {
  FixtureFont ff = FixtureFont::Basic();
  ff.packed = 1;
  ff.glyphs = {{'A', 0, 0, 9, 12, 0, 0, 10, 1, 2},
               {'B', 0, 0, 9, 12, 0, 0, 10, 0, 8},
               {'C', 0, 0, 6, 12, 0, 0, 6, 0, 1},
               {'V', 0, 0, 9, 12, 0, 0, 9, 2, 4}};
  RecordingFont f;
  f.Load(ff);
  EXPECT_EQ(f.Page, (std::vector<int>{5, 3, 0, 10}));
}

// Damaged and hostile files leave a font with what could be read, and nothing
// reads or draws outside the data.
TEST_F(BMFontTest, HostileFilesNeverReadOutOfBounds) {
  const auto good = FixtureFont::Basic().Bytes();
  auto with = [&](auto edit) {
    auto b = good;
    edit(b);
    return b;
  };
  auto size_at = [](std::vector<std::uint8_t>& b, size_t pos, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[pos + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  // Offsets of the blocks in the basic fixture.
  const size_t info = 4, common = info + 5 + 20, pages = common + 5 + 15, chars = pages + 5 + 10;
  ASSERT_EQ(good[chars], 4);

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int glyphs;
  };
  const Case cases[] = {
      {"empty", {}, 0},
      {"header only", {'B', 'M', 'F', 3}, 0},
      {"unknown version", with([](auto& b) { b[3] = 4; }), 0},
      {"not a font", {'P', 'N', 'G', 3, 1, 2, 3}, 0},
      {"chars block longer than the file",
       with([&](auto& b) { size_at(b, chars + 1, 0x7FFFFFF0u); }), 6},
      {"cut in the middle of a glyph", std::vector<std::uint8_t>(good.begin(), good.end() - 30), 4},
      {"cut inside a block header",
       std::vector<std::uint8_t>(good.begin(), good.begin() + chars + 3), 0},
      {"huge page count",
       with([&](auto& b) { b[common + 5 + 8] = 0xFF, b[common + 5 + 9] = 0xFF; }), 6},
      {"glyph page out of range", with([&](auto& b) { b[chars + 5 + 18] = 200; }), 6},
      {"info block with a huge size", with([&](auto& b) { size_at(b, info + 1, 0xFFFFFFFFu); }), 0},
  };
  for (const auto& c : cases) {
    RecordingFont f;
    f.InitFromBytes(c.bytes, "/nonexistent/");
    EXPECT_EQ(f.GlyphCount(), c.glyphs) << c.what;
    f.TextWidth("ABCV\n<>", -1);
    f.TextHeight("AB");
    f.DrawText("ABCV\n<>", 0, 0);
    TBMFont plain;  // the real drawing path, without graphics
    plain.InitFromBytes(c.bytes, "/nonexistent/");
    plain.DrawText("ABCV", 0, 0);
  }

  // A version 2 block whose size cannot even hold its own size field.
  FixtureFont v2 = FixtureFont::Basic();
  v2.version = 2;
  auto b2 = v2.Bytes();
  size_at(b2, 5, 2);
  RecordingFont f2;
  f2.InitFromBytes(b2, "/nonexistent/");
  EXPECT_EQ(f2.GlyphCount(), 0);

  // Every truncation and many random corruptions of a font with kerning.
  FixtureFont k = FixtureFont::Basic();
  k.kerning = {{'A', 'V', -2}, {'V', 'A', -1}};
  const auto kb = k.Bytes();
  for (size_t n = 0; n <= kb.size(); ++n) {
    RecordingFont f;
    f.InitFromBytes(std::span(kb.data(), n), "/nonexistent/");
    f.DrawText("AVBC", 0, 0);
  }
  std::mt19937 rng(1234);
  for (int round = 0; round < 300; ++round) {
    auto b = kb;
    for (int flips = 0; flips < 4; ++flips) b[rng() % b.size()] = static_cast<std::uint8_t>(rng());
    RecordingFont f;
    f.InitFromBytes(b, "/nonexistent/");
    f.TextWidth("AVBC\nA", -1);
    f.DrawText("AVBC\nA", 0, 0);
  }
}

// A crafted font with hundreds of thousands of glyphs and kerning pairs: the
// reader keeps the first kMaxGlyphs glyphs and kMaxKerningPairs pairs, finds
// characters and pairs without walking every glyph, and the first pair of a
// kind in the file wins. Before, loading and drawing it took quadratic time.
TEST_F(BMFontTest, HugeFontsAreCappedAndStayQuickToLoadAndDraw) {
  FixtureFont ff = FixtureFont::Basic();
  constexpr std::uint32_t kFirst = 0x10000;
  constexpr std::uint32_t kCount = 200000;
  for (std::uint32_t i = 0; i < kCount; ++i) ff.glyphs.push_back({kFirst + i, 0, 0, 2, 2, 0, 0, 3});
  ff.kerning.push_back({'A', 'V', -2});
  ff.kerning.push_back({'A', 'V', 5});  // a second A-V pair is ignored
  for (std::uint32_t i = 0; i < kCount; ++i) {
    ff.kerning.push_back({kFirst + i % 1000, kFirst + i + 1, 1});
  }
  RecordingFont f;
  f.Load(ff);

  ASSERT_EQ(f.GlyphCount(), static_cast<int>(TBMFont::kMaxGlyphs));
  EXPECT_EQ(f.KerningPairs.size(), TBMFont::kMaxKerningPairs);
  EXPECT_EQ(f.FindChar(kFirst + 100), 6 + 100);
  EXPECT_EQ(f.FindChar(kFirst + TBMFont::kMaxGlyphs), -1);  // past the cap
  EXPECT_EQ(f.KerningAmount(f.FindChar('A'), 'V'), -2);
  EXPECT_EQ(f.KerningAmount(f.FindChar(kFirst + 7), kFirst + 8), 1);

  // A long text of characters past Latin-1 measures and draws every glyph.
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "\xF0\x90\x80\x80";  // U+10000
  EXPECT_FLOAT_EQ(f.TextWidth(text, -1), 2000 * 3);
  f.DrawText(text, 0, 0);
  EXPECT_EQ(f.drawn.size(), 2000u);
}

TEST_F(BMFontTest, MissingFileLeavesAFontWithoutGlyphs) {
  RecordingFont f;
  f.Init("/nonexistent/", "none.fnt");
  EXPECT_EQ(f.BMFVersion, 0);
  EXPECT_EQ(f.GlyphCount(), 0);
  EXPECT_EQ(f.FindChar('A'), -1);
  EXPECT_FLOAT_EQ(f.TextWidth("ABC", -1), 0);
  f.DrawText("ABC", 0, 0);
  EXPECT_TRUE(f.drawn.empty());
}

// The fonts the build bakes: Latin-1 complete, pages present, kerning on.
TEST_F(BMFontTest, BakedFontsCoverLatin1) {
  for (const char* name : {"ch1.fnt", "tex.fnt"}) {
    TBMFont f;
    f.Init(std::string(BROLM_TEST_GAME_DIR) + "/", name);
    ASSERT_EQ(f.BMFVersion, 3) << name;
    EXPECT_EQ(f.Id[0], ' ') << name;
    for (int code = 33; code < 256; ++code) {
      if (code >= 127 && code < 160) continue;
      EXPECT_GT(f.FindChar(code), 0) << name << " lacks character " << code;
    }
    ASSERT_FALSE(f.Image.empty()) << name;
    for (const auto& img : f.Image) EXPECT_NE(img, nullptr) << name;
    EXPECT_EQ(f.Kerning, 1) << name;
    EXPECT_GT(f.FontSize, 20) << name;
    // Every glyph lies inside its page.
    for (int g = 0; g < f.GlyphCount(); ++g) {
      const auto& img = f.Image[f.Page[g]];
      EXPECT_LE(f.X[g] + f.Width[g], img->Width()) << name << " glyph " << g;
      EXPECT_LE(f.Y[g] + f.Height[g], img->Height()) << name << " glyph " << g;
    }
  }
}

}  // namespace
