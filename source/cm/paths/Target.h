#pragma once
// Target: where a character should walk, fly or look, or where a task's work
// takes place: a level sprite, an object's work place, a queue position, a
// walk-grid cell or a fixed point. Targets are small values, copied freely
// and built from whatever a script hands over. A target is resolved late:
// its position is computed from what it names each time it is asked.
//
// A target never keeps what it names alive, and it never outlives it either:
// it holds sprites and queue positions weakly and a grid cell together with
// its grid's build, so a target whose thing is gone (or whose grid was
// rebuilt) is simply invalid.

#include <cstdint>
#include <memory>

#include "engine/core/RefCount.h"
#include "engine/math/Point_t.h"
// Copying a target copies its weak link to the grid, which needs the whole class.
#include "source/cm/paths/Grid.h"

namespace KX {
class LuaState;
class LuaVar;
}  // namespace KX

class GridNode;
class Object;
class QueuePosition;
class SpriteExt;

class Target {
public:
    enum Kind : int32_t { None = 0, Sprite = 1, Actor = 2, QueuePositionKind = 3, GridNodeKind = 4, Point = 5 };

    Target() = default;
    explicit Target(const KX::Pointf& point);
    // Kind Actor when asActor is set and the sprite is an Object, else Sprite.
    Target(SpriteExt* sprite, bool asActor);
    explicit Target(const std::shared_ptr<QueuePosition>& position);
    explicit Target(GridNode* node);
    // Parse.
    explicit Target(const KX::LuaVar& value);

    Kind GetKind() const { return m_Kind; }
    bool IsValid() const;
    // In level coordinates; (0, 0) for an invalid target.
    KX::Pointf GetPosition() const;
    // Each coordinate rounded to the nearest whole number, halves to even.
    KX::Pointf GetRoundedPosition() const;
    // The cell under the target in the current level's grid; null without one.
    GridNode* GetGridNode() const;
    // Exactly one value: the named thing's Lua form, a point table, or nil.
    void PushToLua(KX::LuaState* state) const;

    // What the target names while it lives (null otherwise).
    SpriteExt* GetSprite() const;
    Object* GetObject() const;
    std::shared_ptr<QueuePosition> GetQueuePosition() const;

private:
    void Parse(const KX::LuaVar& value);
    GridNode* GetNode() const;

    Kind m_Kind = None;
    KX::Pointf m_Point{0.0f, 0.0f};
    KX::WeakPtr<SpriteExt> m_Sprite;
    std::weak_ptr<QueuePosition> m_QueuePosition;
    // A cell: its grid, the grid's build and the cell's index.
    KX::WeakPtr<Grid> m_Grid;
    uint64_t m_GridBuild = 0;
    int32_t m_NodeIndex = -1;
};
