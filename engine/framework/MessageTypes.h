#pragma once

#include <cstddef>

namespace KX {

// The engine's message types. The game adds types of its own; these must stay
// distinct from them.
enum eMessageType : int {
    eMsgMouseMove = 1,
    eMsgMouseLeftDown = 2,
    eMsgMouseLeftUp = 3,
    eMsgMouseMiddleDown = 4,
    eMsgMouseMiddleUp = 5,
    eMsgMouseRightDown = 6,
    eMsgMouseRightUp = 7,
    eMsgScroll = 8,
    eMsgCancel = 9,
    eMsgTouchBegan = 33,
    eMsgTouchMoved = 34,
    eMsgTouchEnded = 35,
    eMsgPinchScale = 36,
    eMsgKeyDown = 258,
    eMsgKeyUp = 260,
    eMsgChar = 261,
    eMsgFullscreenChanged = 514,
    eMsgMinimizedChanged = 517,
    eMsgActiveChanged = 518,
    eMsgWindowResized = 519,
    eMsgCursorChanged = 524,
    eMsgCloseRequest = 1026,
    eMsgVideoEnded = 1793,
    eMsgInputFocusGained = 1825,
    eMsgInputFocusLost = 1826,
    eMsgPlayersReloaded = 2305,
    eMsgCommand = 2307,
};

// How the sender of a type hands it over: at once (inside the sending call),
// queued until the end of the next update, or not sent on this platform.
enum class eMessageDelivery { AtOnce, Queued, NoSender };

struct MessageTypeInfo {
    int type;
    const char* name;
    eMessageDelivery delivery;
};

// Every engine message type, in ascending order of type.
const MessageTypeInfo* GetEngineMessageTypes(size_t* count);

// The entry of an engine message type; null for a type the engine does not use.
const MessageTypeInfo* FindEngineMessageType(int type);

// The mode to pass to MessageSender::PostMessage for an engine type: 0 at once,
// 2 queued. Types the engine does not know are queued.
int GetPostMode(int type);

}  // namespace KX
