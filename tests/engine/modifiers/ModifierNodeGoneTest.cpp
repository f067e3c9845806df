// A node that goes away ends the modifiers of the global tree that hold it,
// whichever way they came to hold it. Nodes that no modifier ever held are
// not searched for, so every way of taking a node must be seen.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/graphics/Color.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierBlink.h"
#include "engine/modifiers/ModifierClipRect.h"
#include "engine/modifiers/ModifierColor.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFrame.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierRotation.h"
#include "engine/widgets/Label.h"
#include "tests/engine/modifiers/SpriteModifierSupport.h"

namespace {

using KX::Color;
using KX::Easing;
using KX::GameNode;
using KX::Label;
using KX::Modifier;
using KX::SmartPtr;
using KXTest::SpriteBench;

struct GoneCase {
    const char* name;
    bool plainNode;  // a bare node rather than a label (a sprite with text)
    // Makes a modifier take `node` and hangs it below the bench's tree.
    std::function<Modifier::Ptr(SpriteBench&, GameNode* node)> bind;
};

Modifier::Ptr Delay() { return std::make_shared<KX::ModifierDelay>(1000); }

const GoneCase kGoneCases[] = {
    {"a plain node as client", true, [](SpriteBench& b, GameNode* node) { return b.Run(Delay(), node); }},
    {"added to the tree for the node", true,
     [](SpriteBench& b, GameNode* node) { return b.t.tree->AddModifier(node, Delay(), 1000); }},
    {"taken while it already runs", true,
     [](SpriteBench& b, GameNode* node) {
         Modifier::Ptr m = b.t.tree->AtEnd(Delay());
         b.Frames(16);
         m->SetClient(node);
         return m;
     }},
    {"a follower deep below another modifier", true,
     [](SpriteBench& b, GameNode* node) {
         Modifier::Ptr group = b.t.tree->AddGroup("g");
         Modifier::Ptr follower = group->AtEnd(Delay())->AtEndNow(Delay());
         follower->SetClient(node);
         return follower;
     }},
    {"taken again after another node", true,
     [](SpriteBench& b, GameNode* node) {
         Modifier::Ptr m = b.Run(Delay(), node);
         m->SetClient(b.sprite.Get());
         m->SetClient(node);
         return m;
     }},
    {"alpha", false,
     [](SpriteBench& b, GameNode* node) {
         return b.Run(std::make_shared<KX::ModifierAlpha>(0.0f, 1000, false, Easing()), node);
     }},
    {"colour", false,
     [](SpriteBench& b, GameNode* node) {
         return b.Run(std::make_shared<KX::ModifierColor>(Color::White, 1000, true), node);
     }},
    {"rotation", false,
     [](SpriteBench& b, GameNode* node) {
         return b.Run(std::make_shared<KX::ModifierRotation>(90.0f, 1000, false, Easing()), node);
     }},
    {"frame animation", false,
     [](SpriteBench& b, GameNode* node) {
         return b.t.tree->AtEnd(KX::ModifierFrame::Create(dynamic_cast<KX::Sprite*>(node), 100, -1, 0, 0));
     }},
    {"clip rectangle", false,
     [](SpriteBench& b, GameNode* node) {
         return b.Run(std::make_shared<KX::ModifierClipRect>(KX::Rectf(0, 0, 8, 8), 1000, Easing()), node);
     }},
    {"one of a blink's extra sprites", false,
     [](SpriteBench& b, GameNode* node) {
         auto blink = std::make_shared<KX::ModifierBlink>(1.0f, 0.0f, 100, 100, 0, 0, -1, true, Easing());
         blink->AddNode(dynamic_cast<KX::Sprite*>(node));
         return b.t.tree->AtEnd(blink);
     }},
    {"a colour blink's sprite", false,
     [](SpriteBench& b, GameNode* node) {
         return b.Run(std::make_shared<KX::ModifierBlinkColor>(Color::White, Color::Black, 100, 100, 0, 0, -1, true),
                      node);
     }},
};

TEST(ModifierNodeGone, EveryWayOfTakingANodeEndsTheModifierWhenTheNodeGoes) {
    for (const GoneCase& c : kGoneCases) {
        SCOPED_TRACE(c.name);
        SpriteBench b;
        SmartPtr<GameNode> node(c.plainNode ? new GameNode("gone") : new Label());
        Modifier::Ptr m = c.bind(b, node.Get());
        Modifier::Ptr bystander = b.Run(Delay());
        ASSERT_FALSE(m->IsDone());

        node = nullptr;
        EXPECT_TRUE(m->IsDoneFlag());
        EXPECT_EQ(m->GetClientIdentity(), nullptr);
        EXPECT_FALSE(bystander->IsDone());
    }
}

// A sprite that goes ends its modifiers while it is whole; the node's own
// search that follows would only walk the tree again to find nothing, so
// every modifier hears of a sprite's going once.
TEST(ModifierNodeGone, EveryModifierHearsOfAGoingSpriteOnce) {
    class Listener : public KX::ModifierDelay {
    public:
        Listener() : KX::ModifierDelay(1000) {}
        void OnNodeRemoved(const GameNode* node) override {
            if (node == watched) ++heard;
            KX::ModifierDelay::OnNodeRemoved(node);
        }
        const GameNode* watched = nullptr;
        int heard = 0;
    };
    SpriteBench b;
    SmartPtr<GameNode> label(new Label());
    Modifier::Ptr held = b.Run(Delay(), label.Get());
    auto listener = b.Run(std::make_shared<Listener>());
    listener->watched = label.Get();
    label = nullptr;
    EXPECT_TRUE(held->IsDoneFlag());
    EXPECT_EQ(listener->heard, 1);
}

}  // namespace
