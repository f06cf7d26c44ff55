// Something that drives the frame loop instead of a person at the keyboard:
// it feeds input events before each frame, may look at the drawn frame, and
// says how far the virtual clock moves between frames. The scripted mode and
// the autoplayer are frame drivers; RunGame runs either. A driver that goes
// on while a replay is watched inside its run (the script) keeps its own time,
// the sum of its frames' milliseconds: the game's clock is then the replay's
// (the loop gives the game back its own clock when the replay is over).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/hook.h"

class T_FrameDriver {
 public:
  virtual ~T_FrameDriver() = default;
  // Before a frame: issues the input that is due. False ends the run.
  virtual bool BeforeFrame() = 0;
  // Whether this frame is drawn. Without drawing, the frame still runs its
  // fixed steps and reads the input events.
  virtual bool DrawThisFrame() { return true; }
  // After a drawn frame, before it is presented. False ends the run (the
  // driver's Error says why).
  virtual bool AfterDraw() { return true; }
  // Milliseconds the virtual clock moves after the frame.
  virtual int NextFrameMillis() = 0;
  // The frame loop has ended (the game quit, or the driver stopped it).
  virtual void AtLoopEnd() {}
  // Why the run failed; empty when it did not.
  virtual const std::string& Error() const = 0;
  // The process exit status when Error is not empty.
  virtual int FailureStatus() const { return 1; }
  // For a driver that takes the frames for a while inside a driven run
  // (DriveFramesFor while a script or the autoplayer drives): the time that
  // passes for whoever watches is then the outer driver's, not the real
  // clock's. Called before each of its frames with the milliseconds the
  // outer driver's last frame took (0 before the first); never called in a
  // person's game.
  virtual void OuterDriverTime(int ms) { (void)ms; }
};

// 60 frames a second on the virtual clock: 16 or 17 ms, summing to exactly
// 1000 every 60 frames. `frame` counts the frames so far.
inline int SixtyHertzFrameMillis(long& frame) {
  const long f = frame++;
  return static_cast<int>((f + 1) * 1000 / 60 - f * 1000 / 60);
}

// Whether a driver that draws one frame in `every` draws frame number `frame`
// (counted from 0): 1 draws every frame, 3 the first of every three, 0 none
// (a driver still draws the frames of its screenshots).
inline bool DrawnFrame(int every, long frame) {
  return every > 0 && frame % every == 0;
}

// Writes what the player sees of the logical screen, 800 × 600, as
// DIR/NAME.png (the folder is created when missing) and prints its path.
// Called after a frame is drawn, before it is presented. False, with `error`
// set, when the picture cannot be written.
bool SaveScreenshot(const std::string& dir, const std::string& name, std::string& error);

// A look at the screen taken with every screenshot (--check-texts): each line
// it returns is printed on standard error as a fault of that screenshot, and
// RunGame then ends with status 4. No check is made when none is set.
extern Hook<std::vector<std::string>()> ScreenshotCheck;
// Faults found since the run started.
int ScreenshotFaults();
void ResetScreenshotFaults();
