/*
 * Takes a non-blocking exclusive flock on the folder's own descriptor and keeps that descriptor
 * open in file-scope state, so the lock lasts until UnlockFolder or process end; MakeFolderPrivate
 * is independent of the lock.
 */
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {
int held_fd = -1;
std::string held_folder;
}  // namespace

FolderLock LockFolder(const std::string& folder) {
  if (held_fd >= 0 && held_folder == folder) return FolderLock::kHeld;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return FolderLock::kFailed;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? FolderLock::kHeldByOther : FolderLock::kFailed;
  }
  // The previous lock is released only after the new one is taken, so a failed attempt keeps it.
  UnlockFolder();
  held_fd = fd;
  held_folder = folder;
  return FolderLock::kHeld;
}

void UnlockFolder() {
  if (held_fd >= 0) ::close(held_fd);
  held_fd = -1;
  held_folder.clear();
}

bool MakeFolderPrivate(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // Only group and other bits are cleared: 0755 becomes 0700.
  if ((st.st_mode & 077) == 0) return true;
  return ::chmod(folder.c_str(), st.st_mode & 0700) == 0;
}

}  // namespace platform
