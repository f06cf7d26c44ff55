#include "app/startup.h"

#include <cstdio>

#include "app/debug_log.h"
#include "core/projection.h"
#include "core/random.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/graphics.h"
#include "platform/message_box.h"
#include "platform/system.h"

std::string DataFolder;

namespace gfx = platform::gfx;

Hook<void()> StartupHooks::language_table("start-up: the language table");
Hook<bool()> StartupHooks::locale("start-up: the locale file");
Hook<void()> StartupHooks::sound("start-up: sound and music");
Hook<void()> StartupHooks::shutdown("start-up: the release at the end");
Hook<void(StartupFailure)> StartupHooks::failed("start-up: the message of a failed start");

namespace {
int refresh_rate = 60;
bool headless_run = false;

bool OpenWindow(platform::RendererKind kind, bool fullscreen, int w, int h, std::string* error) {
  platform::GraphicsMode mode;
  mode.width = w;
  mode.height = h;
  mode.fullscreen = fullscreen;
  mode.refresh = refresh_rate;
  mode.renderer = kind;
  mode.vsync = !headless_run;
  return gfx::Open(mode, error);
}
}  // namespace

int StartupRefreshRate() {
  return refresh_rate;
}

bool PrepareDataFolder(const std::string& path) {
  const std::string folder = path.empty() || path.back() == '/' ? path : path + "/";
  DataFolder = folder;
  if (platform::IsDirectory(folder)) {
    std::printf("Data folder found: %s\n", folder.c_str());
    return true;
  }
  if (platform::CreateFolder(folder)) {
    std::printf("Data folder created: %s\n", folder.c_str());
    MakeDataFolderPrivate();
    return true;
  }
  std::printf("Data folder could not be created: %s\n", folder.c_str());
  return false;
}

void MakeDataFolderPrivate() {
  if (!platform::MakeFolderPrivate(DataFolder)) {
    std::printf("Data folder could not be made private: %s\n", DataFolder.c_str());
  }
}

bool StartUp(const StartupOptions& options) {
  headless_run = options.headless;
  if (options.headless) platform::UseHeadlessDrivers();
  platform::WritesPastTheSizeLimitFail();
  // 1. The files compiled into the executable.
  platform::RegisterBuiltInFiles();
  // 2. The language table.
  if (StartupHooks::language_table) StartupHooks::language_table();
  // 3. Render states and monitors (the monitors need the video system).
  std::string error;
  if (!gfx::InitVideo(&error)) {
    std::fprintf(stderr,
                 "Brolm cannot start: no display was found (%s).\n"
                 "Start it from a graphical session, or run it with --headless.\n",
                 error.c_str());
    return false;
  }
  ProjectionMatrix::Reset();
  EnumerateMonitors();
  // 4. The data folder, held by this game alone until it ends: two games
  // writing the same profiles and scores would lose each other's.
  const bool folder_ready = PrepareDataFolder(
      options.data_folder.empty() ? platform::DefaultDataFolder() : options.data_folder);
  const platform::FolderLock lock =
      folder_ready ? platform::LockFolder(DataFolder) : platform::FolderLock::kFailed;
  if (folder_ready && lock == platform::FolderLock::kFailed) {
    std::printf("Data folder could not be locked: %s\n", DataFolder.c_str());
  }
  // The profiles hold the online id that submits scores as their player:
  // the folder is its owner's alone, also one an older game made open.
  if (folder_ready && lock != platform::FolderLock::kHeldByOther) MakeDataFolderPrivate();
  // 5. The locale; without it no text could be shown, so the message is in
  // English.
  if (StartupHooks::locale && !StartupHooks::locale()) {
    platform::ShowMessageBox("Brolm", "Brolm cannot start: its texts could not be read.", true);
    gfx::ShutdownVideo();
    return false;
  }
  if (!folder_ready || lock == platform::FolderLock::kHeldByOther) {
    // Nothing can be kept without the folder; and another game running
    // with it must find it as it left it (nothing here has written to it).
    if (folder_ready) {
      std::printf("Brolm is already running with the data folder %s\n", DataFolder.c_str());
    }
    if (StartupHooks::failed) {
      StartupHooks::failed(folder_ready ? StartupFailure::kAlreadyRunning
                                        : StartupFailure::kDataFolder);
    }
    gfx::ShutdownVideo();
    return false;
  }
  // 6. – 9. The window, with the accelerated renderer first.
  refresh_rate = platform::DesktopRefreshRate();
  T_DebugLog::NewPrint("Graphic Drivers Initialization");
  bool opened = false;
  if (!options.headless) {
    opened = OpenWindow(platform::RendererKind::Accelerated, false, kLogicalWidth, kLogicalHeight,
                        &error);
    if (!opened) T_DebugLog::NewPrint("Accelerated renderer Not Initialized: Choosing software");
  }
  if (!opened) {
    opened =
        OpenWindow(platform::RendererKind::Software, false, kLogicalWidth, kLogicalHeight, &error);
    if (!opened) {
      T_DebugLog::NewPrint("Software renderer Not Initialized: Graphics unable to initialize");
      std::fprintf(stderr, "Brolm cannot start: no window could be opened (%s).\n", error.c_str());
      gfx::ShutdownVideo();
      return false;
    }
  }
  std::printf("Renderer: %s\n", gfx::RendererName().c_str());
  // 10. The window icon.
  if (auto icon = platform::Pixmap::LoadPng(platform::GameFolder() + "brolm-icon.png", false)) {
    gfx::SetWindowIcon(*icon);
  }
  // 11. – 12. Drawing defaults: the window is the logical screen (on a
  // high-density display the window has more pixels than logical units).
  ProjectionMatrix::ApplyLogicalScreen();
  gfx::SetBlend(platform::kBlendAlpha);
  gfx::SetMaskColor(0, 0, 0);
  gfx::SetClsColor(0, 0, 0);
  // 13. Random numbers from the clock.
  SeedRnd(platform::EntropyCounter());
  // 14.
  T_DebugLog::NewPrint("Projection Matrix initialization");
  // 15. Sound and music.
  if (StartupHooks::sound) StartupHooks::sound();
  gfx::ShowSystemCursor(true);
  return true;
}

void ShutDown() {
  if (StartupHooks::shutdown) StartupHooks::shutdown();
  gfx::ShutdownVideo();
  platform::ShutdownPlatform();
}

void SetScreenMode(unsigned char fullscreen) {
  if (!gfx::IsOpen()) return;
  const bool want_full = fullscreen != 0;
  if (want_full == gfx::IsFullscreen()) return;
  // The same window and renderer in the new mode, so every texture stays valid.
  platform::GraphicsMode mode = gfx::CurrentMode();
  mode.fullscreen = want_full;
  mode.width = want_full && DisplayWidth(0) > 0 ? DisplayWidth(0) : kLogicalWidth;
  mode.height = want_full && DisplayHeight(0) > 0 ? DisplayHeight(0) : kLogicalHeight;
  std::string error;
  if (!gfx::Open(mode, &error)) {
    std::printf("The screen mode could not be changed: %s\n", error.c_str());
    return;
  }
  ProjectionMatrix::ApplyLogicalScreen();
}
