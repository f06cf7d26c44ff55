// The list of profiles found in the data folder. It is rebuilt on every
// query, so it always shows the folder as it is.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class T_Profile_File {
 public:
  std::string Profile_Name;  // item 1 of the profile file
  int Profile_FileName = 0;  // n of "n.prf"
  int Profile_Score = 0;     // item 2 of the profile file

  static std::shared_ptr<T_Profile_File> CreateMe(const std::string& name, int fileNumber,
                                                  int score);
};

class T_Profiles_List;
using ProfilesListPtr = std::shared_ptr<T_Profiles_List>;

// The one profile list; empty until the main menu first starts.
extern ProfilesListPtr CurrentProfilesList;

class T_Profiles_List {
 public:
  std::vector<std::shared_ptr<T_Profile_File>> List_Profile_Name;
  // File numbers of the "*.prf" entries the last scan could not read. They
  // are not players, but their numbers are taken: a new profile never gets
  // one, so a file the game cannot read is never overwritten.
  std::vector<int> Unreadable_FileNames;

  // A new empty list, made CurrentProfilesList.
  static ProfilesListPtr createme();

  // Rescans the data folder: every "*.prf" entry (exact, lower-case
  // extension) whose file can be read, in listing order. A folder that cannot
  // be listed ends the program with "failed to read current directory".
  void Read_ProfileNames();
  // Rescans; the file number of the first profile named exactly `name`, 0 if none.
  int Get_FileName(const std::string& name);
  // Rescans; 1 when a profile is named exactly `name`.
  std::uint8_t PlayerExists(const std::string& name);
  // Rescans; the largest file number, 0 if there are none. Files that could
  // not be read count too.
  int Get_Bigger_Filename();
};

// The number of a profile file name's stem, read as an integer: leading
// digits with an optional sign; anything else, or a number out of range, is 0.
int ProfileStemNumber(const std::string& stem);

// A player's name as the lists show it. Names typed in the game are short
// letters and spaces; a file edited by hand may hold anything, so control
// characters are shown as "?" and a name longer than kShownNameChars
// characters is cut, with "..." after it.
inline constexpr std::size_t kShownNameChars = 24;
std::string ShownPlayerName(const std::string& name);
