/*
 * Turns an anchor, either a named spot of a box or custom coordinates, into an offset, and
 * converts it to and from Lua. The kind number indexes both the name table and the fraction table,
 * so their order must agree. Named kinds get x and y only from Resolve, while custom ones bring
 * their own.
 */
#include "engine/math/AnchorPoint.h"

#include <cmath>
#include <cstring>

#include "engine/script/LuaVar.h"

namespace KX {

// The searches and writers stop at BottomRight, so the empty last name is never matched or written
// by them.
const char* const AnchorPoint::kNames[10] = {
    "topLeft", "top", "topRight", "left", "center", "right", "bottomLeft", "bottom", "bottomRight", "",
};

namespace {
// Offsets of the named kinds as fractions of the box.
const float kFractions[9][2] = {
    {0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.5f}, {0.5f, 0.5f},
    {1.0f, 0.5f}, {0.0f, 1.0f}, {0.5f, 1.0f}, {1.0f, 1.0f},
};
}  // namespace

void AnchorPoint::Resolve(float width, float height) {
    // Other kinds keep their x and y as they are, and roundDown has no effect on them here.
    if (kind < TopLeft || kind > BottomRight) return;
    const float* f = kFractions[kind];
    x = f[0] == 0.5f ? width / 2.0f : f[0] * width;
    y = f[1] == 0.5f ? height / 2.0f : f[1] * height;
    // A center in a box 5 wide gives 2.5, rounded down to 2.
    if (roundDown) {
        x = std::floor(x);
        y = std::floor(y);
    }
}

int AnchorPoint::KindFromName(const char* name) {
    if (!name) return -1;
    for (int k = TopLeft; k <= BottomRight; ++k) {
        if (std::strcmp(kNames[k], name) == 0) return k;
    }
    return -1;
}

namespace {

// A Lua string value on the target's state (through a scratch table, so no
// raw stack work is needed).
LuaVar MakeString(const LuaVar& onState, const char* text) {
    LuaVar scratch = onState.NewTable();
    scratch["s"] = text;
    return scratch.Get("s");
}

}  // namespace

void AnchorPoint::ReadFromLua(const LuaVar& value) {
    // Defaults come first, so a value of another type, or an unknown name, ends as topLeft with
    // rounding on.
    kind = TopLeft;
    x = y = 0.0f;
    roundDown = true;
    if (value.IsString()) {
        const int k = KindFromName(value.ToCString());
        if (k >= 0) kind = k;
        return;
    }
    if (!value.IsTable()) return;
    bool flag = true;
    if (value.TryGetBool("roundDown", flag)) roundDown = flag;
    const LuaVar type = value.Get("type");
    if (type.IsString()) {
        const int k = KindFromName(type.ToCString());
        if (k >= 0) kind = k;
        // A type string settles the kind, so x and y beside it are ignored, even when the name is
        // unknown.
        return;
    }
    float px = 0.0f, py = 0.0f;
    // Named fields are tried before list positions, so { x = 3, y = 4 } and { 3, 4 } read alike.
    // With only one coordinate present the anchor stays topLeft at 0, 0.
    const bool hasX = value.TryGetFloat("x", px) || value.TryGetFloatAt(1, px);
    if (!hasX) return;
    const bool hasY = value.TryGetFloat("y", py) || value.TryGetFloatAt(2, py);
    if (hasY) {
        kind = Custom;
        x = px;
        y = py;
    }
}

void AnchorPoint::WriteToLua(LuaVar& target) const {
    const bool named = kind >= TopLeft && kind <= BottomRight;
    // A plain string cannot carry roundDown = false, so the short form is used only when it is
    // true, which is what ReadFromLua assumes for a string.
    if (named && roundDown) {
        target = MakeString(target, kNames[kind]);
        return;
    }
    // A table already in target is filled in place, and its other fields remain.
    if (!target.IsTable()) target.SetNewTable();
    if (!roundDown) target["roundDown"] = false;
    if (kind == Custom) {
        target["x"] = x;
        target["y"] = y;
    } else if (named) {
        target["type"] = kNames[kind];
    }
}

void AnchorPoint::WriteTableToLua(LuaVar& target) const {
    if (!target.IsTable()) target.SetNewTable();
    // Unlike WriteToLua, this writes the flag and the coordinates for named kinds too, so a script
    // can read resolved positions. ReadFromLua takes the type over those coordinates.
    target["roundDown"] = roundDown;
    if (kind >= TopLeft && kind <= BottomRight) target["type"] = kNames[kind];
    target["x"] = x;
    target["y"] = y;
}

}  // namespace KX
