/*
 * Answers folder questions from the environment first and from system files or fixed defaults
 * after that. Environment paths count only when absolute, except HOME, which is taken as it
 * stands. The data and desktop lookups share HomeFolder, and give an empty string when it finds
 * nothing. The remaining functions wrap POSIX calls and report failure by an empty string, false
 * or null, and reject an empty path up front.
 */
#include "engine/platform/Folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace KX {

namespace {

// Keeps a lone "/", so the root folder does not become an empty path.
std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string HomeFolder() {
    std::string home = Environment("HOME");
    if (!home.empty()) return StripTrailingSlashes(home);
    // Without HOME, the user database entry of the real user id is asked.
    if (const passwd* entry = getpwuid(getuid()))
        if (entry->pw_dir && entry->pw_dir[0] == '/') return StripTrailingSlashes(entry->pw_dir);
    return std::string();
}

// The XDG_DESKTOP_DIR line of user-dirs.dirs: XDG_DESKTOP_DIR="$HOME/Desktop".
std::string DesktopFromUserDirs(const std::string& home) {
    std::string config = Environment("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/') config = home + "/.config";
    std::ifstream file(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DESKTOP_DIR=\"";
    while (std::getline(file, line)) {
        // The key must start the line, so commented-out entries do not match, and the first match
        // decides the result.
        if (line.compare(0, key.size(), key) != 0) continue;
        const size_t end = line.find('"', key.size());
        if (end == std::string::npos) return std::string();
        std::string value = line.substr(key.size(), end - key.size());
        // With home /home/u, "$HOME/Desktop" becomes /home/u/Desktop; other variables are not
        // expanded, and such a value fails the absolute-path test below.
        if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
        return value.empty() || value[0] != '/' ? std::string() : StripTrailingSlashes(value);
    }
    return std::string();
}

}  // namespace

std::string GetPlatformDataFolder() {
    const std::string xdg = Environment("XDG_DATA_HOME");
    if (!xdg.empty() && xdg[0] == '/') return StripTrailingSlashes(xdg);
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.local/share";
}

std::string GetPlatformDesktopFolder() {
    const std::string xdg = Environment("XDG_DESKTOP_DIR");
    if (!xdg.empty() && xdg[0] == '/') return StripTrailingSlashes(xdg);
    const std::string home = HomeFolder();
    if (home.empty()) return std::string();
    const std::string configured = DesktopFromUserDirs(home);
    return configured.empty() ? home + "/Desktop" : configured;
}

std::string GetPlatformTempFolder() {
    const std::string tmp = Environment("TMPDIR");
    return (!tmp.empty() && tmp[0] == '/') ? StripTrailingSlashes(tmp) : std::string("/tmp");
}

std::string GetPlatformExecutablePath() {
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return std::string();
        // readlink adds no terminator and cuts a long path silently, so a completely filled buffer
        // may hold only part of it and is retried at twice the size.
        if (static_cast<size_t>(length) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

std::string GetPlatformCurrentFolder() {
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        if (getcwd(buffer.data(), buffer.size())) return std::string(buffer.data());
        // ERANGE alone means the buffer was too small; any other error would not go away with a
        // larger one.
        if (errno != ERANGE) return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

bool SetPlatformCurrentFolder(const std::string& path) { return !path.empty() && chdir(path.c_str()) == 0; }

bool IsPlatformFolder(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsPlatformFile(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool MakePlatformFolder(const std::string& path) {
    if (path.empty()) return false;
    if (mkdir(path.c_str(), 0700) == 0) return true;
    // mkdir also fails when the name already exists, which counts as success only if it is a
    // folder.
    return IsPlatformFolder(path);
}

bool MakePlatformFolderTree(const std::string& path) {
    if (path.empty()) return false;
    if (IsPlatformFolder(path)) return true;
    const std::string trimmed = StripTrailingSlashes(path);
    const size_t slash = trimmed.find_last_of('/');
    // Parents are made first, from the top down: for /a/b/c the recursion reaches /a before /a/b.
    // The result is ignored because a parent still missing makes the final mkdir fail anyway. A
    // slash at position 0 ends the recursion at the root.
    if (slash != std::string::npos && slash > 0) MakePlatformFolderTree(trimmed.substr(0, slash));
    return MakePlatformFolder(trimmed);
}

FILE* OpenPlatformFile(const std::string& path, const char* mode) {
    if (path.empty()) return nullptr;
    return std::fopen(path.c_str(), mode ? mode : "");
}

}  // namespace KX
