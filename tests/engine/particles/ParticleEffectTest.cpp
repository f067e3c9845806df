// The effect node: starting, advancing in (sub-)steps, finishing once with
// "onFinished" and leaving the tree, looping, setup keys and Lua properties,
// and drawing in the node's own coordinates.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/Graphics.h"
#include "engine/particles/kit/PyroLayout.h"
#include "tests/engine/particles/ParticleTestWorld.h"
#include "tests/engine/particles/PyroFixtures.h"

namespace {

using namespace KX;
using namespace PyroParticles;
using ParticleTest::ParticleWorld;

// "burst": five particles at once living 0.2 s, then nothing (a one-shot);
// "steady": 100 a second living 0.2 s, without end; "still": 1,000 a second
// living 10 s, not moving; "empty": no layers.
FileData Effects() {
    // The fixture supplies "steady" as its only emitter at this point, and the others are copies
    // of it with a few values changed.
    FileData f = ParticleTest::SteadyFixture(100.0f, 0.2f, 4.0f);
    EmitterRecord burst = f.emitters[0];
    burst.name = "burst";
    // The emitter itself lasts 0.01 s, less than one 16 ms frame, so what keeps the effect going
    // is the life of its particles. With an empty rate curve the five particles of value10 are the
    // only ones born.
    burst.values2[kEmitterDurationValue] = FloatToRaw(0.01f);
    burst.layers[0].curves9[kLayerRate] = Curve();
    burst.layers[0].value10 = IntToRaw(5);
    EmitterRecord still = f.emitters[0];
    still.name = "still";
    still.layers[0].curves9[kLayerRate] = Curve::Constant(1000.0f);
    still.layers[0].curves9[kLayerLife] = Curve::Constant(10.0f);
    // Inserted in front, which gives the order burst 0, steady 1, still 2, empty 3. The setup test
    // depends on it: it expects "burst" when no emitter is named and "still" for default = 2.
    f.emitters.insert(f.emitters.begin(), burst);
    f.emitters.push_back(still);
    f.emitters.push_back(DefaultEmitter("empty"));
    return f;
}

// Runs the same burst twice, first removed by the tree when it finishes, then kept in the tree by
// request.
TEST(ParticleEffect, AOneShotEffectFiresOnFinishedOnceAndLeavesTheTree) {
    ParticleWorld world(Effects());
    world.Run("finished = 0");
    ParticleEffect* effect = world.Make(
        "{ class = 'ParticleEffect', library = 'effects', section = 'particles',"
        "  emitter = 'burst', play = true,"
        "  onFinished = function(self) finished = finished + 1 end }");
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(effect->GetEmitterName(), "burst");
    int frames = 0;
    // The limit of 200 frames turns an effect that does not finish into a failed check instead of
    // an endless loop. Once the child is purged the effect pointer must not be used again.
    while (world.ChildCount() > 0 && frames < 200) {
        world.Frame(16);
        ++frames;
    }
    EXPECT_EQ(world.ChildCount(), 0) << "purged";
    // 0.2 s of particles and 0.1 s of idle: gone after about 19 frames.
    EXPECT_GE(frames, 18);
    EXPECT_LE(frames, 22);
    // Twenty more frames give a second event the chance to appear before the count is read.
    for (int i = 0; i < 20; ++i) world.Frame(16);
    EXPECT_EQ(world.Run("return finished").ToNumber(), 1.0);

    // Kept when asked: stopped, still in the tree, the event once.
    world.Run("finished = 0");
    effect = world.Make(
        "{ class = 'ParticleEffect', library = 'effects', section = 'particles',"
        "  emitter = 'burst', play = true, onFinished = function() finished = finished + 1 end }");
    effect->SetRemoveWhenFinished(false);
    // 60 frames of 16 ms are 0.96 s, about three times what the burst needs, so an event that
    // repeated would be counted.
    for (int i = 0; i < 60; ++i) world.Frame(16);
    EXPECT_EQ(world.ChildCount(), 1);
    // Finishing stops the node and drops its emitter even though the node itself stays.
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_FALSE(effect->GetEmitter());
    EXPECT_EQ(world.Run("return finished").ToNumber(), 1.0);
}

// Counts how often particles reappear over about three seconds, and checks that looping does not
// fire the event.
TEST(ParticleEffect, ALoopingEffectKeepsGoing) {
    ParticleWorld world(Effects());
    world.Run("finished = 0");
    // "loop" alone both loops and starts.
    ParticleEffect* effect = world.Make(
        "{ class = 'ParticleEffect', library = 'effects:particles',"
        "  emitter = 'burst', loop = true,"
        "  onFinished = function() finished = finished + 1 end }");
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->GetLoop());
    EXPECT_TRUE(effect->IsPlaying());
    int restarts = 0;
    bool had = false;
    // 190 x 16 ms = 3.04 s, and divided by 0.32 s that is about 9.5 bursts. The check for 8 leaves
    // room for frame rounding.
    for (int i = 0; i < 190; ++i) {  // about 3 s
        world.Frame(16);
        // The emitter may be absent between two bursts, so it is tested before it is asked for
        // particles.
        const bool has = effect->GetEmitter() && effect->GetEmitter()->HasParticles();
        // Only the change from no particles to some is counted, so a burst that lives for many
        // frames counts once.
        if (has && !had) ++restarts;
        had = has;
    }
    EXPECT_GE(restarts, 8) << "a burst about every 0.32 s";
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(world.ChildCount(), 1);
    EXPECT_EQ(world.Run("return finished").ToNumber(), 0.0);
}

// Ticks effects directly, without a tree, so a finished one stays valid and can still be asked
// whether it plays.
TEST(ParticleEffect, IdleLimitsAndEmptyEmitters) {
    ParticleWorld world(Effects());
    struct Case {
        const char* description;
        // The limits follow from 0.2 s of particle life plus the idle time, in frames of 16 ms.
        // With 500 ms idle that is 0.7 s / 0.016 s = 43.75, so 44 frames and a limit of 45; with
        // no idle time it is 12.5 frames and a limit of 15.
        int finishedWithin;  // frames; -1: still playing after 100
    } cases[] = {
        {"{ emitter = 'burst', play = true }", 22},
        {"{ emitter = 'burst', play = true, maxIdleTime = 0 }", 15},
        {"{ emitter = 'burst', play = true, maxIdleTime = -1 }", -1},
        {"{ emitter = 'burst', play = true, neverIdle = true }", -1},
        {"{ emitter = 'burst', play = true, maxIdleTime = 500 }", 45},
        {"{ emitter = 'empty', play = true }", -1},
    };
    for (const Case& c : cases) {
        // The library is given to the constructor, which is why the descriptions need not name
        // one.
        auto effect = SmartPtr<ParticleEffect>(new ParticleEffect(world.library));
        effect->Setup(world.Run(std::string("return ") + c.description));
        ASSERT_TRUE(effect->IsPlaying()) << c.description;
        int frames = 0;
        // 100 frames are 1.6 s, well past the longest finite case, so an effect still playing then
        // has no idle limit in force.
        while (effect->IsPlaying() && frames < 100) {
            effect->Tick(16);
            ++frames;
        }
        // Finite cases are checked from above only; finishing too early would pass here.
        if (c.finishedWithin < 0) {
            EXPECT_TRUE(effect->IsPlaying()) << c.description;
        } else {
            EXPECT_LE(frames, c.finishedWithin) << c.description;
        }
    }
}

TEST(ParticleEffect, SetupChoosesLibraryAndEmitter) {
    ParticleWorld world(Effects());
    // The rows fix how keys are read. Emitter names are case-sensitive, so 'Still' finds nothing,
    // and neither does index 9 in a library of four. A missing library leaves the effect idle in
    // spite of play = true. The number 1 is not accepted for play, which has to be a boolean.
    struct Case {
        const char* description;
        const char* emitter;
        bool playing;
    } cases[] = {
        {"{ library = 'effects', section = 'particles', emitter = 'still', play = true }", "still", true},
        {"{ particle = 'effects:particles', start = true }", "burst", true},
        {"{ library = 'effects:particles', default = 2 }", "still", false},
        {"{ library = 'effects:particles', emitter = 'Still' }", "", false},
        {"{ library = 'effects:particles', emitter = 9 }", "", false},
        {"{ library = 'missing', play = true }", "", false},
        {"{ library = 'effects:particles', play = 1 }", "burst", false},
    };
    for (const Case& c : cases) {
        // Adding 1 to the description skips its opening brace, so the class key can be put in
        // front: "{ emitter = 'x' }" turns into "{ class = 'ParticleEffect',  emitter = 'x' }".
        ParticleEffect* effect = world.Make(std::string("{ class = 'ParticleEffect', ") + (c.description + 1));
        ASSERT_NE(effect, nullptr) << c.description;
        EXPECT_EQ(effect->GetEmitterName(), c.emitter) << c.description;
        EXPECT_EQ(effect->IsPlaying(), c.playing) << c.description;
    }
}

// The emitter refers to its library's data: a setup that replaces the
// library drops the running emitter first, so the old library may go.
TEST(ParticleEffect, ReplacingTheLibraryReleasesTheRunningEmitter) {
    ParticleWorld world(Effects());
    // Loaded from the same file as the world's library, so the two differ in identity and not in
    // content.
    auto second = std::make_shared<ParticleLibrary>(world.manager);
    ASSERT_EQ(second->Load(utf8string(world.path)), 0);
    // A weak pointer sees the library's end without delaying it.
    std::weak_ptr<ParticleLibrary> watch = second;
    // The lambda captures second by reference, so the finder does not keep the library alive and
    // the expiry check below stays meaningful.
    ParticleEffect::SetLibraryFinder([&](const utf8string& name) {
        return name == "second" ? second : name == "effects:particles" ? world.library : nullptr;
    });
    auto effect = SmartPtr<ParticleEffect>(new ParticleEffect(nullptr));
    effect->Setup(world.Run("return { library = 'second', emitter = 'still', play = true }"));
    ASSERT_TRUE(effect->IsPlaying());
    effect->Tick(16);
    // Names neither an emitter nor play, so the effect must come to rest instead of carrying on
    // with data from the old library.
    effect->Setup(world.Run("return { library = 'effects:particles' }"));
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_FALSE(effect->GetEmitter());
    second.reset();
    EXPECT_TRUE(watch.expired()) << "nothing holds the old library";
    // The old library is gone by now, so this tick runs with no emitter and must not reach for its
    // data. The start after it has to work from the new library.
    effect->Tick(16);
    effect->Start();
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(effect->GetLibrary(), world.library);
}

// Goes through the three ways time enters an effect: ticks, time added before the start, and the
// initialTime key.
TEST(ParticleEffect, TimeIsScaledAndLongStepsAreSplit) {
    ParticleWorld world(Effects());
    ParticleEffect effect(world.library, utf8string("still"));
    EXPECT_EQ(effect.GetMaxIdleTime(), 100) << "0.1 s read in milliseconds";
    effect.SetSpeedMultiplier(2.0f);
    effect.Start();
    // 16 ms at double speed are 0.032 s.
    effect.Tick(16);
    EXPECT_FLOAT_EQ(effect.GetElapsedTime(), 0.032f);
    effect.Tick(25);
    EXPECT_NEAR(effect.GetElapsedTime(), 0.082f, 1e-5f) << "0.05 s in five steps";
    // 1,000 a second over 0.082 s make 82. They live 10 s, so none has died and the number alive
    // equals the number born.
    EXPECT_NEAR(effect.GetEmitter()->GetNumParticles(), 82, 2);

    // An initial time: the offset grows, the started emitter is pre-run.
    ParticleEffect early(world.library, utf8string("still"));
    early.SetSpeedMultiplier(2.0f);
    // Added time is scaled like a tick: 1500 ms x 2 = 3 s. It is only remembered, and no emitter
    // exists before Start.
    early.AdvanceTime(1500);
    EXPECT_FLOAT_EQ(early.GetTimeOffset(), 3.0f);
    EXPECT_FALSE(early.GetEmitter());
    early.Start();
    // The 3 s are run inside Start at 1,000 a second, giving 3,000 particles, all well within
    // their 10 s of life.
    EXPECT_NEAR(early.GetEmitter()->GetNumParticles(), 3000, 20);

    ParticleEffect half(world.library);
    half.Setup(world.Run("return { initialTime = 0.5 }"));
    EXPECT_EQ(half.GetTimeOffset(), 0.0f) << "truncated to 0 and ignored";

    // A huge initial time cannot stall the frame.
    ParticleEffect huge(world.library, utf8string("empty"));
    // Two million seconds, far too long to run in small steps, so the start must bound its
    // pre-run. The empty emitter keeps particles out of the matter.
    huge.AdvanceTime(2000000000);
    huge.Start();
    EXPECT_TRUE(huge.IsPlaying());
}

// Uses "still" because its particles stay where they were born, so the quads drawn show the path
// of the emitter point.
TEST(ParticleEffect, EmitterPointTrailsAndStops) {
    ParticleWorld world(Effects());
    auto effect = SmartPtr<ParticleEffect>(new ParticleEffect(world.library, utf8string("still")));
    effect->Start();
    // Gives the emitter a first position at the origin, from which the next tick can spread births
    // along the way.
    effect->Tick(16);
    // Moved 20 units between two ticks: particles along the way, not only at the ends.
    SetParticleEmitterPosition(effect.Get(), 20.0f, 0.0f, true, false);
    effect->Tick(16);
    world.renderer.ClearRecords();
    auto target = std::make_shared<test::RecordingTarget>(&world.renderer, 256, 256);
    auto graphics = std::make_shared<Graphics>(&world.renderer, target);
    // Moves the node itself after the particles exist. Their local x of 0 to 20 should then appear
    // as 100 to 120, with y at 50.
    effect->SetLocation(100.0f, 50.0f);
    graphics->Begin();
    effect->Render(*graphics);
    graphics->End();
    int middle = 0;
    // The starting values lie outside the range, so the first quad replaces both.
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& draw : world.renderer.draws)
        for (size_t v = 0; v < draw.vertices.size(); v += 4) {
            // Vertices v and v + 2 are opposite corners of a quad, and their mean is its centre.
            const float cx = 0.5f * (draw.vertices[v].x + draw.vertices[v + 2].x);
            const float cy = 0.5f * (draw.vertices[v].y + draw.vertices[v + 2].y);
            EXPECT_NEAR(cy, 50.0f, 0.01f) << "drawn in the node's coordinates";
            minX = std::min(minX, cx);
            maxX = std::max(maxX, cx);
            // The window is the inner half of the 20 units. One 16 ms tick bears about 16
            // particles, so roughly 8 should fall in it if they are spread evenly; births at the
            // ends only would give none.
            if (cx > 105.0f && cx < 115.0f) ++middle;
        }
    EXPECT_NEAR(minX, 100.0f, 1.0f);
    EXPECT_NEAR(maxX, 120.0f, 1.0f);
    EXPECT_GT(middle, 3);

    // With the emitter off no particle is born, and "stop" drops them all.
    const int before = effect->GetEmitter()->GetNumParticles();
    effect->SetEmitterEnabled(false);
    // The particles alive live 10 s, so none dies in this tick and an unchanged count means that
    // none was born.
    effect->Tick(16);
    EXPECT_EQ(effect->GetEmitter()->GetNumParticles(), before);
    EXPECT_EQ(effect->ToString().Bytes().find(" Num:" + std::to_string(before) + "; ") != std::string::npos, true);
    effect->ReleaseEmitter();
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_FALSE(effect->GetEmitter());

    // Other nodes are not effects.
    SmartPtr<GameNode> plain(new GameNode("plain"));
    // The function takes a node of whatever class and must leave one that is not an effect where
    // it is.
    SetParticleEmitterPosition(plain.Get(), 5.0f, 5.0f, true, true);
    EXPECT_EQ(plain->GetX(), 0.0f);
}

TEST(ParticleEffect, LuaProperties) {
    ParticleWorld world(Effects());
    // e is a Lua global, so the separate chunks below all work on this one effect.
    world.Run(
        "finished = 0\n"
        "e = root:newChild{ class = 'ParticleEffect', library = 'effects:particles', emitter = 'steady' }");
    // The checks run in order on the same effect and build on each other: play starts it, stop
    // ends it, and the last line has to start it again. maxIdleTime reads in milliseconds, so the
    // default of 0.1 s appears as 100, and a negative value means no limit.
    const char* checks[] = {
        "return e.maxIdleTime == 100",
        "return e.playing == false",
        "e:play() return e.playing == true",
        "e.maxIdleTime = 250 return e.maxIdleTime == 250",
        "e.loop = true return e.loop == true",
        "e.emitterEnabled = false return e.emitterEnabled == false",
        "e.removeWhenFinished = false return e.removeWhenFinished == false",
        "e.speedMultiplier = 1.5 return e.speedMultiplier == 1.5",
        "e:neverMaxIdleTime() return e.maxIdleTime == -1000",
        "e:stop() return e.playing == false and finished == 0",
        "e:addInitialTime(100) e:start() return e.playing",
    };
    for (const char* check : checks) EXPECT_TRUE(world.Run(check).ToBoolean()) << check;
}

}  // namespace
