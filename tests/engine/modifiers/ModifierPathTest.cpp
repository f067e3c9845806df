// The path and follow modifiers: constant speed along a polygon, closed
// lengths, repetitions, and a flight that ends on a target that moves.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/modifiers/ModifierFollow.h"
#include "engine/modifiers/ModifierLocationPolygonicPath.h"
#include "tests/engine/modifiers/SpriteModifierSupport.h"

namespace {

using namespace KX;
using KXTest::SpriteBench;

// Two edges of 100 with a right angle between them, 200 in all. Closing the path adds the diagonal
// back to the origin, 100 * sqrt(2) or about 141.4.
std::shared_ptr<PolygonF> Corner(bool closed) {
    auto path = std::make_shared<PolygonF>();
    path->AddPoint(0.0f, 0.0f);
    path->AddPoint(100.0f, 0.0f);
    path->AddPoint(100.0f, 100.0f);
    path->SetClosed(closed);
    return path;
}

void ExpectAt(const Sprite& s, float x, float y, const char* when) {
    EXPECT_NEAR(s.GetX(), x, 1e-3) << when;
    EXPECT_NEAR(s.GetY(), y, 1e-3) << when;
}

// 200 units in 2000 ms are 0.1 units per ms: 500 ms give 50 on the first edge, and 1500 ms give
// 150, which is 50 along the second edge.
TEST(ModifierLocationPolygonicPath, ConstantSpeedAlongAnOpenPath) {
    SpriteBench b;
    auto path = b.Run(std::make_shared<ModifierLocationPolygonicPath>(Corner(false), 2000, 1, Easing(), 0));
    EXPECT_FLOAT_EQ(path->GetPathLength(), 200.0f);
    b.Frames(500);
    ExpectAt(*b.sprite, 50.0f, 0.0f, "500 ms");
    b.Frames(1000);  // passes the corner within one tick
    ExpectAt(*b.sprite, 100.0f, 50.0f, "1500 ms");
    b.Frames(500);
    EXPECT_TRUE(path->IsFinishedBit());
    ExpectAt(*b.sprite, 100.0f, 100.0f, "the end");
}

TEST(ModifierLocationPolygonicPath, ClosedPathCountsItsClosingEdge) {
    SpriteBench b;
    auto path = b.Run(std::make_shared<ModifierLocationPolygonicPath>(Corner(true), 2000, 1, Easing(), 0));
    EXPECT_NEAR(path->GetPathLength(), 200.0f + 100.0f * std::sqrt(2.0f), 1e-3);
    EXPECT_NEAR(path->GetPathLength(), 341.4f, 0.05);
    // A quarter of 2000 ms is a quarter of 341.4 units, so x is 85.4. Had the closing edge been
    // left out of the length, x would be 50.
    b.Frames(500);
    ExpectAt(*b.sprite, path->GetPathLength() / 4.0f, 0.0f, "a quarter of the way");
    EXPECT_NEAR(b.sprite->GetX(), 85.4f, 0.05);
    // The finish puts the client on the last point, whatever the closing edge.
    b.Frames(1500);
    ExpectAt(*b.sprite, 100.0f, 100.0f, "the end");
}

TEST(ModifierLocationPolygonicPath, EachRepetitionStartsAgainAndNothingMovesBackwards) {
    SpriteBench b;
    auto twice = b.Run(std::make_shared<ModifierLocationPolygonicPath>(Corner(false), 1000, 2, Easing(), 0));
    b.Frames(750);
    ExpectAt(*b.sprite, 100.0f, 50.0f, "first pass");
    // This tick spans the boundary between the passes: 250 ms complete the first, and the other
    // 250 ms are a quarter of the second, 50 units from the start.
    b.Frames(500);
    ExpectAt(*b.sprite, 50.0f, 0.0f, "second pass");
    b.Frames(750);
    EXPECT_TRUE(twice->IsFinishedBit());

    // On the way back of an alternating run the client stays.
    SpriteBench a;
    auto back = std::make_shared<ModifierLocationPolygonicPath>(Corner(false), 1000, 2, Easing(), 0);
    back->SetAlternate(true);
    a.Run(back);
    a.Frames(500);
    // The step goes from 500 ms straight to 1500 ms, half way through the second repetition, with
    // no frame at the turn. The client is still at the corner it had reached at 500 ms.
    a.Frames(1000);
    ExpectAt(*a.sprite, 100.0f, 0.0f, "after turning back");

    // No usable length: nothing moves until the end.
    SpriteBench p;
    // A single point gives a path of length 0, so no position along it can be worked out. The
    // finish does not need the length and still moves the client to the last point.
    auto dot = std::make_shared<PolygonF>();
    dot->AddPoint(7.0f, 7.0f);
    p.sprite->SetLocation(1.0f, 1.0f);
    p.Run(std::make_shared<ModifierLocationPolygonicPath>(dot, 100, 1, Easing(), 0));
    p.Frames(50);
    ExpectAt(*p.sprite, 1.0f, 1.0f, "before the end");
    p.Frames(50);
    ExpectAt(*p.sprite, 7.0f, 7.0f, "the end");
}

// The check is above all that Frames returns. On a closed path a fraction above 1 could mean
// further laps, and taking 341.4 off a distance near 3e32 lap by lap would not even change a
// float.
TEST(ModifierLocationPolygonicPath, ScriptFractionsOfAnySizeNeverHang) {
    SpriteBench b;
    auto path = b.Run(std::make_shared<ModifierLocationPolygonicPath>(Corner(true), 1000, 1, Easing(), 0));
    // The script needs the modifier's own table, so that the calcFraction it sets there replaces
    // the built-in one.
    b.t.script.State()->GetGlobals()["path"] = path->GetTable();
    b.t.Run("path.calcFraction = function() return math.huge end");
    b.Frames(100);
    b.t.Run("path.calcFraction = function() return 1e30 end");
    b.Frames(100);
    // Arithmetic on an infinite fraction can give NaN, which would then stick in the sprite's
    // location.
    EXPECT_FALSE(std::isnan(b.sprite->GetX()));
}

// Half way through, x is half of the 100 to the target and y is half of the lift, -440 / 2 = -220.
// At the end the lift no longer counts and the client is exactly on the target.
TEST(ModifierFollow, CurvesOntoItsTarget) {
    SpriteBench b;
    SmartPtr<GameNode> target(new GameNode("target"));
    b.root->AddChild(target.Get());
    target->SetLocation(100.0f, 0.0f);
    const Pointf lift(0.0f, -440.0f);
    auto follow = b.Run(
        std::make_shared<ModifierFollow>(target, Pointf(0.0f, 0.0f), lift, Pointf(0.0f, 0.0f), lift, 1000, Easing()));
    b.Frames(500);
    ExpectAt(*b.sprite, 50.0f, -220.0f, "half time");
    b.Frames(500);
    EXPECT_TRUE(follow->IsFinishedBit());
    ExpectAt(*b.sprite, 100.0f, 0.0f, "the end");
}

TEST(ModifierFollow, EndsOnATargetThatMovedInOtherCoordinates) {
    SpriteBench b;
    // The client sits in a moved and scaled parent; the target moves while it flies.
    SmartPtr<Sprite> parent(new Sprite(30.0f, 40.0f));
    parent->SetUniformScale(2.0f);
    b.root->AddChild(parent.Get());
    SmartPtr<Sprite> coin(new Sprite(5.0f, 5.0f));
    parent->AddChild(coin.Get());
    SmartPtr<Sprite> counter(new Sprite(300.0f, 20.0f, 40.0f, 20.0f));
    counter->SetAnchorKind(AnchorPoint::Center);
    b.root->AddChild(counter.Get());
    auto follow = b.Run(std::make_shared<ModifierFollow>(counter, Pointf(0.0f, -100.0f), Pointf(4.0f, 2.0f),
                                                         Pointf(0.0f, -100.0f), 600, false, Easing(3)),
                        coin.Get());
    // One short tick starts the flight before the target moves. It already carries the coin a
    // little, hence the wide tolerance of 0.5 below.
    b.Frames(1);
    // It starts where it was: (5, 5) in its parent is (40, 50) on screen.
    EXPECT_NEAR(coin->GetX(), 5.0f, 0.5f);
    EXPECT_NEAR(coin->GetY(), 5.0f, 0.5f);
    for (int i = 0; i < 30; ++i) {
        // The target moves before each tick, including the last, so a position remembered from the
        // start would miss. The 30 steps of 20 ms plus the first 1 ms make 601 ms, just past the
        // duration of 600.
        counter->SetLocation(counter->GetX() + 3.0f, counter->GetY() + 1.0f);
        b.Frames(20);
    }
    EXPECT_TRUE(follow->IsFinishedBit());
    // Coin and counter have different parents, so they are compared on screen. The counter ends at
    // (390, 50) and the coin at (394, 52), which in the parent at (30, 40) with scale 2 is (182,
    // 6).
    const Pointf onScreen = coin->GetScreenLocation();
    EXPECT_NEAR(onScreen.x, counter->GetX() + 4.0f, 1e-3);
    EXPECT_NEAR(onScreen.y, counter->GetY() + 2.0f, 1e-3);
}

}  // namespace
