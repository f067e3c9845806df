/*
 * Checks the depth order of sprites in the game layer and the positions, shadows, hit tests and
 * floaters that build on the same coordinates. A sprite's world floor is its world y plus its
 * picture's height plus its own floor value, and children are kept in ascending world floor, so
 * that a larger one is drawn later and in front. The tests change positions, floors, anchors or
 * images through the sprite's setters and then walk the layer's children to see where it landed.
 * Two tests also draw the level and read pixels back, for which they need a display.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "source/cm/level/LevelLayer.h"
#include "tests/source/cm/objects/SpriteExtTestSupport.h"

namespace {

using SpriteExtTest::DrawnLevel;
using SpriteExtTest::SpriteWorld;

// The live sprites of the game layer in drawing order, by name.
std::string Order(KX::GameNode* layer) {
    // With names of one letter the result reads like "ABC", first drawn first. Nodes without a
    // name add nothing, so they don't show up in the order.
    std::string names;
    for (KX::GameNode::ChildIterator it(layer); it; ++it) {
        // An obsolete sprite can still be among the children, so it has to be filtered out here.
        if (!it->IsObsolete()) names += it->GetName().Bytes();
    }
    return names;
}

// Empty when the live children stand in ascending world floor; otherwise
// the first pair out of order.
std::string FirstDisorder(KX::GameNode* layer) {
    // Lower than any floor used in these tests, so the first live child always passes.
    float previous = -1e30f;
    for (KX::GameNode::ChildIterator it(layer); it; ++it) {
        if (it->IsObsolete()) continue;
        auto* sprite = dynamic_cast<SpriteExt*>(*it);
        // A child that isn't a SpriteExt counts as standing at 0. Shadows are sprites in the same
        // layer and are checked with their own floors.
        const float floor = sprite ? sprite->GetWorldFloor() : 0.0f;
        // Only a smaller floor is an error; equal neighbours may stand in either order.
        if (floor < previous) return std::to_string(previous) + " before " + std::to_string(floor);
        previous = floor;
    }
    return std::string();
}

// Hands the same sprite back, so that a sprite can be added and named in one expression.
KX::SmartPtr<SpriteExt> Named(KX::SmartPtr<SpriteExt> sprite, const char* name) {
    sprite->SetName(name);
    return sprite;
}

// The sprites have no picture, so the world floor is simply y plus floor: 10 + 15 = 25 for the
// first case. A tie puts the moved sprite before its equal, which means behind it when drawn.
TEST(SpriteExtDepth, ARaisedFloorSortsBetweenItsNeighboursAndATieGoesBehind) {
    struct Case {
        float floor;  // of the sprite at world floor 10
        const char* order;
    } const cases[] = {
        {15.0f, "BAC"},  // world floor 25: between 20 and 30
        {10.0f, "ABC"},  // exactly 20: before the 20
        {20.0f, "BAC"},  // exactly 30: before the 30
        {30.0f, "BCA"},  // past every sibling: last
    };
    for (const Case& c : cases) {
        SpriteWorld world;
        KX::GameNode* layer = world.level->GetGameLayer();
        KX::SmartPtr<SpriteExt> a = Named(world.Add(0.0f, 10.0f), "A");
        Named(world.Add(0.0f, 20.0f), "B");
        Named(world.Add(0.0f, 30.0f), "C");
        // Fixes the starting order, so that a wrong order after SetFloor can only come from the
        // move.
        ASSERT_EQ(Order(layer), "ABC");
        a->SetFloor(c.floor);
        EXPECT_EQ(Order(layer), c.order) << "floor " << c.floor;
    }
}

// Works step by step on one layer, and every expected order depends on the moves before it.
TEST(SpriteExtDepth, MovesFollowTheRulesOfTheIncrementalSort) {
    SpriteWorld world;
    KX::GameNode* layer = world.level->GetGameLayer();
    KX::SmartPtr<SpriteExt> a = Named(world.Add(0.0f, 10.0f), "A");
    KX::SmartPtr<SpriteExt> b = Named(world.Add(0.0f, 20.0f), "B");
    KX::SmartPtr<SpriteExt> c = Named(world.Add(0.0f, 30.0f), "C");
    KX::SmartPtr<SpriteExt> d = Named(world.Add(0.0f, 40.0f), "D");

    // Added out of order, a sprite still lands by its world floor.
    Named(world.Add(0.0f, 25.0f), "E");
    EXPECT_EQ(Order(layer), "ABECD");

    // A fixed floor keeps its depth when the sprite moves down by 40.
    d->SetFixedFloor(true);
    // y falls from 40 to 0 and the floor rises from 0 to 40 to make up for it, so the sum and the
    // place in the order stay the same.
    d->SetY(0.0f);
    EXPECT_FLOAT_EQ(d->GetFloor(), 40.0f);
    EXPECT_FLOAT_EQ(d->GetWorldFloor(), 40.0f);
    EXPECT_EQ(Order(layer), "ABECD");

    // An obsolete sprite never moves, and moving sprites pass over it.
    b->SetObsolete(true);
    b->SetY(100.0f);
    // Looks at the raw sibling links, because Order leaves obsolete sprites out. B is still
    // second, although its new y of 100 would put it last.
    EXPECT_EQ(layer->GetFirstChild()->GetNextSibling(), b.Get());
    // A goes from 10 to 27, past the obsolete B and past E at 25, and stops before C at 30.
    a->SetY(27.0f);
    EXPECT_EQ(Order(layer), "EACD");
    EXPECT_EQ(FirstDisorder(layer), "");

    // The very front, in any parent: floor 2000 with a forced re-sort, also
    // for a sprite that stands first.
    KX::SmartPtr<SpriteExt> holder(new SpriteExt());
    KX::SmartPtr<SpriteExt> x(new SpriteExt(0.0f, 5.0f));
    KX::SmartPtr<SpriteExt> y(new SpriteExt(0.0f, 9.0f));
    holder->AddChild(x.Get());
    holder->AddChild(y.Get());
    x->SetFloor(2000.0f);
    EXPECT_EQ(holder->GetFirstChild(), x.Get()) << "outside the game layer a new floor does not sort";
    // The floor is the same as before, but the direct call sorts in any parent: x now has 5 + 2000
    // = 2005 against y's 9 and moves behind it in the list.
    x->ResortByFloor(2000.0f, false);
    EXPECT_EQ(holder->GetFirstChild(), y.Get());
}

// Applies 600 random changes to some 50 sprites and checks the whole layer after each one, so a
// failure names the step that caused it.
TEST(SpriteExtDepth, ASeededRunKeepsTheLayerSortedAndEveryShadowAtItsSprite) {
    SpriteWorld world;
    world.Declare("body_shadow");
    KX::GameNode* layer = world.level->GetGameLayer();
    // The fixed seed lets a test run repeat the same steps, so a reported step number can be
    // reached again in a debugger.
    std::mt19937 random(2031);
    auto pick = [&](int n) { return int(random() % uint32_t(n)); };
    // The heights differ because the height is part of the world floor: a new image alone can
    // force a sprite to another place.
    std::vector<std::shared_ptr<KX::Image>> pictures;
    for (int h : {10, 24, 40, 64}) pictures.push_back(world.Picture(20, h));

    std::vector<KX::SmartPtr<SpriteExt>> live;
    auto add = [&]() {
        KX::SmartPtr<SpriteExt> sprite =
            world.Add(float(pick(600)), float(pick(400)), pictures[size_t(pick(int(pictures.size())))]);
        sprite->SetShadowResource("body_shadow");
        // About one sprite in five gets a fixed floor, so both kinds of moving are mixed in the
        // same layer.
        sprite->SetFixedFloor(pick(5) == 0);
        live.push_back(sprite);
    };
    for (int i = 0; i < 50; ++i) add();

    const char* const steps[] = {"y", "floor", "anchor", "image", "add", "obsolete"};
    for (int step = 0; step < 600; ++step) {
        const int kind = pick(6);
        // Refers to the sprite itself and not to its slot in the vector, so it stays valid when
        // add() makes the vector grow.
        SpriteExt& sprite = *live[size_t(pick(int(live.size())))];
        switch (kind) {
            case 0: sprite.SetY(float(pick(400))); break;
            case 1: sprite.SetFloor(float(pick(80) - 40)); break;
            case 2: sprite.SetAnchorKind(pick(9)); break;
            case 3: sprite.SetImage(pictures[size_t(pick(int(pictures.size())))]); break;
            case 4: add(); break;
            default:
                // Keeps at least 10 sprites alive, so there is always one to pick and enough
                // neighbours to sort against.
                if (live.size() > 10) {
                    sprite.SetObsolete(true);
                    for (auto it = live.begin(); it != live.end(); ++it) {
                        if (it->Get() == &sprite) {
                            live.erase(it);
                            // Erasing makes the iterator invalid and may release the sprite, so
                            // the loop has to end here and `sprite` isn't used again.
                            break;
                        }
                    }
                }
        }
        ASSERT_EQ(FirstDisorder(layer), "") << "after step " << step << " (" << steps[kind] << ")";
        // Only live sprites are checked. Each must still have a live shadow in the game layer, at
        // its own world position and with the same kind of anchor, whatever the step changed.
        for (const KX::SmartPtr<SpriteExt>& s : live) {
            const KX::SmartPtr<SpriteExt>& shadow = s->GetShadow();
            ASSERT_TRUE(shadow);
            ASSERT_FALSE(shadow->IsObsolete());
            ASSERT_EQ(shadow->GetParent(), layer);
            ASSERT_FLOAT_EQ(shadow->GetX(), s->GetWorldX()) << "after step " << step << " (" << steps[kind] << ")";
            ASSERT_FLOAT_EQ(shadow->GetY(), s->GetWorldY()) << "after step " << step << " (" << steps[kind] << ")";
            ASSERT_EQ(shadow->GetAnchor().kind, s->GetAnchor().kind);
        }
    }
}

TEST(SpriteExtDepth, OverlappingSpritesSwapDrawingOrderWithTheirFloors) {
    SpriteWorld world;
    DrawnLevel drawn;
    // FAIL leaves the test at once, so nothing below runs without a display.
    if (!drawn.Open()) FAIL() << "no display";
    // Red covers 20 to 60 and blue 40 to 80 on both axes. The pixel at 50 lies in both and shows
    // which is in front; 25 lies only in red and 75 only in blue.
    KX::SmartPtr<SpriteExt> red = world.Add(20.0f, 20.0f, drawn.Solid(0xFF0000, 40, 40));
    KX::SmartPtr<SpriteExt> blue = world.Add(40.0f, 40.0f, drawn.Solid(0x0000FF, 40, 40));
    drawn.Draw(world.level);
    EXPECT_EQ(drawn.Pixel(50, 50), 0x0000FFu) << "the lower sprite stands in front";
    EXPECT_EQ(drawn.Pixel(25, 25), 0xFF0000u);

    red->SetFloor(30.0f);  // world floor 90, past the blue one's 80
    drawn.Draw(world.level);
    EXPECT_EQ(drawn.Pixel(50, 50), 0xFF0000u);
    EXPECT_EQ(drawn.Pixel(75, 75), 0x0000FFu);

    // Back to a world floor of 20 + 40 = 60, below blue's 80, so blue covers the overlap again.
    red->SetFloor(0.0f);
    drawn.Draw(world.level);
    EXPECT_EQ(drawn.Pixel(50, 50), 0x0000FFu);
}

TEST(SpriteExtDepth, LayerImagesAreDrawnOverTheBodyCentredOnItsBottomEdge) {
    SpriteWorld world;
    DrawnLevel drawn;
    if (!drawn.Open()) FAIL() << "no display";
    KX::SmartPtr<SpriteExt> body = world.Add(10.0f, 10.0f, drawn.Solid(0x00FF00, 60, 40));
    body->GetLayerImages().PushBack(drawn.Solid(0xFFFF00, 20, 10));
    drawn.Draw(world.level);
    // The layer: x 10 + 20 .. 10 + 40, y 10 + 30 .. 10 + 40.
    EXPECT_EQ(drawn.Pixel(35, 45), 0xFFFF00u);
    // This pixel is left of the layer image and the next one above it, so both must still show the
    // body.
    EXPECT_EQ(drawn.Pixel(25, 45), 0x00FF00u);
    EXPECT_EQ(drawn.Pixel(35, 35), 0x00FF00u);
    // The body is back in its place and frame afterwards.
    EXPECT_EQ(body->GetLocation(), KX::Pointf(10.0f, 10.0f));
    EXPECT_FLOAT_EQ(body->GetWidth(), 60.0f);
}

TEST(SpriteExtDepth, WorldPositionsAddUpThroughSpriteParentsBelowTheGameLayer) {
    SpriteWorld world;
    KX::SmartPtr<SpriteExt> parent = world.Add(100.0f, 200.0f);
    KX::SmartPtr<SpriteExt> child(new SpriteExt(5.0f, 7.0f));
    parent->AddChild(child.Get());
    EXPECT_FLOAT_EQ(child->GetWorldX(), 105.0f);
    EXPECT_FLOAT_EQ(child->GetWorldY(), 207.0f);
    // The game layer itself stands at no offset of its own.
    world.level->GetGameLayer()->SetX(1000.0f);
    EXPECT_FLOAT_EQ(parent->GetWorldX(), 100.0f);

    // The node follows its world position.
    child->SetX(9.0f);
    child->SetY(11.0f);
    // The child's own coordinates stay relative to its parent: 9, not 109.
    EXPECT_FLOAT_EQ(child->GetX(), 9.0f);
    EXPECT_FLOAT_EQ(child->GetY(), 11.0f);
}

// The picture is 32 x 16 at 100, 100. Its left and top edges belong to it, its right and bottom
// edges don't: 131.9 is inside, 132 is outside.
TEST(SpriteExtDepth, TheHitTestAsksTheSpritesOwnScriptUntilItsFirstMiss) {
    SpriteWorld world;
    KX::SmartPtr<SpriteExt> sprite = world.Add(100.0f, 100.0f, world.Picture(32, 16));
    struct Case {
        float x, y;
        bool inside;
    } const cases[] = {
        {100.0f, 100.0f, true}, {131.9f, 115.9f, true},  {132.0f, 100.0f, false},
        {99.0f, 100.0f, false}, {100.0f, 116.0f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(sprite->IsInside(c.x, c.y), c.inside) << c.x << ", " << c.y;

    // Missed once, a hook added later is never asked.
    world.world.State()->GetGlobals()["s"] = sprite->GetTable();
    world.world.Run("s.isInside = function(self, x, y) return x < 0 end");
    // The hook would answer true for x = -5. The false comes from the picture's bounds, because
    // the calls above already found no hook and that result is kept.
    EXPECT_FALSE(sprite->IsInside(-5.0f, 0.0f));

    // A hook in place from the start answers, a class's hook does not count.
    KX::SmartPtr<SpriteExt> scripted = world.Add(0.0f, 0.0f, world.Picture(10, 10));
    world.world.State()->GetGlobals()["t"] = scripted->GetTable();
    world.world.Run("t.isInside = function(self, x, y) return x < 0 and self == t end");
    EXPECT_TRUE(scripted->IsInside(-5.0f, 0.0f));
    // The point lies inside the 10 x 10 picture, so the false shows that the hook replaces the
    // bounds test and doesn't add to it.
    EXPECT_FALSE(scripted->IsInside(5.0f, 5.0f));
    // A hook that raises an error counts as a miss, and the error doesn't leave IsInside.
    world.world.Run("t.isInside = function() error('broken') end");
    EXPECT_FALSE(scripted->IsInside(-5.0f, 0.0f));

    // Without a picture nothing is hit; the overhead counts as the sprite.
    KX::SmartPtr<SpriteExt> bare = world.Add(0.0f, 0.0f);
    EXPECT_FALSE(bare->DefaultIsInside(0.0f, 0.0f));
    sprite->SetOverheadImage(world.Picture(10, 10), world.level->GetLayer(4), KX::utf8string(), 0);
    const KX::Pointf top = sprite->GetOverhead()->GetLocation();
    EXPECT_TRUE(sprite->DefaultIsInside(top.x, top.y - 5.0f));
}

TEST(SpriteExtDepth, FloatersStartAtTheCentreUnlessAPositionIsSet) {
    SpriteWorld world;
    KX::SmartPtr<SpriteExt> sprite = world.Add(10.0f, 20.0f, world.Picture(40, 30));
    EXPECT_EQ(sprite->GetFloaterPosition(), sprite->GetCenter());
    sprite->SetFloaterPositionY(5.0f);
    // Once y is set, the position is measured from the sprite's own location: 20 + 5 = 25. The x
    // that was never set adds 0, so it is 10 and no longer the centre's.
    EXPECT_EQ(sprite->GetFloaterPosition(), KX::Pointf(10.0f, 25.0f));
}

}  // namespace
