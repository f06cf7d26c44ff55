// The game's own rules as the score service's replay verifier: a replay is
// played again in this process, headless, without drawing, sound or a data
// folder (the game folder's pictures are read for the sizes of what can be
// clicked). The game keeps its state in the process, so replays are played
// one at a time, whichever thread asks.
#pragma once

#include <string>

#include "game/replay_file.h"
#include "verification.h"

// Plays a replay file's bytes again: the total it gives and the category
// the player has after the level, which decides the table the game sends
// the total to.
ReplayVerdict PlayReplayAgain(const std::string& replay);

// A level's name (ReplayVerdict::level): the SHA-256, in hexadecimal, of what
// makes it that level. Every copy of a replay names the same level, and so
// does a copy changed only where it does not change what was played.
std::string LevelName(const Replay& replay);
