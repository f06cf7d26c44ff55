#include "game_verifier.h"

#include <cstdint>
#include <span>

#include "frontend/replay_player.h"
#include "game/replay_file.h"
#include "profile/profile.h"

namespace {

// The category the player of a replay has once the level's total is added
// to the score the replay's profile held: the game sends the total to that
// category's table.
std::string CategoryAfter(const std::string& replay, int total) {
  const ReplayParse parsed =
      DecodeReplay(std::span(reinterpret_cast<const std::uint8_t*>(replay.data()), replay.size()));
  if (!parsed.replay) return "";
  T_profile player;
  player.FromFileBytes(parsed.replay->profile);
  // As the game has it: the category of the score before the level (which a
  // score at the very top leaves as it was), then of the score after it.
  player.Calc_Categoria();
  player.Player_Score = SumaSaturada(player.Player_Score, total);
  player.Calc_Categoria();
  return player.Str_MyCategoria;
}

}  // namespace

ReplayVerdict PlayReplayAgain(const std::string& replay) {
  const ReplayCheck check = VerifyReplay(replay);
  ReplayVerdict v;
  v.error = check.error;
  switch (check.status) {
    case ReplayCheck::Status::kUnreadable:
      v.status = ReplayVerdict::Status::kUnreadable;
      return v;
    case ReplayCheck::Status::kDiffers:
      v.status = ReplayVerdict::Status::kDiffers;
      v.total = check.recomputed.value_or(0);
      if (check.recomputed) {
        v.error = "plays to " + std::to_string(*check.recomputed) + ", not to the " +
                  std::to_string(check.recorded) + " it holds";
      } else {
        v.error = "does not play to its end";
      }
      if (!check.error.empty()) v.error += " (" + check.error + ")";
      return v;
    case ReplayCheck::Status::kReproduced:
      break;
  }
  v.status = ReplayVerdict::Status::kReproduced;
  v.total = check.recomputed.value_or(check.recorded);
  v.category = CategoryAfter(replay, v.total);
  return v;
}
