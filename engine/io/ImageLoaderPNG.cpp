/*
 * Decodes a PNG through libpng in two stages, then serves rectangles of it from memory. Preload
 * reads what stands before the picture data and copies out the header values and palette; Load
 * continues on the same decoder, brings samples to 8 bits and fills the rows that ReadPixels
 * walks. Both stages share one PngData, and since libpng reads forward through ReadCallback, a new
 * decode needs Close and a fresh Preload. Libpng errors jump back into small helpers that turn
 * them into a false result.
 */
#include "engine/io/ImageLoaderPNG.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "engine/core/Log.h"
#include "engine/graphics/PixelFormat.h"
#include "engine/io/PixelWriter.h"

namespace KX {

// The decoder state: libpng's read and info structures and, after Load, the
// decoded rows (8 bits per sample; palette files keep one index per byte).
struct PngData {
    png_structp png = nullptr;
    png_infop info = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    int colorType = 0;
    int bitDepth = 0;
    // Stays at the file's own depth even after Load has converted the samples, because
    // GetSourceFormat judges by it.
    int pixelDepth = 0;  // bits per pixel of the file
    std::vector<png_color> palette;
    std::vector<uint8_t> transparency;
    std::vector<uint8_t> pixels;
    // Pointers into pixels, one per row; they stay valid only while pixels is not resized.
    std::vector<png_bytep> rows;
    size_t rowBytes = 0;
    bool decoded = false;
    char error[160] = {};

    ~PngData() {
        // Also runs when Preload gives up early, so the info structure may not exist yet.
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

namespace {

// Must not return to libpng: it keeps the message for the caller's log line, then jumps to the
// recovery point set last.
void OnPngError(png_structp png, png_const_charp message) {
    auto* data = static_cast<PngData*>(png_get_error_ptr(png));
    if (data) std::snprintf(data->error, sizeof data->error, "%s", message ? message : "");
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// The functions that call into libpng under a recovery point hold no object
// with a destructor, so that a longjmp out of libpng skips nothing.
bool ReadHeader(png_structp png, png_infop info) {
    // Each helper sets its own recovery point, because a jump is valid only while the function
    // that called setjmp is still running.
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    return true;
}

// Asks for 8 bits per sample whatever the file holds. 16-bit samples keep their high byte, small
// grey samples are scaled (a 1-bit 1 becomes 255), and small palette indices are only spread to
// one per byte, since scaling them would point at other colours.
bool UpdateInfo(png_structp png, png_infop info, int bitDepth, int colorType) {
    if (setjmp(png_jmpbuf(png))) return false;
    if (bitDepth == 16) png_set_strip_16(png);
    if (bitDepth < 8) {
        if (colorType == PNG_COLOR_TYPE_GRAY)
            png_set_expand_gray_1_2_4_to_8(png);
        else
            png_set_packing(png);
    }
    png_set_interlace_handling(png);
    // From here the info structure describes the converted rows, so the row size and channel count
    // Load needs must be asked for after this call.
    png_read_update_info(png, info);
    return true;
}

bool ReadRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    // Runs every pass of an interlaced file over the same rows, which is why the whole picture has
    // to be in memory at once.
    png_read_image(png, rows);
    return true;
}

void ReadEnd(png_structp png) {
    // The picture is complete at this point: damage after it (a missing end
    // chunk, a bad trailing checksum) does not spoil it.
    if (setjmp(png_jmpbuf(png))) return;
    png_read_end(png, nullptr);
}

}  // namespace

ImageLoaderPNG::ImageLoaderPNG(const utf8string& path) : ImageLoader(path) {}

ImageLoaderPNG::~ImageLoaderPNG() { m_Png.reset(); }

void ImageLoaderPNG::ReadCallback(png_structp png, png_bytep out, size_t n) {
    auto* self = static_cast<ImageLoaderPNG*>(png_get_io_ptr(png));
    // A short read ends in OnPngError, so the active helper returns false; in ReadEnd it is simply
    // ignored.
    if (self->ReadSource(out, n) != n) png_error(png, "unexpected end of file");
}

bool ImageLoaderPNG::Preload() {
    if (m_Png) return true;
    if (!OpenFile()) return false;
    auto data = std::make_shared<PngData>();
    // The PngData is handed over as the error pointer, which lets OnPngError store its message
    // there; it lives on the heap, so its address holds when m_Png takes it over.
    data->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, data.get(), OnPngError, OnPngWarning);
    if (!data->png) return false;
    data->info = png_create_info_struct(data->png);
    if (!data->info) return false;
    // Has to come before the header is read, so that a picture with a side above the limit fails
    // there.
    png_set_user_limits(data->png, kMaxSide, kMaxSide);
    RewindSource();
    png_set_read_fn(data->png, this, &ImageLoaderPNG::ReadCallback);
    if (!ReadHeader(data->png, data->info)) {
        KX_LOG_WARNING("ImageLoaderPNG: '%s' is not a readable PNG (%s)", GetPath().c_str(), data->error);
        Close();
        return false;
    }
    data->width = png_get_image_width(data->png, data->info);
    data->height = png_get_image_height(data->png, data->info);
    data->colorType = png_get_color_type(data->png, data->info);
    data->bitDepth = png_get_bit_depth(data->png, data->info);
    // For example, 8-bit RGB gives 8 * 3 = 24, and 4-bit grey gives 4.
    data->pixelDepth = data->bitDepth * png_get_channels(data->png, data->info);
    if (data->colorType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp palette = nullptr;
        int count = 0;
        if (png_get_PLTE(data->png, data->info, &palette, &count) == PNG_INFO_PLTE && palette && count > 0)
            data->palette.assign(palette, palette + count);
        png_bytep trans = nullptr;
        int transCount = 0;
        if (png_get_tRNS(data->png, data->info, &trans, &transCount, nullptr) == PNG_INFO_tRNS && trans &&
            transCount > 0)
            data->transparency.assign(trans, trans + transCount);
    }
    // Published only once everything has been read, so a set m_Png means a valid header to the
    // other methods.
    m_Png = data;
    return true;
}

bool ImageLoaderPNG::Load() {
    if (m_Loaded) return true;
    if (!Preload()) return false;
    PngData& d = *m_Png;
    bool ok = UpdateInfo(d.png, d.info, d.bitDepth, d.colorType);
    if (ok) {
        d.rowBytes = png_get_rowbytes(d.png, d.info);
        const uint64_t total = uint64_t(d.rowBytes) * d.height;
        // The limit itself is allowed: 8192x8192 with 4 channels is exactly 256 MiB and passes.
        // The last test makes sure a row has at least one byte per sample, which the indexing in
        // ReadPixels relies on.
        if (d.rowBytes == 0 || total > kMaxDecodedBytes ||
            d.rowBytes < size_t(d.width) * png_get_channels(d.png, d.info)) {
            std::snprintf(d.error, sizeof d.error, "picture of %ux%u is too large", d.width, d.height);
            ok = false;
        }
    }
    if (ok) {
        // Sized before the row pointers are taken, as a later resize could move the buffer away
        // from them.
        d.pixels.resize(d.rowBytes * d.height);
        d.rows.resize(d.height);
        for (uint32_t r = 0; r < d.height; ++r) d.rows[r] = d.pixels.data() + size_t(r) * d.rowBytes;
        ok = ReadRows(d.png, d.rows.data());
    }
    if (!ok) {
        KX_LOG_WARNING("ImageLoaderPNG: failed to decode '%s' (%s)", GetPath().c_str(), d.error);
        Close();
        return false;
    }
    ReadEnd(d.png);
    d.decoded = true;
    m_Loaded = true;
    return true;
}

bool ImageLoaderPNG::Close() {
    // The loader's own reference to the file stays until it is destroyed.
    m_Png.reset();
    m_Loaded = false;
    return true;
}

bool ImageLoaderPNG::GetImageSize(uint32_t& width, uint32_t& height) {
    if (!Preload()) return false;
    width = m_Png->width;
    height = m_Png->height;
    return true;
}

// Any requested format is echoed back, since ReadPixels converts; whether it can be written is
// decided there by PixelWriter.
int ImageLoaderPNG::GetPixelFormat(int requested) { return m_Png ? requested : PixelFormatNone; }

// Does not preload, so it gives no format until Preload or Load has succeeded. Depths without a
// counterpart give none too: 16-bit RGB has 48 bits per pixel and matches no case.
int ImageLoaderPNG::GetSourceFormat() {
    if (!m_Png) return PixelFormatNone;
    const PngData& d = *m_Png;
    switch (d.colorType) {
        case PNG_COLOR_TYPE_PALETTE: return d.transparency.empty() ? RGB_24_888 : RGBA_32_8888;
        case PNG_COLOR_TYPE_GRAY: return d.pixelDepth == 8 ? Luminance_8 : PixelFormatNone;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return d.pixelDepth == 8 ? Alpha_8 : d.pixelDepth == 16 ? LuminanceAlpha_88 : PixelFormatNone;
        case PNG_COLOR_TYPE_RGB:
            return d.pixelDepth == 16 ? RGB_16_565 : d.pixelDepth == 24 ? RGB_24_888 : PixelFormatNone;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            return d.pixelDepth == 16 ? RGBA_16_4444 : d.pixelDepth == 32 ? RGBA_32_8888 : PixelFormatNone;
        default: return PixelFormatNone;
    }
}

bool ImageLoaderPNG::ReadPixels(int x, int y, int width, int height, uint8_t* destination, int format, uint32_t rowGap,
                                uint32_t) {
    if (!m_Png || !m_Png->decoded || !destination || !PixelWriter::CanWrite(format)) return false;
    const PngData& d = *m_Png;
    // Negative values are ruled out first, so the 64-bit sums cannot wrap; a rectangle of zero
    // width or height passes and writes no pixels.
    if (x < 0 || y < 0 || width < 0 || height < 0 || uint64_t(x) + width > d.width || uint64_t(y) + height > d.height)
        return false;
    const bool palette = d.colorType == PNG_COLOR_TYPE_PALETTE;
    if (palette && d.palette.empty()) return false;
    const bool hasAlpha = palette ? !d.transparency.empty() : (d.colorType & PNG_COLOR_MASK_ALPHA) != 0;
    // Counts the converted samples: a palette row holds one index per pixel, other rows 1 to 4
    // samples.
    const int channels = palette ? 1 : png_get_channels(d.png, d.info);

    uint8_t* out = destination;
    for (int row = y; row < y + height; ++row) {
        const uint8_t* in = d.rows[row] + size_t(x) * channels;
        for (int col = 0; col < width; ++col, in += channels) {
            uint8_t r, g, b, a = 255;
            if (palette) {
                const uint8_t index = in[0];
                // An index beyond the palette reads as black instead of running past the vector.
                const png_color c = index < d.palette.size() ? d.palette[index] : png_color{0, 0, 0};
                r = c.red;
                g = c.green;
                b = c.blue;
                // The transparency list may be shorter than the palette; entries past its end stay
                // at 255, opaque.
                if (index < d.transparency.size()) a = d.transparency[index];
            } else if (channels <= 2) {
                r = g = b = in[0];
                if (channels == 2) a = in[1];
            } else {
                r = in[0];
                g = in[1];
                b = in[2];
                if (channels == 4) a = in[3];
            }
            out = PixelWriter::Write(out, format, r, g, b, a, r, hasAlpha);
        }
        out += rowGap;
    }
    return true;
}

}  // namespace KX
