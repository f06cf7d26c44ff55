/*
 * Loads a replay, plays it back into the running game frame by frame, and verifies it without a
 * display. LoadReplay decodes the bytes and refuses any other game version. Start sets the game to
 * the recorded level start, builds the level and runs the rest of its first frame. Each PlayFrame
 * then advances the virtual clock, runs a frame, checks its step count and applies that frame's
 * recorded input. The level's report reaches OnReport through LevelReportMade. VerifyReplay runs
 * all of this under a mutex, between two game resets.
 */
#include "frontend/replay_player.h"

#include <mutex>

#include "app/fixed_step.h"
#include "app/game_loop.h"
#include "app/scenes.h"
#include "app/startup.h"
#include "app/state_manager.h"
#include "frontend/game_reset.h"
#include "game/gameplay.h"
#include "game/replay_recorder.h"
#include "guide/tutorial.h"
#include "locale/locale.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "profile/profile.h"
#include "render/object.h"

namespace input = platform::input;

ReplayLoad LoadReplay(std::span<const std::uint8_t> bytes) {
  ReplayLoad out;
  ReplayParse parsed = DecodeReplay(bytes);
  if (!parsed.replay) {
    out.error = parsed.error;
    return out;
  }
  // The version strings must match exactly, and this is checked before anything is played.
  if (parsed.replay->game_version != GameVersion()) {
    out.error = "a replay of Brolm " + parsed.replay->game_version + ", not of this version (" +
                GameVersion() + ")";
    return out;
  }
  out.replay = std::move(parsed.replay);
  return out;
}

// ---- T_ReplayPlayback --------------------------------------------------------

T_ReplayPlayback::T_ReplayPlayback(Replay replay) : replay_(std::move(replay)) {}

T_ReplayPlayback::~T_ReplayPlayback() {
  // Clears the report hook set in Start, because its lambda captures this.
  LevelReportMade = nullptr;
}

void T_ReplayPlayback::Diverge(const std::string& why) {
  // Only the first divergence is kept; later calls leave it as it is.
  if (divergence_.empty()) divergence_ = why;
}

void T_ReplayPlayback::OnReport(int total) {
  // Only the first report counts.
  if (total_) return;
  total_ = total;
  // During Start the report belongs to frame 0, at the steps run so far. After Start it belongs to
  // frame next_, the frame being run, since next_ only grows in EndFrame.
  report_frame_ = in_first_frame_ ? 0 : next_;
  report_step_ = in_first_frame_ ? first_frame_steps_ : StepsThisFrame();
  // The report must come in the last frame's recorded step. For example, with 10 frames and
  // frames[9].steps equal to 3, it must come in frame 9 at step 3.
  const std::size_t last = replay_.frames.size() - 1;
  if (report_frame_ != last || report_step_ != replay_.frames[last].steps) {
    Diverge("the level ended at frame " + std::to_string(report_frame_) + ", step " +
            std::to_string(report_step_) + "; it was recorded to end at frame " +
            std::to_string(last) + ", step " + std::to_string(replay_.frames[last].steps));
  }
}

void T_ReplayPlayback::ApplyInput(std::size_t frame) {
  // Each event is applied in recorded order. The input applied after a frame runs is what the next
  // frame sees.
  for (const input::Event& e : replay_.frames[frame].events) input::Apply(e);
}

void T_ReplayPlayback::Start() {
  LevelReportMade = [this](int total) { OnReport(total); };
  platform::UseVirtualClock(replay_.clock_start);
  // The player as the level found them.
  auto profile = std::make_shared<T_profile>();
  profile->FromFileBytes(replay_.profile);
  CurrentProfile = profile;
  const auto known = TLocale::getLocales();
  for (const std::string& code : known) {
    // An unknown language leaves the current locale as it was.
    if (code == replay_.language) TLocale::SetCurrentLocale(code);
  }
  if (replay_.tutorial_step >= 0) ResumeTutorialAt(replay_.tutorial_step);
  // The level selection's Start: the selection's objects go, the level is
  // built in that step, and the step's walk goes on over the level's new
  // objects; the frame's remaining steps follow.
  ObjectList.Clear();
  input::RestoreSnapshot(replay_.input);
  SetPlaybackSeed(replay_.seed);
  FixedStep->T = replay_.clock_start;
  // The first frame's loop spends the time owed after the recorded Start, plus one update step.
  FixedStep->execution_time = replay_.owed_after_start + FixedStep->update_time;
  in_first_frame_ = true;
  first_frame_steps_ = 0;
  GameStatePtr level = CreateGamePlayState(replay_.pieces, replay_.persons, replay_.envy);
  StateManager->ChangeState(level);
  // Each object of the new level is stored and updated once, which finishes the step that built
  // the level.
  ObjectList.ForEach([](const ObjetoPtr& o) {
    o->StoreOldProperties();
    o->Update_Me();
  });
  input::DropWheelTurns();
  FixedStep->Update_execTime();
  // The loop also stops if the report came during the first frame.
  while (FixedStep->FrequencyNotReached() == 1 && !total_) {
    ++first_frame_steps_;
    StateManager->HandleEvents();
    StateManager->Update_Me();
    FixedStep->Update_execTime();
  }
  in_first_frame_ = false;
  // Not compared once the report came, because OnReport has already checked that position.
  if (!total_ && first_frame_steps_ != replay_.frames[0].steps) {
    Diverge("the first frame ran " + std::to_string(first_frame_steps_) + " steps; it ran " +
            std::to_string(replay_.frames[0].steps) + " when recorded");
  }
  ApplyInput(0);
  next_ = 1;
}

bool T_ReplayPlayback::BeginFrame() {
  if (Finished()) return false;
  // The virtual clock moves by the recorded amount, so the frame should run the same number of
  // fixed steps.
  platform::AdvanceClock(replay_.frames[next_].clock_advance);
  return true;
}

void T_ReplayPlayback::EndFrame() {
  if (Finished()) return;
  const ReplayFrame& f = replay_.frames[next_];
  // The report must have come by the end of the last frame.
  if (next_ + 1 == replay_.frames.size()) {
    if (!total_) Diverge("the level did not end where it ended when recorded");
  } else if (!total_ && StepsThisFrame() != f.steps) {
    Diverge("frame " + std::to_string(next_) + " ran " + std::to_string(StepsThisFrame()) +
            " steps; it ran " + std::to_string(f.steps) + " when recorded");
  }
  ApplyInput(next_);
  ++next_;
}

bool T_ReplayPlayback::PlayFrame() {
  if (!BeginFrame()) return false;
  RunFrame(false);
  EndFrame();
  return true;
}

bool T_ReplayPlayback::Reproduced() const {
  // While frames remain, it counts as reproduced if nothing has diverged. Once finished, it also
  // needs a report with the recorded total.
  return divergence_.empty() && (!Finished() || (total_ && *total_ == replay_.recorded_total));
}

// ---- VerifyReplay ------------------------------------------------------------

namespace {

std::mutex verify_mutex;

}  // namespace

ReplayCheck VerifyReplay(std::span<const std::uint8_t> bytes) {
  // The game's state is process-wide, so calls run one at a time.
  std::lock_guard<std::mutex> lock(verify_mutex);
  ReplayCheck check;
  ReplayLoad loaded = LoadReplay(bytes);
  if (!loaded.replay) {
    check.error = loaded.error;
    return check;
  }
  check.recorded = loaded.replay->recorded_total;
  // Nothing is written anywhere: no data folder while it plays.
  const std::string data_folder = DataFolder;
  // Cleared so that nothing is written while the replay plays, and restored at the end.
  DataFolder.clear();
  const bool was_virtual = platform::IsVirtualClock();
  ResetGame();
  platform::RegisterBuiltInFiles();
  // Locale keys load only once. English is set as the starting locale, and Start switches to the
  // replay's language.
  if (TLocale::Keys().empty()) LoadLocaleFile();
  TLocale::SetCurrentLocale("en");
  SetReplayPlaying(true);
  InstallTutorial();
  T_FixedStepAndTween::CreateMe();
  T_StateManager::CreateMe(FixedStep);
  StateManager->ChangeState(std::make_shared<T_GameState_Scene>());
  input::Reset();
  {
    // Scoped so that the playback's destructor clears the report hook before the game is reset.
    T_ReplayPlayback playback(std::move(*loaded.replay));
    playback.Start();
    // Stops at the first divergence or when every frame has been played.
    while (playback.Divergence().empty() && playback.PlayFrame()) {
    }
    check.recomputed = playback.Total();
    if (playback.Reproduced()) {
      check.status = ReplayCheck::Status::kReproduced;
    } else {
      check.status = ReplayCheck::Status::kDiffers;
      check.error = playback.Divergence().empty() ? "the level played again ends with another total"
                                                  : playback.Divergence();
    }
  }
  if (auto state = StateManager ? StateManager->GetActiveState() : nullptr) state->Cleanup();
  ResetGame();
  input::Reset();
  DataFolder = data_folder;
  // Goes back to the real clock only if it was real before, so a caller already on a virtual clock
  // stays on one.
  if (!was_virtual) platform::UseRealClock();
  return check;
}

ReplayCheck VerifyReplay(const std::string& bytes) {
  // Views the string's bytes as unsigned bytes, with no copy.
  return VerifyReplay(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}
