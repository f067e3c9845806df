#pragma once
// An image resource ("Image"): turns a description into a KX::Image whose
// frames point at pixel data read from image files. Pixel data is shared by
// file name: a frame or another resource naming a file the renderer already
// holds gets the same image data without reading the file again.

#include <memory>

#include "engine/core/KXVector.h"
#include "engine/io/ResourceObject.h"

namespace KX {

class ArchiveManager;
class Image;
class ImageData;
class ImageLoader;
class Renderer;

class ResourceImage : public ResourceObject {
public:
    // Buffer modes: the pixel state the image data is made with.
    enum Buffer : int { kBufferNo = 0, kBufferYes = 1, kBufferSoftware = 2 };

    explicit ResourceImage(Renderer* renderer);
    // An image resource made outside the resource lists: the file cut into
    // frameCount frames, `columns` a row.
    ResourceImage(Renderer* renderer, const utf8string& file, int frameCount, int columns);
    ~ResourceImage() override;

    // The base keys, the image's own keys (frames, rectangles, "f" list...),
    // "buffer" ("no", "yes", "software") and, unless software, "format".
    void Setup(const LuaVar& description) override;
    // A fresh copy of the description's image, each frame given the pixel
    // data of its file. A frame whose file fails keeps no data and leaves a
    // status; the image is held either way.
    void Load(ResourceManager* manager) override;
    void Unload() override;
    bool IsLoaded() const override { return m_Image != nullptr; }
    // Only another image resource can name the same file.
    bool IsSameFile(const ResourceObject& other) const override;
    // The files of the "f" list when it has any, else the resource's file.
    KXVector<utf8string> GetFileNames() const override;

    // The pixel data of one file: the renderer's registered copy, or read and
    // decoded now. Empty on failure, with a status.
    std::shared_ptr<ImageData> LoadImageData(const utf8string& fileName);

    const std::shared_ptr<Image>& GetImage() const { return m_Image; }
    const std::shared_ptr<Image>& GetTemplate() const { return m_Template; }
    const KXVector<utf8string>& GetFrameFiles() const { return m_FrameFiles; }
    int GetBuffer() const { return m_Buffer; }
    int GetPixelFormat() const { return m_PixelFormat; }
    Renderer* GetRenderer() const { return m_Renderer; }

    static void RegisterLuaClass(LuaState* state);

    class ResourceImageFactory;

private:
    // The loader for the file, fed through the archives when they hold it.
    bool OpenLoader(const utf8string& fileName);
    std::shared_ptr<ImageData> FailImageData(int status);

    KXVector<utf8string> m_FrameFiles;
    Renderer* m_Renderer;
    std::shared_ptr<Image> m_Image;
    std::shared_ptr<Image> m_Template;
    std::unique_ptr<ImageLoader> m_Loader;
    int m_Buffer = kBufferNo;
    int m_PixelFormat = 0;                 // 0: the format of the first file read
    ArchiveManager* m_Archives = nullptr;  // while loading
};

class ResourceImage::ResourceImageFactory : public ResourceFactoryFor<ResourceImage, Renderer*> {
public:
    using ResourceFactoryFor::ResourceFactoryFor;
};

}  // namespace KX
