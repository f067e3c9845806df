// Animation requests: the description reader with its compact array form,
// the script properties, copies and the frozen frames.

#include "source/cm/objects/Animation.h"

#include <gtest/gtest.h>

#include <climits>

#include "tests/support/ScriptTestState.h"

namespace {

class AnimationTest : public ::testing::Test {
protected:
    // The class is registered before any description is read, so the tables handed to scripts have
    // its properties.
    AnimationTest() { Animation::RegisterLuaClass(lua.State()); }

    // The description is pasted behind a return, so it has to be a Lua expression: a quoted name
    // or a table.
    std::shared_ptr<Animation> Read(const char* description) {
        return std::make_shared<Animation>(lua.Run(std::string("return ") + description));
    }

    KX::Test::ScriptTestState lua;
};

TEST_F(AnimationTest, DescriptionsInBothFormsAndTheirDefaults) {
    struct Case {
        const char* description;
        const char* name;
        // Frames that are not given stay at INT_MIN and INT_MAX, so a range left open differs from
        // one that was set, even to -1.
        int cycles, frameTime, startFrame, endFrame, whenFinished;
        bool flipped;
        // playDuringStory is a number because it has three states: unset, 0 and 1. A plain bool
        // could not tell unset from false.
        int playDuringStory, playbackType;
    } cases[] = {
        {"'idle'", "idle", 0, -1, INT_MIN, INT_MAX, Animation::kStay, false, Animation::kStoryUnset, 0},
        {"{ 'walk', -1, 80, 'rewind', true, false, 'Ping pong' }", "walk", -1, 80, INT_MIN, INT_MAX, Animation::kRewind,
         true, 0, Animation::kPingPong},
        {"{ animation = 'run', 'walk' }", "run", 0, -1, INT_MIN, INT_MAX, Animation::kStay, false,
         Animation::kStoryUnset, 0},
        {"{ startFrame = 0, endFrame = 0 }", "", 0, -1, -1, -1, Animation::kStay, false, Animation::kStoryUnset, 0},
        {"{ startFrame = 2.7, endFrame = 5 }", "", 0, -1, 2, 5, Animation::kStay, false, Animation::kStoryUnset, 0},
        {"{ whenFinished = 'later', playbackType = 2 }", "", 0, -1, INT_MIN, INT_MAX, Animation::kStay, false,
         Animation::kStoryUnset, 0},
        {"{ whenFinished = false, 'x', 1, 2, 'default' }", "x", 1, 2, INT_MIN, INT_MAX, Animation::kDefault, false,
         Animation::kStoryUnset, 0},
        {"{ playDuringStory = false }", "", 0, -1, INT_MIN, INT_MAX, Animation::kStay, false, 0, 0},
        {"{ playDuringStory = 0, playbackType = 'Reversed' }", "", 0, -1, INT_MIN, INT_MAX, Animation::kStay, false, 1,
         Animation::kPlayReversed},
    };
    // The array form runs name, cycles, frame time, whenFinished, flipped, playDuringStory,
    // playback type. A named field beats its array entry, but a false one gives way to it, as
    // 'default' shows. A frame of 0 is read as -1 and 2.7 as 2. Unknown words and a number for the
    // playback type leave the defaults. In Lua 0 counts as true, so playDuringStory = 0 gives 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        auto a = Read(c.description);
        EXPECT_EQ(a->animation, KX::utf8string(c.name));
        EXPECT_EQ(a->cycles, c.cycles);
        EXPECT_EQ(a->frameTime, c.frameTime);
        EXPECT_EQ(a->startFrame, c.startFrame);
        EXPECT_EQ(a->endFrame, c.endFrame);
        EXPECT_EQ(a->whenFinished, c.whenFinished);
        EXPECT_EQ(a->flipped, c.flipped);
        EXPECT_EQ(a->playDuringStory, c.playDuringStory);
        EXPECT_EQ(a->playbackType, c.playbackType);
    }
}

TEST_F(AnimationTest, FrozenFramesSkipNegativeFramesAndKeepTheLaterHold) {
    auto a = Read("{ frozenFrames = { { x = 3, y = 2 }, { y = 5 }, { x = -1, y = 4 }, { x = 3, y = 6 } } }");
    // x is the frame and y the number of steps to hold it. The entries without a frame or with
    // frame -1 are left out, and the second entry for frame 3 replaces its hold of 2 with 6.
    ASSERT_EQ(a->frozenFrames.size(), 1u);
    EXPECT_EQ(a->frozenFrames.at(3).holdSteps, 6);

    a->AdvanceFrozenFrame(3);
    a->AdvanceFrozenFrame(3);
    a->AdvanceFrozenFrame(4);  // no entry: holds nothing
    // Both steps are counted on frame 3, and advancing frame 4 must not create an entry for it.
    EXPECT_EQ(a->frozenFrames.at(3).heldSteps, 2);
    EXPECT_EQ(a->frozenFrames.count(4), 0u);
    a->ResetFrozenFrame(3);
    EXPECT_EQ(a->frozenFrames.at(3).heldSteps, 0);

    a->SetFrozenFrames(lua.Run("return { frozenFrames = 7 }"));
    // A frozenFrames that is not a table changes nothing, so the one entry survives.
    EXPECT_EQ(a->frozenFrames.size(), 1u);
}

TEST_F(AnimationTest, ScriptPropertiesFollowTheirOwnRules) {
    auto a = Read("{ 'walk', 2, 80 }");
    lua.State()->GetGlobals()["a"] = a->GetTable();
    const KX::LuaVar text = lua.Run(R"(
        local out = {}
        local function note(v) out[#out + 1] = tostring(v) end
        note(a.playDuringStory)
        a.cycles = "many"; note(a.cycles)
        a.frameTime = "calculate"; note(a.frameTime)
        a.frameTime = "slow"; note(a.frameTime)
        a.whenFinished = "rewind"; a.whenFinished = "soon"; note(a.whenFinished)
        a.playbackType = "Reversed"; note(a.reversed)
        a.playbackType = 2; note(a.reversed)
        a.playbackType = "Default"; note(a.reversed)
        a.playDuringStory = 0; note(a.playDuringStory)
        a.startFrame = 0; note(a.startFrame)
        a:setInfinite(); note(a.cycles)
        return table.concat(out, " ")
    )");
    // In order: an unset playDuringStory reads as nil, text for cycles gives -1, "calculate" gives
    // -2 and other text for the frame time -1. The unknown "soon" keeps "rewind". The number 2
    // leaves reversed true, and "Default" clears it. Unlike in a description, a startFrame of 0
    // stays 0. setInfinite sets the cycles to -1.
    EXPECT_EQ(text.ToString(), "nil -1 -2 -1 rewind true true false true 0 -1");
    // An unknown text through the script means Default; the description reader keeps the old value.
    a->playbackType = Animation::kPingPong;
    lua.Run("a.playbackType = 'sideways'");
    EXPECT_EQ(a->playbackType, Animation::kPlayDefault);
    a->playbackType = Animation::kPingPong;
    // Setup runs on an object that already has a value, so the check tells keeping the old value
    // apart from going back to the default.
    a->Setup(lua.Run("return { playbackType = 'sideways' }"));
    EXPECT_EQ(a->playbackType, Animation::kPingPong);
}

TEST_F(AnimationTest, CopiesLeaveTheFinishedCallbackBehind) {
    auto source = Read("{ 'wave', 3, onFinishedCallback = function() end }");
    ASSERT_TRUE(source->onFinishedCallback.IsFunction());
    Animation copy(*source);
    EXPECT_EQ(copy.animation, KX::utf8string("wave"));
    EXPECT_EQ(copy.cycles, 3);
    // A copied callback would let one request's end be reported by its copy as well.
    EXPECT_FALSE(copy.onFinishedCallback.HasValue());

    auto target = Read("{ 'idle', onFinishedCallback = function() return 1 end }");
    // The target's callback is remembered before the assignment. It is a different function from
    // the source's, so equality afterwards shows that assignment neither copied the source's nor
    // cleared the target's.
    const KX::LuaVar own = target->onFinishedCallback;
    *target = *source;
    EXPECT_EQ(target->animation, KX::utf8string("wave"));
    EXPECT_EQ(target->onFinishedCallback, own);
}

}  // namespace
