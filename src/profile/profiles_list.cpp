/*
 * Scans the data folder for "*.prf" files and keeps, for each readable one, the name and score
 * from ReadProfileHead plus the number parsed from its file stem. An unreadable one only adds its
 * number to Unreadable_FileNames. Each query method calls Read_ProfileNames first and then
 * searches the fresh results, so both vectors are replaced on every query. ShownPlayerName works
 * apart from the list and only formats a name for display.
 */
#include "profile/profiles_list.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "app/startup.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "profile/profile.h"

ProfilesListPtr CurrentProfilesList;

namespace {

// Only the name and score are read, but the whole file is loaded; a file far
// larger than any profile is not one of ours.
constexpr std::size_t kMaxScannedFileBytes = 1u << 20;

}  // namespace

std::shared_ptr<T_Profile_File> T_Profile_File::CreateMe(const std::string& name, int fileNumber,
                                                         int score) {
  auto f = std::make_shared<T_Profile_File>();
  f->Profile_Name = name;
  f->Profile_FileName = fileNumber;
  f->Profile_Score = score;
  return f;
}

ProfilesListPtr T_Profiles_List::createme() {
  CurrentProfilesList = std::make_shared<T_Profiles_List>();
  return CurrentProfilesList;
}

int ProfileStemNumber(const std::string& stem) {
  const char* first = stem.data();
  const char* last = stem.data() + stem.size();
  // from_chars refuses a leading '+', so one is skipped by hand, while '-' is left to from_chars.
  // "12abc" gives 12 because the stop position is ignored; "abc" and "99999999999" give 0.
  if (first != last && *first == '+') ++first;
  int value = 0;
  const auto [ptr, ec] = std::from_chars(first, last, value);
  (void)ptr;
  return ec == std::errc() ? value : 0;
}

void T_Profiles_List::Read_ProfileNames() {
  const auto entries = platform::ListFolder(DataFolder);
  if (!entries) platform::FatalError("failed to read current directory");
  List_Profile_Name.clear();
  Unreadable_FileNames.clear();
  for (const std::string& entry : *entries) {
    const std::size_t dot = entry.rfind('.');
    // Only the text after the last dot counts, so "a.prf.bak" and "a.PRF" are skipped.
    if (dot == std::string::npos || entry.compare(dot + 1, std::string::npos, "prf") != 0) {
      continue;
    }
    const auto bytes = platform::ReadFile(DataFolder + entry, kMaxScannedFileBytes);
    if (!bytes) {
      std::printf("skipping unreadable profile file %s\n", entry.c_str());
      Unreadable_FileNames.push_back(ProfileStemNumber(entry.substr(0, dot)));
      continue;
    }
    const ProfileFileHead head = ReadProfileHead(*bytes);
    List_Profile_Name.push_back(
        T_Profile_File::CreateMe(head.name, ProfileStemNumber(entry.substr(0, dot)), head.score));
  }
}

int T_Profiles_List::Get_FileName(const std::string& name) {
  Read_ProfileNames();
  for (const auto& f : List_Profile_Name) {
    if (f->Profile_Name == name) return f->Profile_FileName;
  }
  // 0 stands both for no match and for a match whose stem reads as 0.
  return 0;
}

std::uint8_t T_Profiles_List::PlayerExists(const std::string& name) {
  Read_ProfileNames();
  for (const auto& f : List_Profile_Name) {
    if (f->Profile_Name == name) return 1;
  }
  return 0;
}

int T_Profiles_List::Get_Bigger_Filename() {
  Read_ProfileNames();
  int biggest = 0;
  for (const auto& f : List_Profile_Name) biggest = std::max(biggest, f->Profile_FileName);
  // Readable 1.prf and 3.prf with an unreadable 7.prf give 7.
  for (int n : Unreadable_FileNames) biggest = std::max(biggest, n);
  return biggest;
}

std::string ShownPlayerName(const std::string& name) {
  std::string out;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < name.size();) {
    const auto lead = static_cast<unsigned char>(name[i]);
    std::size_t len = 1;
    if (lead >= 0xF0) {
      len = 4;
    } else if (lead >= 0xE0) {
      len = 3;
    } else if (lead >= 0xC0) {
      len = 2;
    }
    // A lead byte near the end is clamped to the bytes left, so a cut-off sequence never reads
    // past the string.
    len = std::min(len, name.size() - i);
    // Tested before the next character is added, so a name of exactly kShownNameChars characters
    // gets no "...". Thirty ASCII letters give 24 letters plus "...". A stray continuation byte
    // seen as a lead counts as one character.
    if (chars == kShownNameChars) {
      out += "...";
      break;
    }
    if (lead < 0x20 || lead == 0x7F) {
      out += '?';
    } else {
      out.append(name, i, len);
    }
    ++chars;
    i += len;
  }
  return out;
}
