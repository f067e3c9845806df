/*
 * Reads the upgrade catalogue out of the Lua globals and turns its loosely typed values into plain
 * names, numbers and texts. A caller takes the group from CurrentGroup, hands it to Entries and
 * walks the result with ForEachEntry or FindEntry. Missing tables and fields come back as nil, an
 * empty string or a default, so the callers can chain these calls without checking each step.
 */
#include "source/game/metagame/UpgradeCatalogue.h"

#include <algorithm>

#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/io/DataManager.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "source/cm/level/GameApp.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LuaTruth.h"

namespace UpgradeCatalogue {

KX::utf8string CurrentGroup() {
    const Level* level = GetCurrentLevel();
    return level ? level->GetLayoutId() : KX::utf8string();
}

KX::LuaVar Entries(const KX::utf8string& group) {
    KX::LuaState* state = KX::LuaState::GetMain();
    if (!state) return KX::LuaVar();
    const KX::LuaVar catalogue = state->GetGlobals().Get("ShopUpgrades");
    return catalogue.IsTable() ? catalogue.Get(group) : KX::LuaVar();
}

void ForEachEntry(const KX::LuaVar& entries, const std::function<void(const KX::LuaVar&)>& visit) {
    if (!entries.IsTable()) return;
    // Lists are walked by index from 1, as Lua counts, which keeps their order; other tables are
    // left to the iterator.
    if (entries.IsArray()) {
        const int length = entries.GetLength();
        for (int i = 1; i <= length; ++i) visit(entries.Get(i));
        return;
    }
    for (KX::LuaTableIterator it(entries), end; it != end; it.Next()) visit(it.Value());
}

KX::utf8string ObjectName(const KX::LuaVar& entry) {
    const KX::LuaVar name = entry.IsTable() ? entry.Get("object") : KX::LuaVar();
    return name.IsNil() ? KX::utf8string() : name.AsString();
}

KX::LuaVar FindEntry(const KX::LuaVar& entries, const KX::utf8string& objectName) {
    KX::LuaVar found;
    ForEachEntry(entries, [&](const KX::LuaVar& entry) {
        // The walk cannot be stopped from here, so once an entry is found the remaining ones are
        // passed over.
        if (!found.IsNil() || !entry.IsTable()) return;
        if (ObjectName(entry) == objectName) found = entry;
    });
    return found;
}

int Depth(const KX::LuaVar& entry) {
    const KX::LuaVar depth = entry.IsTable() ? entry.Get("upgrade_depth") : KX::LuaVar();
    // An `upgrade_depth` of 2.7 gives 2, and 0 gives 1.
    return IsTrue(depth) ? std::max(1, WholeNumber(depth)) : 1;
}

int WholeNumber(const KX::LuaVar& value) { return KX::TruncateToInt(value.AsNumber()); }

KX::utf8string Text(const KX::LuaVar& textId) {
    KX::Application* app = GetApp();
    KX::DataManager* data = app ? app->GetDataManager().get() : nullptr;
    const KX::utf8string id = textId.IsString() ? textId.ToString() : KX::utf8string();
    // Without a data manager the id itself stands in for the text.
    return data ? data->GetText(id) : id;
}

}  // namespace UpgradeCatalogue
