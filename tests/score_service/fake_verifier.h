// A stand-in for the game's replay verifier in the service's tests: a
// "replay" here is a line of text the verifier reads as what playing it
// would give, "<total> <category> [<level>]" (reproduced; the level is the
// replay's text when not named), "differs <total>" or anything else
// (unreadable). It counts the replays it was given.
#pragma once

#include <atomic>
#include <sstream>
#include <string>

#include "highscores/base64.h"
#include "verification.h"

inline std::string FakeReplay(int total, const std::string& category = "Novice",
                              const std::string& level = "") {
  return std::to_string(total) + " " + category + (level.empty() ? "" : " " + level);
}

inline std::string FakeReplay64(int total, const std::string& category = "Novice",
                                const std::string& level = "") {
  return EncodeBase64(FakeReplay(total, category, level));
}

struct FakeVerifier {
  std::atomic<int> played{0};

  ReplayVerifier Function() {
    return [this](const std::string& replay) {
      ++played;
      ReplayVerdict v;
      std::istringstream in(replay);
      std::string first;
      in >> first;
      if (first == "differs" && (in >> v.total)) {
        v.status = ReplayVerdict::Status::kDiffers;
        return v;
      }
      try {
        std::size_t used = 0;
        v.total = std::stoi(first, &used);
        if (used != first.size() || !(in >> v.category)) throw 0;
        v.status = ReplayVerdict::Status::kReproduced;
        // Its level: the one named after the category, or the replay itself.
        if (!(in >> v.level)) v.level = replay;
      } catch (...) {
        v = {};
        v.error = "not a replay";
      }
      return v;
    };
  }
};
