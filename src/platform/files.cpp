/*
 * Finds the game's data and install folders from environment variables and the executable's
 * location, and wraps file reading, writing, listing and copying so that failures come back as
 * false, nullopt or zero rather than as filesystem exceptions. ReadFile caps how much it reads.
 * WriteFileSafely writes to a private temporary file, flushes it and renames it over the target,
 * so a reader sees either the old contents or the new. Embedded files are a name-to-bytes map
 * filled by RegisterEmbeddedFile and read by EmbeddedFile; the map stores spans only, so the
 * registered bytes must outlive it.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

namespace platform {
namespace fs = std::filesystem;

namespace {

// Adds a slash only to a non-empty path without one, so "" stays "" and "a/" stays "a/".
std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

// /proc/self/exe is the Linux link to the running binary; when it cannot be read the result is "",
// and GameFolder then skips its executable-relative candidates.
std::string ExecutableFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  return WithSlash(exe.parent_path().string());
}

std::string& GameFolderOverride() {
  static std::string folder;
  return folder;
}

std::map<std::string, std::span<const std::uint8_t>>& Embedded() {
  static std::map<std::string, std::span<const std::uint8_t>> files;
  return files;
}

// Loops because write may store fewer bytes than asked; a call interrupted by a signal (EINTR) is
// retried, and any other error fails at once.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string DefaultDataFolder() {
  // Checked in order: BROLM_DATA_DIR, then XDG_DATA_HOME only when it is absolute, then HOME; for
  // example HOME=/home/u gives "/home/u/.local/share/BrolmDemo/".
  if (const char* dir = std::getenv("BROLM_DATA_DIR"); dir != nullptr && *dir != '\0') {
    return WithSlash(dir);
  }
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
    return WithSlash(xdg) + "BrolmDemo/";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return WithSlash(home) + ".local/share/BrolmDemo/";
  }
  // No home: a relative folder, as a last resort.
  return "BrolmDemo/";
}

std::string GameFolder() {
  // A folder set by SetGameFolder wins over the environment and the executable's surroundings; the
  // final "game/" is relative to the working directory.
  if (!GameFolderOverride().empty()) return GameFolderOverride();
  if (const char* dir = std::getenv("BROLM_GAME_DIR"); dir != nullptr && *dir != '\0') {
    return WithSlash(dir);
  }
  const std::string exe = ExecutableFolder();
  if (!exe.empty()) {
    if (IsDirectory(exe + "game")) return exe + "game/";
    const std::string installed = exe + "../share/brolm/";
    if (IsDirectory(installed)) return installed;
  }
  return "game/";
}

void SetGameFolder(const std::string& folder) {
  // An empty folder clears the override.
  GameFolderOverride() = folder.empty() ? "" : WithSlash(folder);
}

bool IsDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool CreateFolder(const std::string& path) {
  std::error_code ec;
  // The error code is ignored and success is judged by whether the folder exists afterwards, so a
  // folder that already existed also gives true.
  fs::create_directories(path, ec);
  return IsDirectory(path);
}

std::optional<Bytes> ReadFile(const std::string& path, std::size_t max_bytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return std::nullopt;
  Bytes bytes;
  std::uint8_t buffer[65536];
  bool ok = true;
  for (;;) {
    const size_t n = std::fread(buffer, 1, sizeof buffer, f);
    if (n > 0) {
      // Checked before appending, so a file of exactly max_bytes is accepted and one a single byte
      // longer gives nullopt.
      if (bytes.size() + n > max_bytes) {
        ok = false;
        break;
      }
      bytes.insert(bytes.end(), buffer, buffer + n);
    }
    // A short read means end of file or an error, and ferror tells them apart; a file whose size
    // is a multiple of 65536 ends on one more fread that returns 0.
    if (n < sizeof buffer) {
      ok = std::ferror(f) == 0;
      break;
    }
  }
  std::fclose(f);
  if (!ok) return std::nullopt;
  return bytes;
}

bool WriteFileSafely(const std::string& path, std::span<const std::uint8_t> bytes,
                     std::string* error) {
  auto fail = [&](const std::string& what, const std::string& temp) {
    if (error != nullptr) *error = what + ": " + std::strerror(errno);
    if (!temp.empty()) ::unlink(temp.c_str());
    return false;
  };
  const fs::path target(path);
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
  std::string temp = path + ".tmp-XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  // mkstemp fills in the XXXXXX of the writable copy and creates the file exclusively; temp then
  // takes the real name so that later failures can unlink it.
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return fail("cannot create a temporary file beside " + path, "");
  temp = name.data();
  // Profiles and the waiting scores hold the online id that submits as the
  // player: the owner alone reads them.
  ::fchmod(fd, 0600);
  // Every failure from here on closes the descriptor and removes the temporary file, which leaves
  // an existing target untouched.
  if (!WriteAll(fd, bytes)) {
    ::close(fd);
    return fail("cannot write " + temp, temp);
  }
  if (::fsync(fd) != 0) {
    ::close(fd);
    return fail("cannot flush " + temp, temp);
  }
  if (::close(fd) != 0) return fail("cannot close " + temp, temp);
  // The temporary file is made beside the target so the rename stays on one filesystem and
  // replaces the target in a single step.
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace " + path, temp);
  // Flush the folder so the rename itself survives a power cut.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool WriteFilePlain(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose runs even after a short fwrite, so the file is always closed; a failed close also
  // counts as failure.
  return std::fclose(f) == 0 && ok;
}

bool AppendToFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  // Append mode creates the file when it is missing.
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

std::uint64_t FileSize(const std::string& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  // A missing file also gives 0, so an empty file and an absent one look the same.
  return ec ? 0 : static_cast<std::uint64_t>(size);
}

bool RenameFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

bool CopyFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  return !ec;
}

bool DeleteFile(const std::string& path) {
  std::error_code ec;
  // remove gives false for a path that does not exist, so deleting nothing reports false.
  return fs::remove(path, ec) && !ec;
}

std::optional<std::vector<std::string>> ListFolder(const std::string& path) {
  std::error_code ec;
  fs::directory_iterator it(path, ec);
  if (ec) return std::nullopt;
  std::vector<std::string> names;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) return std::nullopt;
    names.push_back(it->path().filename().string());
  }
  // Sorted so that callers get the same order whatever order the directory returns.
  std::sort(names.begin(), names.end());
  return names;
}

void RegisterEmbeddedFile(const std::string& name, const unsigned char* data, std::size_t size) {
  // Registering a name a second time replaces its earlier bytes.
  Embedded()[name] = std::span<const std::uint8_t>(data, size);
}

std::optional<std::span<const std::uint8_t>> EmbeddedFile(const std::string& name) {
  const auto it = Embedded().find(name);
  if (it == Embedded().end()) return std::nullopt;
  return it->second;
}

}  // namespace platform
