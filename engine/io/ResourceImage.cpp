/*
 * Turns an image description into an Image whose frames hold pixel data. Setup fills a template
 * image and the buffer and format settings; Load copies the template and asks LoadImageData for
 * the file of each frame. LoadImageData first looks for data the renderer already has under that
 * name and otherwise decodes the file through an ImageLoader. The loader, the archive pointer and
 * the pixel format are members shared by these steps, so frames are read one after another and the
 * format settled for one file is the starting request for the next.
 */
#include "engine/io/ResourceImage.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/PixelFormat.h"
#include "engine/graphics/Renderer.h"
#include "engine/io/ArchiveManager.h"
#include "engine/io/ImageLoader.h"
#include "engine/io/ResourceManager.h"
#include "engine/platform/Time.h"
#include "engine/script/LuaObject.h"

namespace KX {

namespace {

// The position of a name is the value stored in m_Buffer, so the order must match the Buffer enum:
// "software" is at index 2, which is kBufferSoftware. The null ends the list.
const char* const kBufferNames[] = {"no", "yes", "software", nullptr};
// Creating image data can fail while the renderer is busy elsewhere; it is
// tried this many times, a millisecond apart.
constexpr int kCreateAttempts = 99;

}  // namespace

ResourceImage::ResourceImage(Renderer* renderer) : m_Renderer(renderer), m_Template(std::make_shared<Image>()) {}

ResourceImage::ResourceImage(Renderer* renderer, const utf8string& file, int frameCount, int columns)
    : ResourceObject(file), m_Renderer(renderer), m_Template(std::make_shared<Image>(nullptr, frameCount, columns)) {
    m_Template->SetFilePath(m_File);
    m_Template->SetFrameCount(frameCount);
}

ResourceImage::~ResourceImage() = default;

void ResourceImage::Setup(const LuaVar& description) {
    // The base class goes first because the template takes its path from m_File, which belongs to
    // the base.
    ResourceObject::Setup(description);
    m_Template->SetFilePath(m_File);
    m_Template->Setup(description);
    const int buffer = description.GetFieldOption("buffer", kBufferNames);
    // A negative result leaves the mode as it was. The mode must be settled before the format,
    // which is read only when the mode is not software.
    if (buffer >= 0) m_Buffer = buffer;
    utf8string format;
    if (m_Buffer != kBufferSoftware && description.TryGetString("format", format))
        m_PixelFormat = PixelFormatFromName(format.Bytes());
    const LuaVar frames = description.Get("f");
    if (!frames.IsTable()) return;
    const int count = frames.GetLength();
    // Lua lists count from 1. Entries without a "filePath" are passed over, so m_FrameFiles can be
    // shorter than the list.
    for (int i = 1; i <= count; ++i) {
        utf8string path;
        if (frames.Get(i).TryGetString("filePath", path)) m_FrameFiles.PushBack(path);
    }
}

void ResourceImage::Load(ResourceManager* manager) {
    // An image already held is kept as it is; frames that got no data are not tried again until
    // Unload drops the image.
    if (m_Image) {
        ResetLoadState();
        return;
    }
    if (m_File.IsEmpty()) {
        SetStatus(kFileNameEmpty);
        return;
    }
    if (!m_Renderer) {
        SetStatus(kPrerequisitesMissing);
        return;
    }
    m_Archives = manager ? manager->GetServices().archives : nullptr;
    // Pixel data is set on this copy, so the template keeps only the description and serves again
    // after an Unload.
    m_Image = std::make_shared<Image>(*m_Template);
    for (int i = 0; i < m_Image->GetFrameCount(); ++i) {
        const utf8string name = m_Image->GetFrameFileName(i);
        if (std::shared_ptr<ImageData> data = LoadImageData(name)) {
            m_Image->SetFrameImageData(data, i);
        } else {
            KX_LOG_WARNING("Image \"%s\": frame %d has no pixels from \"%s\": %s", m_Name.c_str(), i, name.c_str(),
                           StatusText(m_Status));
        }
    }
    // Outside Load the pointer is null, so a direct call to LoadImageData lets the loader read
    // from the disk itself.
    m_Archives = nullptr;
    ResetLoadState();
}

bool ResourceImage::OpenLoader(const utf8string& fileName) {
    // A loader is made for one file only: one left open by another file's
    // failure would hand that file's pixels to this one.
    if (m_Loader && m_Loader->GetPath() == fileName) return true;
    m_Loader = ImageLoader::Create(fileName);
    if (!m_Loader) return false;
    if (!m_Archives) return true;  // the loader reads the file from the disk itself
    std::shared_ptr<ArchiveFile> file = m_Archives->OpenFile(fileName);
    const uint8_t* bytes = file ? file->LoadIntoMemory() : nullptr;
    // The bytes are copied, so the loader does not depend on the archive file after this function
    // returns. A file the archives cannot deliver still counts as opened; LoadImageData finds out
    // when it asks for the size.
    if (bytes) m_Loader->SetSourceData(std::vector<uint8_t>(bytes, bytes + file->GetMemoryLength()));
    return true;
}

// Common way out for failed reads: drops the loader so the next file starts with a new one.
// kNoError means that the present status is left alone.
std::shared_ptr<ImageData> ResourceImage::FailImageData(int status) {
    if (status != kNoError) SetStatus(status);
    m_Loader.reset();
    return nullptr;
}

std::shared_ptr<ImageData> ResourceImage::LoadImageData(const utf8string& fileName) {
    if (!m_Renderer) return FailImageData(kPrerequisitesMissing);
    // Data found here is returned as it is, whatever buffer mode and format this resource asks
    // for.
    if (std::shared_ptr<ImageData> shared = m_Renderer->FindImageData(fileName)) return shared;
    // No loader knows the file's extension.
    if (!OpenLoader(fileName)) return FailImageData(kInvalidFormat);

    uint32_t width = 0, height = 0;
    // A file that cannot be read has no format to hand on to the later frames.
    if (!m_Loader->GetImageSize(width, height)) return FailImageData(kUnspecified);
    // With no format chosen, the file's own is the request, and the loader answers with the one it
    // will use. If that is RGB_24_888 on a renderer without it, RGBX_32_8888 is taken, and the
    // next frame then starts from RGBX_32_8888 instead of 0.
    if (m_PixelFormat == 0) m_PixelFormat = m_Loader->GetSourceFormat();
    m_PixelFormat = m_Loader->GetPixelFormat(m_PixelFormat);
    if (m_PixelFormat == RGB_24_888 && !m_Renderer->IsPixelFormatSupported(RGB_24_888)) m_PixelFormat = RGBX_32_8888;
    if (!m_Renderer->IsPixelFormatSupported(m_PixelFormat)) return FailImageData(kInvalidFormat);
    // Checked before Load, so a picture too large for a texture is never decoded.
    if (!m_Renderer->CanCreateTexture(int32_t(width), int32_t(height), 1)) return FailImageData(kTooBig);
    if (!m_Loader->Load()) return FailImageData(kUnspecified);

    std::shared_ptr<ImageData> data;
    // Each failed attempt sleeps, the last one included, so a complete failure holds the calling
    // thread for about 99 ms or more.
    for (int attempt = 0; attempt < kCreateAttempts && !data; ++attempt) {
        data = m_Renderer->CreateImageData(fileName, m_Buffer, int32_t(width), int32_t(height),
                                           ePixelFormat(m_PixelFormat), 0, true);
        if (!data) SleepMs(1);
    }
    if (!data) {
        if (Log* log = GetLog()) {
            log->SetLocation("engine\\io\\resourceimage", "KX::ResourceImage::LoadImageData", 257);
            log->Write(LogFlag::Error, "Failed to find or create image data");
        }
        return FailImageData(kNoError);
    }
    // The copy goes after the upload and is read from the file again when the
    // texture has to be rebuilt.
    data->SetFreeAfterUpload(true);
    // True when the texture is larger than the picture in either direction, as with a picture 100
    // pixels wide in a texture 128 wide.
    const bool extend = data->GetTextureWidth() > width || data->GetTextureHeight() > height;
    const bool copied = m_Loader->CopyToImageData(0, 0, int(width), int(height), data.get(), 0, 0, extend, 0xFFFFFF);
    m_Loader.reset();
    if (!copied) {
        // Registered but empty: renamed so that no later request takes it for the file.
        data->SetName(fileName + " [invalidated]");
        return FailImageData(kUnspecified);
    }
    // Software image data stays in memory and is not sent to the renderer's texture here.
    if (m_Buffer != kBufferSoftware) data->Upload();
    return data;
}

// The template and m_PixelFormat stay, so the next Load begins with the format settled by the last
// one.
void ResourceImage::Unload() {
    ResourceObject::Unload();
    m_Image.reset();
    m_Loader.reset();
}

bool ResourceImage::IsSameFile(const ResourceObject& other) const {
    return dynamic_cast<const ResourceImage*>(&other) && ResourceObject::IsSameFile(other);
}

KXVector<utf8string> ResourceImage::GetFileNames() const {
    return m_FrameFiles.IsEmpty() ? ResourceObject::GetFileNames() : m_FrameFiles;
}

void ResourceImage::RegisterLuaClass(LuaState* state) {
    DefineLuaClass<ResourceObject>(state, "ResourceImage", "ResourceObject");
}

}  // namespace KX
