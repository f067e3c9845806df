#pragma once

#include <memory>

#include "engine/core/RefCount.h"
#include "engine/framework/iTask.h"

namespace KX {

class AnimTree;
class GameNode;
class Renderer;

// "PurgeTask": at the end of the frame releases the nodes marked obsolete,
// drops finished modifiers and lets the renderer release images that were
// not used for a while.
class TaskPurge : public iTask {
public:
    TaskPurge(const SmartPtr<GameNode>& root, std::shared_ptr<AnimTree> animTree, Renderer* renderer);
    ~TaskPurge() override;

    void Update(int elapsedMs) override;

private:
    SmartPtr<GameNode> m_root;
    std::shared_ptr<AnimTree> m_animTree;
    Renderer* m_renderer;
};

}  // namespace KX
