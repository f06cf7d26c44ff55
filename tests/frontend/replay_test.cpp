// Replays: a level the game recorded is played again in-process to the same
// total, any number of times; a replay changed in any way that matters (the
// clicks, the random numbers' start, the total, a frame's steps), a cut or
// damaged file and another version are never taken as reproduced.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/game_reset.h"
#include "frontend/replay_player.h"
#include "game/replay_file.h"
#include "game/replay_recorder.h"
#include "profile/profile.h"
#include "support/recorded_level.h"

namespace {

using Status = ReplayCheck::Status;

// One level played by the autoplayer through the game executable, and the
// replay it wrote (once for the whole suite: it takes a few seconds).
class RecordedLevel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::vector<std::uint8_t> replay;
    ASSERT_TRUE(RecordLevel(LevelToRecord("3:3:2", 11), replay));
    file_ = new std::vector<std::uint8_t>(std::move(replay));
  }
  static void TearDownTestSuite() {
    delete file_;
    file_ = nullptr;
  }
  void TearDown() override { ResetGame(); }

  static Replay Decoded() {
    ReplayParse parsed = DecodeReplay(*file_);
    EXPECT_TRUE(parsed.replay) << parsed.error;
    return parsed.replay ? *parsed.replay : Replay{};
  }

  static std::vector<std::uint8_t>* file_;
};

std::vector<std::uint8_t>* RecordedLevel::file_ = nullptr;

TEST_F(RecordedLevel, IsPlayedAgainToItsTotalAgainAndAgainInOneProcess) {
  ASSERT_TRUE(file_);
  const Replay replay = Decoded();
  EXPECT_GT(replay.recorded_total, 0);
  EXPECT_GT(replay.frames.size(), 100u);
  EXPECT_EQ(replay.persons, 3);
  // The online id never travels in a replay.
  T_profile profile;
  profile.FromFileBytes(replay.profile);
  EXPECT_EQ(profile.str_Online_id.substr(0, 1), "0");
  for (int i = 0; i < 3; ++i) {
    const ReplayCheck check = VerifyReplay(*file_);
    EXPECT_EQ(check.status, Status::kReproduced) << check.error;
    ASSERT_TRUE(check.recomputed);
    EXPECT_EQ(*check.recomputed, replay.recorded_total);
    EXPECT_EQ(check.recorded, replay.recorded_total);
  }
}

TEST_F(RecordedLevel, EncodingWhatWasDecodedGivesTheSameReplay) {
  ASSERT_TRUE(file_);
  const std::vector<std::uint8_t> again = EncodeReplay(Decoded());
  EXPECT_EQ(again, *file_);
}

// Changes that keep the file readable: playing it again must not reproduce.
TEST_F(RecordedLevel, ATamperedReplayIsNeverReproduced) {
  ASSERT_TRUE(file_);
  struct Case {
    const char* what;
    std::function<void(Replay&)> change;
  };
  const std::vector<Case> cases = {
      {"every click 40 px to the right",
       [](Replay& r) {
         for (ReplayFrame& f : r.frames) {
           for (auto& e : f.events) {
             if (e.type == platform::input::Event::Type::Move) e.x += 40;
           }
         }
       }},
      {"a changed random start", [](Replay& r) { r.seed ^= 0x5555; }},
      {"a higher total", [](Replay& r) { r.recorded_total += 1; }},
      {"a lower total", [](Replay& r) { r.recorded_total -= 100; }},
      {"a frame with one step more", [](Replay& r) { r.frames[r.frames.size() / 2].steps += 1; }},
      {"the last tenth of the frames left out",
       [](Replay& r) { r.frames.resize(r.frames.size() * 9 / 10); }},
      {"another level size", [](Replay& r) { r.persons = r.persons == 5 ? 4 : 5; }},
      {"the clock slower",
       [](Replay& r) {
         for (ReplayFrame& f : r.frames) f.clock_advance += 1;
       }},
  };
  for (const Case& c : cases) {
    Replay replay = Decoded();
    c.change(replay);
    const std::vector<std::uint8_t> bytes = EncodeReplay(replay);
    const ReplayCheck check = VerifyReplay(bytes);
    EXPECT_EQ(check.status, Status::kDiffers) << c.what << ": " << check.error;
    EXPECT_FALSE(check.error.empty()) << c.what;
  }
  // And the untouched one still is, after all of them.
  EXPECT_EQ(VerifyReplay(*file_).status, Status::kReproduced);
}

// Files that cannot be read at all.
TEST_F(RecordedLevel, ACutDamagedOrForeignFileIsUnreadable) {
  ASSERT_TRUE(file_);
  struct Case {
    const char* what;
    std::function<std::vector<std::uint8_t>()> bytes;
  };
  const std::vector<Case> cases = {
      {"empty", [] { return std::vector<std::uint8_t>{}; }},
      {"cut in half",
       [] {
         return std::vector<std::uint8_t>(file_->begin(), file_->begin() + file_->size() / 2);
       }},
      {"one byte short",
       [] { return std::vector<std::uint8_t>(file_->begin(), file_->end() - 1); }},
      {"one byte more",
       [] {
         auto b = *file_;
         b.push_back(0);
         return b;
       }},
      // In the middle of the compressed body: the last byte of a deflate
      // stream may end in padding bits that nothing reads.
      {"a byte of the body changed",
       [] {
         auto b = *file_;
         b[b.size() / 2] ^= 0x10;
         return b;
       }},
      {"another format version",
       [] {
         auto b = *file_;
         b[8] = kReplayFormatVersion + 1;
         return b;
       }},
      {"another game's file",
       [] {
         auto b = *file_;
         b[0] = 'X';
         return b;
       }},
      {"another version of the game",
       [] {
         Replay r = Decoded();
         r.game_version = "0.0.1";
         return EncodeReplay(r);
       }},
  };
  for (const Case& c : cases) {
    const ReplayCheck check = VerifyReplay(c.bytes());
    EXPECT_EQ(check.status, Status::kUnreadable) << c.what;
    EXPECT_FALSE(check.error.empty()) << c.what;
  }
}

TEST(ReplayFile, ValuesNoLevelCouldHaveAreRefused) {
  Replay r;
  r.game_version = GameVersion();
  r.pieces = 3, r.persons = 3, r.envy = 0;
  r.frames.resize(2);
  ASSERT_TRUE(DecodeReplay(EncodeReplay(r)).replay);
  const std::vector<std::pair<const char*, std::function<void(Replay&)>>> cases = {
      {"too many persons", [](Replay& x) { x.persons = 6; }},
      {"too few pieces", [](Replay& x) { x.pieces = 2; }},
      {"no frames", [](Replay& x) { x.frames.clear(); }},
      {"a key that does not exist",
       [](Replay& x) {
         platform::input::Event e;
         e.type = platform::input::Event::Type::Key;
         e.code = static_cast<int>(platform::input::Key::Count);
         x.frames[1].events.push_back(e);
       }},
      {"a pointer far off the screen",
       [](Replay& x) {
         platform::input::Event e;
         e.x = 1e9f;
         x.frames[1].events.push_back(e);
       }},
      {"more than four hours of game time",
       [](Replay& x) { x.frames[1].clock_advance = 5 * 3600 * 1000; }},
  };
  for (const auto& [what, change] : cases) {
    Replay bad = r;
    change(bad);
    const ReplayParse parsed = DecodeReplay(EncodeReplay(bad));
    EXPECT_FALSE(parsed.replay) << what;
    EXPECT_FALSE(parsed.error.empty()) << what;
  }
}

// A level late in a long session starts with the presses the game never
// took of the whole session (the autoplayer's 34th level held more than a
// thousand): they are read as they were written.
TEST(ReplayFile, ALongSessionsUntakenPressesAreRead) {
  Replay r;
  r.game_version = GameVersion();
  r.pieces = 3, r.persons = 3, r.envy = 0;
  r.frames.resize(2);
  for (int presses : {1001, 250000, 0x7fffffff}) {
    r.input.button_hits = {{1, presses}, {3, 2}};
    r.input.key_hits = {{static_cast<int>(platform::input::Key::Space), presses}};
    const ReplayParse parsed = DecodeReplay(EncodeReplay(r));
    ASSERT_TRUE(parsed.replay) << presses << ": " << parsed.error;
    EXPECT_EQ(parsed.replay->input.button_hits, r.input.button_hits);
    EXPECT_EQ(parsed.replay->input.key_hits, r.input.key_hits);
  }
}

}  // namespace
