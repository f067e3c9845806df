#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/BaseObject.h"
#include "engine/core/RefCount.h"
#include "engine/framework/iTask.h"

namespace KX {

class GameNode;
class Graphics;
class Renderer;

// "RenderTask": draws the node tree into the renderer's back buffer and
// presents it. The walk touches the drawing context's stacks only where
// something changes, and only for nodes that have children.
class TaskRender : public iTask, public BaseObject {
public:
    TaskRender(const SmartPtr<GameNode>& root, Renderer* renderer);
    ~TaskRender() override;

    void Update(int elapsedMs) override;

    // One frame into the context; true when it is to be presented.
    bool RenderOneFrame(const std::shared_ptr<Graphics>& graphics);

    // Draws the node, then its children in the frame its settings set up,
    // then its after-children step. Invisible or obsolete nodes are skipped
    // with their subtrees.
    static void RenderNode(GameNode* node, Graphics& graphics);
    static bool IsNodeVisible(const GameNode* node);

    // The walk's global render mask: 0 in normal frames; the screenshot pass
    // sets it for one frame, and a node lacking one of its bits is skipped.
    static void SetGlobalRenderMask(uint32_t mask);
    static uint32_t GetGlobalRenderMask();

private:
    SmartPtr<GameNode> m_root;
    Renderer* m_renderer;
};

}  // namespace KX
