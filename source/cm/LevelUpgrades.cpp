// Bought upgrades fold their value tables into the level or into the sprites
// they name: the hero, the upgrade's own group ("self") or whatever the level
// script resolves a name to.

#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "source/cm/Character.h"
#include "source/cm/Level.h"
#include "source/cm/LevelLayer.h"
#include "source/cm/ScriptCall.h"
#include "source/cm/SpriteExt.h"

namespace {

// owner[key], made an empty table when it is nil.
KX::LuaVar SubTable(KX::LuaVar owner, const char* key) {
    // Only nil is replaced. Another value that is not a table comes back as it is, which is why
    // CombineInto tests IsTable before it calls the combiner.
    KX::LuaVar table = owner.Get(key);
    if (table.IsNil()) {
        table = KX::LuaVar::NewTableOn(owner.GetState());
        owner[key] = table;
    }
    return table;
}

void CombineInto(KX::LuaVar owner, const char* tableKey, const KX::LuaVar& id, const KX::LuaVar& value,
                 const Level::Combine& combine) {
    KX::LuaVar table = SubTable(owner, tableKey);
    if (table.IsTable()) combine(table, id, value);
}

}  // namespace

// Each entry of upgrade[tableKey] goes either to the level's own table or to the sprites its
// object field names. An upgrade that is not a table, or has no table under tableKey, changes
// nothing.
void Level::ApplyUpgradeValueTable(const KX::utf8string& group, const KX::LuaVar& upgrade, const char* tableKey,
                                   const Combine& combine) {
    const KX::LuaVar values = upgrade.IsTable() ? upgrade.Get(tableKey) : KX::LuaVar();
    if (!values.IsTable()) return;
    // Read once before the loop: a true objectDone on the upgrade sends its entries to the level,
    // even those that name an object.
    const bool toLevel = IsTrue(upgrade.Get("objectDone"));
    for (KX::LuaTableIterator it(values), end; it != end; it.Next()) {
        KX::LuaVar entry = it.Value();
        if (!entry.IsTable()) continue;
        const KX::LuaVar value = entry.Get("value");
        KX::LuaVar id = entry.Get("id");
        // An entry may leave out its id and go by its key, so speed = {value = 2} is combined
        // under the id speed.
        if (!IsTrue(id)) id = it.Key();
        const KX::LuaVar targets = entry.Get("object");
        if (toLevel || (!targets.IsTable() && !targets.IsString())) {
            CombineInto(GetTable(), tableKey, id, value, combine);
            continue;
        }
        // A list of names gives each of its targets the same id and value.
        if (targets.IsTable()) {
            for (KX::LuaTableIterator target(targets), tend; target != tend; target.Next())
                ApplyUpgradeValueToTarget(group, target.Value().AsString(), tableKey, id, value, combine);
        } else {
            ApplyUpgradeValueToTarget(group, targets.ToString(), tableKey, id, value, combine);
        }
        entry["objectDone"] = true;
    }
}

void Level::ApplyUpgradeValueToTarget(const KX::utf8string& group, const KX::utf8string& targetName,
                                      const char* tableKey, const KX::LuaVar& id, const KX::LuaVar& value,
                                      const Combine& combine) {
    // A group can hold several sprites, and each gets the value in its own table.
    if (targetName == "self") {
        KX::KXVector<SpriteExt*> sprites;
        CollectUpgradeGroup(m_GameLayer.Get(), sprites, group, true);
        for (SpriteExt* sprite : sprites) CombineInto(sprite->GetTable(), tableKey, id, value, combine);
        return;
    }
    SpriteExt* target = nullptr;
    if (targetName == "hero") {
        target = GetHero();
    } else {
        KX::LuaVar self = GetTable();
        const KX::LuaVar resolved =
            CallScript(self.Get("resolveSprite"), {self, KX::LuaVar::FromString(self.GetState(), targetName)});
        resolved.TryToObject(target);
    }
    // With a null target, such as a level without a hero, the value is dropped silently.
    if (target) CombineInto(target->GetTable(), tableKey, id, value, combine);
}
