#pragma once

#include <utility>

#include "engine/core/BaseObject.h"

namespace KX {

// A message payload of one value: a flag (full screen, minimised, active,
// profiles merged), a text, an untyped pointer (the video) or a text input.
template <class T>
class TemplateMessageData : public Interface {
public:
    TemplateMessageData() : value() {}
    explicit TemplateMessageData(T v) : value(std::move(v)) {}

    T value;
};

}  // namespace KX
