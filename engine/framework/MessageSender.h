#pragma once

#include <deque>
#include <memory>

#include "engine/core/KXVector.h"
#include "engine/core/Mutex.h"
#include "engine/framework/Message.h"

namespace KX {

class iMessageListener;

// The engine's message hub (the application is one). Messages go to the
// registered listeners either at once, inside the sending call, or through a
// queue that DispatchQueued empties once per frame on the game thread.
//
// While any delivery is running (at once or queued, nested or not) the
// listener list does not change shape: additions and removals are recorded
// and applied when the outermost delivery ends. A listener removed or
// destroyed during a delivery has its slot cleared, so it is skipped from then
// on and never called after its destruction.
class MessageSender {
public:
    MessageSender();
    MessageSender(const MessageSender&) = delete;
    MessageSender& operator=(const MessageSender&) = delete;
    virtual ~MessageSender();

    // Mode 0 delivers at once; any other mode queues a copy (the engine passes
    // 2). The queue may be posted to from any thread.
    virtual void PostMessage(const Message& message, int mode);

    // Calls every registered listener in registration order. Cleared slots are
    // skipped; when a collector is given, a null is appended to it for each.
    virtual void SendMessage(const Message& message, KXVector<iMessageListener*>* nullCollector);

    // Delivers every queued message, also those posted during the delivery,
    // in the order they were queued. Game thread only.
    void DispatchQueued();

    // Registers a listener once.
    void AddListener(iMessageListener* listener);
    void RemoveListener(iMessageListener* listener);

    // Inspection for the engine's own checks and tests.
    bool HasListener(const iMessageListener* listener) const;
    int GetListenerCount() const;
    int GetQueuedCount() const;
    bool IsDelivering() const { return m_dispatchDepth > 0; }

    // The application's sender, whose queue the update task delivers once per
    // frame; null while there is no application. The application sets it.
    static MessageSender* GetApplicationSender();
    static void SetApplicationSender(MessageSender* sender);

private:
    friend class iMessageListener;

    enum { kAppend = 0, kAppendUnlessPresent = 1, kRemove = 2 };
    struct PendingChange {
        int operation;
        iMessageListener* listener;
        bool operator==(const PendingChange& other) const {
            return operation == other.operation && listener == other.listener;
        }
    };

    void BeginDelivery() { ++m_dispatchDepth; }
    void EndDelivery();
    void ApplyPendingChanges();
    bool References(const iMessageListener* listener) const;
    void Link(iMessageListener* listener);
    void UnlinkIfUnreferenced(iMessageListener* listener);
    // Called by a listener's destructor.
    void ForgetListener(iMessageListener* listener);

    KXVector<iMessageListener*> m_listeners;
    KXVector<PendingChange> m_pendingChanges;
    int m_dispatchDepth = 0;
    std::deque<Message> m_queue;
    std::unique_ptr<Mutex> m_mutex;
};

}  // namespace KX
