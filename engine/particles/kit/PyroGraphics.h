#pragma once
// The graphics side of the particle kit: the device the program supplies and
// the objects it hands back. The kit creates its buffers and textures through
// the device, then, while an effect draws, selects render state, blend factors
// and textures and draws quads of kit vertices.
//
// Every object the device hands out (textures, buffers, bitmaps) belongs to
// the kit, which deletes it; the device itself belongs to the program.

#include <cstdint>

namespace PyroParticles {
namespace PyroGraphics {

// Kit vertices as the kit writes them: 28 bytes, four make a quad.
struct Vertex {
    float x;
    float y;
    float z;         // not used by the device
    float rhw;       // not used by the device
    uint32_t color;  // 0xAABBGGRR: red in the lowest byte
    float u;
    float v;
};
static_assert(sizeof(Vertex) == 28, "kit vertices are 28 bytes");

// Mesh vertices of the effect file's geometry: 24 bytes.
struct MeshVertex {
    float x;
    float y;
    float z;
    uint32_t color;
    float u;
    float v;
};
static_assert(sizeof(MeshVertex) == 24, "mesh vertices are 24 bytes");

// Flags of the buffers the kit asks for.
constexpr uint32_t kParticleVertexBufferFlags = 0x1000D;
constexpr uint32_t kMeshVertexBufferFlags = 0x10009;
// Quads the kit's particle vertex buffer holds: at most this many per DrawQuads.
constexpr int kQuadsPerBuffer = 512;
constexpr int kParticleBufferVertices = kQuadsPerBuffer * 4;

// Render states of SetRenderState.
constexpr int kRenderStateUseAlpha = 0;

// Blend factor codes of SetBlendFactors.
enum BlendFactor : int {
    kBlendZero = 0,
    kBlendOne = 1,
    kBlendDestColor = 2,
    kBlendSrcAlpha = 4,
    kBlendInvSrcAlpha = 5,
    kBlendInvDestColor = 10,
};

class IDeviceObject {
public:
    virtual ~IDeviceObject() = default;
    virtual int OnDeviceLost() = 0;
    virtual int OnDeviceRestored() = 0;
};

class ITexture : public IDeviceObject {};

class IVertexBuffer2 : public IDeviceObject {
public:
    // Copies bytes from source to the buffer's offset; 0 on success.
    virtual int CopyData(const void* source, uint32_t offset, uint32_t bytes, uint32_t flags) = 0;
};

class IIndexBuffer : public IDeviceObject {
public:
    virtual int Lock() = 0;
    virtual int Unlock() = 0;
    virtual uint16_t* GetData() = 0;
};

// A picture handed to the device: the pixels are 32-bit R, G, B, A bytes,
// rows top to bottom without padding. The bitmap does not own them.
class CBitmap {
public:
    CBitmap(uint8_t* pixels, uint32_t width, uint32_t height, uint32_t flags)
        : m_Pixels(pixels), m_Width(width), m_Height(height), m_Flags(flags) {}

    uint8_t* GetPixels() const { return m_Pixels; }
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    uint32_t GetFlags() const { return m_Flags; }

private:
    uint8_t* m_Pixels;
    uint32_t m_Width;
    uint32_t m_Height;
    uint32_t m_Flags;
};

// The program's device. Results are ints; the kit counts negative ones as
// failures.
class IDevice {
public:
    virtual int SetRenderState(int state, int value) = 0;
    virtual int SetBlendFactors(int source, int destination) = 0;
    virtual int CreateVertexBuffer(IVertexBuffer2** out, uint32_t vertexCount, uint32_t vertexSize, uint32_t flags,
                                   uint32_t usage) = 0;
    virtual int CreateIndexBuffer(IIndexBuffer** out, uint32_t indexCount, uint32_t flags, uint32_t usage) = 0;
    virtual int CreateTexture(const char* name, ITexture** out, CBitmap* bitmap, uint32_t flags) = 0;
    virtual int NeedsTextureData(const char* name) = 0;
    virtual int CreateBitmap(const char* name, CBitmap** out, uint8_t* pixels, uint32_t width, uint32_t height,
                             uint32_t flags) = 0;
    virtual int SetTransform(const float* matrix) = 0;
    virtual int SetTexture(int stage, ITexture* texture) = 0;
    virtual int DrawQuads(IVertexBuffer2* buffer, int firstQuad, int quadCount, uint32_t flags) = 0;
    virtual int Reserved() = 0;
    virtual ~IDevice() = default;
};

}  // namespace PyroGraphics
}  // namespace PyroParticles
