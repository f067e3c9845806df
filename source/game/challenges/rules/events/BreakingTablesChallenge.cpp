/*
 * Breaks a table when a group marked "breaking" leaves it, and puts it back once the level script
 * hides the broken replacement. OnGroupLeave asks Breaks whether the table's state allows it,
 * finds the replacement, takes the table out of play and leaves a hook for the repair. The
 * replacement is then handed over to be shown and an optional text floats up at the table. There
 * is no timer here: each break starts from a leaving group.
 */
#include "source/game/challenges/rules/events/BreakingTablesChallenge.h"

#include "engine/core/Log.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "source/cm/level/Level.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/Table.h"
#include "source/game/places/TableState.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

// Nil and false are unset; any other value, even 0, counts as set.
bool IsSet(const KX::LuaVar& value) { return !value.IsNil() && !(value.IsBoolean() && !value.ToBoolean()); }

}  // namespace

BreakingTablesChallenge::BreakingTablesChallenge() { BindLuaClass("BreakingTablesChallenge"); }

void BreakingTablesChallenge::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    if (description.IsTable()) description.TryGetBool(KX::utf8string("hideTable"), m_HideTable);
}

// A dirty or busy table always breaks; a clean one only unless the group
// asks for dirty tables alone.
bool BreakingTablesChallenge::Breaks(CustomerGroup& group, Table& table) {
    // Groups without the mark never break a table, whatever its state.
    if (!IsSet(group.GetTable().Get("breaking"))) return false;
    const int state = table.GetTableState();
    if (state == TableState::Busy || state == TableState::Dirty) return true;
    // Reached only for a table neither busy nor dirty: it breaks by default, and
    // "onlyWhenTableDirty" spares it.
    return !IsSet(group.GetTable().Get("onlyWhenTableDirty"));
}

void BreakingTablesChallenge::OnGroupLeave(CustomerGroup* group, bool) {
    // Once the rule is settled, leaving groups break nothing more.
    if (IsSettled() || !group) return;
    Table* table = group->GetAssignedTable();
    // The state has to be read before the table is set to Dirty further down, or each marked group
    // would pass as leaving a dirty table.
    if (!table || !Breaks(*group, *table)) return;
    // The replacement is looked up first: without one the table could never
    // be put back, so it stays in play.
    Level* level = GetCurrentLevel();
    const KX::utf8string brokenName = table->GetName() + kBrokenSuffix;
    KX::GameNode* replacement = level ? level->FindChild(brokenName, true) : nullptr;
    if (!replacement) {
        KX_LOG_WARNING("The table \"%s\" has no \"%s\" to show broken: it does not break", table->GetName().c_str(),
                       brokenName.c_str());
        return;
    }
    table->SetTableState(TableState::Dirty);
    table->SetUsedInGameplay(false);
    // Without "hideTable" the table stays in view beside its replacement, though out of play.
    table->SetVisible(!m_HideTable);

    std::weak_ptr<KX::MultiInheritSharedFromThis> rule = weak_from_this();
    KX::WeakPtr<Table> weakTable(table);
    // Set before the item is shown, so the repair cannot come ahead of its hook. Weak references
    // let the rule and the table go while the item is still on show.
    SetOnEventHide(replacement, [rule, weakTable]() {
        KX::SmartPtr<Table> restored = weakTable.Lock();
        // The rule is only checked for being alive, as the repair touches nothing but the table.
        if (rule.expired() || !restored) return;
        restored->SetUsedInGameplay(true);
        // The repair also clears the dirt: the table was left Dirty and comes back Empty.
        restored->SetTableState(TableState::Empty);
        restored->SetVisible(true);
    });
    ShowEventItem(brokenName, true);
    ShowFloater(*table);
}

void BreakingTablesChallenge::ShowFloater(Table& table) {
    KX::utf8string textId;
    // The text is optional; a missing or empty "floater" still lets the table break.
    if (!GetTable().TryGetString(KX::utf8string("floater"), textId) || textId.IsEmpty()) return;
    MazLevel* level = MazLevel::GetCurrent();
    if (!level) return;
    const KX::Pointf at = table.GetFloaterPosition();
    level->CreateTextFloater(textId, at.x, at.y);
}

void BreakingTablesChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<BreakingTablesChallenge> binder(
        state, KX::DefineLuaClass<EventChallenge>(state, "BreakingTablesChallenge", "EventChallenge"));
    (void)binder;
}
