/*
 * Turns the kit's textures, buffers and quads into engine image data and draw commands. While
 * loading, CreateTexture copies a bitmap into a bordered image and remembers it weakly by name.
 * While drawing, SetTexture and the state calls prepare the context, and DrawQuads converts the
 * kit's vertices into one reserved command. The state and draw calls need a context set beforehand
 * and return 0 without one.
 */
#include "engine/particles/ParticleDevice.h"

#include <cstring>

#include "engine/core/Lockable.h"
#include "engine/graphics/DrawCommand.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/VertexBuffer.h"

namespace KX {

namespace PG = PyroParticles::PyroGraphics;

namespace {

struct BlendRow {
    int source;
    int destination;
    int blendMode;
};

// The kit's blend factor pairs and the drawing context's blend modes.
constexpr BlendRow kBlendTable[] = {
    {PG::kBlendSrcAlpha, PG::kBlendInvSrcAlpha, eBlendBlend},  {PG::kBlendSrcAlpha, PG::kBlendOne, eBlendAdditive},
    {PG::kBlendOne, PG::kBlendOne, eBlendAdditiveIgnoreAlpha}, {PG::kBlendOne, PG::kBlendZero, eBlendCopy},
    {PG::kBlendOne, PG::kBlendInvDestColor, eBlendScreen},     {PG::kBlendDestColor, PG::kBlendZero, eBlendMultiply},
};

// Texture images are two pixels wider and higher than their pictures.
constexpr int kTextureBorder = 1;

// 0xAABBGGRR (the kit's) to 0xAARRGGBB (the engine's).
inline uint32_t SwapRedBlue(uint32_t c) { return (c & 0xFF00FF00u) | (c & 0xFFu) << 16 | (c >> 16 & 0xFFu); }

// Multiplies the four channels separately and divides by 256, so 0x80 by 0x80 gives 0x40. Even
// 0xFF by 0xFF gives 0xFE, so a white tint is not neutral here; DrawQuads skips the call for
// white.
inline uint32_t Tint(uint32_t c, uint32_t tint) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t channel = ((c >> shift & 0xFFu) * (tint >> shift & 0xFFu)) >> 8;
        out |= channel << shift;
    }
    return out;
}

}  // namespace

int ParticleDevice::ParticleVertexBuffer::CopyData(const void* source, uint32_t offset, uint32_t bytes,
                                                   uint32_t /*flags*/) {
    if (!source || offset >= m_Data.size()) return 0;
    // The length is compared with the room left instead of adding offset and bytes, a 32-bit sum
    // that could wrap. With 100 bytes, an offset of 80 and 50 bytes asked for, 20 are copied.
    const size_t n = bytes < m_Data.size() - offset ? bytes : m_Data.size() - offset;
    std::memcpy(m_Data.data() + offset, source, n);
    return 0;
}

ParticleDevice::ParticleDevice(ParticleManager* manager, Renderer* renderer)
    : m_Manager(manager), m_Renderer(renderer), m_TextureCache(8) {
    m_TextureCache.max_load_factor(1.0f);
}

ParticleDevice::~ParticleDevice() = default;

// The first matching row wins; a pair that is not listed falls back to plain blending.
int ParticleDevice::BlendModeForFactors(int source, int destination) {
    for (const BlendRow& row : kBlendTable)
        if (row.source == source && row.destination == destination) return row.blendMode;
    return eBlendBlend;
}

int ParticleDevice::SetRenderState(int state, int value) {
    if (!m_Graphics) return 0;
    // The alpha switch is the one state acted on; other states are accepted without effect.
    if (state == PG::kRenderStateUseAlpha) m_Graphics->SetFlag(useAlpha, value != 0);
    return 1;
}

int ParticleDevice::SetBlendFactors(int source, int destination) {
    if (!m_Graphics) return 0;
    m_Graphics->SetBlendMode(BlendModeForFactors(source, destination));
    return 1;
}

int ParticleDevice::CreateVertexBuffer(PG::IVertexBuffer2** out, uint32_t vertexCount, uint32_t vertexSize,
                                       uint32_t /*flags*/, uint32_t /*usage*/) {
    // A refused request leaves *out as it was. On success the caller receives a newly allocated
    // buffer through a bare pointer.
    if (!out || vertexCount == 0) return 0;
    *out = new ParticleVertexBuffer(size_t(vertexCount) * vertexSize);
    return 1;
}

int ParticleDevice::CreateIndexBuffer(PG::IIndexBuffer** out, uint32_t indexCount, uint32_t /*flags*/,
                                      uint32_t /*usage*/) {
    if (!out || indexCount == 0) return 0;
    *out = new ParticleIndexBuffer(indexCount);
    return 1;
}

std::shared_ptr<ImageData> ParticleDevice::FindCachedTexture(const utf8string& name) const {
    const auto found = m_TextureCache.find(name);
    // An entry whose image has been released locks to null, so it counts as a miss and the picture
    // is requested again.
    return found == m_TextureCache.end() ? nullptr : found->second.lock();
}

int ParticleDevice::NeedsTextureData(const char* name) {
    return FindCachedTexture(utf8string(name ? name : "")) ? 0 : 1;
}

int ParticleDevice::CreateBitmap(const char* /*name*/, PG::CBitmap** out, uint8_t* pixels, uint32_t width,
                                 uint32_t height, uint32_t flags) {
    if (out) *out = new PG::CBitmap(pixels, width, height, flags);
    return 1;
}

int ParticleDevice::CreateTexture(const char* name, PG::ITexture** out, PG::CBitmap* bitmap, uint32_t /*flags*/) {
    // Cleared before the checks, so the failures below leave the caller a null texture.
    if (out) *out = nullptr;
    if (!bitmap || !out) return 0;
    const utf8string textureName(name ? name : "");
    const int width = static_cast<int>(bitmap->GetWidth());
    const int height = static_cast<int>(bitmap->GetHeight());
    // On a hit the bitmap's pixels are not read; the new texture shares the image already made
    // under this name.
    std::shared_ptr<ImageData> data = FindCachedTexture(textureName);
    if (!data) {
        if (!m_Renderer) return 0;
        data = m_Renderer->CreateImageData(textureName, 3, width + 2 * kTextureBorder, height + 2 * kTextureBorder,
                                           RGBA_32_8888, 0, true);
        if (!data) return 0;
        const uint8_t* pixels = bitmap->GetPixels();
        if (!pixels || !data->Lock(Lockable::kWrite | Lockable::kDiscard) || !data->GetPixels()) {
            data->Unlock();
            return 0;
        }
        uint8_t* store = data->GetPixels();
        const size_t stride = data->GetStride();
        // Takes the smaller of the reported size and the rows times stride, so neither the
        // clearing nor the copying runs past the store.
        const size_t storeBytes = std::min<size_t>(data->GetPixelsSize(), stride * data->GetTextureHeight());
        // The lock discards the old contents, so the border has to be zeroed explicitly to be
        // transparent.
        std::memset(store, 0, storeBytes);
        const size_t rowBytes = size_t(width) * 4;
        for (int y = 0; y < height; ++y) {
            // Skips one row and one 4-byte pixel. A picture 64 wide needs at least 66 * 4 = 264
            // bytes per row; with exactly that stride its first row starts at byte 268. The source
            // rows are tightly packed, while the store's rows may be padded.
            const size_t at = (size_t(y) + kTextureBorder) * stride + kTextureBorder * 4;
            if (at + rowBytes > storeBytes) break;
            std::memcpy(store + at, pixels + size_t(y) * rowBytes, rowBytes);
        }
        data->Unlock();
        data->Upload();
        // Entered after the upload, so a failed attempt is not found later. The weak entry does
        // not keep the image alive; the frames handed out do.
        m_TextureCache[textureName] = data;
    }
    // Measured from the image and not the bitmap, so a cached image gets a frame of its own size:
    // 66 pixels less two borders give 64.
    const int w = static_cast<int>(data->GetWidth()) - 2 * kTextureBorder;
    const int h = static_cast<int>(data->GetHeight()) - 2 * kTextureBorder;
    auto frame = std::make_shared<ImageFrame>(data, kTextureBorder, kTextureBorder, w > 0 ? w : 0, h > 0 ? h : 0, 0, 0,
                                              0, 0, 0, 0);
    *out = new ParticleImageData(std::move(frame));
    return 1;
}

// Accepted and ignored: DrawQuads takes its transform from the drawing context's settings.
int ParticleDevice::SetTransform(const float* /*matrix*/) { return 1; }

int ParticleDevice::SetTexture(int /*stage*/, PG::ITexture* texture) {
    if (!m_Graphics) return 0;
    // A null texture casts to null as well, and so selects untextured drawing.
    auto* image = dynamic_cast<ParticleImageData*>(texture);
    if (image)
        m_CurrentFrame = image->GetFrame();
    else
        m_CurrentFrame.reset();
    m_Graphics->SetImageFrame(m_CurrentFrame);
    // Tells a deliberate choice of no texture from the state before the first SetTexture call, in
    // which DrawQuads draws nothing.
    m_DrawUntextured = !m_CurrentFrame;
    return 1;
}

int ParticleDevice::DrawQuads(PG::IVertexBuffer2* buffer, int /*firstQuad*/, int quadCount, uint32_t /*flags*/) {
    // Having nothing to draw counts as success; 0 is kept for a missing context, a foreign buffer
    // or a command without storage.
    if (quadCount <= 0) return 1;
    auto* vertices = dynamic_cast<ParticleVertexBuffer*>(buffer);
    if (!m_Graphics || !vertices) return 0;
    // Never past what the kit's buffer holds, nor past 16-bit indices.
    const int available = static_cast<int>(vertices->GetSize() / sizeof(PG::Vertex) / 4);
    // At four vertices per quad, 16383 quads make 65532 vertices, which can be numbered within 16
    // bits from zero.
    const int n = std::min({quadCount, available, 16383});
    if (n <= 0) return 1;
    Graphics& g = *m_Graphics;

    const Color color = g.GetCurrentColor();
    // Tested before the reservation, so an invisible effect takes no command space.
    if (color.alpha == 0.0f) return 1;
    const ImageFrame* frame = m_CurrentFrame.get();
    if (!frame && !m_DrawUntextured) return 1;

    // Four corners are shared by two triangles, so 10 quads reserve 40 vertices and 60 indices.
    DrawCommand& command = g.ReserveCommand(4 * n, 6 * n);
    if (!command.vertexBuffer || !command.indexBuffer) return 0;
    PackedVertex* out = command.GetVertexData();
    if (!out) return 0;

    const std::shared_ptr<ImageData>& texture = frame ? frame->GetImageData() : nullptr;
    bool blended = color.alpha < 1.0f;
    if (!blended) {
        switch (g.GetBlendMode()) {
            case eBlendBlend:
            case eBlendCopy: blended = texture && texture->HasAlpha(); break;
            case eBlendCopyColor: blended = false; break;
            default: blended = g.HasFlag(useAlpha); break;
        }
    }
    command.texture = texture;
    command.shader = g.GetShader();
    command.secondShader = g.GetSecondShader();
    command.blendMode = g.GetBlendMode();
    command.blended = blended;
    command.kind = ePrimitiveTriangles;
    command.strip = ePrimitiveList;

    Matrix3x3 matrix;
    // The call fills the matrix before the second half reads it. An identity with no offset counts
    // as no transform, which lets the loops copy positions unchanged.
    const bool transform =
        g.ApplySettingsTransform(matrix) && !(matrix.IsLinearIdentity() && matrix.m[2] == 0.0f && matrix.m[5] == 0.0f);
    // The kit's texture coordinates are relative to the picture and are mapped into the frame's
    // part of the image: with u0 0.25 and du 0.5, a u of 0.5 lands at 0.5. Without a frame, 0 and
    // 1 pass them through.
    const float u0 = frame ? frame->GetU() : 0.0f;
    const float v0 = frame ? frame->GetV() : 0.0f;
    const float du = frame ? frame->GetDU() : 1.0f;
    const float dv = frame ? frame->GetDV() : 1.0f;
    const bool tint = color.packed != 0xFFFFFFFFu;
    const auto* in = reinterpret_cast<const PG::Vertex*>(vertices->GetData());
    const int count = 4 * n;
    // Four loops, so that the common cases pay for nothing they do not use.
    if (transform && tint) {
        for (int i = 0; i < count; ++i) {
            const PG::Vertex& v = in[i];
            const Pointf p = matrix.Apply(v.x, v.y);
            // Red and blue are swapped first, because the tint is in the engine's channel order
            // and the channels are multiplied position by position.
            out[i] = PackedVertex{p.x, p.y, Tint(SwapRedBlue(v.color), color.packed), u0 + v.u * du, v0 + v.v * dv};
        }
    } else if (transform) {
        for (int i = 0; i < count; ++i) {
            const PG::Vertex& v = in[i];
            const Pointf p = matrix.Apply(v.x, v.y);
            out[i] = PackedVertex{p.x, p.y, SwapRedBlue(v.color), u0 + v.u * du, v0 + v.v * dv};
        }
    } else if (tint) {
        for (int i = 0; i < count; ++i) {
            const PG::Vertex& v = in[i];
            out[i] = PackedVertex{v.x, v.y, Tint(SwapRedBlue(v.color), color.packed), u0 + v.u * du, v0 + v.v * dv};
        }
    } else {
        for (int i = 0; i < count; ++i) {
            const PG::Vertex& v = in[i];
            out[i] = PackedVertex{v.x, v.y, SwapRedBlue(v.color), u0 + v.u * du, v0 + v.v * dv};
        }
    }
    if (Renderer* renderer = g.GetRenderer()) {
        renderer->UploadCommandVertices(command);
        // A renderer that declines geometry has been given the vertices by now; the indices are
        // left unwritten.
        if (renderer->DeclinesGeometry()) return 1;
    }
    if (uint16_t* indices = command.GetIndexData()) {
        for (int k = 0; k < n; ++k) {
            // Indices count from the command's first vertex. With that at 0, quad 2 starts at 8
            // and gives 8, 9, 10 and 8, 10, 11: two triangles sharing a diagonal, which relies on
            // the corners running around the quad in order.
            const uint16_t v = static_cast<uint16_t>(command.firstVertex + 4 * k);
            uint16_t* q = indices + 6 * k;
            q[0] = v;
            q[1] = static_cast<uint16_t>(v + 1);
            q[2] = static_cast<uint16_t>(v + 2);
            q[3] = v;
            q[4] = static_cast<uint16_t>(v + 2);
            q[5] = static_cast<uint16_t>(v + 3);
        }
    }
    return 1;
}

}  // namespace KX
