/*
 * Resolves content names against an ordered list of archives and keeps a separate map of recorded
 * file facts. Lookups stop at the first archive that answers, so mounting at the front lets a new
 * archive hide files of older ones. The map does not affect which archive is chosen; an opened
 * file consults it later, through its archive's manager pointer, to learn its decoded size and
 * whether to decode. That pointer is raw, so it is cleared whenever an archive leaves the list or
 * the manager is destroyed. Lua tables can feed both the list and the map.
 */
#include "engine/io/ArchiveManager.h"

#include <cmath>
#include <utility>
#include <vector>

#include <lua.hpp>

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/LuaVar.h"

namespace KX {

namespace {

// Every key and value of a table, taken out before any of them is used, so
// that using them cannot disturb the walk.
std::vector<std::pair<LuaVar, LuaVar>> TableEntries(const LuaVar& table) {
    std::vector<std::pair<LuaVar, LuaVar>> entries;
    if (!table.IsTable()) return entries;
    LuaState* state = table.GetState();
    LuaStackGuard guard(state);
    lua_State* L = guard.L();
    if (L == nullptr) return entries;
    table.Push();
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        LuaVar value(state);
        value.PopFromStack();
        // lua_next needs the current key on top of the stack to find the next pair, and
        // PopFromStack takes its value off, so a duplicate is popped and the original stays.
        lua_pushvalue(L, -1);
        LuaVar key(state);
        key.PopFromStack();
        entries.emplace_back(std::move(key), std::move(value));
    }
    return entries;
}

// A Lua number truncated to 32 bits the way a C cast of its integer part would.
uint32_t TruncateToU32(double number) {
    // Casting a double outside the int64 range is undefined, so such numbers, infinities and NaN
    // give 0. Within it the low 32 bits remain: 4294967297.5 gives 1, and -1 gives 4294967295.
    if (!std::isfinite(number) || std::fabs(number) >= 9.2e18) return 0;
    return static_cast<uint32_t>(static_cast<int64_t>(number));
}

}  // namespace

ArchiveManager::ArchiveManager() {
    auto root = std::make_shared<Archive>("root", utf8string(), Archive::kFolder, nullptr, utf8string());
    root->SetManager(this);
    m_Archives.PushBack(root);
}

ArchiveManager::~ArchiveManager() {
    // Files that outlive the manager keep their archive but lose the list.
    for (const std::shared_ptr<Archive>& archive : m_Archives) archive->SetManager(nullptr);
}

// The new archive is built, and a pack opened, before the old one is removed, so a failed mount
// leaves the list as it was. Remounting "b" in the list a, b, root gives b, a, root. Replacing
// "root" likewise moves it to the front. With force or an empty path the disk is not checked at
// all.
bool ArchiveManager::AddArchive(const utf8string& name, const utf8string& path, const utf8string& prefix, bool force) {
    std::shared_ptr<Archive> archive;
    if (force || path.IsEmpty() || IsDirectory(path)) {
        archive = std::make_shared<Archive>(name, path, Archive::kFolder, nullptr, prefix);
    } else if (IsFile(path)) {
        archive = std::make_shared<Archive>(name, path, Archive::kPack, nullptr, prefix);
        if (!archive->Open()) return false;
    } else {
        return false;
    }
    // Walking backwards keeps the remaining indices valid after an erase.
    for (int i = m_Archives.Count() - 1; i >= 0; --i) {
        if (m_Archives[i]->GetName() == name) {
            m_Archives[i]->SetManager(nullptr);
            m_Archives.Erase(m_Archives.begin() + i);
        }
    }
    archive->SetManager(this);
    m_Archives.Insert(m_Archives.begin(), archive);
    return true;
}

// Each operation refuses a name that leaves the content folder once, here,
// before any archive is asked, so the refusal is logged once.
bool ArchiveManager::FileExists(const utf8string& name) {
    if (!Archive::AcceptsName(name, "FileExists")) return false;
    for (const std::shared_ptr<Archive>& archive : m_Archives) {
        if (archive->Exists(name)) return true;
    }
    return false;
}

std::shared_ptr<ArchiveFile> ArchiveManager::OpenFile(const utf8string& name) {
    if (!Archive::AcceptsName(name, "OpenFile")) return nullptr;
    for (const std::shared_ptr<Archive>& archive : m_Archives) {
        // A null result from one archive does not end the search; the next archive is tried.
        if (std::shared_ptr<ArchiveFile> file = archive->OpenFile(name)) return file;
    }
    return nullptr;
}

void ArchiveManager::ListFiles(const utf8string& folder, KXVector<utf8string>& out, bool recursive, int what) {
    if (!Archive::AcceptsName(folder, "ListFiles")) return;
    for (const std::shared_ptr<Archive>& archive : m_Archives) {
        archive->ListFiles(folder, out, recursive, what);
    }
}

void ArchiveManager::AddArchiveInfo(const utf8string& filePath, bool isCompressed, uint32_t fileSize,
                                    uint32_t decompressedFileSize, const utf8string& downloadURL) {
    // Files look themselves up by their full name, which for a pack includes the archive's prefix,
    // so filePath must match that name byte for byte.
    if (m_ArchiveInfos.count(filePath) != 0) return;
    auto info = std::make_shared<ArchiveInfo>();
    info->isCompressed = isCompressed;
    info->fileSize = fileSize;
    info->decompressedFileSize = decompressedFileSize;
    info->downloadURL = downloadURL;
    m_ArchiveInfos.emplace(filePath, std::move(info));
}

void ArchiveManager::AddArchivesFromDescription(const LuaVar& description) {
    if (!description.IsTable()) return;
    for (const auto& [key, value] : TableEntries(description.Get("archives"))) {
        if (!value.IsString()) continue;
        const utf8string path = value.ToString();
        // Each mount goes to the front, so the string visited last is searched first. A string
        // that cannot be mounted is passed over and the rest still mount.
        AddArchive(path, path, utf8string(), false);
    }
}

void ArchiveManager::AddArchiveInfos(const LuaVar& archiveList) {
    for (const auto& [key, row] : TableEntries(archiveList)) {
        if (!row.IsTable()) continue;
        utf8string filePath;
        const LuaVar path = row.Get("filePath");
        if (path.IsString()) filePath = path.ToString();
        // Lets a list be keyed by path instead of naming the path in each row.
        if (filePath.IsEmpty()) filePath = key.ToString();
        utf8string downloadURL;
        const LuaVar url = row.Get("downloadURL");
        if (url.IsString()) downloadURL = url.ToString();
        const LuaVar compressed = row.Get("isCompressed");
        // Only a real Lua boolean counts; a number 1 or the string "true" leaves the file marked
        // as not compressed.
        const bool isCompressed = compressed.IsBoolean() && compressed.ToBoolean();
        const LuaVar size = row.Get("fileSize");
        // A compressed row without a numeric fileSize gets 0, which leaves the whole-file decode
        // no input, so loading that file fails.
        const uint32_t fileSize = size.IsNumber() ? TruncateToU32(size.ToNumber()) : 0;
        uint32_t decompressedFileSize = 0;
        if (isCompressed) {
            const LuaVar decompressed = row.Get("decompressedFileSize");
            if (decompressed.IsNumber()) decompressedFileSize = TruncateToU32(decompressed.ToNumber());
        }
        AddArchiveInfo(filePath, isCompressed, fileSize, decompressedFileSize, downloadURL);
    }
}

void ArchiveManager::OnMessage(const Message&) {}

std::shared_ptr<ArchiveInfo> ArchiveManager::GetArchiveInfo(const utf8string& filePath) const {
    const auto found = m_ArchiveInfos.find(filePath);
    return found == m_ArchiveInfos.end() ? nullptr : found->second;
}

bool ArchiveManager::IsCompressed(const utf8string& filePath) const {
    const std::shared_ptr<ArchiveInfo> info = GetArchiveInfo(filePath);
    return info && info->isCompressed;
}

}  // namespace KX
