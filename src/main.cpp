// Brolm: the program's entry point. Reads the command line and runs the game.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/frame_driver.h"
#include "app/game_loop.h"
#include "app/scenes.h"
#include "app/script.h"
#include "app/startup.h"
#include "audio/sound.h"
#include "frontend/autoplay.h"
#include "frontend/menu.h"
#include "frontend/options_window.h"
#include "frontend/script_probes.h"
#include "game/gameplay.h"
#include "guide/good_person_test.h"
#include "guide/tutorial.h"
#include "highscores/highscore_game.h"
#include "locale/languages.h"
#include "locale/locale.h"
#include "profile/achievements.h"
#include "profile/active_profile.h"
#include "profile/profile.h"
#include "profile/settings.h"
#include "ui/text_fit.h"

namespace {

// The subsystems' parts of the start-up sequence and of the program's end.
// `language`: the language of a scripted run or a scene (--language); empty
// for the player's own.
void WireSubsystems(const std::string& language) {
  StartupHooks hooks;
  hooks.language_table = LoadLanguageTable;
  hooks.locale = [language] {
    LoadLocaleFile();
    if (language.empty()) return;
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
  };
  hooks.sound = SoundStartUp;
  hooks.shutdown = SoundShutDown;
  SetStartupHooks(std::move(hooks));
  // The game opens on the main menu; level selection and gameplay hand over
  // to each other.
  InstallGameplay();
  // Won cups open the choice of the next one; each level's faces go into
  // the player's mosaic.
  InstallAchievements();
  // The level selection offers the good person test once.
  InstallGoodPersonTest();
  // A new player's first level asks whether to follow the tutorial.
  InstallTutorial();
  SetFirstStateFactory([] { return T_GameState_Menu::createme(); });
  // The menu's Options button and the first start's language question.
  InstallOptionsWindows();
  // The options window's button starts (or resumes) the good person test.
  SetGoodPersonTestStarter(StartGoodPersonTest);
  // Each finished level's total goes to the online highscores.
  InstallHighscores();
  // The current profile is saved when the program ends, with any online id
  // the highscore worker obtained before it stopped.
  SetExitHook([] {
    StopHighscores();
    if (CurrentProfile) SaveCurrentProfile();
  });
}

void PrintHelp() {
  std::printf(
      "Usage: brolm [options]\n"
      "\n"
      "  --headless      run without a display or sound card (SDL's dummy drivers,\n"
      "                  software renderer)\n"
      "  --script FILE   drive the game from FILE on a virtual clock; commands, one a line:\n"
      "                    move X Y | press | release | click X Y | key NAME |\n"
      "                    type TEXT | wait MS | shot NAME | # comment\n"
      "                  exits 0 when the script ends, 2 with the line number on a bad line\n"
      "  --shots DIR     folder where 'shot NAME' writes NAME.png (default: shots)\n"
      "  --data DIR      data folder for this run (same as BROLM_DATA_DIR)\n"
      "  --scene NAME    start in a developer scene instead of the game\n"
      "  --frames N      stop after N frames\n"
      "  --autoplay N    a player program plays N levels from the main menu with the mouse,\n"
      "                  then quits; on a virtual clock, as fast as the machine allows.\n"
      "                  Prints one line per level (persons, pieces, envy, turns, total\n"
      "                  bonus, new score, game time); exits 0 when all N were played,\n"
      "                  3 when the game stopped progressing (watchdog) or ended early\n"
      "  --setup LIST    with --autoplay: level sizes persons:pieces:envy, comma-separated,\n"
      "                  used in turn (e.g. 3:3:0,4:6:1); sizes above the profile's limits\n"
      "                  spend its keys, or are lowered with a warning. Default: sizes vary\n"
      "                  within the profile's limits\n"
      "  --language CODE the language of the run: with --autoplay, the one it picks when a\n"
      "                  first start asks (default: en); with --script or --scene, the\n"
      "                  run's language where no language is stored yet, so that a first\n"
      "                  start does not ask, and the language of the scene's texts\n"
      "  --check-texts   with --script or --autoplay: at every screenshot, report each text\n"
      "                  that runs out of its button, window or picture, off the screen\n"
      "                  or into another text; the run then exits 4\n"
      "  --good-person-test  with --autoplay: accept the good person test when it is\n"
      "                  offered and take it to its end (default: decline it)\n"
      "  --tutorial      with --autoplay: accept the tutorial when a level asks and follow\n"
      "                  it to its end, with a screenshot of every step when --shots is\n"
      "                  given (default: decline it)\n"
      "  --no-draw       with --script or --autoplay: draw only the frames of screenshots\n"
      "                  (--autoplay with --shots writes them at milestones)\n"
      "  --random-start N  start value of the game's random numbers (default with\n"
      "                  --autoplay: 1, so that runs repeat; otherwise from the clock)\n"
      "  --list-scenes   list the developer scenes\n"
      "  --help          this text\n");
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAllScenes();
  RunOptions options;
  options.shots_dir = "shots";
  bool shots_given = false;
  int autoplay_levels = -1;
  std::string setups;
  std::string language;
  bool good_person_test = false;
  bool check_texts = false;
  bool tutorial = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* what) -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "brolm: %s needs a value\n", what);
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      PrintHelp();
      return 0;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--script") {
      options.script = value("--script");
    } else if (arg == "--shots") {
      options.shots_dir = value("--shots");
      shots_given = true;
    } else if (arg == "--data") {
      options.data_dir = value("--data");
    } else if (arg == "--scene") {
      options.scene = value("--scene");
    } else if (arg == "--frames") {
      options.max_frames = std::atoi(value("--frames").c_str());
    } else if (arg == "--autoplay") {
      const std::string n = value("--autoplay");
      char* end = nullptr;
      const long levels = std::strtol(n.c_str(), &end, 10);
      if (n.empty() || *end != '\0' || levels < 0 || levels > 100000) {
        std::fprintf(stderr, "brolm: --autoplay needs a number of levels, not '%s'\n", n.c_str());
        return 2;
      }
      autoplay_levels = static_cast<int>(levels);
    } else if (arg == "--setup") {
      setups = value("--setup");
    } else if (arg == "--language") {
      language = value("--language");
    } else if (arg == "--check-texts") {
      check_texts = true;
    } else if (arg == "--good-person-test") {
      good_person_test = true;
    } else if (arg == "--tutorial") {
      tutorial = true;
    } else if (arg == "--no-draw") {
      options.no_draw = true;
    } else if (arg == "--random-start") {
      const std::string n = value("--random-start");
      char* end = nullptr;
      const unsigned long long start = std::strtoull(n.c_str(), &end, 10);
      if (n.empty() || *end != '\0' || n[0] == '-') {
        std::fprintf(stderr, "brolm: --random-start needs a whole number, not '%s'\n", n.c_str());
        return 2;
      }
      options.random_start = start;
    } else if (arg == "--list-scenes") {
      for (const auto& line : SceneList()) std::printf("%s\n", line.c_str());
      return 0;
    } else {
      std::fprintf(stderr, "brolm: unknown option '%s' (see --help)\n", arg.c_str());
      return 2;
    }
  }
  if (autoplay_levels < 0 && !setups.empty()) {
    std::fprintf(stderr, "brolm: --setup goes with --autoplay\n");
    return 2;
  }
  if (autoplay_levels < 0 && options.script.empty() && options.scene.empty() && !language.empty()) {
    std::fprintf(stderr, "brolm: --language goes with --autoplay, --script or --scene\n");
    return 2;
  }
  if (check_texts && autoplay_levels < 0 && options.script.empty()) {
    std::fprintf(stderr, "brolm: --check-texts goes with --script or --autoplay\n");
    return 2;
  }
  // The autoplayer answers the language question itself.
  WireSubsystems(autoplay_levels < 0 ? language : "");
  if (check_texts) SetScreenshotCheck(FindMisplacedTexts);
  // click-label KEY: the label with the text of a locale key, or else the
  // label that reads KEY itself (a language's or a player's name).
  SetLabelFinder([](const std::string& key) {
    const std::string text = getText(key);
    return FindButtonLabels(text == "@" + key ? key : text);
  });
  // expect WHAT VALUE: what a script can state about the game.
  RegisterGameScriptProbes();
  if (good_person_test && autoplay_levels < 0) {
    std::fprintf(stderr, "brolm: --good-person-test goes with --autoplay\n");
    return 2;
  }
  if (tutorial && autoplay_levels < 0) {
    std::fprintf(stderr, "brolm: --tutorial goes with --autoplay\n");
    return 2;
  }
  if (options.no_draw && autoplay_levels < 0 && options.script.empty()) {
    std::fprintf(stderr, "brolm: --no-draw goes with --script or --autoplay\n");
    return 2;
  }
  if (autoplay_levels >= 0) {
    if (!options.script.empty()) {
      std::fprintf(stderr, "brolm: --autoplay and --script cannot run together\n");
      return 2;
    }
    AutoplayOptions autoplay;
    autoplay.levels = autoplay_levels;
    if (!setups.empty()) {
      std::string error;
      auto parsed = ParseAutoSetups(setups, error);
      if (!parsed) {
        std::fprintf(stderr, "brolm: --setup: %s\n", error.c_str());
        return 2;
      }
      autoplay.setups = std::move(*parsed);
    }
    autoplay.good_person_test = good_person_test;
    autoplay.tutorial = tutorial;
    if (shots_given) autoplay.shots_dir = options.shots_dir;
    if (!language.empty()) autoplay.language = language;
    if (!options.random_start) options.random_start = 1;
    autoplay.start_value = *options.random_start;
    auto player = std::make_shared<T_AutoPlayer>(std::move(autoplay));
    player->SetDrawEveryFrame(!options.no_draw);
    options.driver = player;
  }
  return RunGame(options);
}
