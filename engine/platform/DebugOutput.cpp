#include "engine/platform/DebugOutput.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace KX {

namespace {

// Plain std::mutex on purpose: the engine's own lock reports its failures
// through this very function. The sound mixer's thread may write here too.
std::mutex g_SinkLock;
DebugSink g_Sink;
std::atomic<bool> g_ToStderr{true};

}  // namespace

void DebugOutput(const utf8string& text, const utf8string& header) {
    std::string output;
    if (!header.IsEmpty()) {
        output.reserve(header.Bytes().size() + 2 + text.Bytes().size());
        output += header.Bytes();
        output += "\n\t";
    }
    output += text.Bytes();

    if (g_ToStderr.load()) {
        std::fwrite(output.data(), 1, output.size(), stderr);
        std::fflush(stderr);
    }
    // Called outside the lock so that a sink may itself write debug output.
    DebugSink sink;
    {
        std::lock_guard<std::mutex> lock(g_SinkLock);
        sink = g_Sink;
    }
    if (sink) sink(output);
}

void DebugPrint(const char* format, ...) {
    if (!format) return;
    std::vector<char> buffer(10240);
    for (;;) {
        va_list args;
        va_start(args, format);
        const int needed = std::vsnprintf(buffer.data(), buffer.size(), format, args);
        va_end(args);
        if (needed < 0) return;
        if (static_cast<size_t>(needed) < buffer.size()) {
            DebugOutput(utf8string(buffer.data(), static_cast<size_t>(needed)));
            return;
        }
        buffer.resize(static_cast<size_t>(needed) + 1);
    }
}

DebugSink SetDebugSink(DebugSink sink) {
    std::lock_guard<std::mutex> lock(g_SinkLock);
    DebugSink previous = std::move(g_Sink);
    g_Sink = std::move(sink);
    return previous;
}

void SetDebugOutputToStderr(bool enabled) { g_ToStderr.store(enabled); }

}  // namespace KX
