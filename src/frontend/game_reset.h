// Returns the whole game to its start-up state: every module's globals
// (draw list, timers, states, level, profile, texts, sounds, pointer).
// Tests call it so that no case leaks into the next.
#pragma once

void ResetGame();
