// Frame pacing on a pretend clock: a loop whose presents return at once is
// held to the display's rate, one whose presents wait for the display is
// never slowed down, and a loop that falls behind does not rush to catch up.
#include "platform/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A loop of frames on a pretend clock: each frame costs `work` seconds (the
// drawing plus whatever presenting waits), then the pacer runs.
struct PretendLoop {
  double now = 100.0;
  std::vector<double> sleeps;
  std::vector<double> frame_ends;  // after the pacer: when the next frame starts

  platform::FramePacer Make(int hz, bool vsync) {
    return platform::FramePacer(
        hz, vsync, [this] { return now; },
        [this](double s) {
          sleeps.push_back(s);
          now += s;
        });
  }
  // `presented`: false for frames left out because nothing changed.
  void Run(platform::FramePacer& pacer, int frames, double work, bool presented = true) {
    for (int i = 0; i < frames; ++i) {
      now += work;
      pacer.AfterPresent(presented);
      frame_ends.push_back(now);
    }
  }
  // Frames per second over the last n frames.
  double Rate(int n) const {
    const auto& e = frame_ends;
    return n / (e.back() - e[e.size() - 1 - n]);
  }
};

TEST(FramePacer, PresentsThatDoNotWaitAreHeldToTheRefreshRate) {
  PretendLoop loop;
  auto pacer = loop.Make(60, true);
  loop.Run(pacer, platform::FramePacer::kProbeFrames + 1, 0.001);
  EXPECT_TRUE(pacer.Pacing());
  loop.Run(pacer, 120, 0.001);
  EXPECT_NEAR(loop.Rate(120), 60.0, 0.01);
}

TEST(FramePacer, PresentsThatWaitForTheDisplayAreNeverSlowedDown) {
  PretendLoop loop;
  auto pacer = loop.Make(60, true);
  loop.Run(pacer, 200, 1.0 / 60);
  EXPECT_FALSE(pacer.Pacing());
  EXPECT_TRUE(loop.sleeps.empty());
}

TEST(FramePacer, FramesLeftOutAsUnchangedAreHeldToTheRefreshRateToo) {
  // Where presenting waits for the display, a frame that is not presented
  // does not wait: the pacer holds it to the display's rate, and such frames
  // while it still watches the first presents do not count as fast ones.
  PretendLoop loop;
  auto pacer = loop.Make(60, true);
  loop.Run(pacer, 10, 0.0005, false);
  loop.Run(pacer, platform::FramePacer::kProbeFrames + 5, 1.0 / 60);
  EXPECT_FALSE(pacer.Pacing());
  loop.Run(pacer, 120, 0.0005, false);
  EXPECT_NEAR(loop.Rate(120), 60.0, 0.01);
  // Back to presented frames: no sleeping on top of the display's wait.
  const size_t slept = loop.sleeps.size();
  loop.Run(pacer, 60, 1.0 / 60);
  EXPECT_EQ(loop.sleeps.size(), slept);
}

TEST(FramePacer, WithoutSynchronisationItPacesFromTheFirstFrame) {
  PretendLoop loop;
  auto pacer = loop.Make(75, false);
  loop.Run(pacer, 10, 0.0005);
  EXPECT_TRUE(pacer.Pacing());
  EXPECT_EQ(loop.sleeps.size(), 9u);  // the first frame only starts the schedule
  EXPECT_NEAR(loop.Rate(9), 75.0, 0.01);
}

TEST(FramePacer, AnUnknownRefreshRateMeansSixty) {
  PretendLoop loop;
  auto pacer = loop.Make(0, false);
  EXPECT_DOUBLE_EQ(pacer.PeriodSeconds(), 1.0 / 60);
}

TEST(FramePacer, ASlowFrameDoesNotMakeTheNextOnesRush) {
  PretendLoop loop;
  auto pacer = loop.Make(60, false);
  loop.Run(pacer, 5, 0.001);
  loop.Run(pacer, 1, 0.2);  // a long hitch: twelve periods
  const size_t before = loop.sleeps.size();
  loop.Run(pacer, 3, 0.001);
  // Every frame after the hitch still waits for its period.
  ASSERT_EQ(loop.sleeps.size(), before + 3);
  for (size_t i = before; i < loop.sleeps.size(); ++i) {
    EXPECT_NEAR(loop.sleeps[i], 1.0 / 60 - 0.001, 1e-9);
  }
}

}  // namespace
