#pragma once
// A point relative to a box: one of nine named places (corners, edge middles,
// centre) resolved against the box's size, or a custom point.

#include "engine/math/Point_t.h"

namespace KX {

class LuaVar;

class AnchorPoint {
public:
    enum eKind : int {
        TopLeft = 0,
        Top = 1,
        TopRight = 2,
        Left = 3,
        Center = 4,
        Right = 5,
        BottomLeft = 6,
        Bottom = 7,
        BottomRight = 8,
        Custom = 9,
    };
    // "topLeft" ... "bottomRight", indexed by kind, then an empty entry.
    static const char* const kNames[10];

    int kind = TopLeft;
    float x = 0.0f;
    float y = 0.0f;
    bool roundDown = true;

    AnchorPoint() = default;
    explicit AnchorPoint(int k) : kind(k) {}
    explicit AnchorPoint(const Pointf& p) : kind(Custom), x(p.x), y(p.y) {}
    AnchorPoint(float px, float py) : kind(Custom), x(px), y(py) {}
    AnchorPoint(const AnchorPoint&) = default;
    AnchorPoint& operator=(const AnchorPoint&) = default;

    // Kinds differ, or both are custom at different points; roundDown is not compared.
    bool operator!=(const AnchorPoint& o) const {
        if (kind != o.kind) return true;
        return kind == Custom && (x != o.x || y != o.y);
    }
    bool operator==(const AnchorPoint& o) const { return !(*this != o); }

    // Stores the named offset in a width x height box into x, y (custom keeps
    // its point), floored when roundDown is set.
    void Resolve(float width, float height);
    Pointf GetPoint() const { return Pointf(x, y); }

    // Kind from its name; -1 when the text is no name.
    static int KindFromName(const char* name);

    void ReadFromLua(const LuaVar& value);
    void WriteToLua(LuaVar& target) const;
    void WriteTableToLua(LuaVar& target) const;
};

}  // namespace KX
