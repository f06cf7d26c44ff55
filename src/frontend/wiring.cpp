#include "frontend/wiring.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/frame_driver.h"
#include "app/game_loop.h"
#include "app/scenes.h"
#include "app/script.h"
#include "app/startup.h"
#include "audio/sound.h"
#include "frontend/menu.h"
#include "frontend/replay_viewer.h"
#include "frontend/script_probes.h"
#include "game/achievements.h"
#include "game/end_level.h"
#include "game/level_select.h"
#include "game/replay_recorder.h"
#include "guide/good_person_test.h"
#include "guide/tutorial.h"
#include "highscores/highscore_game.h"
#include "locale/languages.h"
#include "locale/locale.h"
#include "platform/message_box.h"
#include "profile/active_profile.h"
#include "profile/profile.h"
#include "profile/settings.h"
#include "ui/button.h"
#include "ui/text_fit.h"

namespace {

// The subsystems' parts of the start-up sequence and of the program's end.
void WireStartUp(const std::string& language) {
  StartupHooks::language_table = LoadLanguageTable;
  StartupHooks::locale = [language] {
    if (!LoadLocaleFile()) return false;
    if (language.empty()) return true;
    const auto known = TLocale::getLocales();
    if (std::find(known.begin(), known.end(), language) == known.end()) {
      std::string list;
      for (const auto& code : known) list += (list.empty() ? "" : ", ") + code;
      std::fprintf(stderr, "brolm: the game has no language '%s' (it has %s)\n", language.c_str(),
                   list.c_str());
      std::exit(2);
    }
    // As if the player had chosen it: a first start does not ask, and
    // scenes show their texts in it. Nothing is written for it.
    TLocale::SetCurrentLocale(language);
    SetSceneLanguage(language);
    if (!CurrentIni) T_INI::createme();
    CurrentIni->Language = language;
    return true;
  };
  StartupHooks::sound = SoundStartUp;
  StartupHooks::shutdown = SoundShutDown;
  StartupHooks::failed = [language](StartupFailure failure) {
    // In the player's language: the one of the run, else the one stored in
    // the settings file (read, never written here), else the desktop's, else
    // English.
    if (language.empty()) {
      T_INI ini;
      const auto known = TLocale::getLocales();
      const bool stored = failure == StartupFailure::kAlreadyRunning && ini.Read_ini() &&
                          std::find(known.begin(), known.end(), ini.Language) != known.end();
      const std::string desktop = FirstStartLanguage();
      TLocale::SetCurrentLocale(stored ? ini.Language : desktop.empty() ? "en" : desktop);
    }
    const std::string key =
        failure == StartupFailure::kAlreadyRunning ? "AlreadyRunning" : "DataFolderFailed";
    platform::ShowMessageBox(getText(key + "_Title"), getText(key) + "\n\n" + DataFolder, true);
  };
  // The current profile is saved when the program ends, with any online id
  // the highscore worker obtained before it stopped, and with the whole
  // result of a level whose end-of-level count was still running.
  ExitHook = [] {
    CompleteLevelResult();
    StopHighscores();
    if (CurrentProfile) SaveCurrentProfile();
  };
}

// What a script can do and state about the game.
void WireScripts(bool check_texts) {
  if (check_texts) ScreenshotCheck = FindMisplacedTexts;
  // click-label KEY: the label with the text of a locale key, or else the
  // label that reads KEY itself (a language's or a player's name).
  ScriptLabelFinder = [](const std::string& key) {
    const std::string text = getText(key);
    return FindButtonLabels(text == "@" + key ? key : text);
  };
  // expect WHAT VALUE, and the translation of expected values.
  RegisterGameScriptProbes();
}

}  // namespace

void WireMainMenu() {
  FirstStateFactory = [] { return T_GameState_Menu::createme(); };
  OpenMainMenu = [] { T_GameState_Menu::createme(); };
}

void WireGame(const GameWiring& wiring) {
  WireStartUp(wiring.language);
  // The game opens on the main menu, and the level selection's Back leads
  // to it again.
  WireMainMenu();
  // The key message hands the pointer over to an open cup window.
  InstallAchievements();
  // The level selection offers the good person test once.
  InstallGoodPersonTest();
  // A new player's first level asks whether to follow the tutorial.
  InstallTutorial();
  // A button's click, at the player's sound volume.
  ButtonClickSound = [] {
    if (SoundPlayer) SoundPlayer->PlaySfx("Boton");
  };
  // Each finished level's total goes to the online highscores.
  InstallHighscores();
  // Every level played is recorded, and its replay kept in the data folder;
  // the end-of-level screen's Replay button watches it.
  InstallReplayRecording();
  InstallReplayWatching();
  WireScripts(wiring.check_texts);
}
