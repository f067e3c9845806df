#pragma once
// Turns one image file into pixels of a requested pixel format, written into
// image data. A loader is made for one path by Create, which picks PNG, JPEG
// or PVR by the file's extension.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/utf8string.h"
#include "engine/io/Loader.h"

namespace KX {

class ArchiveFile;
class ImageData;

class ImageLoader : public Loader {
public:
    explicit ImageLoader(const utf8string& path);
    ~ImageLoader() override;

    // "pvr", "pvr.lzma", "lzma" → PVR; "png" → PNG; "jpg", "jpeg" → JPEG; else none.
    static std::unique_ptr<ImageLoader> Create(const utf8string& path);

    bool Load() override;
    bool Close() override;
    bool IsSameFile(const Loader& other) const override;

    // Size of the picture; preloads first.
    virtual bool GetImageSize(uint32_t& width, uint32_t& height) = 0;
    // The format ReadPixels delivers when asked for the requested one; 18 when nothing is loaded.
    virtual int GetPixelFormat(int requested) = 0;
    // The format that matches the file's own pixels best; 18 when none.
    virtual int GetSourceFormat() = 0;
    // Writes the rectangle's rows to the destination, each row followed by the
    // row gap. Refuses a rectangle outside the picture or a format the loader
    // cannot write. The last value is not read.
    virtual bool ReadPixels(int x, int y, int width, int height, uint8_t* destination, int format, uint32_t rowGap,
                            uint32_t value) = 0;

    // The loader holds an open file (opened through the archives the first time).
    bool OpenFile();
    // Copies a rectangle of the picture into image data at a destination
    // position; checks that it fits the image data's pixel copy first.
    bool CopyToImageData(int sourceX, int sourceY, int width, int height, ImageData* imageData, int destX, int destY,
                         bool extendEdges, uint32_t value);

    const utf8string& GetPath() const { return m_Path; }
    bool IsLoaded() const { return m_Loaded; }

    // Reads the picture from bytes in memory in place of the file (tests and
    // fuzz targets); the path still decides nothing else.
    void SetSourceData(std::vector<uint8_t> bytes);

    // Largest decoded picture a loader accepts, so that a damaged header cannot
    // make it allocate without bound.
    static constexpr uint32_t kMaxSide = 16384;
    static constexpr uint64_t kMaxDecodedBytes = 256ull << 20;

protected:
    // Reads up to n bytes from the current position of the file.
    size_t ReadSource(void* destination, size_t n);
    // Back to the file's first byte.
    void RewindSource();
    // The whole file in memory (kept until Close), or null.
    const uint8_t* LoadSource(size_t& size);

    bool m_Loaded = false;

private:
    utf8string m_Path;
    std::shared_ptr<ArchiveFile> m_File;
    std::vector<uint8_t> m_SourceData;
    bool m_HasSourceData = false;
    size_t m_SourcePos = 0;
};

}  // namespace KX
