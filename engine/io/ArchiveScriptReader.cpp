/*
 * Connects a Lua state's script loading to the mounted archives. Install registers three
 * callbacks; the reader finds, decodes and copies a script, while the file scrambler works
 * directly on a disk path without asking the archives.
 */
#include "engine/io/ArchiveScriptReader.h"

#include "engine/core/Log.h"
#include "engine/io/ArchiveManager.h"
#include "engine/io/ArchiveScramble.h"

namespace KX {

void ArchiveScriptReader::Install(LuaState& state, ArchiveManager& manager) {
    // The callback keeps this raw pointer, so the manager must outlive the state's use of its
    // reader.
    ArchiveManager* archives = &manager;
    state.SetFileReader(
        [archives](const utf8string& path, LuaState::ScriptFile& out) { return Read(*archives, path, out); });
    state.SetUnscrambler(
        [](std::string& bytes) { ApplyScramble(bytes.data(), 0, static_cast<int64_t>(bytes.size())); });
    state.SetFileScrambler([](const utf8string& path) { return ScrambleFileInPlace(path); });
}

bool ArchiveScriptReader::Read(ArchiveManager& manager, const utf8string& path, LuaState::ScriptFile& out) {
    const std::shared_ptr<ArchiveFile> file = manager.OpenFile(path);
    if (!file) return false;
    // Packed content and whole-file compressed content count as checked.
    const Archive* owner = file->GetOwner();
    out.trusted = (owner != nullptr && owner->GetKind() == Archive::kPack) || manager.IsCompressed(path);
    if (file->GetScrambleState() == ArchiveFile::kScrambled) file->Unscramble();
    const uint8_t* memory = file->LoadIntoMemory();
    if (memory == nullptr) {
        KX_LOG_ERROR("Script '%s' could not be loaded", path.c_str());
        return false;
    }
    // The length is taken after loading, since decoding can change it, and it leaves out the zero
    // padding. The copy lets the file be released on return.
    out.bytes.assign(reinterpret_cast<const char*>(memory), file->GetMemoryLength());
    out.possiblyScrambled = file->GetScrambleState() == ArchiveFile::kScrambleUnknown;
    return true;
}

}  // namespace KX
