// What an end-to-end script can state with `expect WHAT VALUE`: the windows
// and widgets on the screen, the active profile in memory and in its file,
// the settings file and the language.
#pragma once

// Registers every subject (see the README's script section for the list).
void RegisterGameScriptProbes();
