#pragma once
// The particle kit's graphics device on the engine's drawing context and
// renderer. The kit makes its textures (from the shapes' decoded PNG frames),
// bitmaps and buffers through it while a library loads, and selects render
// state, blend factors and textures and draws quads of kit vertices while an
// effect node draws; the drawing context is set on the device only for that
// time (KX::ParticleManager::SetGraphics).
//
// Textures are image data of (width + 2) x (height + 2) pixels: the picture
// sits at (1, 1) inside a one-pixel transparent border, so that filtering at
// its edges never reaches a neighbour, and the frame covers the picture. A
// weak cache by texture name lets a second load of the same path reuse live
// image data without decoding the picture again.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/BaseObject.h"
#include "engine/core/utf8string.h"
#include "engine/particles/kit/PyroGraphics.h"

namespace KX {

class Graphics;
class ImageData;
class ImageFrame;
class ParticleManager;
class Renderer;

class ParticleDevice : public BaseObject, public PyroParticles::PyroGraphics::IDevice {
public:
    class ParticleImageData;
    class ParticleVertexBuffer;
    class ParticleIndexBuffer;

    ParticleDevice(ParticleManager* manager, Renderer* renderer);
    ~ParticleDevice() override;

    // --- the kit's device ---
    int SetRenderState(int state, int value) override;
    int SetBlendFactors(int source, int destination) override;
    int CreateVertexBuffer(PyroParticles::PyroGraphics::IVertexBuffer2** out, uint32_t vertexCount, uint32_t vertexSize,
                           uint32_t flags, uint32_t usage) override;
    int CreateIndexBuffer(PyroParticles::PyroGraphics::IIndexBuffer** out, uint32_t indexCount, uint32_t flags,
                          uint32_t usage) override;
    int CreateTexture(const char* name, PyroParticles::PyroGraphics::ITexture** out,
                      PyroParticles::PyroGraphics::CBitmap* bitmap, uint32_t flags) override;
    int NeedsTextureData(const char* name) override;
    int CreateBitmap(const char* name, PyroParticles::PyroGraphics::CBitmap** out, uint8_t* pixels, uint32_t width,
                     uint32_t height, uint32_t flags) override;
    int SetTransform(const float* matrix) override;
    int SetTexture(int stage, PyroParticles::PyroGraphics::ITexture* texture) override;
    int DrawQuads(PyroParticles::PyroGraphics::IVertexBuffer2* buffer, int firstQuad, int quadCount,
                  uint32_t flags) override;
    int Reserved() override { return 1; }

    // The drawing context's blend mode for a pair of the kit's blend factor
    // codes; 0 for a pair the table lacks.
    static int BlendModeForFactors(int source, int destination);

    void SetGraphics(const std::shared_ptr<Graphics>& graphics) { m_Graphics = graphics; }
    const std::shared_ptr<Graphics>& GetGraphics() const { return m_Graphics; }
    const std::shared_ptr<ImageFrame>& GetCurrentFrame() const { return m_CurrentFrame; }
    ParticleManager* GetManager() const { return m_Manager; }
    Renderer* GetRenderer() const { return m_Renderer; }
    // The live image data made under a texture name, or empty.
    std::shared_ptr<ImageData> FindCachedTexture(const utf8string& name) const;

private:
    ParticleManager* m_Manager;
    Renderer* m_Renderer;
    std::shared_ptr<Graphics> m_Graphics;
    std::shared_ptr<ImageFrame> m_CurrentFrame;
    std::unordered_map<utf8string, std::weak_ptr<ImageData>> m_TextureCache;
    // The drawing context's "draw without texture" state, set by SetTexture.
    bool m_DrawUntextured = false;
};

// A texture handed to the kit: a frame over the texture's image data.
class ParticleDevice::ParticleImageData : public PyroParticles::PyroGraphics::ITexture {
public:
    explicit ParticleImageData(std::shared_ptr<ImageFrame> frame) : m_Frame(std::move(frame)) {}
    int OnDeviceLost() override { return 0; }
    int OnDeviceRestored() override { return 0; }
    const std::shared_ptr<ImageFrame>& GetFrame() const { return m_Frame; }

private:
    std::shared_ptr<ImageFrame> m_Frame;
};

class ParticleDevice::ParticleVertexBuffer : public PyroParticles::PyroGraphics::IVertexBuffer2 {
public:
    explicit ParticleVertexBuffer(size_t bytes) : m_Data(bytes) {}
    int OnDeviceLost() override { return 0; }
    int OnDeviceRestored() override { return 0; }
    // Copies within the buffer only: bytes past its end are not written.
    int CopyData(const void* source, uint32_t offset, uint32_t bytes, uint32_t flags) override;
    const uint8_t* GetData() const { return m_Data.data(); }
    size_t GetSize() const { return m_Data.size(); }

private:
    std::vector<uint8_t> m_Data;
};

class ParticleDevice::ParticleIndexBuffer : public PyroParticles::PyroGraphics::IIndexBuffer {
public:
    explicit ParticleIndexBuffer(size_t count) : m_Data(count) {}
    int OnDeviceLost() override { return 0; }
    int OnDeviceRestored() override { return 0; }
    int Lock() override { return 1; }
    int Unlock() override { return 1; }
    uint16_t* GetData() override { return m_Data.data(); }

private:
    std::vector<uint16_t> m_Data;
};

}  // namespace KX
