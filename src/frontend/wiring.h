// The program's wiring: every hook by which a folder reaches a later one in
// the layer order is installed here, in one place, when the program starts.
// The tests that need the whole game wired call it too. The one reset of the
// game (ResetGame) empties every hook again.
#pragma once

#include <string>

struct GameWiring {
  // The language of a scripted run or a scene (--language): a first start
  // does not ask for one, and an unknown one ends the program. Empty: the
  // player's own.
  std::string language;
  // --check-texts: every screenshot is searched for misplaced texts.
  bool check_texts = false;
};

void WireGame(const GameWiring& wiring);

// The part of it that makes the main menu the program's first state and the
// place the level selection's Back leads to (for the tests of the menus).
void WireMainMenu();
