#pragma once
// What the window tests share: a sender whose listener records every message
// it receives (and when: at once, or from the queue), and a capture of the
// log's entries.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/framework/Message.h"
#include "engine/framework/MessageSender.h"
#include "engine/framework/iMessageListener.h"
#include "engine/platform/DebugOutput.h"
#include "tests/support/LogCapture.h"

namespace KX {
namespace test {

class MessageRecorder : public iMessageListener {
public:
    struct Entry {
        Message message;
        bool fromQueue;
    };

    explicit MessageRecorder(MessageSender* sender) : m_sender(sender) { sender->AddListener(this); }

    void OnMessage(const Message& message) override {
        entries.push_back({message, m_dispatching});
        if (onMessage) onMessage(message);
    }

    // Delivers what the sender queued.
    void Dispatch() {
        m_dispatching = true;
        m_sender->DispatchQueued();
        m_dispatching = false;
    }

    std::vector<int> Types() const {
        std::vector<int> types;
        for (const Entry& entry : entries) types.push_back(entry.message.type);
        return types;
    }
    // The entries of one type, in arrival order.
    std::vector<Entry> OfType(int type) const {
        std::vector<Entry> found;
        for (const Entry& entry : entries)
            if (entry.message.type == type) found.push_back(entry);
        return found;
    }
    template <class T>
    std::shared_ptr<T> LastData(int type) const {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->message.type == type) return it->message.GetData<T>();
        return nullptr;
    }
    bool Has(int type) const { return !OfType(type).empty(); }
    void Clear() { entries.clear(); }

    std::vector<Entry> entries;
    std::function<void(const Message&)> onMessage;

private:
    MessageSender* m_sender;
    bool m_dispatching = false;
};

using TestSupport::LogCapture;

}  // namespace test
}  // namespace KX
