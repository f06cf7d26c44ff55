// Folders and files: the per-user data folder, the game folder, binary file
// reading and safe writing, folder listing, and the files compiled into the
// executable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;

// The folder that holds the game's per-user data, ending in '/':
// $BROLM_DATA_DIR if set, else $XDG_DATA_HOME/BrolmDemo/, else
// ~/.local/share/BrolmDemo/. The folder is not created here.
std::string DefaultDataFolder();

// The folder that holds pictures, fonts and sounds, ending in '/':
// $BROLM_GAME_DIR if set, else "game/" beside the executable, else the
// install prefix's share/brolm/ next to the executable's bin/.
std::string GameFolder();
// Overrides the game folder (tests).
void SetGameFolder(const std::string& folder);

bool IsDirectory(const std::string& path);
bool FileExists(const std::string& path);  // a regular file
// Creates the folder and any missing parents; true when it exists afterwards.
bool CreateFolder(const std::string& path);

// Reads a whole file; nullopt when it cannot be opened or read, or is larger
// than max_bytes.
std::optional<Bytes> ReadFile(const std::string& path, std::size_t max_bytes = 256u << 20);

// Writes a file so that a crash, a power cut or a full disk never destroys the
// previous version: the bytes go to a temporary file in the same folder, which
// is flushed to disk, renamed over `path`, and the folder is flushed. On
// failure the old file is untouched, the temporary file is removed and `error`
// (when given) says what went wrong.
bool WriteFileSafely(const std::string& path, std::span<const std::uint8_t> bytes,
                     std::string* error = nullptr);
// Plain overwrite, for files whose loss does not matter (the debug log, screenshots).
bool WriteFilePlain(const std::string& path, std::span<const std::uint8_t> bytes);
// Adds the bytes to the end of the file (made when missing); false when the
// file cannot be opened or the bytes not all written.
bool AppendToFile(const std::string& path, std::span<const std::uint8_t> bytes);
// The size of a regular file in bytes; 0 when it is missing.
std::uint64_t FileSize(const std::string& path);
// Renames `from` to `to`, replacing `to`; false when it cannot.
bool RenameFile(const std::string& from, const std::string& to);

bool CopyFile(const std::string& from, const std::string& to);
bool DeleteFile(const std::string& path);

// Names of the entries of a folder (files and folders, no "." or ".."),
// sorted; nullopt when the folder cannot be listed.
std::optional<std::vector<std::string>> ListFolder(const std::string& path);

// Files compiled into the executable, opened by name, read-only.
void RegisterEmbeddedFile(const std::string& name, const unsigned char* data, std::size_t size);
std::optional<std::span<const std::uint8_t>> EmbeddedFile(const std::string& name);
// Defined by the generated source that carries the embedded files.
void RegisterBuiltInFiles();

}  // namespace platform
