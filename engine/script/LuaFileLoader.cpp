#include "engine/script/LuaFileLoader.h"

#include <cstring>
#include <string>

#include "engine/script/LuaInternal.h"
#include "engine/script/LuaState.h"

namespace KX {

namespace {

// Loads the file through the state's reader and pushes the compiled chunk, or
// nil and a message. Every native object of this function is gone before the
// callers may raise a Lua error.
bool LoadScriptFile(lua_State* L, const char* path) {
    LuaState* state = LuaState::FromLua(L);
    LuaState::ScriptFile file;
    if (!state || !state->ReadScriptFile(utf8string(path), file)) {
        lua_pushnil(L);
        lua_pushfstring(L, "cannot open %s", path);
        return false;
    }
    size_t start = 0;
    const std::string& bytes = file.bytes;
    if (bytes.size() >= 3 && std::memcmp(bytes.data(), "\xEF\xBB\xBF", 3) == 0) start = 3;
    std::string text = bytes.substr(start);
    if (!text.empty() && text[0] == '#') {
        // Keep the newline so that line numbers stay right.
        const size_t newline = text.find('\n');
        text.erase(0, newline == std::string::npos ? text.size() : newline);
    }
    const std::string chunkName = std::string("@") + path;
    int status = luaL_loadbuffer(L, text.data(), text.size(), chunkName.c_str());
    if (status == LUA_ERRSYNTAX && file.possiblyScrambled && state->GetUnscrambler()) {
        lua_pop(L, 1);
        state->GetUnscrambler()(text);
        status = luaL_loadbuffer(L, text.data(), text.size(), chunkName.c_str());
    }
    if (status != 0) {
        lua_pushnil(L);
        lua_insert(L, -2);  // nil, message
        return false;
    }
    return true;
}

int LuaLoadFile(lua_State* L) {
    const char* path = luaL_optstring(L, 1, nullptr);
    if (!path) {
        lua_pushnil(L);
        lua_pushliteral(L, "reading standard input is not supported");
        return 2;
    }
    return LoadScriptFile(L, path) ? 1 : 2;
}

int LuaDoFile(lua_State* L) {
    const char* path = luaL_optstring(L, 1, nullptr);
    if (!path) return luaL_error(L, "reading standard input is not supported");
    const int base = lua_gettop(L);
    if (!LoadScriptFile(L, path)) return lua_error(L);  // the message is on top
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - base;
}

// Looks for the module along the templates. Pushes the compiled chunk (1), the
// list of files tried (0), or the file name, nil and a message (2). Returns
// before its caller may raise, so its native objects are all gone by then.
int SearchAndLoad(lua_State* L, const char* name, const char* templates) {
    std::string moduleName(name);
    for (char& c : moduleName)
        if (c == '.') c = '/';
    LuaState* state = LuaState::FromLua(L);
    const std::string all(templates);
    std::string tried;
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(';', start);
        if (end == std::string::npos) end = all.size();
        std::string candidate = all.substr(start, end - start);
        start = end + 1;
        if (candidate.empty()) continue;
        for (size_t mark = candidate.find('?'); mark != std::string::npos;
             mark = candidate.find('?', mark + moduleName.size()))
            candidate.replace(mark, 1, moduleName);
        LuaState::ScriptFile probe;
        if (state && state->ReadScriptFile(utf8string(candidate), probe)) {
            lua_pushstring(L, candidate.c_str());
            return LoadScriptFile(L, candidate.c_str()) ? 1 : 2;
        }
        tried += "\n\tno file '" + candidate + "'";
    }
    lua_pushlstring(L, tried.data(), tried.size());
    return 0;
}

// package.loaders[2]: finds "name" along package.path.
int LuaSearchFile(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "path");
    const char* templates = lua_tostring(L, -1);
    if (!templates) return luaL_error(L, LUA_QL("package.path") " must be a string");
    const int found = SearchAndLoad(L, name, templates);
    if (found == 2)
        return luaL_error(L, "error loading module " LUA_QS " from file " LUA_QS ":\n\t%s", name, lua_tostring(L, -3),
                          lua_tostring(L, -1));
    return 1;
}

}  // namespace

void InstallScriptFileLoaders(lua_State* L) {
    const int top = lua_gettop(L);
    lua_pushcfunction(L, &LuaLoadFile);
    lua_setglobal(L, "loadfile");
    lua_pushcfunction(L, &LuaDoFile);
    lua_setglobal(L, "dofile");
    lua_getglobal(L, "package");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "loaders");
        if (lua_istable(L, -1)) {
            lua_pushcfunction(L, &LuaSearchFile);
            lua_rawseti(L, -2, 2);
        }
    }
    lua_settop(L, top);
}

}  // namespace KX
