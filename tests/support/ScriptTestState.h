#pragma once
// A Lua state for tests: a fresh KX::LuaState (the application's state while
// it lives) with the engine's own content/engine/core.lua run, and the debug
// output captured so that tests can read script tracebacks.

#include <memory>
#include <string>

#include "engine/platform/DebugOutput.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaVar.h"
#include "tests/support/LogCapture.h"

namespace KX {
namespace Test {

class ScriptTestState {
public:
    explicit ScriptTestState(bool withCoreScript = true);
    ~ScriptTestState();

    ScriptTestState(const ScriptTestState&) = delete;
    ScriptTestState& operator=(const ScriptTestState&) = delete;

    LuaState* State() const { return m_State.get(); }
    lua_State* L() const { return m_State->GetL(); }
    // DoString.
    LuaVar Run(const std::string& code) const;
    // The Lua stack's height.
    int Top() const;

    // Everything written to the debug output since the last Clear.
    const std::string& DebugText() const { return m_Debug.Text(); }
    void ClearDebugText() { m_Debug.Clear(); }

    // KX_SOURCE_DIR + "/" + relative; without the variable, the checkout found
    // above the working folder.
    static std::string SourcePath(const std::string& relative);

private:
    // Made before the state and gone after it, so that the state's last
    // words are captured too.
    TestSupport::DebugCapture m_Debug;
    std::unique_ptr<LuaState> m_State;
};

}  // namespace Test
}  // namespace KX
