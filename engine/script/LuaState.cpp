/*
 * Runs Lua scripts for the engine and keeps one interpreter from opening to closing. Source from a
 * file or a string is compiled, retried once after unscrambling if it has a syntax error and may
 * be scrambled, then called above an error handler, and its first result comes back as a LuaVar.
 * Files pass through a replaceable reader and are noted in a run list; those given a priority also
 * enter a reload list that ReloadFiles works through. A registry entry leads from the raw
 * interpreter back to its LuaState. Methods that use the raw stack restore its height, mostly
 * through LuaStackGuard.
 */
#include "engine/script/LuaState.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/script/LuaFileLoader.h"
#include "engine/script/LuaInternal.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaStackGuard.h"

namespace KX {

namespace {

// Not owned. Destroying the state it points to leaves null; an earlier state does not come back by
// itself.
LuaState* g_MainState = nullptr;

// Registry key under which an interpreter keeps its KX::LuaState.
char g_StateKey;
// Registry key of the getClass that engine/core.lua made.
char g_StockClassLookupKey;

constexpr size_t kReaderBlockSize = 512;

// Hands Lua a script 512 bytes at a time; a UTF-8 byte-order mark at the start
// of a first block of more than two bytes is skipped.
struct BlockReader {
    // Borrowed: the string must stay alive and unchanged until lua_load returns.
    const std::string* bytes;
    size_t position;
    bool first;
};

// Lua calls this until it gets no bytes. A script of 1300 bytes arrives as 512, 512 and 276; with
// a byte-order mark the first block shrinks to 509, while position still advances by the full 512.
// A file holding just the mark yields a size of 0, which Lua also takes as the end.
const char* ReadBlock(lua_State*, void* data, size_t* size) {
    auto* reader = static_cast<BlockReader*>(data);
    const std::string& bytes = *reader->bytes;
    if (reader->position >= bytes.size()) {
        *size = 0;
        return nullptr;
    }
    size_t count = std::min(kReaderBlockSize, bytes.size() - reader->position);
    const char* block = bytes.data() + reader->position;
    reader->position += count;
    if (reader->first) {
        reader->first = false;
        if (count > 2 && std::memcmp(block, "\xEF\xBB\xBF", 3) == 0) {
            block += 3;
            count -= 3;
        }
    }
    *size = count;
    return block;
}

// Leaves exactly one value on the stack: the compiled function when the status is 0, otherwise the
// error value.
int LoadBytes(lua_State* L, const std::string& bytes, const char* chunkName) {
    BlockReader reader{&bytes, 0, true};
    return lua_load(L, &ReadBlock, &reader, chunkName);
}

}  // namespace

LuaState::LuaState(Application* owner) : m_Owner(owner) {
    OpenState();
    // Comes after OpenState, so GetMain still gives the previous state while the engine functions
    // are being registered. It runs even if the interpreter could not be created.
    SetMain(this);
}

LuaState::~LuaState() {
    if (g_MainState == this) g_MainState = nullptr;
    // Must come before lua_close: the objects let go of tables that live in this interpreter.
    LuaObject::ForgetTablesOf(this);
    if (m_L) {
        lua_gc(m_L, LUA_GCCOLLECT, 0);
        lua_close(m_L);
        m_L = nullptr;
    }
}

LuaState* LuaState::GetMain() { return g_MainState; }
void LuaState::SetMain(LuaState* state) { g_MainState = state; }

// The address of g_StateKey is the key, so it cannot clash with a script's string keys. An
// interpreter without the entry yields nil, which lua_touserdata turns into null. Threads share
// the registry and so find the same state.
LuaState* LuaState::FromLua(lua_State* L) {
    if (!L) return nullptr;
    lua_pushlightuserdata(L, &g_StateKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* state = static_cast<LuaState*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return state;
}

bool LuaState::OpenState() {
    if (m_L) return true;
    m_L = luaL_newstate();
    if (!m_L) return false;
    lua_State* L = m_L;
    LuaStackGuard guard(L);

    // Stored before anything else is set up, so that FromLua already works for the functions
    // registered below.
    lua_pushlightuserdata(L, &g_StateKey);
    lua_pushlightuserdata(L, this);
    lua_rawset(L, LUA_REGISTRYINDEX);

    lua_pushcfunction(L, &LuaState::AlertHandler);
    lua_setglobal(L, "_ALERT");
    lua_atpanic(L, &LuaState::PanicHandler);
    luaL_openlibs(L);

    // Has to follow luaL_openlibs, whose base library would otherwise put its own print over the
    // engine's.
    RegisterEngineFunctions();
    InstallScriptFileLoaders(L);
    return true;
}

// ---------------------------------------------------------------- files

void LuaState::SetFileReader(FileReader reader) { m_FileReader = std::move(reader); }
void LuaState::SetUnscrambler(Unscrambler unscrambler) { m_Unscrambler = std::move(unscrambler); }
void LuaState::SetFileScrambler(FileScrambler scrambler) { m_FileScrambler = std::move(scrambler); }

bool LuaState::ReadDiskFile(const utf8string& path, ScriptFile& out) {
    // Binary mode keeps the bytes exact, which compiled or scrambled content needs. An empty file
    // is a success with no bytes.
    std::ifstream file(path.Bytes(), std::ios::binary);
    if (!file) return false;
    out.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// A reader that throws a std::exception counts as a missing file, apart from the log entry.
bool LuaState::ReadScriptFile(const utf8string& path, ScriptFile& out) const {
    try {
        return m_FileReader ? m_FileReader(path, out) : ReadDiskFile(path, out);
    } catch (const std::exception& e) {
        KX_LOG_ERROR("Reading '%s' failed: %s", path.c_str(), e.what());
        return false;
    }
}

int LuaState::LoadScript(ScriptFile& file, const char* chunkName) {
    int status = LoadBytes(m_L, file.bytes, chunkName);
    if (status == LUA_ERRSYNTAX && file.possiblyScrambled && m_Unscrambler) {
        // Drops the first error message, so that the caller still finds a single value after the
        // retry.
        lua_pop(m_L, 1);
        m_Unscrambler(file.bytes);
        file.possiblyScrambled = false;
        if (file.bytes.empty()) {
            lua_pushnil(m_L);  // stands for the error value the caller pops
            return LUA_ERRSYNTAX;
        }
        status = LoadBytes(m_L, file.bytes, chunkName);
    }
    return status;
}

// Leaves the message where it is; the caller's stack guard removes it.
void LuaState::ReportCompileError() {
    // Lua's message names the chunk and the line; an entry emptied by its
    // unscrambling leaves nil and has nothing to say.
    if (lua_type(m_L, -1) == LUA_TSTRING) ReportScriptError(lua_tostring(m_L, -1));
}

LuaVar LuaState::RunLoadedChunk(int base) {
    // Stack: [.. handler chunk], handler at base + 1.
    LuaVar result(this);
    // With base 4 the handler sits at 5 and the chunk at 6. The call replaces the chunk with its
    // results from 6 on, so a height above 5 means there is at least one. The first is copied and
    // taken, and settop(4) drops the handler and the rest.
    const int handler = base + 1;
    if (lua_pcall(m_L, 0, LUA_MULTRET, handler) == 0 && lua_gettop(m_L) > handler) {
        lua_pushvalue(m_L, handler + 1);
        result.PopFromStack();
    }
    lua_settop(m_L, base);
    return result;
}

LuaVar LuaState::RunFile(const utf8string& path) {
    LuaVar result(this);
    if (!m_L) return result;
    LuaStackGuard guard(m_L);
    const int base = lua_gettop(m_L);
    LuaDetail::PushErrorHandler(m_L);
    // Noted before reading, so a file that is missing or fails to compile also counts as run
    // during a reload.
    m_RunList.PushBack(path);
    ScriptFile file;
    if (!ReadScriptFile(path, file)) return result;
    // The leading @ tells Lua that the chunk name is a file name, shown as it is in messages
    // instead of inside [string "..."].
    const utf8string chunkName = utf8string("@") + path;
    if (LoadScript(file, chunkName.c_str()) != 0) {
        ReportCompileError();
        return result;
    }
    return RunLoadedChunk(base);
}

LuaVar LuaState::DoFile(const utf8string& path, float priority) {
    if (priority != -1.0f) {
        // A name is recorded once and keeps its first priority, whatever later calls pass.
        const bool known = std::any_of(m_ReloadList.begin(), m_ReloadList.end(),
                                       [&](const ReloadEntry& entry) { return entry.name == path; });
        if (!known) {
            m_ReloadList.PushBack(ReloadEntry{path, priority});
            // The stable sort keeps files of equal priority in the order they were recorded: a at
            // 2, b at 1 and c at 2 run as b, a, c.
            std::stable_sort(m_ReloadList.begin(), m_ReloadList.end(),
                             [](const ReloadEntry& a, const ReloadEntry& b) { return a.priority < b.priority; });
        }
    }
    return RunFile(path);
}

LuaVar LuaState::DoString(const utf8string& text) {
    LuaVar result(this);
    if (!m_L) return result;
    LuaStackGuard guard(m_L);
    const int base = lua_gettop(m_L);
    LuaDetail::PushErrorHandler(m_L);
    const std::string& bytes = text.Bytes();
    // The text goes to Lua whole; unlike LoadBytes, this path skips no byte-order mark.
    int status = luaL_loadbuffer(m_L, bytes.data(), bytes.size(), "Run From String");
    if (status == LUA_ERRSYNTAX && m_Unscrambler) {
        // Unscramble a copy: the caller's text stays as it was.
        lua_pop(m_L, 1);
        std::string plain = bytes;
        m_Unscrambler(plain);
        status = luaL_loadbuffer(m_L, plain.data(), plain.size(), "Run From String (Decrypted)");
    }
    if (status != 0) {
        ReportCompileError();
        return result;
    }
    return RunLoadedChunk(base);
}

void LuaState::ReloadFiles() {
    // Emptied first because RunFile refills it, which is how the loop knows what has run in this
    // reload.
    m_RunList = KXVector<utf8string>();
    const KXVector<ReloadEntry> entries = m_ReloadList;  // reloaded scripts may record more
    for (const ReloadEntry& entry : entries) {
        // Looked up anew for each entry: if a.lua runs b.lua through DoFile, b.lua is in the list
        // by the time its own entry comes up and is skipped.
        const bool ran = std::find(m_RunList.begin(), m_RunList.end(), entry.name) != m_RunList.end();
        if (ran) continue;
        RunFile(entry.name == "Application.lua" ? utf8string("script/Application.lua") : entry.name);
    }
}

bool LuaState::IsValidScriptFile(const utf8string& path) {
    if (!m_L) return false;
    ScriptFile file;
    if (!ReadScriptFile(path, file)) return false;
    if (file.trusted) return true;
    LuaStackGuard guard(m_L);
    // Compiles without running; the guard drops the chunk or the error, and a syntax error is not
    // reported.
    return LoadScript(file, "") == 0;
}

bool LuaState::IsValidScriptBuffer(utf8string& text, bool allowUnscramble) {
    if (!m_L) return false;
    LuaStackGuard guard(m_L);
    const std::string& bytes = text.Bytes();
    int status = luaL_loadbuffer(m_L, bytes.data(), bytes.size(), "Valid Buffer Check");
    if (status == LUA_ERRSYNTAX && allowUnscramble && m_Unscrambler) {
        // The profile loader relies on the text being plain afterwards.
        std::string plain = bytes;
        m_Unscrambler(plain);
        // The caller's text is replaced even if the second compile fails too.
        text = utf8string(std::move(plain));
        // Fetched again because the assignment above may have invalidated the earlier reference.
        const std::string& unscrambled = text.Bytes();
        status = luaL_loadbuffer(m_L, unscrambled.data(), unscrambled.size(), "Valid Buffer Check (Decrypted)");
    }
    return status == 0;
}

// ---------------------------------------------------------------- tables

LuaVar LuaState::GetGlobals() {
    LuaVar globals(this);
    if (!m_L) return globals;
    // Pushes a reference to the globals table, not a copy, so writes through the result change the
    // real globals.
    lua_pushvalue(m_L, LUA_GLOBALSINDEX);
    globals.PopFromStack();
    return globals;
}

LuaVar LuaState::GetEngineTable() { return GetGlobals().Get(utf8string("KX")); }

LuaVar LuaState::NewTable() { return LuaVar::NewTableOn(this); }

void LuaState::NoteStockClassLookup() {
    if (!m_L) return;
    LuaStackGuard guard(m_L);
    // The key goes below the value, the order lua_rawset expects.
    lua_pushlightuserdata(m_L, &g_StockClassLookupKey);
    LuaDetail::GetFieldByName(m_L, LUA_GLOBALSINDEX, "getClass");
    lua_rawset(m_L, LUA_REGISTRYINDEX);
}

LuaVar LuaState::GetClass(const utf8string& name) {
    if (!m_L) return LuaVar(this);
    LuaStackGuard guard(m_L);
    const int base = lua_gettop(m_L);
    LuaDetail::GetFieldByName(m_L, LUA_GLOBALSINDEX, "getClass");
    lua_pushlightuserdata(m_L, &g_StockClassLookupKey);
    lua_rawget(m_L, LUA_REGISTRYINDEX);
    // Once a script replaces the global getClass, the comparison fails and the replacement is
    // called below.
    const bool stock = lua_isfunction(m_L, base + 1) && lua_rawequal(m_L, base + 1, base + 2);
    lua_settop(m_L, base + 1);
    if (stock) {
        // What it does: rawget(classes, name), "classes" read from its own
        // environment. Anything but a table there is left to the function
        // itself, which reports it.
        lua_getfenv(m_L, base + 1);
        LuaDetail::GetFieldByName(m_L, -1, "classes");
        if (lua_istable(m_L, -1)) {
            lua_pushlstring(m_L, name.c_str(), name.Bytes().size());
            lua_rawget(m_L, -2);
            LuaVar result(this);
            result.PopFromStack();
            return result;
        }
        // Removes the environment and the non-table value, so the function is on top again and the
        // name lands right above it as its argument.
        lua_settop(m_L, base + 1);
    }
    lua_pushlstring(m_L, name.c_str(), name.Bytes().size());
    return LuaVar::CallPrepared(LuaVar(this), 1, base);
}

bool LuaState::CallQuietly(lua_State* L, const void* key, int (*body)(lua_State*), int nargs, int nresults) {
    if (!L) return false;
    LuaDetail::PushCachedFunction(L, key, body);
    // Moves the function below its arguments: with two of them, [a b f] becomes [f a b], as
    // lua_pcall needs.
    lua_insert(L, -nargs - 1);
    if (lua_pcall(L, nargs, nresults, 0) == 0) return true;
    lua_pop(L, 1);  // the error value
    return false;
}

int LuaState::CollectGarbage() {
    if (!m_L) return 0;
    const int before = lua_gc(m_L, LUA_GCCOUNT, 0);
    lua_gc(m_L, LUA_GCCOLLECT, 0);
    // Both counts are whole kilobytes, so 900 before and 640 after gives 260, and a small gain can
    // show as 0.
    return before - lua_gc(m_L, LUA_GCCOUNT, 0);
}

void LuaState::Pop(int n) {
    if (m_L) lua_pop(m_L, n);
}

// The return type tells the outcome: the text when all went well, otherwise the serializer's whole
// result, or the global itself if it cannot be called. Entry 1 of the result table is the text and
// a true entry 2 marks a failure. A failed scrambling also returns the table; with no scrambler
// installed that step is skipped.
LuaVar LuaState::SerializeTable(const LuaVar& table, const utf8string& name, const utf8string& fileName, bool scramble,
                                int number) {
    LuaVar serializer = GetGlobals().Get(utf8string("serializeTable"));
    if (!serializer.IsCallable()) return serializer;
    LuaVar result(this);
    {
        LuaStackGuard guard(m_L);
        const int base = lua_gettop(m_L);
        serializer.PushOn(m_L);
        // The script function takes the name before the table, the reverse of this method's
        // parameters.
        lua_pushlstring(m_L, name.c_str(), name.Bytes().size());
        table.PushOn(m_L);
        lua_pushlstring(m_L, fileName.c_str(), fileName.Bytes().size());
        lua_pushnumber(m_L, number);
        result = LuaVar::CallPrepared(serializer, 4, base);
    }
    if (!result.IsTable()) return result;
    LuaVar text = result.Get(1);
    if (!text.IsString() || result.Get(2).ToBoolean()) return result;
    if (scramble && m_FileScrambler && !m_FileScrambler(fileName)) return result;
    return text;
}

// The numbers are Lua 5.1's own type codes, from LUA_TNONE at -1 to LUA_TTHREAD at 8, and must
// stay in step with them.
utf8string LuaState::TypeName(int type) {
    switch (type) {
        case -1: return utf8string("no variable");
        case 0: return utf8string("nil");
        case 1: return utf8string("boolean");
        case 2: return utf8string("light user data");
        case 3: return utf8string("number");
        case 4: return utf8string("string");
        case 5: return utf8string("table");
        case 6: return utf8string("function");
        case 7: return utf8string("user data");
        case 8: return utf8string("thread");
        default: return utf8string("unknown");
    }
}

}  // namespace KX
