// The platform as a whole: the drivers of a run without a display or a sound
// card, and the end of the process's use of the platform.
#pragma once

namespace platform {

// Chooses video and audio drivers that need neither a display nor a sound
// card (SDL's dummy drivers). Must run before graphics or sound start.
void UseHeadlessDrivers();

// A write past the process's file-size limit fails like a full disk (and
// is reported by whoever wrote) instead of ending the process.
void WritesPastTheSizeLimitFail();

// Closes whatever the platform still has open; the last call of the process.
void ShutdownPlatform();

}  // namespace platform
