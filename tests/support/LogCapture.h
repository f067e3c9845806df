#pragma once
// What a test reads back of the engine's own output. A DebugCapture keeps
// everything written to the debug output while it lives; a LogCapture also
// installs a global log (information and above, to the debug output) for as
// long. Neither lets the text reach stderr meanwhile.

#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DebugOutput.h"

namespace KX::TestSupport {

class DebugCapture {
public:
    DebugCapture();
    ~DebugCapture();
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    // Read once the writers are done: the text is not copied under the lock.
    const std::string& Text() const { return m_Written->text; }
    bool Contains(const std::string& part) const;
    int Count(const std::string& part) const;
    void Clear();

private:
    struct Written {
        std::mutex lock;
        std::string text;
    };
    // Shared with the sink: another thread may have taken the sink just
    // before it was put back, and write after this capture is gone.
    std::shared_ptr<Written> m_Written;
    DebugSink m_Previous;
};

class LogCapture : public DebugCapture {
public:
    LogCapture();
    ~LogCapture();

private:
    std::unique_ptr<Log> m_Log;
};

}  // namespace KX::TestSupport
