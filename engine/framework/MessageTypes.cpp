/*
 * Maps engine message types to a readable name and a way of delivery, all held in one constant
 * table. The lookup by type searches that table, and the choice of post mode rests on the lookup,
 * so a changed row takes effect in both. Nothing here is written after initialisation.
 */
#include "engine/framework/MessageTypes.h"

namespace KX {

namespace {

using D = eMessageDelivery;

// A type added to the enum needs a row here too; without one the lookup gives null and the type is
// queued.
const MessageTypeInfo kMessageTypes[] = {
    {eMsgMouseMove, "mouse moved", D::AtOnce},
    {eMsgMouseLeftDown, "left button down", D::AtOnce},
    {eMsgMouseLeftUp, "left button up", D::AtOnce},
    {eMsgMouseMiddleDown, "middle button down", D::AtOnce},
    {eMsgMouseMiddleUp, "middle button up", D::AtOnce},
    {eMsgMouseRightDown, "right button down", D::AtOnce},
    {eMsgMouseRightUp, "right button up", D::AtOnce},
    {eMsgScroll, "scroll", D::Queued},
    {eMsgCancel, "cancel", D::NoSender},
    {eMsgTouchBegan, "touch began", D::NoSender},
    {eMsgTouchMoved, "touch moved", D::NoSender},
    {eMsgTouchEnded, "touch ended", D::NoSender},
    {eMsgPinchScale, "pinch scale", D::NoSender},
    {eMsgKeyDown, "key pressed", D::Queued},
    {eMsgKeyUp, "key released", D::Queued},
    {eMsgChar, "character typed", D::Queued},
    {eMsgFullscreenChanged, "full-screen mode changed", D::Queued},
    {eMsgMinimizedChanged, "minimised state changed", D::Queued},
    {eMsgActiveChanged, "active state changed", D::Queued},
    {eMsgWindowResized, "window restored or resized", D::Queued},
    {eMsgCursorChanged, "cursor changed", D::Queued},
    {eMsgCloseRequest, "close request", D::AtOnce},
    {eMsgVideoEnded, "video reached its end", D::Queued},
    {eMsgInputFocusGained, "text input got the focus", D::Queued},
    {eMsgInputFocusLost, "text input lost the focus", D::Queued},
    {eMsgPlayersReloaded, "profiles file read again", D::Queued},
    {eMsgCommand, "command", D::NoSender},
};

}  // namespace

const MessageTypeInfo* GetEngineMessageTypes(size_t* count) {
    if (count) *count = sizeof(kMessageTypes) / sizeof(kMessageTypes[0]);
    return kMessageTypes;
}

// The pointer refers to the static table, so the caller must not free it.
const MessageTypeInfo* FindEngineMessageType(int type) {
    for (const MessageTypeInfo& info : kMessageTypes)
        if (info.type == type) return &info;
    return nullptr;
}

int GetPostMode(int type) {
    const MessageTypeInfo* info = FindEngineMessageType(type);
    // Only AtOnce rows give 0. For example 1026 gives 0 and 258 gives 2, while 33, marked
    // NoSender, and an unlisted 9999 both end at 2.
    return info && info->delivery == eMessageDelivery::AtOnce ? 0 : 2;
}

}  // namespace KX
