#include "engine/framework/MessageSender.h"

#include "engine/framework/iMessageListener.h"

namespace KX {

namespace {

MessageSender* g_applicationSender = nullptr;

}  // namespace

MessageSender* MessageSender::GetApplicationSender() { return g_applicationSender; }

void MessageSender::SetApplicationSender(MessageSender* sender) { g_applicationSender = sender; }

MessageSender::MessageSender() : m_mutex(Mutex::Create("MessageSender")) {}

MessageSender::~MessageSender() {
    if (g_applicationSender == this) g_applicationSender = nullptr;
    // Messages still queued are dropped undelivered. The listeners outlive us
    // or not; either way they must not keep a link back to this sender.
    for (iMessageListener* listener : m_listeners)
        if (listener) listener->m_senders.Remove(this);
    for (const PendingChange& change : m_pendingChanges)
        if (change.listener) change.listener->m_senders.Remove(this);
}

void MessageSender::PostMessage(const Message& message, int mode) {
    if (mode == 0) {
        SendMessage(message, nullptr);
        return;
    }
    MutexLock lock(m_mutex.get());
    m_queue.push_back(message);
}

void MessageSender::SendMessage(const Message& message, KXVector<iMessageListener*>* nullCollector) {
    BeginDelivery();
    // The list keeps its length while a delivery runs (changes are deferred),
    // so indexes stay valid even when a listener sends or dispatches itself.
    const int count = m_listeners.Count();
    for (int i = 0; i < count; ++i) {
        iMessageListener* listener = m_listeners[i];
        if (listener)
            listener->OnMessage(message);
        else if (nullCollector)
            nullCollector->PushBack(nullptr);
    }
    EndDelivery();
}

void MessageSender::DispatchQueued() {
    BeginDelivery();
    for (;;) {
        Message message;
        {
            MutexLock lock(m_mutex.get());
            if (m_queue.empty()) break;
            // Out of the queue before delivery: a nested dispatch (a frame run
            // from inside a listener) must neither repeat this message nor
            // drop the next one.
            message = std::move(m_queue.front());
            m_queue.pop_front();
        }
        SendMessage(message, nullptr);
    }
    EndDelivery();
}

void MessageSender::AddListener(iMessageListener* listener) {
    if (!listener) return;
    if (m_dispatchDepth > 0) {
        m_pendingChanges.PushBack({kAppendUnlessPresent, listener});
        Link(listener);
        return;
    }
    if (HasListener(listener)) return;
    m_listeners.PushBack(listener);
    Link(listener);
}

void MessageSender::RemoveListener(iMessageListener* listener) {
    if (!listener) return;
    if (m_dispatchDepth <= 0) {
        m_listeners.Remove(listener);
        UnlinkIfUnreferenced(listener);
        return;
    }
    // During a delivery: skip it from now on, and drop it (or cancel an
    // addition recorded earlier) when the outermost delivery ends.
    bool known = false;
    for (iMessageListener*& slot : m_listeners) {
        if (slot == listener) {
            slot = nullptr;
            known = true;
        }
    }
    for (const PendingChange& change : m_pendingChanges)
        if (change.listener == listener) known = true;
    if (known) m_pendingChanges.PushBack({kRemove, listener});
}

bool MessageSender::HasListener(const iMessageListener* listener) const {
    for (const iMessageListener* entry : m_listeners)
        if (entry == listener) return true;
    return false;
}

int MessageSender::GetListenerCount() const {
    int count = 0;
    for (const iMessageListener* entry : m_listeners)
        if (entry) ++count;
    return count;
}

int MessageSender::GetQueuedCount() const {
    MutexLock lock(m_mutex.get());
    return static_cast<int>(m_queue.size());
}

void MessageSender::EndDelivery() {
    if (--m_dispatchDepth > 0) return;
    ApplyPendingChanges();
    // Compact the slots cleared during the delivery.
    int kept = 0;
    for (int i = 0; i < m_listeners.Count(); ++i)
        if (m_listeners[i]) m_listeners[kept++] = m_listeners[i];
    m_listeners.Resize(kept);
}

void MessageSender::ApplyPendingChanges() {
    KXVector<PendingChange> changes;
    changes.Swap(m_pendingChanges);
    for (const PendingChange& change : changes) {
        iMessageListener* listener = change.listener;
        if (!listener) continue;
        switch (change.operation) {
            case kAppend: m_listeners.PushBack(listener); break;
            case kAppendUnlessPresent:
                if (!HasListener(listener)) m_listeners.PushBack(listener);
                break;
            case kRemove: m_listeners.Remove(listener); break;
        }
    }
    for (const PendingChange& change : changes)
        if (change.listener) UnlinkIfUnreferenced(change.listener);
}

bool MessageSender::References(const iMessageListener* listener) const {
    if (HasListener(listener)) return true;
    for (const PendingChange& change : m_pendingChanges)
        if (change.listener == listener) return true;
    return false;
}

void MessageSender::Link(iMessageListener* listener) {
    for (MessageSender* sender : listener->m_senders)
        if (sender == this) return;
    listener->m_senders.PushBack(this);
}

void MessageSender::UnlinkIfUnreferenced(iMessageListener* listener) {
    if (!References(listener)) listener->m_senders.Remove(this);
}

void MessageSender::ForgetListener(iMessageListener* listener) {
    if (m_dispatchDepth > 0) {
        for (iMessageListener*& slot : m_listeners)
            if (slot == listener) slot = nullptr;
    } else {
        for (int i = m_listeners.Count() - 1; i >= 0; --i)
            if (m_listeners[i] == listener) m_listeners.Erase(m_listeners.begin() + i);
    }
    // Pending changes are not walked during a delivery, so they can shrink now.
    for (int i = m_pendingChanges.Count() - 1; i >= 0; --i)
        if (m_pendingChanges[i].listener == listener) m_pendingChanges.Erase(m_pendingChanges.begin() + i);
    listener->m_senders.Remove(this);
}

}  // namespace KX
