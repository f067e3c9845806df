#pragma once
// What the application tests share: a content folder of their own (branding,
// the engine scripts, a command script), save and runtime folders below it,
// and a capture of the debug output.

#include <memory>
#include <string>
#include <vector>

#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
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

// Keeps an application's game window, closed, to the end of the process
// once the application has gone; declared before the application, so that
// it goes after it. A game window ends GLFW when it goes, which unloads the
// GL driver: what the driver still holds for a renderer would then show up
// as leaks with no module to name. The application itself goes with its
// test, so that no later test finds it.
class GameWindowKeeper {
public:
    GameWindowKeeper() = default;
    GameWindowKeeper(const GameWindowKeeper&) = delete;
    GameWindowKeeper& operator=(const GameWindowKeeper&) = delete;
    ~GameWindowKeeper() {
        if (!m_Window) return;
        // Closed, nothing of the window reaches the application that made it.
        m_Window->Destroy();
        static auto* const kept = new std::vector<std::shared_ptr<GameWindowAbstract>>;
        kept->push_back(std::move(m_Window));
    }
    void Keep(const std::shared_ptr<GameWindowAbstract>& window) { m_Window = window; }

private:
    std::shared_ptr<GameWindowAbstract> m_Window;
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
