#pragma once
// What the application tests share: a content folder of their own (branding,
// the engine scripts, a command script), save and runtime folders below it,
// and a capture of the debug output.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "engine/framework/Application.h"
#include "engine/platform/DebugOutput.h"
#include "tests/support/TempFolder.h"

namespace KX {
namespace test {

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteWholeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A content folder the application can start from. The process's current
// folder becomes the content folder; XDG_DATA_HOME and XDG_RUNTIME_DIR point
// below the temporary folder, so saves and locks stay inside the test.
class ContentFolder {
public:
    ContentFolder() : m_Folder("kx_app") {
        m_Content = m_Folder / "content";
        m_SaveHome = m_Folder / "save";
        m_Runtime = m_Folder / "run";
        std::filesystem::create_directories(m_Content);
        std::filesystem::create_directories(m_SaveHome);
        std::filesystem::create_directories(m_Runtime);
        std::filesystem::permissions(m_Runtime, std::filesystem::perms::owner_all);
        ::setenv("XDG_DATA_HOME", m_SaveHome.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", m_Runtime.c_str(), 1);
        const char* source = std::getenv("KX_SOURCE_DIR");
        const std::string core = ReadWholeFile(std::string(source ? source : ".") + "/content/engine/core.lua");
        Write("engine/core.lua", core);
        Write("branding/branding.lua", "useSteam = false\n");
        Write("engine/sprites.lua", "spritesRan = true\n");
        Write("engine/modifiers.lua", "modifiersRan = true\n");
        if (::chdir(m_Content.c_str()) != 0)
            m_Content.clear();
    }

    void Write(const std::string& relativePath, const std::string& text) const {
        WriteWholeFile(m_Content + "/" + relativePath, text);
    }
    void Remove(const std::string& relativePath) const { std::filesystem::remove(m_Content + "/" + relativePath); }

    // The command script, as "script/Application.lua".
    void WriteScript(const std::string& entries) const {
        Write("script/Application.lua", "return {\n" + entries + "\n}\n");
    }

    const std::string& Content() const { return m_Content; }
    const std::string& SaveHome() const { return m_SaveHome; }
    const std::string& Runtime() const { return m_Runtime; }
    // The save folder an application named gameId uses without branding settings.
    std::string SaveFolder(const std::string& gameId) const { return m_SaveHome + "/Quillfern/Games/" + gameId; }

private:
    KX::Test::TempFolder m_Folder;
    std::string m_Content;
    std::string m_SaveHome;
    std::string m_Runtime;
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
