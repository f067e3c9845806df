/*
 * Holds one place to go to, be it a sprite, an actor, a queue position, a grid cell or a plain
 * point, and answers where it is. The constructors fix the kind, and Parse picks one for a Lua
 * value and assigns the result to itself. Except for a point, the thing behind the target is
 * looked up again at each query, so a target can become invalid between two calls. Actors and
 * queue positions answer through a target of their own.
 */
#include "source/cm/paths/Target.h"

#include <cmath>

#include <lua5.1/lua.hpp>

#include "engine/script/LuaObject.h"
#include "engine/script/LuaPush.h"
#include "engine/script/LuaState.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/Object.h"
#include "source/cm/objects/QueuePosition.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/cm/paths/Grid.h"

namespace {

// The queue position behind a live object, owned by a shared pointer.
std::shared_ptr<QueuePosition> OwnedQueuePosition(QueuePosition* position) {
    if (!position) return nullptr;
    // Null when no shared pointer owns the object, since weak_from_this is then empty.
    return std::dynamic_pointer_cast<QueuePosition>(position->weak_from_this().lock());
}

}  // namespace

Target::Target(const KX::Pointf& point) : m_Kind(Point), m_Point(point) {}

// Asking for an actor is not enough: a sprite that is not an Object, or a null one, is stored as a
// plain Sprite.
Target::Target(SpriteExt* sprite, bool asActor) : m_Kind(asActor && dynamic_cast<Object*>(sprite) ? Actor : Sprite) {
    m_Sprite = sprite;
}

Target::Target(const std::shared_ptr<QueuePosition>& position) : m_Kind(QueuePositionKind), m_QueuePosition(position) {}

Target::Target(GridNode* node) : m_Kind(GridNodeKind) {
    Grid* grid = node ? node->GetGrid() : nullptr;
    // A node its grid does not hold leaves the target without a grid, so GetNode returns null.
    if (!grid || !grid->Holds(node)) return;
    m_Grid = grid;
    m_GridBuild = grid->GetBuild();
    m_NodeIndex = node->GetIndex();
}

Target::Target(const KX::LuaVar& value) : m_Kind(Sprite) { Parse(value); }

void Target::Parse(const KX::LuaVar& value) {
    const KX::LuaVar pointer = value.IsTable() ? value.GetCppField() : value;
    if (pointer.IsLightUserdata()) {
        // Only addresses of live objects, or cells of the current grid, are
        // taken; a stale or foreign address leaves the target invalid.
        if (KX::LuaObject* object = pointer.ToLuaObject()) {
            if (auto* sprite = dynamic_cast<SpriteExt*>(object)) {
                *this = Target(sprite, true);
            } else if (auto* position = dynamic_cast<QueuePosition*>(object)) {
                *this = Target(OwnedQueuePosition(position));
            }
            return;
        }
        Grid* grid = GetLevelGrid();
        lua_State* L = pointer.GetLuaState();
        if (grid && L) {
            // The value goes through the Lua stack to get its raw address, and the pop restores
            // the stack. The cast to a node waits until Holds has accepted the address.
            pointer.PushOn(L);
            const void* address = lua_touserdata(L, -1);
            lua_pop(L, 1);
            if (grid->Holds(address)) *this = Target(static_cast<GridNode*>(const_cast<void*>(address)));
        }
        // A pointer that matched nothing ends here, so its table is not read as a point further
        // down.
        return;
    }
    if (value.IsString()) {
        Level* level = GetCurrentLevel();
        SpriteExt* sprite = level ? level->GetSpriteExt(value.ToString()) : nullptr;
        *this = sprite ? Target(sprite, true) : Target();
        return;
    }
    if (value.IsTable()) {
        KX::Pointf point(0.0f, 0.0f);
        value.ToPoint(point);
        *this = Target(point);
        return;
    }
    *this = Target();
}

SpriteExt* Target::GetSprite() const { return m_Kind == Sprite || m_Kind == Actor ? m_Sprite.Lock().Get() : nullptr; }

Object* Target::GetObject() const { return m_Kind == Actor ? dynamic_cast<Object*>(m_Sprite.Lock().Get()) : nullptr; }

std::shared_ptr<QueuePosition> Target::GetQueuePosition() const {
    return m_Kind == QueuePositionKind ? m_QueuePosition.lock() : nullptr;
}

// The build number guards the index: after a rebuild the same index may mean another cell, so a
// node taken at build 3 is refused at build 4.
GridNode* Target::GetNode() const {
    if (m_Kind != GridNodeKind) return nullptr;
    KX::SmartPtr<Grid> grid = m_Grid.Lock();
    // Only a cell of the current level's grid, as it was built when taken.
    if (!grid || grid.Get() != GetLevelGrid() || grid->GetBuild() != m_GridBuild || m_NodeIndex < 0 ||
        m_NodeIndex >= grid->GetCount())
        return nullptr;
    return grid->GetNodeByIndex(m_NodeIndex);
}

bool Target::IsValid() const {
    switch (m_Kind) {
        case Sprite:
        case Actor: return GetSprite() != nullptr;
        case QueuePositionKind: return GetQueuePosition() != nullptr;
        case GridNodeKind: return GetNode() != nullptr;
        case Point: return true;
        default: return false;
    }
}

KX::Pointf Target::GetPosition() const {
    switch (m_Kind) {
        case Sprite:
            if (SpriteExt* sprite = GetSprite()) return KX::Pointf(sprite->GetX(), sprite->GetY());
            break;
        case Actor:
            // An Actor is located through the object's own target, unlike a Sprite, whose x and y
            // are used directly.
            if (Object* object = GetObject()) return object->GetTarget().GetPosition();
            break;
        case QueuePositionKind:
            if (auto position = GetQueuePosition()) return position->GetTarget().GetPosition();
            break;
        case GridNodeKind: {
            GridNode* node = GetNode();
            Grid* grid = GetLevelGrid();
            if (node && grid) return grid->GetCellCentre(node);
            break;
        }
        case Point: return m_Point;
        default: break;
    }
    // A target that is gone answers (0,0), the same as a point at the origin; IsValid tells the
    // two apart.
    return KX::Pointf(0.0f, 0.0f);
}

KX::Pointf Target::GetRoundedPosition() const {
    const KX::Pointf position = GetPosition();
    // Halves go to the even neighbour (the default rounding mode).
    return KX::Pointf(std::nearbyint(position.x), std::nearbyint(position.y));
}

// The validity test comes first, because a lost sprite's fallback position (0,0) would otherwise
// be looked up as a real place. Actors and queue positions pass the question on, so a target of
// theirs that names a cell returns that very cell.
GridNode* Target::GetGridNode() const {
    Grid* grid = GetLevelGrid();
    if (!grid || !IsValid()) return nullptr;
    switch (m_Kind) {
        case GridNodeKind: return GetNode();
        case Actor:
            if (Object* object = GetObject()) return object->GetTarget().GetGridNode();
            return nullptr;
        case QueuePositionKind:
            if (auto position = GetQueuePosition()) return position->GetTarget().GetGridNode();
            return nullptr;
        default: return grid->GetNodeAt(GetPosition());
    }
}

void Target::PushToLua(KX::LuaState* state) const {
    lua_State* L = KX::LuaState::GetLuaState(state);
    if (!L) return;
    switch (m_Kind) {
        case Sprite:
        case Actor:
            if (SpriteExt* sprite = GetSprite()) {
                sprite->GetTable().PushOn(L);
                return;
            }
            break;
        case QueuePositionKind:
            if (auto position = GetQueuePosition()) {
                position->GetTarget().PushToLua(state);
                return;
            }
            break;
        case GridNodeKind:
            if (GridNode* node = GetNode()) {
                node->PushToLua(state);
                return;
            }
            break;
        case Point: {
            KX::LuaVar point = KX::LuaVar::NewTableOn(state);
            point["x"] = m_Point.x;
            point["y"] = m_Point.y;
            point.PushOn(L);
            return;
        }
        default: break;
    }
    // Whatever could not be found is pushed as nil, so a caller with a Lua state still gets a
    // value.
    lua_pushnil(L);
}
