// The one millisecond clock of the game.
//
// Every reading of time (the fixed step, timers, animations) goes through
// MilliSecs(). The real clock is SDL's millisecond counter; the virtual clock
// only moves when told, which makes the whole game deterministic in tests and
// in the scripted mode.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since the clock started (real) or the virtual reading.
int MilliSecs();

// The real clock's reading, whichever clock the game reads.
int RealMilliSecs();

// Switches to the virtual clock, reading `start` until advanced.
void UseVirtualClock(int start = 0);
// Switches back to the real clock.
void UseRealClock();
bool IsVirtualClock();
// Moves the virtual clock forward (ignored on the real clock).
void AdvanceClock(int ms);
// Sets the virtual clock to an exact reading (ignored on the real clock).
void SetVirtualClock(int ms);

// A fine-grained counter of real time that differs from run to run, to seed
// the random numbers; not a clock for the game (its unit is unspecified).
std::uint64_t EntropyCounter();

}  // namespace platform
