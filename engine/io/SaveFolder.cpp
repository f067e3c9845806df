/*
 * Gets the save folder from a replaceable source and builds file paths in it. PathOf goes through
 * Get, so asking for a path also creates a missing folder, and an empty result means that nothing
 * can be saved.
 */
#include "engine/io/SaveFolder.h"

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"

namespace KX {

namespace {

SaveFolder::Source& SourceSlot() {
    static SaveFolder::Source source;
    return source;
}

}  // namespace

void SaveFolder::SetSource(Source source) { SourceSlot() = std::move(source); }

utf8string SaveFolder::Get() {
    const Source& source = SourceSlot();
    if (!source) return utf8string();
    utf8string folder = NormalizePath(source());
    if (folder.IsEmpty()) return folder;
    if (!IsDirectory(folder) && !CreateDirectoryPath(folder)) {
        KX_LOG_ERROR("The save folder '%s' cannot be created", folder.c_str());
        return utf8string();
    }
    return folder;
}

utf8string SaveFolder::PathOf(const utf8string& fileName) {
    const utf8string folder = Get();
    if (folder.IsEmpty()) return folder;
    utf8string path = folder;
    // A root folder already ends with the separator: "/" and "a.lua" give "/a.lua", not "//a.lua".
    if (!path.EndsWith("/")) path += "/";
    return path + fileName;
}

}  // namespace KX
