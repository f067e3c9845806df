#pragma once
// Shared pieces of the drawing-context tests: the recording renderer, render
// state with a position, and a log capture.

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/graphics/GraphicsSettings.h"
#include "engine/platform/DebugOutput.h"
#include "tests/support/PositionedSettings.h"
#include "tests/support/RecordingRenderer.h"

namespace KX {
namespace test {

// Everything the global log writes while it lives.
class LogCapture {
public:
    LogCapture()
    {
        m_previous = SetDebugSink([this](const std::string& t) { text += t; });
        SetDebugOutputToStderr(false);
        m_log = std::make_unique<Log>(LogFlag::Info | LogFlag::ToScreen, "test", "test");
        SetLog(m_log.get());
    }
    ~LogCapture()
    {
        SetLog(nullptr);
        SetDebugOutputToStderr(true);
        SetDebugSink(m_previous);
    }
    std::string text;

private:
    DebugSink m_previous;
    std::unique_ptr<Log> m_log;
};

}  // namespace test
}  // namespace KX
