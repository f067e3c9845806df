/*
 * Stands in for the particle kit's graphics device and keeps what tests need to inspect in plain
 * public vectors. Creation calls log their request and hand back heap objects that the caller
 * owns, since no pointer is kept here. Blend factors, the alpha flag and the texture name are
 * current state that DrawQuads copies into its Draw entry along with the vertices, so set state
 * and fill the buffer before the draw that should show them.
 */
#pragma once
// A kit device that draws nothing and records every call, for tests of the
// kit's side of the device interface.

#include <cstring>
#include <string>
#include <vector>

#include "engine/particles/kit/PyroGraphics.h"

namespace KX::ParticleTest {

namespace PG = PyroParticles::PyroGraphics;

class FakeTexture : public PG::ITexture {
public:
    explicit FakeTexture(std::string n) : name(std::move(n)) {}
    int OnDeviceLost() override { return 0; }
    int OnDeviceRestored() override { return 0; }
    std::string name;
};

class FakeVertexBuffer : public PG::IVertexBuffer2 {
public:
    // The vector zero-fills its bytes, so vertices no one has written read back as zeros.
    explicit FakeVertexBuffer(size_t bytes) : data(bytes) {}
    int OnDeviceLost() override { return 0; }
    int OnDeviceRestored() override { return 0; }
    // Returns 0 whether or not the copy passed the size check, so a refused copy shows only as
    // unchanged data.
    int CopyData(const void* source, uint32_t offset, uint32_t bytes, uint32_t) override {
        if (offset + bytes <= data.size()) std::memcpy(data.data() + offset, source, bytes);
        return 0;
    }
    std::vector<uint8_t> data;
};

class FakeDevice : public PG::IDevice {
public:
    // A snapshot: refilling the buffer or changing state later leaves earlier entries as they
    // were.
    struct Draw {
        int quads;
        std::string texture;
        int blendSource, blendDestination, useAlpha;
        std::vector<PG::Vertex> vertices;
    };

    int SetRenderState(int state, int value) override {
        if (state == 0) useAlpha = value;
        return 1;
    }
    int SetBlendFactors(int s, int d) override {
        source = s;
        destination = d;
        return 1;
    }
    int CreateVertexBuffer(PG::IVertexBuffer2** out, uint32_t count, uint32_t size, uint32_t flags, uint32_t) override {
        // Logged before the zero check, so refused requests appear in the list too. A refused
        // request leaves *out untouched.
        vertexBuffers.push_back({count, size, flags});
        if (count == 0) return 0;
        *out = new FakeVertexBuffer(size_t(count) * size);
        return 1;
    }
    int CreateIndexBuffer(PG::IIndexBuffer**, uint32_t, uint32_t, uint32_t) override { return 0; }
    int CreateTexture(const char* name, PG::ITexture** out, PG::CBitmap* bitmap, uint32_t) override {
        textures.push_back(name);
        // A null bitmap is logged as 0 x 0, which keeps this list in step with textures.
        textureSizes.push_back({bitmap ? bitmap->GetWidth() : 0u, bitmap ? bitmap->GetHeight() : 0u});
        *out = new FakeTexture(name);
        return 1;
    }
    int NeedsTextureData(const char* name) override {
        asked.push_back(name);
        return needsData ? 1 : 0;
    }
    int CreateBitmap(const char* name, PG::CBitmap** out, uint8_t* pixels, uint32_t w, uint32_t h,
                     uint32_t flags) override {
        bitmaps.push_back(name);
        // Keeps only the first four bytes, so a picture with a width must supply at least that
        // many. Null or zero-width pictures add no entry, so indices here can lag behind those of
        // bitmaps.
        if (pixels && w > 0) firstPixels.push_back(std::vector<uint8_t>(pixels, pixels + 4));
        *out = new PG::CBitmap(pixels, w, h, flags);
        return 1;
    }
    int SetTransform(const float*) override { return 1; }
    int SetTexture(int, PG::ITexture* texture) override {
        // The cast yields null for a null texture or one of another type, and both are recorded as
        // an empty name.
        auto* fake = dynamic_cast<FakeTexture*>(texture);
        current = fake ? fake->name : std::string();
        return 1;
    }
    int DrawQuads(PG::IVertexBuffer2* buffer, int, int quads, uint32_t) override {
        auto* fake = static_cast<FakeVertexBuffer*>(buffer);
        Draw d{quads, current, source, destination, useAlpha, {}};
        // Four vertices per quad, so 2 quads copy 8. The copy starts at the beginning of the
        // buffer and has no size check: the buffer must hold at least quads * 4 vertices.
        d.vertices.resize(size_t(quads) * 4);
        std::memcpy(d.vertices.data(), fake->data.data(), d.vertices.size() * sizeof(PG::Vertex));
        draws.push_back(std::move(d));
        return 1;
    }
    int Reserved() override { return 1; }

    int QuadsDrawn() const {
        int n = 0;
        for (const Draw& d : draws) n += d.quads;
        return n;
    }

    struct BufferRequest {
        uint32_t count, size, flags;
    };
    // Set to false to make NeedsTextureData answer 0, as if the pixels were already there.
    bool needsData = true;
    // -1 means that no call has set the value yet.
    int useAlpha = -1, source = -1, destination = -1;
    std::string current;
    std::vector<BufferRequest> vertexBuffers;
    std::vector<std::string> textures, asked, bitmaps;
    std::vector<std::pair<uint32_t, uint32_t>> textureSizes;
    std::vector<std::vector<uint8_t>> firstPixels;
    std::vector<Draw> draws;
};

}  // namespace KX::ParticleTest
