// The scripted mode's language and its timing on the virtual clock.
#include <gtest/gtest.h>

#include "app/script.h"
#include "platform/clock.h"
#include "platform/input.h"

namespace {

using Kind = ScriptCommand::Kind;

TEST(ScriptParse, ReadsEveryCommand) {
  const ScriptParse p = ParseScript(
      "# a comment\n"
      "move 10 20\n"
      "  press\n"
      "release\r\n"
      "\n"
      "click 400 300\n"
      "key escape\n"
      "type Señor ¿sí?\n"
      "wait 250\n"
      "shot menu\n"
      "close\n");
  ASSERT_EQ(p.error, "");
  ASSERT_EQ(p.commands.size(), 9u);
  EXPECT_EQ(p.commands[0].kind, Kind::Move);
  EXPECT_EQ(p.commands[0].x, 10);
  EXPECT_EQ(p.commands[0].line, 2);
  EXPECT_EQ(p.commands[3].kind, Kind::Click);
  EXPECT_EQ(p.commands[5].text, "Señor ¿sí?");
  EXPECT_EQ(p.commands[6].ms, 250);
  EXPECT_EQ(p.commands[7].text, "menu");
  EXPECT_EQ(p.commands[8].kind, Kind::Close);
}

TEST(ScriptParse, ABadLineIsReportedWithItsNumber) {
  for (const auto& [text, line] : std::vector<std::pair<std::string, int>>{
           {"move 1\n", 1},
           {"wait 5\nwait -1\n", 2},
           {"wait 5\n\nclick 1 2 3\n", 3},
           {"key nosuchkey\n", 1},
           {"shot ../outside\n", 1},
           {"jump\n", 1},
           {"move 1x 2\n", 1},
           {"type\n", 1},
           {"wheel\n", 1},
           {"wheel 0\n", 1},
           {"wheel 1 2\n", 1},
           {"click-label\n", 1},
           {"click-label Close 0\n", 1},
           {"click-label Close 2 3\n", 1},
           {"close now\n", 1}}) {
    const ScriptParse p = ParseScript(text);
    EXPECT_TRUE(p.commands.empty()) << text;
    EXPECT_EQ(p.error.rfind("line " + std::to_string(line) + ":", 0), 0u) << p.error;
  }
}

// A button clicked by what its label says: where the finder says, the N-th
// from the top; a label that is not on the screen stops the script.
TEST(ScriptRunner, ClickLabelClicksWhereTheLabelIs) {
  const ScriptParse p = ParseScript("click-label Close\nclick-label Change 2\nclick-label Gone\n");
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.commands[0].kind, Kind::ClickLabel);
  EXPECT_EQ(p.commands[0].x, 1);
  EXPECT_EQ(p.commands[1].text, "Change");
  EXPECT_EQ(p.commands[1].x, 2);

  platform::UseVirtualClock(0);
  platform::input::Reset();
  std::vector<std::string> asked;
  SetLabelFinder([&](const std::string& key) {
    asked.push_back(key);
    std::vector<std::pair<float, float>> at;
    if (key == "Close") at = {{300, 400}};
    if (key == "Change") at = {{500, 100}, {500, 140}};
    return at;
  });
  ScriptRunner r(p.commands, "");
  std::vector<std::pair<float, float>> presses;
  bool ran = true;
  for (int i = 0; i < 40 && ran; ++i) {
    ran = r.BeforeFrame();
    platform::input::Pump();
    if (platform::input::MouseHit(1) > 0) {
      presses.emplace_back(platform::input::MouseXf(), platform::input::MouseYf());
    }
    platform::AdvanceClock(r.NextFrameMillis());
  }
  EXPECT_FALSE(ran);
  EXPECT_EQ(presses, (std::vector<std::pair<float, float>>{{300, 400}, {500, 140}}));
  EXPECT_EQ(asked, (std::vector<std::string>{"Close", "Change", "Gone"}));
  EXPECT_NE(r.Error().find("line 3: no button labelled 'Gone'"), std::string::npos) << r.Error();
  SetLabelFinder(nullptr);
  platform::input::Reset();
  platform::UseRealClock();
}

// "wheel -3" is three separate notches towards the player, at the pointer.
TEST(ScriptRunner, WheelTurnsAreSeparateNotches) {
  platform::UseVirtualClock(0);
  platform::input::Reset();
  ScriptRunner r(ParseScript("move 40 50\nwheel -3\n").commands, "");
  for (int i = 0; i < 2; ++i) {
    r.BeforeFrame();
    platform::input::Pump();
    platform::AdvanceClock(r.NextFrameMillis());
  }
  const std::vector<int> turns = platform::input::TakeWheelTurns(
      [](float x, float y) { return x == 40 && y == 50; });
  EXPECT_EQ(turns, (std::vector<int>{-1, -1, -1}));
  platform::input::Reset();
  platform::UseRealClock();
}

TEST(ScriptRunner, FramesSumToASecondEverySixty) {
  ScriptRunner r({}, "");
  int total = 0;
  for (int i = 0; i < 60; ++i) {
    const int ms = r.NextFrameMillis();
    EXPECT_TRUE(ms == 16 || ms == 17);
    total += ms;
  }
  EXPECT_EQ(total, 1000);
}

TEST(ScriptRunner, AClickHoldsTheButtonThenReleasesIt) {
  platform::UseVirtualClock(0);
  platform::input::Reset();
  ScriptRunner r(ParseScript("click 50 60\nwait 100\n").commands, "");
  auto frame = [&r] {
    const bool more = r.BeforeFrame();
    platform::input::Pump();  // what presenting the frame does
    platform::AdvanceClock(r.NextFrameMillis());
    return more;
  };
  EXPECT_TRUE(frame());
  EXPECT_TRUE(platform::input::MouseDown(1));
  EXPECT_EQ(platform::input::MouseX(), 50);
  int frames_down = 0;
  while (platform::input::MouseDown(1)) {
    ASSERT_TRUE(frame());
    ++frames_down;
  }
  EXPECT_GE(frames_down, 3);  // held for about 50 ms: several steps see it down
  EXPECT_EQ(platform::input::MouseHit(1), 1);
  int frames = 0;
  while (frame()) ++frames;
  EXPECT_GE(frames, 6);  // the wait
  platform::UseRealClock();
  platform::input::Reset();
}

}  // namespace
