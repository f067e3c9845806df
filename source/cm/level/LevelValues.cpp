// The level's tunable values, score, length, progression goals and shop
// queries, and the folding of bought upgrades into the value tables.

#include <lua5.1/lua.hpp>

#include "engine/framework/Application.h"
#include "engine/script/LuaCoerce.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "source/cm/level/GameApp.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelHost.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/level/TriggerSystem.h"

namespace {

KX::LuaVar Globals() {
    KX::Application* app = GetApp();
    KX::LuaState* state = app ? app->GetLuaState().get() : nullptr;
    return state ? state->GetGlobals() : KX::LuaVar();
}

// table[name] of a table that counts (a true entry); false when absent.
bool ReadEntry(const KX::LuaVar& table, const KX::utf8string& name, double& out) {
    if (!table.IsTable()) return false;
    const KX::LuaVar entry(table[name]);
    // Lua truth: nil and false are skipped, the number 0 counts.
    if (!IsTrue(entry)) return false;
    out = entry.AsNumber();
    return true;
}

int Truncate(float value) { return static_cast<int>(value); }

enum class Owner { Sprite, Level };

// Factors, then addends: the sprite's tables before the level's.
const char* const kSpriteFactors[] = {"valueMultipliers", "timedValueMultipliers", "upgradeMultipliers"};
const char* const kLevelFactors[] = {"valueMultipliers", "upgradeMultipliers"};
const char* const kSpriteAddends[] = {"valueAdders", "timedValueAdders", "upgradeAdders"};
const char* const kLevelAddends[] = {"valueAdders", "upgradeAdders"};

// A named value as the level works it out: the first of the sprite's
// "values", the sprite itself and the level's "values" that holds it (else
// the default), times each factor, plus each addend. read(owner, key, out)
// reads owner[key][name] (owner[name] for a null key) as ReadEntry does.
template <typename Read>
float FoldValue(bool withSprite, float defaultValue, Read read) {
    float result = defaultValue;
    double number = 0.0;
    if (withSprite && read(Owner::Sprite, "values", number)) {
        result = static_cast<float>(number);
    } else if (withSprite && read(Owner::Sprite, nullptr, number)) {
        result = static_cast<float>(number);
    } else if (read(Owner::Level, "values", number)) {
        result = static_cast<float>(number);
    }
    if (withSprite) {
        for (const char* key : kSpriteFactors)
            if (read(Owner::Sprite, key, number)) result = static_cast<float>(number * result);
    }
    for (const char* key : kLevelFactors)
        if (read(Owner::Level, key, number)) result = static_cast<float>(number * result);
    if (withSprite) {
        for (const char* key : kSpriteAddends)
            if (read(Owner::Sprite, key, number)) result = static_cast<float>(number + result);
    }
    for (const char* key : kLevelAddends)
        if (read(Owner::Level, key, number)) result = static_cast<float>(number + result);
    return result;
}

// The value's reads all at once, with the interpreter's own indexing: an
// object's missing field runs its class's lookup, and a value asks for up to
// fifteen of them, each of which would otherwise be a protected call and a
// registry reference of its own. Stack: sprite (or nil), level, name, and a
// light userdata holding the FoldRequest.
struct FoldRequest {
    bool withSprite;
    float value;  // the default in, the result out
};

int FoldBody(lua_State* L) {
    auto* request = static_cast<FoldRequest*>(lua_touserdata(L, 4));
    request->value = FoldValue(request->withSprite, request->value, [L](Owner owner, const char* key, double& out) {
        int table = owner == Owner::Sprite ? 1 : 2;
        if (key) {
            lua_getfield(L, table, key);
            table = lua_gettop(L);
        }
        bool found = false;
        if (lua_type(L, table) == LUA_TTABLE) {
            lua_pushvalue(L, 3);
            lua_gettable(L, table);
            // As ReadEntry: nil and false are skipped, anything else read as AsNumber reads it.
            found = lua_toboolean(L, -1) != 0;
            if (found) out = KX::CoerceNumberAt(L, -1);
            lua_pop(L, 1);
        }
        if (key) lua_pop(L, 1);
        return found;
    });
    return 0;
}

char g_FoldBodyKey;

// False when a read raised an error: the caller reads again the careful
// way, which reports it and takes that read as nil.
bool FoldAtOnce(const KX::LuaVar& level, const KX::LuaVar& sprite, bool withSprite, const KX::utf8string& name,
                float& value) {
    lua_State* L = level.GetLuaState();
    if (!L) return false;
    KX::LuaStackGuard guard(L);
    FoldRequest request{withSprite, value};
    if (withSprite)
        sprite.PushOn(L);
    else
        lua_pushnil(L);
    level.PushOn(L);
    lua_pushlstring(L, name.c_str(), name.Bytes().size());
    lua_pushlightuserdata(L, &request);
    if (!KX::LuaState::CallQuietly(L, &g_FoldBodyKey, &FoldBody, 4, 0)) return false;
    value = request.value;
    return true;
}

// A step's goal: a number truncated, else 0.
int StepGoal(const KX::LuaVar& progression, int step) {
    if (!progression.IsTable()) return 0;
    const KX::LuaVar goal = progression.Get(step).Get("goal");
    return goal.IsNumber() ? static_cast<int>(goal.ToNumber()) : 0;
}

}  // namespace

float Level::CalcValue(const KX::utf8string& name, float defaultValue, const KX::LuaVar& sprite) {
    const KX::LuaVar level = GetTable();
    const bool withSprite = sprite.IsTable();
    float result = defaultValue;
    if (level.IsTable() && FoldAtOnce(level, sprite, withSprite, name, result)) return result;
    return FoldValue(withSprite, defaultValue, [&](Owner owner, const char* key, double& out) {
        const KX::LuaVar& table = owner == Owner::Sprite ? sprite : level;
        return ReadEntry(key ? table.Get(key) : table, name, out);
    });
}

float Level::LuaCalcValue(const KX::LuaVar& argument) {
    if (!argument.IsTable()) return CalcValue(argument.AsString(), 0.0f);
    const KX::LuaVar fallback = argument.Get(2);
    return CalcValue(argument.Get(1).AsString(), fallback.IsNil() ? 0.0f : static_cast<float>(fallback.AsNumber()),
                     argument.Get(3));
}

int Level::CalcValueInt(const KX::utf8string& name, int defaultValue, const KX::LuaVar& sprite) {
    return Truncate(CalcValue(name, static_cast<float>(defaultValue), sprite));
}

int Level::CalcValueZero(const KX::utf8string& name, const KX::LuaVar& sprite) {
    return Truncate(CalcValue(name, 0.0f, sprite));
}

// ---------------------------------------------------------------------------
// Score and length

void Level::AddScore(int amount, bool applyNow) {
    m_Score.Add(amount);
    if (applyNow) m_Score.ApplyPending(amount);
}

void Level::AddScoreUnits(int count) {
    for (int i = 0; i < count; ++i) m_Score.Add(1);
}

void Level::ApplyScorePending(int amount) { m_Score.ApplyPending(amount); }

void Level::ApplyScoreUnits(int count) { m_Score.ApplyPendingUnits(count); }

void Level::ComputeLevelDuration() {
    int duration = CalcValueInt("closeDelay", 0, KX::LuaVar());
    if (m_TriggerSystem) duration += m_TriggerSystem->GetTotalTime();
    m_LevelDuration = duration < 1 ? 1 : duration;
}

// ---------------------------------------------------------------------------
// Progression goals

KX::LuaVar GetProductGroup(int productGroup) {
    const KX::LuaVar groups = Globals().Get("productGroups");
    return groups.IsTable() ? groups.Get(productGroup) : KX::LuaVar(groups.GetState());
}

KX::LuaVar Level::GetProgressionTable(int productGroup, const KX::utf8string& tableName) const {
    const KX::LuaVar group = GetProductGroup(productGroup);
    return group.IsTable() ? KX::LuaVar(group[tableName]) : KX::LuaVar(group.GetState());
}

int Level::GetStepGoal(int productGroup, const KX::utf8string& tableName, int step) const {
    if (step <= 0) return 0;
    return StepGoal(GetProgressionTable(productGroup, tableName), step);
}

int Level::GetGoalProgress(int productGroup, const KX::utf8string& tableName, int step) const {
    if (step <= 0) return 0;
    int progress = GetLevelHost().GetProgressCount(productGroup, tableName);
    const KX::LuaVar progression = GetProgressionTable(productGroup, tableName);
    for (int earlier = 1; earlier < step; ++earlier) progress -= StepGoal(progression, earlier);
    return progress;
}

// ---------------------------------------------------------------------------
// The shop of the current episode's room

KX::LuaVar Level::GetShopDescription() const {
    const KX::LuaVar globals = Globals();
    const LevelHost::Place place = GetLevelHost().GetPlace();
    if (!place.hasProfile || !globals.IsTable()) return KX::LuaVar(globals.GetState());
    const KX::LuaVar shop = globals.Get("shopDesc");
    return shop.IsTable() ? KX::LuaVar(shop[place.roomName]) : KX::LuaVar(globals.GetState());
}

bool Level::IsUpgradeUnlocked(const KX::utf8string& upgradeGroup) {
    const KX::LuaVar shop = GetShopDescription();
    if (!shop.IsTable()) return true;
    for (KX::LuaTableIterator it(shop), end; it != end; it.Next()) {
        const KX::LuaVar item = it.Value();
        if (!item.IsTable() || item.Get("upgradeGroup").AsString() != upgradeGroup) continue;
        const KX::LuaVar unlock = item.Get("levelUnlock");
        if (!unlock.IsNumber()) return true;
        const LevelHost::Place place = GetLevelHost().GetPlace();
        return place.hasProfile && place.shift >= static_cast<int>(unlock.ToNumber());
    }
    return true;
}

KX::utf8string Level::GetUpgradeSelection(const KX::utf8string& upgradeGroup) {
    const KX::utf8string current = GetLevelHost().GetUpgradeSelection(upgradeGroup);
    KX::utf8string candidate;
    const KX::LuaVar shop = GetShopDescription();
    if (shop.IsTable()) {
        for (KX::LuaTableIterator it(shop), end; it != end; it.Next()) {
            const KX::LuaVar item = it.Value();
            if (!item.IsTable() || !item.Get("upgradeGroup").EqualsString(upgradeGroup.c_str())) continue;
            const KX::LuaVar selection = item.Get("selection");
            candidate = selection.IsString() ? selection.ToString() : KX::utf8string("upgrade");
            if (candidate == "upgrade") continue;
            if (current.IsEmpty() || candidate.Bytes().compare(0, 1, current.Bytes(), 0, 1) > 0) break;
        }
    }
    return candidate == current ? KX::utf8string() : candidate;
}

void Level::ApplyBoughtUpgradeValues() {
    const KX::LuaVar shop = GetShopDescription();
    LevelHost& host = GetLevelHost();
    if (!shop.IsTable() || !host.GetPlace().hasProfile) return;
    const Combine multiply = [](KX::LuaVar& table, const KX::LuaVar& key, const KX::LuaVar& value) {
        KX::LuaTableRef entry = table[key.AsString()];
        const KX::LuaVar now(entry);
        entry = now.IsNumber() ? KX::LuaVar::FromNumber(table.GetState(), now.ToNumber() * value.AsNumber()) : value;
    };
    const Combine add = [](KX::LuaVar& table, const KX::LuaVar& key, const KX::LuaVar& value) {
        KX::LuaTableRef entry = table[key.AsString()];
        const KX::LuaVar now(entry);
        entry = value.IsNumber() && now.IsNumber()
                    ? KX::LuaVar::FromNumber(table.GetState(), now.ToNumber() + value.ToNumber())
                    : value;
    };
    const Combine replace = [](KX::LuaVar& table, const KX::LuaVar& key, const KX::LuaVar& value) {
        table[key.AsString()] = value;
    };
    for (KX::LuaTableIterator it(shop), end; it != end; it.Next()) {
        const KX::LuaVar item = it.Value();
        if (!item.IsTable()) continue;
        const KX::utf8string group = item.Get("upgradeGroup").AsString();
        if (host.GetUpgradeStatus(group) <= 1) continue;
        ApplyUpgradeValueTable(group, item, "valueMultipliers", multiply);
        ApplyUpgradeValueTable(group, item, "valueAdders", add);
        ApplyUpgradeValueTable(group, item, "values", replace);
    }
}
