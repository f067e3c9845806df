#pragma once
// Writes "VOPK" packs (version 2): the content format the engine's archive
// manager mounts. Used by the pack writer program and by tests that need packs.

#include <cstdint>
#include <string>
#include <vector>

namespace packwriter {

enum class PackMethod { Raw, Zlib, Brotli, Lzma };

// Parses "raw", "zlib", "brotli", "lzma"; false for anything else.
bool ParsePackMethod(const std::string& text, PackMethod* method);
const char* PackMethodName(PackMethod method);

struct PackWriterOptions {
    int zlibLevel = 9;
    int brotliQuality = 11;
    int lzmaPreset = 6;
};

class PackWriter {
public:
    explicit PackWriter(PackWriterOptions options = {});

    // Adds one entry under a '/'-separated pack path ("script/main.lua").
    // Scrambled content is scrambled before it is compressed, so the engine
    // gets it back by decoding and then unscrambling. Adding a path twice
    // stores both; the later one hides the earlier when the pack is read.
    void Add(const std::string& packPath, std::vector<uint8_t> content, PackMethod method, bool scramble = false);

    // The whole pack file; false with a message when it cannot be built.
    bool Build(std::vector<uint8_t>* pack, std::string* error) const;
    // Builds and writes it (through a temporary file renamed into place).
    bool Write(const std::string& path, std::string* error) const;

    // Raw LZMA as packs store it (no header; the reader supplies the pack's
    // fixed properties), and the whole-file form that the archive list marks
    // compressed: the five property bytes followed by the raw data.
    static bool CompressLzmaRaw(const std::vector<uint8_t>& content, int preset, std::vector<uint8_t>* out);
    static bool CompressLzmaWholeFile(const std::vector<uint8_t>& content, int preset, std::vector<uint8_t>* out);
    static bool CompressZlib(const std::vector<uint8_t>& content, int level, std::vector<uint8_t>* out);
    static bool CompressBrotli(const std::vector<uint8_t>& content, int quality, std::vector<uint8_t>* out);

private:
    struct Source {
        std::string packPath;
        std::vector<uint8_t> content;
        PackMethod method;
        bool scramble;
    };
    bool Encode(const Source& source, std::vector<uint8_t>* stored, uint32_t* unpackedSize, uint8_t* kind,
                std::string* error) const;

    PackWriterOptions m_Options;
    std::vector<Source> m_Sources;
};

}  // namespace packwriter
