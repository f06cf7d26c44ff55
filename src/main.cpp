// Brolm: the program's entry point. Reads the command line and runs the game.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/game_loop.h"
#include "app/scenes.h"
#include "app/startup.h"
#include "audio/sound.h"
#include "frontend/menu.h"
#include "game/gameplay.h"
#include "locale/languages.h"
#include "locale/locale.h"
#include "profile/active_profile.h"
#include "profile/profile.h"

namespace {

// The subsystems' parts of the start-up sequence and of the program's end.
void WireSubsystems() {
  StartupHooks hooks;
  hooks.language_table = LoadLanguageTable;
  hooks.locale = [] { LoadLocaleFile(); };
  hooks.sound = SoundStartUp;
  hooks.shutdown = SoundShutDown;
  SetStartupHooks(std::move(hooks));
  // The game opens on the main menu; level selection and gameplay hand over
  // to each other.
  InstallGameplay();
  SetFirstStateFactory([] { return T_GameState_Menu::createme(); });
  // The current profile is saved when the program ends.
  SetExitHook([] {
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
      "  --list-scenes   list the developer scenes\n"
      "  --help          this text\n");
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAllScenes();
  WireSubsystems();
  RunOptions options;
  options.shots_dir = "shots";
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
    } else if (arg == "--data") {
      options.data_dir = value("--data");
    } else if (arg == "--scene") {
      options.scene = value("--scene");
    } else if (arg == "--frames") {
      options.max_frames = std::atoi(value("--frames").c_str());
    } else if (arg == "--list-scenes") {
      for (const auto& line : SceneList()) std::printf("%s\n", line.c_str());
      return 0;
    } else {
      std::fprintf(stderr, "brolm: unknown option '%s' (see --help)\n", arg.c_str());
      return 2;
    }
  }
  return RunGame(options);
}
