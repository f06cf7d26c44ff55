// The online highscores in the running game: one worker (highscore_service.h)
// made on first use with the connection settings of the data folder, the
// level's total bonus handed to it when a level ends, and the online ids it
// obtains stored in their profiles.
#pragma once

#include <string>
#include <vector>

#include "highscores/highscore_service.h"

// The game's worker, started on first use; its pending scores live in the
// data folder's "highscores-pending.txt", those beyond its bound in
// "highscores-archive.txt".
T_HighscoreService& Highscores();
// Whether the worker has been started.
bool HighscoresStarted();
// Stops the worker and forgets it (the game's end, and test resets), after
// storing the ids it obtained; within a second, whatever the server does.
void StopHighscores();
// Stops the worker without storing anything (test resets).
void ForgetHighscores();
// Called every step by the main menu and the highscores window, and before
// the game's end saves the profile: online ids the server gave are stored in
// their profiles (the current one in memory and in its file; another one in
// its file), and the worker's log lines go to the debug log. Does nothing
// while the worker has not been started.
void ApplyHighscoreResults();
// A finished level's total bonus, for the current profile, to the table of
// the category it now has, with the level's replay (LastReplayFile). The profile's online id goes
// with it when it has one; otherwise the worker asks for one first. A total of 0 is not sent.
void SubmitLevelTotal(int total);
// The names, in the data folder's replays/, of the replays of the scores
// still waiting to be sent (kept there until they are).
std::vector<std::string> WaitingReplays();
// The end of every level hands its total to SubmitLevelTotal, with its
// replay; the replays still waiting are kept; a script's `settle` waits for
// the worker.
void InstallHighscores();
// Starts the worker when scores from an earlier run wait in the data folder,
// so that they are sent without waiting for the next level.
void ResumePendingHighscores();
