// A level sprite's attached particle effect: the library and emitter a
// description chooses, how the new effect starts, replacing and failing, the
// setup key, and the script calls that start, stop, move and enable it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/io/ResourceManager.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleLibrary.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/SpriteExt.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

using LevelTest::LevelWorld;

// Appends one more entry to the headless script's text. It ends with a comma because it continues
// a list that the script leaves open.
const std::string kScriptWithParticles = std::string(GameTest::kHeadlessScript) + "{ name = 'ParticleManager' },\n";

// A game whose effect library "fx" (the demo's effects) is filed twice:
// in "alpha", where a bare name finds it first, and in "gamescene". A sprite
// of the game layer is known to Lua as `s`.
class EffectWorld {
public:
    // Stops early when the level can't be made, which leaves `sprite` empty. Tests must therefore
    // assert Ready() before they touch the sprite or its effect.
    EffectWorld() : world(kScriptWithParticles.c_str()) {
        // The effects are read from the source tree; without the environment variable the current
        // directory is taken as its root.
        const char* source = std::getenv("KX_SOURCE_DIR");
        const std::string effects =
            GameTest::ReadWholeFile(std::string(source ? source : ".") + "/content/effects/particles.pyro");
        // The same content goes into two files, so both libraries hold the same emitters and only
        // the library object tells which section was chosen.
        world.Content().Write("effects/a.pyro", effects);
        world.Content().Write("effects/b.pyro", effects);
        world.Content().Write("script/Effects.lua", R"(resourceList = {
            { class = "Pyro", id = "fx", file = "effects/a.pyro", sections = "alpha" },
            { class = "Pyro", id = "fx", file = "effects/b.pyro", sections = "gamescene" },
        })");
        if (KX::ResourceManager* resources = world.App().GetResourceManager().get()) {
            resources->AddResourceListFile("script/Effects.lua");
            resources->LoadResourceLists();
        }
        level = world.MakeLevel();
        if (!level) return;
        sprite = KX::SmartPtr<SpriteExt>(new SpriteExt(100.0f, 50.0f));
        level->AddNode(KX::SmartPtr<KX::GameNode>(sprite.Get()));
        world.State()->GetGlobals()["s"] = sprite->GetTable();
    }

    // The order of the checks matters: Library() uses the resource manager without testing it, so
    // the start of the world and the level are asked first.
    bool Ready() { return world.Started() && level && Library("fx:gamescene") && Library("fx:alpha"); }
    std::shared_ptr<KX::ParticleLibrary> Library(const char* name) {
        return world.App().GetResourceManager()->GetParticleLibrary(name);
    }
    // Returns a plain pointer that doesn't keep the effect alive. After a new value for `s.effect`
    // it has to be fetched again.
    KX::ParticleEffect* Effect() { return sprite->GetEffect().Get(); }

    // Declared first and so destroyed last: the sprite is released while the world and its Lua
    // state still exist.
    LevelWorld world;
    Level* level = nullptr;
    KX::SmartPtr<SpriteExt> sprite;
};

// An index beats a name and loses its fraction: 1.9 picks emitter 1 although fairy_dust is named
// as well. An `effect` that isn't text, such as 4, gives way to `effectId`. Without a section the
// bare "fx" finds the library in "alpha", and an empty effect name counts as none, which means
// emitter 0.
TEST(SpriteExtEffect, TheDescriptionChoosesLibrarySectionAndEmitter) {
    struct Case {
        const char* value;
        const char* library;
        int index;  // -1: by the name below
        const char* emitter;
    };
    const Case cases[] = {
        {"{ effect = 'fx', section = 'gamescene' }", "fx:gamescene", 0, ""},
        {"{ effect = 'fx', section = 'gamescene', effectIdx = 1.9, effectName = 'fairy_dust' }", "fx:gamescene", 1, ""},
        {"{ effectId = 'fx', section = 'gamescene', effectName = 'fairy_dust' }", "fx:gamescene", -1, "fairy_dust"},
        {"{ effect = 4, effectId = 'fx', effectName = '' }", "fx:alpha", 0, ""},
        {"'fx:gamescene'", "fx:gamescene", 0, ""},
    };
    EffectWorld world;
    ASSERT_TRUE(world.Ready());
    // All cases share one world, so each assignment also replaces the effect of the case before.
    for (const Case& c : cases) {
        world.world.Run(std::string("s.effect = ") + c.value);
        KX::ParticleEffect* effect = world.Effect();
        ASSERT_NE(effect, nullptr) << c.value;
        EXPECT_EQ(effect->GetLibrary(), world.Library(c.library)) << c.value;
        // For cases with an index the expected name is read from the library, so the test doesn't
        // depend on how the effects are named.
        const KX::utf8string emitter = c.index >= 0 ? effect->GetLibrary()->GetEmitterName(c.index) : c.emitter;
        // Guards the comparison below: two empty names would be equal and prove nothing.
        EXPECT_FALSE(emitter.IsEmpty()) << c.value;
        EXPECT_EQ(effect->GetEmitterName(), emitter) << c.value;
        EXPECT_EQ(effect->GetParent(), world.sprite.Get()) << c.value;
        EXPECT_TRUE(effect->IsPlaying()) << c.value;
        EXPECT_FALSE(effect->GetRemoveWhenFinished()) << c.value;
        EXPECT_TRUE(world.world.Run("return s.effect ~= nil").ToBoolean()) << c.value;
    }
}

// Times are given in milliseconds and read back in seconds. `initialTime` wins over
// `effectInitialTime`, so 500 and 200 give 0.5. A fraction is cut off: 200.9 gives 0.2, and the
// tolerance of 1e-4 is narrow enough to tell it from 0.2009. Only a real false stops the automatic
// start; the text 'no' doesn't. The position may be given as x and y or as a plain list.
TEST(SpriteExtEffect, TheDescriptionSetsAutoPlayInitialTimePositionAndRemovalWhenFinished) {
    struct Case {
        const char* keys;
        bool playing;
        float offsetSeconds;
        float x;
        float y;
        bool remove;
    };
    const Case cases[] = {
        {"effectAutoPlay = false", false, 0.0f, 0.0f, 0.0f, false},
        {"initialTime = 500, effectInitialTime = 200", true, 0.5f, 0.0f, 0.0f, false},
        {"effectInitialTime = 200.9", true, 0.2f, 0.0f, 0.0f, false},
        {"effectPos = { x = 5, y = 7 }, effectRemoveOnFinish = true", true, 0.0f, 5.0f, 7.0f, true},
        {"effectPos = { 3, 4 }, effectAutoPlay = 'no'", true, 0.0f, 3.0f, 4.0f, false},
    };
    EffectWorld world;
    ASSERT_TRUE(world.Ready());
    for (const Case& c : cases) {
        world.world.Run(std::string("s.effect = { effect = 'fx', section = 'gamescene', ") + c.keys + " }");
        KX::ParticleEffect* effect = world.Effect();
        ASSERT_NE(effect, nullptr) << c.keys;
        EXPECT_EQ(effect->IsPlaying(), c.playing) << c.keys;
        EXPECT_NEAR(effect->GetTimeOffset(), c.offsetSeconds, 1e-4) << c.keys;
        EXPECT_FLOAT_EQ(effect->GetX(), c.x) << c.keys;
        EXPECT_FLOAT_EQ(effect->GetY(), c.y) << c.keys;
        EXPECT_EQ(effect->GetRemoveWhenFinished(), c.remove) << c.keys;
        EXPECT_EQ(effect->GetParent(), world.sprite.Get()) << c.keys;
    }
}

// The old effect goes even when the new value turns out to be useless, so a failed assignment
// leaves the sprite with no effect instead of the previous one.
TEST(SpriteExtEffect, ANewValueRemovesTheOldEffectAndWhatMakesNoEffectLeavesNone) {
    struct Case {
        const char* value;
        const char* emitter;  // "" : no effect
    };
    const Case cases[] = {
        {"nil", ""},
        {"'missing'", ""},
        {"{ effect = 'fx', section = 'nowhere' }", ""},
        {"42", ""},
        {"{ effectId = { class = 'Sprite' } }", ""},
        {"{ effectId = { class = 'ParticleEffect', library = 'fx', section = 'gamescene', emitter = 'fairy_dust' },"
         "  effectAutoPlay = false }",
         "fairy_dust"},
    };
    EffectWorld world;
    ASSERT_TRUE(world.Ready());
    for (const Case& c : cases) {
        // Every case starts from a working effect, since otherwise a case that makes none couldn't
        // show that anything was removed.
        world.world.Run("s.effect = 'fx:gamescene'");
        // Holds its own reference, so that the replaced effect can still be asked whether it is
        // obsolete after the sprite has let go of it.
        KX::SmartPtr<KX::ParticleEffect> old(world.Effect());
        ASSERT_TRUE(old) << c.value;
        world.world.Run(std::string("s.effect = ") + c.value);
        EXPECT_TRUE(old->IsObsolete()) << c.value;
        KX::ParticleEffect* effect = world.Effect();
        // An empty emitter name marks a case that must leave no effect, seen both from C++ and as
        // nil from Lua.
        if (*c.emitter == '\0') {
            EXPECT_EQ(effect, nullptr) << c.value;
            EXPECT_TRUE(world.world.Run("return s.effect == nil").ToBoolean()) << c.value;
            continue;
        }
        ASSERT_NE(effect, nullptr) << c.value;
        EXPECT_EQ(effect->GetEmitterName(), c.emitter);
        EXPECT_EQ(effect->GetParent(), world.sprite.Get());
        // The automatic start is switched off beside the nested ParticleEffect table, not inside
        // it, and still applies to the effect made from that table.
        EXPECT_FALSE(effect->IsPlaying());
    }
}

// Setup through level:add looks at `effect` alone to decide whether to make one. The remaining
// keys, such as the emitter name, then count as usual, while `effectId` by itself makes nothing.
TEST(SpriteExtEffect, SetupMakesTheEffectOnlyForALibraryNamedUnderEffect) {
    EffectWorld world;
    ASSERT_TRUE(world.Ready());
    world.world.Run(R"(
        named = level:add({ class = "SpriteExt", name = "named", effect = "fx", section = "gamescene",
                            effectName = "fairy_dust", effectAutoPlay = false })
        byId = level:add({ class = "SpriteExt", name = "byId", effectId = "fx", section = "gamescene" })
    )");
    SpriteExt* named = world.level->GetSpriteExt("named");
    SpriteExt* byId = world.level->GetSpriteExt("byId");
    ASSERT_NE(named, nullptr);
    ASSERT_NE(byId, nullptr);
    ASSERT_TRUE(named->GetEffect());
    EXPECT_EQ(named->GetEffect()->GetEmitterName(), "fairy_dust");
    EXPECT_EQ(named->GetEffect()->GetParent(), named);
    EXPECT_FALSE(named->GetEffect()->IsPlaying());
    EXPECT_FALSE(byId->GetEffect());

    // The same keys given to the property do make it.
    world.world.Run("byId.effect = { effectId = 'fx', section = 'gamescene' }");
    ASSERT_TRUE(byId->GetEffect());
    EXPECT_TRUE(byId->GetEffect()->IsPlaying());
}

TEST(SpriteExtEffect, ScriptsStartStopMoveAndEnableTheEffect) {
    EffectWorld world;
    ASSERT_TRUE(world.Ready());
    // Without an effect every call does nothing.
    world.world.Run("s.effectEnabled = true s:startEffect() s:stopEffect() s.effectPos = { 1, 1 }");
    EXPECT_FALSE(world.Effect());

    world.world.Run("s.effect = { effect = 'fx', section = 'gamescene', effectAutoPlay = false }");
    // May be kept for the whole test, because nothing below assigns `s.effect` again; the calls
    // act on this one object.
    KX::ParticleEffect* effect = world.Effect();
    ASSERT_NE(effect, nullptr);
    world.world.Run("s:startEffect()");
    EXPECT_TRUE(effect->IsPlaying());
    world.world.Run("s:stopEffect()");
    EXPECT_FALSE(effect->IsPlaying());
    // Stopping drops the emitter, but the effect stays a child of the sprite and can be started
    // again.
    EXPECT_FALSE(effect->GetEmitter());
    EXPECT_EQ(effect->GetParent(), world.sprite.Get());

    // Disabling neither starts nor stops; enabling starts a stopped effect.
    world.world.Run("s.effectEnabled = false");
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_FALSE(effect->IsEmitterEnabled());
    world.world.Run("s.effectEnabled = true");
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_TRUE(effect->IsEmitterEnabled());
    // The effect is playing this time, and it goes on playing although its emitter is disabled.
    world.world.Run("s.effectEnabled = false");
    EXPECT_TRUE(effect->IsPlaying());

    // A detached effect comes back to the sprite.
    KX::GameNode::Detach(effect);
    ASSERT_EQ(effect->GetParent(), nullptr);
    world.world.Run("s.effectEnabled = true");
    EXPECT_EQ(effect->GetParent(), world.sprite.Get());

    world.world.Run("s.effectPos = { x = 9, y = 11 }");
    EXPECT_FLOAT_EQ(effect->GetX(), 9.0f);
    EXPECT_FLOAT_EQ(effect->GetY(), 11.0f);
    // A coordinate left out becomes 0 and doesn't keep its old value: y goes from 11 to 0.
    world.world.Run("s.effectPos = { 2 }");
    EXPECT_FLOAT_EQ(effect->GetX(), 2.0f);
    EXPECT_FLOAT_EQ(effect->GetY(), 0.0f);
}

}  // namespace
