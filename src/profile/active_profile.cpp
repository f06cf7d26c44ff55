#include "profile/active_profile.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <set>

#include "locale/locale.h"
#include "profile/profile.h"
#include "profile/profiles_list.h"
#include "profile/settings.h"

namespace {

T_INI& Settings() {
  if (!CurrentIni) {
    T_INI::createme();
    CurrentIni->Read_ini();
  }
  return *CurrentIni;
}

T_Profiles_List& Profiles() {
  if (!CurrentProfilesList) T_Profiles_List::createme();
  return *CurrentProfilesList;
}

// The number for a new profile file: one above the highest in the folder, or
// the lowest free positive number when the highest is already the largest int.
int HighestForNewFile() {
  const int highest = Profiles().Get_Bigger_Filename();
  if (highest < std::numeric_limits<int>::max()) return highest;
  std::set<int> used;
  for (const auto& f : Profiles().List_Profile_Name) used.insert(f->Profile_FileName);
  for (int n : Profiles().Unreadable_FileNames) used.insert(n);
  int n = 1;
  while (used.count(n) != 0) ++n;
  return n - 1;
}

// A fresh current profile saved as a new file, with a random stock and its
// own mosaic picture.
void CreateAndSaveNewProfile(const std::string& name) {
  auto p = T_profile::createme();
  p->Player_Name = name;
  p->CreateMyFile(HighestForNewFile());
  p->Set_Profile(p->MyFile_name, p->Player_Name);
  p->RandomizeContentInventario();
  p->CreateAchievementBackground();
  p->SaveMe();
}

// Loads the player `name` into `p` in place. On failure `p` is untouched, so
// a record is never left bound to another player's file.
bool LoadByName(T_profile& p, const std::string& name) {
  if (!Profiles().PlayerExists(name)) return false;
  T_profile candidate = p;
  candidate.Set_Profile(std::to_string(Profiles().Get_FileName(name)), name);
  if (!candidate.LoadMe()) return false;
  p = candidate;
  return true;
}

// Makes "New Player" the current and active player, creating its file when
// it does not exist, and saves the settings.
void FallBackToNewPlayer() {
  T_INI& ini = Settings();
  if (!LoadByName(*CurrentProfile, kNewPlayerName)) {
    CreateAndSaveNewProfile(kNewPlayerName);
    LoadByName(*CurrentProfile, kNewPlayerName);
  }
  ini.ActivePlayerName = kNewPlayerName;
  ini.Save_ini();
}

}  // namespace

bool LoadSettingsAndActiveProfile() {
  // The file is read again at every start of the menu, so the menu always
  // shows what is stored. A language chosen is saved at once; only English
  // taken by closing the language window without a choice lives in memory
  // alone, and it stays for the rest of the run (otherwise the rebuilt menu
  // would open the language window again and again).
  if (!CurrentIni) T_INI::createme();
  T_INI& ini = *CurrentIni;
  const std::string language_in_memory = ini.Language;
  ini.Read_ini();
  if (ini.Language.empty()) ini.Language = language_in_memory;
  SetCurrentLocale(ini.Language);
  Profiles();
  T_profile::createme();
  if (!LoadByName(*CurrentProfile, ini.ActivePlayerName)) {
    // No readable file for the active player (first start, a deleted or
    // damaged file): "New Player" takes over. An existing "New Player" is
    // reused rather than made a second time.
    FallBackToNewPlayer();
  }
  return ini.Language.empty();
}

bool CreateProfileForName(const std::string& typed) {
  // The files keep one byte per character; the name is compared and kept as
  // it will read back, so a typed "Łukasz" cannot sit beside an existing "Aukasz".
  const std::string bytes = EncodeLowBytes(typed);
  const std::string name =
      DecodeLowBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  if (name.empty() || Profiles().PlayerExists(name)) return false;
  T_INI& ini = Settings();
  ini.ActivePlayerName = name;
  ini.Save_ini();
  CreateAndSaveNewProfile(name);
  return true;
}

bool ChoosePlayer(const std::string& name) {
  if (!LoadByName(*CurrentProfile, name)) return false;
  T_INI& ini = Settings();
  ini.ActivePlayerName = CurrentProfile->Player_Name;
  ini.Save_ini();
  return true;
}

bool ChoosePlayerOrFallBack(const std::string& name) {
  if (ChoosePlayer(name)) return true;
  std::printf("player \"%s\" could not be loaded; \"%s\" takes over\n", name.c_str(),
              kNewPlayerName);
  FallBackToNewPlayer();
  return false;
}

void DeleteCurrentProfile() {
  CurrentProfile->DeleteMyFile();
  FallBackToNewPlayer();
}

bool SaveCurrentProfile() {
  return CurrentProfile->SaveMe();
}

bool SaveSettingsAndProfile() {
  const bool ini_ok = Settings().Save_ini();
  const bool profile_ok = CurrentProfile->SaveMe();
  return ini_ok && profile_ok;
}

void ResetProfileState() {
  CurrentIni.reset();
  CurrentProfilesList.reset();
  ResetProfileGlobals();
}
