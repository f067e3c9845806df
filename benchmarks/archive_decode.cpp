// Reading a 20 MB compressible pack entry through KX::ArchiveFile (open, which
// decodes the entry, then the memory copy) against calling each decoder
// directly on the same stored bytes. Goal: the archive path runs at 0.9x the
// bare decoder or better.

#include <benchmark/benchmark.h>
#include <brotli/decode.h>
#include <lzma.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/ArchiveManager.h"
#include "tools/packwriter/PackWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Both benchmarks draw on one shared Fixture, which packs the same content three times, once per
// compression method, and keeps a copy of each entry's stored bytes. ThroughArchiveFile opens an
// entry by name through the manager, while DecoderDirect hands the copied bytes to a bare decoder.
// The benchmark argument 0, 1 or 2 picks the name, the stored bytes and the decoder alike, so
// those three arrays must keep the same order: zlib, brotli, lzma. Both sides count decoded bytes,
// which makes their rates directly comparable.
constexpr size_t kEntrySize = 20 * 1024 * 1024;
const char* const kNames[] = {"entry.zlib", "entry.brotli", "entry.lzma"};

// Text-like content: words from a small vocabulary in an irregular order, so
// it compresses about as well as scripts and level descriptions do.
Bytes MakeContent() {
    static const char* const kWords[] = {"patient",  "nurse", "bed",  "order",    "tray",     "heart",     "shift",
                                         "level",    "= {",   "},",   "x = 120,", "y = 48,",  "customers", "waiting",
                                         "\n",       "\t",    "mood", "table",    "score",    "return",    "local",
                                         "function", "end",   "if",   "then",     "\"idle\"", "12",        "0.5,"};
    Bytes content;
    content.reserve(kEntrySize);
    // The seed is fixed, so each run packs identical content. It must not be zero: the shifts and
    // xors below would then give zero for ever and repeat the first word.
    uint32_t state = 2463534242u;
    while (content.size() < kEntrySize) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const char* word = kWords[state % (sizeof kWords / sizeof kWords[0])];
        content.insert(content.end(), word, word + std::strlen(word));
        content.push_back(' ');
    }
    // The last word can run past the end: from one byte short, "customers" and its space add 10
    // bytes, 9 too many. The cut matters because the direct decoders accept exactly kEntrySize
    // bytes.
    content.resize(kEntrySize);
    return content;
}

struct Fixture {
    std::string folder;
    std::string packPath;
    KX::ArchiveManager manager;
    Bytes stored[3];  // the entries' stored bytes, as the pack holds them

    // Order matters here: the pack is written, then opened by the manager, and only then can its
    // directory tell where each entry's bytes lie. A failed write, open or read aborts the
    // process, since no measurement would mean anything without the pack.
    Fixture() {
        folder = (std::filesystem::temp_directory_path() / "kx_bench_archive_decode").string();
        std::filesystem::create_directories(folder);
        packPath = folder + "/bench.dat";
        const Bytes content = MakeContent();
        packwriter::PackWriterOptions options;
        options.zlibLevel = 6;
        options.brotliQuality = 5;
        options.lzmaPreset = 2;
        packwriter::PackWriter writer(options);
        writer.Add(kNames[0], content, packwriter::PackMethod::Zlib);
        writer.Add(kNames[1], content, packwriter::PackMethod::Brotli);
        writer.Add(kNames[2], content, packwriter::PackMethod::Lzma);
        std::string error;
        if (!writer.Write(packPath, &error) || !manager.AddArchive("bench", KX::utf8string(packPath))) {
            std::fprintf(stderr, "cannot make the benchmark pack: %s\n", error.c_str());
            std::abort();
        }
        // The whole pack is read raw, past the manager, so that the direct decoders get bytes
        // nothing has decoded yet.
        Bytes pack(std::filesystem::file_size(packPath));
        FILE* file = std::fopen(packPath.c_str(), "rb");
        if (file == nullptr || std::fread(pack.data(), 1, pack.size(), file) != pack.size()) std::abort();
        std::fclose(file);
        const KX::Archive& archive = *manager.GetArchives()[0];
        for (int i = 0; i < 3; ++i) {
            const KX::ArchiveEntry* entry = KX::Archive::FindEntry(archive.GetDirectory(), kNames[i]);
            // Offsets count from the start of the pack: an entry at offset 100 with 50 stored
            // bytes takes bytes 100 to 149. They are copied, so the pack buffer can go when the
            // constructor ends.
            stored[i].assign(pack.begin() + entry->offset, pack.begin() + entry->offset + entry->storedSize);
        }
    }
    // The error code overload keeps a failed removal from throwing out of the destructor.
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Fixture& GetFixture() {
    // Built on the first call and kept until the process exits. Both benchmarks call this ahead of
    // their timed loop, so packing is never measured, and repeated runs reuse the same pack.
    static Fixture fixture;
    return fixture;
}

void ThroughArchiveFile(benchmark::State& state) {
    Fixture& fixture = GetFixture();
    const char* name = kNames[state.range(0)];
    for (auto _ : state) {
        std::shared_ptr<KX::ArchiveFile> file = fixture.manager.OpenFile(name);
        if (!file || file->GetMemory() == nullptr) state.SkipWithError("entry did not decode");
        benchmark::DoNotOptimize(file->GetMemory());
    }
    state.SetLabel(std::string(name) + " stored " + std::to_string(fixture.stored[state.range(0)].size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntrySize);
}

bool InflateDirect(const Bytes& in, uint8_t* out) {
    // For zlib this is the room in the output on entry and the bytes written on return, hence the
    // second comparison: an entry that decodes short fails.
    uLongf size = kEntrySize;
    return uncompress(out, &size, in.data(), static_cast<uLong>(in.size())) == Z_OK && size == kEntrySize;
}

bool BrotliDirect(const Bytes& in, uint8_t* out) {
    size_t size = kEntrySize;
    return BrotliDecoderDecompress(in.size(), in.data(), &size, out) == BROTLI_DECODER_RESULT_SUCCESS &&
           size == kEntrySize;
}

bool LzmaDirect(const Bytes& in, uint8_t* out) {
    // The pack's properties (lc 3, lp 0, pb 2), with the dictionary held to
    // the entry's size as any caller that knows the size would.
    lzma_options_lzma options;
    // The preset fills every field of the uninitialised struct before four are replaced. Its level
    // need not match the one the pack was written with, as the match search settings serve only
    // the encoder.
    lzma_lzma_preset(&options, 6);
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    options.dict_size = kEntrySize;
    // A raw stream has no header to describe it, so the filter chain is given here, and liblzma
    // needs the closing LZMA_VLI_UNKNOWN entry to find its end.
    const lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    size_t inPos = 0, outPos = 0;
    const lzma_ret rc =
        lzma_raw_buffer_decode(filters, nullptr, in.data(), &inPos, in.size(), out, &outPos, kEntrySize);
    return (rc == LZMA_OK || rc == LZMA_STREAM_END) && outPos == kEntrySize;
}

void DecoderDirect(benchmark::State& state) {
    Fixture& fixture = GetFixture();
    const Bytes& stored = fixture.stored[state.range(0)];
    using Decoder = bool (*)(const Bytes&, uint8_t*);
    const Decoder decoders[] = {InflateDirect, BrotliDirect, LzmaDirect};
    // The output block is allocated and freed inside the timed pass. Using malloc avoids the 20 MB
    // of zeros a vector would write first.
    for (auto _ : state) {
        // The decoder needs somewhere to write, as the archive file does.
        std::unique_ptr<uint8_t, decltype(&std::free)> out(static_cast<uint8_t*>(std::malloc(kEntrySize)), &std::free);
        if (!decoders[state.range(0)](stored, out.get())) state.SkipWithError("direct decode failed");
        benchmark::DoNotOptimize(out.get());
    }
    state.SetLabel(kNames[state.range(0)]);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntrySize);
}

}  // namespace

// Runs arguments 0, 1 and 2, each for at least two seconds of measuring.
BENCHMARK(ThroughArchiveFile)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(DecoderDirect)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(2.0);
