#pragma once

#include <deque>
#include <memory>

#include "engine/core/KXVector.h"
#include "engine/core/Lockable.h"
#include "engine/core/Mutex.h"
#include "engine/core/RefCount.h"
#include "engine/framework/Message.h"
#include "engine/framework/iMessageListener.h"
#include "engine/framework/iTask.h"
#include "engine/math/Point_t.h"

namespace KX {

class GameNode;
class GameWindowAbstract;
class iInputListener;

// Keeps the input messages of the application in a queue and, once per frame
// as the task "InputHandler", offers each to the input listeners of the node
// tree, topmost first, until one takes it.
//
// The listeners of one update are collected once, before the first message
// is delivered: a pre-order walk (drawing order), where a hidden or obsolete
// subtree is reset and skipped, a modal listener drops (and resets) everything
// collected before it, and a listener with its children's input off ends the
// walk into its subtree. The list is then reversed so the last drawn comes
// first. Every collected listener's node is held for the length of the
// update, and one that became obsolete or left the tree meanwhile is skipped,
// so a listener may release other listeners' nodes while it reacts.
class InputHandler : public iMessageListener, public iTask {
public:
    static constexpr float kNoMousePosition = -9999.0f;

    // The window is asked whether it is active and where the pointer is; the
    // root is the node tree's root. Neither is owned here besides the hold on
    // the root.
    InputHandler(GameWindowAbstract* window, GameNode* root);
    ~InputHandler() override;

    // Drops everything while the input lock is held. Queues input messages
    // (mouse moves only while the window is active); an activation (518 with
    // true) resets the input state of every node below the root.
    void OnMessage(const Message& message) override;
    // Delivers the queue; nothing while the window is being resized.
    void Update(int elapsedMs) override;

    int GetQueuedCount() const;

    // While its count is above 0 every incoming message is lost (a button
    // holds it for a moment after a click).
    std::shared_ptr<Lockable> inputLock;
    // The position of the last mouse message handled in the current update;
    // (-9999, -9999) when there was none.
    Pointf lastMousePosition{kNoMousePosition, kNoMousePosition};
    // When set, every update also offers a mouse move at the pointer's current
    // position.
    bool continuousMouseMove = false;

private:
    struct Collected {
        iInputListener* listener = nullptr;
        SmartPtr<GameNode> node;
    };

    void CollectListeners();
    void Append(iInputListener* listener, GameNode* node);
    // Offers the message to the collected listeners until one takes it.
    void Deliver(const Message& message);
    // Still worth offering to: not obsolete, still in the tree.
    bool IsReachable(const Collected& entry) const;

    GameWindowAbstract* m_window;
    SmartPtr<GameNode> m_root;
    std::deque<Message> m_queue;
    std::unique_ptr<Mutex> m_mutex;
    KXVector<Collected> m_listeners;
};

}  // namespace KX
