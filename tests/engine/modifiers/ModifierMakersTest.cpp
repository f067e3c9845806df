// The makers that hand out one modifier bound to its node: what each one's
// modifier does and which node it takes as client.

#include <gtest/gtest.h>

#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierObsolete.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/modifiers/ModifierVisible.h"
#include "tests/engine/modifiers/SpriteModifierSupport.h"

namespace {

using namespace KX;
using KXTest::SpriteBench;

// Each case runs a 100 ms scale in two halves and checks the middle and the end. A relative end is
// a factor on the start scale: 2.0 on 0.5 and 0.25 gives 1.0 and 0.5, so x is at 0.75 halfway.
TEST(ModifierMakers, ScaleMakersAnimateFromTheScaleTheyFindOnTheAxesTheyOwn) {
    struct Case {
        const char* what;
        bool xOnly;
        bool relative;
        float end;
        // Set on the sprite before the maker is called.
        float startX, startY;
        float endX, endY;
    } const cases[] = {
        {"both axes", false, false, 1.5f, 0.5f, 0.25f, 1.5f, 1.5f},
        {"both axes, relative", false, true, 2.0f, 0.5f, 0.25f, 1.0f, 0.5f},
        {"x only leaves a flat y flat", true, false, 1.3f, 0.4f, 0.0f, 1.3f, 0.0f},
    };
    for (const Case& c : cases) {
        SpriteBench b;
        b.sprite->SetScaleX(c.startX);
        b.sprite->SetScaleY(c.startY);
        // The x-only maker must not write y at all; a start of 0 for y would show any write, as
        // the end scale is 1.3.
        std::shared_ptr<ModifierScale> m = c.xOnly
                                               ? CreateScaleXModifier(b.sprite.Get(), c.end, 100, c.relative, Easing())
                                               : CreateScaleModifier(b.sprite.Get(), c.end, 100, c.relative, Easing());
        // The maker binds the client itself, so AtEnd needs no node.
        EXPECT_EQ(m->LockClient().Get(), b.sprite.Get()) << c.what;
        b.t.tree->AtEnd(m);
        // The start is read when the modifier starts, not when it is made.
        b.Frames(50);
        // The default easing is linear, so half the time gives the mean of start and end.
        EXPECT_NEAR(b.sprite->GetScaleX(), (c.startX + c.endX) / 2, 1e-4f) << c.what;
        b.Frames(50);
        EXPECT_FLOAT_EQ(b.sprite->GetScaleX(), c.endX) << c.what;
        EXPECT_FLOAT_EQ(b.sprite->GetScaleY(), c.endY) << c.what;
    }
}

// The start value is an argument here, 0 to 2, so the sprite's own 3.0 must play no part in x,
// while y keeps its 0.5 throughout.
TEST(ModifierMakers, TheFromMakerAnimatesXFromItsOwnStartAndLeavesY) {
    SpriteBench b;
    b.sprite->SetScaleX(3.0f);
    b.sprite->SetScaleY(0.5f);
    std::shared_ptr<ModifierScale> m = CreateScaleModifierFrom(b.sprite.Get(), 0.0f, 2.0f, 100, Easing());
    EXPECT_EQ(m->LockClient().Get(), b.sprite.Get());
    b.t.tree->AtEnd(m);
    b.Frames(50);
    // Halfway from its own start, not from the 3.0 the sprite had.
    EXPECT_NEAR(b.sprite->GetScaleX(), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(b.sprite->GetScaleY(), 0.5f);
    b.Frames(50);
    EXPECT_FLOAT_EQ(b.sprite->GetScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(b.sprite->GetScaleY(), 0.5f);
}

// Two chains run side by side. The second waits 100 ms, then hides the sprite, then marks it
// obsolete, each step hanging below the one before.
TEST(ModifierMakers, DelayVisibleAndObsoleteMakersActOnTheirNode) {
    SpriteBench b;
    int calls = 0;
    b.t.tree->AtEnd(CreateDelayModifier(-40))->AtEnd(CreateFunctionModifier([&calls] { ++calls; }));
    b.t.tree->AtEnd(CreateDelayModifier(100))
        ->AtEnd(CreateVisibleModifier(b.sprite, false))
        ->AtEnd(CreateObsoleteModifier(b.sprite));
    b.Frames(10);
    EXPECT_EQ(calls, 1);  // a negative delay is no wait at all
    // Brings the total to 90 ms, just short of the wait.
    b.Frames(10, 8);
    EXPECT_TRUE(b.sprite->IsVisible());
    // At 110 ms the wait is over and both followers have acted.
    b.Frames(10, 2);
    EXPECT_FALSE(b.sprite->IsVisible());
    EXPECT_TRUE(b.sprite->IsObsolete());
}

// A node with a counter its member and free function forms can call.
class Counted : public GameNode {
public:
    void Count() { ++calls; }
    // The cast is unchecked, so this may only be bound to a node that really is a Counted.
    static void CountNode(GameNode* node) { ++static_cast<Counted*>(node)->calls; }
    int calls = 0;
};

// Four functions hang below one wait of 500 ms. A step of 10 lands exactly on 500, while 33
// reaches 495 after 15 frames and passes the mark at 528 with the next, so both an exact and an
// overshot end are covered.
TEST(ModifierMakers, FunctionMakersCallOnceWhenReachedAndBindTheirNode) {
    for (const int step : {10, 33}) {
        SpriteBench b;
        SmartPtr<Counted> node(new Counted());
        int plain = 0;
        int loose = 0;
        // An object that is no node cannot become a client, yet its function must still be called.
        BaseObject notANode;
        std::shared_ptr<ModifierFunction> withNode = CreateFunctionModifier(node.Get(), [&plain] { ++plain; });
        std::shared_ptr<ModifierFunction> withoutNode = CreateFunctionModifier(&notANode, [&loose] { ++loose; });
        std::shared_ptr<ModifierFunction> member = CreateFunctionModifier(node.Get(), &Counted::Count);
        std::shared_ptr<ModifierFunction> free = CreateFunctionModifier(node.Get(), &Counted::CountNode);
        EXPECT_EQ(withNode->LockClient().Get(), node.Get());
        EXPECT_EQ(member->LockClient().Get(), node.Get());
        EXPECT_EQ(free->LockClient().Get(), node.Get());
        EXPECT_FALSE(withoutNode->LockClient());
        EXPECT_FALSE(CreateFunctionModifier(static_cast<BaseObject*>(nullptr), [] {})->LockClient());

        std::shared_ptr<Modifier> wait = b.t.tree->AtEnd(CreateDelayModifier(500));
        for (const auto& m : {withNode, withoutNode, member, free}) wait->AtEnd(m);
        int ms = 0;
        // Stops one frame short of the wait's end: at 490 ms for steps of 10, at 495 for steps of
        // 33.
        for (; ms + step < 500; ms += step) b.Frames(step);
        EXPECT_EQ(plain + loose + node->calls, 0) << step;
        b.Frames(step);
        // Ten more frames would expose a function that is called again after its first time.
        b.Frames(step, 10);
        EXPECT_EQ(plain, 1) << step;
        EXPECT_EQ(loose, 1) << step;
        // The member form and the free form both count on the same node, one call each.
        EXPECT_EQ(node->calls, 2) << step;
    }
}

// The bound functions are due at 20 ms, but their node is let go before any frame runs. A dead
// node has no counter left to read, so the unbound function at 30 ms serves as proof that the tree
// ran on past that point.
TEST(ModifierMakers, AFunctionOfANodeThatDiedIsNotCalled) {
    SpriteBench b;
    int calls = 0;
    SmartPtr<Counted> node(new Counted());
    b.t.tree->AtEnd(CreateDelayModifier(20))->AtEnd(CreateFunctionModifier(node.Get(), &Counted::Count));
    b.t.tree->AtEnd(CreateDelayModifier(20))->AtEnd(CreateFunctionModifier(node.Get(), &Counted::CountNode));
    b.t.tree->AtEnd(CreateDelayModifier(30))->AtEnd(CreateFunctionModifier([&calls] { ++calls; }));
    node = nullptr;
    // Four frames make 40 ms, enough for all three waits.
    b.Frames(10, 4);
    EXPECT_EQ(calls, 1);
}

}  // namespace
