// The program's wiring installs every hook the game needs, in one place, and
// the one reset of the game empties them all again.
#include "frontend/wiring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/hook.h"
#include "frontend/game_reset.h"

namespace {

// What the program installs when it starts (with --check-texts).
const std::vector<std::string> kWired = {
    "end of level: the Replay button",
    "end of level: the count done (tutorial)",
    "end of level: the screen made (tutorial)",
    "end of level: the total to the highscores",
    "end of level: the tutorial holds Continue",
    "frame loop: the program's end",
    "frame loop: the state the program opens on",
    "gameplay: a tutorial runs",
    "gameplay: the tutorial at a level's start",
    "level selection: Back to the main menu",
    "level selection: a tutorial runs",
    "level selection: opened (tutorial)",
    "level selection: the good person test's offer",
    "level selection: the tutorial holds Start",
    "level: building allowed again",
    "replays: the ones whose score still waits",
    "replays: the tutorial's running step",
    "screenshots: the check of the texts on them",
    "script: a locale key's text",
    "script: expect probes",
    "script: the labels click-label finds",
    "script: what settle waits for",
    "start-up: sound and music",
    "start-up: the language table",
    "start-up: the locale file",
    "start-up: the message of a failed start",
    "start-up: the release at the end",
    "the buttons' click sound",
    "the frame loop: the end of every frame",
    "tutorial window: Continue",
    "tutorial window: No",
    "tutorial window: Yes",
    "windows: the open cup window's buttons",
};

// What the game installs itself while it runs, for one run, one level or
// one open window.
const std::vector<std::string> kInstalledWhileRunning = {
    "effects: the running level's speed-up",           // each level
    "list buttons: a language chosen",                 // the language window
    "list buttons: a player chosen",                   // the Change Player window
    "replays: a level's report is made",               // a replay watched
};

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

bool Lists(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

TEST(Wiring, InstallsEveryHookTheGameNeedsAndTheResetEmptiesThemAll) {
  ResetGame();
  ASSERT_EQ(InstalledHooks(), std::vector<std::string>{});
  WireGame({"", true});
  EXPECT_EQ(Sorted(InstalledHooks()), Sorted(kWired));
  ResetGame();
  EXPECT_EQ(InstalledHooks(), std::vector<std::string>{});
}

TEST(Wiring, WithoutTheTextCheckScreenshotsAreNotSearched) {
  ResetGame();
  WireGame({});
  EXPECT_FALSE(Lists(InstalledHooks(), "screenshots: the check of the texts on them"));
  EXPECT_EQ(InstalledHooks().size(), kWired.size() - 1);
  ResetGame();
}

// A hook that nothing installs is a call that never happens: each one is
// either wired at the start or installed by the game while it runs.
TEST(Wiring, EveryHookIsWiredOrInstalledWhileTheGameRuns) {
  const std::vector<std::string> all = RegisteredHooks();
  for (const std::string& name : all) {
    EXPECT_TRUE(Lists(kWired, name) || Lists(kInstalledWhileRunning, name))
        << "the hook \"" << name << "\" is installed by nothing: wire it in WireGame";
  }
  for (const auto* list : {&kWired, &kInstalledWhileRunning}) {
    for (const std::string& name : *list) {
      EXPECT_TRUE(Lists(all, name)) << "no hook is named \"" << name << "\"";
    }
  }
}

}  // namespace
