// The kit's simulation: curves, emission, ageing, sub-emitters, meshes and
// drawing through the device, run by hand with fixed steps.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/particles/kit/PyroFile.h"
#include "engine/particles/kit/PyroFileWriter.h"
#include "engine/particles/kit/PyroLayout.h"
#include "tests/engine/particles/FakeDevice.h"
#include "tests/engine/particles/PyroFixtures.h"

namespace {

using namespace PyroParticles;
using KX::ParticleTest::FakeDevice;

// Turns the given data into bytes, loads them through the library and keeps all of it alive.
// Members are destroyed in reverse order, so the file goes before the library and the library
// before the device it was initialised with.
struct Kit {
    FakeDevice device;
    std::unique_ptr<IPyroParticleLibrary> library{CreateParticleLibrary(kPyroVersionCode)};
    std::unique_ptr<IPyroFile> file;
    float time = 0.0f;

    explicit Kit(const FileData& data) {
        EXPECT_EQ(library->Init(&device), 0);
        file = KX::ParticleTest::LoadBytes(*library, PyroFileWriter::Write(data));
        file->CreateTextures("fx");
    }
    std::unique_ptr<IPyroParticleEmitter> Emitter(const char* name) {
        return std::unique_ptr<IPyroParticleEmitter>(file->CreateEmitter(name));
    }
    // Steps of dt for a while at a point, as an effect node does.
    void Run(IPyroParticleEmitter& e, float seconds, float dt = 0.016f, float x = 0.0f, float y = 0.0f,
             bool emit = true) {
        // The time is rounded to whole steps, so a run can be a little shorter or longer than
        // asked: 0.1 s at 0.016 s is 6.25, hence 6 steps or 0.096 s.
        const int steps = int(std::lround(seconds / dt));
        for (int i = 0; i < steps; ++i) {
            // The clock belongs to the kit and is not set back, so a later Run goes on where the
            // last one ended, even after a Reset. Both calls below get the time at the end of the
            // step.
            time += dt;
            e.Move(time, dt, x, y, 0.0f, emit);
            e.Update(time, dt);
        }
    }
};

TEST(PyroCurve, InterpolatesLinearlyOrSmoothlyAndHoldsItsEnds) {
    const Curve linear = Curve::Keys({{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 0.0f}});
    Curve smooth = linear;
    // Smooth keys blend by 3t^2 - 2t^3: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625, times 10
    // gives 1.5625. On the way down at 1.75, t is 0.75 and the blend 0.84375, so 10 * (1 -
    // 0.84375) is 1.5625 again.
    smooth.smooth = true;
    struct Case {
        const Curve* curve;
        float time, want;
    } cases[] = {
        {&linear, -1.0f, 0.0f},    {&linear, 0.5f, 5.0f}, {&linear, 1.5f, 5.0f},     {&linear, 3.0f, 0.0f},
        {&smooth, 0.25f, 1.5625f}, {&smooth, 0.5f, 5.0f}, {&smooth, 1.75f, 1.5625f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.time, 99.0f), c.want, 1e-4f) << c.time;
    EXPECT_EQ(Curve().Evaluate(3.0f, 7.0f), 7.0f) << "no keys: the fallback";
    EXPECT_EQ(Curve::Constant(4.0f).Evaluate(-9.0f, 0.0f), 4.0f);
    // NaN compares false with every key time, so comparing finds no place for it among the keys; a
    // one-key curve must still give its value.
    EXPECT_EQ(Curve::Constant(4.0f).Evaluate(std::nanf(""), 0.0f), 4.0f);
}

TEST(PyroEmitter, EmitsAtItsRateInBurstsAndOnlyWhileEmitting) {
    // The fixture's arguments act as rate, particle life, size and, where given, emitter duration.
    // With a 10 s life nothing dies before the Reset, so the count is the number emitted.
    Kit kit(KX::ParticleTest::SteadyFixture(100.0f, 10.0f, 4.0f));
    auto e = kit.Emitter("steady");
    kit.Run(*e, 1.0f);
    EXPECT_NEAR(e->GetNumParticles(), 100, 2);
    kit.Run(*e, 0.5f, 0.016f, 0.0f, 0.0f, false);
    EXPECT_NEAR(e->GetNumParticles(), 100, 2) << "no emission while disabled";
    e->Reset();
    EXPECT_FALSE(e->HasParticles());

    FileData burst = KX::ParticleTest::SteadyFixture(0.0f, 0.2f, 4.0f);
    // With a rate of 0 the only particles are the 12 of the burst. The record keeps integers and
    // floats alike as raw values, hence IntToRaw.
    burst.emitters[0].layers[0].value10 = IntToRaw(12);
    Kit kit2(burst);
    auto b = kit2.Emitter("steady");
    kit2.Run(*b, 0.016f, 0.016f, 0.0f, 0.0f, false);
    EXPECT_EQ(b->GetNumParticles(), 0) << "the burst waits for the first emitting move";
    // Six steps make 0.096 s, less than the 0.2 s life; the next run goes well past it.
    kit2.Run(*b, 0.1f);
    EXPECT_EQ(b->GetNumParticles(), 12);
    kit2.Run(*b, 0.2f);
    EXPECT_FALSE(b->HasParticles()) << "the particles lived 0.2 s and no new burst came";
    b->Reset();
    kit2.Run(*b, 0.016f);
    EXPECT_EQ(b->GetNumParticles(), 12) << "a reset emitter bursts again";
}

TEST(PyroEmitter, StopsEmittingAfterItsDurationAndEmpties) {
    Kit kit(KX::ParticleTest::SteadyFixture(50.0f, 0.2f, 4.0f, 0.5f));
    auto e = kit.Emitter("steady");
    // 31 steps stop just short of the 0.5 s duration; at 50 a second and 0.2 s of life about 10
    // particles are alive.
    kit.Run(*e, 0.496f);
    EXPECT_GT(e->GetNumParticles(), 5);
    // 13 more steps reach 0.704 s, past 0.5 s of emission plus 0.2 s of life, so even the last
    // particle has gone.
    kit.Run(*e, 0.208f);
    EXPECT_FALSE(e->HasParticles());
    kit.Run(*e, 1.0f);
    EXPECT_FALSE(e->HasParticles());
}

TEST(PyroEmitter, LongMovesLeaveParticlesAlongTheWayAndFollowingLayersMoveAlong) {
    FileData data = KX::ParticleTest::SteadyFixture(1000.0f, 10.0f, 2.0f);
    data.emitters.push_back(data.emitters[0]);
    data.emitters[1].name = "following";
    data.emitters[1].layers[0].options[kLayerFollowOption] = true;
    Kit kit(data);
    for (const char* name : {"steady", "following"}) {
        auto e = kit.Emitter(name);
        // A move of no duration sets the starting point, so that the next one covers the way from
        // 0 to 100.
        e->Move(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, true);
        // At 1000 a second, 0.1 s leaves about 100 particles, one a unit along the path. Were they
        // all born at the end point, minX would be near 99.
        e->Move(0.1f, 0.1f, 100.0f, 0.0f, 0.0f, true);
        e->Update(0.1f, 0.1f);
        // Zero time and no emission: nothing ages or is born, only the emitter point moves by 50
        // in y. Layers without the follow option leave their particles behind at y = 0.
        e->Move(0.1f, 0.0f, 100.0f, 50.0f, 0.0f, false);
        kit.device.draws.clear();
        e->Render();
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f;
        for (const auto& d : kit.device.draws)
            for (const auto& v : d.vertices) {
                minX = std::min(minX, v.x);
                maxX = std::max(maxX, v.x);
                minY = std::min(minY, v.y);
            }
        EXPECT_LT(minX, 5.0f) << name;
        EXPECT_GT(maxX, 95.0f) << name;
        if (std::string(name) == "following") {
            EXPECT_GT(minY, 45.0f) << "particles of a following layer move with the emitter point";
        } else {
            EXPECT_LT(minY, 5.0f);
        }
    }
}

TEST(PyroEmitter, SubEmittersStartWhereParticlesDieThreeLevelsDeep) {
    Kit kit(KX::ParticleTest::RichFixture());
    auto nest = kit.Emitter("nest");
    // Each level bursts 2 particles living 0.05 s; the deepest has no sub-emitter.
    kit.Run(*nest, 0.016f);
    EXPECT_EQ(nest->GetNumParticles(), 2);
    int most = 0;
    for (int i = 0; i < 30; ++i) {
        kit.Run(*nest, 0.016f);
        most = std::max(most, nest->GetNumParticles());
    }
    // The first two generations hold 2 and 4 particles, 6 even if both were alive together, so a
    // peak of 8 needs the third. The count includes the particles of sub-emitters.
    EXPECT_GE(most, 8) << "2 particles, each starting a level of 2, down three levels";
    kit.Run(*nest, 1.0f);
    EXPECT_FALSE(nest->HasParticles()) << "every level ran out";
}

TEST(PyroEmitter, LiveSubEmittersAreBounded) {
    // All 5000 particles of the burst live 0.001 s and die within the first steps, each asking for
    // a sub-emitter that would last 10 s.
    FileData data = KX::ParticleTest::SteadyFixture(0.0f, 0.001f, 1.0f);
    LayerRecord& layer = data.emitters[0].layers[0];
    layer.value10 = IntToRaw(5000);
    EmitterRecord sub = DefaultEmitter("sub");
    sub.values2[kEmitterDurationValue] = FloatToRaw(10.0f);
    sub.layers.push_back(DefaultLayer());
    sub.layers[0].curves9[kLayerRate] = Curve::Constant(1.0f);
    layer.subEmitters.push_back(sub);
    Kit kit(data);
    auto e = kit.Emitter("steady");
    kit.Run(*e, 0.032f);
    EXPECT_TRUE(e->HasParticles());
    // At 1 particle a second a sub-emitter has no time for a second one in 0.032 s, so the
    // particle count can stand for the number of live sub-emitters.
    EXPECT_LE(e->GetNumParticles(), kMaxLiveSubEmitters);
}

TEST(PyroEmitter, MeshesAreChosenByWeight) {
    FileData data = KX::ParticleTest::SteadyFixture(0.0f, 10.0f, 8.0f);
    GeometryObject one;  // one triangle
    one.id = 1;
    one.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    one.faces = {{0, 1, 2}};
    GeometryObject two = one;  // two triangles
    two.id = 2;
    two.faces.push_back({2, 1, 0});
    data.geometry.objects = {one, two};
    data.geometry.meshReferences = {{11, 1, {}}, {12, 2, {}}};
    LayerRecord& layer = data.emitters[0].layers[0];
    layer.value10 = IntToRaw(4000);
    layer.meshes.entries = {{11, 1, 0.0f, false, -1}, {12, 3, 0.0f, false, -1}};
    Kit kit(data);
    ASSERT_EQ(kit.device.vertexBuffers.size(), 3u);
    EXPECT_EQ(kit.device.vertexBuffers[1].count, 3u) << "three vertices a face";
    EXPECT_EQ(kit.device.vertexBuffers[2].count, 6u);
    EXPECT_EQ(kit.device.vertexBuffers[2].size, 24u);
    EXPECT_EQ(kit.device.vertexBuffers[2].flags, 0x10009u);
    auto e = kit.Emitter("steady");
    kit.Run(*e, 0.016f);
    e->Render();
    // 1/4 draw one triangle, 3/4 draw two: 1.75 quads a particle.
    EXPECT_NEAR(kit.device.QuadsDrawn() / 4000.0, 1.75, 0.05);
}

TEST(PyroEmitter, DrawsItsLayersThroughTheDeviceAtMost512QuadsACall) {
    FileData data = KX::ParticleTest::SteadyFixture(0.0f, 1.0f, 10.0f);
    LayerRecord& layer = data.emitters[0].layers[0];
    layer.value10 = IntToRaw(1000);
    layer.values5 = {IntToRaw(1), IntToRaw(10)};
    layer.curves9[kLayerAlpha] = Curve::Keys({{0.0f, 1.0f}, {1.0f, 0.0f}});
    layer.curves9[kLayerRed] = Curve::Constant(1.0f);
    layer.curves9[kLayerGreen] = Curve::Constant(0.0f);
    layer.curves9[kLayerBlue] = Curve::Constant(0.5f);
    Kit kit(data);
    ASSERT_EQ(kit.device.vertexBuffers.size(), 1u);
    // Four vertices for each of the 512 quads a call can draw; the 1000 particles therefore take
    // calls of 512 and 488.
    EXPECT_EQ(kit.device.vertexBuffers[0].count, 2048u);
    EXPECT_EQ(kit.device.vertexBuffers[0].size, 28u);
    EXPECT_EQ(kit.device.vertexBuffers[0].flags, 0x1000Du);
    auto e = kit.Emitter("steady");
    e->Move(0.5f, 0.5f, 20.0f, 30.0f, 0.0f, true);
    e->Update(0.5f, 0.5f);
    e->Render();
    ASSERT_EQ(kit.device.draws.size(), 2u);
    EXPECT_EQ(kit.device.draws[0].quads, 512);
    EXPECT_EQ(kit.device.draws[1].quads, 488);
    const auto& d = kit.device.draws[0];
    EXPECT_EQ(d.texture, "fx, shape=0, frame=0");
    EXPECT_EQ(d.blendSource, 1);
    EXPECT_EQ(d.blendDestination, 10);
    EXPECT_EQ(d.useAlpha, 1);
    // The last particle was born at the end of the step: half its life is
    // not yet gone, so its alpha is near 1; the first one's near 0.5.
    const PyroGraphics::Vertex& first = d.vertices[0];
    EXPECT_EQ(first.color & 0x00FFFFFFu, 0x008000FFu) << "0xAABBGGRR: red 255, green 0, blue 128";
    EXPECT_NEAR(double(first.color >> 24), 128.0, 3.0);
    // A 10-unit square around the emitter point.
    EXPECT_NEAR(d.vertices[2].x - d.vertices[0].x, 10.0f, 1e-3f);
    EXPECT_NEAR(d.vertices[2].y - d.vertices[0].y, 10.0f, 1e-3f);
    EXPECT_NEAR(d.vertices[0].x + 5.0f, 20.0f, 1e-3f);
    EXPECT_EQ(d.vertices[1].u, 1.0f);
    EXPECT_EQ(d.vertices[3].v, 1.0f);
}

TEST(PyroFile, TexturesAreNamedAfterShapeAndFrameAndDecodedOnlyWhenAsked) {
    EXPECT_EQ(CPyroFile::FrameTextureName("P", 0, 0), "P, shape=0, frame=0");
    EXPECT_EQ(CPyroFile::FrameTextureName("P", 10, 31), "P, shape=a, frame=1f");
    EXPECT_EQ(CPyroFile::BitmapName("P", 11), "P, bitmap=b");

    Kit kit(KX::ParticleTest::RichFixture());
    const std::vector<std::string> frames = {"fx, shape=0, frame=0", "fx, shape=1, frame=0", "fx, shape=1, frame=1",
                                             "fx, shape=1, frame=2"};
    EXPECT_EQ(kit.device.textures, frames);
    EXPECT_EQ(kit.device.asked, frames);
    EXPECT_EQ(kit.device.textureSizes[0], (std::pair<uint32_t, uint32_t>(5, 3)));
    ASSERT_EQ(kit.device.firstPixels.size(), 4u);
    EXPECT_EQ(kit.device.firstPixels[0], (std::vector<uint8_t>{255, 255, 0, 255})) << "bytes R, G, B, A";
    const std::vector<std::string> bitmaps = {frames[0], frames[1],      frames[2],
                                              frames[3], "fx, bitmap=0", "fx, bitmap=1"};
    EXPECT_EQ(kit.device.bitmaps, bitmaps);

    // From here the device wants no data, as if each texture were cached already. firstPixels is
    // emptied first, so any entry after the second CreateTextures would betray a decoding.
    kit.device.needsData = false;
    kit.device.firstPixels.clear();
    kit.file->CreateTextures("fx");
    EXPECT_TRUE(kit.device.firstPixels.empty()) << "a cached texture's picture is not decoded";
}

}  // namespace
