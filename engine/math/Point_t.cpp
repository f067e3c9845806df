/*
 * Writes a float point into a Lua value, keeping a table that is already there.
 */
#include "engine/math/Point_t.h"

#include "engine/script/LuaVar.h"

namespace KX {

template <>
void Point_t<float>::WriteToLua(LuaVar& target) const {
    if (!target.IsTable()) target.SetNewTable();
    target["x"] = x;
    target["y"] = y;
}

}  // namespace KX
