/*
 * Replaces the main customer of a served group with a dropper for the length of a game, then puts
 * the customer back and sends the group to pay. A delivery leads to Playing, whose entry picks the
 * dropper from the order's items, gives it the customer's place and look and starts its script.
 * OnDropDone ends the game by changing the state, and OnStateLeave then stops the dropper and
 * restores the mood drop. The weak pointer to the dropper and the started flag tie these steps
 * together.
 */
#include "source/game/patients/UntidyCustomerGroup.h"

#include "engine/core/Log.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/level/Level.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroupStates.h"
#include "source/game/patients/GestureCustomerGroup.h"
#include "source/game/places/Chair.h"
#include "source/game/places/Table.h"
#include "source/game/products/Order.h"
#include "source/game/products/Step.h"
#include "source/game/staff/DropperObject.h"

namespace {

namespace State = CustomerGroupState;
using UntidyCustomerGroupState::Playing;

const KX::utf8string kDropperTip("STATION_DROPPER_KID_TIP");
const KX::utf8string kGender("gender");

// Pairs the start of an order item's name with the level object that plays for it.
struct Restock {
    const char* prefix;
    const char* fakeCustomer;
};
const Restock kRestocks[] = {{"#restock1", "fakeCustomer1"}, {"#restock2", "fakeCustomer2"}};

// The fake customer's script hook, as a method of its script table. The
// script must define it: unlike most hooks, one left out is a script error.
void CallHook(DropperObject* fake, const char* name) {
    KX::LuaVar table = fake->GetTable();
    if (table.Get(name).IsNil())
        KX::LuaState::ReportScriptError("the fake customer '" + fake->GetName().Bytes() + "' has no script function '" +
                                        name + "'");
    table[name].CallMethod0();
}

}  // namespace

UntidyCustomerGroup::UntidyCustomerGroup() { BindLuaClass("UntidyCustomerGroup"); }

UntidyCustomerGroup::~UntidyCustomerGroup() = default;

// The pointer returned owns nothing, so callers should ask again instead of keeping it.
DropperObject* UntidyCustomerGroup::GetFakeCustomer() const { return m_FakeCustomer.Lock().Get(); }

void UntidyCustomerGroup::AdvanceAfterDelivery() { SetState(Playing); }

void UntidyCustomerGroup::OnStateLeave(const KX::utf8string& state) {
    CustomerGroup::OnStateLeave(state);
    if (state == Playing) {
        // Only a game that really started has its mood drop to restore and a
        // fake customer to stop.
        if (m_FakeStarted) {
            // Lowered before the script is called, so a state change made from that hook cannot
            // undo the game a second time.
            m_FakeStarted = false;
            SetMoodDropEnabled(true);
            if (DropperObject* fake = GetFakeCustomer()) CallHook(fake, "ForceStop");
        }
    } else if (state == State::Ordering) {
        // Without a table there is no highlight to clear.
        if (Table* table = GetAssignedTable())
            table->GetTable()["additionalHighlight"] = KX::LuaVar(table->GetTable().GetState());
    }
}

void UntidyCustomerGroup::EnterState(const KX::utf8string& state) {
    // The ordinary entry has to be finished first, because EnterPlaying may itself change the
    // state.
    CustomerGroup::EnterState(state);
    if (state == Playing) EnterPlaying();
}

// Walks all steps and items, and the last matching item decides. With "#restock1" followed by
// "#restock2", both droppers get their product but fakeCustomer2 is returned; if the level lacks
// that one, the result is null although the first was found.
DropperObject* UntidyCustomerGroup::ChooseFakeCustomer() {
    Order* order = GetOrder();
    Level* level = GetCurrentLevel();
    if (!order || !level) return nullptr;
    DropperObject* chosen = nullptr;
    for (int i = 0; i < order->GetStepCount(); ++i) {
        const Step* step = order->GetStep(i);
        if (!step) continue;
        for (const OrderItem& item : step->GetOriginalItems()) {
            for (const Restock& restock : kRestocks) {
                if (!item.name.StartsWith(KX::utf8string(restock.prefix))) continue;
                const KX::utf8string name(restock.fakeCustomer);
                chosen = dynamic_cast<DropperObject*>(level->GetSpriteExt(name));
                if (chosen)
                    chosen->SetDropProductName(KX::utf8string("button") + item.name);
                else
                    KX_LOG_WARNING("The level has no dropper named '%s' for '%s'", name.c_str(), item.name.c_str());
                // Ends just the search through the prefixes; the remaining items are still looked
                // at.
                break;
            }
        }
    }
    return chosen;
}

void UntidyCustomerGroup::EnterPlaying() {
    // Cleared before the choice, so a failed start does not leave the dropper of an earlier game
    // behind.
    m_FakeCustomer = nullptr;
    Customer* main = GetMainCustomer();
    DropperObject* fake = ChooseFakeCustomer();
    Chair* chair = main ? main->GetChair() : nullptr;
    if (!fake || !chair) {
        // Nobody can play in the child's place: it is done and goes to pay.
        KX_LOG_WARNING("The untidy group '%s' has no fake customer and chair to play with", GetName().c_str());
        SetState(State::LookingForCounterPositionToPay);
        RemoveOrderOverhead(true);
        return;
    }
    m_FakeCustomer = fake;
    m_FakeStarted = true;
    // Emptied before this group is added, so groups from an earlier game are not kept alongside
    // it.
    fake->ClearGroups();
    fake->AddGroup(this);
    fake->SetX(chair->GetX());
    fake->SetY(chair->GetY());
    SetMoodDropEnabled(false);
    RemoveOrderOverhead(true);

    fake->SetAppearance(kGender, main->GetAppearance(kGender), 0);
    fake->SetDefaultSection(main->GetDefaultSection());
    fake->SetBaseAnimation(main->GetBaseAnimation());
    // The customer is hidden, not removed. It stays in the group's list, so PruneCustomers does
    // not take the group for empty, and OnDropDone can show it again.
    main->SetVisible(false);
    fake->SetVisible(true);

    if (Table* table = GetAssignedTable()) {
        if (Chair* seat = table->GetChairOf(main)) seat->StandUp();
        // A single customer gives the table up; with companions still seated the group keeps it.
        if (GetCustomers().Count() == 1) LeaveTable(false);
    }
    // Comes last, so the script starts with a dropper that is already placed, dressed and visible.
    CallHook(fake, "ForceStar");
}

void UntidyCustomerGroup::OnDropDone() {
    // A report that comes after the game has ended is ignored, so the group is not sent to pay
    // twice.
    if (GetState() != Playing) return;
    // The strong reference keeps the dropper alive to the end of this method, even if the state
    // change below runs scripts that remove it.
    const KX::SmartPtr<DropperObject> fake = m_FakeCustomer.Lock();
    Customer* main = GetMainCustomer();
    if (fake) {
        fake->SetVisible(false);
        if (main) main->SetLocation(fake->GetX(), fake->GetY());
    }
    if (main) main->SetVisible(true);
    // Leaving Playing is what turns the mood drop back on and stops the dropper, so neither is
    // done here.
    SetState(State::LookingForCounterPositionToPay);
    OfferStationTip(kDropperTip, main);
}

void UntidyCustomerGroup::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<CustomerGroup>(state, "UntidyCustomerGroup", "CustomerGroup");
    CustomerGroup::RegisterLuaMethods(classTable);
}
