#include "engine/framework/ObservedFile.h"

namespace KX {

ObservedFile::ObservedFile(const utf8string& fileName, const utf8string& fullPath, const utf8string& extra)
    : m_FileName(fileName), m_FullPath(fullPath), m_Extra(extra) {}

ObservedFile::~ObservedFile() = default;

bool ObservedFile::OnContentsRead(const void*, size_t, const utf8string&) { return true; }

bool ObservedFile::OnContentsChanged(const utf8string&, const void*, size_t, const utf8string&) { return true; }

}  // namespace KX
