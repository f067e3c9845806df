#pragma once
// Paths and folders: splitting and normalising path text, safe file names,
// the placeholders of the save-folder template, the standard folders of the
// machine, creating folders and opening files by UTF-8 path. '/' is the
// engine's separator; a backslash is accepted wherever a path is split.
// Stateless apart from the application-name source below; callable from any
// thread.

#include "engine/core/utf8string.h"

#include <cstdio>
#include <functional>

namespace KX {

// --- path text ---
// Backslashes become '/', "//" becomes "/", one trailing '/' goes and every
// "./" that is not part of "../" is removed.
utf8string NormalizePath(const utf8string& path);
// NormalizePath, then one leading '/' removed.
utf8string NormalizeRelativePath(const utf8string& path);
// The text before the last separator; empty when there is none.
utf8string GetDirectoryName(const utf8string& path);
// The text after the last separator; the whole path when there is none.
utf8string GetFileName(const utf8string& path);
// GetFileName without its extension; the path itself when the name is empty.
utf8string GetFileBaseName(const utf8string& path);
// The lower-cased text after the last '.'; empty for an empty path or one
// ending in '.'; the whole path unchanged when it has no '.'.
utf8string GetFileExtension(const utf8string& path);
// The text before the last '.' when that dot lies in the file name.
utf8string RemoveFileExtension(const utf8string& path);
// A name usable as a file name: ASCII only, none of * + # : ? [ ] | < > / \ "
// and no device name (its first character is dropped).
utf8string MakeSafeFileName(const utf8string& name, bool spacesAllowed);
// Replaces every placeholder of the save-folder template, in this order:
// <shared app data> <local app data> <app dir> <desktop> <work> <app> <temp>
// <studio> <language> <game name>.
utf8string ExpandPathPlaceholders(const utf8string& path);

// The application's name for "<game name>", set by the application while it
// exists; without it (an empty source) the placeholder stays in the path.
using PathTextSource = std::function<utf8string()>;
void SetPathApplicationNameSource(PathTextSource source);

// --- folders and files ---
bool IsDirectory(const utf8string& path);
// Exists and is not a folder.
bool IsFile(const utf8string& path);
// Creates the folder and its missing parents, readable by the user only
// (0700 under the umask). False for an empty path.
bool CreateDirectoryPath(const utf8string& path);
// fopen by UTF-8 path; null when it cannot be opened.
FILE* OpenFile(const utf8string& path, const char* mode);
void CloseFile(FILE* file);
// Folders and files keep the user's own permissions: nothing is ever opened
// to every user. Always true.
bool SetFolderPermissions(const utf8string& path);

utf8string GetWorkingDirectory();
bool SetWorkingDirectory(const utf8string& path);
// The running program's full path; empty on failure.
utf8string GetApplicationPath();
// That path up to, not including, its last '/' or backslash.
utf8string GetApplicationDirectory();
// The user's desktop folder ending in '/'; empty when unknown.
utf8string GetDesktopDirectory();
// The temporary-files folder without trailing separator.
utf8string GetTempDirectory();
// The application-data folder ($XDG_DATA_HOME, else ~/.local/share),
// normalised and created; Linux has one folder for both kinds. Empty when
// the system gives none.
utf8string GetDataDirectory(bool shared);
// GetDataDirectory followed by "/<game specific>", which the application
// replaces by its save-folder template; empty when there is no folder.
utf8string GetAppDataDirectory(bool shared);

}  // namespace KX
