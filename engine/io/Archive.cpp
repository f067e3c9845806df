/*
 * Serves files by name from a disk folder or a pack file through the same calls. Folder names are
 * checked and joined to the root; for a pack, Exists and OpenFile first make sure that Open has
 * read its directory, then look up the prefixed name there. Opened files are listed by plain
 * pointer until RemoveOpenFile takes them out or Close detaches them. Listings walk the disk or
 * the pack's directory tree and add full paths to the caller's vector.
 */
#include "engine/io/Archive.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/ArchiveFile.h"
#include "engine/io/FileSystem.h"

namespace KX {

namespace {

utf8string WithSlashes(const utf8string& path) {
    std::string bytes = path.Bytes();
    std::replace(bytes.begin(), bytes.end(), '\\', '/');
    return utf8string(std::move(bytes));
}

utf8string NormalisedFolderRoot(const utf8string& root) {
    std::string bytes = WithSlashes(root).Bytes();
    // "data" becomes "data/", so names can simply be appended. An empty root stays empty; a slash
    // there would turn relative names into absolute ones.
    if (!bytes.empty() && bytes.back() != '/') bytes.push_back('/');
    return utf8string(std::move(bytes));
}

utf8string NormalisedPrefix(const utf8string& prefix) {
    // An empty prefix must stay empty, or the slash added below would stand in front of each name
    // and no entry would match.
    if (prefix.IsEmpty()) return prefix;
    std::string bytes = prefix.Bytes() + "/";
    // The search resumes at the same position after erasing, so longer runs shrink too: "a///b/"
    // becomes "a//b/" and then "a/b/".
    for (size_t at = bytes.find("//"); at != std::string::npos; at = bytes.find("//", at)) {
        bytes.erase(at, 1);
    }
    return utf8string(std::move(bytes));
}

// Names in a folder, sorted so that listings do not depend on the file system.
std::vector<std::string> FolderNames(const std::string& base) {
    std::vector<std::string> names;
    std::error_code failure;
    // An empty base means the working directory. With the error code nothing is thrown for a
    // folder that cannot be read: the list is empty, or ends with the names found so far.
    std::filesystem::directory_iterator it(base.empty() ? std::string(".") : base, failure), end;
    for (; !failure && it != end; it.increment(failure)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool NameEquals(const std::string& name, const char* bytes, size_t length) {
    // Compares bytes, so upper and lower case differ. The length test keeps memcmp away from empty
    // names.
    return name.size() == length && (length == 0 || std::memcmp(name.data(), bytes, length) == 0);
}

}  // namespace

bool Archive::IsNameInside(const utf8string& name) {
    const std::string& bytes = name.Bytes();
    const auto isSeparator = [](char c) { return c == '/' || c == '\\'; };
    if (!bytes.empty() && isSeparator(bytes[0])) return false;
    // A drive ("C:" or "C:/...") names a place of its own on the system the content came from.
    if (bytes.size() >= 2 && std::isalpha(static_cast<unsigned char>(bytes[0])) && bytes[1] == ':' &&
        (bytes.size() == 2 || isSeparator(bytes[2])))
        return false;
    size_t start = 0;
    // Looks at each piece between separators and refuses one that is exactly "..", so "a/../b"
    // fails although it would end inside, while "a..b" passes. The bound includes the size itself,
    // which lets a name that is empty or ends in a separator finish with an empty piece.
    while (start <= bytes.size()) {
        size_t end = start;
        while (end < bytes.size() && !isSeparator(bytes[end])) ++end;
        if (end - start == 2 && bytes[start] == '.' && bytes[start + 1] == '.') return false;
        start = end + 1;
    }
    return true;
}

bool Archive::AcceptsName(const utf8string& name, const char* operation) {
    if (IsNameInside(name)) return true;
    KX_LOG_WARNING("%s: '%s' reaches outside the content folder and is refused", operation, name.c_str());
    return false;
}

// Only a folder's root gets a closing slash, because names are appended to it; a pack's root is
// the path of the pack file itself.
Archive::Archive(const utf8string& name, const utf8string& root, int32_t kind, FILE* packHandle,
                 const utf8string& prefix)
    : m_Name(name),
      m_Root(kind == kFolder ? NormalisedFolderRoot(root) : WithSlashes(root)),
      m_Kind(kind),
      m_PackHandle(packHandle),
      m_Prefix(NormalisedPrefix(prefix)) {}

Archive::~Archive() { Close(); }

bool Archive::Open() {
    if (m_Kind == kFolder) return true;
    // The directory is read once; later calls return here until Close clears the handle.
    if (m_PackHandle != nullptr) return true;

    FILE* file = KX::OpenFile(m_Root, "rb");
    if (file == nullptr) {
        KX_LOG_WARNING("Pack '%s' cannot be opened", m_Root.c_str());
        return false;
    }
    std::string error;
    // Stays -1 when the seek fails, and ftell gives -1 on its own failure, so both end in the same
    // refusal below.
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    auto directory = std::make_unique<ArchiveDirectory>();
    if (size < 0) {
        error = "its size cannot be measured";
    } else if (directory->Read(file, static_cast<uint64_t>(size), &error)) {
        // Handle and directory are taken over together, and only after the directory was read in
        // full.
        m_PackHandle = file;
        m_Directory = std::move(directory);
        return true;
    }
    // Nothing is stored on failure, so the next call tries the pack again.
    std::fclose(file);
    KX_LOG_ERROR("Pack '%s' is refused: %s", m_Root.c_str(), error.c_str());
    return false;
}

const ArchiveFolder* Archive::GetDirectory() const { return m_Directory ? m_Directory->GetRoot() : nullptr; }

bool Archive::Exists(const utf8string& name) {
    // The name is tested first, so a refused name never reaches the disk.
    if (m_Kind == kFolder) return AcceptsName(name, "Exists") && IsFile(m_Root + name);
    // Open has to come first: GetDirectory is null until it has read the pack.
    return Open() && FindEntry(GetDirectory(), m_Prefix + name) != nullptr;
}

// Goes down one folder for each piece that ends in a slash and leaves the rest to the caller. For
// "a/b/c.txt" it returns folder b with 4 bytes consumed; without a slash it returns the starting
// folder and 0. A missing folder, or a null start, gives null, and consumed then has no use.
const ArchiveFolder* Archive::FindFolder(const ArchiveFolder* folder, const char* path, size_t length,
                                         size_t* consumed) {
    size_t position = 0;
    while (folder != nullptr) {
        const void* slash = std::memchr(path + position, '/', length - position);
        if (slash == nullptr) break;
        const size_t componentLength = static_cast<const char*>(slash) - (path + position);
        const ArchiveFolder* child = folder->folders;
        while (child != nullptr && !NameEquals(child->name, path + position, componentLength)) {
            child = child->next;
        }
        folder = child;
        position += componentLength + 1;
    }
    *consumed = position;
    return folder;
}

const ArchiveEntry* Archive::FindEntry(const ArchiveFolder* folder, const utf8string& path) {
    if (folder == nullptr) return nullptr;
    const std::string& bytes = path.Bytes();
    size_t consumed = 0;
    folder = FindFolder(folder, bytes.data(), bytes.size(), &consumed);
    if (folder == nullptr || consumed == bytes.size()) return nullptr;  // "a/" names no entry
    const char* rest = bytes.data() + consumed;
    const size_t restLength = bytes.size() - consumed;
    // When a folder holds two entries of the same name, the first in the list is taken.
    for (const ArchiveEntry* entry = folder->files; entry != nullptr; entry = entry->next) {
        if (NameEquals(entry->name, rest, restLength)) return entry;
    }
    return nullptr;
}

std::shared_ptr<ArchiveFile> Archive::OpenFile(const utf8string& name) {
    std::shared_ptr<ArchiveFile> file;
    if (m_Kind == kFolder) {
        if (!AcceptsName(name, "OpenFile")) return nullptr;
        const utf8string path = m_Root + name;
        if (!IsFile(path)) return nullptr;
        FILE* handle = KX::OpenFile(path, "rb");
        if (handle == nullptr) return nullptr;
        file = std::make_shared<ArchiveFile>(this, name, ArchiveFile::kDisk, handle, nullptr);
    } else {
        if (!Open()) return nullptr;
        const ArchiveEntry* entry = FindEntry(GetDirectory(), m_Prefix + name);
        if (entry == nullptr) return nullptr;
        // Every opened entry gets its own handle, so entries can be read side by side.
        FILE* handle = KX::OpenFile(m_Root, "rb");
        if (handle == nullptr) return nullptr;
        file = std::make_shared<ArchiveFile>(this, name, ArchiveFile::kPack, handle, entry);
        // Tested before the file is entered in m_OpenFiles, so a damaged entry is never listed as
        // open.
        if (file->HasDecodeFailed()) {
            KX_LOG_ERROR("'%s' in pack '%s' is damaged and is not opened", file->GetName().c_str(), m_Root.c_str());
            return nullptr;
        }
    }
    // A plain pointer that does not keep the file alive. A file that goes before the archive must
    // be taken out through RemoveOpenFile, or Close would call a destroyed object.
    m_OpenFiles.PushBack(file.get());
    return file;
}

void Archive::ListFiles(const utf8string& folder, KXVector<utf8string>& out, bool recursive, int what) {
    utf8string path = folder;
    // FindFolder only descends into pieces that end in a slash: for "a/b" it would stop at a, for
    // "a/b/" it reaches b.
    if (!path.IsEmpty() && !path.EndsWith("/")) path += "/";
    if (m_Kind == kFolder) {
        // A folder may be named with the archive's root in front.
        const bool rooted = !m_Root.IsEmpty() && path.StartsWith(m_Root);
        // With root "data/" the folder "data/maps/" leaves "maps/" for the name check; the full
        // path is then listed as it is, so the root is not added twice.
        const utf8string inside = rooted ? utf8string(path.Bytes().substr(m_Root.Bytes().size())) : path;
        if (!AcceptsName(inside, "ListFiles")) return;
        ListFolder(rooted ? path : m_Root + path, out, recursive, what);
        return;
    }
    const std::string& bytes = path.Bytes();
    size_t consumed = 0;
    const ArchiveFolder* start = FindFolder(GetDirectory(), bytes.data(), bytes.size(), &consumed);
    if (start != nullptr) ListPackFolder(start, path, out, recursive, what);
}

void Archive::ListFolder(const utf8string& base, KXVector<utf8string>& out, bool recursive, int what) {
    for (const std::string& name : FolderNames(base.Bytes())) {
        const utf8string path = base + utf8string(name);
        if (IsDirectory(path)) {
            // A folder's line comes before its contents, unlike in a pack listing. The paths keep
            // the base in front, as in "data/a/" followed by "data/a/x".
            if (what & kListFolders) out.PushBack(path + "/");
            if (recursive) ListFolder(path + "/", out, recursive, what);
        } else if (what & kListFiles) {
            out.PushBack(path);
        }
    }
}

void Archive::ListPackFolder(const ArchiveFolder* folder, const utf8string& path, KXVector<utf8string>& out,
                             bool recursive, int what) {
    // Sub-folders are listed (when recursive) before a folder's own lines. The
    // walk keeps its own stack: a damaged pack may nest folders very deeply.
    struct Frame {
        // One folder being walked. nextChild is the sub-folder still to be entered; it is null
        // from the start when the listing is not recursive, so the folder's own lines follow at
        // once.
        const ArchiveFolder* folder;
        utf8string path;
        const ArchiveFolder* nextChild;
    };
    std::vector<Frame> stack;
    stack.push_back(Frame{folder, path, recursive ? folder->folders : nullptr});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (const ArchiveFolder* child = frame.nextChild) {
            // The frame is finished with before the push below: push_back may move the stack's
            // elements and leave this reference dangling. The next round fetches the top again.
            frame.nextChild = child->next;
            utf8string childPath = frame.path + utf8string(child->name) + "/";
            stack.push_back(Frame{child, std::move(childPath), child->folders});
            continue;
        }
        // Reached once the sub-folders are done. A folder with sub-folder a, which holds x, and a
        // file y gives "a/x", "a/", "y".
        if (what & kListFolders) {
            for (const ArchiveFolder* child = frame.folder->folders; child; child = child->next) {
                out.PushBack(frame.path + utf8string(child->name) + "/");
            }
        }
        if (what & kListFiles) {
            for (const ArchiveEntry* entry = frame.folder->files; entry; entry = entry->next) {
                out.PushBack(frame.path + utf8string(entry->name));
            }
        }
        stack.pop_back();
    }
}

void Archive::RemoveOpenFile(ArchiveFile* file) { m_OpenFiles.Remove(file); }

void Archive::Close() {
    // Detaching edits nothing here: the list is taken first.
    KXVector<ArchiveFile*> openFiles;
    openFiles.Swap(m_OpenFiles);
    // Files are detached while the pack's directory still exists, since those opened from a pack
    // were given a pointer to their entry in it.
    for (ArchiveFile* file : openFiles) file->DetachFromArchive(this);
    if (m_PackHandle != nullptr) {
        std::fclose(m_PackHandle);
        m_PackHandle = nullptr;
    }
    // With handle and directory both gone, a later Open reads the pack anew.
    m_Directory.reset();
}

}  // namespace KX
