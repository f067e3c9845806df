/*
 * Fills a float rectangle from a Lua table, reading the size before the edge keys that depend on
 * it.
 */
#include "engine/math/Rectangle_t.h"

#include "engine/script/LuaVar.h"

namespace KX {

template <>
void Rectangle_t<float>::ReadFromLua(const LuaVar& table) {
    if (!table.IsTable()) return;
    if (!table.TryGetFloat("x", x)) table.TryGetFloatAt(1, x);
    if (!table.TryGetFloat("y", y)) table.TryGetFloatAt(2, y);
    if (!table.TryGetFloat("width|w", width)) table.TryGetFloatAt(3, width);
    if (!table.TryGetFloat("height|h", height)) table.TryGetFloatAt(4, height);
    // Edge keys place that edge at the value and keep the size.
    float v = 0.0f;
    if (table.TryGetFloat("minX", v)) x = width >= 0.0f ? v : v - width;
    if (table.TryGetFloat("minY", v)) y = height >= 0.0f ? v : v - height;
    // Width 10 and maxX 50 give x = 40; with width -10, x is itself the right edge and becomes 50.
    // If minX is given too, maxX wins.
    if (table.TryGetFloat("maxX", v)) x = width >= 0.0f ? v - width : v;
    if (table.TryGetFloat("maxY", v)) y = height >= 0.0f ? v - height : v;
}

}  // namespace KX
