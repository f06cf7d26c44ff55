// Start-up: embedded files, locale, data folder, graphics, drawing defaults;
// and the switch between the 800 × 600 window and full screen.
#pragma once

#include <string>

#include "core/hook.h"

// The data folder, ending in '/'.
extern std::string DataFolder;

// Why the game cannot start, once its texts are known.
enum class StartupFailure {
  kAlreadyRunning,  // another game holds the data folder (left untouched)
  kDataFolder,      // the data folder cannot be created
};

// Work other subsystems add to the start-up sequence, in its order; the
// program installs them before StartUp.
struct StartupHooks {
  static Hook<void()> language_table;  // the language table and known languages
  static Hook<bool()> locale;          // the locale file; false when it cannot be read
  static Hook<void()> sound;           // sound player, music, audio device
  static Hook<void()> shutdown;        // releases what the hooks made
  // Tells the player, in their language, why the game cannot start.
  static Hook<void(StartupFailure)> failed;
};

struct StartupOptions {
  bool headless = false;     // dummy video and audio drivers, software renderer
  std::string data_folder;   // empty: the default per-user folder
};

// Sets DataFolder; creates the folder when missing (with its parents),
// readable by its owner only (mode 0700); false when it cannot be created.
// Each outcome is traced to standard output.
bool PrepareDataFolder(const std::string& folder);
// Makes DataFolder readable by its owner only (mode 0700) when it is not.
void MakeDataFolderPrivate();

// Everything before the first frame. Returns false (after telling the player)
// when the game cannot run: no display, a data folder that cannot be
// created, texts that cannot be read, no window, or another game running
// with the same data folder. What it started is stopped again then.
bool StartUp(const StartupOptions& options);
void ShutDown();

// 1: full screen at the first monitor's size; 0: the 800 × 600 window.
void SetScreenMode(unsigned char fullscreen);
int StartupRefreshRate();
