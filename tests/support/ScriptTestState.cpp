#include "tests/support/ScriptTestState.h"

#include <cstdlib>
#include <filesystem>

#include <lua5.1/lua.hpp>

namespace KX {
namespace Test {

ScriptTestState::ScriptTestState(bool withCoreScript) : m_State(std::make_unique<LuaState>()) {
    if (withCoreScript) m_State->DoFile(utf8string(SourcePath("content/engine/core.lua")), -1.0f);
}

ScriptTestState::~ScriptTestState() = default;

LuaVar ScriptTestState::Run(const std::string& code) const { return m_State->DoString(utf8string(code)); }

int ScriptTestState::Top() const { return lua_gettop(m_State->GetL()); }

std::string ScriptTestState::SourcePath(const std::string& relative) {
    const char* root = std::getenv("KX_SOURCE_DIR");
    if (root && *root) return std::string(root) + "/" + relative;
    // Without the variable: the nearest folder above the working folder that
    // holds the engine's scripts (tests run inside the build folder).
    std::error_code error;
    for (std::filesystem::path folder = std::filesystem::current_path(error); !error && !folder.empty();
         folder = folder.parent_path()) {
        if (std::filesystem::exists(folder / "content/engine/core.lua", error)) return (folder / relative).string();
        if (folder == folder.parent_path()) break;
    }
    return "./" + relative;
}

}  // namespace Test
}  // namespace KX
