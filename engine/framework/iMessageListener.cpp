#include "engine/framework/iMessageListener.h"

#include "engine/framework/MessageSender.h"

namespace KX {

iMessageListener::~iMessageListener() {
    // Take a copy: forgetting the listener edits m_senders.
    KXVector<MessageSender*> senders(m_senders);
    for (MessageSender* sender : senders) sender->ForgetListener(this);
    m_senders.Clear();
}

}  // namespace KX
