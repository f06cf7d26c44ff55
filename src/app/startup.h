// Start-up: embedded files, locale, data folder, graphics, drawing defaults;
// and the switch between the 800 × 600 window and full screen.
#pragma once

#include <functional>
#include <string>

// The data folder, ending in '/'.
extern std::string DataFolder;

// Work other subsystems add to the start-up sequence, in its order; the
// program sets them before StartUp.
struct StartupHooks {
  std::function<void()> language_table;  // the language table and known languages
  std::function<void()> locale;          // the locale file
  std::function<void()> sound;           // sound player, music, audio device
  std::function<void()> shutdown;        // releases what the hooks made
};
void SetStartupHooks(StartupHooks hooks);

struct StartupOptions {
  bool headless = false;     // dummy video and audio drivers, software renderer
  std::string data_folder;   // empty: the default per-user folder
};

// Creates DataFolder when missing (with its parents); false when it cannot be
// created. Each outcome is traced to standard output.
bool PrepareDataFolder(const std::string& folder);

// Everything before the first frame. Returns false (after telling the player)
// when the game cannot run, e.g. no display.
bool StartUp(const StartupOptions& options);
void ShutDown();

// 1: full screen at the first monitor's size; 0: the 800 × 600 window.
void SetScreenMode(unsigned char fullscreen);
int StartupRefreshRate();
