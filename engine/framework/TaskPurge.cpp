/*
 * Runs three clean-ups in turn, over the node tree, the animation tree and the renderer's images,
 * skipping each whose object is missing.
 */
#include "engine/framework/TaskPurge.h"

#include "engine/framework/AnimTree.h"
#include "engine/framework/GameNode.h"
#include "engine/framework/TaskManager.h"
#include "engine/graphics/Renderer.h"

namespace KX {

TaskPurge::TaskPurge(const SmartPtr<GameNode>& root, std::shared_ptr<AnimTree> animTree, Renderer* renderer)
    : iTask("PurgeTask"), m_root(root), m_animTree(std::move(animTree)), m_renderer(renderer) {}

TaskPurge::~TaskPurge() = default;

void TaskPurge::Update(int) {
    if (m_root) GameNode::PurgeObsolete(m_root.Get());
    if (m_animTree) AnimTree::Cleanup(m_animTree);
    // The time comes from the manager, so without one the images are left alone.
    if (m_renderer && GetManager()) m_renderer->PurgeUnusedImages(GetManager()->GetNow());
}

}  // namespace KX
