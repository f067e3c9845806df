// The particle device: textures from decoded frames, the blend-code table,
// and quads of kit vertices turned into the drawing context's commands.

#include <gtest/gtest.h>

#include <memory>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/particles/ParticleDevice.h"
#include "tests/engine/particles/PixelRenderer.h"

namespace {

using namespace KX;
namespace PG = PyroParticles::PyroGraphics;
using ParticleTest::PixelImageData;
using ParticleTest::PixelRenderer;

// Each row is checked twice, through the static lookup and through the mode that SetBlendFactors
// leaves on the drawing context.
TEST(ParticleDevice, BlendFactorCodesSelectBlendModes) {
    // Mode 0 is expected for (4, 5) and also for the last three rows. The pairs (2, 0) and (2, 1)
    // differ only in the destination yet give 3 and 0, so both codes must take part in the lookup.
    struct Case {
        int source, destination, mode;
    } cases[] = {
        {4, 5, 0}, {4, 1, 1}, {1, 1, 2}, {1, 0, 4}, {1, 10, 8}, {2, 0, 3}, {2, 1, 0}, {0, 0, 0}, {5, 4, 0},
    };
    PixelRenderer renderer;
    ParticleDevice device(nullptr, &renderer);
    // Has to run before SetGraphics, as it checks the answer of a device that has no context yet.
    EXPECT_EQ(device.SetBlendFactors(4, 1), 0) << "no drawing context";
    auto target = std::make_shared<test::RecordingTarget>(&renderer, 64, 64);
    auto graphics = std::make_shared<Graphics>(&renderer, target);
    device.SetGraphics(graphics);
    for (const Case& c : cases) {
        EXPECT_EQ(ParticleDevice::BlendModeForFactors(c.source, c.destination), c.mode);
        // 7 is the expected mode of no row, so a call that left the context alone would be caught,
        // even in a row that expects 0.
        graphics->SetBlendMode(7);
        EXPECT_EQ(device.SetBlendFactors(c.source, c.destination), 1);
        EXPECT_EQ(graphics->GetBlendMode(), c.mode) << c.source << ", " << c.destination;
    }
    // The flag is turned off and then on, so that state 3 with value 0 has something to disturb if
    // it were wrongly taken for the alpha state.
    EXPECT_EQ(device.SetRenderState(0, 0), 1);
    EXPECT_FALSE(graphics->HasFlag(useAlpha));
    EXPECT_EQ(device.SetRenderState(0, 1), 1);
    EXPECT_TRUE(graphics->HasFlag(useAlpha));
    EXPECT_EQ(device.SetRenderState(3, 0), 1);
    EXPECT_TRUE(graphics->HasFlag(useAlpha)) << "other states are ignored";
}

// Follows one texture through its life: made from a bitmap, read back pixel by pixel, served again
// from the cache, and gone once its last holder lets go.
TEST(ParticleDevice, TexturesAreTwoPixelsLargerWithTheirPictureInsideATransparentBorder) {
    PixelRenderer renderer;
    ParticleDevice device(nullptr, &renderer);
    // An odd-sized 31 x 21 picture, each pixel R = x, G = y, B = 200, A = 255.
    std::vector<uint8_t> pixels;
    // Red and green hold the pixel's own coordinates, so a shifted or transposed copy gives wrong
    // values at the corners checked below.
    for (uint32_t y = 0; y < 21; ++y)
        for (uint32_t x = 0; x < 31; ++x) pixels.insert(pixels.end(), {uint8_t(x), uint8_t(y), 200, 255});
    PG::CBitmap* bitmap = nullptr;
    ASSERT_EQ(device.CreateBitmap("unused", &bitmap, pixels.data(), 31, 21, 0), 1);
    // The device hands out raw pointers that the caller must delete. The bitmap is kept to the end
    // because the device without a renderer is tried with it below.
    std::unique_ptr<PG::CBitmap> owned(bitmap);
    EXPECT_EQ(device.NeedsTextureData("fx, shape=0, frame=0"), 1);
    PG::ITexture* texture = nullptr;
    ASSERT_EQ(device.CreateTexture("fx, shape=0, frame=0", &texture, bitmap, 0), 1);
    std::unique_ptr<PG::ITexture> ownedTexture(texture);
    EXPECT_EQ(device.NeedsTextureData("fx, shape=0, frame=0"), 0);

    // The size grows by one border pixel on each side: 31 + 2 = 33 and 21 + 2 = 23.
    auto data = std::dynamic_pointer_cast<PixelImageData>(device.FindCachedTexture("fx, shape=0, frame=0"));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetWidth(), 33u);
    EXPECT_EQ(data->GetHeight(), 23u);
    EXPECT_EQ(data->GetName(), "fx, shape=0, frame=0");
    EXPECT_EQ(renderer.lastPixelState, 3);
    EXPECT_EQ(data->uploads, 1);
    // Rows 0 and 22 and columns 0 and 32 form the border, which must be zero in alpha as well as
    // in colour.
    for (uint32_t x = 0; x < 33; ++x) {
        EXPECT_EQ(data->At(x, 0), 0u);
        EXPECT_EQ(data->At(x, 22), 0u);
    }
    for (uint32_t y = 0; y < 23; ++y) {
        EXPECT_EQ(data->At(0, y), 0u);
        EXPECT_EQ(data->At(32, y), 0u);
    }
    // At() packs a pixel as 0xRRGGBBAA. Texture pixel (1, 1) is picture pixel (0, 0): red 0, green
    // 0, blue 200 = C8, alpha FF. Texture pixel (31, 21) is picture pixel (30, 20): red 30 = 1E,
    // green 20 = 14.
    EXPECT_EQ(data->At(1, 1), 0x0000C8FFu);
    EXPECT_EQ(data->At(31, 21), 0x1E14C8FFu);

    auto* image = dynamic_cast<ParticleDevice::ParticleImageData*>(texture);
    ASSERT_NE(image, nullptr);
    // The frame covers the picture without its border, so quads mapped onto it start one pixel in.
    const ImageFrame& frame = *image->GetFrame();
    EXPECT_EQ(frame.GetX(), 1);
    EXPECT_EQ(frame.GetY(), 1);
    EXPECT_EQ(frame.GetWidth(), 31);
    EXPECT_EQ(frame.GetHeight(), 21);

    // The cache hands out the live image data again; nothing is copied.
    PG::ITexture* again = nullptr;
    // A bitmap without pixels is enough for a name in the cache; the same bitmap fails below under
    // the name "other". The renderer's count of created images staying at 1 shows that nothing was
    // uploaded anew.
    PG::CBitmap empty(nullptr, 0, 0, 0);
    ASSERT_EQ(device.CreateTexture("fx, shape=0, frame=0", &again, &empty, 0), 1);
    std::unique_ptr<PG::ITexture> ownedAgain(again);
    EXPECT_EQ(renderer.created, 1);
    EXPECT_EQ(dynamic_cast<ParticleDevice::ParticleImageData*>(again)->GetFrame()->GetImageData(), data);

    // Failures answer 0: no bitmap, no pixels, no renderer.
    PG::ITexture* none = nullptr;
    EXPECT_EQ(device.CreateTexture("other", &none, nullptr, 0), 0);
    EXPECT_EQ(device.CreateTexture("other", &none, &empty, 0), 0);
    ParticleDevice blind(nullptr, nullptr);
    EXPECT_EQ(blind.CreateTexture("other", &none, bitmap, 0), 0);
    EXPECT_EQ(none, nullptr);
    // An entry whose image data died counts as absent.
    ownedTexture.reset();
    // Both textures and data share the image data, so all three must go before the cache entry can
    // count as dead. The pointer image and the reference frame dangle from here on.
    ownedAgain.reset();
    data.reset();
    EXPECT_EQ(device.NeedsTextureData("fx, shape=0, frame=0"), 1);
}

// A device drawing into a recorded context, with one vertex buffer that the tests refill. The
// renderer is declared first because the target, the context and the device take its address, and
// members are destroyed in reverse order.
struct DrawFixture {
    PixelRenderer renderer;
    std::shared_ptr<test::RecordingTarget> target = std::make_shared<test::RecordingTarget>(&renderer, 256, 256);
    std::shared_ptr<Graphics> graphics = std::make_shared<Graphics>(&renderer, target);
    ParticleDevice device{nullptr, &renderer};
    PG::IVertexBuffer2* buffer = nullptr;

    DrawFixture() {
        device.SetGraphics(graphics);
        // 28 is the size of a kit vertex: x, y, z, w, colour, u and v at 4 bytes each. 2048
        // vertices leave room for 512 quads, the most that Fill can be asked for.
        device.CreateVertexBuffer(&buffer, 2048, 28, 0x1000D, 0);
    }
    ~DrawFixture() { delete buffer; }

    // n quads, the k-th at (10k, 0) sized 8, all of one kit colour.
    void Fill(int n, uint32_t color) {
        // Corners run top left, top right, bottom right, bottom left, which is the order the index
        // pattern checked below relies on.
        std::vector<PG::Vertex> v;
        for (int k = 0; k < n; ++k) {
            const float x = 10.0f * k;
            v.push_back({x, 0, 0, 1, color, 0, 0});
            v.push_back({x + 8, 0, 0, 1, color, 1, 0});
            v.push_back({x + 8, 8, 0, 1, color, 1, 1});
            v.push_back({x, 8, 0, 1, color, 0, 1});
        }
        // Each fill starts at offset 0 and replaces the quads of the one before.
        buffer->CopyData(v.data(), 0, uint32_t(v.size() * sizeof(PG::Vertex)), 0);
    }
    // Draws n quads in a pass; the recorded draw commands.
    const std::vector<test::RecordedDraw>& Draw(int n) {
        // Clears first, so the result holds this pass alone. The reference is to the renderer's
        // own list, which the next call empties; callers that keep the draws copy them.
        renderer.ClearRecords();
        graphics->Begin();
        result = device.DrawQuads(buffer, 0, n, 0);
        graphics->End();
        return renderer.draws;
    }
    int result = -1;
};

// Vertex colours change twice on their way: red and blue trade places, then the context's colour
// is multiplied in.
TEST(ParticleDevice, DrawQuadsSwapsColourBytesAndTintsByTheNodeColour) {
    DrawFixture f;
    f.Fill(2, 0x80FF0000u);  // kit order: alpha 128, blue 255, green 0, red 0
    f.device.SetTexture(0, nullptr);
    auto draws = f.Draw(2);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(f.result, 1);
    const test::RecordedDraw& d = draws[0];
    ASSERT_EQ(d.vertices.size(), 8u);
    EXPECT_EQ(d.vertices[0].color, 0x800000FFu) << "0xAARRGGBB";
    // Each quad becomes two triangles, corners 0, 1, 2 and 0, 2, 3, and the second quad repeats
    // this with 4 added.
    EXPECT_EQ(d.indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_FALSE(d.command.texture);
    // Vertex 6 is the bottom right corner of the second quad: 10 + 8 = 18.
    EXPECT_EQ(d.vertices[6].x, 18.0f);
    EXPECT_EQ(d.vertices[6].u, 1.0f);

    f.graphics->SetColor(Color(uint32_t(0xFF808080u)));
    // 128 x 255 = 32640, and shifted right by 8 that is 127 = 7F, so even a full 255 costs one
    // step. The first draw, made before SetColor, kept its alpha of 80.
    draws = f.Draw(1);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertices[0].color, 0x7F00007Fu) << "alpha 128 x 255 >> 8, blue 255 x 128 >> 8";

    // Alpha is the first argument of this constructor. Skipping the draw still counts as success,
    // so the result stays 1.
    f.graphics->SetColor(Color(0.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(f.Draw(1).empty()) << "a node with alpha 0 draws nothing";
    EXPECT_EQ(f.result, 1);

    f.graphics->SetColor(Color(0.5f, 1.0f, 1.0f, 1.0f));
    draws = f.Draw(1);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(draws[0].command.blended) << "half alpha always blends";
}

TEST(ParticleDevice, DrawQuadsMapsIntoTheFrameAndTransformsByTheContext) {
    DrawFixture f;
    std::vector<uint8_t> pixels(4 * 4 * 4, 255);
    PG::CBitmap bitmap(pixels.data(), 4, 4, 0);
    PG::ITexture* texture = nullptr;
    ASSERT_EQ(f.device.CreateTexture("t", &texture, &bitmap, 0), 1);
    std::unique_ptr<PG::ITexture> owned(texture);
    ASSERT_EQ(f.device.SetTexture(0, texture), 1);
    // SetTexture also puts the texture's frame on the context, and the draw takes its texture
    // coordinates from that frame.
    EXPECT_EQ(f.graphics->GetImageFrame(), f.device.GetCurrentFrame());
    f.Fill(1, 0xFFFFFFFFu);
    f.graphics->SetRotation(0.0f);
    f.graphics->SetScaleX(2.0f);
    auto draws = f.Draw(1);
    ASSERT_EQ(draws.size(), 1u);
    const auto& v = draws[0].vertices;
    // The frame is the picture at (1, 1) of a 6 x 6 texture.
    EXPECT_FLOAT_EQ(v[0].u, 1.0f / 6.0f);
    // Kit coordinate 1 lands on the far edge of the 4-pixel picture: (1 + 4) / 6. Kit coordinate 0
    // lands on 1 / 6, just inside the border.
    EXPECT_FLOAT_EQ(v[2].u, 5.0f / 6.0f);
    EXPECT_FLOAT_EQ(v[2].v, 5.0f / 6.0f);
    EXPECT_FLOAT_EQ(v[2].x, 16.0f) << "scaled by the context's settings";
    EXPECT_FLOAT_EQ(v[2].y, 8.0f);
    EXPECT_EQ(v[0].color, 0xFFFFFFFFu);
    EXPECT_TRUE(draws[0].command.texture);
    EXPECT_EQ(draws[0].command.blendMode, f.graphics->GetBlendMode());

    // Without a context nothing is drawn.
    f.device.SetGraphics(nullptr);
    EXPECT_EQ(f.device.SetTexture(0, texture), 0);
    EXPECT_EQ(f.device.DrawQuads(f.buffer, 0, 1, 0), 0);
    // Zero quads succeed even without a context, while one quad on the line above fails.
    EXPECT_EQ(f.device.DrawQuads(f.buffer, 0, 0, 0), 1) << "no quads: done";
}

TEST(ParticleDevice, BuffersOfNoSizeAreNotMade) {
    // Buffers need no renderer, so both constructor arguments can be null here.
    ParticleDevice device(nullptr, nullptr);
    PG::IVertexBuffer2* vb = nullptr;
    PG::IIndexBuffer* ib = nullptr;
    EXPECT_EQ(device.CreateVertexBuffer(&vb, 0, 28, 0, 0), 0);
    EXPECT_EQ(device.CreateIndexBuffer(&ib, 0, 0, 0), 0);
    // A refused request must leave the caller's pointer as it was.
    EXPECT_EQ(vb, nullptr);
    ASSERT_EQ(device.CreateIndexBuffer(&ib, 6, 0, 0), 1);
    EXPECT_EQ(ib->Lock(), 1);
    EXPECT_EQ(ib->Unlock(), 1);
    EXPECT_NE(ib->GetData(), nullptr);
    EXPECT_EQ(ib->OnDeviceLost(), 0);
    delete ib;
}

}  // namespace
