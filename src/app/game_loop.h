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

// Creates the state the program opens on (the main menu); without one the
// program opens on a plain state that shows ObjectList.
extern Hook<GameStatePtr()> FirstStateFactory;

// Called once when the program ends normally, before the process exits
// (the profile is saved here once it exists).
extern Hook<void()> ExitHook;
