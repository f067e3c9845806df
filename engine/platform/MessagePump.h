#pragma once
// The main loop's message pump. Window events arrive through GLFW, which is
// polled once per call while it is up; the window replaces the polling with
// its own hook (it must skip polling from inside its own callbacks).

#include <functional>

namespace KX {

// Handles the pending window events. Always false: GLFW hands over all
// pending events in one poll, so there is never a further message waiting.
// Runs whatever the window's state, so a minimised window still gets its
// restore event while the loop only sleeps.
bool PumpMessages();

// Replaces the default polling (empty restores it); returns the old hook.
using MessagePumpHook = std::function<void()>;
MessagePumpHook SetMessagePumpHook(MessagePumpHook hook);

}  // namespace KX
