/*
 * Provides the disk fixtures and byte streams the archive tests are built on. A RawPack gathers
 * directory and data in two separate buffers through chained calls, and Build joins them behind a
 * 12-byte header: magic, version and data base. Nothing is checked on the way, which is what lets
 * a test write false counts, unbalanced folders or a wrong base. TempFolder supplies the place
 * where WriteFile puts such packs, and removes it with everything inside.
 */
#pragma once
// Shared by the archive tests: a temporary folder, file helpers, a capture of
// log entries, and a builder of raw "VOPK" byte streams for damaged packs.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DebugOutput.h"
#include "tests/support/LogCapture.h"

namespace archive_test {

using Bytes = std::vector<uint8_t>;

inline Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }
inline std::string ToText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline void WriteFile(const std::string& path, const Bytes& content) {
    // Creates missing parent folders first, so tests can name nested paths such as
    // "work/script/util.lua" directly. The stream closes on return, so the content is on disk for
    // the next reader.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
}
inline void WriteFile(const std::string& path, const std::string& content) { WriteFile(path, ToBytes(content)); }

inline Bytes ReadFile(const std::string& path) {
    // A missing file reads as empty, so an empty result alone does not prove that the file exists.
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A fresh folder below the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kx_archive_XXXXXX").string();
        // mkdtemp replaces the six X characters inside the string itself, hence the writable
        // buffer. If it fails, the path stays empty and the destructor removes nothing.
        if (mkdtemp(pattern.data()) != nullptr) m_Path = pattern;
    }
    ~TempFolder() {
        // With an error code argument remove_all reports a failed removal there instead of
        // throwing a filesystem_error out of the destructor.
        std::error_code ignored;
        if (!m_Path.empty()) std::filesystem::remove_all(m_Path, ignored);
    }
    // "<folder>/<relative>"
    std::string operator/(const std::string& relative) const { return m_Path + "/" + relative; }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

using KX::TestSupport::LogCapture;

// Builds a pack byte for byte, including streams no writer would produce.
// Entry offsets are relative to the data base, which Build places right after
// the directory; data added with Data() follows it in order.
class RawPack {
public:
    RawPack& Magic(const std::string& magic) {
        m_Magic = magic;
        return *this;
    }
    RawPack& Version(uint32_t version) {
        m_Version = version;
        return *this;
    }
    RawPack& DataBaseOverride(uint32_t dataBase) {
        m_DataBase = dataBase;
        // A separate flag, so that 0 can also be forced as a data base.
        m_FixedBase = true;
        return *this;
    }

    // Entries added from here on belong to this folder until the matching Up.
    RawPack& Folder(const std::string& name) {
        Tag(0x0D);
        Name(name);
        return *this;
    }
    // Offset and sizes are written as given. Data() is usually called right in the argument list,
    // since it returns the offset to pass here.
    RawPack& File(const std::string& name, uint32_t offset, uint32_t stored, uint32_t unpacked, uint8_t kind) {
        Tag(0x0A);
        Name(name);
        U32(offset);
        U32(stored);
        U32(unpacked);
        m_Directory.push_back(kind);
        return *this;
    }
    RawPack& Up() { return Tag(0x09); }
    RawPack& Skip(const Bytes& ignored) {
        Tag(0x08);
        U32(static_cast<uint32_t>(ignored.size()));
        m_Directory.insert(m_Directory.end(), ignored.begin(), ignored.end());
        return *this;
    }
    // Writes a count without the bytes it promises, so the count can reach past the end of the
    // pack.
    RawPack& SkipCount(uint32_t count) {
        Tag(0x08);
        U32(count);
        return *this;
    }
    RawPack& End() { return Tag('?'); }
    RawPack& Tag(uint8_t tag) {
        m_Directory.push_back(tag);
        return *this;
    }
    // Returns the offset of the data relative to the data base.
    uint32_t Data(const Bytes& data) {
        // The size before appending is the offset: after "first", the next block starts at 5.
        const uint32_t offset = static_cast<uint32_t>(m_Data.size());
        m_Data.insert(m_Data.end(), data.begin(), data.end());
        return offset;
    }
    uint32_t Data(const std::string& data) { return Data(ToBytes(data)); }

    Bytes Build() const {
        Bytes pack(m_Magic.begin(), m_Magic.end());
        // 12 is the header: four bytes each for magic, version and base, so a replaced magic
        // should also have four characters. A directory of 18 bytes gives base 30.
        const uint32_t base = m_FixedBase ? m_DataBase : static_cast<uint32_t>(12 + m_Directory.size());
        for (uint32_t value : {m_Version, base}) {
            for (int shift = 0; shift < 32; shift += 8) pack.push_back(uint8_t(value >> shift));
        }
        pack.insert(pack.end(), m_Directory.begin(), m_Directory.end());
        pack.insert(pack.end(), m_Data.begin(), m_Data.end());
        return pack;
    }

private:
    void U32(uint32_t value) {
        // Low byte first: 2 is written as 02 00 00 00.
        for (int shift = 0; shift < 32; shift += 8) m_Directory.push_back(uint8_t(value >> shift));
    }
    void Name(const std::string& name) {
        // The length takes two bytes, low byte first, so a name must stay below 65536 bytes for it
        // to be true.
        m_Directory.push_back(uint8_t(name.size()));
        m_Directory.push_back(uint8_t(name.size() >> 8));
        m_Directory.insert(m_Directory.end(), name.begin(), name.end());
    }

    std::string m_Magic = "VOPK";
    uint32_t m_Version = 2;
    uint32_t m_DataBase = 0;
    bool m_FixedBase = false;
    Bytes m_Directory;
    Bytes m_Data;
};

}  // namespace archive_test
