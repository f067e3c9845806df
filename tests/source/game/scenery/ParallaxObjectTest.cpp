// Parallax objects: the settings script under "script/parallax/" and what is
// built from it (the layers in order, the clip rectangle, the "init" call,
// the pre-roll), the settings names that reach outside the content, the tick
// that moves every layer and calls each wrapped layer's trigger once, and
// the script members.

#include "source/game/scenery/ParallaxObject.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/math/Fans_t.h"
#include "source/game/scenery/ParallaxLayer.h"
#include "tests/source/game/products/ProductTestSupport.h"

namespace {

// Two 400-wide layers, a sprite and an unknown class between them; the
// trigger counts calls per layer and checks what it is given.
const char* const kStreet = R"(
local function trigger(object, layer)
    wraps[layer.name] = (wraps[layer.name] or 0) + 1
    triggerArgumentsRight = object == street and layer == street:getLayer(layer.index)
end
return {
    width = 640, height = 200,
    layers = {
        { class = 'ParallaxLayer', name = 'far', index = 0, background = 'street', speedMultiplier = 0.5,
          x = -100, trigger = trigger },
        { class = 'Sprite', name = 'not a layer' },
        { class = 'ParallaxLayer', name = 'near', index = 1, background = 'street', x = -10, trigger = trigger },
        { class = 'NoSuchClass' },
    },
    init = function(object) initObject = object; initLayers = object:getLayer(1) ~= nil end,
}
)";

// Each test has Parallax build an object from a settings script and then inspects it from two
// sides, the C++ getters and Lua. The base state comes from SetUp: a picture 400 wide, which gives
// layers at default spacing a period of 400, the street.lua file, which must exist before an
// object is made from it, and an empty wraps table for the trigger to count in. Trigger and init
// leave their findings in Lua globals, and the tests read those back with world.Run.
class ParallaxObjectTest : public ProductTest::ProductFixture {
protected:
    void SetUp() override {
        Picture("street", 400, 50);
        world.Content().Write("script/parallax/street.lua", kStreet);
        world.Run("wraps = {}");
    }

    // The keys go last in the table, so an empty string leaves just a trailing comma, which Lua
    // accepts. The name matters: the trigger and the test scripts reach the object as the global
    // street. The result is null if no ParallaxObject was made.
    ParallaxObject* Parallax(const std::string& keys) {
        return dynamic_cast<ParallaxObject*>(
            Add("{ class = 'ParallaxObject', name = 'street', x = 30, y = 40, " + keys + " }"));
    }
    // A layer whose trigger has never run has no entry in wraps, so the "or 0" turns that nil into
    // a count of 0.
    int Wraps(const char* layer) {
        return static_cast<int>(world.Run(std::string("return wraps.") + layer + " or 0").ToNumber());
    }
    // The clip shape is dereferenced without a check, so a caller must first know that the object
    // has one.
    static KX::Rectf Clip(ParallaxObject* object) { return object->GetClipShape()->GetBounds(); }
};

TEST_F(ParallaxObjectTest, TheSettingsScriptBuildsTheLayersInOrderTheClipAndCallsInit) {
    ParallaxObject* street = Parallax("settingsFile = 'street.lua'");
    ASSERT_NE(street, nullptr);
    // The settings list four entries, but the Sprite and the unknown class are left out. Indexes
    // count the layers that remain, so near is layer 1 although it is the third entry.
    ASSERT_EQ(street->GetLayerCount(), 2);
    EXPECT_STREQ(street->GetLayer(0)->GetName().c_str(), "far");
    EXPECT_STREQ(street->GetLayer(1)->GetName().c_str(), "near");
    EXPECT_EQ(street->GetLayer(0)->GetParent(), street);
    EXPECT_EQ(street->GetLayer(1)->GetParent(), street);
    EXPECT_EQ(street->GetLayer(2), nullptr);
    EXPECT_EQ(street->GetLayer(-1), nullptr);
    ASSERT_TRUE(street->GetClipShape());
    const KX::Rectf clip = Clip(street);
    EXPECT_FLOAT_EQ(clip.x, 30.0f);
    EXPECT_FLOAT_EQ(clip.y, 40.0f);
    EXPECT_FLOAT_EQ(clip.width, 640.0f);
    EXPECT_FLOAT_EQ(clip.height, 200.0f);
    EXPECT_TRUE(world.Run("return initObject == street").ToBoolean());
    EXPECT_TRUE(world.Run("return initLayers").ToBoolean()) << "init runs after the layers exist";
    EXPECT_TRUE(street->GetSettings().IsTable());
    // The description gives no speed, so this is the default of 100 units a second. The distances
    // expected in the tick and start tests are worked out from it.
    EXPECT_FLOAT_EQ(street->GetSpeed(), 100.0f);
}

TEST_F(ParallaxObjectTest, ATickMovesEveryLayerAndCallsEachWrappedLayersTriggerOnce) {
    ParallaxObject* street = Parallax("settingsFile = 'street.lua'");
    ParallaxLayer* far = street->GetLayer(0);
    ParallaxLayer* near = street->GetLayer(1);
    // In 40 ms a speed of 100 covers 4 units: near goes from -10 to -6, while far, at half speed,
    // goes from -100 to -98. Neither reaches 0, so no trigger runs.
    street->Tick(40);
    EXPECT_FLOAT_EQ(far->GetX(), -98.0f);
    EXPECT_FLOAT_EQ(near->GetX(), -6.0f);
    EXPECT_EQ(Wraps("far") + Wraps("near"), 0);

    street->Tick(60);  // near: -6 + 6 reaches 0 and wraps
    EXPECT_FLOAT_EQ(near->GetX(), 0.0f);
    EXPECT_EQ(Wraps("near"), 1);
    EXPECT_EQ(Wraps("far"), 0);
    EXPECT_TRUE(world.Run("return triggerArgumentsRight").ToBoolean());

    // Far across several periods in one tick: one call.
    world.Run("street.speed = 4000");
    // Far stands at -95 and moves 4000 × 0.5 = 2000 units, five periods, yet its trigger runs
    // once. Near moves 4000 units from 0, ten periods, and adds one call to the one it had.
    street->Tick(1000);
    EXPECT_EQ(Wraps("far"), 1);
    EXPECT_EQ(Wraps("near"), 2);
    EXPECT_GT(far->GetX(), -400.0f);
    EXPECT_LE(far->GetX(), 0.0f);

    // A failing trigger stops neither the other layers nor their triggers.
    world.Run("street:getLayer(0).trigger = function() error('broken') end");
    // Far is ticked before near and wraps again, so its error is raised first. Near reaching 3
    // shows that the tick carried on after it.
    street->Tick(1000);
    EXPECT_EQ(Wraps("near"), 3);
    // A trigger that is not callable is skipped.
    world.Run("street:getLayer(1).trigger = 5");
    street->Tick(1000);
    EXPECT_EQ(Wraps("near"), 3);
}

TEST_F(ParallaxObjectTest, StartScrollsInWholeStepsOfOneHundredMillisecondsBeforeTheFirstFrame) {
    struct Case {
        const char* start;
        float nearX;
    };
    // near moves 10 units a step from -300.
    const Case cases[] = {{"250", -280.0f}, {"99", -300.0f}, {"'250'", -300.0f}, {"-500", -300.0f}, {"100.9", -290.0f}};
    // A step covers 100 × 0.1 = 10 units. 250 gives two full steps, -300 to -280, and the
    // remaining 50 ms are dropped; 100.9 gives one step and 99 none. The string '250' is not taken
    // as a number, and a negative start does not scroll backwards.
    for (const Case& c : cases) {
        world.Content().Write("script/parallax/start.lua",
                              std::string("return { start = ") + c.start +
                                  ", layers = { { class = 'ParallaxLayer', background = 'street', x = -300 } } }");
        ParallaxObject* object = Parallax("settingsFile = 'start.lua'");
        ASSERT_EQ(object->GetLayerCount(), 1) << c.start;
        EXPECT_FLOAT_EQ(object->GetLayer(0)->GetX(), c.nearX) << c.start;
    }
}

TEST_F(ParallaxObjectTest, SettingsThatAreMissingFailOrReachOutsideTheFolderBuildNothing) {
    // A settings script that would build a layer if it were ever run.
    const std::string outside =
        "ranOutside = true return { width = 5, layers = { { class = 'ParallaxLayer', background = 'street' } } }";
    world.Content().Write("script/secret.lua", outside);
    world.Content().Write("script/parallax/broken.lua", "return {");
    world.Content().Write("script/parallax/falsy.lua", "return false");
    // The doubled backslash leaves the escape \0 for Lua, so those names hold a real zero byte.
    // Read as a C string, such a name would end at street.lua, a file that exists; the whole name
    // has to be judged, and it is refused.
    const char* const keys[] = {
        "settingsFile = '../secret.lua'",
        "settingsFile = 'street.lua\\0../../secret.lua'",
        "settingsFile = 'street.lua\\0'",
        "settingsFile = 'missing.lua'",
        "settingsFile = 'broken.lua'",
        "settingsFile = 'falsy.lua'",
        "settingsFile = ''",
        "settingsFile = 12",
        "",
    };
    for (const char* k : keys) {
        ParallaxObject* object = Parallax(k);
        ASSERT_NE(object, nullptr) << k;
        EXPECT_EQ(object->GetLayerCount(), 0) << k;
        EXPECT_FALSE(object->GetClipShape()) << k;
        object->Tick(40);  // still an object that ticks
    }
    // These globals show that nothing was executed, which a layer count of 0 alone would not:
    // ranOutside would be set by secret.lua, and initObject by the init of street.lua.
    EXPECT_TRUE(world.Run("return ranOutside == nil").ToBoolean());
    EXPECT_TRUE(world.Run("return initObject == nil").ToBoolean());
}

TEST_F(ParallaxObjectTest, GetLayerFindsALayerByItsTruncatedIndexAndNilOutsideTheList) {
    ParallaxObject* street = Parallax("settingsFile = 'street.lua', speed = -40");
    EXPECT_FLOAT_EQ(street->GetSpeed(), -40.0f) << "the description sets the speed";
    struct Case {
        const char* index;
        const char* name;
    };
    // Truncation goes toward zero, so 1.9 finds layer 1 and -0.5 finds layer 0, while -1 is
    // outside. 0/0 is NaN and 1e300 fits no integer index; both give nil. A string that is no
    // number counts as 0 and finds far.
    const Case cases[] = {{"0", "far"},    {"1", "near"},    {"1.9", "near"},    {"-0.5", "far"}, {"2", nullptr},
                          {"-1", nullptr}, {"0/0", nullptr}, {"1e300", nullptr}, {"'x'", "far"}};
    for (const Case& c : cases) {
        const KX::LuaVar found =
            world.Run(std::string("local l = street:getLayer(") + c.index + ") return l and l.name");
        if (c.name) {
            EXPECT_STREQ(found.ToString().c_str(), c.name) << c.index;
        } else {
            EXPECT_FALSE(found.ToBoolean()) << c.index;
        }
    }
    world.Run("street.speed = -25");
    EXPECT_FLOAT_EQ(street->GetSpeed(), -25.0f);
    EXPECT_DOUBLE_EQ(world.Run("return street.speed").ToNumber(), -25.0);
}

}  // namespace
