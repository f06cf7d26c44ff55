/*
 * Records each level into a Replay held by one process-wide Recorder, and writes that replay out
 * when the level's report is made. InstallReplayRecording taps input events into the open frame
 * and makes CloseFrame run after each game-loop frame. ReplayLevelStarting opens a recording,
 * ReplaySeedLevel fixes its seed right before the level is built, and ReplayLevelEnded closes the
 * last frame, keeps the replay as the last one and writes it. ReplayLevelLeft drops an unfinished
 * recording; suspension stops new levels from being recorded, and StopReplayRecording stops all
 * recording.
 */
#include "game/replay_recorder.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <set>

#include "app/debug_log.h"
#include "app/fixed_step.h"
#include "app/game_loop.h"
#include "app/startup.h"
#include "core/random.h"
#include "locale/locale.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "profile/profile.h"

Hook<std::vector<std::string>()> ReplaysStillWaiting("replays: the ones whose score still waits");
Hook<int()> ReplayTutorialStep("replays: the tutorial's running step");
Hook<void(int total)> LevelReportMade("replays: a level's report is made");

namespace {

constexpr const char* kSuffix = ".replay";

// `on` means recording is installed; `recording` means a level is being recorded now. `replay` and
// `frame` hold that level so far and its open frame, while `last` and `last_file` keep the
// finished one until the next unsuspended start.
struct Recorder {
  bool on = false;
  bool suspended = false;
  bool replay_playing = false;
  std::optional<std::uint64_t> playback_seed;
  bool recording = false;
  int start_step = 0;  // the step of the first frame that built the level
  bool first_frame = true;
  Replay replay;
  ReplayFrame frame;
  std::unique_ptr<Replay> last;
  std::string last_file;
};

Recorder& R() {
  static Recorder r;
  return r;
}

void CloseFrame() {
  Recorder& r = R();
  if (!r.recording) return;
  const int steps = StepsThisFrame();
  // The frame that built the level had already run start_step steps before the level existed: with
  // 3 counted at the start and 5 at the frame's end, the first frame records 2.
  r.frame.steps = r.first_frame ? steps - r.start_step : steps;
  // The first frame's advance is not used, so it is stored as 0; later frames take the step
  // clock's dt, or 0 without one.
  r.frame.clock_advance = r.first_frame || !FixedStep ? 0 : FixedStep->dt;
  r.first_frame = false;
  // Moving the frame out and resetting it gives the event tap an empty frame for the next loop
  // frame.
  r.replay.frames.push_back(std::move(r.frame));
  r.frame = ReplayFrame{};
}

// "YYYYMMDD-HHMMSS-mmm" of the wall clock, in UTC.
std::string TimeStamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[96];
  // Fixed-width, zero-padded fields make the names sort by time as plain strings, which Prune
  // relies on.
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d-%03d", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                static_cast<int>(ms.count()));
  return text;
}

bool IsReplayName(const std::string& name) {
  // Only names longer than the suffix and ending in it count, so a bare ".replay" is not a replay.
  return name.size() > std::string(kSuffix).size() &&
         name.compare(name.size() - std::string(kSuffix).size(), std::string::npos, kSuffix) == 0;
}

// Removes the oldest replays beyond kReplaysKept; those still waiting stay
// and do not count.
void Prune(const std::string& folder) {
  const auto names = platform::ListFolder(folder);
  if (!names) return;
  std::set<std::string> waiting;
  if (ReplaysStillWaiting) {
    for (const std::string& n : ReplaysStillWaiting()) waiting.insert(n);
  }
  std::vector<std::string> replays;
  for (const std::string& n : *names) {
    if (IsReplayName(n) && waiting.count(n) == 0) replays.push_back(n);
  }
  // Sorting by name puts the oldest first: with 103 replays not waiting, the first 3 are removed.
  std::sort(replays.begin(), replays.end());
  if (replays.size() <= static_cast<std::size_t>(kReplaysKept)) return;
  const std::size_t extra = replays.size() - kReplaysKept;
  for (std::size_t i = 0; i < extra; ++i) {
    // A failed delete is only logged, and the remaining ones are still tried.
    if (!platform::DeleteFile(folder + replays[i])) {
      T_DebugLog::NewPrint("Replay could not be removed: " + replays[i]);
    }
  }
}

}  // namespace

std::string ReplayFolder() {
  return DataFolder + "replays/";
}

void InstallReplayRecording() {
  Recorder& r = R();
  r.on = true;
  // The tap sees every event but keeps it only while a level is recorded, in the frame CloseFrame
  // will close.
  platform::input::SetEventTap([](const platform::input::Event& e) {
    if (R().recording) R().frame.events.push_back(e);
  });
  AfterEachFrame = CloseFrame;
}

void StopReplayRecording() {
  Recorder& r = R();
  r.on = false;
  r.suspended = false;
  r.replay_playing = false;
  r.playback_seed.reset();
  r.recording = false;
  r.replay = Replay{};
  r.frame = ReplayFrame{};
  r.last.reset();
  r.last_file.clear();
  platform::input::SetEventTap(nullptr);
  AfterEachFrame = nullptr;
}

bool ReplayRecordingOn() {
  return R().on;
}

void ReplayLevelStarting(int pieces, int persons, int envy) {
  Recorder& r = R();
  // While suspended, the previous replay and its file name stay, so watching a replay in the game
  // leaves LastReplay and LastReplayFile as they were.
  if (r.suspended) return;
  r.last_file.clear();
  r.last.reset();
  // With recording off the last replay is still forgotten, so LastReplay and LastReplayFile never
  // describe an earlier level.
  if (!r.on) return;
  r.recording = true;
  r.first_frame = true;
  r.start_step = StepsThisFrame();
  r.frame = ReplayFrame{};
  Replay& p = r.replay;
  p = Replay{};
  p.game_version = GameVersion();
  p.language = TLocale::GetCurrentLocale();
  p.pieces = pieces;
  p.persons = persons;
  p.envy = envy;
  // ReplaySeedLevel, called right before the level is built, replaces this with the state the
  // level starts from.
  p.seed = RandomState();
  if (CurrentProfile) {
    // The online id submits scores as its player: it never goes into a replay.
    T_profile copy = *CurrentProfile;
    // Changed on a copy, so the running profile keeps its id.
    copy.str_Online_id = "0";
    p.profile = copy.ToFileBytes();
  }
  p.tutorial_step = ReplayTutorialStep ? ReplayTutorialStep() : -1;
  p.clock_start = platform::MilliSecs();
  p.owed_after_start = FixedStep ? FixedStep->execution_time - FixedStep->update_time : 0;
  p.input = platform::input::TakeSnapshot();
}

void ReplayLevelEnded(int total) {
  // Called before the recording check, so a replay played back, which is not recorded, still
  // learns that its level ended.
  if (LevelReportMade) LevelReportMade(total);
  Recorder& r = R();
  if (!r.recording) return;
  // The frame of the report ends at its step: its input comes after.
  r.frame.events.clear();
  CloseFrame();
  r.recording = false;
  r.replay.recorded_total = total;
  // The finished replay moves into last; resetting replay leaves no half-recorded level behind.
  r.last = std::make_unique<Replay>(std::move(r.replay));
  r.replay = Replay{};
  std::string error;
  r.last_file = WriteReplayFile(*r.last, error);
  // A replay is not worth a window: a write that fails is only logged, and
  // loses nothing else (the level's result is the profile's either way).
  if (r.last_file.empty()) T_DebugLog::NewPrint("Replay not written: " + error);
}

void ReplaySeedLevel() {
  Recorder& r = R();
  if (r.playback_seed) {
    SeedRnd(*r.playback_seed);
    // A playback seed serves one level only.
    r.playback_seed.reset();
  }
  // Read after any playback seed is applied, so the recorded seed is the state the level is built
  // from; this must follow ReplayLevelStarting, which resets the replay.
  if (r.recording) r.replay.seed = RandomState();
}

void SetPlaybackSeed(std::uint64_t seed) {
  R().playback_seed = seed;
}

void SuspendReplayRecording(bool suspended) {
  R().suspended = suspended;
}

void SetReplayPlaying(bool playing) {
  R().replay_playing = playing;
}

bool ReplayPlaying() {
  return R().replay_playing;
}

void ReplayLevelLeft() {
  Recorder& r = R();
  // The last finished replay and its file name are left as they were.
  r.recording = false;
  r.replay = Replay{};
  r.frame = ReplayFrame{};
}

std::string LastReplayFile() {
  return R().last_file;
}

const Replay* LastReplay() {
  return R().last.get();
}

std::string WriteReplayFile(const Replay& replay, std::string& error) {
  const std::string folder = ReplayFolder();
  if (!platform::IsDirectory(folder) && !platform::CreateFolder(folder)) {
    error = "the folder " + folder + " cannot be created";
    return "";
  }
  const std::vector<std::uint8_t> bytes = EncodeReplay(replay);
  // An empty encoding is treated as a failed compression.
  if (bytes.empty()) {
    error = "the replay could not be compressed";
    return "";
  }
  const std::string stamp = TimeStamp();
  std::string name = stamp + kSuffix;
  // A taken name gets a counter from 2, as "~02"; two-digit padding keeps "~09" sorting before
  // "~10".
  for (int n = 2; platform::FileExists(folder + name); ++n) {
    // '~' sorts after '.': a second replay of the same millisecond comes later.
    name = stamp + (n < 10 ? "~0" : "~") + std::to_string(n) + kSuffix;
  }
  // On failure, WriteFileSafely's error is passed back and nothing is pruned.
  if (!platform::WriteFileSafely(folder + name, bytes, &error)) return "";
  // Pruning after the write counts the new replay among the kept ones.
  Prune(folder);
  return name;
}
