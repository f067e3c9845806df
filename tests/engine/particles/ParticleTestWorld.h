#pragma once
// What the effect-node and particle-modifier tests share: a Lua state with the
// engine scripts, an object factory that knows nodes, sprites and effects, a
// global animation tree, a root node, a particle manager over a recording
// renderer with one loaded library (found by effects as "effects:particles"),
// and frames as the update and purge tasks run them.

#include <memory>
#include <string>

#include "engine/core/ObjectFactory.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/GameNode.h"
#include "engine/framework/TaskTickUpdate.h"
#include "engine/modifiers/Modifier.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleLibrary.h"
#include "engine/particles/ParticleManager.h"
#include "engine/particles/kit/PyroFileWriter.h"
#include "engine/widgets/Sprite.h"
#include "tests/engine/particles/PixelRenderer.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ScriptTestState.h"

namespace KX::ParticleTest {

class ParticleWorld {
public:
    // The library's file: the given effect-file records.
    explicit ParticleWorld(const PyroParticles::FileData& effects) : factory(script.State()) {
        ObjectFactory::SetMain(&factory);
        factory.RegisterFactory("GameNode", std::make_shared<GameNode::GameNodeFactory>());
        factory.RegisterFactory("Sprite", std::make_shared<Sprite::SpriteFactory>());
        factory.RegisterFactory("ParticleEffect", std::make_shared<ParticleEffect::ParticleEffectFactory>());
        factory.RegisterSharedFactory("AnimTree", std::make_shared<AnimTree::AnimTreeFactory>(script.State()));
        tree = std::dynamic_pointer_cast<AnimTree>(factory.CreateSharedObject("AnimTree"));
        AnimTree::SetGlobal(tree);
        tree->BeginAnimation(tree, "");
        root = SmartPtr<GameNode>(new GameNode("root"));
        script.State()->GetGlobals()["root"] = root->GetTable();

        const std::string folder = TestSupport::MakeTempFolder(
            std::string("effects-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        path = folder + "/particles.pyro";
        EXPECT_TRUE(TestSupport::WriteFile(path, PyroParticles::PyroFileWriter::Write(effects)));
        manager = std::make_shared<ParticleManager>(nullptr);
        EXPECT_EQ(manager->Initialize(&renderer), 0);
        library = std::make_shared<ParticleLibrary>(manager);
        EXPECT_EQ(library->Load(utf8string(path)), 0);
        ParticleEffect::SetLibraryFinder(
            [this](const utf8string& name) { return name == "effects:particles" ? library : nullptr; });
    }

    ~ParticleWorld() {
        ParticleEffect::SetLibraryFinder(nullptr);
        root = nullptr;
        AnimTree::SetGlobal(nullptr);
        if (tree) tree->SetDone(true);
        tree.reset();
        ObjectFactory::SetMain(nullptr);
    }

    LuaVar Run(const std::string& code) { return script.Run(code); }

    // An effect made by the factory from a Lua description, under the root.
    ParticleEffect* Make(const std::string& description) {
        GameNode* node = root->AddChildFromDescription(Run("return " + description));
        return dynamic_cast<ParticleEffect*>(node);
    }

    // One frame as the frame tasks run it: the node tree's update walk, the
    // animation tree, then the purge of obsolete nodes and finished modifiers.
    void Frame(int ms) {
        TaskTickUpdate::TickTree(root.Get(), ms);
        tree->Advance(ms);
        GameNode::PurgeObsolete(root.Get());
        AnimTree::Cleanup(tree);
    }

    int ChildCount() const {
        int n = 0;
        for (GameNode::ChildIterator it(root.Get()); it; ++it) ++n;
        return n;
    }

    Test::ScriptTestState script;
    ObjectFactory factory;
    std::shared_ptr<AnimTree> tree;
    SmartPtr<GameNode> root;
    PixelRenderer renderer;
    std::string path;
    std::shared_ptr<ParticleManager> manager;
    std::shared_ptr<ParticleLibrary> library;
};

}  // namespace KX::ParticleTest
