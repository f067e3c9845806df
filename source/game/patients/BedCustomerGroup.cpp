/*
 * Steers a bed patient's visit by choosing states and by swapping the walking patients for the
 * bed's lying figure. When a step ends, OnStepDone picks either the next step or the wait for
 * cleaning before payment. EnterState deals with both cleaning waits and with leaving a dirty bed
 * itself, and hands the other states on to CustomerGroup. A script reports the cleaning through
 * doCleaningAppearance, which sets m_Cleaned; that flag then stops the hearts from being updated
 * and, while waiting to pay, the mood from dropping.
 */
#include "source/game/patients/BedCustomerGroup.h"

#include "engine/math/AnchorPoint.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Dialog.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LuaFields.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/Animation.h"
#include "source/dialogs/HintDialog.h"
#include "source/dialogs/HintDialogDescription.h"
#include "source/game/hints/Hints.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroupStates.h"
#include "source/game/places/Bed.h"
#include "source/game/places/Chair.h"
#include "source/game/places/CustomerGroupHandler.h"
#include "source/game/places/Table.h"
#include "source/game/products/Order.h"
#include "source/game/products/Step.h"

namespace {

namespace State = CustomerGroupState;
namespace BedState = BedCustomerGroupState;

// Below this mood the patient stops after the current step.
constexpr int32_t kMoreStepsMood = 2;
const KX::utf8string kBedTip("STATION_HOSPITAL_BED_TIP");
// A first step of this kind is a menu choice, not a treatment: the visit goes on.
const KX::utf8string kMenuPrefix("#menu");

// The table's text value, else the fallback.
KX::utf8string TableText(Table* table, const char* key, const char* fallback) {
    return TextField(table ? table->GetTable() : KX::LuaVar(), key, fallback);
}

// Groups the two waits that share the order pose and the dirty bed, and during which
// DoCleaningAppearance takes effect.
bool WaitsForCleaning(const KX::utf8string& state) {
    return state == BedState::AskCleanToOrder || state == BedState::AskCleanToPay;
}

}  // namespace

// The name has to match the one RegisterLuaClass defines, or the object is not tied to that script
// class.
BedCustomerGroup::BedCustomerGroup() { BindLuaClass("BedCustomerGroup"); }

BedCustomerGroup::~BedCustomerGroup() = default;

bool BedCustomerGroup::IsMoodDropping() {
    // The flag alone is not enough: a cleaning before the order sets it too, and the mood must
    // still drop during the treatment that follows.
    if (m_Cleaned && GetState() == BedState::AskCleanToPay) return false;
    return CustomerGroup::IsMoodDropping();
}

void BedCustomerGroup::OnStepDone() {
    Level* level = GetCurrentLevel();
    KX::LuaVar levelTable = level ? level->GetTable() : KX::LuaVar();
    Order* order = GetOrder();
    Step* step = order ? order->GetCurrentStep() : nullptr;
    // The level's script is told while the finished step is still the current one, before the
    // index moves on. Without a step it gets a nil made on the level's own Lua state.
    if (TableField(levelTable, "onCustomerGroupStepDone").IsFunction())
        levelTable["onCustomerGroupStepDone"].CallMethod(
            {step ? step->GetTable() : KX::LuaVar(levelTable.GetState()), GetTable()});

    const int index = order ? order->GetCurrentStepIndex() : 0;
    // The index counts from 0: in an order of three steps, index 1 gives 2 < 3 and another step
    // follows, while index 2 gives 3 < 3 and the treatment is over. No order also means no more
    // steps.
    bool more = order && index + 1 < order->GetStepCount();
    if (more && GetMood() < kMoreStepsMood) {
        // Reached with a mood of 1 or less. Only the first item delivered in step 0 is looked at,
        // so the same kind of item in a later step does not keep the visit going.
        const bool menuStep = index == 0 && step && !step->GetDeliveredItems().IsEmpty() &&
                              step->GetDeliveredItems()[0].name.StartsWith(kMenuPrefix);
        more = menuStep;
    }
    if (!more) {
        SetState(BedState::AskCleanToPay);
        ShowBedTip();
        return;
    }
    Table* table = GetAssignedTable();
    if (table) table->SetTableState(TableState::Occupied);
    // The order cannot be null here, because "more" is true only with an order.
    order->SetCurrentStepIndex(index + 1);
    // Either the bed or the group's own script table can ask to go straight to ordering.
    const bool skipThink = (table && table->GetSkipThink()) || IsTrue(GetTable().Get("skipThinkAfterFirstStep"));
    SetState(skipThink ? State::Ordering : State::Thinking);
}

void BedCustomerGroup::SetLyingInBed(bool lying) {
    // The links are weak, so a patient that is already gone is skipped. The top part is a sprite
    // of its own and has to be switched along with the body.
    for (const KX::WeakPtr<Customer>& link : GetCustomers()) {
        Customer* customer = link.Lock().Get();
        if (!customer) continue;
        customer->SetVisible(!lying);
        if (const KX::SmartPtr<MazCharacter>& top = customer->GetTopPart()) top->SetVisible(!lying);
    }
    // The figure gets the opposite visibility of the patients, so one of the two is seen. A table
    // that is not a Bed has no such figure, and there only the patients change.
    if (auto* bed = dynamic_cast<Bed*>(GetAssignedTable()))
        if (Object* figure = bed->GetFakeCustomer()) figure->SetVisible(lying);
}

void BedCustomerGroup::PlayOrderPose() {
    Table* table = GetAssignedTable();
    const Animation pose(TableText(table, "orderAnimation", "sit_order_right"), -1, -1, Animation::kStay,
                         Animation::ParsePlaybackType(TableText(table, "orderAnimationPlayMode", "Default")), false,
                         Animation::kStoryUnset, -1, -1, Animation::FrozenFrames());
    // Pose and play mode come from the table's script values and fall back to "sit_order_right"
    // and "Default", so a bed without these settings still gets a pose.
    PlayAnimation(pose, KX::utf8string("orderFrameTime"));
}

void BedCustomerGroup::EnterState(const KX::utf8string& state) {
    if (state == State::Lookout || state == State::Leaving)
        SetLyingInBed(true);
    else if (state == State::Thinking)
        SetLyingInBed(false);

    Table* table = GetAssignedTable();
    // These two states return before the base call, so nothing the base does on entering a state
    // happens for them.
    if (WaitsForCleaning(state)) {
        SetLyingInBed(false);
        if (table) table->SetTableState(TableState::Dirty);
        PlayOrderPose();
        return;
    }
    if (state == State::Leaving) {
        auto* bed = dynamic_cast<Bed*>(table);
        // The patient goes while the bed waits for its cleaning: the bed and
        // its link stay until the group is gone.
        if (bed && bed->ShowDirtyExclamation()) {
            // The handler is told before the patients set off. Returning here skips the base
            // handling of Leaving, which is what keeps the link to the bed.
            if (CustomerGroupHandler* handler = GetHandler()) handler->OnGroupLeaving(this);
            LeaveRoom();
            if (Customer* main = GetMainCustomer()) main->SetClickable(false);
            return;
        }
    }
    CustomerGroup::EnterState(state);
}

void BedCustomerGroup::CreateMoodHearts(int32_t elapsedMs) {
    if (m_Cleaned || !GetHeartsNode()) return;
    Table* table = GetAssignedTable();
    // The bed is preferred while it has an overhead, otherwise the main patient is used; both are
    // seen as SpriteExt so the code below treats them alike.
    SpriteExt* candidate =
        table && table->GetOverhead() ? static_cast<SpriteExt*>(table) : static_cast<SpriteExt*>(GetMainCustomer());
    KX::GameNode* anchor = candidate;
    if (candidate && candidate->GetOverhead()) {
        SpriteExt* overhead = candidate->GetOverhead().Get();
        // Written only when absent, so a position set by a script is kept. An overhead 40 high
        // gets y = 3 - 40 = -37.
        if (overhead->GetTable().Get("moodHeartPos").IsNil()) {
            KX::LuaVar spot = overhead->GetTable().NewTable();
            spot["y"] = 3.0f - overhead->GetHeight();
            overhead->GetTable()["moodHeartPos"] = spot;
        }
        m_HeartsAnchor = overhead;
        anchor = overhead;
    }
    const KX::utf8string& state = GetState();
    // While waiting to pay, the hearts stay with the last remembered overhead even if this call
    // found none; the anchor is null once that overhead is gone.
    if (state == BedState::AskCleanToPay) anchor = GetHeartsAnchor();

    KX::GameNode* host = GetClickTarget(anchor);
    const bool shown =
        IsMoodDropping() && state != State::InQueueAtCounter && state != State::Leaving && host != nullptr;
    ShowMoodHearts(elapsedMs, host, shown, true);
}

// The group's size and place must match, though a group without a place fits anywhere. After that,
// a group with no table passes whatever the state, while one with a clean bed can move only to an
// empty one.
bool BedCustomerGroup::FitsTable(Table* table) {
    if (!table || !table->TakesGroupOf(GetCustomers().Count())) return false;
    if (!GetPlace().IsEmpty() && GetPlace() != table->GetPlace()) return false;
    Table* own = GetAssignedTable();
    return !own || table->GetTableState() == TableState::Empty || own->GetTableState() == TableState::Dirty;
}

void BedCustomerGroup::ReleaseBed() {
    Table* table = GetAssignedTable();
    if (!table) return;
    // Busy turns Dirty, and every other state, Dirty included, turns Empty. The steps below still
    // need the table, so the group's own link is dropped last.
    table->SetTableState(table->GetTableState() == TableState::Busy ? TableState::Dirty : TableState::Empty);
    RemoveOrderOverhead(true);
    table->RemoveOverhead(true);
    table->StandUpCustomers();
    table->SetGroup(nullptr);
    ForgetTable();
}

// Called from scripts. Outside the two waits it changes nothing, so a stray call cannot mark the
// patient as cleaned.
void BedCustomerGroup::DoCleaningAppearance() {
    if (!WaitsForCleaning(GetState())) return;
    m_Cleaned = true;
    const KX::utf8string bedPose = TableText(GetAssignedTable(), "sitAnimation", "sit_idle");
    for (const KX::WeakPtr<Customer>& link : GetCustomers()) {
        Customer* customer = link.Lock().Get();
        if (!customer) continue;
        const Chair* chair = customer->GetChair();
        // A patient on a chair takes that chair's pose; one without takes the table's
        // "sitAnimation", or "sit_idle" when that is not set.
        customer->PlayAnimation(Animation(chair ? chair->GetSitAnimation() : bedPose, 0, -1, Animation::kStay,
                                          Animation::kPlayDefault, false, Animation::kStoryUnset, -1, -1,
                                          Animation::FrozenFrames()));
    }
}

void BedCustomerGroup::ShowBedTip() {
    Table* table = GetAssignedTable();
    // The tip points at the bed; without one there is nothing to show.
    if (!table) return;
    const KX::WeakPtr<KX::GameNode> bed(static_cast<KX::GameNode*>(table));
    Hints::TryShowHint(kBedTip, [&bed, table] {
        const std::shared_ptr<HintDialogDescription> description =
            Hints::DescribeInstantHint(kBedTip, bed.Lock().Get());
        description->pointerType = HintDialogDescription::PointerTopLeft;
        // Any name containing "maren", even at position 0, puts the tip at the bed's centre; other
        // beds get it at the top.
        description->targetAnchor = KX::AnchorPoint(
            table->GetName().Find(KX::utf8string("maren")) >= 0 ? KX::AnchorPoint::Center : KX::AnchorPoint::Top);
        Hints::ShowDescribedHint(description);
    });
}

void BedCustomerGroup::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    // The base methods are added to the new class table first, then the bed's own method. A null
    // state registers nothing.
    KX::LuaVar classTable = KX::DefineLuaClass<CustomerGroup>(state, "BedCustomerGroup", "CustomerGroup");
    CustomerGroup::RegisterLuaMethods(classTable);
    KX::LuaClassBinder<BedCustomerGroup> bind(state, classTable);
    bind.Method("doCleaningAppearance", [](BedCustomerGroup* g) { g->DoCleaningAppearance(); });
}
