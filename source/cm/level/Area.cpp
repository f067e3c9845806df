/*
 * Reads two lists of points from a description and hands them to C++ callers and Lua scripts, as
 * whole lists or as their first point. Setup fills the lists through ReadPoints; the Lua getters
 * for whole lists build new tables on each read, so a script that changes such a table leaves the
 * area as it was.
 */
#include "source/cm/level/Area.h"

#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaWrapper.h"

namespace {

void ReadPoints(const KX::LuaVar& list, KX::KXVector<KX::Pointf>& out) {
    // A value that is no table adds nothing and leaves the list as it was.
    if (!list.IsTable()) return;
    out.Reserve(out.Count() + list.CountEntries());
    for (KX::LuaTableIterator it(list), end; it != end; it.Next()) {
        KX::Pointf point(0.0f, 0.0f);
        // An entry that is no table still takes its place, as (0, 0), so the points after it keep
        // their index.
        if (it.Value().IsTable()) it.Value().ToPoint(point);
        out.PushBack(point);
    }
}

KX::Pointf FirstOf(const KX::KXVector<KX::Pointf>& points) {
    return points.IsEmpty() ? KX::Pointf(0.0f, 0.0f) : points[0];
}

// A new array of {x, y} tables.
KX::LuaVar PointsToLua(KX::LuaState* state, const KX::KXVector<KX::Pointf>& points) {
    KX::LuaVar array = KX::LuaVar::NewTableOn(state);
    // Lua arrays count from 1.
    int index = 1;
    for (const KX::Pointf& point : points) {
        KX::LuaVar entry = array.NewTable();
        entry["x"] = point.x;
        entry["y"] = point.y;
        array[index++] = entry;
    }
    return array;
}

}  // namespace

Area::Area() { BindLuaClass("Area"); }

Area::~Area() = default;

void Area::Setup(const KX::LuaVar& description) {
    KX::Sprite::Setup(description);
    ReadPoints(description.Get("entranceList"), m_EntranceList);
    ReadPoints(description.Get("exitList"), m_ExitList);
}

KX::Pointf Area::GetEntrance() const { return FirstOf(m_EntranceList); }

KX::Pointf Area::GetExit() const { return FirstOf(m_ExitList); }

void Area::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaClassBinder<Area> bind(state, KX::DefineLuaClass<KX::Sprite>(state, "Area", "Sprite"));
    bind.Getter("entrance", [](Area* a) { return a->GetEntrance(); })
        .Getter("exit", [](Area* a) { return a->GetExit(); })
        .Getter("entrances", [](Area* a) { return PointsToLua(a->GetTable().GetState(), a->m_EntranceList); })
        .Getter("exits", [](Area* a) { return PointsToLua(a->GetTable().GetState(), a->m_ExitList); });
}
