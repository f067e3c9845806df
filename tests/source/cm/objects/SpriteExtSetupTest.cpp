/*
 * Checks what SpriteExt::Setup makes of a Lua description and what ApplyVisibilityMode later does
 * with it. Two tests use a recording subclass that logs the operations Setup calls, which shows
 * their order and which values it accepts. The others use a plain SpriteExt, so the property
 * setters of the script class take part as well, and look at the resulting state. In both cases
 * the description is Lua source that LevelWorld::Run turns into a table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/cm/objects/SpriteExt.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

using LevelTest::LevelWorld;

// Writes down the operations that setup hands work to, with what the sprite
// knew at that moment, and does not run them further. Its table takes a class
// without property setters, so that copying the description into the table
// calls nothing and only setup's own steps are seen.
class RecordingSprite : public SpriteExt {
public:
    RecordingSprite() { BindLuaClass("LuaObject"); }

    std::vector<std::string> calls;

    // The entry is stored although nothing else runs, because Setup plays a default animation only
    // when the sprite has a base look.
    void SetBaseAnimation(const KX::utf8string& value) override {
        // The section is logged to show the order: the first test expects it empty here, since the
        // base look is set before defaultSection is read.
        calls.push_back("base " + std::string(value.c_str()) + " section=" + GetDefaultSection().c_str());
        SetAppearanceEntry("base", value, 0);
    }
    void SetOverheadFrameTime(int32_t ms) override { calls.push_back("overheadFrameTime " + std::to_string(ms)); }
    void SetOverheadAnimation(const KX::utf8string& name, KX::GameNode* parent, const KX::utf8string& sound,
                              int32_t popMode) override {
        calls.push_back("overhead " + std::string(name.c_str()) + (parent ? " parent" : "") +
                        " sound=" + sound.c_str() + " pop=" + std::to_string(popMode));
    }
    // Logs the section, cycles and frame time in force at the call, so playing before one of them
    // is set would show up in the text.
    void PlayAnimation(const Animation& animation) override {
        calls.push_back("play " + std::string(animation.animation.c_str()) + " section=" + GetDefaultSection().c_str() +
                        " cycles=" + std::to_string(animation.cycles) +
                        " frameTime=" + std::to_string(animation.frameTime));
    }
    // Passed on after recording, so the sprite's real visibility changes too.
    void SetVisible(bool visible) override {
        calls.push_back(visible ? "visible" : "hidden");
        SpriteExt::SetVisible(visible);
    }
    void SetFrame(int32_t index) override { calls.push_back("frame " + std::to_string(index)); }
};

// The description is the source of a Lua table; the added "return" makes it the value of the
// snippet. Setup has already run when the sprite is handed back.
KX::SmartPtr<RecordingSprite> SetUpFrom(LevelWorld& world, const std::string& description) {
    KX::SmartPtr<RecordingSprite> sprite(new RecordingSprite());
    sprite->Setup(world.Run("return " + description));
    return sprite;
}

// The keys are written in a different order from the expected calls, so the order must come from
// Setup and not from the description. The default animation plays a single time, after its
// section, cycles and frame time are all known. The frame is set last, where an animation started
// earlier cannot come after it.
TEST(SpriteExtSetup, KeysApplyInTheirOrderAndTheDefaultAnimationPlaysOnceItIsWhole) {
    LevelWorld world;
    KX::SmartPtr<RecordingSprite> sprite = SetUpFrom(world, R"({
        frame = "2", initialVisible = false, overheadId = "icon", overheadFrameTime = 50,
        defaultCycles = 3, defaultFrameTime = 0, defaultAnimation = "walk", defaultSection = "ward",
        baseAnimation = "nurse", isFixedFloor = true,
        hintDialogPosition = { 1, 2 }, overheadPosition = { x = 3, y = 4 }, floaterPosition = { 5, y = 6 } })");
    const std::vector<std::string> expected = {
        "base nurse section=",
        "overheadFrameTime 50",
        "overhead icon sound= pop=2",
        "play walk section=ward cycles=3 frameTime=0",
        "hidden",
        "frame 2",
    };
    EXPECT_EQ(sprite->calls, expected);
    EXPECT_TRUE(sprite->IsFixedFloor());
    EXPECT_EQ(sprite->GetOverheadPosition(), KX::Pointf(3.0f, 4.0f));
    EXPECT_EQ(sprite->GetTable().Get("isFixedFloor").ToBoolean(), true);
    // The floater offset is read back through the sprite's own position.
    EXPECT_EQ(sprite->GetFloaterPosition(), KX::Pointf(5.0f, 6.0f));
}

// Numbers and numeric strings are cut towards zero: '40.9' gives 40 and -2.7 gives -2. A string
// that is no number gives 0, whereas false leaves the default in place. A number serves as a name,
// so 7 becomes "7", but a table does not.
TEST(SpriteExtSetup, EachKeyTakesOnlyItsOwnKindOfValue) {
    LevelWorld world;
    struct Case {
        const char* description;
        std::vector<std::string> calls;
        const char* defaultName;
        int cycles;
        // 100 is what a sprite has when its description gives no usable frame time, so 0 and 100
        // tell "set to zero" from "not set".
        int frameTime;
    } const cases[] = {
        // Zero and the empty string are present; false is not.
        {"{ defaultCycles = 0, defaultFrameTime = 0 }", {}, "", 0, 0},
        {"{ defaultCycles = false, defaultFrameTime = false, defaultAnimation = false }", {}, "", 0, 100},
        {"{ defaultCycles = '4', defaultFrameTime = '40.9', defaultAnimation = 7 }", {}, "7", 4, 40},
        {"{ defaultCycles = -2.7, defaultFrameTime = 'fast' }", {}, "", -2, 0},
        {"{ defaultAnimation = { 'walk' } }", {}, "", 0, 100},
        // Without a base look the default animation is only stored.
        {"{ defaultAnimation = 'walk' }", {}, "walk", 0, 100},
        {"{ baseAnimation = 5, defaultAnimation = 'walk' }", {}, "walk", 0, 100},
        // Only numbers give the overhead a frame time; a numeric string still names a frame.
        {"{ overheadFrameTime = '30', frame = '3' }", {"frame 3"}, "", 0, 100},
        {"{ overheadFrameTime = 30.7, frame = 0 }", {"overheadFrameTime 30", "frame 0"}, "", 0, 100},
        {"{ overheadId = 12, initialVisible = 'no' }", {"overhead 12 sound= pop=2"}, "", 0, 100},
        {"{ initialVisible = true }", {"visible"}, "", 0, 100},
    };
    for (const Case& c : cases) {
        KX::SmartPtr<RecordingSprite> sprite = SetUpFrom(world, c.description);
        EXPECT_EQ(sprite->calls, c.calls) << c.description;
        EXPECT_EQ(sprite->GetDefaultAnimation().animation, c.defaultName) << c.description;
        EXPECT_EQ(sprite->GetDefaultAnimation().cycles, c.cycles) << c.description;
        EXPECT_EQ(sprite->GetDefaultAnimation().frameTime, c.frameTime) << c.description;
    }

    KX::SmartPtr<RecordingSprite> sprite(new RecordingSprite());
    // A section set beforehand shows that a value of the wrong kind leaves the old one alone
    // instead of clearing it. The position and the floor flag below are passed over in the same
    // way.
    sprite->SetDefaultSection("kept");
    sprite->Setup(world.Run("return { defaultSection = { 'ward' }, overheadPosition = 'x', isFixedFloor = 'yes' }"));
    EXPECT_EQ(sprite->GetDefaultSection(), "kept");
    EXPECT_EQ(sprite->GetOverheadPosition(), KX::Pointf(0.0f, 0.0f));
    EXPECT_FALSE(sprite->IsFixedFloor());
}

// The value on the script class acts as a default for its sprites: an empty description yields
// true, an explicit false wins over it.
TEST(SpriteExtSetup, AScriptClassCanFixTheFloorOfEverySpriteOfTheClass) {
    LevelWorld world;
    // Has to run before the sprites are set up, since the value is expected to take effect during
    // Setup.
    world.Run("getClass('SpriteExt').isFixedFloor = true");
    for (const char* description : {"{}", "{ isFixedFloor = false }"}) {
        KX::SmartPtr<SpriteExt> sprite(new SpriteExt());
        sprite->Setup(world.Run(std::string("return ") + description));
        // The description still has the last word.
        EXPECT_EQ(sprite->IsFixedFloor(), std::string(description) == "{}") << description;
    }
}

// The class's property setters run while the description is copied into the
// table, before setup's own steps: a key they take must mean the same there.
TEST(SpriteExtSetup, TheClassSettersTakeTheDefaultFrameTimeAsSetupDoes) {
    LevelWorld world;
    const struct Case {
        const char* description;
        int frameTime;
    } cases[] = {
        {"{ defaultFrameTime = false }", 100},
        {"{ defaultFrameTime = 0 }", 0},
        {"{ defaultFrameTime = '40.9' }", 40},
        {"{ defaultFrameTime = 'fast' }", 0},
    };
    for (const Case& c : cases) {
        KX::SmartPtr<SpriteExt> sprite(new SpriteExt());
        sprite->Setup(world.Run(std::string("return ") + c.description));
        EXPECT_EQ(sprite->GetDefaultAnimation().frameTime, c.frameTime) << c.description;
    }
    // A script's own false leaves the frame time too.
    KX::SmartPtr<SpriteExt> sprite(new SpriteExt());
    world.State()->GetGlobals()["sprite"] = sprite->GetTable();
    // 250 is neither the default nor zero, so finding it again proves that false changed nothing,
    // rather than resetting the frame time.
    world.Run("sprite.defaultFrameTime = 250 sprite.defaultFrameTime = false");
    EXPECT_EQ(sprite->GetDefaultAnimation().frameTime, 250);
}

// Mode 2 only sets alpha to 0 and leaves the visible flag and the children alone. Mode 1 restores
// alpha to 1 and shows the sprite unless its description said initialVisible = false. Modes 0 and
// 7 do the same and also drop the children, so an unlisted number acts as the reset.
TEST(SpriteExtSetup, VisibilityModesHideByAlphaShowUnlessSetHiddenAndOnlyTheResetDropsChildren) {
    LevelWorld world;
    struct Case {
        const char* description;
        // The argument for ApplyVisibilityMode; the fields after it are the state expected once
        // the call returns.
        int mode;
        float alpha;
        bool visible;
        bool keepsChildren;
    } const cases[] = {
        {"{}", 2, 0.0f, false, true},
        {"{ initialVisible = false }", 1, 1.0f, false, true},
        {"{}", 1, 1.0f, true, true},
        {"{ initialVisible = true }", 0, 1.0f, true, false},
        {"{ initialVisible = false }", 7, 1.0f, false, false},
    };
    for (const Case& c : cases) {
        KX::SmartPtr<SpriteExt> sprite(new SpriteExt());
        sprite->Setup(world.Run(std::string("return ") + c.description));
        // Hidden and half faded is a start that no case expects as a whole, so the mode has to
        // change something each time. It must follow Setup, which may set the visibility itself.
        sprite->SetVisible(false);
        sprite->SetAlpha(0.5f);
        KX::SmartPtr<KX::GameNode> first(new KX::GameNode());
        KX::SmartPtr<KX::GameNode> second(new KX::GameNode());
        sprite->AddChild(first.Get());
        // With two children, a reset that removed only the first would still leave GetFirstChild
        // non-null.
        sprite->AddChild(second.Get());

        sprite->ApplyVisibilityMode(c.mode);
        const std::string label = std::string(c.description) + " mode " + std::to_string(c.mode);
        EXPECT_FLOAT_EQ(sprite->GetColor().alpha, c.alpha) << label;
        EXPECT_EQ(sprite->IsVisible(), c.visible) << label;
        EXPECT_EQ(sprite->GetFirstChild() != nullptr, c.keepsChildren) << label;
        // Looks at the link from the child's side as well, which must be cut together with the
        // parent's list.
        EXPECT_EQ(first->GetParent() != nullptr, c.keepsChildren) << label;
    }
}

}  // namespace
