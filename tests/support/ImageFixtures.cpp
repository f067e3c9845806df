/*
 * Builds image and archive inputs in memory and puts them on disk. Each encoder returns a finished
 * byte vector, and the PNG, JPEG and LZMA ones return an empty vector for some failures, so a
 * caller can tell by empty(). The two PVR format helpers make the 8-byte field that MakePvr copies
 * into its header. Nothing is shared between calls; a test usually needs MakeTempFolder first,
 * because WriteFile does not create folders.
 */
#include "tests/support/ImageFixtures.h"

#include <lzma.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <jpeglib.h>

namespace KX::TestSupport {

namespace {

// libpng hands over its output piece by piece; the io pointer is the vector given to
// png_set_write_fn, which has to live until writing ends.
void AppendToVector(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Passed instead of null, for which libpng would fall back to its own flush and treat the io
// pointer as a FILE*.
void FlushNothing(png_structp) {}

// Overwrites four bytes in the machine's own byte order; out must already reach offset + 4.
void PutU32(std::vector<uint8_t>& out, size_t offset, uint32_t v) { std::memcpy(&out[offset], &v, 4); }

}  // namespace

std::vector<uint8_t> EncodePng(const PngLayout& layout) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Set before the first call that can fail: libpng's default error handler jumps back here, for
    // instance when the IHDR values are refused.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendToVector, FlushNothing);
    png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Takes whole entries only: 7 bytes give two colours, from offsets 0 and 3, and the last byte
    // is dropped.
    for (size_t i = 0; i + 2 < layout.paletteRGB.size(); i += 3)
        palette.push_back({layout.paletteRGB[i], layout.paletteRGB[i + 1], layout.paletteRGB[i + 2]});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    // May be shorter than the palette; PNG treats the entries without an alpha as opaque.
    if (!layout.transparency.empty())
        png_set_tRNS(png, info, layout.transparency.data(), int(layout.transparency.size()), nullptr);
    png_write_info(png, info);
    // The row length comes from the data, not the format: 32 bytes at height 2 make rows of 16. It
    // has to match what the IHDR values imply, since libpng reads that many bytes from each row.
    const size_t rowBytes = layout.height ? layout.rows.size() / layout.height : 0;
    std::vector<png_bytep> rows(layout.height);
    for (uint32_t r = 0; r < layout.height; ++r) rows[r] = const_cast<png_bytep>(layout.rows.data() + r * rowBytes);
    // Runs the interlace passes itself, which is why it needs all row pointers at once.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> EncodeJpeg(uint32_t width, uint32_t height, int components, const std::vector<uint8_t>& pixels,
                                int quality) {
    char* buffer = nullptr;
    size_t size = 0;
    // The stream sets buffer and size when it is flushed or closed, so they are read only after
    // the fclose below.
    FILE* stream = open_memstream(&buffer, &size);
    if (!stream) return {};
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr error{};
    // Has to be in place before jpeg_create_compress, which can already report errors. The
    // standard handler ends the process on a fatal one.
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, stream);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // Reads in_color_space, so that is set first; it also resets the other parameters, so quality
    // and sampling factors follow it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // No chroma subsampling, so that flat colour areas come back exactly.
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline. For RGB 3 pixels wide, row 2 starts at byte 2 *
    // 3 * 3 = 18.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + size_t(cinfo.next_scanline) * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(stream);
    std::vector<uint8_t> out(reinterpret_cast<uint8_t*>(buffer), reinterpret_cast<uint8_t*>(buffer) + size);
    std::free(buffer);
    return out;
}

// Lays out a 52-byte header, then the metadata, then the data: 12 bytes of metadata put the data
// at offset 64. The counts are not checked against the data, so header and contents can be made to
// disagree.
std::vector<uint8_t> MakePvr(uint32_t width, uint32_t height, const uint8_t formatField[8],
                             const std::vector<uint8_t>& metadata, const std::vector<uint8_t>& data, uint32_t levels,
                             uint32_t faces, uint32_t surfaces, uint32_t depth) {
    std::vector<uint8_t> out(52, 0);
    PutU32(out, 0, 0x03525650);
    std::memcpy(&out[8], formatField, 8);
    // Height comes before width here, the reverse of the parameter order.
    PutU32(out, 24, height);
    PutU32(out, 28, width);
    PutU32(out, 32, depth);
    PutU32(out, 36, surfaces);
    PutU32(out, 40, faces);
    PutU32(out, 44, levels);
    PutU32(out, 48, uint32_t(metadata.size()));
    out.insert(out.end(), metadata.begin(), metadata.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<uint8_t> PvrPredefinedFormat(uint32_t number) {
    std::vector<uint8_t> field(8, 0);
    std::memcpy(field.data(), &number, 4);
    return field;
}

// Names fill the first four bytes and bit counts the last four: "rgba" with 8, 8, 8, 8 ends in
// four bytes of 8, where a predefined number leaves zeros. Four bytes of names are read whatever
// they hold.
std::vector<uint8_t> PvrChannelFormat(const char names[4], uint8_t bits0, uint8_t bits1, uint8_t bits2, uint8_t bits3) {
    std::vector<uint8_t> field(8, 0);
    std::memcpy(field.data(), names, 4);
    const uint8_t bits[4] = {bits0, bits1, bits2, bits3};
    std::memcpy(field.data() + 4, bits, 4);
    return field;
}

std::vector<uint8_t> PackLzma(const std::vector<uint8_t>& bytes) {
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    // Replaces the preset's dictionary size with 1 MiB; the property bytes carry this value to the
    // decoder.
    options.dict_size = 1 << 20;
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    // Leaves room for data that grows when packed: 1000 bytes get a buffer of 5 + 1000 + 500 +
    // 1024 = 2529.
    std::vector<uint8_t> out(5 + bytes.size() + bytes.size() / 2 + 1024);
    if (lzma_properties_encode(&filters[0], out.data()) != LZMA_OK) return {};
    // The encoder writes from here, behind the property bytes, and moves position to the end of
    // its output. The unpacked size is not stored.
    size_t position = 5;
    if (lzma_raw_buffer_encode(filters, nullptr, bytes.data(), bytes.size(), out.data(), &position, out.size()) !=
        LZMA_OK)
        return {};
    out.resize(position);
    return out;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; it also reports
    // errors of buffered data.
    return std::fclose(f) == 0 && ok;
}

// Empties whatever an earlier run left under the same name, so two tests sharing a name would
// delete each other's files. Errors are ignored and the path is returned regardless.
std::string MakeTempFolder(const std::string& name) {
    const char* binary = std::getenv("KX_BINARY_DIR");
    std::filesystem::path base =
        binary ? std::filesystem::path(binary) / "test-files" : std::filesystem::temp_directory_path();
    std::filesystem::path folder = base / name;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    return folder.string();
}

}  // namespace KX::TestSupport
