/*
 * Tests the renderer's building blocks without a window: lockable vertex and index buffers, the
 * orthographic matrix and the registry of images. Buffers are locked, filled and discarded
 * directly, while their capacities are read from a RecordingRenderer built for a given vertex
 * count. The registry tests create images through such a renderer, then look them up, purge them
 * by time and let them die. The renderer does not keep its images alive, so the tests' own shared
 * pointers decide when one leaves the registry.
 */
#include <gtest/gtest.h>

#include "engine/graphics/IndexBufferOpenGL.h"
#include "engine/graphics/Projection.h"
#include "engine/graphics/VertexBufferOpenGL.h"
#include "tests/engine/graphics/GraphicsTestSupport.h"

using namespace KX;
using namespace KX::test;

TEST(BufferTest, DiscardRestartsOnlyForTheFirstHolder) {
    VertexBufferOpenGL vb(20, 100);
    EXPECT_EQ(vb.GetByteSize(), 2000);
    EXPECT_EQ(vb.GetData(), nullptr);  // not locked
    vb.SetUsed(40);
    ASSERT_TRUE(vb.Lock(Lockable::kWrite));
    EXPECT_NE(vb.GetData(), nullptr);
    EXPECT_EQ(vb.GetUsed(), 40);
    // Locks nest. Discard sets the used size back to 0 only when nobody holds the buffer, so the
    // two Unlock calls below must both run before the next discard takes effect.
    ASSERT_TRUE(vb.Lock(Lockable::kWrite | Lockable::kDiscard));  // already held: no restart
    EXPECT_EQ(vb.GetUsed(), 40);
    vb.Unlock();
    vb.Unlock();
    ASSERT_TRUE(vb.Lock(Lockable::kWrite | Lockable::kDiscard));
    EXPECT_EQ(vb.GetUsed(), 0);

    IndexBufferOpenGL ib(2, 10);
    EXPECT_EQ(ib.GetData(), nullptr);
    ib.Lock(Lockable::kWrite);
    EXPECT_NE(ib.GetData(), nullptr);
    // Freeing works while the lock is still held, and GetData then has to return null instead of a
    // stale pointer.
    ib.FreeData();
    EXPECT_EQ(ib.GetData(), nullptr);
}

TEST(BufferTest, VertexSettingGivesIndexCapacityAndIsClampedTo16Bits) {
    struct Case {
        int vertices, expectedVertices, expectedIndices;
    };
    // Indices are half as many again as vertices, rounded down: 3 * 3 / 2 = 4. A 16-bit index
    // reaches 65536 vertices, so 100000 is cut to that, and the indices follow the clamped count:
    // 98304.
    const Case cases[] = {{40000, 40000, 60000}, {1, 1, 1}, {3, 3, 4}, {65536, 65536, 98304}, {100000, 65536, 98304}};
    for (const Case& c : cases) {
        LogCapture capture;
        RecordingRenderer r(c.vertices);
        EXPECT_EQ(r.GetVertexBuffer()->GetCapacity(), c.expectedVertices) << c.vertices;
        EXPECT_EQ(r.GetIndexBuffer()->GetCapacity(), c.expectedIndices) << c.vertices;
        const bool logged = capture.Text().find("16-bit indices") != std::string::npos;
        EXPECT_EQ(logged, c.vertices > 65536) << capture.Text();
    }
}

TEST(BufferTest, OrthographicProjection) {
    Matrix4x4 m;
    // Bottom is 768 and top is 0, so y grows downwards on screen: the y scale is 2 / (0 - 768).
    // Depth spans 100 - (-1) = 101, hence the divisors below.
    MakeOrtho(m, 0, 1024, 768, 0, -1, 100);
    EXPECT_FLOAT_EQ(m[0], 2.0f / 1024);
    EXPECT_FLOAT_EQ(m[5], -2.0f / 768);
    EXPECT_FLOAT_EQ(m[10], -2.0f / 101);
    EXPECT_FLOAT_EQ(m[12], -1.0f);
    EXPECT_FLOAT_EQ(m[13], 1.0f);
    EXPECT_FLOAT_EQ(m[14], -99.0f / 101);
    // Applies the matrix to a point with z = 0 and w = 1. The translation is read as column 3,
    // which is elements 12 and 13 of the flat array.
    auto clip = [&](float x, float y) {
        return Pointf(m.At(0, 0) * x + m.At(0, 1) * y + m.At(0, 3), m.At(1, 0) * x + m.At(1, 1) * y + m.At(1, 3));
    };
    EXPECT_EQ(clip(0, 0), Pointf(-1, 1));
    EXPECT_EQ(clip(1024, 768), Pointf(1, -1));
}

TEST(RendererRegistryTest, RegisterFindPurgeAndUnregister) {
    RecordingRenderer r;
    auto a = r.CreateImageData(utf8string("a.png"), 0, 4, 4, RGBA_32_8888, 0, true);
    auto b1 = r.CreateImageData(utf8string("b.png"), 0, 4, 4, RGBA_32_8888, 0, true);
    auto b2 = r.CreateImageData(utf8string("b.png"), 0, 4, 4, RGBA_32_8888, 0, true);
    // Two live images may share a name; the one registered first is found.
    EXPECT_EQ(r.FindImageData(utf8string("b.png")), b1);
    b1.reset();  // destruction unregisters it
    EXPECT_EQ(r.FindImageData(utf8string("b.png")), b2);
    EXPECT_EQ(r.FindImageData(utf8string("c.png")), nullptr);

    // Bound at t and purged at t + 500: kept; at t + 501: unused.
    auto& counted = static_cast<RecordingImageData&>(*a);
    // A purge also sets the time that later SetTexture calls stamp on an image, here 1000. It may
    // itself count the image as unused, so the counter is read afterwards.
    r.PurgeUnusedImages(1000);
    const int before = counted.unused;
    r.SetTexture(a);
    EXPECT_EQ(a->GetLastUse(), 1000u);
    r.PurgeUnusedImages(1500);
    EXPECT_EQ(counted.unused, before);
    r.PurgeUnusedImages(1501);
    EXPECT_EQ(counted.unused, before + 1);

    r.InvalidateImageNames();
    EXPECT_EQ(a->GetName(), utf8string("a.png [invalidated]"));
    EXPECT_EQ(r.FindImageData(utf8string("a.png")), nullptr);
    r.ReleasePixelCopies();
    EXPECT_EQ(static_cast<RecordingImageData&>(*b2).freed, 1);
}

namespace {
// An image whose purge drops the last reference to another registered image.
class DroppingImage : public RecordingImageData {
public:
    using RecordingImageData::RecordingImageData;
    // Dropping the victim here destroys and unregisters it while the renderer is still walking its
    // images.
    void OnUnused() override { victim.reset(); }
    std::shared_ptr<ImageData> victim;
};
}  // namespace

TEST(RendererRegistryTest, AWalkSurvivesImagesDyingDuringIt) {
    RecordingRenderer r;
    auto dropper = std::make_shared<DroppingImage>(&r, "d.png", 4, 4);
    r.RegisterImageData(dropper);
    // The victim is registered right after the dropper and owned by it alone. Its removal shifts
    // the place of the image behind it, and a careless walk would then miss z.png.
    dropper->victim = r.CreateImageData(utf8string("v.png"), 0, 4, 4, RGBA_32_8888, 0, true);
    auto last = r.CreateImageData(utf8string("z.png"), 0, 4, 4, RGBA_32_8888, 0, true);
    std::weak_ptr<ImageData> watch = dropper->victim;
    r.PurgeAllImages();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(static_cast<RecordingImageData&>(*last).unused, 1);  // not skipped
    EXPECT_EQ(r.FindImageData(utf8string("v.png")), nullptr);
}
