#include "engine/framework/Message.h"

namespace KX {

Message::~Message() = default;

}  // namespace KX
