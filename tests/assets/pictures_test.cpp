// The game's pictures, as rendered into the game folder by the build: every
// picture of the art manifest is there and decodes at its size, every picture
// the code names exists, and the pictures whose look the game relies on (sizes,
// tint-ready faces, pointer tip, tiling window trim) are drawn as it expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/pixmap.h"

namespace {

namespace fs = std::filesystem;
using platform::Pixmap;
using platform::Rgba;

struct ManifestEntry {
  std::string png;
  int width = 0;
  int height = 0;
};

std::string GameDir() {
  if (const char* env = std::getenv("BROLM_GAME_DIR"); env && *env) return env;
  return BROLM_TEST_GAME_DIR;
}

std::vector<ManifestEntry> ReadManifest() {
  std::vector<ManifestEntry> entries;
  std::ifstream in(BROLM_ART_MANIFEST);
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    std::string png, svg, size;
    if (!(fields >> png >> svg >> size)) continue;
    ManifestEntry e;
    e.png = png;
    char x = 0;
    std::istringstream dims(size);
    dims >> e.width >> x >> e.height;
    entries.push_back(e);
  }
  return entries;
}

Pixmap Load(const std::string& name) {
  auto pixmap = Pixmap::LoadPng(GameDir() + "/" + name);
  if (!pixmap) {
    ADD_FAILURE() << name << " does not load from " << GameDir();
    return {};
  }
  return *pixmap;
}

int MaxChannelDifference(Rgba a, Rgba b) {
  return std::max(
      {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

TEST(Pictures, EveryPictureOfTheManifestIsInTheGameFolderAtItsSize) {
  auto manifest = ReadManifest();
  ASSERT_GT(manifest.size(), 100u) << "cannot read " << BROLM_ART_MANIFEST;
  std::set<std::string> seen;
  for (const auto& e : manifest) {
    SCOPED_TRACE(e.png);
    EXPECT_TRUE(seen.insert(e.png).second) << "listed twice";
    Pixmap p = Load(e.png);
    EXPECT_EQ(p.Width(), e.width);
    EXPECT_EQ(p.Height(), e.height);
    // A picture that is entirely transparent was drawn outside its box.
    bool visible = false;
    for (int y = 0; y < p.Height() && !visible; ++y)
      for (int x = 0; x < p.Width() && !visible; ++x) visible = p.Get(x, y).a > 0;
    EXPECT_TRUE(visible) << "nothing visible";
    // The loader keys pure black to transparent in pictures without an alpha
    // channel; no picture may lose pixels that way.
    auto unmasked = Pixmap::LoadPng(GameDir() + "/" + e.png, false);
    ASSERT_TRUE(unmasked.has_value());
    EXPECT_TRUE(unmasked->Data() == p.Data()) << "pure black pixels would turn transparent";
  }
}

// Every picture file name written in the game's code must be in the game
// folder. The two tutorial screenshots are taken from the running game when
// the tutorial is made, so they are not drawn here; the developer scenes name
// a missing picture on purpose. (Names put together at run time, such as
// "cara-pelo" + k + ".png", are covered by the manifest test.)
TEST(Pictures, EveryPictureNamedInTheCodeExists) {
  const std::set<std::string> not_drawn = {"Tut_Screnshot_1.png", "Tut_Screnshot_2.png",
                                           "no-such-picture.png"};
  const std::regex literal(R"re("([A-Za-z0-9][A-Za-z0-9_\-]*\.(png|PNG))")re");
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(BROLM_SOURCE_DIR) / "src")) {
    auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(entry.path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
      std::string name = (*it)[1];
      if (not_drawn.count(name)) continue;
      ++checked;
      EXPECT_TRUE(fs::is_regular_file(fs::path(GameDir()) / name))
          << name << " is named in " << entry.path().filename() << " but not in the game folder";
    }
  }
  RecordProperty("picture_names_checked", checked);
}

// Sizes other code depends on: mouth strips are cut into four 43 x 15 frames,
// the black screen and the backgrounds are shown centred over the 800 x 600 screen.
TEST(Pictures, FixedSizesAreWhatTheGameCutsAndCentres) {
  struct Case {
    std::string name;
    int min_w, min_h, exact_w, exact_h;
  };
  std::vector<Case> cases;
  for (int n = 0; n < 3; ++n) {
    for (const char* mood : {"tri", "fel"}) {
      cases.push_back({"cara-boca" + std::to_string(n) + "-" + mood + "-a.png", 0, 0, 4 * 43, 15});
    }
  }
  cases.push_back({"blackscreen.png", 800, 600, 0, 0});
  cases.push_back({"fondopapel-4.png", 800, 600, 0, 0});
  cases.push_back({"achiBackDef0.png", 800, 600, 800, 600});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pixmap p = Load(c.name);
    if (c.exact_w) {
      EXPECT_EQ(p.Width(), c.exact_w);
      EXPECT_EQ(p.Height(), c.exact_h);
    }
    EXPECT_GE(p.Width(), c.min_w);
    EXPECT_GE(p.Height(), c.min_h);
  }
}

TEST(Pictures, EveryMouthFrameHoldsAMouth) {
  for (int n = 0; n < 3; ++n) {
    for (const char* mood : {"tri", "fel"}) {
      std::string name = "cara-boca" + std::to_string(n) + "-" + mood + "-a.png";
      Pixmap p = Load(name);
      for (int frame = 0; frame < 4; ++frame) {
        int opaque = 0;
        int left = 43, right = -1;
        for (int y = 0; y < p.Height(); ++y) {
          for (int x = 0; x < 43; ++x) {
            if (p.Get(frame * 43 + x, y).a > 128) {
              ++opaque;
              left = std::min(left, x);
              right = std::max(right, x);
            }
          }
        }
        EXPECT_GT(opaque, 20) << name << " frame " << frame << " is empty";
        // A mouth that touches the frame's side would bleed into its neighbour.
        EXPECT_GT(left, 0) << name << " frame " << frame;
        EXPECT_LT(right, 42) << name << " frame " << frame;
      }
    }
  }
}

// The black screen darkens the level through the alpha the game gives it, so
// it must stay black and (nearly) opaque after loading: pure black in a
// picture without an alpha channel is keyed to transparent by the loader.
TEST(Pictures, BlackScreenStaysBlackWhenLoaded) {
  Pixmap p = Load("blackscreen.png");
  for (int y = 0; y < p.Height(); ++y) {
    for (int x = 0; x < p.Width(); ++x) {
      Rgba c = p.Get(x, y);
      ASSERT_TRUE(c.r == 0 && c.g == 0 && c.b == 0 && c.a >= 250)
          << "at " << x << "," << y << ": alpha " << int(c.a);
    }
  }
}

// Face parts are tinted by multiplication, so the skin of a head and the
// middle of an eye white must be near white for the tint to show its colour.
TEST(Pictures, TintedFacePartsAreLightInTheMiddle) {
  std::vector<std::string> names;
  for (int k = 0; k < 9; ++k) names.push_back("cara-cabez" + std::to_string(k) + ".png");
  for (int k = 0; k < 3; ++k) names.push_back("cara-globo" + std::to_string(k) + ".png");
  for (const auto& name : names) {
    Pixmap p = Load(name);
    Rgba c = p.Get(p.Width() / 2, p.Height() * 2 / 5);
    EXPECT_EQ(c.a, 255) << name;
    EXPECT_GE(std::min({c.r, c.g, c.b}), 225) << name;
  }
}

// The pointer's hot spot is its top-left pixel; the help arrow turns about
// the middle of its left edge. Both pictures must have their tip there.
TEST(Pictures, PointerAndHelpArrowHaveTheirTipAtTheHandle) {
  Pixmap pointer = Load("puntero1.png");
  EXPECT_GT(pointer.Get(1, 1).a, 100);
  EXPECT_EQ(pointer.Get(pointer.Width() - 1, 0).a, 0);
  Pixmap arrow = Load("helparrow0.png");
  EXPECT_GT(arrow.Get(2, arrow.Height() / 2).a, 100);
  EXPECT_EQ(arrow.Get(1, 1).a, 0);
}

// Window trim: row pieces are laid side by side, column pieces one above the
// other, so the first and last pixel lines along the edge must match. The
// corner covers the stretch the tiles leave at each end, which is less than
// one and a half tiles.
TEST(Pictures, WindowTrimTilesWithoutSeams) {
  Pixmap row = Load("Wind-borderRow0.png");
  Pixmap col = Load("Wind-borderCol0.png");
  Pixmap corner = Load("Wind-corner0.png");
  for (int y = 0; y < row.Height(); ++y) {
    EXPECT_LE(MaxChannelDifference(row.Get(0, y), row.Get(row.Width() - 1, y)), 24) << "row " << y;
  }
  for (int x = 0; x < col.Width(); ++x) {
    EXPECT_LE(MaxChannelDifference(col.Get(x, 0), col.Get(x, col.Height() - 1)), 24)
        << "column " << x;
  }
  // The trim has the same width across on both kinds of edges.
  EXPECT_EQ(row.Height(), col.Width());
  EXPECT_GE(corner.Width() / 2, row.Width() * 3 / 2);
  EXPECT_GE(corner.Height() / 2, col.Height() * 3 / 2);
  EXPECT_GE(corner.Width(), row.Height());
}

}  // namespace
