// How a run of the game starts and ends: a failed start-up says what failed,
// and a fatal error ends the run through the same door as Escape.
#include "app/game_loop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/frame_driver.h"
#include "app/startup.h"
#include "app/state_manager.h"
#include "core/hook.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/message_box.h"

namespace fs = std::filesystem;

namespace {

// Runs a fixed number of frames on the virtual clock.
class FrameCounter : public T_FrameDriver {
 public:
  explicit FrameCounter(int frames) : frames_(frames) {}
  bool BeforeFrame() override { return frames_-- > 0; }
  int NextFrameMillis() override { return 17; }
  const std::string& Error() const override { return error_; }

 private:
  int frames_;
  std::string error_;
};

// What the end of a run looked like from inside.
struct Seen {
  int exit_hooks = 0;
  bool graphics_open_at_exit_hook = false;
  bool state_gone = false;
  bool graphics_open_when_state_went = false;
  std::vector<std::string> boxes;
  std::vector<StartupFailure> failures;
};
Seen seen;

// A screen that stops the game with a fatal error at its N-th step or draw
// (0: never), as a missing picture of the installation does.
class BrokenState : public T_GameState {
 public:
  BrokenState(int fatal_step, int fatal_draw) : fatal_step_(fatal_step), fatal_draw_(fatal_draw) {}
  ~BrokenState() override {
    seen.state_gone = true;
    seen.graphics_open_when_state_went = platform::gfx::IsOpen();
  }
  void Update_Me() override {
    if (++steps_ == fatal_step_) platform::FatalError("Unable to load the picture x.png");
  }
  void DrawMe() override {
    if (++draws_ == fatal_draw_) platform::FatalError("Unable to load the picture y.png");
  }

 private:
  int fatal_step_, fatal_draw_, steps_ = 0, draws_ = 0;
};

class GameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seen = Seen{};
    folder_ = fs::temp_directory_path() /
              ("brolm-loop-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    platform::SetMessageBoxSink(
        [](const std::string&, const std::string& text, bool) { seen.boxes.push_back(text); });
    UseLocale([] { return true; });
    ExitHook = [] {
      ++seen.exit_hooks;
      seen.graphics_open_at_exit_hook = platform::gfx::IsOpen();
    };
  }
  void TearDown() override {
    platform::UseRealClock();
    ResetHooks();
    platform::SetMessageBoxSink({});
    fs::remove_all(folder_);
  }
  // Start-up hooks with this locale step and a record of failures.
  static void UseLocale(std::function<bool()> locale) {
    StartupHooks::locale = std::move(locale);
    StartupHooks::failed = [](StartupFailure f) { seen.failures.push_back(f); };
  }
  int Run(int frames, const std::string& data_dir) {
    RunOptions run;
    run.headless = true;
    run.data_dir = data_dir;
    run.driver = std::make_shared<FrameCounter>(frames);
    return RunGame(run);
  }
  fs::path folder_;
};

TEST_F(GameLoopTest, AFatalErrorSavesWhatItCanAndClosesTheGraphicsLast) {
  struct Case {
    const char* what;
    int fatal_step, fatal_draw, status;
    const char* box;
  };
  for (const Case c : {Case{"first step", 1, 0, 1, "Unable to load the picture x.png"},
                       Case{"a later step", 40, 0, 1, "Unable to load the picture x.png"},
                       Case{"a draw", 0, 3, 1, "Unable to load the picture y.png"},
                       Case{"none: the run ends as usual", 0, 0, 0, nullptr}}) {
    SCOPED_TRACE(c.what);
    seen = Seen{};
    FirstStateFactory = [c] { return std::make_shared<BrokenState>(c.fatal_step, c.fatal_draw); };
    EXPECT_EQ(Run(100, folder_.string()), c.status);
    EXPECT_EQ(seen.exit_hooks, 1);  // the profile is saved on the way out
    EXPECT_TRUE(seen.graphics_open_at_exit_hook);
    EXPECT_TRUE(seen.state_gone);
    EXPECT_TRUE(seen.graphics_open_when_state_went);  // objects before graphics
    EXPECT_FALSE(platform::gfx::IsOpen());
    if (c.box) {
      ASSERT_EQ(seen.boxes.size(), 1u);
      EXPECT_EQ(seen.boxes[0], c.box);
    } else {
      EXPECT_TRUE(seen.boxes.empty());
    }
  }
}

TEST_F(GameLoopTest, AFailedStartUpSaysWhatFailedAndTouchesNothing) {
  // A data folder under a file cannot be created.
  fs::create_directories(folder_);
  std::fclose(std::fopen((folder_ / "file").c_str(), "w"));
  FirstStateFactory = [] { return std::make_shared<BrokenState>(0, 0); };
  EXPECT_EQ(Run(10, (folder_ / "file" / "data").string()), 1);
  EXPECT_EQ(seen.failures, std::vector<StartupFailure>{StartupFailure::kDataFolder});
  EXPECT_EQ(seen.exit_hooks, 0);
  EXPECT_FALSE(seen.state_gone);  // no screen was ever made
  EXPECT_FALSE(platform::gfx::IsOpen());

  // Texts that cannot be read: said in English, the folder left unwritten.
  seen = Seen{};
  UseLocale([] { return false; });
  EXPECT_EQ(Run(10, (folder_ / "texts").string()), 1);
  ASSERT_EQ(seen.boxes.size(), 1u);
  EXPECT_EQ(seen.boxes[0], "Brolm cannot start: its texts could not be read.");
  EXPECT_TRUE(fs::is_empty(folder_ / "texts"));
  EXPECT_EQ(seen.exit_hooks, 0);

  // A fatal error during start-up (a missing built-in file).
  seen = Seen{};
  UseLocale([]() -> bool { platform::FatalError("blf file 'example_01.xml' not found"); });
  EXPECT_EQ(Run(10, (folder_ / "fatal").string()), 1);
  ASSERT_EQ(seen.boxes.size(), 1u);
  EXPECT_EQ(seen.boxes[0], "blf file 'example_01.xml' not found");
  EXPECT_FALSE(platform::gfx::IsOpen());
}

// A replay watched inside a scripted run: another driver takes the frames
// for a while and sets the game's clock as it plays. The run's driver goes
// on beside it (it is asked before every frame, looks at every drawn frame
// after the other has drawn its part, and its frames are the other's
// time), and once the other is done the game has the run's clock again.
TEST_F(GameLoopTest, ARunsDriverGoesOnWhileAnotherDrivesFramesForAWhile) {
  std::vector<std::string> log;
  class Interim : public T_FrameDriver {
   public:
    explicit Interim(std::vector<std::string>& log) : log_(log) {}
    bool BeforeFrame() override {
      if (frames_ == 0) platform::SetVirtualClock(5);  // a replay's own clock
      return frames_++ < 20;
    }
    void OuterDriverTime(int ms) override { outer_ms.push_back(ms); }
    bool AfterDraw() override {
      log_.push_back("interim draws");
      return true;
    }
    int NextFrameMillis() override { return 3; }
    void AtLoopEnd() override { ++ends; }
    const std::string& Error() const override { return error_; }
    std::vector<int> outer_ms;
    int ends = 0;

   private:
    std::vector<std::string>& log_;
    int frames_ = 0;
    std::string error_;
  };
  class Outer : public T_FrameDriver {
   public:
    Outer(std::vector<std::string>& log, std::shared_ptr<Interim> interim)
        : log_(log), interim_(std::move(interim)) {}
    bool BeforeFrame() override {
      if (frame_ == 10) DriveFramesFor(interim_);
      // Outside the other's frames the game's clock is the run's own.
      if (!FramesDrivenFor() && platform::MilliSecs() != own_ms_) {
        clock_faults.push_back(frame_);
      }
      return frame_ < 60;
    }
    bool AfterDraw() override {
      log_.push_back("run looks");
      return true;
    }
    int NextFrameMillis() override {
      ++frame_;
      own_ms_ += 17;
      return 17;
    }
    const std::string& Error() const override { return error_; }
    std::vector<int> clock_faults;
    int frame_ = 0;

   private:
    std::vector<std::string>& log_;
    std::shared_ptr<Interim> interim_;
    int own_ms_ = 0;
    std::string error_;
  };
  auto interim = std::make_shared<Interim>(log);
  auto outer = std::make_shared<Outer>(log, interim);
  FirstStateFactory = [] { return std::make_shared<BrokenState>(0, 0); };
  RunOptions run;
  run.headless = true;
  run.data_dir = folder_.string();
  run.driver = outer;
  ASSERT_EQ(RunGame(run), 0);

  EXPECT_EQ(outer->frame_, 60);  // every frame, the other's included
  EXPECT_TRUE(outer->clock_faults.empty()) << "first at frame " << outer->clock_faults[0];
  EXPECT_EQ(interim->ends, 1);
  // The other's frames are paced by the run's: 0 before its first.
  ASSERT_EQ(interim->outer_ms.size(), 21u);
  EXPECT_EQ(interim->outer_ms[0], 0);
  for (std::size_t i = 1; i < interim->outer_ms.size(); ++i) EXPECT_EQ(interim->outer_ms[i], 17);
  // Each of its 20 drawn frames: its part first, then the run's look.
  // (DriveFramesFor at the run's frame 10 takes effect at its next frame.)
  std::vector<std::string> expected(11, "run looks");
  for (int i = 0; i < 20; ++i) {
    expected.push_back("interim draws");
    expected.push_back("run looks");
  }
  expected.resize(expected.size() + 29, "run looks");
  EXPECT_EQ(log, expected);
}

}  // namespace
