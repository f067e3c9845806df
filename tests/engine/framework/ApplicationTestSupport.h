#pragma once
// What the application tests share: a content folder of their own (branding,
// the engine scripts, a command script), save and runtime folders below it,
// and a capture of the debug output.

#include <memory>
#include <string>

#include "engine/framework/Application.h"
#include "engine/platform/DebugOutput.h"
#include "tests/support/ContentFolderBase.h"

namespace KX {
namespace test {

using KX::Test::ReadWholeFile;
using KX::Test::WriteWholeFile;

// A content folder the application can start from, with sprite and modifier
// scripts that only record that they ran. The process's current folder
// becomes the content folder.
class ContentFolder : public KX::Test::ContentFolderBase {
public:
    ContentFolder() : ContentFolderBase("kx_app") {
        Write("engine/sprites.lua", "spritesRan = true\n");
        Write("engine/modifiers.lua", "modifiersRan = true\n");
        EnterContent();
    }

    // The save folder an application named gameId uses without branding settings.
    std::string SaveFolder(const std::string& gameId) const { return SaveHome() + "/Quillfern/Games/" + gameId; }
};

// Collects what is written to the debug output while it lives.
class DebugCapture {
public:
    DebugCapture() {
        SetDebugOutputToStderr(false);
        m_Previous = SetDebugSink([this](const std::string& text) { m_Text += text; });
    }
    ~DebugCapture() {
        SetDebugSink(m_Previous);
        SetDebugOutputToStderr(true);
    }
    const std::string& Text() const { return m_Text; }

private:
    std::string m_Text;
    DebugSink m_Previous;
};

}  // namespace test
}  // namespace KX
