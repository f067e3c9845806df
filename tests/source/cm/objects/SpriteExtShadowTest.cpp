/*
 * Checks the shadow that SpriteExt keeps as a separate sprite: which image it gets, how it follows
 * its owner and where it is drawn. SetShadowResource starts the lookup among the resources
 * declared in the SpriteWorld, and CalcSpriteShadow brings an existing shadow up to date after a
 * change. Settings such as blend mode and alpha come in through the sprite's Lua properties. One
 * test draws the level and reads pixels back, so it needs a display.
 */
#include <gtest/gtest.h>

#include <vector>

#include "source/cm/level/LevelLayer.h"
#include "tests/source/cm/objects/SpriteExtTestSupport.h"

namespace {

using SpriteExtTest::DrawnLevel;
using SpriteExtTest::SpriteWorld;

// For the look "nurse_walk" the lookup tries nurse_walk_shadow and then, with the last part of the
// name dropped, nurse_shadow. A resource name without the ending is treated alike, so "nurse_run"
// also reaches nurse_shadow, but a name that already ends in _shadow is taken as it stands. An
// answer from the script goes first: a missing image or an empty string means no shadow, and only
// nil falls back to the normal search.
TEST(SpriteExtShadow, TheShadowImageIsTheMostSpecificOneThatExists) {
    struct Case {
        const char* what;
        std::vector<const char*> resources;  // in the section "ward" unless "name@section"
        const char* shadowResource;
        const char* script;    // getShadowResource's answer, as Lua
        const char* expected;  // "name@section", or empty for no shadow
    } const cases[] = {
        {"own", {"nurse_walk_shadow", "nurse_shadow"}, "", nullptr, "nurse_walk_shadow@ward"},
        {"shorter", {"nurse_shadow"}, "", nullptr, "nurse_shadow@ward"},
        {"none", {}, "", nullptr, ""},
        {"named section", {"icon_shadow@hud"}, "icon_shadow:hud", nullptr, "icon_shadow@hud"},
        {"named, missing, not shortened", {"nurse_shadow"}, "nurse_walk_shadow", nullptr, ""},
        {"named plain, shortened", {"nurse_shadow"}, "nurse_run", nullptr, "nurse_shadow@ward"},
        {"script, missing", {"nurse_shadow"}, "", "'ghost_walk_shadow'", ""},
        {"script, empty", {"nurse_walk_shadow"}, "", "''", ""},
        {"script, no answer", {"nurse_walk_shadow"}, "", "nil", "nurse_walk_shadow@ward"},
    };
    for (const Case& c : cases) {
        SpriteWorld world;
        world.Declare("nurse_walk", "ward");
        for (const char* resource : c.resources) {
            const std::string r(resource);
            // "icon_shadow@hud" is declared as icon_shadow in the section "hud"; a name without
            // the sign goes to "ward".
            const size_t at = r.find('@');
            if (at == std::string::npos) {
                world.Declare(r, "ward");
            } else {
                world.Declare(r.substr(0, at), r.substr(at + 1));
            }
        }
        KX::SmartPtr<SpriteExt> sprite = world.Add(0.0f, 0.0f);
        sprite->SetDefaultSection("ward");
        if (c.script) {
            world.world.State()->GetGlobals()["s"] = sprite->GetTable();
            // The function is in place before the look and the resource are set, so whichever of
            // them starts the lookup finds it.
            world.world.Run(std::string("s.getShadowResource = function(self) return ") + c.script + " end");
        }
        sprite->SetBaseAnimation("nurse_walk");
        // The search builds on the current animation name, so a wrong look would make the result
        // below say nothing.
        ASSERT_EQ(sprite->GetAnimationFull(), "nurse_walk") << c.what;
        sprite->SetShadowResource(c.shadowResource);
        const KX::SmartPtr<SpriteExt>& shadow = sprite->GetShadow();
        if (std::string(c.expected).empty()) {
            EXPECT_FALSE(shadow) << c.what;
            continue;
        }
        ASSERT_TRUE(shadow) << c.what;
        EXPECT_EQ(shadow->GetBaseAnimation().Bytes() + "@" + shadow->GetDefaultSection().Bytes(), c.expected) << c.what;
        EXPECT_EQ(shadow->GetParent(), world.level->GetGameLayer()) << c.what;
    }
}

TEST(SpriteExtShadow, ALostImageDropsTheShadow) {
    SpriteWorld world;
    world.Declare("crate_shadow");
    KX::SmartPtr<SpriteExt> sprite = world.Add(0.0f, 0.0f);
    sprite->SetShadowResource("crate_shadow");
    // A reference of the test's own keeps the shadow alive after the sprite lets go of it, so its
    // obsolete flag can still be read.
    KX::SmartPtr<SpriteExt> shadow = sprite->GetShadow();
    ASSERT_TRUE(shadow);
    world.resources.clear();
    // The lookup runs again here and finds nothing, as the declared resources were just emptied.
    sprite->CalcSpriteShadow();
    EXPECT_FALSE(sprite->GetShadow());
    EXPECT_TRUE(shadow->IsObsolete());
}

// Blend mode and alpha are set before there is a shadow and must be applied when it is made. Later
// changes of position, scale and visibility arrive through the sprite's setters alone, while alpha
// and blend mode are checked after a call to CalcSpriteShadow.
TEST(SpriteExtShadow, TheShadowFollowsItsSpritesLookAndSortsBehindIt) {
    SpriteWorld world;
    world.Declare("crate_shadow");
    KX::SmartPtr<SpriteExt> sprite = world.Add(30.0f, 40.0f, world.Picture(20, 20));
    sprite->SetAnchorKind(KX::AnchorPoint::Bottom);
    sprite->SetScaleX(2.0f);
    world.world.State()->GetGlobals()["s"] = sprite->GetTable();
    world.world.Run("s.shadowBlendMode = 'multiply' s.shadowAlpha = 0.25");
    EXPECT_EQ(world.world.Run("return s.shadowBlendMode").AsString(), "multiply");
    sprite->SetShadowResource("crate_shadow");
    SpriteExt* shadow = sprite->GetShadow().Get();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->GetBlendMode(), 3);
    EXPECT_FLOAT_EQ(shadow->GetColor().alpha, 0.25f);
    EXPECT_FLOAT_EQ(shadow->GetScaleX(), 2.0f);
    EXPECT_EQ(shadow->GetAnchor().kind, KX::AnchorPoint::Bottom);
    EXPECT_EQ(shadow->GetNextSibling(), sprite.Get()) << "the shadow is drawn first";

    // Changes of the sprite reach the shadow.
    sprite->SetX(70.0f);
    sprite->SetY(90.0f);
    EXPECT_EQ(shadow->GetLocation(), KX::Pointf(70.0f, 90.0f));
    // Moving the sprite may change its place among its siblings, so the shadow must again come
    // directly before it.
    EXPECT_EQ(shadow->GetNextSibling(), sprite.Get());
    sprite->SetScaleX(2.0f);
    sprite->SetScaleY(0.5f);
    EXPECT_FLOAT_EQ(shadow->GetScaleY(), 0.5f);
    sprite->SetVisible(false);
    EXPECT_FALSE(shadow->IsVisible());
    sprite->SetVisible(true);
    world.world.Run("s.shadowVisible = false");
    EXPECT_FALSE(shadow->IsVisible());

    // A hidden sprite (alpha 0) hides its shadow too; a faded one keeps the
    // shadow's own alpha.
    sprite->SetAlpha(0.0f);
    sprite->CalcSpriteShadow();
    EXPECT_FLOAT_EQ(shadow->GetColor().alpha, 0.0f);
    sprite->SetAlpha(0.5f);
    // The setter hands its 0.5 straight to the shadow; the recalculation below then puts back the
    // 0.25 from shadowAlpha.
    EXPECT_FLOAT_EQ(shadow->GetColor().alpha, 0.5f);
    sprite->CalcSpriteShadow();
    EXPECT_FLOAT_EQ(shadow->GetColor().alpha, 0.25f);

    // Blend names, unknown ones blend.
    struct Mode {
        const char* lua;
        int mode;
    } const modes[] = {{"'blend'", 0}, {"'additive'", 1}, {"'screen'", 8}, {"'glow'", 0}, {"7", 0}};
    for (const Mode& m : modes) {
        world.world.Run(std::string("s.shadowBlendMode = ") + m.lua);
        // Recalculates after each change, since the new blend name is only checked on the shadow
        // once this has run. The number 7 is not taken as a mode and ends up as 0.
        sprite->CalcSpriteShadow();
        EXPECT_EQ(shadow->GetBlendMode(), m.mode) << m.lua;
    }

    // Obsolete goes along; coming back does not.
    sprite->SetObsolete(true);
    EXPECT_TRUE(shadow->IsObsolete());
    sprite->SetObsolete(false);
    EXPECT_TRUE(shadow->IsObsolete());
}

// The hero covers 60 to 89 on both axes and its shadow 60 to 119, so (100, 100) shows shadow on
// ground, (70, 70) hero over shadow and (10, 10) bare ground. Multiplying 0xFFFF00 by 0x808080
// leaves 0x808000, while plain blending shows the grey itself.
TEST(SpriteExtShadow, AMultiplyingShadowDarkensTheGroundUnderItsSprite) {
    SpriteWorld world;
    DrawnLevel drawn;
    if (!drawn.Open()) FAIL() << "no display";
    world.Declare("hero_shadow");
    KX::SmartPtr<SpriteExt> ground = world.Add(0.0f, 0.0f, drawn.Solid(0xFFFF00, 128, 128));
    // A very low floor keeps the ground behind both the hero and the shadow.
    ground->SetFloor(-1000.0f);
    KX::SmartPtr<SpriteExt> hero = world.Add(60.0f, 60.0f, drawn.Solid(0x00FF00, 30, 30));
    world.world.State()->GetGlobals()["s"] = hero->GetTable();
    world.world.Run("s.shadowBlendMode = 'multiply'");
    hero->SetShadowResource("hero_shadow");
    ASSERT_TRUE(hero->GetShadow());
    // The shadow's image is swapped for a solid one larger than the hero, so that part of it
    // sticks out and can be sampled.
    hero->GetShadow()->SetImage(drawn.Solid(0x808080, 60, 60));
    hero->CalcSpriteShadow();  // the floor now counts the shadow's height

    drawn.Draw(world.level);
    EXPECT_PRED2(DrawnLevel::Near, drawn.Pixel(100, 100), 0x808000u) << "yellow times grey";
    EXPECT_EQ(drawn.Pixel(70, 70), 0x00FF00u) << "the sprite stands over its shadow";
    EXPECT_EQ(drawn.Pixel(10, 10), 0xFFFF00u);

    world.world.Run("s.shadowBlendMode = 'blend'");
    hero->CalcSpriteShadow();
    drawn.Draw(world.level);
    EXPECT_PRED2(DrawnLevel::Near, drawn.Pixel(100, 100), 0x808080u);
    EXPECT_EQ(drawn.Pixel(70, 70), 0x00FF00u);
}

// With an offset of 4 and a shadow 10 high the floor is 4 - 10 = -6. The x position centres 20
// under 40: 100 + 20 - 10 = 110. The y position puts the shadow's middle on the sprite's lower
// edge and adds the floor: 50 + 30 - 5 - 6 = 69.
TEST(SpriteExtShadow, RepositioningCentresTheShadowUnderTheSprite) {
    SpriteWorld world;
    world.Declare("crate_shadow");
    KX::SmartPtr<SpriteExt> sprite = world.Add(100.0f, 50.0f, world.Picture(40, 30));
    sprite->SetShadowResource("crate_shadow");
    SpriteExt* shadow = sprite->GetShadow().Get();
    ASSERT_NE(shadow, nullptr);
    // Gives the shadow a known size of 20 by 10, which the expected floor and location depend on.
    shadow->SetImage(world.Picture(20, 10));
    world.world.State()->GetGlobals()["s"] = sprite->GetTable();
    world.world.Run("s.shadowFloorOffset = 4 s:repositionShadow()");
    EXPECT_FLOAT_EQ(shadow->GetFloor(), 4.0f - 10.0f);
    EXPECT_EQ(shadow->GetLocation(), KX::Pointf(100.0f + 20.0f - 10.0f, (50.0f + 30.0f - 5.0f) + (4.0f - 10.0f)));
}

}  // namespace
