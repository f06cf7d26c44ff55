// One game per data folder: an exclusive lock on the folder itself, held for
// the rest of the process's life (the system releases it when the process
// ends, however it ends). Another process holding it means another game is
// running with this data folder; `flock -n FOLDER true` asks the same from a
// shell.
#pragma once

#include <string>

namespace platform {

enum class FolderLock {
  kHeld,         // this process holds it now
  kHeldByOther,  // another process holds it
  kFailed,       // the folder could not be opened or locked
};

// Takes the folder's lock without waiting. Taking it again in the same
// process answers kHeld.
FolderLock LockFolder(const std::string& folder);
// Gives the lock back (tests).
void UnlockFolder();

// Makes the folder private to its owner (mode 0700) when others may read or
// enter it; true when it is private afterwards.
bool MakeFolderPrivate(const std::string& folder);

}  // namespace platform
