/*
 * Supplies image decoders with bytes and moves their pixels into image data. Create picks the
 * decoder by extension. The bytes come from a buffer handed over beforehand or from a file opened
 * through the application's archives, and the buffer wins where both exist; ReadSource,
 * RewindSource and LoadSource hide the difference. CopyToImageData checks that the target
 * rectangle fits before ReadPixels fills it.
 */
#include "engine/io/ImageLoader.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/ImageEdges.h"
#include "engine/graphics/PixelFormat.h"
#include "engine/io/ArchiveFile.h"
#include "engine/io/ImageLoaderJPEG.h"
#include "engine/io/ImageLoaderPNG.h"
#include "engine/io/ImageLoaderPVR.h"
#include "engine/io/OpenDataFile.h"
#include "engine/platform/DebugOutput.h"

namespace KX {

namespace {
// Lower-cased text after the last '.'; a name without a dot is its own extension.
utf8string ExtensionOf(const utf8string& path) {
    const std::string& bytes = path.Bytes();
    const size_t dot = bytes.rfind('.');
    std::string ext = dot == std::string::npos ? bytes : bytes.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return utf8string(std::move(ext));
}
}  // namespace

ImageLoader::ImageLoader(const utf8string& path) : m_Path(path) {}

ImageLoader::~ImageLoader() {
    // Close is virtual; by now the derived loader has released its own state in
    // its destructor, so only the file remains.
    m_Loaded = false;
    m_File.reset();
}

std::unique_ptr<ImageLoader> ImageLoader::Create(const utf8string& path) {
    const utf8string ext = ExtensionOf(path);
    // Only the text after the last dot arrives here, so "rock.pvr.lzma" is recognised by "lzma".
    if (ext == "pvr" || ext == "pvr.lzma" || ext == "lzma") return std::make_unique<ImageLoaderPVR>(path);
    if (ext == "png") return std::make_unique<ImageLoaderPNG>(path);
    if (ext == "jpg" || ext == "jpeg") return std::make_unique<ImageLoaderJPEG>(path);
    // Callers must expect null for an extension that no loader handles.
    return nullptr;
}

bool ImageLoader::Load() {
    if (m_Loaded) return true;
    Preload();
    // Preload reports success only through m_Loaded. After a failure Close drops a file that may
    // already be open, so the next Load starts afresh.
    if (!m_Loaded) Close();
    return m_Loaded;
}

// Bytes given to SetSourceData survive; only the read position is reset, so the same loader can
// load again from them.
bool ImageLoader::Close() {
    m_Loaded = false;
    m_File.reset();
    m_SourcePos = 0;
    return true;
}

bool ImageLoader::IsSameFile(const Loader& other) const {
    const auto* image = dynamic_cast<const ImageLoader*>(&other);
    return image && image->m_Path == m_Path;
}

// The separate flag lets an empty buffer count as a source too, so OpenFile does not fall back to
// the path.
void ImageLoader::SetSourceData(std::vector<uint8_t> bytes) {
    m_SourceData = std::move(bytes);
    m_HasSourceData = true;
    m_SourcePos = 0;
}

bool ImageLoader::OpenFile() {
    if (m_HasSourceData || m_File) return true;
    // The application's packs and folders; without an application the path is
    // a plain disk file.
    ArchiveManager* archives = Application::GetMain();
    m_File = OpenDataFile(archives, m_Path);
    return m_File != nullptr;
}

size_t ImageLoader::ReadSource(void* destination, size_t n) {
    if (m_HasSourceData) {
        // The position advances only by what was copied, so it stays within the size and the
        // subtraction cannot wrap. At the end the count is 0, and memcpy is skipped because an
        // empty vector may have a null data pointer.
        const size_t count = std::min(n, m_SourceData.size() - m_SourcePos);
        if (count) std::memcpy(destination, m_SourceData.data() + m_SourcePos, count);
        m_SourcePos += count;
        return count;
    }
    if (!m_File) return 0;
    // The file takes a 32-bit count, so one call delivers at most 0x7fffffff bytes; the return
    // value tells how far it got.
    return m_File->Read(destination, 1, static_cast<uint32_t>(std::min<size_t>(n, 0x7fffffff)));
}

void ImageLoader::RewindSource() {
    m_SourcePos = 0;
    if (m_File) m_File->Seek(0, 0);
}

// With source bytes the pointer leads into the loader's own buffer and is good only until
// SetSourceData replaces it. A null result always comes with size 0.
const uint8_t* ImageLoader::LoadSource(size_t& size) {
    size = 0;
    if (m_HasSourceData) {
        size = m_SourceData.size();
        return m_SourceData.data();
    }
    if (!m_File) return nullptr;
    const uint8_t* memory = static_cast<const uint8_t*>(m_File->LoadIntoMemory());
    if (memory) size = m_File->GetMemoryLength();
    return memory;
}

bool ImageLoader::CopyToImageData(int sourceX, int sourceY, int width, int height, ImageData* imageData, int destX,
                                  int destY, bool extendEdges, uint32_t value) {
    if (!imageData || sourceX < 0 || sourceY < 0 || width < 0 || height < 0 || destX < 0 || destY < 0) return false;
    // Image data of the renderer is written straight into its copy; image data
    // without one goes through its write lock.
    const bool direct = imageData->GetRenderer() != nullptr;
    if (direct) {
        if (!imageData->HasPixels()) imageData->AllocatePixels(false);
    } else if (!imageData->Lock(Lockable::kWrite)) {
        return false;
    }
    // Each return from here on goes through finish, which releases the write lock taken above and
    // reports failure when unlocking fails.
    auto finish = [&](bool ok) {
        if (direct) return ok;
        const bool unlocked = imageData->Unlock();
        return ok && unlocked;
    };

    uint8_t* pixels = imageData->GetPixels();
    if (!pixels) {
        DebugOutput("Error: no buffer for image '" + m_Path.Bytes() + "'.\n");
        return finish(false);
    }
    const int format = imageData->GetFormat();
    const uint64_t stride = imageData->GetStride();
    const uint64_t rowBytes = GetPixelBytes(format, uint32_t(width));
    const uint64_t offset = uint64_t(destY) * stride + GetPixelBytes(format, uint32_t(destX));
    // The last row needs no gap behind it. With 4-byte pixels, a stride of 64 and a 10x3 rectangle
    // at (2, 1), rowBytes is 40, offset 72 and needed 2 * 64 + 40 = 168, so the buffer must hold
    // 240 bytes. The 64-bit arithmetic keeps large sizes from wrapping.
    uint64_t needed = height ? uint64_t(height - 1) * stride + rowBytes : 0;
    needed = std::max<uint64_t>(needed, GetImageBytes(format, uint32_t(width), uint32_t(height)));
    const bool fits = uint64_t(destX) + uint64_t(width) <= imageData->GetTextureWidth() &&
                      uint64_t(destY) + uint64_t(height) <= imageData->GetTextureHeight() && rowBytes <= stride &&
                      offset + needed <= imageData->GetPixelsSize();
    if (!fits) {
        KX_LOG_ERROR("ImageLoader: %dx%d pixels of '%s' do not fit image data '%s' at (%d, %d)", width, height,
                     m_Path.c_str(), imageData->GetName().c_str(), destX, destY);
        return finish(false);
    }
    // Comes after the fit test, so an empty rectangle outside the texture still fails.
    if (width == 0 || height == 0) return finish(true);

    // Bytes from the end of one row to the start of the next, 24 for a stride of 64 and rows of
    // 40. It cannot wrap, because fits requires rowBytes <= stride.
    const uint32_t gap = uint32_t(stride - rowBytes);
    if (!ReadPixels(sourceX, sourceY, width, height, pixels + offset, format, gap, value)) return finish(false);

    // Edges are extended only on sides where the texture has room beyond the rectangle: 10 pixels
    // at destX 0 in a texture 16 wide get the right edge but not the left. Block-compressed data
    // has no single pixels to repeat.
    if (extendEdges && !IsCompressedPixelFormat(format)) {
        uint32_t flags = 0;
        if (destY > 0) flags |= kExtrudeTop;
        if (uint64_t(destY) + height < imageData->GetTextureHeight()) flags |= kExtrudeBottom;
        if (destX > 0) flags |= kExtrudeLeft;
        if (uint64_t(destX) + width < imageData->GetTextureWidth()) flags |= kExtrudeRight;
        ExtrudeImageEdges(pixels, gap, GetBytesPerPixel(format), destX, destY, width, height, flags);
    }
    return finish(true);
}

}  // namespace KX
