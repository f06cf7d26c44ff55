// The scripted mode's language and its timing on the virtual clock.
#include "app/script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/clock.h"
#include "platform/input.h"

namespace {

using Kind = ScriptCommand::Kind;

// The ten non-empty lines yield nine commands, because the comment line and the blank line are
// skipped. The leading spaces before press and the carriage return after release are tolerated.
// The indexes below count commands, not lines: index 3 is click, because move, press and release
// come before it.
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
  // The type command keeps the rest of its line as text, including the inner space and non-ASCII
  // letters.
  EXPECT_EQ(p.commands[5].text, "Señor ¿sí?");
  EXPECT_EQ(p.commands[6].ms, 250);
  EXPECT_EQ(p.commands[7].text, "menu");
  EXPECT_EQ(p.commands[8].kind, Kind::Close);
}

// Each pair gives a malformed script and the line number its error must name. In the second and
// third scripts, the bad line comes after a valid or blank line.
TEST(ScriptParse, ABadLineIsReportedWithItsNumber) {
  for (const auto& [text, line] :
       std::vector<std::pair<std::string, int>>{{"move 1\n", 1},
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
                                                {"close now\n", 1},
                                                {"expect\n", 1},
                                                {"expect-label\n", 1},
                                                {"expect-label Close 0\n", 1},
                                                {"expect-no-label Close 2\n", 1},
                                                {"expect-file\n", 1},
                                                {"expect-file ../start.ini\n", 1},
                                                {"expect-no-file a b\n", 1},
                                                {"hold backspace\n", 1},
                                                {"hold nosuchkey 500\n", 1},
                                                {"hold backspace 0\n", 1}}) {
    const ScriptParse p = ParseScript(text);
    // One bad line discards the whole script, so even the valid "wait 5" lines before a bad line
    // produce no commands.
    EXPECT_TRUE(p.commands.empty()) << text;
    // rfind at position 0 checks that the error starts with "line N:".
    EXPECT_EQ(p.error.rfind("line " + std::to_string(line) + ":", 0), 0u) << p.error;
  }
}

// A button clicked by what its label says: where the finder says, the N-th
// from the top; a label that is not on the screen stops the script.
TEST(ScriptRunner, ClickLabelClicksWhereTheLabelIs) {
  const ScriptParse p = ParseScript("click-label Close\nclick-label Change 2\nclick-label Gone\n");
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.commands[0].kind, Kind::ClickLabel);
  // Without a count, the count stored in x is 1, meaning the first match from the top.
  EXPECT_EQ(p.commands[0].x, 1);
  EXPECT_EQ(p.commands[1].text, "Change");
  EXPECT_EQ(p.commands[1].x, 2);

  platform::UseVirtualClock(0);
  platform::input::Reset();
  std::vector<std::string> asked;
  // The finder logs every key it is asked about. It returns one position for Close, two for
  // Change, and none for anything else, such as Gone.
  ScriptLabelFinder = [&](const std::string& key) {
    asked.push_back(key);
    std::vector<std::pair<float, float>> at;
    if (key == "Close") at = {{300, 400}};
    if (key == "Change") at = {{500, 100}, {500, 140}};
    return at;
  };
  ScriptRunner r(p.commands, "");
  std::vector<std::pair<float, float>> presses;
  bool ran = true;
  // One loop pass is one frame. The runner feeds its next input, Pump applies it, and a press is
  // recorded with the pointer position. The virtual clock then advances by the frame length the
  // runner chooses. The loop ends once BeforeFrame reports the script is over, or after 40 frames.
  for (int i = 0; i < 40 && ran; ++i) {
    ran = r.BeforeFrame();
    platform::input::Pump();
    if (platform::input::MouseHit(1) > 0) {
      presses.emplace_back(platform::input::MouseXf(), platform::input::MouseYf());
    }
    platform::AdvanceClock(r.NextFrameMillis());
  }
  EXPECT_FALSE(ran);
  // "click-label Change 2" picks the second position, (500, 140), not the first.
  EXPECT_EQ(presses, (std::vector<std::pair<float, float>>{{300, 400}, {500, 140}}));
  EXPECT_EQ(asked, (std::vector<std::string>{"Close", "Change", "Gone"}));
  EXPECT_NE(r.Error().find("line 3: no button labelled 'Gone'"), std::string::npos) << r.Error();
  // The finder and the input state are global, so they are reset so that later tests do not
  // inherit them.
  ScriptLabelFinder = nullptr;
  platform::input::Reset();
  platform::UseRealClock();
}

// Expectations: a registered subject compared with the rest of the line (a
// locale key also matches its text), labels counted, files looked for. The
// first that fails ends the run naming its line and what was found; the ones
// before it pass without taking a frame.
TEST(ScriptRunner, AFailedExpectationStopsTheRunWithWhatWasFound) {
  const ScriptParse p = ParseScript(
      "expect title Options\n"     // the key's text
      "expect title  Optionen \n"  // the text itself, spaces trimmed
      "expect name-input\n"        // empty
      "expect-label Close 2\n"
      "expect-no-label Gone\n"
      "expect-file here.txt\n"
      "expect-no-file gone.txt\n"
      "expect title Credits\n"
      "expect title Never reached\n");
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.commands[1].value, "Optionen");
  EXPECT_EQ(p.commands[2].value, "");
  // The data folder holds here.txt but not gone.txt, so both file expectations pass on the first
  // run.
  const std::string folder = ::testing::TempDir() + "script-expect/";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "here.txt") << "x";
  SetScriptDataFolder(folder);
  RegisterScriptProbe("title", [] { return std::string("Optionen"); });
  RegisterScriptProbe("name-input", [] { return std::string(); });
  ScriptTranslator = [](const std::string& key) {
    return key == "Options" ? std::string("Optionen") : key == "Credits" ? "Mitwirkende" : key;
  };
  // Close is reported twice, so "expect-label Close 2" passes and the later "expect-label Close 3"
  // fails with found 2. Gone is reported nowhere, so expect-no-label passes.
  ScriptLabelFinder = [](const std::string& key) {
    return key == "Close" ? std::vector<std::pair<float, float>>{{1, 2}, {3, 4}}
                          : std::vector<std::pair<float, float>>{};
  };
  platform::UseVirtualClock(0);
  ScriptRunner r(p.commands, "");
  EXPECT_FALSE(r.BeforeFrame());
  EXPECT_EQ(r.Error(), "line 8: expected title 'Mitwirkende', found 'Optionen'");

  // Without the file, or with a subject nobody registered.
  std::filesystem::remove(folder + "here.txt");
  // This run happens after here.txt has been deleted.
  ScriptRunner missing(ParseScript("expect-file here.txt\n").commands, "");
  EXPECT_FALSE(missing.BeforeFrame());
  EXPECT_NE(missing.Error().find("line 1: expected 'here.txt' to be in the data folder"),
            std::string::npos)
      << missing.Error();
  ScriptRunner unknown(ParseScript("\nexpect colour blue\n").commands, "");
  EXPECT_FALSE(unknown.BeforeFrame());
  EXPECT_NE(unknown.Error().find("line 2: nothing called 'colour'"), std::string::npos);
  ScriptRunner labels(ParseScript("expect-label Close 3\n").commands, "");
  EXPECT_FALSE(labels.BeforeFrame());
  EXPECT_EQ(labels.Error(), "line 1: expected 3 labels 'Close' on the screen, found 2");

  // These calls undo every hook and global this test set, so later tests do not see them.
  RegisterScriptProbe("title", nullptr);
  RegisterScriptProbe("name-input", nullptr);
  ScriptTranslator = nullptr;
  ScriptLabelFinder = nullptr;
  SetScriptDataFolder("");
  platform::UseRealClock();
}

// A held key goes down once, repeats after a while like a desktop keyboard's,
// and goes up at the end: a held Backspace deletes many letters.
TEST(ScriptRunner, AHeldKeyRepeatsUntilItIsLetGo) {
  platform::UseVirtualClock(0);
  platform::input::Reset();
  // A one-second hold runs well within 120 frames of about 16.7 ms each, which is about two
  // seconds.
  ScriptRunner r(ParseScript("hold backspace 1000\n").commands, "");
  int deletes = 0;
  bool ran = true;
  for (int i = 0; i < 120 && ran; ++i) {
    ran = r.BeforeFrame();
    platform::input::Pump();
    while (platform::input::GetChar() == 8) ++deletes;
    platform::AdvanceClock(r.NextFrameMillis());
  }
  EXPECT_FALSE(platform::input::KeyDown(platform::input::Key::Backspace));
  // One KeyHit for the whole hold shows that the repeats produce characters without producing new
  // key-down events.
  EXPECT_EQ(platform::input::KeyHit(platform::input::Key::Backspace), 1);
  // From 400 ms to 1000 ms there are 12 or 13 repeat moments, depending on whether the ends fall
  // on a frame. With the first press, that gives a range of 12 to 14.
  EXPECT_GE(deletes, 12);  // one press and a repeat every 50 ms from 400 ms on
  EXPECT_LE(deletes, 14);
  platform::input::Reset();
  platform::UseRealClock();
}

// "wheel -3" is three separate notches towards the player, at the pointer.
TEST(ScriptRunner, WheelTurnsAreSeparateNotches) {
  platform::UseVirtualClock(0);
  platform::input::Reset();
  // Two frames are needed: the first moves the pointer to (40, 50), and the second turns the wheel
  // there.
  ScriptRunner r(ParseScript("move 40 50\nwheel -3\n").commands, "");
  for (int i = 0; i < 2; ++i) {
    r.BeforeFrame();
    platform::input::Pump();
    platform::AdvanceClock(r.NextFrameMillis());
  }
  // The predicate accepts only turns made at (40, 50). Three entries of -1, rather than one entry
  // of -3, show that the turns are separate notches.
  const std::vector<int> turns =
      platform::input::TakeWheelTurns([](float x, float y) { return x == 40 && y == 50; });
  EXPECT_EQ(turns, (std::vector<int>{-1, -1, -1}));
  platform::input::Reset();
  platform::UseRealClock();
}

// No virtual clock is needed here, because NextFrameMillis only reports lengths. A mix of 16 ms
// and 17 ms frames, about 1000 / 60 = 16.67 ms on average, makes exactly 1000 ms over 60 frames.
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
  // The click's first frame moves the pointer and presses the button in the same step.
  EXPECT_TRUE(frame());
  EXPECT_TRUE(platform::input::MouseDown(1));
  EXPECT_EQ(platform::input::MouseX(), 50);
  int frames_down = 0;
  // This loop counts how many frames see the button still held before the release.
  while (platform::input::MouseDown(1)) {
    ASSERT_TRUE(frame());
    ++frames_down;
  }
  EXPECT_GE(frames_down, 3);  // held for about 50 ms: several steps see it down
  // A press held across several frames still counts as a single hit.
  EXPECT_EQ(platform::input::MouseHit(1), 1);
  int frames = 0;
  while (frame()) ++frames;
  EXPECT_GE(frames, 6);  // the wait
  platform::UseRealClock();
  platform::input::Reset();
}

}  // namespace
