// Input state kept from events, and events pushed through the platform's queue.
#include "platform/input.h"

#include <gtest/gtest.h>

#include "support/headless.h"

namespace {

namespace input = platform::input;

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input::Reset();
    input::SetScreenMapping(1, 1, 0, 0);
  }
  void TearDown() override { input::Reset(); }
};

TEST_F(InputTest, HitsCountPressesAndAreClearedWhenRead) {
  input::OnMouseButton(1, true);
  input::OnMouseButton(1, true);  // still down: not a second press
  EXPECT_TRUE(input::MouseDown(1));
  EXPECT_EQ(input::MouseHit(1), 1);
  EXPECT_EQ(input::MouseHit(1), 0);
  input::OnMouseButton(1, false);
  EXPECT_FALSE(input::MouseDown(1));
  EXPECT_FALSE(input::MouseDown(7));
  input::OnKey(input::Key::Escape, true);
  EXPECT_TRUE(input::KeyDown(input::Key::Escape));
  EXPECT_EQ(input::KeyHit(input::Key::Escape), 1);
}

TEST_F(InputTest, TypedTextBecomesLatin1Characters) {
  input::OnText(
      "a\xC3\xB1\xC2\xBF\xE2\x82\xAC"
      "b");  // a ñ ¿ € b: the euro is not Latin-1
  EXPECT_EQ(input::GetChar(), 'a');
  EXPECT_EQ(input::GetChar(), 0xF1);
  EXPECT_EQ(input::GetChar(), 0xBF);
  EXPECT_EQ(input::GetChar(), 'b');
  EXPECT_EQ(input::GetChar(), 0);
  input::OnText("\xC3");  // cut short
  EXPECT_EQ(input::GetChar(), 0);
}

TEST_F(InputTest, FlushingForgetsTypedTextAlsoStillInSdlsQueue) {
  ASSERT_TRUE(OpenHeadlessGraphics(800, 600));
  input::PushText("ab");
  input::Pump();
  input::PushText("cd");  // typed, not read yet
  input::PushMouseButton(1, true);
  input::FlushChars();
  input::Pump();
  EXPECT_EQ(input::GetChar(), 0);
  EXPECT_TRUE(input::MouseDown(1)) << "other events are kept";
  input::PushText("e");
  input::Pump();
  EXPECT_EQ(input::GetChar(), 'e');
  platform::gfx::Close();
}

TEST_F(InputTest, WindowPositionsMapToTheLogicalScreen) {
  input::SetScreenMapping(1.8f, 1.8f, 240, 0);
  input::OnMouseMoveWindow(240 + 1.8f * 100, 1.8f * 50);
  EXPECT_NEAR(input::MouseXf(), 100, 1e-3);
  EXPECT_NEAR(input::MouseYf(), 50, 1e-3);
  int wx = 0, wy = 0;
  input::LogicalToWindow(100, 50, wx, wy);
  EXPECT_EQ(wx, 420);
  EXPECT_EQ(wy, 90);
}

TEST_F(InputTest, EventsPushedThroughSdlActLikeAPersons) {
  ASSERT_TRUE(OpenHeadlessGraphics(800, 600));
  input::SetScreenMapping(1, 1, 0, 0);
  input::PushMouseMove(123, 45);
  input::PushMouseButton(1, true);
  input::PushKey(input::Key::Enter, true);
  input::PushText("hola");
  EXPECT_FALSE(input::MouseDown(1));  // nothing happens before the events are read
  input::Pump();
  EXPECT_EQ(input::MouseX(), 123);
  EXPECT_EQ(input::MouseY(), 45);
  EXPECT_TRUE(input::MouseDown(1));
  EXPECT_TRUE(input::KeyDown(input::Key::Enter));
  EXPECT_EQ(input::GetChar(), 13);  // Enter types a carriage return
  EXPECT_EQ(input::GetChar(), 'h');
  input::PushQuit();
  EXPECT_FALSE(input::AppTerminate());  // read with the other events
  input::Pump();
  EXPECT_TRUE(input::AppTerminate());
  platform::gfx::Close();
}

// A held Backspace deletes again and again, like a held letter types again;
// its repeats are not new presses of the key.
TEST_F(InputTest, AHeldBackspaceRepeatsLikeALetter) {
  ASSERT_TRUE(OpenHeadlessGraphics(800, 600));
  input::PushKey(input::Key::Backspace, true);
  input::PushKey(input::Key::Backspace, true, true);
  input::PushKey(input::Key::Backspace, true, true);
  input::Pump();
  EXPECT_EQ(input::GetChar(), 8);
  EXPECT_EQ(input::GetChar(), 8);
  EXPECT_EQ(input::GetChar(), 8);
  EXPECT_EQ(input::GetChar(), 0);
  EXPECT_EQ(input::KeyHit(input::Key::Backspace), 1);
  // Enter held does not type again (it would answer a window twice).
  input::PushKey(input::Key::Enter, true);
  input::PushKey(input::Key::Enter, true, true);
  input::Pump();
  EXPECT_EQ(input::GetChar(), 13);
  EXPECT_EQ(input::GetChar(), 0);
  platform::gfx::Close();
}

// Each wheel turn keeps the pointer's position at its moment, even when the
// pointer moves on before anything reads it; turns through SDL's queue arrive
// in order with the moves around them.
TEST_F(InputTest, WheelTurnsKeepWhereThePointerWas) {
  ASSERT_TRUE(OpenHeadlessGraphics(800, 600));
  input::SetScreenMapping(1, 1, 0, 0);
  input::PushMouseMove(100, 100);
  input::PushWheel(-1);
  input::PushMouseMove(300, 100);
  input::PushWheel(2);
  input::Pump();
  auto left_half = [](float x, float) { return x < 200; };
  EXPECT_EQ(input::TakeWheelTurns(left_half), std::vector<int>{-1});
  EXPECT_TRUE(input::TakeWheelTurns(left_half).empty());  // taken once
  EXPECT_TRUE(input::HasWheelTurns());
  input::DropWheelTurns();
  EXPECT_TRUE(input::TakeWheelTurns([](float, float) { return true; }).empty());
  platform::gfx::Close();
}

TEST(KeyNames, ScriptNamesResolve) {
  EXPECT_EQ(input::KeyFromName("Escape"), input::Key::Escape);
  EXPECT_EQ(input::KeyFromName("a"), input::Key::A);
  EXPECT_EQ(input::KeyFromName("7"), input::Key::Num7);
  EXPECT_EQ(input::KeyFromName("f12"), input::Key::F12);
  EXPECT_EQ(input::KeyFromName("f13"), input::Key::Unknown);
  EXPECT_EQ(input::KeyFromName("banana"), input::Key::Unknown);
}

}  // namespace
