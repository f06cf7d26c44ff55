// Watching a replay in the window: the level plays exactly as it was played,
// the game's own pointer showing where the player pointed, with a bar in the
// bottom right-hand corner: the replay's time, Pause (Space), the speeds
// 1×, 4× and 16× (keys 1, 2 and 3) and Close (Escape). The person at the
// window steers the bar only: nothing they do reaches the level. Once the
// recording is over, the end-of-level screen goes on as it went, at the
// chosen speed, until Close.
//
// `brolm --replay FILE` watches a file (main.cpp); the end-of-level screen's
// Replay button watches the level just played, then goes on to the level
// selection.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/frame_driver.h"
#include "game/replay_file.h"
#include "platform/input.h"
#include "text/textbox.h"

class T_ReplayPlayback;

class T_ReplayViewer : public T_FrameDriver {
 public:
  // `on_end` runs once when watching ends (Close, Escape, the game's end).
  T_ReplayViewer(Replay replay, std::function<void()> on_end = {});
  ~T_ReplayViewer() override;
  // Without a person at the window (headless): no waiting in real time,
  // screenshots into `dir` (unless empty) of the replay playing, paused, and
  // its end, and then it closes by itself.
  void PhotographInto(const std::string& dir) {
    unattended_ = true;
    shots_dir_ = dir;
  }

  bool BeforeFrame() override;
  void OuterDriverTime(int ms) override;
  bool AfterDraw() override;
  int NextFrameMillis() override;
  void AtLoopEnd() override;
  const std::string& Error() const override { return error_; }

  // What the bar's controls do.
  void TogglePause() { paused_ = !paused_; }
  void SetSpeed(int speed) { speed_ = speed; }
  void Close() { closing_ = true; }
  bool Paused() const { return paused_; }
  int Speed() const { return speed_; }
  // The bar's time: game time shown so far and the recording's length.
  std::string TimeShown() const;
  const T_ReplayPlayback* Playback() const { return playback_.get(); }

 private:
  struct Control {
    float x, w;  // left edge and width on the bar
    std::function<void()> action;
    TextBoxPtr label;
  };
  void Begin();
  void OnEvent(const platform::input::Event& e);
  void Layout();
  void Photograph();
  // The watcher's time: the real clock, or the driven run's (OuterDriverTime).
  long long ScreenMicros() const;
  // The game time of the frame `ahead` frames after the next one to play,
  // and its share of the watcher's time at the chosen speed.
  int GameMillisAhead(std::size_t ahead) const;
  long long ScreenMicrosAhead(std::size_t ahead) const;
  // The next frame played without drawing, or begun for the loop to run and
  // draw.
  void PlayUndrawn();
  void BeginDrawn();

  Replay replay_;
  std::function<void()> on_end_;
  std::unique_ptr<T_ReplayPlayback> playback_;
  bool started_ = false, ended_ = false, closing_ = false, paused_ = false, begun_ = false;
  int speed_ = 1;
  long long real_due_ = 0;   // the watcher's time (µs) the last frame played was due at
  bool outer_time_ = false;  // the watcher's time is a driven run's
  long long outer_micros_ = 0;
  long long shown_ms_ = 0;  // game time played since the level's start
  float pointer_x_ = 0, pointer_y_ = 0;
  std::vector<Control> controls_;
  TextBoxPtr time_text_;
  std::string error_;
  bool unattended_ = false;
  std::string shots_dir_;
  long frame_ = 0;            // frames since the start
  long finished_frame_ = -1;  // the frame the recording ended at
};

// Installs the end-of-level screen's Replay button's action.
void InstallReplayWatching();
// The replay the player is watching from the end-of-level screen; nullptr
// while none is.
const T_ReplayViewer* ReplayWatched();
