// The Lua class "MazLevel" (base "Level"): one table of its members in
// registration order, walked by the registration. A row whose operation is
// not built yet stays in its place without a binding.

#include <type_traits>
#include <utility>
#include <vector>

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "source/cm/level/Area.h"
#include "source/cm/objects/Object.h"
#include "source/game/products/Tray.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/game/shift/level/MazLevelLuaMember.h"
#include "source/game/staff/StationaryCharacter.h"
#include "source/game/story/Focus9Slice.h"

namespace {

using L = MazLevel;
using Member = MazLevel::LuaMember;
using Binder = KX::LuaClassBinder<MazLevel>;

// An operation bound as the row's kind: a member function of the level, or
// a function whose first argument is the level (or, for "mouseTick", the
// object). The adaptor calls nothing for a self that is no level.
template <auto F>
void Op(Binder& binder, Member::Kind kind, const char* name) {
    // A plain switch compiles all three calls for each F, whatever kind its row has, so a function
    // bound through here has to be acceptable to Getter, Setter and Method alike. The row's kind
    // only picks at run time which of them is called.
    switch (kind) {
        case Member::Getter: binder.Getter(name, F); break;
        case Member::Setter: binder.Setter(name, F); break;
        case Member::Method: binder.Method(name, F); break;
    }
}

// A data member: the getter reads it, the setter stores the converted value.
template <auto M>
void Field(Binder& binder, Member::Kind kind, const char* name) {
    using T = std::remove_cv_t<std::remove_reference_t<decltype(std::declval<L&>().*M)>>;
    // Any kind other than Setter ends in the getter branch, so a data member listed as a Method
    // would be bound as a getter. Both branches are compiled for each member, which means that
    // even a member listed only for reading has to be assignable from a T.
    if (kind == Member::Setter) {
        // M is a template argument, not a captured variable, so the lambda carries no state and
        // nothing has to outlive the registration. T has lost its reference and const, so the
        // converted value arrives by value.
        binder.Setter(name, [](L* level, T value) { level->*M = value; });
    } else {
        // The lambda's deduced return type drops the reference, so the binder receives a copy of
        // the member and not access to the level's own storage.
        binder.Getter(name, [](L* level) { return level->*M; });
    }
}

// The script gets the plain number behind the level's score object, read afresh at each access.
int Score(L* level) { return level->GetScore().GetValue(); }
// True in the Finished state alone; a level still in Finishing answers false here. The script name
// "hasShiftFinished" does not come here: its row binds L::IsShiftFinishing.
bool IsShiftFinished(L* level) { return level->GetShiftState() == ShiftState::Finished; }
// The counterpart for the Finishing state. It turns false again once the level moves on to
// Finished, so a script that wants "finishing or later" has to ask both properties.
bool IsShiftStateFinishing(L* level) { return level->GetShiftState() == ShiftState::Finishing; }
Focus9Slice* FocusLayer(L* level) { return level->GetFocusSpotlight(); }
// The level is ignored and the answer is fixed, so a script that branches on
// isMetadifficultyActivated takes the active branch on each level.
bool MetadifficultyActivated(L*) { return true; }
// Scripts pass just the object; the second argument of FindTrayOf is fixed to true here, so a
// script cannot choose it.
Tray* TrayOf(L* level, Object* object) { return level->FindTrayOf(object, true); }
// The sequence's script table; nil when none was made.
KX::LuaVar CreateFloaterFor(L* level, KX::LuaVar description) {
    // The local smart pointer holds a reference to the sequence while its table is fetched in the
    // next step.
    const KX::SmartPtr<FloaterSequence> sequence = level->CreateFloaterById(description);
    return sequence ? sequence->GetTable() : KX::LuaVar();
}
// A default that level scripts replace with a function of the same name.
void DoNothing(L*) {}

}  // namespace

// The table is built at the first call and the same vector is returned afterwards, so the
// reference stays good until static objects are destroyed at program exit. Rows hold only literals
// and plain function pointers and belong to no level, so one table serves the whole class.
const std::vector<MazLevel::LuaMember>& MazLevel::GetLuaMembers() {
    constexpr Member::Kind Get = Member::Getter;
    constexpr Member::Kind Set = Member::Setter;
    constexpr Member::Kind Call = Member::Method;
    // Kind and name together identify a row: "cleaner" stands once as a getter and once as a
    // setter, while "score" has only a getter row and "maximumScore" only a setter row. To make a
    // property both readable and writable, add two rows. Names are case-sensitive in Lua, which is
    // why "onShiftStartEnd" and "OnShiftStartEnd" each have a row for the same method. Each Op or
    // Field instantiation is a function of its own with the Bind signature, so the member it
    // serves is part of the pointer stored in the row.
    static const std::vector<LuaMember> members = {
        {Get, "autoStartShift", Field<&L::autoStartShift>},
        {Get, "hasEventBar", Field<&L::hasEventBar>},
        {Get, "customerGroups", Op<&L::LuaCustomerGroups>},
        {Get, "inputEnabled", Op<&L::IsInputAllowed>},
        {Get, "hasShiftFinished", Op<&L::IsShiftFinishing>},
        {Get, "score", Op<&Score>},
        {Get, "possibleProducts", Op<&L::LuaPossibleProducts>},
        {Get, "tables", Op<&L::LuaTables>},
        {Get, "cleaner", Op<&L::GetCleaner>},
        {Get, "entertainer", Op<&L::GetEntertainer>},
        {Get, "counters", Op<&L::LuaCounters>},
        {Get, "isShiftClosed", Field<&L::isShiftClosed>},
        {Get, "star1Score", Field<&L::star1Score>},
        {Get, "star2Score", Field<&L::star2Score>},
        {Get, "star3Score", Field<&L::star3Score>},
        {Get, "endLevelDelay", Field<&L::endLevelDelay>},
        {Get, "shiftstateShiftFinished", Op<&IsShiftFinished>},
        {Get, "shiftstateShiftFinishing", Op<&IsShiftStateFinishing>},
        {Get, "isGuiAtSide", Field<&L::isGuiAtSide>},
        {Get, "viewPosition", Op<&L::GetViewPosition>},
        {Get, "getFocusLayer", Op<&FocusLayer>},
        {Get, "hasSkipStory", Field<&L::hasSkipStory>},

        {Set, "autoStartShift", Field<&L::autoStartShift>},
        {Set, "hasEventBar", Field<&L::hasEventBar>},
        {Set, "inputAlwaysEnabled", Field<&L::m_InputAlwaysEnabled>},
        {Set, "endLevelDelay", Field<&L::endLevelDelay>},
        {Set, "maximumScore", Field<&L::m_ScoreBarMax>},
        {Set, "playEndLevelSound", Field<&L::playEndLevelSound>},
        {Set, "cleaner", Op<&L::SetCleaner>},
        {Set, "entertainer", Op<&L::SetEntertainer>},
        {Set, "showGuiBarsAfterShiftFinish", Field<&L::showGuiBarsAfterShiftFinish>},
        {Set, "hasSkipStory", Field<&L::hasSkipStory>},

        {Call, "getViewPosition", Op<&L::GetViewPosition>},
        {Call, "setViewPosition", Op<&L::SetViewPosition>},
        {Call, "maxGroupSizeForHandler", Op<&L::GetMaxGroupSizeForHandler>},
        {Call, "getAllTablesEmpty", Op<&L::GetAllTablesEmpty>},
        {Call, "onProductsDelivered", Op<&DoNothing>},
        {Call, "addPossibleProduct", Op<&L::AddPossibleProduct>},
        {Call, "onInitialized", Op<&DoNothing>},
        {Call, "getRoom", Op<&L::GetRoom>},
        {Call, "getTray", Op<&TrayOf>},
        {Call, "addTray", Op<&L::AddTray>},
        {Call, "mouseTick", Op<&L::MouseTick>},
        {Call, "shiftStart", Op<&L::StartShiftBegin>},
        {Call, "shiftPendingFinish", Op<&L::ShiftPendingFinish>},
        {Call, "finishShift", Op<&L::DefaultFinishShift>},
        {Call, "finishShiftCheck", Op<&L::DefaultFinishShiftCheck>},
        {Call, "onShiftStartBegin", Op<&L::DefaultOnShiftStartBegin>},
        {Call, "onShiftStartEnd", Op<&L::OnShiftStartEnd>},
        {Call, "onShiftClose", Op<&L::ShowShiftClosedDialog>},
        {Call, "onShiftFinishEnd", Op<&L::OnShiftFinishEnd>},
        {Call, "showClickToContinueMinigame", Op<&L::ShowClickToContinueMinigame>},
        {Call, "hideClickToContinueMinigame", Op<&L::HideClickToContinueMinigame>},
        {Call, "showClickToContinue", Op<&L::ShowClickToContinue>},
        {Call, "hideClickToContinue", Op<&L::HideClickToContinue>},
        {Call, "showSkip", Op<&L::ShowSkip>},
        {Call, "hideSkip", Op<&L::HideSkip>},
        {Call, "hideSkipFromTask", Op<&L::HideSkipFromTask>},
        {Call, "showSkipFromTask", Op<&L::ShowSkipFromTask>},
        {Call, "setSkipButtonMinigame", Op<&L::SetSkipButtonMinigame>},
        {Call, "showSkipButtonMinigame", Op<&L::ShowSkipButtonMinigame>},
        {Call, "hideSkipButtonMinigame", Op<&L::HideSkipButtonMinigame>},
        {Call, "OnTutorialAccepted", Op<&DoNothing>},
        {Call, "OnTutorialComplete", Op<&L::OnTutorialComplete>},
        {Call, "OnTutorialRefused", Op<&L::OnTutorialRefused>},
        {Call, "startGame", Op<&L::StartPreShift>},
        {Call, "isValidProduct", Op<&L::IsValidProduct>},
        {Call, "isValidProductStart", Op<&L::IsValidProductStart>},
        {Call, "isValidProductOrStart", Op<&L::IsValidProductOrStart>},
        {Call, "getProductIconId", Op<&L::GetProductIconId>},
        {Call, "isMetadifficultyActivated", Op<&MetadifficultyActivated>},
        {Call, "getMetadifficultyTableForComplexityClass", Op<&L::GetMetadifficultyTableForComplexityClass>},
        {Call, "calcValueWithMetadifficultyLevel", Op<&L::GetMetadifficultyValue>},
        {Call, "OnShiftStartEnd", Op<&L::OnShiftStartEnd>},
        {Call, "onCashRegisterStart", Op<&L::BeginCheckout>},
        {Call, "onCashRegisterEnd", Op<&L::CheckoutPendingPayments>},
        {Call, "createFloater", Op<&CreateFloaterFor>},
    };
    return members;
}

// With a null state nothing is defined and the call simply returns.
void MazLevel::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    // The class is defined first, with "Level" as its base, because the binder needs its result
    // before any row can be added.
    Binder binder(state, KX::DefineLuaClass<Level>(state, "MazLevel", "Level"));
    for (const LuaMember& member : GetLuaMembers()) {
        // A row written with only a kind and a name still compiles, since aggregate initialization
        // leaves its bind null. The check skips such a row instead of calling through a null
        // pointer.
        if (member.bind) member.bind(binder, member.kind, member.name);
    }
}
