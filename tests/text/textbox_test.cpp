// Text styles, highlighted words and text boxes.
#include "text/textbox.h"

#include <gtest/gtest.h>

#include <functional>

#include "bmfont_fixture.h"
#include "platform/graphics.h"
#include "render/object.h"

namespace gfx = platform::gfx;

namespace {

class TextBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The object list and the text styles are global, so both are emptied before and after each
    // test to keep one test's boxes and highlight parents out of the next.
    ObjectList.Clear();
    ResetTextStyles();
    // Scale and rotation are global graphics settings; resetting them to 1 and 0 keeps an earlier
    // test's draws from changing the positions measured here.
    gfx::SetScale(1, 1);
    gfx::SetRotation(0);
    style = std::make_shared<RecordingMainStyle>();
    style->Load(FixtureFont::Basic());
    // As callback characters, '<' and '>' start and end a highlighted word; as skipped characters
    // they draw nothing in this style.
    style->CallBackChars = U"<>";
    style->SkipChars = U"<>";
  }
  void TearDown() override {
    ObjectList.Clear();
    ResetTextStyles();
  }

  // A visible box drawn with the recording style.
  std::shared_ptr<T_TextBox> Box(const std::string& text, float x = 100, float y = 50) {
    auto b = std::make_shared<T_TextBox>();
    b->MyEstilo = style;
    b->MyTexto = text;
    b->X = x;
    b->y = y;
    // Drawing depends on HasAppearance, as DrawingFollowsVisibilityNotActivity shows, so every box
    // made here is drawn.
    b->HasAppearance = 1;
    return b;
  }

  // Shared by every box made through Box; its drawn list records each glyph with its position and
  // colour, and Codes gives the drawn characters.
  std::shared_ptr<RecordingMainStyle> style;
};

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

// Reduces a recorded glyph to its colour so that colours compare as one value.
Rgb ColourOf(const DrawnGlyph& d) {
  return {d.r, d.g, d.b};
}

TEST_F(TextBoxTest, HighlightedWordsTakeTheHighlightColourThenTheParents) {
  auto parent = Box("");
  style->SetParent(parent);
  auto box = Box("A<B>C");
  // The box's own colour applies to text outside the marks.
  box->SetupColors(10, 20, 30);
  box->DrawMe();
  ASSERT_EQ(style->Codes(), "ABC");
  EXPECT_EQ(ColourOf(style->drawn[0]), (Rgb{10, 20, 30}));
  // '<' switches B to the highlight colour 255, 200, 10.
  EXPECT_EQ(ColourOf(style->drawn[1]), (Rgb{255, 200, 10}));
  // After ">" the colour of the style's parent, not of the box being drawn.
  EXPECT_EQ(ColourOf(style->drawn[2]), (Rgb{255, 255, 255}));

  // The parent's colour is read when the word ends.
  style->drawn.clear();
  // Only the parent changes here, so C now takes 1, 2, 3 although the box is still 10, 20, 30.
  parent->SetupColors(1, 2, 3);
  box->DrawMe();
  EXPECT_EQ(ColourOf(style->drawn[2]), (Rgb{1, 2, 3}));
}

TEST_F(TextBoxTest, AnUnclosedHighlightLastsToTheEndOfTheText) {
  style->SetParent(Box(""));
  Box("A<BC")->DrawMe();
  ASSERT_EQ(style->Codes(), "ABC");
  // With no '>', C is still drawn in the highlight colour.
  EXPECT_EQ(ColourOf(style->drawn[2]), (Rgb{255, 200, 10}));
}

TEST_F(TextBoxTest, NoHighlightBeforeAParentIsSet) {
  auto box = Box("A<B>C");
  box->SetupColors(10, 20, 30);
  box->DrawMe();
  // Without a parent, every glyph keeps the box colour, B included.
  for (const auto& d : style->drawn) EXPECT_EQ(ColourOf(d), (Rgb{10, 20, 30}));
}

TEST_F(TextBoxTest, AParentThatIsGoneLeavesItsLastColour) {
  auto parent = Box("");
  parent->SetupColors(40, 50, 60);
  style->SetParent(parent);
  // Only the test's own reference is dropped; the end of the word still restores 40, 50, 60.
  parent.reset();
  Box("A<B>C")->DrawMe();
  EXPECT_EQ(ColourOf(style->drawn[1]), (Rgb{255, 200, 10}));
  EXPECT_EQ(ColourOf(style->drawn[2]), (Rgb{40, 50, 60}));
}

TEST_F(TextBoxTest, MarksTakeNoRoomInTheMainStyleButDrawInTheOthers) {
  auto box = Box("A<B>C");
  box->MyAlignment = -1;
  box->DrawMe();
  // The expected 100 + 20 counts only A and B: the skipped marks add no width in the main style.
  EXPECT_FLOAT_EQ(style->drawn[2].x, 100 + 20);

  auto other = std::make_shared<T_TextBox>();
  other->HasAppearance = 1;
  other->MyTexto = "A<B>C";
  other->MyAlignment = -1;
  // A font without callback or skipped characters, like the persona style.
  auto persona = std::make_shared<Recording<T_TbmFont>>();
  persona->Load(FixtureFont::Basic());
  other->MyEstilo = persona;
  other->DrawMe();
  // In a font with no callback or skipped characters, the marks are drawn as ordinary glyphs.
  EXPECT_EQ(persona->Codes(), "A<B>C");
}

TEST_F(TextBoxTest, DrawingFollowsVisibilityNotActivity) {
  auto box = Box("AB");
  // An inactive box still draws; only HasAppearance 0 stops it.
  box->Active = 0;
  box->DrawMe();
  EXPECT_EQ(style->Codes(), "AB");
  style->drawn.clear();
  box->HasAppearance = 0;
  box->DrawMe();
  EXPECT_TRUE(style->drawn.empty());
}

TEST_F(TextBoxTest, LeftAlignedBoxStartsAtX) {
  auto box = Box("BA", 123, 40);
  box->MyAlignment = -1;
  // At Escala 2 both the advance of 10 and the gap of 1 double, so A sits at 123 + 22 = 145.
  box->Escala = 2;
  box->DrawMe();
  EXPECT_FLOAT_EQ(style->drawn[0].x, 123);  // B has no offset
  EXPECT_FLOAT_EQ(style->drawn[1].x, 123 + 2 * (10 + 1));
  // MyHSpacing widens the gap before scaling: 123 + 2 × (10 + 3 + 1) = 151.
  box->MyHSpacing = 3;
  style->drawn.clear();
  box->DrawMe();
  EXPECT_FLOAT_EQ(style->drawn[1].x, 123 + 2 * (10 + 3 + 1));
}

TEST_F(TextBoxTest, HandlesAreMeasuredOnceAndKept) {
  auto box = Box("AB", 100, 100);
  box->Escala = 0.5f;
  // Half of the 20-pixel line height at scale 0.5, that is 5.
  EXPECT_FLOAT_EQ(box->CenterTextHandle_Y(0), 0.5f * 20 / 2);
  box->DrawMe();
  const float first_y = style->drawn[0].y;
  // Two lines keep the one-line handle: the first line stays put.
  box->MyTexto = "AB\nC";
  style->drawn.clear();
  box->DrawMe();
  EXPECT_FLOAT_EQ(style->drawn[0].y, first_y);
  // The second line sits one scaled line height, 10, below the first.
  EXPECT_FLOAT_EQ(style->drawn[2].y, first_y + 0.5f * 20);
  // Asked for two lines, the handle is half of 40 × 0.5, that is 10.
  EXPECT_FLOAT_EQ(box->CenterTextHandle_Y(1), 0.5f * 40 / 2);
  box->MyTexto = "AB\nBBB";
  // The width comes from the widest line, BBB at 30, so the handle is 0.5 × 30 / 2 = 7.5.
  EXPECT_FLOAT_EQ(box->CenterTextHandle_X(), 0.5f * 30 / 2);
  box->X = 100;
  box->UpdateTextWidth();
  // UpdateTextWidth moves X left by that handle: 100 − 7.5 = 92.5.
  EXPECT_FLOAT_EQ(box->X, 100 - 0.5f * 30 / 2);
  // ChangeHandle sets both offsets directly, replacing the measured ones.
  box->ChangeHandle(7, 8);
  EXPECT_FLOAT_EQ(box->XcoordOffset, 7);
  EXPECT_FLOAT_EQ(box->YcoordOffset, 8);
}

TEST_F(TextBoxTest, PlainBoxIsInvisibleUntilItsOwnerShowsIt) {
  // The base creation function leaves the box hidden, with placeholder text and the main style,
  // but already on the object list.
  auto box = T_TextBox::createme(10, 20);
  EXPECT_EQ(box->HasAppearance, 0);
  EXPECT_EQ(box->MyTexto, "!TEST!");
  EXPECT_EQ(box->MyEstilo, T_EstiloText::Me());
  EXPECT_TRUE(ObjectList.Contains(box.get()));
  // Clearme takes the box back off the list.
  box->Clearme();
  EXPECT_FALSE(ObjectList.Contains(box.get()));
}

// Every creation function of the game's text elements.
TEST_F(TextBoxTest, CreationFunctionsGiveEachElementItsLook) {
  // One row per creation function: its style, scale, alignment, whether it makes itself the
  // highlight parent, and its colour.
  struct Kind {
    const char* name;
    std::function<TextBoxPtr(float, float)> make;
    bool persona;
    float escala;
    int alignment;
    bool parent;
    Rgb colour;
  };
  const Rgb white{255, 255, 255}, cream{255, 250, 230};
  const Kind kinds[] = {
      {"StepScrollerNumbers", T_TextB_StepScrollerNumbers::createme, false, 0.7f, 0, true, white},
      {"Pantalla_StartMenu", T_TextB_Pantalla_StartMenu::createme, false, 0.8f, 0, false, white},
      {"Pantalla_cnfg_Level", T_TextB_Pantalla_cnfg_Level::createme, false, 0.9f, 0, false, white},
      {"ListaScrollerText", T_TextB_ListaScrollerText::createme, false, 0.6f, 0, true, white},
      {"GPT_Content", T_TextB_GPT_Content::createme, false, 0.8f, 0, true, white},
      {"VentanaContenido", T_TextB_VentanaContenido::createme, false, 0.85f, 0, true, white},
      {"VentanaButon", T_TextB_VentanaButon::createme, false, 0.7f, 0, false, white},
      {"EndOfLevelStats", T_TextBox_EndOfLevelStats::createme, false, 0.75f, -1, false, white},
      {"EndOfLevel_Continue", T_TextBox_EndOfLevel_Continue::createme, false, 0.9f, 0, false,
       white},
      {"GamePlayUI", T_TextBox_GamePlayUI::createme, false, 0.8f, 0, false, white},
      {"NumeroPrecio", T_TextBox_NumeroPrecio::createme, false, 1.0f, 0, false, white},
      {"Welcomeplayer", T_textbox_Welcomeplayer::createme, false, 0.9f, -1, false, white},
      {"PuntosporMatch", T_TextBox_PuntosporMatch::createme, true, 0.68f, 0, false, cream},
      {"TurnosNivel", T_TextBox_TurnosNivel::createme, true, 1.2f, 0, false, cream},
      {"PuntajeNivel", T_TextBox_PuntajeNivel::createme, true, 1.0f, 0, false, cream},
      {"PuntosFelicidadTotales", T_TextBox_PuntosFelicidadTotales::createme, true, 1.1f, 0, false,
       white},
      {"PuntosMatch", T_TextBox_PuntosMatch::createme, true, 1.0f, 0, false, white},
  };
  for (const auto& k : kinds) {
    // A white box made just before: it stays the highlight parent unless this
    // kind takes over.
    auto before = T_TextB_VentanaContenido::createme(0, 0);
    // Made after the before box, so a kind that sets itself as the parent replaces it.
    auto box = k.make(300, 200);
    SCOPED_TRACE(k.name);
    EXPECT_FLOAT_EQ(box->Escala, k.escala);
    EXPECT_EQ(box->MyAlignment, k.alignment);
    EXPECT_EQ(box->HasAppearance, 1);
    EXPECT_EQ(box->MyTexto, "!TEST!");
    EXPECT_EQ((Rgb{box->C_red, box->C_Green, box->C_Blue}), k.colour);
    EXPECT_FLOAT_EQ(box->X, 300);
    EXPECT_FLOAT_EQ(box->y, 200);
    EXPECT_TRUE(ObjectList.Contains(box.get()));
    if (k.persona) {
      EXPECT_EQ(box->MyEstilo, T_EstiloText_personaFelicidad::Me());
    } else {
      EXPECT_EQ(box->MyEstilo, T_EstiloText::Me());
    }
    // Vertically centred on one line at the box's scale.
    EXPECT_FLOAT_EQ(box->YcoordOffset, k.escala * box->MyEstilo->FontSize / 2);
    // Which box the main style returns to after a highlighted word.
    box->SetupColors(9, 9, 9);
    // Distinct colours for this box and the earlier one show which of the two the callback reads.
    before->SetupColors(7, 7, 7);
    // Calling the '>' callback directly sets the global draw colour from the current parent;
    // gfx::Settings reads it back.
    T_EstiloText::Me()->OnCallBack('>', 0, 0);
    const auto& s = gfx::Settings();
    EXPECT_EQ((Rgb{s.r, s.g, s.b}), k.parent ? (Rgb{9, 9, 9}) : (Rgb{7, 7, 7}));
  }
  // These style settings are checked once, after every kind has been made.
  EXPECT_EQ(T_EstiloText::Me()->Kerning, 1);
  EXPECT_EQ(T_EstiloText_personaFelicidad::Me()->Align, 1);
  EXPECT_EQ(T_EstiloText::Me()->CallBackChars, U"<>");
  EXPECT_EQ(T_EstiloText::Me()->SkipChars, U"<>");
  EXPECT_TRUE(T_EstiloText_personaFelicidad::Me()->CallBackChars.empty());
  // The gameplay read-out kind sets the shared style right-aligned until the
  // next box draws with its own alignment.
  T_TextBox_GamePlayUI::createme(0, 0);
  EXPECT_EQ(T_EstiloText::Me()->Align, 1);
}

TEST_F(TextBoxTest, BoxesPlayTheirAnimations) {
  auto box = T_TextB_VentanaButon::createme(0, 0);
  ASSERT_NE(box->animaciones, nullptr);
  // The animation set is bound to the box it belongs to.
  EXPECT_EQ(box->animaciones->ManagedObject, box.get());
  box->Update_Me();  // nothing queued: nothing happens
  EXPECT_FLOAT_EQ(box->X, 0);
}

}  // namespace
