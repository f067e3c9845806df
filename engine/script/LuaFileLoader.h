#pragma once
// The scripts' own loadfile, dofile and require (its Lua-file searcher), read
// through the state's file reader: paths are UTF-8, a UTF-8 byte-order mark
// and a first line starting with '#' are skipped, and chunks are named
// "@path" as the stock library names them.

struct lua_State;

namespace KX {

void InstallScriptFileLoaders(lua_State* L);

}  // namespace KX
