// The particle modifier: effects started on its client at the end of every
// repetition, placed and scaled, and dropped when the client is gone.

#include "engine/modifiers/ModifierParticles.h"

#include <gtest/gtest.h>

#include "engine/particles/kit/PyroLayout.h"
#include "tests/engine/particles/ParticleTestWorld.h"

namespace {

using namespace KX;
using ParticleTest::ParticleWorld;

// "pop": three untextured particles at once, living 10 s.
PyroParticles::FileData Pop() {
    using namespace PyroParticles;
    FileData f;
    EmitterRecord pop = DefaultEmitter("pop");
    // Record values are stored raw, so a float goes in through FloatToRaw and the integer below
    // through IntToRaw.
    pop.values2[kEmitterDurationValue] = FloatToRaw(0.01f);
    LayerRecord layer = DefaultLayer();
    layer.value10 = IntToRaw(3);
    // A life of 10 s outlasts the 2 s of the longest test here, so started effects are still there
    // to be counted and still playing.
    layer.curves9[kLayerLife] = Curve::Constant(10.0f);
    pop.layers.push_back(layer);
    f.emitters.push_back(pop);
    return f;
}

// Counts the direct children by walking the iterator; nodes further down are not included.
int Children(const GameNode* node) {
    int n = 0;
    for (GameNode::ChildIterator it(node); it; ++it) ++n;
    return n;
}

TEST(ModifierParticles, IntervalAndRepeatsAddEffectsAtEachRepeatEnd) {
    ParticleWorld world(Pop());
    SmartPtr<GameNode> client(new GameNode("client"));
    world.root->AddChild(client.Get());
    auto modifier = std::make_shared<ModifierParticles>(world.library, "pop", 10.0f, 20.0f, 500, 3, 2.0f);
    world.tree->AddModifier(client.Get(), modifier, 0);
    // Entry n is the count after (n + 1) * 100 ms. With an interval of 500 ms the effects come at
    // entries 4, 9 and 14, which are 500, 1000 and 1500 ms; nothing starts at time 0 and nothing
    // is added after the third.
    const int expected[] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3};
    for (int step = 0; step < 20; ++step) {
        world.Frame(100);
        EXPECT_EQ(Children(client.Get()), expected[step]) << "at " << (step + 1) * 100 << " ms";
        // The modifier finishes in the same tick that adds the third effect, at 1500 ms, not one
        // interval later.
        EXPECT_EQ(modifier->IsFinishedBit(), step >= 14) << "at " << (step + 1) * 100 << " ms";
    }
    for (GameNode::ChildIterator it(client.Get()); it; ++it) {
        auto* effect = dynamic_cast<ParticleEffect*>(*it);
        // A child of another type must stop the test here, since the lines below use the pointer.
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(effect->IsPlaying());
        EXPECT_EQ(effect->GetEmitterName(), "pop");
        EXPECT_EQ(effect->GetX(), 10.0f);
        EXPECT_EQ(effect->GetY(), 20.0f);
        EXPECT_EQ(effect->GetScaleX(), 2.0f);
        EXPECT_EQ(effect->GetScaleY(), 2.0f);
    }
}

// An interval of 0 ends the modifier in its first tick even with a repeat count of -1. The second
// frame shows that no further effect follows.
TEST(ModifierParticles, ZeroIntervalStartsOneEffectAndEndsInThatTick) {
    ParticleWorld world(Pop());
    SmartPtr<GameNode> client(new GameNode("client"));
    world.root->AddChild(client.Get());
    auto modifier = std::make_shared<ModifierParticles>(world.library, "pop", 0.0f, 0.0f, 0, -1, 1.0f);
    world.tree->AddModifier(client.Get(), modifier, 0);
    world.Frame(16);
    EXPECT_EQ(Children(client.Get()), 1);
    EXPECT_TRUE(modifier->IsFinishedBit());
    world.Frame(16);
    EXPECT_EQ(Children(client.Get()), 1);
}

TEST(ModifierParticles, WithoutAClientTheEffectsAreDroppedAndTheCountStillEnds) {
    ParticleWorld world(Pop());
    SmartPtr<GameNode> client(new GameNode("client"));
    world.root->AddChild(client.Get());
    auto modifier = std::make_shared<ModifierParticles>(world.library, "pop", 0.0f, 0.0f, 100, 2, 1.0f);
    world.tree->AddModifier(client.Get(), modifier, 0);
    client->SetObsolete(true);
    world.Frame(16);  // purged
    // The test's own reference has to go too, or the client would outlive the purge.
    client = nullptr;
    // 20 frames of 16 ms are 320 ms, well past the two repetitions of 100 ms.
    for (int i = 0; i < 20; ++i) world.Frame(16);
    EXPECT_TRUE(modifier->IsFinishedBit() || modifier->IsDoneFlag());
    EXPECT_EQ(world.ChildCount(), 0);
}

// Neither an unknown emitter name nor a null library stops the count. Both cases use the same
// client, so an effect left by the first would also show up in the second.
TEST(ModifierParticles, AnEmitterTheLibraryLacksAddsNothingAndTheCountStillEnds) {
    ParticleWorld world(Pop());
    SmartPtr<GameNode> client(new GameNode("client"));
    world.root->AddChild(client.Get());
    struct Case {
        std::shared_ptr<ParticleLibrary> library;
        const char* emitter;
    };
    for (const Case& c : {Case{world.library, "missing"}, Case{nullptr, "pop"}}) {
        auto modifier = std::make_shared<ModifierParticles>(c.library, c.emitter, 0.0f, 0.0f, 100, 3, 1.0f);
        world.tree->AddModifier(client.Get(), modifier, 0);
        // 500 ms cover the three repetitions of 100 ms.
        for (int i = 0; i < 5; ++i) world.Frame(100);
        EXPECT_EQ(Children(client.Get()), 0) << c.emitter;
        EXPECT_TRUE(modifier->IsFinishedBit()) << c.emitter;
    }
}

}  // namespace
