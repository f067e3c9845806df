/*
 * Routes debug output into a string that the sink and the capture share, and restores the former
 * sink at the end.
 */
#include "tests/support/LogCapture.h"

namespace KX::TestSupport {

DebugCapture::DebugCapture() : m_Written(std::make_shared<Written>()) {
    std::shared_ptr<Written> written = m_Written;
    m_Previous = SetDebugSink([written](const std::string& text) {
        std::lock_guard<std::mutex> lock(written->lock);
        written->text += text;
    });
    SetDebugOutputToStderr(false);
}

DebugCapture::~DebugCapture() {
    SetDebugSink(m_Previous);
    SetDebugOutputToStderr(true);
}

bool DebugCapture::Contains(const std::string& part) const { return Text().find(part) != std::string::npos; }

// Moves on by one character, so overlapping matches count: "aa" is found twice in "aaa".
int DebugCapture::Count(const std::string& part) const {
    int count = 0;
    for (size_t at = Text().find(part); at != std::string::npos; at = Text().find(part, at + 1)) ++count;
    return count;
}

void DebugCapture::Clear() {
    std::lock_guard<std::mutex> lock(m_Written->lock);
    m_Written->text.clear();
}

// The base constructor has already installed the sink when the log is made.
LogCapture::LogCapture() : m_Log(std::make_unique<Log>(LogFlag::Info | LogFlag::ToScreen, "test", "Maz Test")) {
    SetLog(m_Log.get());
}

// Runs before m_Log is freed, so the global log never points at a dead object.
LogCapture::~LogCapture() { SetLog(nullptr); }

}  // namespace KX::TestSupport
