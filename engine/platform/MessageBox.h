#pragma once
// Message boxes without modal UI: a headless or full-screen run must never
// stop and wait. The caption and text go to the debug output and the log; the
// answer comes from a replaceable handler, by default the answer that lets
// the program go on.

#include "engine/core/utf8string.h"

#include <functional>

namespace KX {

using MessageBoxKind = int;
namespace MessageBoxKinds {
constexpr MessageBoxKind Ok = 0;
constexpr MessageBoxKind OkCancel = 1;
constexpr MessageBoxKind YesNo = 2;
constexpr MessageBoxKind YesNoCancel = 3;
constexpr MessageBoxKind AbortRetryIgnore = 4;
}  // namespace MessageBoxKinds

using MessageBoxResult = int;
namespace MessageBoxResults {
constexpr MessageBoxResult Ok = 1;
constexpr MessageBoxResult Cancel = 2;  // also any answer not listed here
constexpr MessageBoxResult Yes = 3;
constexpr MessageBoxResult No = 4;
constexpr MessageBoxResult Abort = 5;
constexpr MessageBoxResult Retry = 6;
constexpr MessageBoxResult Ignore = 202;
}  // namespace MessageBoxResults

// The answer given when no handler is set: OK, OK, Yes, Yes, Ignore for the
// kinds 0 to 4, OK for any other kind (which shows as an OK box).
MessageBoxResult DefaultMessageBoxAnswer(MessageBoxKind kind);

// Answers a message box; it must not block. An answer that is not one of the
// results above counts as Cancel.
using MessageBoxHandler =
    std::function<MessageBoxResult(const utf8string& text, const utf8string& caption, MessageBoxKind kind)>;

// Replaces the handler (empty restores the default answers); returns the old one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The button labels and the owner window are accepted for other platforms
// and not used here.
MessageBoxResult ShowMessageBox(const utf8string& text, const utf8string& caption, MessageBoxKind kind,
                                const utf8string& button1 = utf8string(), const utf8string& button2 = utf8string(),
                                const utf8string& button3 = utf8string(), void* ownerWindow = nullptr);

}  // namespace KX
