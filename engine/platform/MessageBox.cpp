/*
 * Answers a message box in three steps: the request goes to the debug output, the handler or the
 * default table picks the answer, and the log records both. The debug output comes first, so the
 * request is passed on even if the handler does not return.
 */
#include "engine/platform/MessageBox.h"

#include "engine/core/Log.h"
#include "engine/platform/DebugOutput.h"

#include <mutex>

namespace KX {

namespace {

std::mutex g_HandlerLock;
MessageBoxHandler g_Handler;

const char* KindName(MessageBoxKind kind) {
    static const char* const names[] = {"OK", "OK/Cancel", "Yes/No", "Yes/No/Cancel", "Abort/Retry/Ignore"};
    return (kind >= 0 && kind <= 4) ? names[kind] : names[0];
}

// The results are listed one by one because they are not a continuous range: 1 to 6, then 202. An
// answer of 7 becomes Cancel.
MessageBoxResult Normalised(MessageBoxResult answer) {
    using namespace MessageBoxResults;
    switch (answer) {
        case Ok:
        case Cancel:
        case Yes:
        case No:
        case Abort:
        case Retry:
        case Ignore: return answer;
        default: return Cancel;
    }
}

}  // namespace

MessageBoxResult DefaultMessageBoxAnswer(MessageBoxKind kind) {
    using namespace MessageBoxResults;
    static const MessageBoxResult answers[] = {Ok, Ok, Yes, Yes, Ignore};
    return (kind >= 0 && kind <= 4) ? answers[kind] : Ok;
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard<std::mutex> lock(g_HandlerLock);
    MessageBoxHandler previous = std::move(g_Handler);
    g_Handler = std::move(handler);
    return previous;
}

MessageBoxResult ShowMessageBox(const utf8string& text, const utf8string& caption, MessageBoxKind kind,
                                const utf8string&, const utf8string&, const utf8string&, void*) {
    DebugOutput(text + "\n", utf8string("Message box [") + KindName(kind) + "] " + caption);

    MessageBoxHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_HandlerLock);
        // Calling a copy outside the lock lets a handler show another box or replace itself
        // without deadlocking.
        handler = g_Handler;
    }
    // Only a handler's answer needs normalising; the default table holds listed results alone.
    const MessageBoxResult answer = handler ? Normalised(handler(text, caption, kind)) : DefaultMessageBoxAnswer(kind);
    KX_LOG_INFO("Message box [%s] \"%s\": %s -> answered %d", KindName(kind), caption.c_str(), text.c_str(), answer);
    return answer;
}

}  // namespace KX
