#include "engine/framework/TaskTickUpdate.h"

#include "engine/framework/AnimTree.h"
#include "engine/framework/GameNode.h"
#include "engine/framework/MessageSender.h"

namespace KX {

namespace {

// Every TickTree call gets its own mark, so "ticked in this call" is one
// comparison and needs no list.
uint64_t g_tickPass = 0;

}  // namespace

TaskTickUpdate::TaskTickUpdate(const SmartPtr<GameNode>& root, std::shared_ptr<AnimTree> animTree)
    : iTask("UpdateTask"), m_root(root), m_animTree(std::move(animTree)) {}

TaskTickUpdate::~TaskTickUpdate() = default;

void TaskTickUpdate::Update(int elapsedMs) {
    if (m_root && !m_root->IsSuspended()) TickTree(m_root.Get(), elapsedMs);
    if (m_animTree && !m_animTree->IsPaused()) m_animTree->Advance(elapsedMs);
    if (MessageSender* sender = MessageSender::GetApplicationSender()) sender->DispatchQueued();
}

void TaskTickUpdate::TickTree(GameNode* node, int elapsedMs) {
    SmartPtr<GameNode> nodeHold = HoldIfOwned(node);
    node->TickNode(elapsedMs);

    // Walk the children along the links as the ticks leave them; the child
    // being ticked is held, so a script that releases it (or its siblings)
    // never leaves the walk on freed memory. When a child leaves the list
    // during its tick, or the walk reaches the end after ticking something,
    // the list is scanned again from the start: the marks skip what this call
    // ticked already, so every child still in the list is ticked exactly once,
    // even when a tick moved children around.
    const uint64_t pass = ++g_tickPass;
    bool ticked = true;
    while (ticked) {
        ticked = false;
        SmartPtr<GameNode> child(node->m_firstChild);
        while (child) {
            if (!child->m_suspended && !child->m_obsolete && child->m_tickPass != pass) {
                child->m_tickPass = pass;
                TickTree(child.Get(), elapsedMs);
                ticked = true;
                if (child->m_parent != node) break;
            }
            child = child->m_nextSibling;
        }
    }
}

}  // namespace KX
