#include "game_verifier.h"

#include <openssl/evp.h>

#include <cstdint>
#include <span>

#include "frontend/replay_player.h"
#include "game/replay_file.h"
#include "profile/profile.h"

namespace {

// The category the player of a replay has once the level's total is added
// to the score the replay's profile held: the game sends the total to that
// category's table.
std::string CategoryAfter(const Replay& replay, int total) {
  T_profile player;
  player.FromFileBytes(replay.profile);
  // As the game has it: the category of the score before the level (which a
  // score at the very top leaves as it was), then of the score after it.
  player.Calc_Categoria();
  player.Player_Score = SumaSaturada(player.Player_Score, total);
  player.Calc_Categoria();
  return player.Str_MyCategoria;
}

}  // namespace

std::string LevelName(const Replay& replay) {
  // What makes the level the one it is: the game's version, its size and
  // the random numbers' 64-bit start, which the game draws from the clock
  // at start-up and carries on from level to level, so no two levels
  // played share it (but levels started from the same number on purpose,
  // as the autoplayer's --random-start does: those are the same level).
  // What else a replay holds can be changed in a copy without changing its
  // total (the profile's name, the language, the file's compression), so
  // it is left out.
  std::string text = "brolm level\n" + replay.game_version + "\n" + std::to_string(replay.persons) +
                     " " + std::to_string(replay.pieces) + " " + std::to_string(replay.envy) +
                     "\n" + std::to_string(replay.seed);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) return "";
  static const char* hex = "0123456789abcdef";
  std::string name;
  for (unsigned int i = 0; i < length; ++i) {
    name += hex[digest[i] >> 4];
    name += hex[digest[i] & 15];
  }
  return name;
}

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
  const ReplayParse parsed =
      DecodeReplay(std::span(reinterpret_cast<const std::uint8_t*>(replay.data()), replay.size()));
  if (!parsed.replay) {
    v.status = ReplayVerdict::Status::kUnreadable;
    v.error = parsed.error;
    return v;
  }
  v.category = CategoryAfter(*parsed.replay, v.total);
  v.level = LevelName(*parsed.replay);
  if (v.level.empty()) {
    v.status = ReplayVerdict::Status::kUnreadable;
    v.error = "its level cannot be named";
  }
  return v;
}
