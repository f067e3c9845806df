// A sprite's side of the level's tunable values: its own value tables and
// its timed factors and addends. The table entry of a value holds the
// combined effect of every timed modifier on it; the native maps remember
// each modifier by its id until it expires.

#include <cmath>

#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/SpriteExt.h"

namespace {

constexpr const char* kTimedMultipliers = "timedValueMultipliers";
constexpr const char* kTimedAdders = "timedValueAdders";

// The table under key in the sprite's own table, made when missing.
KX::LuaVar OwnTable(KX::LuaVar spriteTable, const char* key) {
    KX::LuaVar table = spriteTable[key];
    if (!table.IsTable()) {
        table = KX::LuaVar::NewTableOn(spriteTable.GetState());
        spriteTable[key] = table;
    }
    return table;
}

// The product of the factors still running on a value, without the one
// that expires: a factor of 0 cannot be divided out.
float ProductOfOthers(const SpriteExt::TimedValueMap& entries, const KX::utf8string& valueName,
                      const KX::utf8string& expiringId) {
    float product = 1.0f;
    for (const auto& [id, entry] : entries) {
        if (id != expiringId && entry.valueName == valueName) product *= entry.amount;
    }
    return product;
}

}  // namespace

void SpriteExt::ReadValueModifiers() {
    KX::LuaVar table = GetTable();
    if (!table.IsTable()) return;
    // Each sprite changes its own copies, never a table its description or
    // class shares with others. Timed adders stay as given.
    for (const char* key : {"valueAdders", "valueMultipliers", kTimedMultipliers}) {
        const KX::LuaVar given = table.Get(key);
        if (given.IsTable()) table[key] = given.Copy(-1);
    }
}

float SpriteExt::CalcValue(const KX::utf8string& name, float defaultValue) {
    Level* level = GetCurrentLevel();
    return level ? level->CalcValue(name, defaultValue, GetTable()) : defaultValue;
}

float SpriteExt::LuaCalcValue(const KX::LuaVar& argument) {
    if (argument.IsString()) return CalcValue(argument.ToString(), 0.0f);
    if (!argument.IsTable()) return 0.0f;
    KX::LuaVar name = argument.Get("id");
    if (name.IsNil()) name = argument.Get(1);
    if (!name.IsString()) return 0.0f;
    KX::LuaVar fallback = argument.Get("default");
    if (fallback.IsNil()) fallback = argument.Get(2);
    return CalcValue(name.ToString(), fallback.IsNil() ? 1.0f : static_cast<float>(fallback.AsNumber()));
}

void SpriteExt::AddTimedMultiplier(const KX::utf8string& id, const KX::LuaVar& description, int32_t durationMs) {
    AddTimedValue(m_TimedMultipliers, kTimedMultipliers, true, id, description, durationMs);
}

void SpriteExt::AddTimedAdder(const KX::utf8string& id, const KX::LuaVar& description, int32_t durationMs) {
    AddTimedValue(m_TimedAdders, kTimedAdders, false, id, description, durationMs);
}

void SpriteExt::AddTimedValue(TimedValueMap& entries, const char* tableKey, bool multiply, const KX::utf8string& id,
                              const KX::LuaVar& description, int32_t durationMs) {
    // Only the description's first entry counts.
    KX::utf8string valueName;
    float amount = 0.0f;
    if (description.IsTable()) {
        KX::LuaTableIterator it(description);
        if (!it.AtEnd()) {
            valueName = it.Key().AsString();
            amount = static_cast<float>(it.Value().AsNumber());
        }
    }
    KX::LuaVar table = OwnTable(GetTable(), tableKey);
    KX::LuaTableRef stored = table[valueName];
    const KX::LuaVar current(stored);
    auto existing = entries.find(id);
    if (current.IsNil()) {
        stored = KX::LuaVar::FromNumber(table.GetState(), amount);
        entries[id] = TimedValueEntry{valueName, amount, durationMs};
        return;
    }
    if (existing != entries.end()) {
        existing->second.remainingMs += durationMs;
        return;
    }
    entries[id] = TimedValueEntry{valueName, amount, durationMs};
    const double now = current.AsNumber();
    stored = KX::LuaVar::FromNumber(table.GetState(), multiply ? now * amount : now + amount);
}

int32_t SpriteExt::GetTimedMultiplierDuration(const KX::utf8string& id) const {
    auto it = m_TimedMultipliers.find(id);
    return it != m_TimedMultipliers.end() ? it->second.remainingMs : 0;
}

int32_t SpriteExt::GetTimedAdderDuration(const KX::utf8string& id) const {
    auto it = m_TimedAdders.find(id);
    return it != m_TimedAdders.end() ? it->second.remainingMs : 0;
}

void SpriteExt::ExpireTimedValues(int32_t elapsedMs) {
    // Every sprite comes here every frame, and few have timed values.
    if (m_TimedMultipliers.empty() && m_TimedAdders.empty()) return;
    KX::LuaVar spriteTable = GetTable();
    if (!spriteTable.IsTable()) return;
    for (int pass = 0; pass < 2; ++pass) {
        const bool multiply = pass == 0;
        TimedValueMap& entries = multiply ? m_TimedMultipliers : m_TimedAdders;
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            it->second.remainingMs -= elapsedMs;
            if (it->second.remainingMs > 0) continue;
            // At most one entry of each kind expires per tick; the ones
            // after it are counted down next time.
            const TimedValueEntry entry = it->second;
            KX::LuaVar table = OwnTable(spriteTable, multiply ? kTimedMultipliers : kTimedAdders);
            KX::LuaTableRef stored = table[entry.valueName];
            const double now = KX::LuaVar(stored).AsNumber();
            double rest = 0.0;
            bool none = false;
            if (multiply) {
                rest = entry.amount != 0.0f ? now / entry.amount : ProductOfOthers(entries, entry.valueName, it->first);
                none = rest > 0.999 && rest < 1.001;
            } else {
                // Only a sum that is gone removes the entry: a negative addend
                // still running keeps it.
                rest = now - entry.amount;
                none = std::fabs(rest) <= 0.001;
            }
            if (none)
                stored = KX::LuaVar(table.GetState());
            else
                stored = KX::LuaVar::FromNumber(table.GetState(), rest);
            entries.erase(it);
            break;
        }
    }
}
