#include "platform/frame_pacer.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace platform {

namespace {

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SleepFor(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace

FramePacer::FramePacer(int refresh_hz, bool vsync, Clock now, Sleep sleep)
    : now_(now ? std::move(now) : Clock(SteadySeconds)),
      sleep_(sleep ? std::move(sleep) : Sleep(SleepFor)),
      period_(1.0 / (refresh_hz > 0 ? refresh_hz : 60)) {
  if (!vsync) {
    pacing_ = true;
    decided_ = true;
  }
}

void FramePacer::AfterPresent(bool presented) {
  const double now = now_();
  if (last_ < 0) {
    last_ = now;
    return;
  }
  if (!decided_ && presented) {
    if (now - last_ < period_ / 2) ++fast_;
    last_ = now;
    if (++probed_ >= kProbeFrames) {
      decided_ = true;
      pacing_ = fast_ >= kFastNeeded;
    }
    return;
  }
  if (!pacing_ && presented) {
    last_ = now;  // the present waited for the display
    return;
  }
  const double next = last_ + period_;
  if (now < next) {
    sleep_(next - now);
    last_ = next;
  } else {
    // Late: keep the schedule when only a little behind, otherwise start it
    // again from now rather than rushing frames to catch up.
    last_ = now - next > period_ ? now : next;
  }
}

bool FramePacingWanted() {
  const char* v = std::getenv("BROLM_FRAME_PACING");
  return v == nullptr || std::strcmp(v, "0") != 0;
}

}  // namespace platform
