#pragma once

#include <memory>

#include "engine/core/BaseObject.h"

namespace KX {

// One engine message: a type number (see MessageTypes.h) and an optional
// shared payload. Copies share the payload, so a queued copy keeps it alive
// until the last receiver is done with it.
class Message {
public:
    Message() = default;
    explicit Message(int type, std::shared_ptr<Interface> data = nullptr) : type(type), data(std::move(data)) {}
    Message(const Message&) = default;
    Message(Message&&) noexcept = default;
    Message& operator=(const Message&) = default;
    Message& operator=(Message&&) noexcept = default;
    virtual ~Message();

    // The payload as the class a receiver expects; empty when there is none
    // or it is of another class (which then counts as none).
    template <class T>
    std::shared_ptr<T> GetData() const {
        return std::dynamic_pointer_cast<T>(data);
    }

    int type = 0;
    std::shared_ptr<Interface> data;
};

}  // namespace KX
