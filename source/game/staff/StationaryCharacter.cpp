/*
 * Sends an idle helper back to its spot. While the shift runs, no story plays and the helper is
 * active, Tick advances m_ReturnTimer; work holds it at 0, and its expiry calls the virtual
 * BackToWaitPosition, which stops the timer and leaves the walk to a Lua hook.
 * ResetStationaryTimer starts the count again. The class can also be the level's hero, with a tray
 * to show, or its entertainer, whose selection marks the tables it can serve.
 */
#include "source/game/staff/StationaryCharacter.h"
#include "source/game/shift/ShiftSearch.h"

#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Dialog.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WalkToTask.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/ObjectController.h"
#include "source/dialogs/HintDialog.h"
#include "source/dialogs/HintDialogDescription.h"
#include "source/game/hints/Hints.h"
#include "source/game/places/Table.h"
#include "source/game/products/CarriedTray.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

const KX::utf8string kHelperAppearance("helper");
const KX::utf8string kEntertainer("entertainer");
const KX::utf8string kCleaner("cleaner");
const KX::utf8string kEntertainerHint("EntertainerTutorial");
// The weight the role's appearance is shown with.
constexpr int32_t kHelperAppearanceWeight = 8;

// A point read as scripts give one; missing parts are 0.
KX::Pointf ReadPoint(const KX::LuaVar& value) {
    KX::Pointf point(0.0f, 0.0f);
    value.ToPoint(point);
    return point;
}

}  // namespace

StationaryCharacter::StationaryCharacter() { BindLuaClass("StationaryCharacter"); }

// The role, the active flag and the disallowed places are not copied: a clone has their defaults
// until they are set on it.
StationaryCharacter::StationaryCharacter(const StationaryCharacter& other)
    : MazCharacter(other),
      m_WaitPosition(other.m_WaitPosition),
      m_ReturnTimer(other.m_ReturnTimer),
      m_TrayShown(other.m_TrayShown) {
    BindLuaClass("StationaryCharacter");
}

// Clears the Lua global that goes with the role, so scripts do not reach a destroyed helper
// through it. Only the types "entertainer" and "cleaner" have such a global; with another type the
// globals are left alone.
StationaryCharacter::~StationaryCharacter() {
    const char* global = m_HelperType == kEntertainer ? "entertainer" : m_HelperType == kCleaner ? "cleaner" : nullptr;
    // A state that closed first has let go of the table already.
    KX::LuaState* state = GetTable().GetState();
    if (global && state) state->GetGlobals()[global] = KX::LuaVar(state);
}

KX::SmartPtr<MazCharacter> StationaryCharacter::Clone() {
    return KX::SmartPtr<MazCharacter>(new StationaryCharacter(*this));
}

void StationaryCharacter::Setup(const KX::LuaVar& description) {
    MazCharacter::Setup(description);
    const KX::LuaVar waitPosition = description.IsTable() ? description.Get("waitPosition") : KX::LuaVar();
    // Without a waitPosition table the spot is the location as the base setup left it, so that
    // setup has to run first.
    m_WaitPosition = waitPosition.IsTable() ? ReadPoint(waitPosition) : GetLocation();
    const KX::LuaVar duration = description.IsTable() ? description.Get("backToSpotDuration") : KX::LuaVar();
    // In milliseconds, as Tick counts; a fraction is cut off. Without a number the timer keeps its
    // duration and time. The running flag is not touched here: ResetStationaryTimer raises it.
    if (duration.IsNumber()) {
        m_ReturnTimer.SetDuration(static_cast<int32_t>(duration.ToNumber()));
        m_ReturnTimer.SetTime(0);
    }
}

// ---------------------------------------------------------------------------
// Tick: the hero's tray and the way back to the spot

bool StationaryCharacter::IsLevelHero() {
    Level* level = GetCurrentLevel();
    return level && level->GetHero() == this;
}

bool StationaryCharacter::IsReturnClockRunning() {
    Level* level = GetCurrentLevel();
    if (!level || level->IsInStory() || !m_StationaryActive) return false;
    auto* shift = dynamic_cast<MazLevel*>(level);
    return shift && shift->IsShiftRunning();
}

void StationaryCharacter::Tick(int elapsedMs) {
    MazCharacter::Tick(elapsedMs);
    if (IsLevelHero()) CarriedTray::Follow(*this, m_TrayShown);
    // The count is held, not reset: if a story begins with 3000 ms counted, it goes on from 3000
    // afterwards.
    if (!IsReturnClockRunning()) return;
    if (HasWorkTask()) {
        // Work keeps the count at 0: it starts when the last work ends.
        ResetStationaryTimer();
        return;
    }
    // The flag is down after a return, so the hook is not called again on each tick. The next
    // work, or a script's resetStationaryTimer, raises it.
    if (!m_ReturnTimer.IsRunningFlag()) return;
    m_ReturnTimer.Advance(elapsedMs);
    if (m_ReturnTimer.IsExpired()) BackToWaitPosition();
}

void StationaryCharacter::ResetStationaryTimer() {
    m_ReturnTimer.SetRunningFlag(true);
    m_ReturnTimer.SetTime(0);
}

KX::Pointf StationaryCharacter::GetWaitPosition() { return m_WaitPosition; }

void StationaryCharacter::BackToWaitPosition() {
    // Lowered before the hook runs, so a hook that calls resetStationaryTimer leaves the timer
    // running.
    m_ReturnTimer.SetRunningFlag(false);
    // The scripts give the walk; without the hook the helper stays put.
    GetTable()["backToWaitPosition"].CallMethod0();
}

// ---------------------------------------------------------------------------
// Tasks, work places and selection

bool StationaryCharacter::AcceptTask(Task* task) {
    Level* level = GetCurrentLevel();
    const bool inStory = level && level->IsInStory();
    // For an active helper a new walk replaces what it was doing, and the cancelling comes before
    // the walk is accepted so that the walk itself is spared. During a story nothing is cancelled,
    // so a scripted walk does not drop the tasks given before it.
    if (dynamic_cast<WalkToTask*>(task) && m_StationaryActive && !inStory) {
        if (TaskSystem* system = GetTaskSystem()) system->CancelTasksFor(this, true);
    }
    return MazCharacter::AcceptTask(task);
}

// The whole name has to match; with an empty list work is allowed everywhere.
bool StationaryCharacter::IsWorkAllowedAtPlace(const KX::utf8string& place) const {
    for (const KX::utf8string& disallowed : m_DisallowedPlaces)
        if (disallowed == place) return false;
    return true;
}

void StationaryCharacter::SetSelected(bool selected) {
    // An unchanged state ends here, so the tables are not gone through again.
    if (selected == IsSelected()) return;
    MazCharacter::SetSelected(selected);
    auto* level = MazLevel::GetCurrent();
    if (level && level->GetEntertainer() == this) HighlightEntertainableTables(selected);
}

// Needs a current level; SetSelected calls it only after finding one.
void StationaryCharacter::HighlightEntertainableTables(bool selected) {
    Level* level = GetCurrentLevel();
    KX::KXVector<Table*> tables;
    ShiftSearch::CollectTables(level->GetGameLayer(), tables, false);
    for (Table* table : tables) {
        // A table at a disallowed place is passed over entirely, so its selection stays as it was,
        // even on deselecting.
        if (!IsWorkAllowedAtPlace(table->GetPlace())) continue;
        // Selecting marks the tables that have a group and unmarks the empty ones. Deselecting
        // unmarks both kinds, so a table whose group left in the meantime does not stay marked.
        table->GetController()->SetSelected(selected && table->GetCustomerGroup() != nullptr);
    }
}

void StationaryCharacter::CollectAnimationLayers(const KX::utf8string& name, AnimationLayerList& layers) {
    MazCharacter::CollectAnimationLayers(name, layers);
    // The same condition as in Tick: m_TrayShown is followed only for the level's hero, so for
    // other helpers it says nothing about a tray.
    if (IsLevelHero()) CarriedTray::AppendLayer(*this, m_TrayShown, layers);
}

// ---------------------------------------------------------------------------
// Role and hint

void StationaryCharacter::SetHelperType(const KX::utf8string& type) {
    // The type is also the value of the "helper" appearance, so its name must be one the
    // character's looks know. The stored copy decides which Lua global the destructor clears.
    SetAppearance(kHelperAppearance, type, kHelperAppearanceWeight);
    m_HelperType = type;
}

void StationaryCharacter::DoEntertainerTutorialTip() {
    Hints::TryShowHint(
        kEntertainerHint,
        [] {
            // The hint table names the entertainer as the hint's target.
            if (const KX::SmartPtr<HintDialog> dialog = Hints::CreateHint(kEntertainerHint, nullptr)) {
                HintDialogDescription& description = *dialog->GetDescription();
                // For the two top pointers 40 is taken off the vertical offset, so 10 becomes -30.
                // This has to come before Layout, which would otherwise place the dialog by the
                // old offset.
                if (description.pointerType == HintDialogDescription::PointerTopLeft ||
                    description.pointerType == HintDialogDescription::PointerTopRight)
                    description.targetOffset.y -= 40.0f;
                dialog->Layout();
            }
            // Marked even when no dialog could be created, so a hint that is missing counts as
            // shown too.
            Hints::SetNeverShowHint(kEntertainerHint);
        },
        [] { return true; });
}

// ---------------------------------------------------------------------------
// Lua

void StationaryCharacter::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    using S = StationaryCharacter;
    KX::LuaClassBinder<S> binder(state, KX::DefineLuaClass<MazCharacter>(state, "StationaryCharacter", "MazCharacter"));
    binder
        .Property(
            "waitPosition",
            [](S* s) {
                // Goes through the virtual getter, so a FollowCharacter answers with the spot it
                // picks now, while the setter below changes only the stored m_WaitPosition. The
                // table is new on each read: writing to its x or y moves nothing, and a script has
                // to assign a whole point.
                const KX::Pointf point = s->GetWaitPosition();
                KX::LuaVar table = KX::LuaVar::NewTableOn(s->GetTable().GetState());
                table["x"] = KX::LuaVar::FromNumber(table.GetState(), point.x);
                table["y"] = KX::LuaVar::FromNumber(table.GetState(), point.y);
                return table;
            },
            [](S* s, const KX::LuaVar& value) { s->m_WaitPosition = ReadPoint(value); })
        .Property("stationaryActive", &S::IsStationaryActive, &S::SetStationaryActive)
        .Property("helperType", &S::GetHelperType, &S::SetHelperType)
        .Setter("disallowWorkAtPlaceClasses",
                [](S* s, const KX::LuaVar& places) {
                    // Anything but a table is ignored. Only the values are read, so the keys of
                    // the table do not matter.
                    if (!places.IsTable()) return;
                    for (KX::LuaTableIterator it(places), end; it != end; it.Next())
                        s->DisallowWorkAtPlace(it.Value().AsString());
                })
        .Method("resetStationaryTimer", [](S* s) { s->ResetStationaryTimer(); })
        .Method("doEntertainerTutorialTip", [](S* s) { s->DoEntertainerTutorialTip(); });
}
