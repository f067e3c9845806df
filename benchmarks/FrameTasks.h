#pragma once
// The game's frame tasks (update, render and present, purge) over a node tree
// drawn into an uncapped window, as the drawing benchmarks run them. A scene
// makes its textures with `renderer`, hangs its nodes below `root`, then calls
// StartTasks; whatever it holds from the renderer must go before Stop.

#include <memory>

#include "engine/core/RefCount.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/GameNode.h"
#include "engine/framework/TaskPurge.h"
#include "engine/framework/TaskRender.h"
#include "engine/framework/TaskTickUpdate.h"
#include "engine/platform/ProcessMemory.h"
#include "tests/support/GLWindow.h"
#include "tests/support/WindowRenderer.h"

namespace bench {

struct FrameTasks {
    KX::TestSupport::GLWindow window;
    std::unique_ptr<KX::TestSupport::WindowRenderer> renderer;
    std::shared_ptr<KX::AnimTree> tree;
    KX::SmartPtr<KX::GameNode> root;
    std::unique_ptr<KX::TaskTickUpdate> update;
    std::unique_ptr<KX::TaskRender> render;
    std::unique_ptr<KX::TaskPurge> purge;

    FrameTasks(int width, int height) : window(width, height, true) {
        // As the application does at start-up, so frames cost what they cost in the game.
        KX::KeepFreedMemoryForReuse();
        renderer = KX::TestSupport::WindowRenderer::StartUncapped(window);
        if (!renderer) return;
        tree = std::make_shared<KX::AnimTree>(nullptr);
        KX::AnimTree::SetGlobal(tree);
        root = KX::SmartPtr<KX::GameNode>(new KX::GameNode("root"));
    }

    ~FrameTasks() { Stop(); }

    bool Ready() const { return renderer != nullptr; }

    void StartTasks() {
        update = std::make_unique<KX::TaskTickUpdate>(root, tree);
        render = std::make_unique<KX::TaskRender>(root, renderer.get());
        purge = std::make_unique<KX::TaskPurge>(root, tree, renderer.get());
    }

    // The tasks and the tree go before the renderer they draw with.
    void Stop() {
        update.reset();
        render.reset();
        purge.reset();
        root = nullptr;
        KX::AnimTree::SetGlobal(nullptr);
        if (tree) tree->SetDone(true);
        tree.reset();
        renderer.reset();
    }
};

}  // namespace bench
