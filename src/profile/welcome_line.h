// The main menu's welcome line, which names the active player: "Welcome, Ada".
// The menu makes it; the profile windows rewrite it whenever the active
// player changes (a new player, a player chosen, the active one deleted).
#pragma once

#include <memory>
#include <string>

#include "text/textbox.h"

// The welcome line on screen, while there is one.
extern std::weak_ptr<T_TextBox> WelcomeTextBox;

// The localized "Welcome", ", " and the current player's name.
std::string WelcomeText();

// A welcome line at (x, y) with the current text; it becomes WelcomeTextBox.
TextBoxPtr CreateWelcomeLine(float x, float y);

// Rewrites the welcome line on screen, if there is one.
void UpdateWelcomeLine();
