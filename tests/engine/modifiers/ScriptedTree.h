#pragma once

// A Lua state with the engine's class machinery, an object factory that
// knows the modifier classes, and a global animation tree that scripts reach
// as KX.animTree. Members are destroyed in reverse order, so the tree and the
// factory let go of their Lua values before the state closes.

#include <memory>
#include <string>

#include "engine/core/ObjectFactory.h"
#include "engine/framework/AnimTree.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFraction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "tests/support/ScriptTestState.h"

namespace KXTest {

class ScriptedTree {
public:
    ScriptedTree() : factory(script.State()) {
        KX::LuaState* state = script.State();
        factory.RegisterSharedFactory("AnimTree", std::make_shared<KX::AnimTree::AnimTreeFactory>(state));
        factory.RegisterSharedFactory("Modifier", std::make_shared<KX::Modifier::ModifierFactory>());
        factory.RegisterSharedFactory("ModifierGroup", std::make_shared<KX::ModifierGroup::ModifierGroupFactory>());
        factory.RegisterSharedFactory("ModifierFraction",
                                      std::make_shared<KX::ModifierFraction::ModifierFractionFactory>());
        factory.RegisterSharedFactory("ModifierDelay", std::make_shared<KX::ModifierDelay::ModifierDelayFactory>());
        tree = std::dynamic_pointer_cast<KX::AnimTree>(factory.CreateSharedObject("AnimTree"));
        KX::AnimTree::SetGlobal(tree);
    }

    ~ScriptedTree() {
        KX::AnimTree::SetGlobal(nullptr);
        if (tree) tree->SetDone(true);
        tree.reset();
    }

    KX::LuaVar Run(const std::string& code) { return script.Run(code); }

    // One frame as the frame tasks run it: advance, then purge.
    void Frame(int ms) {
        tree->Advance(ms);
        KX::AnimTree::Cleanup(tree);
    }

    KX::Test::ScriptTestState script;
    KX::ObjectFactory factory;
    std::shared_ptr<KX::AnimTree> tree;
};

}  // namespace KXTest
