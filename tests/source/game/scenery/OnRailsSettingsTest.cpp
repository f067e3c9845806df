// The description readers of the rails scenery: dotted keys that descend
// into nested tables or fall back to the description itself, '|'
// alternatives, strict types with the default for anything else, and the
// animations built from a section's keys.

#include "source/game/scenery/OnRailsSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "source/cm/objects/Animation.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

class OnRailsSettingsTest : public ::testing::Test {
protected:
    KX::LuaVar Table(const std::string& text) { return world.Run("return " + text); }

    LevelTest::LevelWorld world;
};

TEST_F(OnRailsSettingsTest, DottedKeysDescendIntoTrueValuesAndOtherwiseReadTheTableTheyAreIn) {
    struct Case {
        const char* description;
        const char* key;
        float expected;
    };
    const Case cases[] = {
        {"{ objectBackstagePosition = { x = 12.5, y = -3 } }", "objectBackstagePosition.x", 12.5f},
        {"{ objectBackstagePosition = { x = 12.5, y = -3 } }", "objectBackstagePosition.y", -3.0f},
        // Without the table, the description's own "x".
        {"{ x = 40, y = 7 }", "objectBackstagePosition.x", 40.0f},
        {"{ objectBackstagePosition = false, x = 41 }", "objectBackstagePosition.x", 41.0f},
        // A true value that is no table has no fields: the default.
        {"{ objectBackstagePosition = 5, x = 41 }", "objectBackstagePosition.x", -1.0f},
        {"{ objectBackstagePosition = { y = 2 }, x = 41 }", "objectBackstagePosition.x", -1.0f},
        {"{ a = { b = { c = 9 } } }", "a.b.c", 9.0f},
        {"{ a = { c = 8 } }", "a.b.c", 8.0f},
        // '|' alternatives on the last piece, the whole key first.
        {"{ speed = 3 }", "walkSpeed|speed", 3.0f},
        {"{ speed = 3, walkSpeed = 4 }", "walkSpeed|speed", 4.0f},
        {"{ pos = { speed = 6 } }", "pos.walkSpeed|speed", 6.0f},
        {"{}", "x", -1.0f},
    };
    for (const Case& c : cases) {
        float value = 99.0f;
        ReadSettingFloat(Table(c.description), c.key, value, -1.0f);
        EXPECT_FLOAT_EQ(value, c.expected) << c.description << " " << c.key;
    }
}

TEST_F(OnRailsSettingsTest, EachReaderTakesOnlyItsOwnTypeAndStoresTheDefaultOtherwise) {
    const KX::LuaVar d = Table(
        "{ n = 2.9, neg = -2.9, big = 1e12, huge = -1e300, text = 'Fly', numberText = '5', flag = true, off = false, "
        "t = { } }");
    struct IntCase {
        const char* key;
        int32_t expected;
    };
    for (const IntCase& c : {IntCase{"n", 2}, IntCase{"neg", -2}, IntCase{"big", 2147483647}, IntCase{"numberText", 77},
                             IntCase{"flag", 77}, IntCase{"missing", 77}}) {
        int32_t value = 0;
        ReadSettingInt(d, c.key, value, 77);
        EXPECT_EQ(value, c.expected) << c.key;
    }
    float f = 0.0f;
    ReadSettingFloat(d, "text", f, 1.5f);
    EXPECT_FLOAT_EQ(f, 1.5f);
    ReadSettingFloat(d, "n", f, 1.5f);
    EXPECT_FLOAT_EQ(f, 2.9f);
    ReadSettingFloat(d, "huge", f, 1.5f);
    EXPECT_TRUE(std::isinf(f) && f < 0.0f);

    KX::utf8string text("keep");
    ReadSettingString(d, "text", text, KX::utf8string("dflt"));
    EXPECT_STREQ(text.c_str(), "Fly");
    // A number is not a text, even though scripts could read it as one.
    ReadSettingString(d, "n", text, KX::utf8string("dflt"));
    EXPECT_STREQ(text.c_str(), "dflt");

    bool flag = true;
    ReadSettingBool(d, "off", flag, true);
    EXPECT_FALSE(flag);
    // Lua truth is not enough: only a boolean counts.
    ReadSettingBool(d, "t", flag, false);
    EXPECT_FALSE(flag);
    ReadSettingBool(d, "n", flag, true);
    EXPECT_TRUE(flag);
}

TEST_F(OnRailsSettingsTest, AnAnimationRecordReadsItsSectionAndBuildsAHeldAnimation) {
    const KX::LuaVar d = Table(
        "{ flyAnimationName = 'bird_fly', flyAnimationRange = { x = 2, y = 5 }, flyAnimationCycles = 0, "
        "flyAnimationFrameTime = 80.7, flyAnimationPlayback = 'Reversed ping pong', "
        "idleAnimationPlayback = 'ping pong', idleAnimationCycles = 0 }");
    OnRailsAnimationSettings fly;
    fly.Read(d, "fly", KX::utf8string("sprite_default"), -1);
    EXPECT_STREQ(fly.name.c_str(), "bird_fly");
    EXPECT_EQ(fly.rangeX, 2);
    EXPECT_EQ(fly.rangeY, 5);
    EXPECT_EQ(fly.cycles, -1) << "0 cycles run endlessly";
    const auto animation = MakeOnRailsAnimation(d, fly, "fly");
    EXPECT_STREQ(animation->animation.c_str(), "bird_fly");
    EXPECT_EQ(animation->startFrame, 2);
    EXPECT_EQ(animation->endFrame, 5);
    EXPECT_EQ(animation->frameTime, 80);
    EXPECT_EQ(animation->whenFinished, Animation::kStay);
    EXPECT_EQ(animation->playbackType, Animation::kReversedPingPong);
    EXPECT_FALSE(animation->flipped);
    EXPECT_EQ(animation->playDuringStory, Animation::kStoryUnset);

    // Unknown playback text (case counts) plays forwards; missing keys take the defaults.
    OnRailsAnimationSettings idle;
    idle.Read(d, "idle", KX::utf8string("sprite_default"), -1);
    const auto idleAnimation = MakeOnRailsAnimation(d, idle, "idle");
    EXPECT_EQ(idleAnimation->playbackType, Animation::kPlayDefault);
    EXPECT_STREQ(idleAnimation->animation.c_str(), "sprite_default");
    EXPECT_EQ(idleAnimation->cycles, -1);
    EXPECT_EQ(idleAnimation->frameTime, -1);
    EXPECT_TRUE(idleAnimation->frozenFrames.empty());

    // A start record keeps 0 cycles when asked to.
    OnRailsAnimationSettings start;
    const KX::LuaVar startDescription = Table("{ startAnimationCycles = 0 }");
    start.Read(startDescription, "start", KX::utf8string(), 1, false);
    EXPECT_EQ(start.cycles, 0);
}

TEST_F(OnRailsSettingsTest, FrozenFramesOfTheSectionReachTheAnimation) {
    const KX::LuaVar d = Table("{ walkAnimationFrozenFrames = { { x = 3, y = 4 } } }");
    OnRailsAnimationSettings walk;
    walk.Read(d, "walk", KX::utf8string(), -1);
    const auto animation = MakeOnRailsAnimation(d, walk, "walk");
    const auto plain = MakeOnRailsAnimation(Table("{}"), walk, "walk");
    ASSERT_EQ(animation->frozenFrames.count(3), 1u);
    EXPECT_EQ(animation->frozenFrames.at(3).holdSteps, 4);
    EXPECT_TRUE(plain->frozenFrames.empty());
}

}  // namespace
