#pragma once

#include "engine/core/BaseObject.h"
#include "engine/core/KXVector.h"

namespace KX {

class Message;
class MessageSender;

// Receives engine messages from the senders it is registered with. A listener
// takes itself out of every sender when it is destroyed, also in the middle of
// a delivery, so no sender ever calls a listener that is gone.
class iMessageListener : public Interface {
public:
    iMessageListener() = default;
    // A copy is a new listener: it is registered nowhere.
    iMessageListener(const iMessageListener&) : Interface() {}
    iMessageListener& operator=(const iMessageListener&) { return *this; }
    ~iMessageListener() override;

    virtual void OnMessage(const Message& message) = 0;

private:
    friend class MessageSender;

    // The senders whose list, or whose pending changes, name this listener.
    KXVector<MessageSender*> m_senders;
};

}  // namespace KX
