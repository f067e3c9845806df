/*
 * Keeps a profile's running counters and moves them between memory and a Lua table. Setup reads
 * the same keys that Save writes, and both do nothing when handed something other than a table.
 * Loading and merging both add choices through AddChoiceMade, which keeps the list in order of
 * arrival and free of duplicates.
 */
#include "source/game/profile/GameStatistics.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/io/SaveDataFile.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaTableRef.h"

namespace {

// Leaves the count as it was when the value is missing or no number.
void ReadCount(const KX::LuaVar& value, int32_t& count) {
    if (value.IsNumber()) count = KX::SaveDataFile::ToInt(value.ToNumber());
}

}  // namespace

GameStatistics::GameStatistics() { BindLuaClass(KX::utf8string("GameStatistics")); }

void GameStatistics::AddChoiceMade(const KX::utf8string& choice) {
    if (std::find(m_ChoicesMade.begin(), m_ChoicesMade.end(), choice) == m_ChoicesMade.end())
        m_ChoicesMade.PushBack(choice);
}

void GameStatistics::Save(const KX::LuaVar& t) const {
    if (!t.IsTable()) return;
    KX::LuaVar out = t;
    out["pixelsTraveled"] = m_PixelsTraveled;
    out["numTimesQuickBonus"] = m_NumTimesQuickBonus;
    out["hotProductsServed"] = m_HotProductsServed;
    // A new table replaces any stored list, so entries of a longer old one cannot stay behind.
    KX::LuaVar choices = out.NewTable();
    // Lua lists start at 1: element 0 goes to key 1, where Setup begins reading.
    for (int i = 0; i < m_ChoicesMade.Count(); ++i) choices[i + 1] = m_ChoicesMade[i];
    out["choicesMade"] = choices;
}

void GameStatistics::Setup(const KX::LuaVar& t) {
    if (!t.IsTable()) return;
    const KX::LuaVar pixels = t.Get("pixelsTraveled");
    if (pixels.IsNumber()) m_PixelsTraveled = static_cast<float>(pixels.ToNumber());
    ReadCount(t.Get("numTimesQuickBonus"), m_NumTimesQuickBonus);
    ReadCount(t.Get("hotProductsServed"), m_HotProductsServed);

    const KX::LuaVar choices = t.Get("choicesMade");
    if (!choices.IsTable()) return;
    // The list's own order first: a table read from a file need not walk its
    // entries in key order. Then every value, for those under other keys;
    // the ones already taken are equal strings and stay single.
    const auto take = [this](const KX::LuaVar& value) {
        if (!value.IsString() && !value.IsNumber()) return false;
        AddChoiceMade(value.AsString());
        return true;
    };
    const int length = choices.GetLength();
    for (int i = 1; i <= length; ++i) take(choices.Get(i));
    // Only the second pass counts, since it meets every entry; counting in both would report a bad
    // list entry twice.
    int skipped = 0;
    for (KX::LuaTableIterator it(choices), end; it != end; it.Next())
        if (!take(it.Value())) ++skipped;
    if (skipped > 0) KX_LOG_WARNING("%d stored product choices are neither text nor number; left out", skipped);
}

void GameStatistics::Merge(const GameStatistics& other) {
    // Taking the larger value, not the sum, lets a merge be repeated without change: 5 and 8 give
    // 8 each time.
    m_PixelsTraveled = std::max(m_PixelsTraveled, other.m_PixelsTraveled);
    m_NumTimesQuickBonus = std::max(m_NumTimesQuickBonus, other.m_NumTimesQuickBonus);
    m_HotProductsServed = std::max(m_HotProductsServed, other.m_HotProductsServed);
    for (const KX::utf8string& choice : other.m_ChoicesMade) AddChoiceMade(choice);
}

void GameStatistics::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<KX::LuaObject>(state, KX::utf8string("GameStatistics"), KX::utf8string("LuaObject"));
}
