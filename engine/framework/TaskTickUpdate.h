#pragma once

#include <memory>

#include "engine/core/RefCount.h"
#include "engine/framework/iTask.h"

namespace KX {

class AnimTree;
class GameNode;

// "UpdateTask": ticks the node tree in pre-order (skipping suspended and
// obsolete subtrees), then advances the global animation tree, then delivers
// the messages the application queued since the last frame.
class TaskTickUpdate : public iTask {
public:
    TaskTickUpdate(const SmartPtr<GameNode>& root, std::shared_ptr<AnimTree> animTree);
    ~TaskTickUpdate() override;

    void Update(int elapsedMs) override;

    // Ticks the node (its Lua onTick or its Tick), then its children that are
    // neither suspended nor obsolete, each once. The node being ticked and the
    // sibling after it are held for the walk, so a script that releases nodes
    // mid-walk never leaves the walk on freed memory.
    static void TickTree(GameNode* node, int elapsedMs);

    const SmartPtr<GameNode>& GetRoot() const { return m_root; }

private:
    SmartPtr<GameNode> m_root;
    std::shared_ptr<AnimTree> m_animTree;
};

}  // namespace KX
