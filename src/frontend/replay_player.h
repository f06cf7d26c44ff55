// Playing a replay again: verifying it (headless, no drawing, as fast as the
// machine allows) and watching it (frontend/replay_viewer.h).
//
// A replay is played from a clean game: the level is built from its set-up
// with its random numbers' start, its profile and its clock, the recorded
// input reaches the game frame by frame as it did, and every frame must run
// the fixed steps it ran when recorded. It is reproduced when the level's
// report comes in the step it came in, with the recorded total.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "game/replay_file.h"

struct ReplayCheck {
  enum class Status {
    kReproduced,  // played again to the same total at the same moment
    kDiffers,     // readable, but playing it again does not give its total
    kUnreadable,  // damaged, cut short, another format or game version
  };
  Status status = Status::kUnreadable;
  std::optional<int> recomputed;  // the total played again (none: no report came)
  int recorded = 0;               // the total the replay holds
  std::string error;              // why it is unreadable or differs
};

// Plays the replay's bytes again and compares. For the score service as for
// `brolm --verify`: it needs no display, no sound and no data folder (the
// game folder's pictures are read, for the sizes of what can be clicked),
// writes nothing, and leaves no state behind: it resets the whole game
// before and after (ResetGame), so it must not run beside a game in the same
// process. The game's state is process-wide: calls from several threads are
// served one at a time (a mutex inside). Leak-free; any number of calls.
ReplayCheck VerifyReplay(std::span<const std::uint8_t> bytes);
ReplayCheck VerifyReplay(const std::string& bytes);

// One replay played back frame by frame into the running game (which has a
// state manager and a step clock): the verifier and the viewer use it.
class T_ReplayPlayback {
 public:
  explicit T_ReplayPlayback(Replay replay);
  ~T_ReplayPlayback();

  // Sets the game as the level's start found it (profile, language,
  // tutorial, input, clock, random numbers), builds the level and plays the
  // rest of its first frame.
  void Start();
  // Before a recorded frame: the clock moves as it did. False when every
  // frame is played.
  bool BeginFrame();
  // After it ran (RunFrame): its steps are checked and its input applied.
  void EndFrame();
  // Plays the next frame whole, without drawing (BeginFrame, RunFrame,
  // EndFrame); false when every frame is played.
  bool PlayFrame();

  bool Finished() const { return next_ >= replay_.frames.size(); }
  std::size_t FramesPlayed() const { return next_; }
  const Replay& Recorded() const { return replay_; }
  // The report's total once it came.
  std::optional<int> Total() const { return total_; }
  // Where playing it again first went another way (empty while it did not).
  const std::string& Divergence() const { return divergence_; }
  // Reproduced so far, and, once Finished, to its end.
  bool Reproduced() const;

 private:
  void Diverge(const std::string& why);
  void ApplyInput(std::size_t frame);
  void OnReport(int total);

  Replay replay_;
  std::size_t next_ = 0;  // the frame to play next
  bool in_first_frame_ = false;
  int first_frame_steps_ = 0;
  std::optional<int> total_;
  std::size_t report_frame_ = 0;
  int report_step_ = 0;
  std::string divergence_;
};

// The replay of a file: status kUnreadable with the reason when it cannot be
// played; otherwise kReproduced with `replay` set.
struct ReplayLoad {
  std::optional<Replay> replay;
  std::string error;
};
ReplayLoad LoadReplay(std::span<const std::uint8_t> bytes);
