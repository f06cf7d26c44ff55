// The frame loop and the program's run: start-up, the loop, the scripted
// mode, and the saves at the end.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/frame_driver.h"
#include "app/state_manager.h"
#include "core/hook.h"

struct RunOptions {
  bool headless = false;
  std::string script;     // input script (virtual clock)
  std::string shots_dir;  // where `shot NAME` writes NAME.png
  std::string data_dir;   // data folder for this run
  std::string scene;      // developer scene to start in
  int max_frames = 0;     // stop after this many frames (0: no limit)
  // Drives the frames on the virtual clock instead of a person (the
  // autoplayer); `script` makes a script runner the driver.
  std::shared_ptr<T_FrameDriver> driver;
  // With a script: draw one frame in `draw_every` (1: every frame; 0: only
  // the frames of screenshots). The autoplayer is given it by its maker.
  int draw_every = 1;
  // Start value of the random numbers; without one they start from the clock.
  std::optional<std::uint64_t> random_start;
};

// Runs the game; returns the process exit status.
int RunGame(const RunOptions& options);

// One frame of the loop: steps owed, draw, letterbox, present, clear. An
// undrawn frame runs the steps owed and reads the input events only.
void RunFrame(bool draw = true);

// The fixed steps begun so far in the current frame: during a step, its
// number in the frame (from 1); between frames, the steps the last one ran.
int StepsThisFrame();

// Called at the end of every frame, after its input was read (a replay's
// recorder closes the frame there).
extern Hook<void()> AfterEachFrame;

// Hands the frames to `driver` until its BeforeFrame says no more (a replay
// watched from inside the game): the frame loop then goes back to whatever
// drove it before, on the clock it used. Taken up at the next frame.
void DriveFramesFor(std::shared_ptr<T_FrameDriver> driver);
// Whether such a driver has the frames now.
bool FramesDrivenFor();

// Creates the state the program opens on (the main menu); without one the
// program opens on a plain state that shows ObjectList.
extern Hook<GameStatePtr()> FirstStateFactory;

// Called once when the program ends normally, before the process exits
// (the profile is saved here once it exists).
extern Hook<void()> ExitHook;
