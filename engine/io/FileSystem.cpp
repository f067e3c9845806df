/*
 * Rewrites path text and wraps the platform layer's folder and file calls in utf8string.
 * GetDirectoryName and GetFileName split through SplitAtLastSeparator, which leans on
 * NormalizePath, while the extension functions search the text as given. ExpandPathPlaceholders
 * joins the two halves by asking the folder getters for its values. The only shared state that
 * changes is the application-name source, which is read and replaced under a lock.
 */
#include "engine/io/FileSystem.h"

#include "engine/core/Language.h"
#include "engine/platform/Folders.h"

#include <mutex>

namespace KX {

namespace {

// Guards g_ApplicationNameSource, which one thread may replace while another expands a path.
std::mutex g_SourceLock;
PathTextSource g_ApplicationNameSource;

// Hands out a copy, so the source is called after the lock is released. A source that itself
// reached SetPathApplicationNameSource would otherwise block on this non-recursive mutex.
PathTextSource Source(const PathTextSource& source) {
    std::lock_guard<std::mutex> lock(g_SourceLock);
    return source;
}

// Replaces every occurrence, scanning on after each inserted value.
void ReplaceAll(std::string& text, const std::string& find, const std::string& value) {
    size_t at = 0;
    while ((at = text.find(find, at)) != std::string::npos) {
        text.replace(at, find.size(), value);
        // Without this step a value that contains the search text would be found again and the
        // loop would not end.
        at += value.size();
    }
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

const char* const kReservedNames[] = {
    "CON",  "PRN",  "AUX",  "CLOCK$", "NUL",  "COM0", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT0", "LPT1",   "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9",
};

// Matches a device name alone or directly followed by a dot: "CON" and "CON.txt" are reserved,
// "CONSOLE.txt" is not.
bool IsReservedName(const std::string& name) {
    for (const char* reserved : kReservedNames) {
        const std::string device(reserved);
        if (name == device) return true;
        if (name.size() > device.size() && name.compare(0, device.size(), device) == 0 && name[device.size()] == '.')
            return true;
    }
    return false;
}

// The range test drops control characters, DEL and everything beyond ASCII. MakeSafeFileName
// passes 0x80 for a multi-byte character so that it ends up here.
bool IsNeverKept(uint32_t c) {
    static const char kNeverKept[] = "*+#:?[]|<>/\\\"";
    if (c < 0x20 || c > 0x7E) return true;
    for (const char* p = kNeverKept; *p; ++p)
        if (c == static_cast<unsigned char>(*p)) return true;
    return false;
}

// Where the last '/' of the normalised path splits the given one. The
// position is applied to the path as given when normalising kept its length
// (only backslashes changed), so its separators stay as they were; otherwise
// ("//", "./" or a trailing '/') a position in one text means nothing in the
// other, and the normalised path is split instead.
void SplitAtLastSeparator(const utf8string& path, std::string& directory, std::string& file) {
    // "a\b\c.txt" keeps its length when normalised, so the slash at 3 splits the given text into
    // "a\b" and "c.txt". "a//b" shrinks to "a/b", and that text is split into "a" and "b".
    const std::string normalized = NormalizePath(path).Bytes();
    const std::string& source = normalized.size() == path.Bytes().size() ? path.Bytes() : normalized;
    const size_t slash = normalized.rfind('/');
    if (slash == std::string::npos) {
        directory.clear();
        file = source;
        return;
    }
    directory = source.substr(0, slash);
    file = source.substr(slash + 1);
}

// Leaves at least one character, so the root folder "/" stays "/" and does not become an empty
// path.
utf8string WithoutTrailingSeparator(std::string folder) {
    while (folder.size() > 1 && IsSeparator(folder.back())) folder.pop_back();
    return folder;
}

}  // namespace

utf8string NormalizePath(const utf8string& path) {
    std::string text = path.Bytes();
    if (text.empty()) return text;
    for (char& c : text)
        if (c == '\\') c = '/';
    size_t at = 0;
    while ((at = text.find("//", at)) != std::string::npos) text.replace(at++, 2, "/");
    if (!text.empty() && text.back() == '/') text.pop_back();
    at = 0;
    // After an erase the search resumes at the same position, because the text that moved up may
    // start with another "./". A dot that follows a dot belongs to "../" and is stepped over:
    // "a/./b/../c" becomes "a/b/../c".
    while ((at = text.find("./", at)) != std::string::npos) {
        if (at > 0 && text[at - 1] == '.')
            ++at;
        else
            text.erase(at, 2);
    }
    return text;
}

utf8string NormalizeRelativePath(const utf8string& path) {
    std::string text = NormalizePath(path).Bytes();
    if (!text.empty() && text[0] == '/') text.erase(0, 1);
    return text;
}

utf8string GetDirectoryName(const utf8string& path) {
    std::string directory, file;
    SplitAtLastSeparator(path, directory, file);
    return directory;
}

utf8string GetFileName(const utf8string& path) {
    std::string directory, file;
    SplitAtLastSeparator(path, directory, file);
    return file;
}

utf8string GetFileBaseName(const utf8string& path) {
    const utf8string name = GetFileName(path);
    // The name is empty for a path such as "/", which normalises to nothing.
    return name.IsEmpty() ? path : RemoveFileExtension(name);
}

utf8string GetFileExtension(const utf8string& path) {
    const std::string& text = path.Bytes();
    const size_t dot = text.rfind('.');
    if (dot == std::string::npos) return path;
    return utf8string(text.substr(dot + 1)).ToLower();
}

utf8string RemoveFileExtension(const utf8string& path) {
    const std::string& text = path.Bytes();
    const size_t dot = text.rfind('.');
    if (dot == std::string::npos) return path;
    // A dot before the last separator belongs to a folder: "v1.2/readme" comes back whole, while
    // "v1.2/readme.txt" loses ".txt".
    const size_t separator = text.find_last_of("/\\");
    if (separator != std::string::npos && separator > dot) return path;
    return text.substr(0, dot);
}

// Walks the name character by character and leaves out what may not stay. Nothing is put in its
// place, so the result can be shorter or even empty: with spaces allowed, "My Game: 2." becomes
// "My Game 2".
utf8string MakeSafeFileName(const utf8string& name, bool spacesAllowed) {
    const std::string& text = name.Bytes();
    // Judged on the whole name before anything is dropped. Losing the first character is what
    // breaks the match: "NUL.txt" becomes "UL.txt".
    const bool reserved = IsReservedName(text);
    std::string result;
    size_t at = 0;
    for (int index = 0; at < text.size(); ++index) {
        size_t length = static_cast<size_t>(Utf8SequenceLength(static_cast<unsigned char>(text[at])));
        // A sequence cut off at the end of the text announces more bytes than are left; without
        // the limit, at would run past the end.
        if (length > text.size() - at) length = text.size() - at;
        const bool last = at + length == text.size();
        // Only an ASCII character can be kept, and it is one byte long.
        const uint32_t c = length == 1 ? static_cast<unsigned char>(text[at]) : 0x80u;
        bool keep = true;
        if (index == 0 && (reserved || c == '.' || c == ' '))
            keep = false;
        else if (IsNeverKept(c))
            keep = false;
        else if (c == ' ' && !spacesAllowed)
            keep = false;
        else if (c == '.' && last)
            keep = false;
        if (keep) result += static_cast<char>(c);
        at += length;
    }
    return result;
}

utf8string ExpandPathPlaceholders(const utf8string& path) {
    std::string text = path.Bytes();
    // Each folder is asked only when its placeholder is there: asking for the
    // data folder creates it.
    const struct {
        const char* placeholder;
        // Lambdas without captures convert to plain function pointers, so building the table calls
        // none of the folder getters.
        utf8string (*value)();
    } folders[] = {
        {"<shared app data>", [] { return GetDataDirectory(true); }},
        {"<local app data>", [] { return GetDataDirectory(false); }},
        {"<app dir>", [] { return GetApplicationDirectory(); }},
        {"<desktop>", [] { return GetDesktopDirectory(); }},
        {"<work>", [] { return GetWorkingDirectory(); }},
        {"<app>", [] { return GetApplicationPath(); }},
        {"<temp>", [] { return GetTempDirectory(); }},
    };
    // Each pass scans the whole text, including what earlier passes inserted, so a placeholder
    // inside an inserted folder is still replaced if its turn comes later.
    for (const auto& folder : folders)
        if (text.find(folder.placeholder) != std::string::npos)
            ReplaceAll(text, folder.placeholder, folder.value().Bytes());

    ReplaceAll(text, "<studio>", "Quillfern");
    if (text.find("<language>") != std::string::npos) ReplaceAll(text, "<language>", GetLanguage().Bytes());
    if (text.find("<game name>") != std::string::npos) {
        // The name is free text, so it goes through MakeSafeFileName before it enters the path; a
        // '/' or ':' in it would otherwise change the path's meaning.
        const PathTextSource application = Source(g_ApplicationNameSource);
        if (application) ReplaceAll(text, "<game name>", MakeSafeFileName(application(), true).Bytes());
    }
    return text;
}

// An expansion already under way works on its own copy of the old source and is not waited for, so
// whatever that source captures must live until the expansion ends.
void SetPathApplicationNameSource(PathTextSource source) {
    std::lock_guard<std::mutex> lock(g_SourceLock);
    g_ApplicationNameSource = std::move(source);
}

bool IsDirectory(const utf8string& path) { return IsPlatformFolder(path.Bytes()); }

bool IsFile(const utf8string& path) { return IsPlatformFile(path.Bytes()); }

// Recurses towards the root until it meets an existing folder or a path with no parent left, then
// creates on the way back: for "a/b/c" that is "a", "a/b", "a/b/c". Results of the single steps
// are not read; the final folder check decides, so a folder that someone else created in the
// meantime counts as success.
bool CreateDirectoryPath(const utf8string& path) {
    const std::string& text = path.Bytes();
    if (text.empty()) return false;
    if (IsPlatformFolder(text)) return true;
    const size_t separator = text.find_last_of("/\\");
    if (separator != std::string::npos && separator > 0) CreateDirectoryPath(text.substr(0, separator));
    MakePlatformFolder(text);
    return IsPlatformFolder(text) && SetFolderPermissions(path);
}

FILE* OpenFile(const utf8string& path, const char* mode) { return OpenPlatformFile(path.Bytes(), mode); }

void CloseFile(FILE* file) {
    // fclose does not accept null; with this test the result of a failed OpenFile can be passed on
    // as it is.
    if (file) std::fclose(file);
}

bool SetFolderPermissions(const utf8string&) { return true; }

utf8string GetWorkingDirectory() { return GetPlatformCurrentFolder(); }

bool SetWorkingDirectory(const utf8string& path) { return SetPlatformCurrentFolder(path.Bytes()); }

utf8string GetApplicationPath() { return GetPlatformExecutablePath(); }

utf8string GetApplicationDirectory() {
    const std::string path = GetPlatformExecutablePath();
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

utf8string GetDesktopDirectory() {
    std::string folder = GetPlatformDesktopFolder();
    // An unknown folder has to stay empty: adding '/' would turn it into the root.
    if (!folder.empty() && !IsSeparator(folder.back())) folder += '/';
    return folder;
}

utf8string GetTempDirectory() { return WithoutTrailingSeparator(GetPlatformTempFolder()); }

utf8string GetDataDirectory(bool) {
    std::string folder = GetPlatformDataFolder();
    if (folder.empty()) return utf8string();
    if (!IsSeparator(folder.back())) folder += '/';
    // Takes the '/' added above off again, so GetAppDataDirectory can append "/<game specific>"
    // without doubling the separator.
    const utf8string normalized = NormalizePath(folder);
    CreateDirectoryPath(normalized);
    return normalized;
}

utf8string GetAppDataDirectory(bool shared) {
    const utf8string folder = GetDataDirectory(shared);
    return folder.IsEmpty() ? folder : folder + "/<game specific>";
}

}  // namespace KX
