#include "app/game_loop.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/debug_log.h"
#include "app/fixed_step.h"
#include "app/scenes.h"
#include "app/script.h"
#include "app/startup.h"
#include "app/state_manager.h"
#include "core/projection.h"
#include "core/random.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/frame_pacer.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/message_box.h"

namespace gfx = platform::gfx;
namespace input = platform::input;

Hook<GameStatePtr()> FirstStateFactory("frame loop: the state the program opens on");
Hook<void()> ExitHook("frame loop: the program's end");

namespace {
// The driver of the running RunGame, which looks at each drawn frame.
T_FrameDriver* run_driver = nullptr;

int steps_this_frame = 0;
std::shared_ptr<T_FrameDriver> interim_driver;
// The interim driver that drives the frame being run (not one that was
// handed the frames during it, which takes them up at the next frame).
T_FrameDriver* frame_interim = nullptr;

// Thrown by a fatal error inside RunGame, caught there.
struct FatalStop {};

GameStatePtr CreateFirstState(const std::string& scene) {
  if (!scene.empty()) return CreateScene(scene);
  if (FirstStateFactory) return FirstStateFactory();
  return std::make_shared<T_GameState_Scene>();
}
}  // namespace

Hook<void()> AfterEachFrame("the frame loop: the end of every frame");

int StepsThisFrame() {
  return steps_this_frame;
}

void DriveFramesFor(std::shared_ptr<T_FrameDriver> driver) {
  interim_driver = std::move(driver);
}

bool FramesDrivenFor() {
  return interim_driver != nullptr;
}

void RunFrame(bool draw) {
  FixedStep->CalculateStep();
  steps_this_frame = 0;
  while (FixedStep->FrequencyNotReached() == 1) {
    ++steps_this_frame;
    StateManager->HandleEvents();
    StateManager->Update_Me();
    FixedStep->Update_execTime();
  }
  if (!draw) {
    // Nothing is drawn, but the frame still ends with Flip: it carries out
    // and forgets what was drawn during the steps (animation traces), which
    // would otherwise pile up frame after frame, and reads the input events.
    gfx::Flip();
    if (AfterEachFrame) AfterEachFrame();
    return;
  }
  FixedStep->GetTween();
  StateManager->DrawMe();
  ProjectionMatrix::DrawLetterbox();
  // A replay watched inside a driven run draws its bar first; the run's
  // driver then looks at the frame as the watcher sees it.
  if (frame_interim && !frame_interim->AfterDraw()) StateManager->Quit();
  if (run_driver && !run_driver->AfterDraw()) StateManager->Quit();
  gfx::Flip();
  gfx::Cls();
  if (AfterEachFrame) AfterEachFrame();
}

namespace {

// The frames, until the player or the driver ends the game; the driver's
// status.
int RunLoop(const RunOptions& options, T_FrameDriver* driver) {
  // On the real clock, frames are presented no faster than the display
  // refreshes; a driver runs the virtual clock as fast as the machine allows.
  std::optional<platform::FramePacer> pacer;
  if (!driver && platform::FramePacingWanted()) {
    pacer.emplace(StartupRefreshRate(), gfx::CurrentMode().vsync);
  }
  // A person's game reads the real clock once a frame: every step of a
  // frame sees the same time, as in a driven run, so that a replay of the
  // frames (their clock advances and their input) plays the level again
  // exactly.
  if (!driver) platform::UseVirtualClock(platform::RealMilliSecs());
  int frames = 0;
  // While a replay drives the frames inside a driven run: the run's own
  // clock, which goes on by the driver's frames, and the last one's share.
  bool outer_clock_kept = false;
  int outer_clock = 0, outer_frame_ms = 0;
  while (!input::KeyDown(input::Key::Escape) && !input::AppTerminate() &&
         StateManager->IsRunning()) {
    if (interim_driver) {
      // A replay watched from inside the game drives the frames for a while.
      // In a driven run the driver goes on beside it: its input reaches the
      // window (the replay's bar), it looks at the frames, and its frames are
      // the time the watcher sees.
      const std::shared_ptr<T_FrameDriver> interim = interim_driver;
      if (driver) {
        if (!outer_clock_kept) outer_clock = platform::MilliSecs();
        outer_clock_kept = true;
        interim->OuterDriverTime(outer_frame_ms);
      }
      if (interim->BeforeFrame()) {
        if (driver && !driver->BeforeFrame()) break;
        frame_interim = interim.get();
        RunFrame(interim->DrawThisFrame() || (driver && driver->DrawThisFrame()));
        frame_interim = nullptr;
        platform::AdvanceClock(interim->NextFrameMillis());
        if (driver) {
          outer_frame_ms = driver->NextFrameMillis();
          outer_clock += outer_frame_ms;
        }
        continue;
      }
      // The game's own clock again (the real one, or the driven run's)
      // before the game takes over from the replay.
      if (!driver) platform::SetVirtualClock(platform::RealMilliSecs());
      if (outer_clock_kept) platform::SetVirtualClock(outer_clock);
      outer_clock_kept = false;
      outer_frame_ms = 0;
      interim->AtLoopEnd();
      if (interim_driver == interim) interim_driver.reset();
      FixedStep->init();
      continue;
    }
    if (driver && !driver->BeforeFrame()) break;
    if (!driver) platform::SetVirtualClock(platform::RealMilliSecs());
    RunFrame(!driver || driver->DrawThisFrame());
    if (driver) platform::AdvanceClock(driver->NextFrameMillis());
    if (pacer) pacer->AfterPresent(gfx::FramePresented());
    if (options.max_frames > 0 && ++frames >= options.max_frames) break;
  }
  if (interim_driver) {
    if (outer_clock_kept) platform::SetVirtualClock(outer_clock);
    interim_driver->AtLoopEnd();
    interim_driver.reset();
  }
  if (!driver) {
    platform::UseRealClock();
    return 0;
  }
  driver->AtLoopEnd();
  if (driver->Error().empty()) return 0;
  std::fprintf(stderr, "brolm: %s\n", driver->Error().c_str());
  return driver->FailureStatus();
}

}  // namespace

int RunGame(const RunOptions& options) {
  std::shared_ptr<T_FrameDriver> driver = options.driver;
  if (!options.script.empty()) {
    if (driver) {
      std::fprintf(stderr, "brolm: a script cannot run together with another driver\n");
      return 2;
    }
    const auto bytes = platform::ReadFile(options.script, 1u << 20);
    if (!bytes) {
      std::fprintf(stderr, "brolm: cannot read the script %s\n", options.script.c_str());
      return 2;
    }
    ScriptParse parsed = ParseScript(std::string(bytes->begin(), bytes->end()));
    if (!parsed.error.empty()) {
      std::fprintf(stderr, "brolm: %s: %s\n", options.script.c_str(), parsed.error.c_str());
      return 2;
    }
    auto script = std::make_shared<ScriptRunner>(std::move(parsed.commands), options.shots_dir);
    // The frames drawn and presented since the script last looked: a screen
    // where nothing moves is not drawn again.
    RegisterScriptProbe("frames.drawn", [seen = gfx::FramesPresented()]() mutable {
      const unsigned long now = gfx::FramesPresented();
      const unsigned long drawn = now - seen;
      seen = now;
      return std::to_string(drawn);
    });
    script->SetDrawEvery(options.draw_every);
    driver = script;
  }
  if (driver) platform::UseVirtualClock(0);
  ResetScreenshotFaults();
  if (!options.scene.empty() && !HasScene(options.scene)) {
    std::fprintf(stderr, "brolm: no scene named '%s' (see --list-scenes)\n", options.scene.c_str());
    return 2;
  }

  StartupOptions startup;
  startup.headless = options.headless;
  startup.data_folder = options.data_dir;
  // A fatal error (a broken installation) ends the game through the same
  // door as Escape: what can be saved is saved, the objects go before the
  // graphics they draw with, and the status is 1.
  platform::SetFatalErrorHandler([] { throw FatalStop{}; });
  bool started = false;
  try {
    started = StartUp(startup);
  } catch (const FatalStop&) {
    ShutDown();
    return 1;
  }
  if (!started) {
    platform::SetFatalErrorHandler(nullptr);
    return 1;
  }
  SetScriptDataFolder(DataFolder);
  if (options.random_start) SeedRnd(*options.random_start);

  int status = 0;
  try {
    T_FixedStepAndTween::CreateMe();
    T_StateManager::CreateMe(FixedStep);
    StateManager->ChangeState(CreateFirstState(options.scene));
    FixedStep->init();
    run_driver = driver.get();
    status = RunLoop(options, driver.get());
  } catch (const FatalStop&) {
    status = 1;
  }
  // A fatal error from here on ends the process at once.
  platform::SetFatalErrorHandler(nullptr);
  run_driver = nullptr;
  frame_interim = nullptr;
  interim_driver.reset();
  if (ScreenshotFaults() > 0 && status == 0) {
    std::fprintf(stderr, "brolm: the screenshots show %d fault(s)\n", ScreenshotFaults());
    status = 4;
  }

  if (ExitHook) ExitHook();
  if (StateManager) {
    if (auto state = StateManager->GetActiveState()) state->Cleanup();
  }
  ResetFrameGlobals();
  T_DebugLog::SaveLog();
  ShutDown();
  return status;
}
