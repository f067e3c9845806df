#pragma once

// What the sprite tests share: a Lua state with the engine scripts, an object
// factory that knows the node, sprite, layer and modifier classes, a global
// animation tree, images of known frame sizes, and frames as the update and
// purge tasks run them.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectFactory.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/GameNode.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFraction.h"
#include "engine/modifiers/ModifierFrame.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/script/LuaState.h"
#include "engine/widgets/Layer.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/SpriteLuaValues.h"
#include "tests/support/ScriptTestState.h"

namespace KXTest {

// An image of `frames` frames of w x h (no pixels: sizes only).
inline std::shared_ptr<KX::Image> SizedImage(int frames, int w, int h) {
    auto image = std::make_shared<KX::Image>();
    image->SetFrameCount(frames);
    for (int i = 0; i < frames; ++i) image->GetFrame(i)->SetRect(0, 0, w, h, 0, 0, 0, 0, 0, 0);
    return image;
}

class SpriteWorld {
public:
    SpriteWorld() : factory(script.State()) {
        KX::LuaState* state = script.State();
        KX::ObjectFactory::SetMain(&factory);
        factory.RegisterFactory("GameNode", std::make_shared<KX::GameNode::GameNodeFactory>());
        factory.RegisterFactory("Sprite", std::make_shared<KX::Sprite::SpriteFactory>());
        factory.RegisterFactory("Layer", std::make_shared<KX::Layer::LayerFactory>());
        factory.RegisterSharedFactory("AnimTree", std::make_shared<KX::AnimTree::AnimTreeFactory>(state));
        factory.RegisterSharedFactory("Modifier", std::make_shared<KX::Modifier::ModifierFactory>());
        factory.RegisterSharedFactory("ModifierGroup", std::make_shared<KX::ModifierGroup::ModifierGroupFactory>());
        factory.RegisterSharedFactory("ModifierFraction",
                                      std::make_shared<KX::ModifierFraction::ModifierFractionFactory>());
        factory.RegisterSharedFactory("ModifierDelay", std::make_shared<KX::ModifierDelay::ModifierDelayFactory>());
        factory.RegisterSharedFactory("ModifierFrame", std::make_shared<KX::ModifierFrame::ModifierFrameFactory>());
        factory.RegisterSharedFactory("ModifierAlpha", std::make_shared<KX::ModifierAlpha::ModifierAlphaFactory>());
        tree = std::dynamic_pointer_cast<KX::AnimTree>(factory.CreateSharedObject("AnimTree"));
        KX::AnimTree::SetGlobal(tree);
        tree->BeginAnimation(tree, "");
        root = KX::SmartPtr<KX::GameNode>(new KX::GameNode("root"));
        // What the engine's sprite script offers: Sprite{ ... } and Layer{ ... }
        // make the node through the object factory (here under the root).
        script.State()->GetGlobals()["root"] = root->GetTable();
        Run("function Sprite(d) d.class = 'Sprite'; return root:newChild(d) end\n"
            "function Layer(d) d.class = 'Layer'; return root:newChild(d) end");
    }

    ~SpriteWorld() {
        root = nullptr;
        KX::AnimTree::SetGlobal(nullptr);
        if (tree) tree->SetDone(true);
        tree.reset();
        KX::ObjectFactory::SetMain(nullptr);
    }

    KX::LuaVar Run(const std::string& code) { return script.Run(code); }

    // Hands an image to Lua as the global `name`. Scripts hold images
    // without owning them (the resource manager does), so the world keeps it.
    void Expose(const char* name, const std::shared_ptr<KX::Image>& image) {
        images.push_back(image);
        script.State()->GetGlobals()[name] = KX::SpriteLua::ImageToLua(script.State(), image);
    }

    // A sprite made by the factory from a description and added to the root.
    KX::Sprite* Make(const std::string& description) {
        KX::GameNode* node = root->AddChildFromDescription(Run("return " + description));
        return dynamic_cast<KX::Sprite*>(node);
    }

    // One frame as the frame tasks run it: advance, then purge.
    void Frame(int ms) {
        tree->Advance(ms);
        KX::AnimTree::Cleanup(tree);
    }

    std::vector<std::shared_ptr<KX::Image>> images;
    KX::Test::ScriptTestState script;
    KX::ObjectFactory factory;
    std::shared_ptr<KX::AnimTree> tree;
    KX::SmartPtr<KX::GameNode> root;
};

}  // namespace KXTest
