// Which profile is current: the rules at the start of the main menu, for a new
// player, for choosing a player and after deleting the current player.
#pragma once

#include <string>

// The default player's name, the same in every language.
inline constexpr const char* kNewPlayerName = "New Player";

// What could not be written when a player was made, chosen or deleted.
enum class SaveProblem {
  None,
  ProfileFile,  // the player's own file (written, or removed when deleting)
  Settings,     // start.ini: the active player and the language
};

// Run each time the main menu starts. The settings record is created on the
// first run and read again from "start.ini" on every run (a language taken in
// memory only, by closing the language window without a choice, is kept while
// the file has none); each run makes its language current. The
// profile list is created if missing, a fresh current profile is made and
// bound to the active player's file and loaded; when the active player has no
// readable file, "New Player" becomes the active player (created as a new
// file with a random stock when it does not exist yet).
// Returns true when no interface language has been chosen yet, i.e. the
// language window should open.
bool LoadSettingsAndActiveProfile();

// A new player named `name` becomes current and active, saved under a file
// number one above the highest in the folder. False, with nothing changed,
// when the name is empty or already taken (letter case counts), or when its
// file cannot be written (`problem`: ProfileFile; nothing is left behind).
// True with `problem` Settings when the player exists but the settings could
// not be saved to name it.
bool CreateProfileForName(const std::string& name, SaveProblem* problem = nullptr);

// The existing player `name` is loaded into the current profile (in place)
// and becomes the active player. False, with nothing changed, when no
// readable profile has that name.
// `problem`: Settings when the choice could not be written to the settings.
bool ChoosePlayer(const std::string& name, SaveProblem* problem = nullptr);

// ChoosePlayer, and when that player cannot be loaded any more (its file
// deleted or damaged by hand since the list was shown) "New Player" takes
// over as at start-up; the unreadable file itself is left alone. True when
// `name` was chosen.
bool ChoosePlayerOrFallBack(const std::string& name, SaveProblem* problem = nullptr);

// Deletes the current profile's file; "New Player" (created if needed)
// becomes the current and active player and the settings are saved. When the
// file cannot be removed nothing changes and the answer is false (`problem`:
// ProfileFile); `problem` Settings when "New Player" or the settings could not
// be written (then the settings name no player rather than a missing one).
bool DeleteCurrentProfile(SaveProblem* problem = nullptr);

// The end of the main loop: the current profile is written to its file.
bool SaveCurrentProfile();

// The menu's Quit button: the settings, then the current profile.
bool SaveSettingsAndProfile();

// Drops the settings record and the profile list and gives CurrentProfile
// its defaults again (tests).
void ResetProfileState();
