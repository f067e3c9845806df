#pragma once
// The debugger's output: on this platform standard error, plus an optional
// sink that receives the same text (tests capture script tracebacks and log
// output through it).

#include "engine/core/utf8string.h"

#include <functional>
#include <string>

namespace KX {

// Writes header + "\n\t" + text, or the text alone when the header is empty.
void DebugOutput(const utf8string& text, const utf8string& header = utf8string());

// Formats like printf and writes the result without header. The text is never
// cut short: the buffer grows to what the format needs.
void DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives every text written to the debug output, exactly as written
// (its UTF-8 bytes).
// An empty function removes the sink. Returns the sink it replaces.
using DebugSink = std::function<void(const std::string& text)>;
DebugSink SetDebugSink(DebugSink sink);

// Turns the copy to standard error off or on (on by default); tests that
// write thousands of entries switch it off to keep their output readable.
void SetDebugOutputToStderr(bool enabled);

}  // namespace KX
