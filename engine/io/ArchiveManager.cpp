#include "engine/io/ArchiveManager.h"

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"

namespace KX {

ArchiveManager::ArchiveManager() {
    auto root = std::make_shared<Archive>("root", utf8string(), Archive::kFolder, nullptr,
                                          utf8string());
    root->SetManager(this);
    m_Archives.PushBack(root);
}

ArchiveManager::~ArchiveManager() {
    // Files that outlive the manager keep their archive but lose the list.
    for (const std::shared_ptr<Archive>& archive : m_Archives) archive->SetManager(nullptr);
}

bool ArchiveManager::AddArchive(const utf8string& name, const utf8string& path,
                                const utf8string& prefix, bool force) {
    std::shared_ptr<Archive> archive;
    if (force || path.IsEmpty() || IsDirectory(path)) {
        archive = std::make_shared<Archive>(name, path, Archive::kFolder, nullptr, prefix);
    } else if (IsFile(path)) {
        archive = std::make_shared<Archive>(name, path, Archive::kPack, nullptr, prefix);
        if (!archive->Open()) return false;
    } else {
        return false;
    }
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

bool ArchiveManager::FileExists(const utf8string& name) {
    for (const std::shared_ptr<Archive>& archive : m_Archives) {
        if (archive->Exists(name)) return true;
    }
    return false;
}

std::shared_ptr<ArchiveFile> ArchiveManager::OpenFile(const utf8string& name) {
    for (const std::shared_ptr<Archive>& archive : m_Archives) {
        if (std::shared_ptr<ArchiveFile> file = archive->OpenFile(name)) return file;
    }
    return nullptr;
}

void ArchiveManager::ListFiles(const utf8string& folder, KXVector<utf8string>& out,
                               bool recursive, int what) {
    for (const std::shared_ptr<Archive>& archive : m_Archives) {
        archive->ListFiles(folder, out, recursive, what);
    }
}

void ArchiveManager::AddArchiveInfo(const utf8string& filePath, bool isCompressed,
                                    uint32_t fileSize, uint32_t decompressedFileSize,
                                    const utf8string& downloadURL) {
    if (m_ArchiveInfos.count(filePath) != 0) return;
    auto info = std::make_shared<ArchiveInfo>();
    info->isCompressed = isCompressed;
    info->fileSize = fileSize;
    info->decompressedFileSize = decompressedFileSize;
    info->downloadURL = downloadURL;
    m_ArchiveInfos.emplace(filePath, std::move(info));
}

std::shared_ptr<ArchiveInfo> ArchiveManager::GetArchiveInfo(const utf8string& filePath) const {
    const auto found = m_ArchiveInfos.find(filePath);
    return found == m_ArchiveInfos.end() ? nullptr : found->second;
}

bool ArchiveManager::IsCompressed(const utf8string& filePath) const {
    const std::shared_ptr<ArchiveInfo> info = GetArchiveInfo(filePath);
    return info && info->isCompressed;
}

}  // namespace KX
