#pragma once
// One picture's pixels and, in the OpenGL back end, its texture: a CPU copy in
// one of the pixel formats, a counted lock that guards the copy, and the rules
// for when the copy is uploaded, dropped, read back or reloaded from its file.

#include <cstdint>
#include <memory>

#include "engine/core/BaseObject.h"
#include "engine/core/Lockable.h"
#include "engine/core/utf8string.h"
#include "engine/graphics/PixelFormat.h"

namespace KX {

class Renderer;

class ImageData : public Lockable, public BaseObject {
public:
    // Lock modes (a write lock marks the copy for upload).

    ImageData(Renderer* renderer, const utf8string& name, uint32_t width, uint32_t height, uint32_t textureWidth,
              uint32_t textureHeight, ePixelFormat format, bool managed);
    ~ImageData() override;

    // The lock's permission hook, asked for the first holder.
    bool CanLock(int mode) override = 0;
    bool OnUnlocked() override { return true; }

    // Binds the texture, creating or updating it.
    virtual void Upload() = 0;
    // Called by the renderer's purge for images not bound for more than 500 ms.
    virtual void OnUnused() {}
    virtual void ReloadFromFile() = 0;
    virtual void FreePixels() = 0;
    // Called for every image when the renderer releases its resources.
    virtual void OnRendererRelease() {}
    virtual void ReleaseTexture() = 0;
    virtual bool HasPixels() const { return true; }
    virtual uint8_t* GetPixels() = 0;
    virtual uint32_t GetPixelsSize() const = 0;
    virtual uint32_t CalcPixelsSize() const;
    virtual bool AllocatePixels(bool clear) = 0;
    virtual void ClearPixels();
    virtual void SetNeedsReload(bool needsReload) = 0;

    // Bytes at the end of a row of n pixels: stride - GetPixelBytes(format, n).
    uint32_t GetRowPadding(uint32_t n) const;
    // Last use becomes the renderer's purge clock (nothing without a renderer).
    void MarkUsed();

    ePixelFormat GetFormat() const { return m_Format; }
    // The renderer that made this image data; null once it is destroyed.
    Renderer* GetRenderer() const;
    uint32_t GetStride() const { return m_Stride; }
    bool IsManaged() const { return m_Managed; }
    bool IsFreeAfterUpload() const { return m_FreeAfterUpload; }
    void SetFreeAfterUpload(bool on) { m_FreeAfterUpload = on; }
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    uint32_t GetTextureWidth() const { return m_TextureWidth; }
    uint32_t GetTextureHeight() const { return m_TextureHeight; }
    bool HasAlpha() const { return m_HasAlpha; }
    uint64_t GetLastUse() const { return m_LastUse; }
    const utf8string& GetName() const { return m_Name; }
    void SetName(const utf8string& name) { m_Name = name; }

protected:
    ePixelFormat m_Format;
    // Weak: image data may outlive their renderer (held by scripts or caches).
    std::weak_ptr<Renderer*> m_Renderer;
    uint32_t m_Stride = 0;
    bool m_Managed;
    bool m_FreeAfterUpload = false;
    uint32_t m_Width;
    uint32_t m_Height;
    uint32_t m_TextureWidth;
    uint32_t m_TextureHeight;
    bool m_HasAlpha;
    uint64_t m_LastUse = 0;
    utf8string m_Name;
};

}  // namespace KX
