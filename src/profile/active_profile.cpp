#include "profile/active_profile.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <set>

#include "locale/locale.h"
#include "platform/files.h"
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

// A fresh profile saved as a new file, with a random stock and its own mosaic
// picture. Null when its file could not be written: nothing of it is left in
// the folder, and the current profile is untouched.
ProfilePtr NewSavedProfile(const std::string& name) {
  auto p = std::make_shared<T_profile>();
  p->InitInventario();
  p->Player_Name = name;
  p->CreateMyFile(HighestForNewFile());
  p->Set_Profile(p->MyFile_name, p->Player_Name);
  p->RandomizeContentInventario();
  p->CreateAchievementBackground();
  if (!p->SaveMe()) {
    platform::DeleteFile(p->Str_AchBack);
    return nullptr;
  }
  return p;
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
// it does not exist, and saves the settings. When its file cannot be written
// the "New Player" record lives in memory only and the settings name nobody
// (a later start makes it again). False when anything could not be saved.
bool FallBackToNewPlayer() {
  T_INI& ini = Settings();
  bool saved = true;
  if (!LoadByName(*CurrentProfile, kNewPlayerName)) {
    if (auto p = NewSavedProfile(kNewPlayerName)) {
      CurrentProfile = p;
      LoadByName(*CurrentProfile, kNewPlayerName);  // as it reads back from its file
    } else {
      auto unsaved = T_profile::createme();
      unsaved->Player_Name = kNewPlayerName;
      unsaved->RandomizeContentInventario();
      saved = false;
    }
  }
  ini.ActivePlayerName = saved ? kNewPlayerName : "";
  return ini.Save_ini() && saved;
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
  // Until the player chooses, the game speaks the system's language, or the
  // catalogue's default when the system's is not in it.
  std::string language = ini.Language.empty() ? FirstStartLanguage() : ini.Language;
  SetCurrentLocale(language.empty() ? GetDefaultLocale() : language);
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

bool CreateProfileForName(const std::string& typed, SaveProblem* problem) {
  if (problem) *problem = SaveProblem::None;
  // The files keep one byte per character; the name is compared and kept as
  // it will read back, so a typed "Łukasz" cannot sit beside an existing "Aukasz".
  const std::string bytes = EncodeLowBytes(typed);
  const std::string name =
      DecodeLowBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  if (name.empty() || Profiles().PlayerExists(name)) return false;
  // The file first: the settings never name a player whose file is missing.
  ProfilePtr p = NewSavedProfile(name);
  if (!p) {
    if (problem) *problem = SaveProblem::ProfileFile;
    return false;
  }
  CurrentProfile = p;
  T_INI& ini = Settings();
  ini.ActivePlayerName = name;
  if (!ini.Save_ini() && problem) *problem = SaveProblem::Settings;
  return true;
}

bool ChoosePlayer(const std::string& name, SaveProblem* problem) {
  if (problem) *problem = SaveProblem::None;
  if (!LoadByName(*CurrentProfile, name)) return false;
  T_INI& ini = Settings();
  ini.ActivePlayerName = CurrentProfile->Player_Name;
  if (!ini.Save_ini() && problem) *problem = SaveProblem::Settings;
  return true;
}

bool ChoosePlayerOrFallBack(const std::string& name, SaveProblem* problem) {
  if (ChoosePlayer(name, problem)) return true;
  std::printf("player \"%s\" could not be loaded; \"%s\" takes over\n", name.c_str(),
              kNewPlayerName);
  if (!FallBackToNewPlayer() && problem) *problem = SaveProblem::Settings;
  return false;
}

bool DeleteCurrentProfile(SaveProblem* problem) {
  if (problem) *problem = SaveProblem::None;
  if (!CurrentProfile->DeleteMyFile()) {
    // The player stays, file and all, and stays the active one.
    if (problem) *problem = SaveProblem::ProfileFile;
    return false;
  }
  if (!FallBackToNewPlayer() && problem) *problem = SaveProblem::Settings;
  return true;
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
