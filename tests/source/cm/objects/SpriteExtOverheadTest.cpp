/*
 * Follows an overhead through its life above a sprite: popping in, replacing another, being placed
 * and being removed. The timed tests move the world's clock forward to chosen milliseconds and
 * read scale, alpha and flags there, so the order of the AdvanceTo calls matters. The others read
 * positions and names straight after a setter or a script has run. Each test builds its own
 * OverheadWorld, so no clock or overhead carries over.
 */
#include <gtest/gtest.h>

#include "engine/graphics/RenderState.h"
#include "source/cm/level/LevelLayer.h"
#include "tests/source/cm/objects/SpriteExtTestSupport.h"

namespace {

using SpriteExtTest::SpriteWorld;

// A SpriteWorld with one sprite of 40 by 60 at (200, 300). The placement tests do their sums with
// these numbers.
struct OverheadWorld : SpriteWorld {
    OverheadWorld() { sprite = Add(200.0f, 300.0f, Picture(40, 60)); }
    // Returns an overhead of 16 by 16 without a parent; SetOverhead is what links it into the
    // level.
    KX::SmartPtr<SpriteExt> Overhead(const char* name) {
        KX::SmartPtr<SpriteExt> node(new SpriteExt(0.0f, 0.0f, Picture(16, 16)));
        node->SetName(name);
        return node;
    }
    KX::SmartPtr<SpriteExt> sprite;
};

// The new overhead waits at scale 0 while the old one pops out. At 270 ms nothing of it shows, at
// 330 ms it is growing, by 450 ms the old one is hidden and obsolete, and by 720 ms the new one
// has its full size.
TEST(SpriteExtOverhead, ReplacingWithPopModeOnePopsTheNewOneIn280MsLater) {
    OverheadWorld world;
    KX::SmartPtr<SpriteExt> first = world.Overhead("first");
    // Mode 0 shows the first overhead at full size at once, so the replacement below starts from
    // one that is visible. With no parent given it lands in the level's system layer.
    world.sprite->SetOverhead(first, nullptr, KX::utf8string(), 0);
    EXPECT_FLOAT_EQ(first->GetScaleX(), 1.0f);
    EXPECT_EQ(first->GetParent(), world.level->GetSystemLayer());

    KX::SmartPtr<SpriteExt> second = world.Overhead("second");
    world.sprite->SetOverhead(second, nullptr, KX::utf8string(), 1);
    EXPECT_EQ(world.sprite->GetOverhead(), second);
    EXPECT_FLOAT_EQ(second->GetScaleX(), 0.0f);
    // The flag is off for the length of the pop and is expected back once the scale has settled at
    // 1.
    EXPECT_FALSE(second->HasFlag(KX::roundPos));

    world.AdvanceTo(270);
    EXPECT_FLOAT_EQ(second->GetScaleX(), 0.0f) << "still waiting for the old one";
    EXPECT_FALSE(first->IsObsolete()) << "the old one is still popping out";
    world.AdvanceTo(330);
    EXPECT_GT(second->GetScaleX(), 0.0f);
    EXPECT_GT(second->GetScaleX(), second->GetScaleY()) << "squashed on its way up";
    world.AdvanceTo(450);
    EXPECT_TRUE(first->IsObsolete());
    EXPECT_FALSE(first->IsVisible());
    world.AdvanceTo(720);
    EXPECT_FLOAT_EQ(second->GetScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(second->GetScaleY(), 1.0f);
    EXPECT_TRUE(second->HasFlag(KX::roundPos));
    EXPECT_FALSE(second->IsObsolete());
}

// Mode 2 depends on whether there is already an overhead. The first one pops in; a later one takes
// its place in the same step, at full size and with the old one gone.
TEST(SpriteExtOverhead, PopModeTwoPopsOnlyAFirstOverhead) {
    OverheadWorld world;
    KX::SmartPtr<SpriteExt> first = world.Overhead("first");
    world.sprite->SetOverhead(first, nullptr, KX::utf8string(), 2);
    world.AdvanceTo(20);
    EXPECT_GT(first->GetScaleX(), 0.0f) << "a first overhead pops in at once";
    // The first pop must be over before the replacement, so that the second overhead meets one
    // that is fully shown.
    world.AdvanceTo(500);
    EXPECT_FLOAT_EQ(first->GetScaleX(), 1.0f);

    KX::SmartPtr<SpriteExt> second = world.Overhead("second");
    world.sprite->SetOverhead(second, nullptr, KX::utf8string(), 2);
    EXPECT_TRUE(first->IsObsolete());
    EXPECT_FALSE(first->IsVisible());
    EXPECT_FLOAT_EQ(second->GetScaleX(), 1.0f);
    world.AdvanceTo(560);
    EXPECT_FLOAT_EQ(second->GetScaleX(), 1.0f) << "shown without a pop";

    // Removing an overhead that does not show only marks it.
    second->SetUniformScale(0.0f);
    world.sprite->RemoveOverhead(false);
    EXPECT_TRUE(second->IsObsolete());
    // Differs from the shown first overhead above, which was hidden as well as marked when it was
    // replaced.
    EXPECT_TRUE(second->IsVisible());
    EXPECT_FALSE(world.sprite->GetOverhead());
}

// A colon splits the name into animation and section, so "icon:hud" gives "icon" in "hud", while a
// plain "icon" falls back to "gamescene". An empty name makes no overhead.
TEST(SpriteExtOverhead, AnimatedOverheadsTakeTheirSectionFromTheName) {
    struct Case {
        const char* name;
        const char* section;
        const char* base;
    } const cases[] = {{"icon", "gamescene", "icon"}, {"icon:hud", "hud", "icon"}};
    for (const Case& c : cases) {
        OverheadWorld world;
        world.sprite->SetOverheadAnimation(c.name, nullptr, KX::utf8string(), 0);
        const KX::SmartPtr<SpriteExt>& overhead = world.sprite->GetOverhead();
        ASSERT_TRUE(overhead) << c.name;
        EXPECT_EQ(overhead->GetDefaultSection(), c.section);
        EXPECT_EQ(overhead->GetBaseAnimation(), c.base);
        EXPECT_EQ(overhead->GetAnchor().kind, KX::AnchorPoint::Bottom);
    }
    OverheadWorld world;
    world.sprite->SetOverheadAnimation("", nullptr, KX::utf8string(), 0);
    EXPECT_FALSE(world.sprite->GetOverhead());
}

// The default height is the sprite's top edge less a gap of 5: 300 - 60 - 5 = 235. A position set
// by script replaces the 60 and also shifts x, giving (200 + 50 + 3, 300 - 90 - 5) = (253, 205).
TEST(SpriteExtOverhead, TheOverheadSitsOnTheSpritesTopUnlessItsHeightIsSet) {
    OverheadWorld world;
    world.sprite->SetAnchorKind(KX::AnchorPoint::Bottom);  // anchor (20, 60)
    KX::SmartPtr<SpriteExt> overhead = world.Overhead("icon");
    world.sprite->SetOverhead(overhead, nullptr, KX::utf8string(), 0);
    EXPECT_EQ(overhead->GetLocation(), KX::Pointf(200.0f, 300.0f - 60.0f - 5.0f));
    // Moving the sprite alone must carry the overhead along, without a call to
    // UpdateOverheadPosition.
    world.sprite->SetX(250.0f);
    EXPECT_EQ(overhead->GetLocation(), KX::Pointf(250.0f, 235.0f));

    world.world.State()->GetGlobals()["s"] = world.sprite->GetTable();
    world.world.Run("s.overheadPosition = { x = 3, y = -90 }");
    world.sprite->UpdateOverheadPosition();
    EXPECT_EQ(overhead->GetLocation(), KX::Pointf(253.0f, 300.0f - 90.0f - 5.0f));

    // Below the sprite itself it stands in the sprite's own coordinates.
    KX::SmartPtr<SpriteExt> own = world.Overhead("own");
    // With the sprite itself as parent its location drops out of the sum, leaving x = 3 and y =
    // -90 - 5.
    world.sprite->SetOverhead(own, world.sprite.Get(), KX::utf8string(), 0);
    EXPECT_EQ(own->GetLocation(), KX::Pointf(3.0f, -95.0f));
}

// An overhead 50 high lifts the arrow by 30, but only while it is visible. The position set by
// script is counted from the anchor: (20, 60) plus (1, 2) gives (21, 62).
TEST(SpriteExtOverhead, HintArrowsRiseAboveTallOverheads) {
    OverheadWorld world;
    EXPECT_EQ(world.sprite->GetHintArrowPosition(), KX::Pointf(0.0f, 0.0f));
    KX::SmartPtr<SpriteExt> tall(new SpriteExt(0.0f, 0.0f, world.Picture(10, 50)));
    world.sprite->SetOverhead(tall, nullptr, KX::utf8string(), 0);
    EXPECT_EQ(world.sprite->GetHintArrowPosition(), KX::Pointf(0.0f, -30.0f));
    tall->SetVisible(false);
    EXPECT_EQ(world.sprite->GetHintArrowPosition(), KX::Pointf(0.0f, 0.0f));
    world.sprite->SetAnchorKind(KX::AnchorPoint::Bottom);
    world.world.State()->GetGlobals()["s"] = world.sprite->GetTable();
    world.world.Run("s.hintArrowPosition = { x = 1, y = 2 }");
    EXPECT_EQ(world.sprite->GetHintArrowPosition(), KX::Pointf(21.0f, 62.0f));
}

// The samples fit cycles that start at 0, 250 and 500 ms, each transparent after 100 ms and opaque
// again after 150 ms. At 30 ms the eased value is 0.27 - 0.054 = 0.216, so alpha is 0.784.
TEST(SpriteExtOverhead, TheDefaultBlinkRunsThreeEasedCyclesAndEndsOpaque) {
    OverheadWorld world;
    // The blink has to start at time 0 for the sample times to count from its beginning.
    world.now = 0;
    world.sprite->BlinkDefault();
    struct Sample {
        int ms;
        float alpha;
    } const samples[] = {
        {30, 1.0f - (3 * 0.09f - 2 * 0.027f)},  // eased: 3l^2 - 2l^3 at l = 0.3
        {100, 0.0f},
        {150, 1.0f},
        {350, 0.0f},
        {600, 0.0f},
        {650, 1.0f},
        {800, 1.0f},  // a fourth cycle would be fading by now
    };
    for (const Sample& s : samples) {
        world.AdvanceTo(s.ms);
        EXPECT_NEAR(world.sprite->GetColor().alpha, s.alpha, 0.01f) << s.ms << " ms";
    }
}

}  // namespace
