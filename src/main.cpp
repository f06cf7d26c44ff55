// Brolm: the program's entry point. Reads the command line and runs the game.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "app/frame_driver.h"
#include "app/game_loop.h"
#include "app/scenes.h"
#include "frontend/autoplay.h"
#include "frontend/replay_player.h"
#include "frontend/replay_viewer.h"
#include "frontend/wiring.h"
#include "game/end_level.h"
#include "game/replay_recorder.h"
#include "platform/files.h"

namespace {

// The help text. The manual page brolm(6) is made from it (help2man, at
// build time), so the two always say the same: keep its layout, with option
// descriptions starting at column 25 and headings ending in a colon.
void PrintHelp() {
  // A single printf call whose format is the adjacent string literals joined into one, with no
  // arguments after it, so a literal percent sign in this text would have to be written as %% or
  // it would be read as a conversion.
  std::printf(
      "Usage: brolm [OPTION]...\n"
      "Brolm is a casual puzzle and management game. Buy invention pieces at the\n"
      "market, put them into an invention and press Build to make a group of persons\n"
      "happy, without making them envious of each other. It is played with the mouse,\n"
      "in English, Spanish, French, German or Brazilian Portuguese. Without options\n"
      "the game opens in its window.\n"
      "\n"
      "Options:\n"
      "  --data DIR            keep the player data (profiles, settings, the debug log)\n"
      "                        in DIR for this run; the same as BROLM_DATA_DIR\n"
      "  -h, --help            print this text and exit\n"
      "  --replay FILE         watch a replay in a window, exactly as the level was\n"
      "                        played (the data folder's replays/ keeps the last 100\n"
      "                        levels); the bar in the bottom corner pauses it (Space),\n"
      "                        plays it at 1x, 4x or 16x (keys 1, 2 and 3) and closes\n"
      "                        it (Escape). Nothing of the player's is read or written\n"
      "  --verify FILE         play a replay again headless, without drawing, and print\n"
      "                        the total it gives, the one it recorded and the verdict\n"
      "                        (\"reproduced\", or \"not reproduced:\" and where it went\n"
      "                        another way). Exits 0 when they match, 1 when they\n"
      "                        differ, 2 when the file cannot be read (damaged, cut\n"
      "                        short, another version; the reason on standard error)\n"
      "  --version             print the version and the licences and exit\n"
      "\n"
      "Scripted and headless runs:\n"
      "  --headless            run without a display or a sound card, on SDL's dummy\n"
      "                        drivers and its software renderer\n"
      "  --script FILE         drive the game from FILE (commands below) on a virtual\n"
      "                        clock: 60 frames a second of game time, run as fast as\n"
      "                        the machine allows. Exits 0 when the script ends, 1 when\n"
      "                        an expectation does not hold or a label to click is not\n"
      "                        there, 2 with the line number on a bad line\n"
      "  --shots DIR           where screenshots are written, 800 x 600 PNG files, as\n"
      "                        the player would see them (default: shots)\n"
      "  --no-draw             with --script or --autoplay: draw only the frames of\n"
      "                        screenshots\n"
      "  --draw-every N        with --script or --autoplay: draw one frame in N, and\n"
      "                        the frames of screenshots (default 1: every frame; 0:\n"
      "                        those only, as --no-draw). The game plays the same\n"
      "                        however often it is drawn\n"
      "  --frames N            stop after N frames\n"
      "  --language CODE       the language of the run: de, en, es, fr or pt-BR. With\n"
      "                        --script or --scene, a first start does not ask for\n"
      "                        one and scenes show their texts in it; with --autoplay,\n"
      "                        it is the answer when a first start asks (default: en)\n"
      "  --check-texts         with --script or --autoplay: at every screenshot, report\n"
      "                        on standard error each text that runs out of its button,\n"
      "                        window or picture, off the screen or into another text,\n"
      "                        and each help arrow's caption over another text, a\n"
      "                        button, a face or a window; the run then exits 4\n"
      "  --random-start N      the start value of the game's random numbers (default:\n"
      "                        1 with --autoplay, so that runs repeat; otherwise taken\n"
      "                        from the clock)\n"
      "  --scene NAME          start in a developer scene instead of the main menu (its\n"
      "                        levels are not recorded as replays)\n"
      "  --list-scenes         list the developer scenes and exit\n"
      "\n"
      "The autoplayer:\n"
      "  --autoplay N          a player program plays N levels from the main menu with\n"
      "                        the mouse, then quits through the menu. It prints a\n"
      "                        line for each level (persons, pieces, envy, turns, total\n"
      "                        bonus, new score, game time), and with --shots\n"
      "                        photographs the menu, each level selection, each level\n"
      "                        and each end-of-level screen. Exits 0 when all N were\n"
      "                        played, 3 when the game stopped making progress or\n"
      "                        ended early\n"
      "  --setup LIST          level sizes persons:pieces:envy, comma-separated, used\n"
      "                        in turn (e.g. 3:3:0,4:6:1); a size above the profile's\n"
      "                        limits spends its keys or is lowered with a warning\n"
      "                        (default: sizes vary within the profile's limits)\n"
      "  --good-person-test    accept the good person test when it is offered and\n"
      "                        answer it to its end (default: decline it)\n"
      "  --tutorial            accept the tutorial when a level asks and follow it to\n"
      "                        its end, photographing every step with --shots\n"
      "                        (default: decline it)\n"
      "  --impatient           play like an impatient player: Continue while the\n"
      "                        end-of-level numbers still count, the tutorial's step\n"
      "                        arrows back and forth, Back now and then (at most four\n"
      "                        times in a run)\n"
      "\n"
      "Script commands (one a line; a line starting with # is a comment):\n"
      "  move X Y              move the pointer to (X, Y) of the 800 x 600 screen\n"
      "  press                 press the left mouse button\n"
      "  release               release it\n"
      "  click X Y             move, press, hold for 50 ms and release\n"
      "  click-label KEY [N]   click the button that reads the text of locale key KEY\n"
      "                        in the game's language, or that reads KEY itself; the\n"
      "                        N-th such button from the top of the screen (default: 1)\n"
      "  key NAME              press and release a key: a to z, 0 to 9, f1 to f12,\n"
      "                        enter, escape, space, tab, backspace, delete, left,\n"
      "                        right, up, down, home, end, pageup, pagedown, shift,\n"
      "                        ctrl\n"
      "  type TEXT             type the text\n"
      "  hold NAME MS          hold a key down for MS milliseconds; after 400 ms it\n"
      "                        repeats every 50 ms\n"
      "  wheel N               turn the mouse wheel N notches, up to 100 either way; a\n"
      "                        negative N turns it towards the player\n"
      "  wait MS               let MS milliseconds of game time pass\n"
      "  shot NAME             write NAME.png into the --shots folder\n"
      "  close                 press the window's close button (ends the game like\n"
      "                        Escape)\n"
      "  settle                wait, in real time, until the highscore worker is idle\n"
      "\n"
      "Script expectations (one that fails ends the run with status 1):\n"
      "  expect WHAT [VALUE]   WHAT reads VALUE, the rest of the line (a locale key\n"
      "                        also matches its text in the game's language). WHAT is\n"
      "                        one of title, message, windows: the window on top (none\n"
      "                        without one) and how many are open; range, columns,\n"
      "                        first-column, knob, knob-position: the list on top;\n"
      "                        chosen-language, chosen-player; name-input; welcome,\n"
      "                        language, screen;\n"
      "                        level.persons, level.pieces, level.envy, level.turns,\n"
      "                        invention, happiness, level.total: the end-of-level\n"
      "                        total; replay: a replay watched from the end-of-level\n"
      "                        screen (none, or playing/paused and 1x, 4x or 16x),\n"
      "                        replay.time: its bar's time; profile.FIELD,\n"
      "                        saved.FIELD: the active player in memory and in its\n"
      "                        file, FIELD being\n"
      "                        name, file, score, money, music, sound, tutorial,\n"
      "                        speedup, fullscreen, keys, cups or stock;\n"
      "                        settings.player, settings.language: start.ini;\n"
      "                        frames.drawn: the frames drawn and shown since the\n"
      "                        script last asked. A VALUE of \"<= N\" holds for a\n"
      "                        whole number no greater than N\n"
      "  expect-label KEY [N]  a button reads the text of locale key KEY, or KEY itself\n"
      "                        (exactly N of them)\n"
      "  expect-no-label KEY   no button reads it\n"
      "  expect-file NAME      the data folder holds NAME\n"
      "  expect-no-file NAME   it does not\n"
      "\n"
      "Environment:\n"
      "  BROLM_DATA_DIR        the data folder (default: $XDG_DATA_HOME/BrolmDemo, or\n"
      "                        ~/.local/share/BrolmDemo)\n"
      "  BROLM_GAME_DIR        the game folder with the pictures, fonts and sounds\n"
      "                        (default: game/ beside the executable, or else\n"
      "                        ../share/brolm from it)\n"
      "  BROLM_HIGHSCORES_FILE\n"
      "                        the online highscores' settings file, read before the\n"
      "                        data folder's highscores.ini and\n"
      "                        highscore-server/client.ini: key=value lines host, port,\n"
      "                        socket, hosts (host:port,... of a cluster, tried in\n"
      "                        turn), schema, user and password, or url alone (http://\n"
      "                        or https://) for a shared server's score service\n"
      "  BROLM_HIGHSCORES_HOST, _PORT, _SOCKET, _HOSTS, _SCHEMA, _USER, _PASSWORD, _URL\n"
      "                        replace single values of that file, for example\n"
      "                        BROLM_HIGHSCORES_PORT=3307\n"
      "  LANGUAGE, LC_ALL, LC_MESSAGES, LANG\n"
      "                        the desktop's language: the first of them that the game\n"
      "                        speaks is the one a first start offers\n"
      "  BROLM_FRAME_PACING    0: never sleep between frames, even where the display\n"
      "                        does not hold them to its refresh rate\n"
      "  BROLM_DESKTOP_SIZE    with SDL's dummy video driver, the desktop size that\n"
      "                        full screen pretends, e.g. 1920x1080\n"
      "  BROLM_BLANK_FRAMES    1, with SDL's dummy video driver: every frame is drawn\n"
      "                        by the game, but no pixel of it is filled (runs that\n"
      "                        look at no frame; screenshots come out blank)\n"
      "  BROLM_SKIP_UNCHANGED  0: draw and present every frame whole, even one that\n"
      "                        shows what the screen already shows\n"
      "  BROLM_DRAW_IN_PARTS   0: with the software renderer, draw every changed frame\n"
      "                        whole instead of only where it changed\n"
      "  BROLM_CHECK_CHANGED_AREAS\n"
      "                        1: draw each frame drawn in parts whole as well, and\n"
      "                        report on standard error any that came out different\n"
      "  SDL_VIDEODRIVER, SDL_AUDIODRIVER\n"
      "                        SDL's video and audio drivers (--headless sets both to\n"
      "                        dummy)\n"
      "\n"
      "Report bugs at <https://github.com/brolm/Brolm/issues>.\n");
}

// BROLM_VERSION has to expand to a C string, since it fills the %s of the first line.
void PrintVersion() {
  std::printf("brolm %s\n", BROLM_VERSION);
  std::printf(
      "Copyright (C) 2026 The Brolm developers.\n"
      "The code is free software under the GNU General Public License, version 3\n"
      "or later; the pictures, sounds and texts are under Creative Commons\n"
      "Attribution-ShareAlike 4.0, and the fonts under the SIL Open Font License\n"
      "1.1. There is NO WARRANTY, to the extent permitted by law.\n");
}

// While it lives, what the game prints on standard output goes nowhere: the
// traces its rules and start-up print as they go (the locale loaded, a level
// started), which are not what --verify answers.
class StandardOutputSilenced {
 public:
  // Flushing first makes text already buffered for standard output reach the real output; without
  // it, that text would be written after the swap and lost into /dev/null. If /dev/null cannot be
  // opened, kept_ stays -1, nothing is silenced and the destructor does nothing.
  StandardOutputSilenced() {
    std::fflush(stdout);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0) return;
    // A copy of standard output on the lowest free descriptor, with close-on-exec so that programs
    // started meanwhile do not inherit it; it is what the destructor puts back.
    kept_ = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    // When the copy succeeded but the redirection failed, standard output is unchanged, so the
    // copy is closed and kept_ reset to -1 to keep the destructor from restoring anything. When
    // the copy itself failed, kept_ is already -1 and no redirection is tried.
    if (kept_ >= 0 && dup2(nowhere, STDOUT_FILENO) < 0) {
      close(kept_);
      kept_ = -1;
    }
    // Standard output now refers to the same open file, so this second descriptor is no longer
    // needed.
    close(nowhere);
  }
  // Flushing before restoring sends what was buffered while silenced into /dev/null; without it,
  // that text would come out on the restored output after all.
  ~StandardOutputSilenced() {
    if (kept_ < 0) return;
    std::fflush(stdout);
    dup2(kept_, STDOUT_FILENO);
    close(kept_);
  }
  // A copy would restore and close the same saved descriptor a second time, so copying and
  // assignment are deleted.
  StandardOutputSilenced(const StandardOutputSilenced&) = delete;
  StandardOutputSilenced& operator=(const StandardOutputSilenced&) = delete;

 private:
  // -1 means nothing was redirected and there is nothing to restore.
  int kept_ = -1;
};

// --verify FILE: on standard output the two totals and the verdict, and
// nothing else; a file that cannot be read is named on standard error.
// 0 reproduced, 1 differs, 2 unreadable.
int VerifyReplayFile(const std::string& path) {
  // The limit 64u << 20 is 67,108,864 bytes. An empty result is reported as unreadable with exit
  // status 2, before any replay is played.
  const auto bytes = platform::ReadFile(path, 64u << 20);
  if (!bytes) {
    std::fprintf(stderr, "brolm: cannot read the replay %s\n", path.c_str());
    return 2;
  }
  // Declared empty outside the block and filled inside it, so that the result outlives the
  // silencer and can be printed once standard output is back.
  std::optional<ReplayCheck> played;
  {
    // Only the replay is played while silenced; at the closing brace the destructor restores
    // standard output, so the lines printed below are seen. Standard error is not touched, so
    // messages there still appear.
    const StandardOutputSilenced quiet;
    played = VerifyReplay(std::span<const std::uint8_t>(*bytes));
  }
  // Holds a value here, because the block above assigns it unconditionally.
  const ReplayCheck& check = *played;
  // An unreadable replay prints nothing on standard output: the path and the reason go to standard
  // error, and the status is 2.
  if (check.status == ReplayCheck::Status::kUnreadable) {
    std::fprintf(stderr, "brolm: %s: %s\n", path.c_str(), check.error.c_str());
    return 2;
  }
  // The temporary string from to_string lives until the end of the whole printf call, so the
  // pointer from c_str stays valid while it prints. A replay that never reached its end has no
  // recomputed total and prints "none (no end)".
  std::printf("recomputed total: %s\n",
              check.recomputed ? std::to_string(*check.recomputed).c_str() : "none (no end)");
  std::printf("recorded total: %d\n", check.recorded);
  // Only kReproduced gives 0.
  if (check.status == ReplayCheck::Status::kReproduced) {
    std::printf("reproduced\n");
    return 0;
  }
  // Every status other than kReproduced and kUnreadable ends here: the error says where the replay
  // went another way, and the status is 1.
  std::printf("not reproduced: %s\n", check.error.c_str());
  return 1;
}

// --replay FILE: the level in the window, then the end of the program.
// Nothing of the player's is read or written: the run has a data folder of
// its own, removed afterwards, and nothing is recorded or sent.
int WatchReplayFile(const std::string& path, RunOptions options) {
  // The same 67,108,864-byte limit as --verify. A failed read sets only the error text, so the
  // check below reports it in the same "path: reason" form as a replay that does not load.
  const auto bytes = platform::ReadFile(path, 64u << 20);
  ReplayLoad loaded;
  if (bytes) {
    loaded = LoadReplay(std::span<const std::uint8_t>(*bytes));
  } else {
    loaded.error = "cannot be read";
  }
  // Both a file that cannot be read and one that does not load end here with status 2, before any
  // folder is made or the game is wired.
  if (!loaded.replay) {
    std::fprintf(stderr, "brolm: %s: %s\n", path.c_str(), loaded.error.c_str());
    return 2;
  }
  // mkdtemp replaces the six X's in place, so the name must be a writable array, not a pointer to
  // a string literal; it creates the folder itself, readable only by its owner.
  char folder[] = "/tmp/brolm-replay-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    std::fprintf(stderr, "brolm: no folder for the run could be made in /tmp\n");
    return 2;
  }
  // Wired with no language and no text checks. The lines after it keep the run from recording the
  // watched level as a new replay and from sending its total, and clear the exit hook.
  WireGame({});
  StopReplayRecording();
  SetReplayPlaying(true);
  SendLevelTotal = nullptr;
  ExitHook = nullptr;
  // The run starts on a plain scene state instead of the usual first state, and the viewer, set as
  // the driver below, plays the level in it.
  FirstStateFactory = [] { return GameStatePtr(std::make_shared<T_GameState_Scene>()); };
  // The loaded replay is moved into the viewer and is not used here again.
  auto viewer = std::make_shared<T_ReplayViewer>(std::move(*loaded.replay));
  // Photographs are taken only on a headless run; main clears shots_dir when --shots was not
  // given, so the folder name is empty then.
  if (options.headless) viewer->PhotographInto(options.shots_dir);
  options.driver = viewer;
  // Replaces any folder given with --data, so that the player's own data folder is neither read
  // nor written.
  options.data_dir = folder;
  const int status = RunGame(options);
  // The error_code overload does not throw, so a folder that cannot be removed does not change the
  // game's status.
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return status;
}

}  // namespace

// Options are read left to right. --help, --version, --verify and --list-scenes act as soon as
// they are reached and end the program, so later arguments are never read: "brolm --version
// --bogus" exits 0, while "brolm --bogus --version" exits 2. Every other option is only recorded;
// combinations are checked after the loop.
int main(int argc, char** argv) {
  // Registered before the options are read, so that --list-scenes and --scene find the scenes.
  RegisterAllScenes();
  RunOptions options;
  options.shots_dir = "shots";
  bool shots_given = false;
  // -1 means no --autoplay; 0 is a valid count of levels.
  int autoplay_levels = -1;
  std::string setups;
  std::string language;
  bool good_person_test = false;
  bool check_texts = false;
  bool tutorial = false;
  bool impatient = false;
  bool draw_given = false;  // --no-draw or --draw-every
  std::string replay_file;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument as the value by advancing i, so it is not read as an option, even
    // when it starts with "--": "--shots --headless" names a folder "--headless". With no next
    // argument the program exits with status 2.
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
    } else if (arg == "--version") {
      PrintVersion();
      return 0;
    } else if (arg == "--verify") {
      // Options before --verify, such as --headless, have no effect on it, and those after it are
      // never read.
      return VerifyReplayFile(value("--verify"));
    } else if (arg == "--replay") {
      replay_file = value("--replay");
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
      // strtol skips leading blanks, and the end pointer has to reach the end of the string: "12x"
      // and "" are refused. A number too large for long comes back as LONG_MAX and fails the upper
      // bound.
      const std::string n = value("--frames");
      char* end = nullptr;
      const long frames = std::strtol(n.c_str(), &end, 10);
      if (n.empty() || *end != '\0' || frames < 1 || frames > 100000000) {
        std::fprintf(stderr, "brolm: --frames needs a number of frames, not '%s'\n", n.c_str());
        return 2;
      }
      options.max_frames = static_cast<int>(frames);
    } else if (arg == "--autoplay") {
      const std::string n = value("--autoplay");
      char* end = nullptr;
      const long levels = std::strtol(n.c_str(), &end, 10);
      // Unlike --frames, 0 is accepted here.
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
    } else if (arg == "--impatient") {
      impatient = true;
    } else if (arg == "--no-draw") {
      options.draw_every = 0;
      draw_given = true;
    } else if (arg == "--draw-every") {
      const std::string n = value("--draw-every");
      char* end = nullptr;
      const long every = std::strtol(n.c_str(), &end, 10);
      // 0 is the same as --no-draw; whichever of the two options comes last sets draw_every.
      if (n.empty() || *end != '\0' || every < 0 || every > 100000) {
        std::fprintf(stderr, "brolm: --draw-every needs a number of frames, not '%s'\n", n.c_str());
        return 2;
      }
      options.draw_every = static_cast<int>(every);
      draw_given = true;
    } else if (arg == "--random-start") {
      const std::string n = value("--random-start");
      char* end = nullptr;
      // strtoull accepts a leading minus sign and wraps the result ("-1" would give the largest
      // value), so a value starting with '-' is refused by looking at its first character.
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
  // --replay is handled before the other combination rules, so options such as --setup or
  // --language are not checked against it.
  if (!replay_file.empty()) {
    if (autoplay_levels >= 0 || !options.script.empty() || !options.scene.empty()) {
      std::fprintf(stderr, "brolm: --replay goes alone (with --headless and --shots)\n");
      return 2;
    }
    // Without --shots, the default "shots" is dropped, so a headless replay photographs nothing
    // unless a folder was asked for.
    if (!shots_given) options.shots_dir.clear();
    return WatchReplayFile(replay_file, options);
  }
  // Each rule below ends with status 2 and names the option that needs a partner.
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
  WireGame({autoplay_levels < 0 ? language : "", check_texts});
  // A developer scene's level is put together by hand, not from a set-up and
  // a random start alone, so its replay could never be played again: scenes
  // record nothing (and their end-of-level screen offers no Replay). Nor is
  // such a level a score: its total is not handed to the rankings.
  if (!options.scene.empty()) {
    // Runs after WireGame, so these two settings replace whatever it set up for them.
    StopReplayRecording();
    SendLevelTotal = nullptr;
  }
  if (good_person_test && autoplay_levels < 0) {
    std::fprintf(stderr, "brolm: --good-person-test goes with --autoplay\n");
    return 2;
  }
  if (tutorial && autoplay_levels < 0) {
    std::fprintf(stderr, "brolm: --tutorial goes with --autoplay\n");
    return 2;
  }
  if (impatient && autoplay_levels < 0) {
    std::fprintf(stderr, "brolm: --impatient goes with --autoplay\n");
    return 2;
  }
  // Without a script or the autoplayer, --no-draw and --draw-every are refused.
  if (draw_given && autoplay_levels < 0 && options.script.empty()) {
    std::fprintf(stderr, "brolm: --no-draw and --draw-every go with --script or --autoplay\n");
    return 2;
  }
  // --script and the autoplayer both drive the game, so only one of them may be given.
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
    autoplay.impatient = impatient;
    // The default "shots" folder is not passed to the autoplayer; it takes photographs only when
    // --shots names a folder.
    if (shots_given) autoplay.shots_dir = options.shots_dir;
    if (!language.empty()) autoplay.language = language;
    // An autoplay run without --random-start uses 1, so that its runs repeat. Other runs leave
    // random_start empty, and the help text says they take it from the clock.
    if (!options.random_start) options.random_start = 1;
    autoplay.start_value = *options.random_start;
    auto player = std::make_shared<T_AutoPlayer>(std::move(autoplay));
    // The player is told draw_every as well, besides RunGame through options.
    player->SetDrawEvery(options.draw_every);
    options.driver = player;
  }
  // RunGame's status is the program's exit status.
  return RunGame(options);
}
