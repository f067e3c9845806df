/*
 * Gives content readers one read-and-seek interface over a loose file, a byte range inside a pack,
 * or a memory buffer. m_Mode selects the source, and m_Position counts from the content's start,
 * so a closed handle can be reopened where reading stopped. Loading or decoding moves a file one
 * way into memory mode: its handle is closed, and m_MemoryLength instead of m_Size bounds it. The
 * owner supplies paths and, through its manager, the list row that says whether a loaded file must
 * be decoded.
 */
#include "engine/io/ArchiveFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/io/Archive.h"
#include "engine/io/ArchiveDecoder.h"
#include "engine/io/ArchiveEntry.h"
#include "engine/io/ArchiveInfo.h"
#include "engine/io/ArchiveManager.h"
#include "engine/io/ArchiveScramble.h"
#include "engine/io/FileSystem.h"
#include "engine/platform/Time.h"

namespace KX {

namespace {

uint32_t ClampToU32(uint64_t value) {
    return static_cast<uint32_t>(std::min<uint64_t>(value, std::numeric_limits<uint32_t>::max()));
}

}  // namespace

ArchiveFile::ArchiveFile(Archive* owner, const utf8string& name, int32_t mode, FILE* handle, const ArchiveEntry* entry)
    : m_Owner(owner),
      m_Name(mode == kPack && owner != nullptr ? owner->GetPrefix() + name : name),
      m_Handle(handle),
      m_Mode(mode) {
    if (entry != nullptr) {
        m_Start = entry->offset;
        m_Size = entry->storedSize;
    }
    // DecodeEntry reads from wherever the handle stands, so this seek must come first. With
    // m_Start 0 nothing is moved, and the handle has to arrive at its beginning.
    if (m_Handle != nullptr && m_Start != 0) std::fseek(m_Handle, m_Start, SEEK_SET);
    if (entry != nullptr && !entry->IsStoredAsIs()) DecodeEntry(*entry);
}

ArchiveFile::~ArchiveFile() {
    Close();
    if (m_Owner != nullptr) m_Owner->RemoveOpenFile(this);
}

void ArchiveFile::DecodeEntry(const ArchiveEntry& entry) {
    ArchiveBuffer input;
    size_t read = 0;
    if (m_Handle != nullptr && input.Allocate(entry.storedSize)) {
        read = std::fread(input.Data(), 1, entry.storedSize, m_Handle);
    }
    // Only the bytes actually read go to the decoder, never what lies past them.
    ArchiveBuffer output;
    const ArchiveDecodeResult result =
        ArchiveDecoder::DecodeEntry(entry.kind, input.Data(), read, entry.unpackedSize, kMemoryPadding, output);
    if (result != ArchiveDecodeResult::Ok) {
        m_DecodeFailed = true;
        KX_LOG_ERROR("Pack entry '%s' (kind %d, %u of %u bytes read) does not decode: %s", m_Name.c_str(),
                     static_cast<int>(entry.kind), static_cast<unsigned>(read), static_cast<unsigned>(entry.storedSize),
                     ArchiveDecoder::ResultName(result));
        return;
    }
    // The decoded copy replaces the pack range, so m_Start drops to 0 and GetStoredSize reports
    // the unpacked size from here on.
    std::fclose(m_Handle);
    m_Handle = nullptr;
    m_Memory = std::move(output);
    m_Mode = kMemory;
    m_Start = 0;
    m_Size = entry.unpackedSize;
    m_MemoryLength = entry.unpackedSize;
}

// Puts a fresh handle at m_Start + m_Position: an entry at 4096 read up to 100 resumes at 4196. A
// pack file reopens the pack itself, whose path is the owner's root, so it needs an owner.
void ArchiveFile::Open() {
    if (m_Mode == kMemory || m_Handle != nullptr) return;
    if (m_Owner == nullptr && m_Mode != kDisk) return;
    const utf8string path = m_Mode == kPack ? m_Owner->GetRoot() : GetFullPath();
    m_Handle = OpenFile(path, "rb");
    if (m_Handle != nullptr) std::fseek(m_Handle, static_cast<long>(m_Start) + m_Position, SEEK_SET);
}

void ArchiveFile::Close() {
    if (m_Mode == kMemory) {
        m_Memory.Reset();
        return;
    }
    if (m_Handle != nullptr) {
        std::fclose(m_Handle);
        m_Handle = nullptr;
    }
}

size_t ArchiveFile::Read(void* destination, size_t elementSize, size_t count) {
    if (elementSize == 0 || count == 0) return 0;
    if (m_Mode == kMemory) {
        if (m_Memory.IsEmpty()) return 0;
        const size_t available = m_Position < m_MemoryLength ? m_MemoryLength - m_Position : 0;
        // Whole elements only: with 10 bytes left, an element size of 4 and a count of 5, 2
        // elements are copied and the last 2 bytes stay unread.
        const size_t elements = std::min(count, available / elementSize);
        const size_t bytes = elements * elementSize;
        if (bytes > 0) std::memcpy(destination, m_Memory.Data() + m_Position, bytes);
        m_Position += static_cast<uint32_t>(bytes);
        return elements;
    }
    if (m_Handle == nullptr) return 0;
    if (m_Mode == kPack) {
        // The handle sees the whole pack, so the count is cut to what is left of this entry;
        // otherwise fread would run on into the bytes stored after it.
        const size_t available = m_Position < m_Size ? m_Size - m_Position : 0;
        count = std::min(count, available / elementSize);
        if (count == 0) return 0;
    }
    const size_t elements = std::fread(destination, elementSize, count, m_Handle);
    m_Position = ClampToU32(uint64_t{m_Position} + elements * elementSize);
    return elements;
}

// Finds the size by seeking to the end, then restores the handle's position. An empty file keeps
// m_Size 0, which also means not yet measured, so Seek and GetStoredSize measure it again.
void ArchiveFile::Measure() {
    Open();
    if (m_Handle == nullptr) return;
    if (std::fseek(m_Handle, 0, SEEK_END) == 0) {
        const long end = std::ftell(m_Handle);
        if (end > static_cast<long>(m_Start)) m_Size = ClampToU32(end - m_Start);
    }
    std::fseek(m_Handle, static_cast<long>(m_Start) + m_Position, SEEK_SET);
}

// Works in 64 bits so that no sum wraps before the clamp: at 90 in a 100-byte file, +20 from the
// current position gives 110 and ends at 100. m_Position is stored before Open, because Open seeks
// to it. A closed handle is reopened even when the position stays the same.
uint32_t ArchiveFile::Seek(int32_t offset, int origin) {
    if (m_Mode == kDisk && m_Size == 0) Measure();
    int64_t target = 0;
    switch (origin) {
        case kSeekStart: target = offset; break;
        case kSeekCurrent: target = int64_t{m_Position} + offset; break;
        case kSeekEnd: target = int64_t{End()} + offset; break;
        default: return m_Position;
    }
    target = std::clamp<int64_t>(target, 0, End());
    const bool changed = static_cast<uint32_t>(target) != m_Position;
    m_Position = static_cast<uint32_t>(target);
    if (m_Mode != kMemory) {
        const bool wasClosed = m_Handle == nullptr;
        Open();  // a reopened handle is already at the position
        if (changed && !wasClosed && m_Handle != nullptr) {
            std::fseek(m_Handle, static_cast<long>(m_Start) + m_Position, SEEK_SET);
        }
    }
    return m_Position;
}

uint32_t ArchiveFile::GetStoredSize() {
    if (m_Size == 0 && m_Mode == kDisk) Measure();
    return m_Size;
}

uint32_t ArchiveFile::GetSize() {
    const std::shared_ptr<ArchiveInfo> info = FindArchiveInfo();
    if (info && info->isCompressed) return info->decompressedFileSize;
    return GetStoredSize();
}

std::shared_ptr<ArchiveInfo> ArchiveFile::FindArchiveInfo() const {
    if (m_Owner == nullptr || m_Owner->GetManager() == nullptr) return nullptr;
    return m_Owner->GetManager()->GetArchiveInfo(m_Name);
}

// Keeps m_Position while the file changes to memory mode. If 60 of 100 bytes are read, the other
// 90 bytes of the 150-byte buffer are zeroed and m_MemoryLength is 60. The buffer stays owned by
// this object, so Close invalidates the returned pointer.
uint8_t* ArchiveFile::LoadIntoMemory() {
    if (m_Mode == kMemory) return m_Memory.Data();
    Open();
    if (m_Handle == nullptr) return nullptr;
    const uint32_t size = GetStoredSize();
    if (!m_Memory.Allocate(size_t{size} + kMemoryPadding)) {
        KX_LOG_ERROR("No memory to load '%s' (%u bytes)", m_Name.c_str(), static_cast<unsigned>(size));
        return nullptr;
    }
    std::fseek(m_Handle, m_Start, SEEK_SET);
    const size_t read = std::fread(m_Memory.Data(), 1, size, m_Handle);
    if (read < size) {
        KX_LOG_WARNING("'%s' gave %u of its %u bytes", m_Name.c_str(), static_cast<unsigned>(read),
                       static_cast<unsigned>(size));
    }
    // The content is what was read, followed by zero bytes.
    std::memset(m_Memory.Data() + read, 0, size_t{size} + kMemoryPadding - read);
    std::fclose(m_Handle);
    m_Handle = nullptr;
    m_Mode = kMemory;
    m_MemoryLength = static_cast<uint32_t>(read);

    const std::shared_ptr<ArchiveInfo> info = FindArchiveInfo();
    if (info && info->isCompressed && !DecodeWholeFile(*info)) return nullptr;
    return m_Memory.Data();
}

// Expects the LZMA properties at the front of m_Memory with the stream right behind them. Shorter
// input skips the decoder, since available - kProperties would wrap to a huge size. The output
// needs its own buffer because m_Memory is still the input.
bool ArchiveFile::DecodeWholeFile(const ArchiveInfo& info) {
    constexpr size_t kProperties = ArchiveDecoder::kLzmaPropertiesSize;
    // The list's length is trusted only as far as bytes were really read.
    const size_t available = std::min<size_t>(info.fileSize, m_MemoryLength);
    const uint64_t started = GetTimeMs();
    ArchiveBuffer decoded;
    ArchiveDecodeResult result = ArchiveDecodeResult::InputEnd;
    if (available >= kProperties) {
        result = ArchiveDecoder::DecodeLzma(m_Memory.Data(), m_Memory.Data() + kProperties, available - kProperties,
                                            info.decompressedFileSize, kMemoryPadding, decoded);
    }
    const unsigned long elapsed = static_cast<unsigned long>(GetTimeMs() - started);
    KX_LOG_INFO("Decompressed time %lu (%s)\n", elapsed, m_Name.c_str());
    if (result == ArchiveDecodeResult::Ok) {
        KX_LOG_INFO("%s", ArchiveDecoder::ResultName(result));
        m_Memory = std::move(decoded);
        m_MemoryLength = info.decompressedFileSize;
        return true;
    }
    // A failed decode is not content: the file is left empty.
    KX_LOG_ERROR("%s", ArchiveDecoder::ResultName(result));
    m_Memory.Reset();
    m_MemoryLength = 0;
    return false;
}

uint8_t* ArchiveFile::GetMemory() { return m_Mode == kMemory ? m_Memory.Data() : nullptr; }

FILE* ArchiveFile::GetFileHandle() { return m_Mode == kDisk ? m_Handle : nullptr; }

utf8string ArchiveFile::GetFullPath() const {
    if (m_Owner != nullptr && !m_Owner->GetRoot().IsEmpty()) return m_Owner->GetRoot() + m_Name;
    return m_Name;
}

// Applying the scramble twice restores the input, so kPlain is recorded to stop a second call from
// scrambling the content again. kScrambleUnknown is processed too: call this only when the content
// is known to be scrambled.
bool ArchiveFile::Unscramble() {
    if (m_ScrambleState == kPlain) return false;
    LoadIntoMemory();
    if (m_Mode != kMemory || m_Memory.IsEmpty()) return false;
    ApplyScramble(m_Memory.Data(), 0, m_MemoryLength);
    m_ScrambleState = kPlain;
    return true;
}

// Content already in memory survives the detach, but a pack file can no longer be read, as Open
// needs the owner for its path.
void ArchiveFile::DetachFromArchive(Archive* archive) {
    if (archive != m_Owner) return;
    if (m_Mode != kMemory && m_Handle != nullptr) {
        std::fclose(m_Handle);
        m_Handle = nullptr;
    }
    m_Owner = nullptr;
}

}  // namespace KX
