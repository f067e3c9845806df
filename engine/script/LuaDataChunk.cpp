/*
 * Runs a saved file's text as a Lua chunk in a short-lived interpreter and copies one global's
 * value into the game's state. LoadDataFile reads the file and hands the text to LoadDataChunk,
 * which prepares the globals, parses, runs and copies out, in that order, and gives up at the
 * first step that fails. A single Sandbox on LoadDataChunk's stack ties the steps together: the
 * allocator, the instruction hook and the copying functions all reach their limits and results
 * through it.
 */
#include "engine/script/LuaDataChunk.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"
#include "engine/script/LuaInternal.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/LuaState.h"

namespace KX {

namespace {

constexpr int kHookInterval = 1000;  // instructions between two looks at the count

// Everything the separate interpreter's allocator, hook and copy need. Plain
// data only: the functions that use it may be left by a Lua error.
struct Sandbox {
    // Bytes the interpreter holds now, kept current by LimitedAlloc from the block sizes Lua
    // passes in.
    size_t used = 0;
    size_t memoryLimit = 0;
    unsigned long instructions = 0;
    unsigned long instructionLimit = 0;
    // Lets the caller tell a chunk that ran too long from one that failed with another error.
    bool instructionLimitHit = false;
    // Copying out.
    const std::vector<std::string>* names = nullptr;
    lua_State* target = nullptr;
    // Absolute index, on the target's stack, of the table that maps a source table's address to
    // its copy.
    int seenIndex = 0;
    int maxDepth = 0;
    bool tooDeep = false;
    bool found = false;
};

// Lua's allocator contract: a new size of 0 frees, anything else allocates or resizes, and a null
// result makes Lua raise a memory error. With 1000 bytes used and a limit of 1100, growing a block
// from 50 to 200 would need 1150 and is refused, leaving the block as it was. Shrinking is not
// tested against the limit, because Lua relies on it to succeed.
void* LimitedAlloc(void* data, void* block, size_t oldSize, size_t newSize) {
    auto* sandbox = static_cast<Sandbox*>(data);
    if (newSize == 0) {
        std::free(block);
        sandbox->used -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize && sandbox->used + (newSize - oldSize) > sandbox->memoryLimit) return nullptr;
    void* grown = std::realloc(block, newSize);
    // When realloc fails the old block is still alive, so the count must not change.
    if (grown) sandbox->used = sandbox->used - oldSize + newSize;
    return grown;
}

void CountInstructions(lua_State* L, lua_Debug*) {
    void* data = nullptr;
    // The allocator's user pointer is the Sandbox, which gives the hook its state without a global
    // variable.
    lua_getallocf(L, &data);
    auto* sandbox = static_cast<Sandbox*>(data);
    sandbox->instructions += kHookInterval;
    // Checked once per interval, so the stop comes slightly late: a limit of 20000000 ends the run
    // at 20001000. The chunk cannot catch the error, since no library that offers pcall is opened.
    if (sandbox->instructions > sandbox->instructionLimit) {
        sandbox->instructionLimitHit = true;
        luaL_error(L, "instruction limit reached");
    }
}

// Valid in functions started by lua_cpcall, which passes its pointer as a light userdata in the
// first stack slot.
Sandbox* SandboxOf(lua_State* L) { return static_cast<Sandbox*>(lua_touserdata(L, 1)); }

// Makes the tables that hold the expected global ("KX" for "KX.registry").
int PrepareGlobals(lua_State* L) {
    const std::vector<std::string>& names = *SandboxOf(L)->names;
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    // Stops before the last name, which the chunk itself assigns. For "KX.registry" this creates
    // an empty KX, without which the assignment to KX.registry would fail. Each turn leaves the
    // new table on the stack as the parent for the next.
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        lua_newtable(L);
        lua_pushlstring(L, names[i].data(), names[i].size());
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
        lua_remove(L, -2);
    }
    return 0;
}

bool IsPlainKey(lua_State* L, int index) {
    const int type = lua_type(L, index);
    return type == LUA_TSTRING || type == LUA_TNUMBER || type == LUA_TBOOLEAN;
}

// Branches on the real type before converting: lua_tolstring changes a number into a string in
// place, and doing that to a key would confuse the lua_next loop in CopyValue. Exactly one value
// is pushed in every case.
void PushPlain(lua_State* from, int index, lua_State* to) {
    switch (lua_type(from, index)) {
        case LUA_TSTRING: {
            size_t length = 0;
            const char* text = lua_tolstring(from, index, &length);
            lua_pushlstring(to, text, length);
            break;
        }
        case LUA_TNUMBER: lua_pushnumber(to, lua_tonumber(from, index)); break;
        case LUA_TBOOLEAN: lua_pushboolean(to, lua_toboolean(from, index)); break;
        default: lua_pushnil(to); break;
    }
}

// Pushes on the target a copy of the value at index: plain values as they
// are, tables entry by entry (a table met twice is copied once), anything else
// as nil. False when the nesting is deeper than allowed.
bool CopyValue(lua_State* L, int index, Sandbox* sandbox, int depth) {
    // The index must be absolute, because values are pushed on L while it is still in use.
    lua_State* T = sandbox->target;
    if (lua_type(L, index) != LUA_TTABLE) {
        PushPlain(L, index, T);
        return true;
    }
    void* identity = const_cast<void*>(lua_topointer(L, index));
    lua_pushlightuserdata(T, identity);
    lua_rawget(T, sandbox->seenIndex);
    // A table already copied is reused, so shared tables stay shared in the copy.
    if (!lua_isnil(T, -1)) return true;
    lua_pop(T, 1);
    // The outermost table has depth 0, so a maxDepth of 64 allows 64 levels, counting that one.
    if (depth >= sandbox->maxDepth) {
        sandbox->tooDeep = true;
        lua_pushnil(T);
        return false;
    }
    // Each level keeps a key and a value on L while it descends, so deep data needs the stack to
    // grow.
    luaL_checkstack(L, 4, "data too deep");
    lua_checkstack(T, 4);
    lua_newtable(T);
    const int copy = lua_gettop(T);
    // Registered before its entries are copied; a table that contains itself then finds its own
    // copy instead of recursing until the depth limit.
    lua_pushlightuserdata(T, identity);
    lua_pushvalue(T, copy);
    lua_rawset(T, sandbox->seenIndex);
    lua_pushnil(L);
    while (lua_next(L, index)) {
        const int key = lua_gettop(L) - 1;
        // Entries with a table, function or other non-plain key are skipped.
        if (IsPlainKey(L, key)) {
            PushPlain(L, key, T);
            if (!CopyValue(L, key + 1, sandbox, depth + 1)) {
                lua_pop(L, 2);
                return false;
            }
            // The value was of a kind that is not copied, so its key is dropped with it.
            if (lua_isnil(T, -1))
                lua_pop(T, 2);
            else
                lua_rawset(T, copy);
        }
        // Removes the value and keeps the key, from which lua_next continues.
        lua_pop(L, 1);
    }
    return true;
}

// Finds the expected global and copies it to the target's stack.
int CopyOut(lua_State* L) {
    Sandbox* sandbox = SandboxOf(L);
    const std::vector<std::string>& names = *sandbox->names;
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    for (const std::string& name : names) {
        // A step of the path that is not a table ends the search with nil, so found becomes false.
        // The raw reads below run no metamethods.
        if (!lua_istable(L, -1)) {
            lua_pushnil(L);
            break;
        }
        lua_pushlstring(L, name.data(), name.size());
        lua_rawget(L, -2);
    }
    sandbox->found = !lua_isnil(L, -1);
    CopyValue(L, lua_gettop(L), sandbox, 0);
    return 0;
}

// Closes the interpreter on every return path.
struct ClosedOnExit {
    lua_State* L;
    ~ClosedOnExit() {
        if (L) lua_close(L);
    }
};

std::string ErrorText(lua_State* L) {
    const char* text = lua_tostring(L, -1);
    std::string message = text ? text : "unknown error";
    // Keeps a long message, which may quote the file, from flooding the log.
    if (message.size() > 200) message = message.substr(0, 200) + "...";
    return message;
}

// Where the chunk starts once a byte-order mark is skipped.
size_t ChunkStart(const std::string& text) {
    return text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
}

}  // namespace

// The steps that may raise a Lua error in the separate interpreter run under lua_cpcall,
// luaL_loadbuffer or lua_pcall, so a failure there comes back as a status instead of a panic.
LuaVar LoadDataChunk(LuaState* state, const std::string& text, const utf8string& chunkName,
                     const utf8string& globalName, bool allowUnscramble, const DataChunkLimits& limits) {
    LuaVar result(state);
    lua_State* target = LuaState::GetLuaState(state);
    if (!target) return result;
    const char* name = chunkName.c_str();
    if (text.size() > limits.maxBytes) {
        KX_LOG_WARNING("Data file '%s' is %zu bytes, more than the %zu allowed; it is not read", name, text.size(),
                       limits.maxBytes);
        return result;
    }
    std::vector<std::string> names;
    {
        const std::string& all = globalName.Bytes();
        size_t start = 0;
        // Splits at the dots and skips empty parts: "KX.registry" gives "KX" and "registry". At
        // the last part end is the text's size, so start moves past it and the loop stops.
        while (start <= all.size()) {
            size_t end = all.find('.', start);
            if (end == std::string::npos) end = all.size();
            if (end > start) names.push_back(all.substr(start, end - start));
            start = end + 1;
        }
    }
    if (names.empty()) return result;

    // Declared before the interpreter's owner so that it is destroyed after it: lua_close still
    // frees its blocks through LimitedAlloc, which updates this object.
    Sandbox sandbox;
    sandbox.memoryLimit = limits.maxMemory;
    sandbox.instructionLimit = limits.maxInstructions;
    sandbox.names = &names;
    ClosedOnExit sandboxState{lua_newstate(&LimitedAlloc, &sandbox)};
    lua_State* L = sandboxState.L;
    if (!L || lua_cpcall(L, &PrepareGlobals, &sandbox) != 0) {
        KX_LOG_WARNING("Data file '%s' cannot be read: no interpreter for it", name);
        return result;
    }

    std::string plain;
    const std::string* chunk = &text;
    // At most two passes: the text as given, then once more after unscrambling. The test for a
    // precompiled chunk is inside the loop so that it covers the unscrambled text as well.
    for (int attempt = 0;; ++attempt) {
        const size_t start = ChunkStart(*chunk);
        if (chunk->size() > start && static_cast<unsigned char>((*chunk)[start]) == 0x1B) {
            KX_LOG_WARNING("Data file '%s' is a precompiled chunk; only text is read", name);
            return result;
        }
        const int status = luaL_loadbuffer(L, chunk->data() + start, chunk->size() - start, name);
        if (status == 0) break;
        // Only a syntax error is worth a second try; running out of memory would not be cured by
        // unscrambling.
        const bool retry = status == LUA_ERRSYNTAX && allowUnscramble && attempt == 0 && state->GetUnscrambler();
        if (!retry) {
            KX_LOG_WARNING("Data file '%s' does not parse: %s", name, ErrorText(L).c_str());
            return result;
        }
        // Drops the first attempt's error message, so that only the loaded function is on the
        // stack for lua_pcall.
        lua_pop(L, 1);
        plain = text;
        state->GetUnscrambler()(plain);
        chunk = &plain;
    }

    // Set after parsing, which executes no instructions of the chunk; the memory limit already
    // applies from the interpreter's creation.
    lua_sethook(L, &CountInstructions, LUA_MASKCOUNT, kHookInterval);
    if (lua_pcall(L, 0, 0, 0) != 0) {
        if (sandbox.instructionLimitHit)
            KX_LOG_WARNING("Data file '%s' runs too long; it is not read", name);
        else
            KX_LOG_WARNING("Data file '%s' is not plain data: %s", name, ErrorText(L).c_str());
        return result;
    }
    lua_sethook(L, nullptr, 0, 0);

    LuaStackGuard guard(target);
    // The table of copies already made. It stays below everything CopyOut pushes, so its absolute
    // index remains valid throughout the copy.
    lua_newtable(target);
    sandbox.target = target;
    sandbox.seenIndex = lua_gettop(target);
    sandbox.maxDepth = limits.maxDepth;
    const int copied = lua_cpcall(L, &CopyOut, &sandbox);
    // tooDeep is checked separately because CopyOut returns normally after a refused copy and
    // leaves partial data on the target's stack.
    if (copied != 0 || sandbox.tooDeep) {
        KX_LOG_WARNING("Data file '%s' holds tables nested deeper than %d; it is not read", name, limits.maxDepth);
        return result;
    }
    if (!sandbox.found) {
        KX_LOG_WARNING("Data file '%s' does not set '%s'", name, globalName.c_str());
        return result;
    }
    // The finished copy is the top value of the target's stack at this point.
    result.PopFromStack();
    return result;
}

LuaVar LoadDataFile(LuaState* state, const utf8string& path, const utf8string& globalName, bool allowUnscramble,
                    const DataChunkLimits& limits) {
    std::error_code error;
    const std::filesystem::path file(path.Bytes());
    // A directory or other special file is treated like a missing one.
    if (!std::filesystem::is_regular_file(file, error)) return LuaVar(state);
    const auto size = std::filesystem::file_size(file, error);
    // If the size cannot be determined the file is still read, and the bounded loop below takes
    // over the limit.
    if (!error && size > limits.maxBytes) {
        KX_LOG_WARNING("Data file '%s' is %llu bytes, more than the %zu allowed; it is not read", path.c_str(),
                       static_cast<unsigned long long>(size), limits.maxBytes);
        return LuaVar(state);
    }
    std::ifstream stream(file, std::ios::binary);
    std::string text;
    text.reserve(static_cast<size_t>(error ? 0 : size));
    // Read one byte past the limit at most, in case the file grew meanwhile.
    std::istreambuf_iterator<char> it(stream), end;
    // Stops at maxBytes + 1 bytes. That one extra byte is what makes LoadDataChunk's own size test
    // refuse the text instead of accepting a truncated file.
    for (; it != end && text.size() <= limits.maxBytes; ++it) text.push_back(*it);
    // Catches a file that could not be opened, which sets the fail bit without reaching the end.
    if (!stream && !stream.eof()) {
        KX_LOG_WARNING("Data file '%s' cannot be read", path.c_str());
        return LuaVar(state);
    }
    return LoadDataChunk(state, text, path, globalName, allowUnscramble, limits);
}

}  // namespace KX
