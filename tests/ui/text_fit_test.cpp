// Finding texts drawn out of their place with the baked fonts' real glyphs:
// off the screen, out of the picture they are written on (a button, a
// window, a banner), or into another text written on the same picture.
#include "ui/text_fit.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "faces/cara.h"
#include "platform/files.h"
#include "render/mouse_pointer.h"
#include "text/textbox.h"
#include "ui/help_arrow.h"
#include "ui/window.h"
#include "ui_fixture.h"

namespace {

class TextFitTest : public UiScreen {
 protected:
  void SetUp() override {
    platform::SetGameFolder(BROLM_TEST_GAME_DIR);
    UiScreen::SetUp();
  }
  void TearDown() override {
    UiScreen::TearDown();
    platform::SetGameFolder("");
  }
  // A button label as the game writes them (scale 0.7, centred).
  static TextBoxPtr Label(float x, float y, const std::string& text) {
    auto t = T_TextB_VentanaButon::createme(x, y);
    t->MyTexto = text;
    return t;
  }
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
  }
};

// A picture of w × h pixels whose `margin` pixels left and right (and 3 at
// the top and bottom) are transparent, like a button's shadow and glow.
platform::ImagePtr FramedPicture(int w, int h, int margin) {
  platform::Pixmap p(w, h, {255, 255, 255, 0});
  for (int y = 3; y < h - 3; ++y) {
    for (int x = margin; x < w - margin; ++x) {
      std::uint8_t* px = p.Row(y) + x * 4;
      px[3] = 255;
    }
  }
  return platform::Image::FromPixmap(std::move(p));
}

TEST_F(TextFitTest, TheDrawnRectangleFollowsTheGlyphsScaleAndAlignment) {
  auto a = Label(400, 300, "Close");
  const auto ra = DrawnTextRect(*a);
  ASSERT_TRUE(ra);
  EXPECT_NEAR((ra->left + ra->right) / 2, 400, 1.0f);  // centred on X
  EXPECT_NEAR((ra->top + ra->bottom) / 2, 300, 4.0f);  // and about on y
  EXPECT_GT(ra->Height(), 8);
  // Highlight marks take no room; a second, longer line widens the text.
  auto marked = Label(400, 300, "<Close>");
  EXPECT_FLOAT_EQ(DrawnTextRect(*marked)->Width(), ra->Width());
  auto two = Label(400, 300, "Close\nClose Close");
  EXPECT_GT(DrawnTextRect(*two)->Width(), 2 * ra->Width());
  EXPECT_GT(DrawnTextRect(*two)->Height(), 1.8f * ra->Height());
  // Left alignment starts at X; a larger scale is wider in proportion.
  a->MyAlignment = -1;
  EXPECT_NEAR(DrawnTextRect(*a)->left, 400, 0.01f);
  a->Escala = 1.4f;
  EXPECT_NEAR(DrawnTextRect(*a)->Width(), 2 * ra->Width(), 0.5f);
  // Texts that draw nothing have no place.
  a->HasAppearance = 0;
  EXPECT_FALSE(DrawnTextRect(*a));
  marked->AlphaTransp = 0;
  EXPECT_FALSE(DrawnTextRect(*marked));
  two->MyTexto = "   ";
  EXPECT_FALSE(DrawnTextRect(*two));
}

struct PlaceCase {
  const char* name;
  float x, y;            // where the label is written
  int button_w, margin;  // its button's picture (0: none)
  std::string text;
  std::string fault;  // part of the report, empty when all is well
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
  *os << c.name;
}

class TextPlaceTest : public TextFitTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(TextPlaceTest, ALabelMustStayOnItsButtonAndOnTheScreen) {
  const PlaceCase& c = GetParam();
  if (c.button_w > 0) {
    auto b = std::make_shared<RecordingButton>();
    b->SpriteChange(FramedPicture(c.button_w, 40, c.margin));
    b->SetOnCreationProps(c.x, c.y, b);
  }
  Label(c.x, c.y, c.text);
  const std::string report = Joined(FindMisplacedTexts());
  if (c.fault.empty()) {
    EXPECT_EQ(report, "");
  } else {
    EXPECT_NE(report.find(c.fault), std::string::npos) << report;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextPlaceTest,
    ::testing::Values(
        PlaceCase{"short_label_on_its_button", 400, 300, 120, 0, "Weiter", ""},
        PlaceCase{"long_label_runs_out_of_its_button", 400, 300, 120, 0, "Einstellungen speichern",
                  "'Einstellungen speichern' runs"},
        PlaceCase{"the_clear_margin_of_a_picture_is_not_room", 400, 300, 120, 30, "Schließen",
                  "out of its picture"},
        PlaceCase{"the_same_label_fits_the_picture_without_margin", 400, 300, 120, 0, "Schließen",
                  ""},
        PlaceCase{"a_label_that_touches_the_ends_of_its_button", 400, 300, 74, 0, "Schließen",
                  "out of its picture"},
        PlaceCase{"a_text_on_the_screen_alone", 60, 300, 0, 0, "Continue", ""},
        PlaceCase{"a_text_past_the_right_edge", 780, 300, 0, 0, "Continue", "off the screen"},
        PlaceCase{"a_text_above_the_top", 400, 2, 0, 0, "Continue", "off the screen"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextFitTest, TextsOnTheSamePictureMustNotRunIntoEachOther) {
  // Two read-outs on the screen's background, the second too close.
  auto turns = Label(300, 40, "Runden 12");
  turns->MyAlignment = -1;
  auto extra = Label(340, 40, "Extra");
  extra->MyAlignment = -1;
  EXPECT_NE(Joined(FindMisplacedTexts()).find("'Runden 12' and 'Extra' overlap"),
            std::string::npos);
  // Far enough apart, or one line lower, they are clear of each other.
  extra->X = 420;
  EXPECT_EQ(Joined(FindMisplacedTexts()), "");
  extra->X = 340;
  extra->y = 80;
  EXPECT_EQ(Joined(FindMisplacedTexts()), "");
  // Lines stacked as tightly as a paragraph's may touch.
  extra->y = 40 + turns->MyEstilo->FontSize * turns->Escala * 0.8f;
  EXPECT_EQ(Joined(FindMisplacedTexts()), "");
  // A label on a button is on another picture than a text beside it.
  extra->y = 40;
  auto b = std::make_shared<RecordingButton>();
  b->SpriteChange(Picture(100, 30));
  b->SetOnCreationProps(460, 40, b);
  auto label = Label(460, 40, "Zurück");
  const auto report = Joined(FindMisplacedTexts());
  EXPECT_EQ(report.find("Zur"), std::string::npos) << report;
}

// A help arrow's caption lies over the screen beside what the arrow points
// at, a text in flight passes over pictures, and points in the numbers' font
// lie across a face: they need no picture under them, and only have to stay
// on the screen.
TEST_F(TextFitTest, CaptionsNumbersAndTextsInFlightOnlyHaveToStayOnTheScreen) {
  auto readout = Label(400, 300, "Punkte: 0");
  auto arrow = T_Help_Arrow::createme(400, 300, 90, 10, "Close");
  ASSERT_TRUE(arrow->HelpText);
  arrow->HelpText->X = readout->X;
  arrow->HelpText->y = readout->y + 40;
  auto small = std::make_shared<T_Objeto>();
  small->SpriteChange(Picture(20, 20));
  small->SetOnCreationProps(200, 200, small);
  auto flying = Label(200, 200, "+12");
  flying->animaciones->NewAnimation("AtoB", 200, 200, 300, 100, 1000);
  // Points in the numbers' font laid across a face's parts.
  auto hair = std::make_shared<T_Objeto>();
  hair->SpriteChange(Picture(12, 12));
  hair->SetOnCreationProps(600, 200, hair);
  auto points = T_TextBox_PuntosMatch::createme(600, 200);
  points->MyTexto = "+2";
  EXPECT_EQ(Joined(FindMisplacedTexts()), "");
  // Still, neither may leave the screen.
  arrow->HelpText->X = 795;
  flying->X = -10;
  const std::string report = Joined(FindMisplacedTexts());
  EXPECT_NE(report.find("'Close' runs"), std::string::npos) << report;
  EXPECT_NE(report.find("'+12' runs"), std::string::npos) << report;
  arrow->DeleteMe();
}

// A caption names what its arrow points at: lying over another text, a
// button, a face or a window it hides them, or seems to name them.
TEST_F(TextFitTest, ACaptionMustNotLieOverATextAButtonAFaceOrAWindow) {
  auto arrow = T_Help_Arrow::createme(60, 560, 90, 10, "Close");
  ASSERT_TRUE(arrow->HelpText);
  auto readout = Label(400, 100, "Punkte: 0");
  auto button = std::make_shared<RecordingButton>();
  button->SpriteChange(Picture(100, 30));
  button->SetOnCreationProps(400, 200, button);
  auto face = std::make_shared<T_CaraParte>();
  face->SpriteChange(Picture(40, 40));
  face->SetOnCreationProps(400, 300, face);
  auto window = std::make_shared<T_ventanaSimple>();
  window->SpriteChange(Picture(200, 80));
  window->SetOnCreationProps(400, 420, window);
  // A plain picture of the screen (a panel, a shelf) may lie beneath.
  auto panel = std::make_shared<T_Objeto>();
  panel->SpriteChange(Picture(200, 60));
  panel->SetOnCreationProps(650, 300, panel);
  const struct {
    float x, y;
    const char* what;
  } cases[] = {{400, 100, "'Punkte: 0'"},
               {400, 200, "a button"},
               {400, 300, "a face"},
               {400, 420, "a window"}};
  for (const auto& c : cases) {
    arrow->HelpText->X = c.x;
    arrow->HelpText->y = c.y;
    const std::string report = Joined(FindMisplacedTexts());
    EXPECT_NE(report.find(std::string("the caption 'Close' lies over ") + c.what),
              std::string::npos)
        << c.what << ": " << report;
  }
  arrow->HelpText->X = 650;
  arrow->HelpText->y = 300;
  EXPECT_EQ(Joined(FindMisplacedTexts()), "");
  // Beside them, clear of all.
  arrow->HelpText->X = 600;
  arrow->HelpText->y = 520;
  EXPECT_EQ(Joined(FindMisplacedTexts()), "");
  arrow->DeleteMe();
}

}  // namespace
