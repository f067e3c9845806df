/*
 * Parses a pack file's header and tag stream into a tree of folders and file entries. A small
 * bounded reader tracks the position and checks lengths against what is left of the file. The
 * parse loop keeps a current folder and a stack of its ancestors, and links new nodes in as tags
 * arrive. The first inconsistency stops the parse with a text describing it.
 */
#include "engine/io/ArchiveDirectory.h"

#include <cstring>
#include <vector>

namespace KX {

namespace {

// Reads the directory stream, tracking the position so that every length and
// offset can be compared with what is left of the file before it is used.
class DirectoryStream {
public:
    // The file must stand at offset 0 here, since m_Position starts at 0 and is advanced in step
    // with the reads.
    DirectoryStream(FILE* file, uint64_t fileSize) : m_File(file), m_FileSize(fileSize) {}

    uint64_t Position() const { return m_Position; }
    uint64_t Remaining() const { return m_FileSize - m_Position; }

    bool ReadBytes(void* out, size_t count) {
        // Checking first keeps m_Position <= m_FileSize, so the subtraction in Remaining cannot
        // wrap.
        if (count > Remaining()) return false;
        if (count > 0 && std::fread(out, 1, count, m_File) != count) return false;
        m_Position += count;
        return true;
    }
    bool ReadU8(uint8_t* value) { return ReadBytes(value, 1); }
    // Values are little-endian and built by shifts, so the host's byte order does not matter:
    // bytes 0x34 0x12 give 0x1234.
    bool ReadU16(uint16_t* value) {
        uint8_t bytes[2];
        if (!ReadBytes(bytes, sizeof bytes)) return false;
        *value = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
        return true;
    }
    bool ReadU32(uint32_t* value) {
        uint8_t bytes[4];
        if (!ReadBytes(bytes, sizeof bytes)) return false;
        *value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                 static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
        return true;
    }
    bool ReadName(std::string* name) {
        uint16_t length = 0;
        if (!ReadU16(&length) || length > Remaining()) return false;
        name->resize(length);
        return ReadBytes(name->data(), length);
    }
    bool Skip(uint32_t count) {
        if (count > Remaining()) return false;
        if (count > 0 && std::fseek(m_File, static_cast<long>(m_Position + count), SEEK_SET) != 0) {
            return false;
        }
        m_Position += count;
        return true;
    }

private:
    FILE* m_File;
    uint64_t m_FileSize;
    uint64_t m_Position = 0;
};

bool Fail(std::string* error, std::string text) {
    *error = std::move(text);
    return false;
}

}  // namespace

ArchiveDirectory::ArchiveDirectory() { m_Folders.emplace_back(); }

// New folders go to the front of the parent's list, so reading a and then b leaves b before a. The
// parent links and the stack in Read keep these addresses, so m_Folders must not move its elements
// when it grows.
ArchiveFolder* ArchiveDirectory::AddFolder(ArchiveFolder* parent, std::string name) {
    ArchiveFolder& folder = m_Folders.emplace_back();
    folder.name = std::move(name);
    folder.next = parent->folders;
    parent->folders = &folder;
    return &folder;
}

// The copy's next link is overwritten, so whatever the passed entry held there does not matter.
ArchiveEntry* ArchiveDirectory::AddEntry(ArchiveFolder* parent, const ArchiveEntry& entry) {
    ArchiveEntry& added = m_Entries.emplace_back(entry);
    added.next = parent->files;
    parent->files = &added;
    return &added;
}

// A false return leaves the folders and entries added so far in the object, so the caller must not
// use it as a complete directory.
bool ArchiveDirectory::Read(FILE* file, uint64_t fileSize, std::string* error) {
    if (std::fseek(file, 0, SEEK_SET) != 0) return Fail(error, "cannot seek to the header");
    DirectoryStream stream(file, fileSize);

    char magic[4];
    uint32_t version = 0;
    uint32_t dataBase = 0;
    if (!stream.ReadBytes(magic, sizeof magic) || !stream.ReadU32(&version) || !stream.ReadU32(&dataBase)) {
        return Fail(error, "the header is cut off");
    }
    if (std::memcmp(magic, "VOPK", 4) != 0) return Fail(error, "the magic is not \"VOPK\"");
    if (version != kVersion) return Fail(error, "version " + std::to_string(version) + " is not 2");
    if (dataBase > fileSize) return Fail(error, "the data base lies past the end of the file");

    // Holds the ancestors of the current folder, not the folder itself. Opening a and then b
    // inside it gives [root, a] with b current; two up tags return to the root with an empty
    // stack.
    std::vector<ArchiveFolder*> stack;
    ArchiveFolder* current = GetRoot();
    for (;;) {
        uint8_t tag = 0;
        if (!stream.ReadU8(&tag)) return Fail(error, "the directory ends without its end tag");
        switch (tag) {
            case kTagFolder: {
                std::string name;
                if (!stream.ReadName(&name)) return Fail(error, "a folder tag is cut off");
                stack.push_back(current);
                current = AddFolder(current, std::move(name));
                break;
            }
            case kTagFile: {
                ArchiveEntry entry;
                uint32_t offset = 0;
                uint8_t kind = 0;
                if (!stream.ReadName(&entry.name) || !stream.ReadU32(&offset) || !stream.ReadU32(&entry.storedSize) ||
                    !stream.ReadU32(&entry.unpackedSize) || !stream.ReadU8(&kind)) {
                    return Fail(error, "a file tag is cut off");
                }
                // The sum is done in 64 bits so that it cannot wrap. With a data base of 100, an
                // offset of 50 and 30 stored bytes, the entry starts at 150 and the file needs at
                // least 180 bytes. The start must also fit the 32-bit offset field.
                const uint64_t start = uint64_t{dataBase} + offset;
                if (start + entry.storedSize > fileSize || start > UINT32_MAX) {
                    return Fail(error, "entry \"" + entry.name + "\" points past the end of the file");
                }
                entry.offset = static_cast<uint32_t>(start);
                entry.kind = static_cast<int8_t>(kind);
                AddEntry(current, entry);
                break;
            }
            case kTagUp:
                // Writers never close more folders than they opened; a stream
                // that does is damaged, and is not read past its stack.
                if (stack.empty()) return Fail(error, "an up tag has no folder to close");
                current = stack.back();
                stack.pop_back();
                break;
            case kTagSkip: {
                uint32_t count = 0;
                if (!stream.ReadU32(&count) || !stream.Skip(count)) {
                    return Fail(error, "a skip tag runs past the end of the file");
                }
                break;
            }
            // Success needs only this tag: folders may still be open, and bytes after it are not
            // read.
            case kTagEnd: return true;
            default: break;  // unknown tags are skipped
        }
    }
}

}  // namespace KX
