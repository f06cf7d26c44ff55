// The frame loop and the program's run: start-up, the loop, the scripted
// mode, and the saves at the end.
#pragma once

#include <functional>
#include <string>

#include "app/state_manager.h"

struct RunOptions {
  bool headless = false;
  std::string script;      // input script (virtual clock)
  std::string shots_dir;   // where `shot NAME` writes NAME.png
  std::string data_dir;    // data folder for this run
  std::string scene;       // developer scene to start in
  int max_frames = 0;      // stop after this many frames (0: no limit)
};

// Runs the game; returns the process exit status.
int RunGame(const RunOptions& options);

// One frame of the loop: steps owed, draw, letterbox, present, clear.
void RunFrame();

// Creates the state the program opens on (the main menu); without one the
// program opens on a plain state that shows ObjectList.
void SetFirstStateFactory(std::function<GameStatePtr()> factory);

// Called once when the program ends normally, before the process exits
// (the profile is saved here once it exists).
void SetExitHook(std::function<void()> hook);
