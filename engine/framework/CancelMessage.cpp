/*
 * Defines the destructor of the veto payload outside its header.
 */
#include "engine/framework/CancelMessage.h"

namespace KX {

CancelMessage::~CancelMessage() = default;

}  // namespace KX
