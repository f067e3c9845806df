#pragma once
// Files and folders as the system sees them. Paths are UTF-8 bytes, which is
// what Linux takes natively. The path rules of the engine (placeholders, safe
// names, normalisation) are built on these in engine/io/FileSystem.

#include <cstdio>
#include <string>

namespace KX {

// The user's application-data folder: $XDG_DATA_HOME when it is an absolute
// path, else $HOME/.local/share; no trailing '/'. Empty when neither is known.
// Linux has no folder that every user may write, so this serves both the
// shared and the per-user folder.
std::string GetPlatformDataFolder();

// The user's desktop: $XDG_DESKTOP_DIR, else the DESKTOP entry of
// ~/.config/user-dirs.dirs, else $HOME/Desktop; no trailing '/'.
std::string GetPlatformDesktopFolder();

// $TMPDIR when set, else "/tmp"; no trailing '/'.
std::string GetPlatformTempFolder();

// The running program's full path; empty on failure.
std::string GetPlatformExecutablePath();

// The process's current folder; empty on failure.
std::string GetPlatformCurrentFolder();
bool SetPlatformCurrentFolder(const std::string& path);

bool IsPlatformFolder(const std::string& path);
bool IsPlatformFile(const std::string& path);  // exists and is not a folder

// Creates one folder, readable only by its owner (0700, narrowed by the
// umask); true when the folder exists afterwards.
bool MakePlatformFolder(const std::string& path);

// Creates the folder and every missing parent the same way.
bool MakePlatformFolderTree(const std::string& path);

// fopen on the UTF-8 path; null when it cannot be opened.
FILE* OpenPlatformFile(const std::string& path, const char* mode);

}  // namespace KX
