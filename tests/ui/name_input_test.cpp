// The name input fed by the platform's character queue on the virtual clock:
// which characters it takes, the length limit, backspace, one character per
// step, and the queue flushed when the field opens.
#include "ui/name_input.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "platform/graphics.h"
#include "ui_fixture.h"

namespace {

namespace input = platform::input;

class NameInputTest : public UiScreen {
 protected:
  void SetUp() override {
    UiScreen::SetUp();
    platform::SetGameFolder(BROLM_TEST_GAME_DIR);
  }
  void TearDown() override {
    // CurrentNameInput is a weak reference, so lock gives null when no field is left to delete.
    if (auto field = CurrentNameInput.lock()) field->DeleteMe();
    platform::SetGameFolder("");
    UiScreen::TearDown();
  }
  // Types `keys` one key at a time, a step after each, as a person types
  // slower than the step rate. '\b' stands for the backspace key.
  static void TypeKey(char32_t c) {
    // Backspace is sent as a press and then a release, one key stroke.
    if (c == U'\b') {
      input::OnKey(input::Key::Backspace, true);
      input::OnKey(input::Key::Backspace, false);
    } else {
      std::string utf8;
      // Code points below 0x80 take one UTF-8 byte.
      if (c < 0x80) {
        utf8 = static_cast<char>(c);
      } else {  // two-byte UTF-8 is enough for the letters typed here
        // Covers code points up to 0x7FF: é (0xE9) becomes 0xC3, 0xA9.
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
      }
      // The text goes into the platform's character queue, which the field reads from.
      input::OnText(utf8);
    }
  }
  void Type(const std::u32string& keys) {
    for (char32_t c : keys) {
      // One step per key, so no key waits behind another in the queue.
      TypeKey(c);
      Step();
    }
  }
};

struct TypingCase {
  const char* name;
  std::u32string keys;
  std::string result;
};

class NameTypingTest : public NameInputTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(NameTypingTest, TheFieldKeepsLettersAndInnerSpacesOnly) {
  const TypingCase& c = GetParam();
  auto field = T_Name_Input::Createme(400, 300);
  Type(c.keys);
  // Extra steps let anything still queued be taken before the checks.
  Step(3);
  EXPECT_EQ(field->NewName, c.result);
  EXPECT_EQ(field->TextBox_NewName->MyTexto, c.result) << "the field shows the name";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameTypingTest,
    ::testing::Values(TypingCase{"letters_and_a_space", U"ab c", "ab c"},
                      TypingCase{"no_leading_space", U" ab", "ab"},
                      TypingCase{"several_leading_spaces", U"   Zoe", "Zoe"},
                      TypingCase{"inner_and_trailing_spaces_stay", U"a  b ", "a  b "},
                      TypingCase{"accented_letter_dropped_its_neighbours_stay",
                                 U"Jos\u00e9 Mar\u00eda", "Jos Mara"},
                      TypingCase{"digits_and_punctuation_dropped", U"R2-D2!", "RD"},
                      TypingCase{"backspace_on_empty_stays_empty", U"\b\b", ""},
                      TypingCase{"backspace_removes_the_last", U"abc\bd", "abd"},
                      TypingCase{"backspace_then_a_space_first_is_still_dropped", U"a\b b", "b"},
                      TypingCase{"eighteen_characters_fit", U"abcdefghijklmnopqr",
                                 "abcdefghijklmnopqr"},
                      TypingCase{"letters_and_spaces_past_eighteen_dropped",
                                 U"abcdefghijklmnopqrst u", "abcdefghijklmnopqr"},
                      TypingCase{"backspace_works_at_the_limit", U"abcdefghijklmnopqrs\bZ",
                                 "abcdefghijklmnopqZ"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NameInputTest, EnterIsNotPartOfAName) {
  auto field = T_Name_Input::Createme(400, 300);
  Type(U"ab");
  // Enter arrives as a key, not as text, and leaves the name unchanged.
  input::OnKey(input::Key::Enter, true);
  input::OnKey(input::Key::Enter, false);
  Step(2);
  EXPECT_EQ(field->NewName, "ab");
}

TEST_F(NameInputTest, CharactersTypedWithinOneStepAppearOnePerStep) {
  auto field = T_Name_Input::Createme(400, 300);
  // Three characters queued at once are taken one per step.
  input::OnText("abc");
  Step();
  EXPECT_EQ(field->NewName, "a");
  Step();
  EXPECT_EQ(field->NewName, "ab");
  Step();
  EXPECT_EQ(field->NewName, "abc");
  Step();
  EXPECT_EQ(field->NewName, "abc");
}

TEST_F(NameInputTest, DroppedCharactersStillTakeTheirStep) {
  auto field = T_Name_Input::Createme(400, 300);
  // '1' is rejected but still uses up the first step; 'a' arrives on the second.
  input::OnText("1a");
  Step();
  EXPECT_EQ(field->NewName, "");
  Step();
  EXPECT_EQ(field->NewName, "a");
}

TEST_F(NameInputTest, KeysPressedBeforeTheFieldOpenedAreForgotten) {
  input::OnText("menu");
  input::OnKey(input::Key::Backspace, true);
  input::OnKey(input::Key::Backspace, false);
  // Creating the field flushes what was queued before it, so ten steps add nothing.
  auto field = T_Name_Input::Createme(400, 300);
  Step(10);
  EXPECT_EQ(field->NewName, "");
  Type(U"Ana");
  EXPECT_EQ(field->NewName, "Ana");
}

TEST_F(NameInputTest, ALongNameOfWideLettersIsDrawnSmallerToStayOnTheField) {
  auto field = T_Name_Input::Createme(400, 300);
  auto& box = *field->TextBox_NewName;
  ASSERT_TRUE(box.MyEstilo);
  const float normal = box.Escala;
  // Sets the global scale to the box's Escala before measuring, so the width is the one on screen.
  const auto width_on_screen = [&box] {
    platform::gfx::SetScale(box.Escala, box.Escala);
    return box.MyEstilo->TextWidth(box.MyTexto, -1);
  };
  Type(U"Ana");
  EXPECT_FLOAT_EQ(box.Escala, normal) << "a short name keeps the usual size";
  // Fifteen W's after Ana fill all 18 characters; the box shrinks so the name fits within the
  // picture width less 20.
  Type(U"WWWWWWWWWWWWWWW");
  ASSERT_EQ(field->NewName.size(), 18u);
  EXPECT_LT(box.Escala, normal);
  EXPECT_LE(width_on_screen(), field->My_Imagen->Width() - 20);
  // Fifteen backspaces take the name back to Ana, and the usual scale returns.
  Type(U"\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b");
  EXPECT_EQ(field->NewName, "Ana");
  EXPECT_FLOAT_EQ(box.Escala, normal) << "back to the usual size";
}

TEST_F(NameInputTest, DeletingTheFieldClearsTheCurrentOneAndRemovesItsText) {
  auto field = T_Name_Input::Createme(400, 300);
  EXPECT_EQ(CurrentNameInput.lock(), field);
  auto box = field->TextBox_NewName;
  EXPECT_TRUE(ObjectList.Contains(box.get()));
  field->DeleteMe();
  EXPECT_TRUE(CurrentNameInput.expired());
  EXPECT_FALSE(ObjectList.Contains(field.get()));
  EXPECT_FALSE(ObjectList.Contains(box.get()));
  // Nothing is taken once the field is gone.
  input::OnText("x");
  Step();
  // With no field to take it, the x is still in the queue.
  EXPECT_EQ(input::GetChar(), 'x');
}

TEST_F(NameInputTest, AFieldDroppedWithItsScreenIsNoLongerCurrent) {
  T_Name_Input::Createme(400, 300);
  EXPECT_FALSE(CurrentNameInput.expired());
  // Clear and then ReleaseRemoved drop the list's hold on the field; the test kept no reference,
  // so the weak reference expires.
  ObjectList.Clear();
  ObjectList.ReleaseRemoved();
  EXPECT_TRUE(CurrentNameInput.expired());
}

}  // namespace
