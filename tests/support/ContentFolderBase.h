#pragma once
// A content folder the application can start from, below a temporary folder
// of its own: the engine's core script and a branding script without Steam,
// with XDG_DATA_HOME and XDG_RUNTIME_DIR pointing at save and runtime folders
// beside it, so saves and locks stay inside the test. Test programs add the
// scripts they need and change into the folder.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace KX::Test {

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

class ContentFolderBase {
public:
    explicit ContentFolderBase(const std::string& prefix) : m_Folder(prefix) {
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
        Write("engine/core.lua", ReadWholeFile(std::string(source ? source : ".") + "/content/engine/core.lua"));
        Write("branding/branding.lua", "useSteam = false\n");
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

protected:
    // Makes the content folder the process's current folder.
    void EnterContent() {
        if (::chdir(m_Content.c_str()) != 0) m_Content.clear();
    }

private:
    TempFolder m_Folder;
    std::string m_Content;
    std::string m_SaveHome;
    std::string m_Runtime;
};

}  // namespace KX::Test
