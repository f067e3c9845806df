#include "source/cm/paths/GridPoint.h"

#include "engine/script/LuaVar.h"

namespace {
// The named field when it is a number, else the element.
void ReadCoordinate(const KX::LuaVar& value, const char* name, int index, int32_t& out) {
    KX::LuaVar coordinate = value.Get(name);
    if (!coordinate.IsNumber()) coordinate = value.Get(index);
    if (coordinate.IsNumber()) out = static_cast<int32_t>(coordinate.ToNumber());
}
}  // namespace

GridPoint::GridPoint(const KX::LuaVar& value) {
    if (!value.IsTable()) return;
    ReadCoordinate(value, "x", 1, x);
    ReadCoordinate(value, "y", 2, y);
}
