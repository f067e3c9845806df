#include "engine/io/ImageLoaderJPEG.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "engine/core/Log.h"
#include "engine/graphics/PixelFormat.h"
#include "engine/io/PixelWriter.h"

namespace KX {

namespace {
constexpr size_t kSourceBufferSize = 4096;
}

struct JpegState {
    jpeg_decompress_struct cinfo{};
    struct ErrorManager {
        jpeg_error_mgr pub;
        jmp_buf jump;
    } error{};
    struct Source {
        jpeg_source_mgr pub;
        ImageLoaderJPEG* owner;
        bool ended;  // the file ran out and an end marker was supplied
        JOCTET buffer[kSourceBufferSize];
    } source{};
    bool created = false;
    std::vector<uint8_t> pixels;  // decoded rows, 3 bytes a pixel
    size_t rowBytes = 0;
    JDIMENSION rowsDecoded = 0;
    bool decoded = false;
};

// The source manager reads the loader's file; when the file ends it supplies
// an end-of-image marker so that a truncated picture ends instead of failing.
struct JpegSourceAccess {
    static void Init(j_decompress_ptr) {}
    static void Term(j_decompress_ptr) {}

    static boolean Fill(j_decompress_ptr cinfo) {
        auto* src = reinterpret_cast<JpegState::Source*>(cinfo->src);
        size_t n = src->owner->ReadSource(src->buffer, kSourceBufferSize);
        if (n == 0) {
            src->ended = true;
            src->buffer[0] = 0xFF;
            src->buffer[1] = JPEG_EOI;
            n = 2;
        }
        src->pub.next_input_byte = src->buffer;
        src->pub.bytes_in_buffer = n;
        return TRUE;
    }

    static void Skip(j_decompress_ptr cinfo, long count) {
        auto* src = reinterpret_cast<JpegState::Source*>(cinfo->src);
        if (count <= 0) return;
        if (size_t(count) < src->pub.bytes_in_buffer) {
            src->pub.next_input_byte += count;
            src->pub.bytes_in_buffer -= size_t(count);
            return;
        }
        size_t rest = size_t(count) - src->pub.bytes_in_buffer;
        while (rest > 0) {
            const size_t n = src->owner->ReadSource(src->buffer, rest < kSourceBufferSize ? rest : kSourceBufferSize);
            if (n == 0) break;
            rest -= n;
        }
        src->pub.next_input_byte = src->buffer;
        src->pub.bytes_in_buffer = 0;
    }
};

namespace {

void OnFatalError(j_common_ptr cinfo) {
    auto* error = reinterpret_cast<JpegState::ErrorManager*>(cinfo->err);
    longjmp(error->jump, 1);
}

void OnMessage(j_common_ptr) {}

// The functions that call into libjpeg under a recovery point hold no object
// with a destructor, so that a longjmp out of the library skips nothing.
bool CreateAndReadHeader(JpegState& s) {
    if (setjmp(s.error.jump)) return false;
    jpeg_create_decompress(&s.cinfo);
    s.created = true;
    s.cinfo.src = &s.source.pub;
    jpeg_read_header(&s.cinfo, TRUE);
    return true;
}

bool StartDecompress(JpegState& s) {
    if (setjmp(s.error.jump)) return false;
    jpeg_start_decompress(&s.cinfo);
    return true;
}

// Once the file has run out, libjpeg goes on decoding a sequential picture
// from nothing, row after row of flat grey: a damaged header that claims a
// large size turns a few bytes into seconds of decoding. The rows in the
// decoder's hands when the data ends (the band of blocks being read and the
// one its smoothing reads ahead) are taken; the rest stays blank. A file read
// whole before its rows come out (progressive, several scans) is unaffected.
bool ReadScanlines(JpegState& s) {
    if (setjmp(s.error.jump)) return false;
    const bool readWhole = s.source.ended;
    const JDIMENSION band = JDIMENSION(s.cinfo.max_v_samp_factor) * DCTSIZE;
    JDIMENSION last = s.cinfo.output_height;
    while (s.cinfo.output_scanline < last) {
        JSAMPROW row = s.pixels.data() + size_t(s.cinfo.output_scanline) * s.rowBytes;
        if (jpeg_read_scanlines(&s.cinfo, &row, 1) != 1) return false;
        if (!readWhole && s.source.ended && last == s.cinfo.output_height)
            last = std::min(last, (s.cinfo.output_scanline / band + 2) * band);
    }
    s.rowsDecoded = last;
    return true;
}

}  // namespace

ImageLoaderJPEG::ImageLoaderJPEG(const utf8string& path) : ImageLoader(path) {}

ImageLoaderJPEG::~ImageLoaderJPEG() { DestroyState(); }

void ImageLoaderJPEG::DestroyState() {
    if (m_State && m_State->created) jpeg_destroy_decompress(&m_State->cinfo);
    m_State.reset();
}

bool ImageLoaderJPEG::Preload() {
    if (m_State) return true;
    if (!OpenFile()) return false;
    m_State = std::make_unique<JpegState>();
    JpegState& s = *m_State;
    s.cinfo.err = jpeg_std_error(&s.error.pub);
    s.error.pub.error_exit = OnFatalError;
    s.error.pub.output_message = OnMessage;
    s.source.owner = this;
    s.source.pub.init_source = JpegSourceAccess::Init;
    s.source.pub.fill_input_buffer = JpegSourceAccess::Fill;
    s.source.pub.skip_input_data = JpegSourceAccess::Skip;
    s.source.pub.resync_to_restart = jpeg_resync_to_restart;
    s.source.pub.term_source = JpegSourceAccess::Term;
    RewindSource();

    if (!CreateAndReadHeader(s)) {
        KX_LOG_ERROR("ImageLoaderJPG: looks like a corrupted image");
        Close();
        return false;
    }
    if (s.cinfo.image_width == 0 || s.cinfo.image_height == 0) {
        Close();
        return false;
    }
    // Four-component files would need their own conversion; they are refused.
    if (s.cinfo.jpeg_color_space == JCS_CMYK || s.cinfo.jpeg_color_space == JCS_YCCK) {
        KX_LOG_ERROR("ImageLoaderJPG: '%s' is a CMYK picture, which is not supported", GetPath().c_str());
        Close();
        return false;
    }
    if (s.cinfo.image_width > kMaxSide || s.cinfo.image_height > kMaxSide ||
        uint64_t(s.cinfo.image_width) * s.cinfo.image_height * 3 > kMaxDecodedBytes) {
        KX_LOG_ERROR("ImageLoaderJPG: '%s' is too large (%ux%u)", GetPath().c_str(), s.cinfo.image_width,
                     s.cinfo.image_height);
        Close();
        return false;
    }
    s.cinfo.out_color_space = JCS_RGB;
    if (!StartDecompress(s) || s.cinfo.output_components != 3) {
        KX_LOG_ERROR("ImageLoaderJPG: looks like a corrupted image");
        Close();
        return false;
    }
    return true;
}

bool ImageLoaderJPEG::Load() {
    if (m_Loaded) return true;
    if (!Preload()) return false;
    JpegState& s = *m_State;
    s.rowBytes = size_t(s.cinfo.output_width) * 3;
    s.pixels.assign(s.rowBytes * s.cinfo.output_height, 0);
    if (!ReadScanlines(s)) {
        KX_LOG_ERROR("ImageLoader: Failed to load corrupted Jpeg image.");
        Close();
        return false;
    }
    if (s.rowsDecoded < s.cinfo.output_height)
        KX_LOG_WARNING("ImageLoaderJPG: '%s' ends after row %u of %u; the rows below are left blank", GetPath().c_str(),
                       unsigned(s.rowsDecoded), unsigned(s.cinfo.output_height));
    s.decoded = true;
    m_Loaded = true;
    return true;
}

bool ImageLoaderJPEG::Close() {
    DestroyState();
    return ImageLoader::Close();
}

bool ImageLoaderJPEG::GetImageSize(uint32_t& width, uint32_t& height) {
    if (!Preload()) return false;
    width = m_State->cinfo.image_width;
    height = m_State->cinfo.image_height;
    return true;
}

int ImageLoaderJPEG::GetPixelFormat(int) { return m_State ? RGB_24_888 : PixelFormatNone; }

int ImageLoaderJPEG::GetSourceFormat() { return RGB_24_888; }

bool ImageLoaderJPEG::ReadPixels(int x, int y, int width, int height, uint8_t* destination, int format, uint32_t rowGap,
                                 uint32_t) {
    if (!m_State || !m_State->decoded || !destination || !PixelWriter::CanWrite(format)) return false;
    const JpegState& s = *m_State;
    if (x < 0 || y < 0 || width < 0 || height < 0 || uint64_t(x) + width > s.cinfo.output_width ||
        uint64_t(y) + height > s.cinfo.output_height)
        return false;
    uint8_t* out = destination;
    for (int row = y; row < y + height; ++row) {
        const uint8_t* in = s.pixels.data() + size_t(row) * s.rowBytes + size_t(x) * 3;
        for (int col = 0; col < width; ++col, in += 3)
            out = PixelWriter::Write(out, format, in[0], in[1], in[2], 255, in[0], false);
        out += rowGap;
    }
    return true;
}

}  // namespace KX
