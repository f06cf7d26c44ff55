// Recording: every level played in the game's own runs (by a person, a script
// or the autoplayer) is recorded from its start, and when its end-of-level
// report is made the replay is written into the data folder's replays/ with
// the level's total.
//
// For the online highscores: LastReplayFile() names the replay of the level
// whose report was made last, the one whose total SendLevelTotal then
// receives (it is written before the total is handed over). Its path is
// ReplayFolder() + LastReplayFile(). The folder keeps the newest
// kReplaysKept replays and every replay ReplaysStillWaiting() names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/hook.h"
#include "game/replay_file.h"

inline constexpr int kReplaysKept = 100;

// Names (in replays/) of replays that must stay until their score is sent;
// installed by the online highscores.
extern Hook<std::vector<std::string>()> ReplaysStillWaiting;
// The tutorial's running step (from 0), or -1; installed by the tutorial.
extern Hook<int()> ReplayTutorialStep;

// Records every level from now on (the game's own runs call it at start-up).
void InstallReplayRecording();
// Records nothing more and forgets the level being recorded.
void StopReplayRecording();
bool ReplayRecordingOn();

// The level selection's Start is about to build a level of this size.
void ReplayLevelStarting(int pieces, int persons, int envy);
// The level is left before its end (Back): its recording is dropped.
void ReplayLevelLeft();
// The level's report is made with this total: the replay is complete.
void ReplayLevelEnded(int total);

// Called by the level, right before it is built: a recording takes the
// random numbers' start here; a playback (SetPlaybackSeed) starts them at the
// recorded one.
void ReplaySeedLevel();
// The start the next level built takes (a replay played back).
void SetPlaybackSeed(std::uint64_t seed);
// While suspended, levels are not recorded (a replay watched in the game).
void SuspendReplayRecording(bool suspended);
// Whether a replay plays (watched, or played again to check it). Its level's
// end then leaves the player's cups and face mosaic alone: that level was
// counted in the game that recorded it. StopReplayRecording ends it too.
void SetReplayPlaying(bool playing);
bool ReplayPlaying();
// Told of every level report made, recorded or not (a replay played back
// learns there that its level ended), with its total.
extern Hook<void(int total)> LevelReportMade;

// DataFolder + "replays/".
std::string ReplayFolder();
// The file name of the replay written for the last level whose report was
// made; empty when none was (not recorded, or the write failed).
std::string LastReplayFile();
// That level's replay, kept in memory even when it could not be written
// (nullptr when no level was recorded to its end).
const Replay* LastReplay();

// Writes `replay` into the folder under a new name that sorts after every
// earlier one, then removes the oldest beyond kReplaysKept (never one still
// waiting). The name, or empty with `error` set when it could not be written.
std::string WriteReplayFile(const Replay& replay, std::string& error);
