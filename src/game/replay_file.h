// A replay: everything needed to play a level again exactly as it was played,
// and its file format.
//
// A level is deterministic given its set-up, the random numbers' start, the
// player's profile, the clock and the input that reached it frame by frame;
// a replay holds all of these, from the level's start to the moment its
// end-of-level report was made, with the total that report gave.
//
// The file: "BRLMRPLY", a format version byte, the length of the compressed
// body, its length once inflated and the CRC-32 of the inflated body (each a
// LEB128 varint, the CRC four bytes little-endian), then the body, compressed
// with zlib. The body is varints throughout (signed values zigzagged), floats
// as their four bytes. A file of another format version, a cut or changed
// file, or one whose values no level could have (a key that does not exist, a
// level size outside the game's limits) is refused with a reason; reading it
// never reads outside the bytes, whatever they hold.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/input.h"

inline constexpr std::uint8_t kReplayFormatVersion = 1;

// The game's version, which every replay records: the rules of another
// version may differ, so its replays are not played as this one's.
const char* GameVersion();

// One frame of the game loop: the clock's advance read at its start, the
// fixed steps it ran, and the input events that reached the game at its end.
struct ReplayFrame {
  int clock_advance = 0;  // ms; the first frame's is not used
  int steps = 0;
  std::vector<platform::input::Event> events;
};

struct Replay {
  std::string game_version;
  std::string language;
  // The level's set-up, as the level selection's Start hands it over.
  int pieces = 0, persons = 0, envy = 0;
  // The random numbers' start at the level's start (the generator's state).
  std::uint64_t seed = 0;
  // The player's profile as the level started (profile file bytes, with the
  // online id left out).
  std::vector<std::uint8_t> profile;
  // The tutorial's step running when the level started (from 0), or -1.
  int tutorial_step = -1;
  // The clock at the level's start, and the milliseconds the step clock still
  // owed once the step that started the level was done.
  int clock_start = 0;
  int owed_after_start = 0;
  platform::input::Snapshot input;
  // The first frame is the rest of the frame that started the level; the
  // last is the one whose step made the report, with the steps run up to and
  // including it.
  std::vector<ReplayFrame> frames;
  int recorded_total = 0;

  // Milliseconds of game time the frames cover.
  long long GameMillis() const;
};

// The file bytes.
std::vector<std::uint8_t> EncodeReplay(const Replay& replay);

struct ReplayParse {
  std::optional<Replay> replay;
  std::string error;  // why it was refused (empty when read)
};
// Reads file bytes; never crashes, whatever they hold.
ReplayParse DecodeReplay(std::span<const std::uint8_t> bytes);
