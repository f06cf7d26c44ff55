// Frame pacing: never present more frames than the display shows.
//
// With vertical synchronisation working, presenting a frame waits for the
// display and the loop runs at its refresh rate by itself. Some drivers and
// virtual displays (Xvfb, the dummy driver) ignore it, and the loop would then
// draw thousands of frames a second and keep a core busy for nothing. The
// pacer watches the first presents; when most of them come back much faster
// than the display's period, presenting does not wait, and from then on the
// pacer sleeps after each frame until the next period begins. Without
// synchronisation asked for, it paces from the first frame.
//
// The clock and the sleep are injectable so tests can drive it without time
// passing; the real ones are a monotonic clock and a thread sleep.
#pragma once

#include <functional>

namespace platform {

class FramePacer {
 public:
  using Clock = std::function<double()>;      // seconds, monotonic
  using Sleep = std::function<void(double)>;  // seconds

  // refresh_hz <= 0 means unknown (60 is used). `vsync`: whether presenting
  // was asked to wait for the display.
  FramePacer(int refresh_hz, bool vsync, Clock now = {}, Sleep sleep = {});

  // Called once after every frame. A frame that was not presented (nothing
  // on the screen changed) did not wait for the display either: the pacer
  // sleeps until the next period then, also where presenting waits.
  void AfterPresent(bool presented = true);

  // Whether the pacer sleeps (decided after the first presents with vsync).
  bool Pacing() const { return pacing_; }
  double PeriodSeconds() const { return period_; }

  // How many presents are watched before deciding, and how many of them must
  // come faster than half a period for the pacer to take over.
  static constexpr int kProbeFrames = 30;
  static constexpr int kFastNeeded = kProbeFrames / 2;

 private:
  Clock now_;
  Sleep sleep_;
  double period_;
  bool pacing_ = false;
  bool decided_ = false;
  int probed_ = 0;
  int fast_ = 0;
  double last_ = -1;  // end of the previous frame (or its planned start)
};

// The pacing the environment asks for: BROLM_FRAME_PACING=0 switches it off
// (to measure the loop without it), anything else leaves it on.
bool FramePacingWanted();

}  // namespace platform
