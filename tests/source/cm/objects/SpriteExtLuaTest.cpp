/*
 * Drives SpriteExt mostly from the script side. A node's Lua table is put into the globals under a
 * short name, a snippet runs through LevelWorld::Run, and the outcome is then read back from the
 * C++ object. Requests for overheads go to a recording subclass that turns their arguments into a
 * line of text, so a whole request is compared at once. The last test leaves scripts aside and
 * calls RemoveNodeWithPop on nodes that carry a running modifier in the global AnimTree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/AnimTree.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierBlink.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/game/products/OrderBalloon.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

using LevelTest::LevelWorld;

// Writes down how scripts ask for overheads; the overhead itself is then
// made as usual.
class OverheadRecorder : public SpriteExt {
public:
    // Holds one line per request in order of arrival, so comparing the whole vector also catches a
    // missing or an extra call.
    std::vector<std::string> calls;
    // Overwritten by each request, with null when no parent is given. It is a raw pointer and does
    // not keep the parent alive.
    KX::GameNode* lastParent = nullptr;

    // Does not call the base version, so a request by animation name leaves GetOverhead as it was.
    // Only SetOverhead below goes on to make its overhead.
    void SetOverheadAnimation(const KX::utf8string& name, KX::GameNode* parent, const KX::utf8string& sound,
                              int32_t popMode) override {
        Record("animation " + std::string(name.c_str()), parent, sound, popMode);
    }
    // Goes on to the base version after recording, which lets the balloon test read the result
    // from GetOverhead.
    void SetOverhead(const KX::SmartPtr<SpriteExt>& overhead, KX::GameNode* parent, const KX::utf8string& sound,
                     int32_t popMode) override {
        // An empty pointer is written as "none", because GetName must not be called through it.
        Record(std::string("node ") + (overhead ? overhead->GetName().c_str() : "none"), parent, sound, popMode);
        SpriteExt::SetOverhead(overhead, parent, sound, popMode);
    }

private:
    // Sound and pop mode are written even when empty or default, the parent only when there is
    // one. For example, an icon with sound 'ding', mode 0 and the holder gives "animation icon
    // sound=ding pop=0 parent=holder".
    void Record(const std::string& what, KX::GameNode* parent, const KX::utf8string& sound, int32_t popMode) {
        lastParent = parent;
        calls.push_back(what + " sound=" + sound.c_str() + " pop=" + std::to_string(popMode) +
                        (parent ? " parent=" + std::string(parent->GetName().c_str()) : ""));
    }
};

// The table may use keys or positions: id or sprite, sound, pop mode, parent. 'always' becomes 1
// and 'never' 0, while a missing mode, an unknown word or a number becomes 2, so doPop = 1 does
// not mean mode 1. A nil argument still asks for an animation with an empty name, but a table
// without a usable id asks for nothing.
TEST(SpriteExtLua, CreateOverheadReadsIdsSoundsPopModesParentsAndSprites) {
    LevelWorld world;
    KX::SmartPtr<KX::GameNode> holder(new KX::GameNode(KX::utf8string("holder")));
    KX::SmartPtr<SpriteExt> other(new SpriteExt());
    other->SetName("other");
    world.State()->GetGlobals()["holder"] = holder->GetTable();
    world.State()->GetGlobals()["other"] = other->GetTable();
    struct Case {
        const char* description;
        // The recorded line expected from the call, or null when no request may be made.
        const char* call;
    } const cases[] = {
        {"'icon'", "animation icon sound= pop=2"},
        {"{ id = 'icon', soundId = 'ding', doPop = 'always' }", "animation icon sound=ding pop=1"},
        {"{ 'icon', 'ding', 'never', holder }", "animation icon sound=ding pop=0 parent=holder"},
        {"{ id = 'icon', doPop = 'sometimes' }", "animation icon sound= pop=2"},
        {"{ id = 'icon', doPop = 1, parent = holder }", "animation icon sound= pop=2 parent=holder"},
        {"{ sprite = other, doPop = 'never' }", "node other sound= pop=0"},
        {"{ other, 'ding' }", "node other sound=ding pop=2"},
        {"other", "node other sound= pop=2"},
        {"nil", "animation  sound= pop=2"},
        {"{}", nullptr},
        {"{ id = '' }", nullptr},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, so its calls hold only what this snippet caused.
        KX::SmartPtr<OverheadRecorder> sprite(new OverheadRecorder());
        world.State()->GetGlobals()["s"] = sprite->GetTable();
        world.Run(std::string("s:createOverhead(") + c.description + ")");
        // Null becomes an empty vector, so a request with an empty name would still fail such a
        // case.
        const std::vector<std::string> expected =
            c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{};
        EXPECT_EQ(sprite->calls, expected) << c.description;
    }
}

// With balloon = true the id fills one slot of an OrderBalloon instead of naming an animation, and
// the balloon goes through SetOverhead, which is why it can be fetched from the sprite. The
// showDuringStory flag ends up in the overhead's own Lua table.
TEST(SpriteExtLua, CreateOverheadBuildsABalloonAndMarksStoryOverheads) {
    LevelWorld world;
    KX::SmartPtr<KX::GameNode> holder(new KX::GameNode(KX::utf8string("holder")));
    KX::SmartPtr<OverheadRecorder> sprite(new OverheadRecorder());
    // The sprite needs a parent before the script runs, since checkParent = true is expected to
    // pass on that same parent.
    holder->AddChild(sprite.Get());
    world.State()->GetGlobals()["s"] = sprite->GetTable();

    world.Run("s:createOverhead({ balloon = true, id = 'coffee', checkParent = true, showDuringStory = false })");
    auto* balloon = dynamic_cast<OrderBalloon*>(sprite->GetOverhead().Get());
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->GetMaxSlotsPerRow(), 2);
    EXPECT_EQ(balloon->GetMaxIcons(), 9999);
    EXPECT_EQ(balloon->GetSlots().Count(), 1);
    EXPECT_EQ(sprite->lastParent, holder.Get());
    // The type is checked too, so that a missing entry cannot pass for a stored false.
    EXPECT_TRUE(balloon->GetTable().Get("showDuringStory").IsBoolean());
    EXPECT_FALSE(balloon->GetTable().Get("showDuringStory").ToBoolean());

    // The fourth element names the parent and marks the overhead when it is a flag.
    KX::SmartPtr<SpriteExt> other(new SpriteExt());
    world.State()->GetGlobals()["other"] = other->GetTable();
    world.Run("s:createOverhead({ sprite = other, [4] = true })");
    EXPECT_EQ(sprite->GetOverhead().Get(), other.Get());
    // The first request left the holder here, so null shows that a flag in the fourth place is not
    // taken for a parent.
    EXPECT_EQ(sprite->lastParent, nullptr);
    EXPECT_TRUE(other->GetTable().Get("showDuringStory").ToBoolean());
}

// The point properties are compared with the C++ getters, so the first half proves that scripts
// and C++ agree, not that the geometry is right. The second half checks which kinds of target
// locationByTarget understands.
TEST(SpriteExtLua, PointPropertiesAndPlacingAtATarget) {
    LevelWorld world;
    Level* level = world.MakeLevel();
    ASSERT_NE(level, nullptr);
    KX::SmartPtr<SpriteExt> sprite(new SpriteExt(10.0f, 20.0f));
    sprite->SetSize(40.0f, 30.0f);
    sprite->SetAnchorKind(4);
    sprite->SetScaleX(2.0f);
    world.Root()->AddChild(sprite.Get());
    world.State()->GetGlobals()["s"] = sprite->GetTable();
    // Evaluates a Lua expression and converts the result, so both sides are compared as
    // KX::Pointf.
    auto point = [&world](const std::string& expression) {
        KX::Pointf p;
        world.Run("return " + expression).ToPoint(p);
        return p;
    };
    EXPECT_EQ(point("s.topLeft"), sprite->GetTopLeft());
    EXPECT_EQ(point("s.screenTopLeft"), sprite->GetTopLeft());
    EXPECT_EQ(point("s.center"), sprite->GetCenter());
    EXPECT_EQ(point("s.scaledCenter"), sprite->GetScaledCenter());
    EXPECT_EQ(point("s.scaledSpriteCenter"), sprite->GetScaledLocalCenter());
    EXPECT_EQ(point("s.screenCenter"), sprite->GetGlobalCenter());
    world.Run("s.floaterPosition = { 0, 5 }");
    EXPECT_EQ(point("s.floaterPosition"), sprite->GetFloaterPosition());

    KX::SmartPtr<SpriteExt> mark(new SpriteExt(300.0f, 400.0f));
    mark->SetName("mark");
    // The mark has to be in the level's game layer with its name set before a script can aim at
    // 'mark'.
    level->GetGameLayer()->AddChild(mark.Get());
    // A target is a point with keys, a point by position or the name of a node. An unknown name
    // and a plain number both send the sprite to the origin.
    struct Case {
        const char* target;
        KX::Pointf at;
    } const cases[] = {
        {"{ x = 100, y = 200 }", {100.0f, 200.0f}},
        {"{ 7.5, 3 }", {7.5f, 3.0f}},
        {"'mark'", {300.0f, 400.0f}},
        {"'nobody'", {0.0f, 0.0f}},
        {"42", {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        // Starts away from all the expected points, so a result of (0, 0) must have been written
        // by the setter.
        sprite->SetLocation(-1.0f, -1.0f);
        world.Run(std::string("s.locationByTarget = ") + c.target);
        EXPECT_EQ(sprite->GetLocation(), c.at) << c.target;
    }
}

TEST(SpriteExtLua, LinkNodeUnderAtFrontPutsTheNodeBeforeTheOtherChildren) {
    LevelWorld world;
    KX::SmartPtr<SpriteExt> sprite(new SpriteExt());
    KX::SmartPtr<KX::GameNode> existing(new KX::GameNode());
    KX::SmartPtr<SpriteExt> under(new SpriteExt());
    // One child must already be there, otherwise the front and the end of the list would be the
    // same place.
    sprite->AddChild(existing.Get());
    world.State()->GetGlobals()["s"] = sprite->GetTable();
    world.State()->GetGlobals()["under"] = under->GetTable();
    world.Run("s:linkNodeUnderAtFront(under)");
    EXPECT_EQ(sprite->GetFirstChild(), under.Get());
    EXPECT_EQ(under->GetNextSibling(), existing.Get());
}

// A node that cannot be seen, whether by its flag, by alpha 0 or by a vertical scale of 0, becomes
// obsolete at once even when a pop is asked for, and its visible flag stays as it was. A shown
// node without animation is hidden and obsolete at once. With animation it stays until the pop
// ends, yet its older modifiers end immediately in all five cases.
TEST(SpriteExtLua, RemovingANodeWithPopTakesHiddenNodesAtOnceAndEndsTheirModifiers) {
    LevelWorld world;
    std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal();
    ASSERT_NE(tree, nullptr);
    struct Case {
        const char* label;
        bool visible;
        float alpha;
        float scaleY;
        bool animated;
        bool obsolete;
        bool visibleAfter;
    } const cases[] = {
        {"hidden", false, 1.0f, 1.0f, true, true, false},
        {"transparent", true, 0.0f, 1.0f, true, true, true},
        {"flat", true, 1.0f, 0.0f, true, true, true},
        {"shown, not animated", true, 1.0f, 1.0f, false, true, false},
        // Taken away by its pop at the pop's end.
        {"shown, animated", true, 1.0f, 1.0f, true, false, true},
    };
    for (const Case& c : cases) {
        KX::SmartPtr<SpriteExt> node(new SpriteExt());
        node->SetVisible(c.visible);
        node->SetAlpha(c.alpha);
        node->SetScaleY(c.scaleY);
        // Endless until it is ended.
        auto waiting = std::make_shared<KX::ModifierBlink>(1.0f, 0.0f, 100, 100, 0, 0, 0, true, KX::Easing());
        tree->AddModifier(node.Get(), waiting, 0);
        // Without this check a modifier that was done from the start would make the last
        // expectation meaningless.
        ASSERT_FALSE(waiting->IsDone()) << c.label;
        RemoveNodeWithPop(node.Get(), c.animated);
        EXPECT_EQ(node->IsObsolete(), c.obsolete) << c.label;
        EXPECT_EQ(node->IsVisible(), c.visibleAfter) << c.label;
        EXPECT_TRUE(waiting->IsDone()) << c.label;
    }
    // A null node must be accepted; getting past the call is the whole check.
    RemoveNodeWithPop(nullptr, true);
}

}  // namespace
