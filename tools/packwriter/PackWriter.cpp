/*
 * Collects files in memory and turns them into one pack: a 12-byte header, a directory, then a
 * block of entry data. Add only queues a source. Build passes each source through Encode, appends
 * the bytes to the data block and files an entry in a tree of folders, which is then flattened
 * into tagged records. Entry offsets count from the start of the data block, and the header holds
 * that block's position, so the directory can be written without knowing its own length. Write
 * runs Build and puts the result in place through a temporary file.
 */
#include "tools/packwriter/PackWriter.h"

#include <brotli/encode.h>
#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "engine/io/ArchiveScramble.h"

namespace packwriter {

namespace {

// A folder or file tag is followed by a name; the up and end tags stand alone.
constexpr uint8_t kTagFolder = 0x0D;
constexpr uint8_t kTagFile = 0x0A;
constexpr uint8_t kTagUp = 0x09;
constexpr uint8_t kTagEnd = '?';
constexpr uint32_t kPackVersion = 2;
// Four bytes each for the signature, the version and the data position. Build adds this to the
// directory's size, so it must change together with the fields written there.
constexpr size_t kHeaderSize = 12;
// The reader decodes every LZMA entry with a 128 MiB dictionary.
constexpr uint32_t kPackLzmaDictionary = 0x08000000;

// Low byte first whatever the host's byte order: 0x0102 is stored as 02 01.
void PutU16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// One directory record. The offset is relative to the data block, not to the file, and an
// unpackedSize of 0 goes with kind 0, content stored as is.
struct StoredEntry {
    std::string name;
    uint32_t offset;
    uint32_t storedSize;
    uint32_t unpackedSize;
    uint8_t kind;
};

struct FolderNode {
    std::string name;
    std::vector<StoredEntry> files;
    // Held by pointer so that a node returned by Child stays where it is when this vector grows.
    std::vector<std::unique_ptr<FolderNode>> folders;

    FolderNode* Child(const std::string& childName) {
        for (auto& folder : folders) {
            if (folder->name == childName) return folder.get();
        }
        folders.push_back(std::make_unique<FolderNode>());
        folders.back()->name = childName;
        return folders.back().get();
    }
};

// Cuts "a/b.txt" into "a" and "b.txt". An empty path, "/a", "a//b" and "a/" all fail, as each has
// an empty component. Success leaves at least one part, so Build can take parts.back().
bool SplitPackPath(const std::string& path, std::vector<std::string>* parts, std::string* error) {
    parts->clear();
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty()) {
            *error = "empty name component in pack path \"" + path + "\"";
            return false;
        }
        // PutName stores the length in 16 bits; a longer name would have its length cut short and
        // the records after it would be misread.
        if (part.size() > std::numeric_limits<uint16_t>::max()) {
            *error = "name component too long in pack path \"" + path + "\"";
            return false;
        }
        parts->push_back(part);
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

void PutName(std::vector<uint8_t>& out, const std::string& name) {
    PutU16(out, static_cast<uint16_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
}

// Files of a folder first, then its sub-folders, each closed by an up tag.
void WriteFolder(const FolderNode& folder, std::vector<uint8_t>& out) {
    for (const StoredEntry& entry : folder.files) {
        out.push_back(kTagFile);
        PutName(out, entry.name);
        PutU32(out, entry.offset);
        PutU32(out, entry.storedSize);
        PutU32(out, entry.unpackedSize);
        out.push_back(entry.kind);
    }
    // The recursion goes as deep as the folders nest. The root gets no folder or up tag of its
    // own, so "a/b.txt" gives a folder record for "a", a file record for "b.txt" and an up tag,
    // after which Build adds the end tag.
    for (const auto& child : folder.folders) {
        out.push_back(kTagFolder);
        PutName(out, child->name);
        WriteFolder(*child, out);
        out.push_back(kTagUp);
    }
}

// Appends to what out already holds, which keeps the property bytes CompressLzmaWholeFile puts in
// front. On failure out may hold partial data.
bool RunLzmaEncoder(const std::vector<uint8_t>& content, const lzma_filter* filters, std::vector<uint8_t>* out) {
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK) return false;
    const size_t start = out->size();
    // A first guess with room for input that doesn't shrink: 1000 bytes get 1000 + 500 + 4096 =
    // 5596. The loop below doubles it if that is too little.
    out->resize(start + content.size() + content.size() / 2 + 4096);
    stream.next_in = content.data();
    stream.avail_in = content.size();
    size_t written = start;
    lzma_ret rc = LZMA_OK;
    do {
        if (written == out->size()) out->resize(out->size() * 2);
        // Computed again on each pass because a resize can move the buffer.
        stream.next_out = out->data() + written;
        stream.avail_out = out->size() - written;
        // The whole input is present from the first call, so LZMA_FINISH is right throughout.
        // LZMA_OK means there is more to write; any other code ends the loop, and only
        // LZMA_STREAM_END counts as success.
        rc = lzma_code(&stream, LZMA_FINISH);
        written = out->size() - stream.avail_out;
    } while (rc == LZMA_OK);
    lzma_end(&stream);
    out->resize(written);
    return rc == LZMA_STREAM_END;
}

bool MakeLzmaOptions(size_t contentSize, int preset, lzma_options_lzma* options) {
    // This liblzma call returns true when the preset is not supported.
    if (lzma_lzma_preset(options, static_cast<uint32_t>(preset))) return false;
    // The reader's properties are fixed: lc = 3, lp = 0, pb = 2.
    options->lc = 3;
    options->lp = 0;
    options->pb = 2;
    // Doubles up to the first size that covers the content: 10000 bytes go 4096, 8192, 16384. A
    // larger dictionary would cost memory and find no more matches.
    uint32_t fit = LZMA_DICT_SIZE_MIN;
    while (fit < contentSize && fit < kPackLzmaDictionary) fit *= 2;
    // The preset's own size stays an upper bound too. Going beyond the reader's dictionary would
    // allow matches that reach further back than it can look.
    options->dict_size = std::min({options->dict_size, fit, kPackLzmaDictionary});
    return true;
}

}  // namespace

bool ParsePackMethod(const std::string& text, PackMethod* method) {
    static const struct {
        const char* name;
        PackMethod method;
    } kMethods[] = {{"raw", PackMethod::Raw},
                    {"zlib", PackMethod::Zlib},
                    {"brotli", PackMethod::Brotli},
                    {"lzma", PackMethod::Lzma}};
    // The comparison is case-sensitive, and method keeps its old value when nothing matches.
    for (const auto& row : kMethods) {
        if (text == row.name) {
            *method = row.method;
            return true;
        }
    }
    return false;
}

const char* PackMethodName(PackMethod method) {
    switch (method) {
        case PackMethod::Raw: return "raw";
        case PackMethod::Zlib: return "zlib";
        case PackMethod::Brotli: return "brotli";
        case PackMethod::Lzma: return "lzma";
    }
    return "raw";
}

PackWriter::PackWriter(PackWriterOptions options) : m_Options(options) {}

void PackWriter::Add(const std::string& packPath, std::vector<uint8_t> content, PackMethod method, bool scramble) {
    // Nothing is checked here; a bad path or an oversized entry comes to light in Build.
    m_Sources.push_back(Source{packPath, std::move(content), method, scramble});
}

bool PackWriter::CompressZlib(const std::vector<uint8_t>& content, int level, std::vector<uint8_t>* out) {
    // The worst-case size, so the output always has room. compress2 then replaces size with the
    // length it really used, and the second resize trims to that.
    uLongf size = compressBound(static_cast<uLong>(content.size()));
    out->resize(size);
    if (compress2(out->data(), &size, content.data(), static_cast<uLong>(content.size()), level) != Z_OK) {
        return false;
    }
    out->resize(size);
    return true;
}

bool PackWriter::CompressBrotli(const std::vector<uint8_t>& content, int quality, std::vector<uint8_t>* out) {
    size_t size = BrotliEncoderMaxCompressedSize(content.size());
    // Brotli gives 0 when its bound does not fit size_t.
    if (size == 0) size = content.size() + 1024;
    out->resize(size);
    if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, content.size(), content.data(),
                               &size, out->data())) {
        return false;
    }
    out->resize(size);
    return true;
}

bool PackWriter::CompressLzmaRaw(const std::vector<uint8_t>& content, int preset, std::vector<uint8_t>* out) {
    lzma_options_lzma options;
    if (!MakeLzmaOptions(content.size(), preset, &options)) return false;
    // The chain ends at LZMA_VLI_UNKNOWN. It points at the local options, which must therefore
    // live until encoding is done.
    const lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    out->clear();
    return RunLzmaEncoder(content, filters, out);
}

bool PackWriter::CompressLzmaWholeFile(const std::vector<uint8_t>& content, int preset, std::vector<uint8_t>* out) {
    lzma_options_lzma options;
    if (!MakeLzmaOptions(content.size(), preset, &options)) return false;
    const lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    // One byte packs pb, lp and lc, here (2 * 5 + 0) * 9 + 3 = 93, and four hold the dictionary
    // size.
    out->assign(5, 0);
    if (lzma_properties_encode(&filters[0], out->data()) != LZMA_OK) return false;
    return RunLzmaEncoder(content, filters, out);
}

bool PackWriter::Encode(const Source& source, std::vector<uint8_t>* stored, uint32_t* unpackedSize, uint8_t* kind,
                        std::string* error) const {
    // A copy, because scrambling works in place and the queued source must stay as it was for
    // another Build.
    std::vector<uint8_t> content = source.content;
    if (content.size() > std::numeric_limits<uint32_t>::max()) {
        *error = "entry too large: " + source.packPath;
        return false;
    }
    if (source.scramble && !content.empty()) {
        KX::ApplyScramble(content.data(), 0, static_cast<int64_t>(content.size()));
    }
    *unpackedSize = 0;
    *kind = 0;
    // Empty content takes this way whatever its method, so no compressor is given zero bytes and
    // the entry has kind 0.
    if (source.method == PackMethod::Raw || content.empty()) {
        *stored = std::move(content);
        return true;
    }
    bool ok = false;
    // The kind numbers don't follow the order of PackMethod, so the enum can't simply be cast to
    // one.
    switch (source.method) {
        case PackMethod::Zlib:
            ok = CompressZlib(content, m_Options.zlibLevel, stored);
            *kind = 4;
            break;
        case PackMethod::Brotli:
            ok = CompressBrotli(content, m_Options.brotliQuality, stored);
            *kind = 1;
            break;
        case PackMethod::Lzma:
            ok = CompressLzmaRaw(content, m_Options.lzmaPreset, stored);
            *kind = 2;
            break;
        case PackMethod::Raw: break;
    }
    if (!ok) {
        *error = std::string("cannot compress ") + source.packPath + " with " + PackMethodName(source.method);
        return false;
    }
    // Equal sizes mean "stored as is" to the reader, so such an entry must be.
    if (stored->size() == content.size()) {
        *stored = std::move(content);
        *kind = 0;
        return true;
    }
    *unpackedSize = static_cast<uint32_t>(content.size());
    // A result longer than its source is kept: 100 bytes that grow to 104 are stored as 104 with
    // an unpackedSize of 100.
    return true;
}

bool PackWriter::Build(std::vector<uint8_t>* pack, std::string* error) const {
    FolderNode root;
    std::vector<uint8_t> data;
    std::vector<std::string> parts;
    for (const Source& source : m_Sources) {
        if (!SplitPackPath(source.packPath, &parts, error)) return false;
        std::vector<uint8_t> stored;
        StoredEntry entry{parts.back(), 0, 0, 0, 0};
        if (!Encode(source, &stored, &entry.unpackedSize, &entry.kind, error)) return false;
        if (data.size() + stored.size() > std::numeric_limits<uint32_t>::max()) {
            *error = "pack too large for 32-bit offsets";
            return false;
        }
        entry.offset = static_cast<uint32_t>(data.size());
        entry.storedSize = static_cast<uint32_t>(stored.size());
        data.insert(data.end(), stored.begin(), stored.end());

        FolderNode* folder = &root;
        // Walks all but the last component, making folders as needed: "a/b/c.txt" ends in "b", and
        // "c.txt" is filed there.
        for (size_t i = 0; i + 1 < parts.size(); ++i) folder = folder->Child(parts[i]);
        folder->files.push_back(std::move(entry));
    }

    std::vector<uint8_t> directory;
    WriteFolder(root, directory);
    directory.push_back(kTagEnd);
    // A pack with just "a.txt" at its root has a 21-byte record and the end tag, so its data
    // starts at 12 + 22 = 34.
    const uint64_t dataBase = kHeaderSize + directory.size();
    // The check in the loop covers offsets within the data; this one also covers positions counted
    // from the start of the file.
    if (dataBase + data.size() > std::numeric_limits<uint32_t>::max()) {
        *error = "pack too large for 32-bit offsets";
        return false;
    }

    // pack is first touched here, so a failed Build leaves the caller's vector unchanged.
    pack->clear();
    pack->reserve(dataBase + data.size());
    pack->insert(pack->end(), {'V', 'O', 'P', 'K'});
    PutU32(*pack, kPackVersion);
    PutU32(*pack, static_cast<uint32_t>(dataBase));
    pack->insert(pack->end(), directory.begin(), directory.end());
    pack->insert(pack->end(), data.begin(), data.end());
    return true;
}

bool PackWriter::Write(const std::string& path, std::string* error) const {
    std::vector<uint8_t> pack;
    if (!Build(&pack, error)) return false;
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
        // Closing before the test brings out errors that show up only when buffers are flushed. A
        // file that could not be opened fails the same test.
        file.close();
        if (!file) {
            *error = "cannot write " + temporary;
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code failure;
    // Until this succeeds, a pack already at path keeps its old content.
    std::filesystem::rename(temporary, path, failure);
    if (failure) {
        *error = "cannot rename " + temporary + " to " + path + ": " + failure.message();
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace packwriter
