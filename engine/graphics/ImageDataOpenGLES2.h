#pragma once
// Image data in the OpenGL back end: the CPU copy (malloc'ed), its texture,
// the flags that say when to upload, drop, read back or reload, and the
// optional "_alpha" companion whose red channel is this image's alpha.

#include <memory>

#include "engine/graphics/ImageData.h"

namespace KX {

class GLTextureIDES2;

class ImageDataOpenGLES2 : public ImageData {
public:
    // Pixel states.
    enum : int32_t { kNoCopy = 0, kDroppableCopy = 1, kKeptCopy = 2, kKeptCopyReuploaded = 3 };

    ImageDataOpenGLES2(Renderer* renderer, const utf8string& name, uint32_t width, uint32_t height,
                       uint32_t textureWidth, uint32_t textureHeight, ePixelFormat format, bool managed,
                       int32_t pixelState, int32_t value);
    ~ImageDataOpenGLES2() override;

    // Permission for the first holder of the lock. Without a CPU copy the
    // texture is read back into a new one first.
    bool CanLock(int mode) override;
    void Upload() override;
    void ReloadFromFile() override;
    void FreePixels() override;
    void ReleaseTexture() override;
    bool HasPixels() const override { return m_Pixels != nullptr; }
    uint8_t* GetPixels() override { return m_Pixels; }
    uint32_t GetPixelsSize() const override { return m_PixelSize; }
    bool AllocatePixels(bool clear) override;
    void SetNeedsReload(bool needsReload) override { m_NeedsReload = needsReload; }

    // Reads the texture into the CPU copy (made when missing); false without a texture.
    bool ReadBackTexture();

    uint32_t GetTextureName() const;
    bool HasTexture() const { return m_Texture != nullptr; }
    int32_t GetPixelState() const { return m_PixelState; }
    bool NeedsUpload() const { return m_NeedsUpload; }
    bool NeedsReload() const { return m_NeedsReload; }
    const std::shared_ptr<ImageDataOpenGLES2>& GetAlphaCompanion() const { return m_AlphaCompanion; }
    void SetAlphaCompanion(const std::shared_ptr<ImageDataOpenGLES2>& companion) { m_AlphaCompanion = companion; }

    // "art/logo.png" -> "art/logo_alpha.png": "_alpha" goes before the
    // extension of the last path part; a name without one has no companion.
    static utf8string AlphaCompanionName(const utf8string& name);

protected:
    // Creates the texture when missing and binds it; true when it was created.
    bool EnsureTexture();
    // Whether this driver can upload the format at all (logged once when not).
    bool CanUploadFormat() const;
    void FreeCopy();

    std::shared_ptr<GLTextureIDES2> m_Texture;
    int32_t m_PixelState;
    bool m_NeedsUpload = true;
    bool m_NeedsReload = false;
    std::shared_ptr<ImageDataOpenGLES2> m_AlphaCompanion;
    uint8_t* m_Pixels = nullptr;
    uint32_t m_PixelSize = 0;
};

}  // namespace KX
