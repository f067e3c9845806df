#pragma once
// KX::LuaState: the application's one Lua 5.1 interpreter. It opens the
// standard libraries and the engine's globals, runs script files and source
// strings, keeps the list of files to run again on a reload, and supplies the
// message handler of every protected call the engine makes, so that script
// errors never unwind into native code: a failed compile or call yields nil,
// and the error's text with the traceback is reported (ReportScriptError).
//
// Script files are read through one seam, the state's file reader (by default
// the plain disk; the archive layer installs its own), which also serves the
// scripts' own loadfile, dofile and require.

#include <functional>
#include <string>

#include "engine/core/BaseObject.h"
#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"
#include "engine/script/LuaVar.h"

struct lua_State;

namespace KX {

class Application;

class LuaState : public BaseObject {
public:
    struct ReloadEntry {
        utf8string name;  // the path as given to DoFile
        float priority;   // the sort key, ascending
    };

    // What the file reader hands over for one script.
    struct ScriptFile {
        std::string bytes;
        // The archive layer does not know whether the entry is scrambled: a
        // syntax error is retried once on unscrambled contents.
        bool possiblyScrambled = false;
        // An entry that counts as valid without compiling it (packed or
        // compressed content).
        bool trusted = false;
    };
    // Reads a script's bytes by its UTF-8 path; false when there is no such file.
    using FileReader = std::function<bool(const utf8string& path, ScriptFile& out)>;
    // Undoes the archive layer's scrambling of a buffer in place.
    using Unscrambler = std::function<void(std::string& bytes)>;
    // Scrambles a written file in place; false on failure.
    using FileScrambler = std::function<bool(const utf8string& path)>;

    // Opens the interpreter at once. The newest state becomes the application's
    // state (GetMain) until another one is made or it is destroyed. Objects
    // may outlive the state (their tables are let go when it closes); plain
    // KX::LuaVars must not.
    explicit LuaState(Application* owner = nullptr);
    ~LuaState() override;

    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    // The state objects bind their tables to and the engine's texts are read
    // from; null when there is none.
    static LuaState* GetMain();
    static void SetMain(LuaState* state);

    Application* GetOwner() const { return m_Owner; }

    // False only when the interpreter cannot be created.
    bool OpenState();

    // Runs a script file; a priority other than -1 records it for reloading.
    LuaVar DoFile(const utf8string& path, float priority = -1.0f);
    // Runs source text as the chunk "Run From String"; never recorded.
    LuaVar DoString(const utf8string& text);
    // Runs every recorded file again in priority order, skipping files that
    // already ran during this reload.
    void ReloadFiles();
    bool IsValidScriptFile(const utf8string& path);
    // Whether the text compiles; may unscramble the text in place.
    bool IsValidScriptBuffer(utf8string& text, bool allowUnscramble);

    LuaVar GetClass(const utf8string& name);
    // Notes the global getClass as it stands, once engine/core.lua has made
    // it. While that function stays the global one, GetClass reads what it
    // would answer (classes[name], raw) without calling into the
    // interpreter: every object made binds its class table that way, several
    // times over along its chain of base classes.
    void NoteStockClassLookup();
    LuaVar GetEngineTable();
    LuaVar GetGlobals();
    LuaVar NewTable();
    // Full collection; the memory freed, in KB.
    int CollectGarbage();
    void Pop(int n);

    lua_State* GetL() const { return m_L; }
    static lua_State* GetLuaState(const LuaState* state) { return state ? state->m_L : nullptr; }
    // The KX::LuaState of an interpreter (or of one of its threads).
    static LuaState* FromLua(lua_State* L);
    // Calls body over the top nargs values in one protected call without a
    // message handler; its nresults results are left in their place. False
    // when it raised an error: nothing is left above the arguments' slot and
    // nothing is reported. For a hot run of reads done with the interpreter's
    // own operations, which falls back on the careful, reporting reads when
    // one of them fails. key: the address of a static object of the caller,
    // under which the function is made once per interpreter.
    static bool CallQuietly(lua_State* L, const void* key, int (*body)(lua_State*), int nargs, int nresults);

    // Calls the scripts' serializeTable(name, table, fileName, number); with
    // scramble set, the written file is scrambled in place afterwards.
    LuaVar SerializeTable(const LuaVar& table, const utf8string& name, const utf8string& fileName, bool scramble,
                          int number);

    utf8string DumpStack();
    // debug.traceback rewritten line by line; also written to the debug output.
    static utf8string GetTraceback(lua_State* L, const char* message);
    // A script's failure: an error entry of the log, or the debug output
    // while there is no log.
    static void ReportScriptError(const std::string& text);
    static utf8string TypeName(int type);

    // Native functions given to the interpreter.
    static int ErrorHandler(lua_State* L);
    static int AlertHandler(lua_State* L);
    static int PanicHandler(lua_State* L);
    static int PrintToLog(lua_State* L);
    // KX.messageBox: a text, or a table {msg|[1], head|[2], style}.
    static int LuaMessageBox(const LuaVar& value);

    const KXVector<ReloadEntry>& GetReloadList() const { return m_ReloadList; }
    const KXVector<utf8string>& GetRunList() const { return m_RunList; }

    // --- seams to the archive layer ---
    void SetFileReader(FileReader reader);
    void SetUnscrambler(Unscrambler unscrambler);
    void SetFileScrambler(FileScrambler scrambler);
    const Unscrambler& GetUnscrambler() const { return m_Unscrambler; }
    // Reads a script through the file reader.
    bool ReadScriptFile(const utf8string& path, ScriptFile& out) const;
    // The default reader: the whole file from the disk.
    static bool ReadDiskFile(const utf8string& path, ScriptFile& out);

private:
    LuaVar RunFile(const utf8string& path);
    // Compiles the script's bytes (BOM skipped) under the chunk name; on a
    // syntax error of a possibly scrambled entry retries once unscrambled.
    int LoadScript(ScriptFile& file, const char* chunkName);
    // Runs the compiled chunk on top of the stack; the first result or nil.
    LuaVar RunLoadedChunk(int base);
    // Reports the message a failed compile left on top of the stack.
    void ReportCompileError();
    void RegisterEngineFunctions();

    Application* m_Owner;
    lua_State* m_L = nullptr;
    KXVector<ReloadEntry> m_ReloadList;
    KXVector<utf8string> m_RunList;
    FileReader m_FileReader;
    Unscrambler m_Unscrambler;
    FileScrambler m_FileScrambler;
};

}  // namespace KX
