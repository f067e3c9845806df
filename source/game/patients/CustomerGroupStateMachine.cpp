// How a group moves from state to state: the script hooks around every
// change and the group's own behaviour on entering each state.
//
// A handler is reached only once ResolveHandler found one, but scripts may
// set any state or make a group leave before it is in the level: every
// handler call here is skipped without one.

#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierBlink.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierObsolete.h"
#include "engine/script/LuaState.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LuaFields.h"
#include "source/cm/objects/Animation.h"
#include "source/cm/objects/Queue.h"
#include "source/cm/objects/QueuePosition.h"
#include "source/game/challenges/Challenge.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/Chair.h"
#include "source/game/places/CustomerGroupHandler.h"
#include "source/game/places/Table.h"
#include "source/game/places/TableState.h"
#include "source/game/places/WaitSpot.h"
#include "source/game/profile/Player.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/game/staff/ZQ.h"

namespace {

namespace State = CustomerGroupState;

// Groups at this table go to the ZQ state after eating instead of looking for a place to pay.
const KX::utf8string kZQTable("table_zq-1");
// The one level whose patients lie down to order.
const KX::utf8string kLyingLevelFile("script/levels/room5_10.lua");
// Time from entering WaitingAtLookout within which a walk to a table earns the quick-assign
// reward.
constexpr int32_t kQuickAssignWindowMs = 5000;
// The arrival clock blinks white and red, shows a while, then fades out.
constexpr int32_t kClockBlinkMs = 100;
constexpr int32_t kClockShowMs = 800;
constexpr int32_t kClockFadeMs = 400;
// A gesture is answered by the hero, not by the clock.
constexpr int32_t kGestureEatTimeMs = 99999;

// The level script's hook, when it defines one, with the group and the state.
void CallLevelHook(const char* name, CustomerGroup* group, const KX::utf8string& state) {
    // Does nothing without a level, without its script table or when the script leaves the hook
    // undefined, so a level script defines only the hooks it needs.
    Level* level = GetCurrentLevel();
    if (!level) return;
    KX::LuaVar table = level->GetTable();
    if (!table.IsTable() || !table.Get(name).IsCallable()) return;
    table[name].CallMethod({group->GetTable(), KX::LuaVar::FromString(table.GetState(), state)});
}

// A text field of an object's Lua table, or the fallback.
KX::utf8string TextField(KX::LuaObject* object, const char* key, const KX::utf8string& fallback) {
    const KX::LuaVar value = object ? object->GetTable().Get(key) : KX::LuaVar();
    // An empty text is still a string and is returned as it is, not replaced by the fallback.
    // EnterEating relies on this to let a table switch its sound off.
    return value.IsString() ? value.ToString() : fallback;
}

// A held pose: played once and kept on its last frame.
void PlayPose(Customer* customer, const KX::utf8string& name) {
    customer->PlayAnimation(Animation(name, 0, -1, Animation::kStay, Animation::kPlayDefault, false,
                                      Animation::kStoryUnset, -1, -1, Animation::FrozenFrames()));
}

bool IsLyingLevel() {
    const Player* player = GetCurrentGamePlayer();
    return player && player->GetLevelFile() == kLyingLevelFile;
}

}  // namespace

// Leave hooks run while m_State still holds the old state, enter hooks once it holds the new one.
// Entering a state may call SetState again, so a change can be nested in another. Setting the
// current state again skips the hooks but still runs the two checks at the end.
void CustomerGroup::SetState(const KX::utf8string& requested) {
    // The name may be one of the group's own fields, which the change rewrites.
    const KX::utf8string state = requested;
    if (state != m_State) {
        const KX::utf8string old = m_State;
        // SetStateTimer sets only duration and time, so the timer is set running here, before any
        // entry code gives it a new duration.
        m_StateTimer.SetRunningFlag(true);
        CallStateHook("onStateLeave", old, &CustomerGroup::OnStateLeave);
        m_PreviousState = old;
        m_State = state;
        CallStateHook("onStateEnter", state, &CustomerGroup::OnStateEnter);
    }
    // Tests m_State and not the requested state, because the enter hook may have moved the group
    // on: an action-only group asked to order is already eating here.
    if (m_State == State::Ordering && m_Order)
        if (Challenge* challenge = ChallengeManager::ShiftChallenge()) challenge->OnOrderCreated(this, m_Order.get());
    // Runs after the hooks and even when the state was already set, so setting InQueueAtCounter
    // again also rearranges the main patient's queue.
    if (m_State == State::InQueueAtCounter)
        if (Customer* main = GetMainCustomer())
            if (std::shared_ptr<QueuePosition> position = main->GetQueuePosition())
                if (Queue* queue = position->GetQueue()) queue->Rearrange();
}

void CustomerGroup::CallStateHook(const char* method, const KX::utf8string& state,
                                  void (CustomerGroup::*builtIn)(const KX::utf8string&)) {
    // A group without a script table falls back to the C++ method directly.
    KX::LuaVar table = GetTable();
    // Looked up on the group's table, so that a script may replace it.
    if (table.IsTable())
        table[method].CallMethod1(KX::LuaVar::FromString(table.GetState(), state));
    else
        (this->*builtIn)(state);
}

void CustomerGroup::OnStateLeave(const KX::utf8string& state) {
    CallLevelHook("onCustomerGroupStateLeave", this, state);
    if (state == State::WaitingForTableClick) {
        // Takes down the exclamation that EnterWaitingForTableClick put over the table.
        if (Table* table = GetAssignedTable()) table->RemoveOverhead(true);
    } else if (state == State::OrderingMenu) {
        UpdateHeartSprites();
    } else if (state == State::ZQ) {
        // Her orders were for this patient alone: once it has gone, paid or
        // out of patience, she asks nobody for anything.
        const KX::KXVector<ZQ*> zqs = FindZQs();
        if (zqs.Count() > 0) zqs[0]->StopOrders();
    }
}

// The level script is called both before and after the group's own entry behaviour. When that
// behaviour changes the state, the inner change completes first: for an action-only group the
// level hears Ordering entered, Ordering left, Eating enter and entered, and only then the
// "entered" hook for Ordering.
void CustomerGroup::OnStateEnter(const KX::utf8string& state) {
    if (MazLevel::GetCurrent()) UpdateMoodDropSpeed(0);
    CallLevelHook("onCustomerGroupStateEnter", this, state);
    EnterState(state);
    CallLevelHook("onCustomerGroupStateEntered", this, state);
}

// States missing from this chain, such as Lookout, ZQ and InQueueAtCounter, have no entry
// behaviour of their own; only the hooks run for them.
void CustomerGroup::EnterState(const KX::utf8string& state) {
    if (state == State::WaitingAtLookout)
        EnterWaitingAtLookout();
    else if (state == State::WalkingToTable)
        EnterWalkingToTable();
    else if (state == State::WaitingAtDirtyTable)
        EnterWaitingAtDirtyTable();
    else if (state == State::OrderingMenu)
        EnterOrderingMenu();
    else if (state == State::Thinking)
        EnterThinking();
    else if (state == State::Ordering)
        EnterOrdering();
    else if (state == State::Eating)
        EnterEating();
    else if (state == State::LookingForCounterPositionToPay)
        EnterLookingForCounterPosition();
    else if (state == State::WaitingForTableClick)
        EnterWaitingForTableClick();
    else if (state == State::Paying)
        EnterPaying();
    else if (state == State::Leaving)
        EnterLeaving();
}

void CustomerGroup::EnterWaitingAtLookout() {
    Customer* main = GetMainCustomer();
    // The hint is for groups of two or more whose main patient stands somewhere other than the
    // point OnInitialized recorded.
    if (m_Customers.Count() > 1 && main && (main->GetX() != m_LookoutX || main->GetY() != m_LookoutY))
        ShowDirtyTablesHint();
    if (CustomerGroupHandler* handler = GetHandler()) handler->StartLookout(this);
    Level* level = GetCurrentLevel();
    // The quick-assign window opens only in levels with a "waitzone" object, and not for a group
    // that already has its order overhead.
    if (!m_OrderOverhead && level && level->GetObject(KX::utf8string("waitzone"))) {
        UpdateOrderCount(true);
        m_QuickAssignTimer = Timer(kQuickAssignWindowMs, 0, true);
        UpdateMoodDropSpeed(0);
    }
    ArmHeartBreak();
}

void CustomerGroup::EnterWalkingToTable() {
    // The flag is cleared before the reward is given, so one window pays at most once.
    if (m_QuickAssignTimer.IsRunningFlag() && !m_QuickAssignTimer.IsExpired()) {
        m_QuickAssignTimer.SetRunningFlag(false);
        RewardQuickAssign();
    }
    QueueCustomerTasks();
}

// Prepares the floater at the main patient, then adds one point to the score. The point does not
// depend on the floater: if the script defines none, only the score changes.
void CustomerGroup::RewardQuickAssign() {
    Customer* main = GetMainCustomer();
    KX::LuaState* lua = GetTable().GetState();
    KX::LuaVar floater;
    if (main && lua) {
        floater = lua->GetGlobals().Get("floaters");
        floater = floater.IsTable() ? floater.Get("quickAssign") : KX::LuaVar();
        if (floater.IsTable()) {
            // This writes into the shared floaters.quickAssign table, so text and position are set
            // anew for each reward. The y value is half the patient's height less than its world
            // y: 300 with a height of 100 gives 250.
            floater["textId"] = KX::utf8string("QUICK_ASSIGN_ID");
            floater["x"] = main->GetWorldX();
            floater["y"] = main->GetWorldY() - main->GetHeight() / 2.0f;
        }
    }
    Table* table = GetAssignedTable();
    // The waiting table is only a stop on the way and earns nothing. The caller has closed the
    // window by now, so the later walk from there is not rewarded by it either.
    if (table && table->GetName() == WaitSpot::kTableName) return;
    MazLevel* shift = MazLevel::GetCurrent();
    if (shift && floater.IsTable()) shift->CreateFloater(floater);
    if (Level* level = GetCurrentLevel()) level->AddScore(1, true);
}

void CustomerGroup::EnterWaitingAtDirtyTable() {
    ShowDirtyTablesHint();
    SetStateTimer(GetIntValue(GetMainCustomer(), "waitAtDirtyTableTime", 0));
}

void CustomerGroup::EnterOrderingMenu() {
    // A group served at the counter has its mood timer rewound here; for other places EnterPaying
    // does it.
    if (m_Place == "counter") m_MoodTimer.SetTime(0);
    if (CustomerGroupHandler* handler = GetHandler()) handler->PlayOrderAnimation(this, true);
}

void CustomerGroup::EnterThinking() {
    SetStateTimer(GetIntValue(GetMainCustomer(), "thinkTime", 0));
    DoThinkingAppearance();
}

void CustomerGroup::EnterOrdering() {
    // A group that only wants an action has nothing to order and goes straight on to eating. The
    // nested change is complete when this call returns, so the heart update below already sees the
    // new state.
    if (m_OnlyAction) {
        SetState(State::Eating);
    } else {
        if (CustomerGroupHandler* handler = GetHandler()) handler->PlayOrderAnimation(this, false);
        m_QuickBonusTimer = Timer(GetIntValue(GetMainCustomer(), "quickBonusDuration", 0), 0, true);
        ArmHeartBreak();
        ReloadMenuShowTime();
    }
    UpdateHeartSprites();
}

// Sets up sound, timer and table for the meal. The group's own part works without a table;
// everything after the table check needs one.
void CustomerGroup::EnterEating() {
    ResetMoodDropTimer();
    UpdateHeartSprites();
    PlayConsumeAnimations();
    RemoveOrderOverhead(true);

    Table* table = GetAssignedTable();
    Customer* main = GetMainCustomer();
    const KX::utf8string loop = TextField(table, "eatingLoop", KX::utf8string("customer_eating_1_loop"));
    // An empty eatingLoop on the table means no sound.
    if (main && !loop.IsEmpty()) main->LoopSample(loop, 1.0f, 0.0f, 1.0f);
    // The patient's eatTime is only the starting value. A positive eatTimeOverride on the table
    // replaces it, and a gesture order beats both: 4000 with an override of 2500 gives 2500, or
    // 99999 for a gesture.
    SetStateTimer(GetIntValue(main, "eatTime", 0));
    if (!table) return;

    table->RemoveOverhead(true);
    table->SetTableState(TableState::Busy);
    const int32_t eatTimeOverride = GetIntValue(table, "eatTimeOverride", 0);
    if (m_GestureOrder)
        SetStateTimer(kGestureEatTimeMs);
    else if (eatTimeOverride > 0)
        SetStateTimer(eatTimeOverride);
    // The script is called last, when the timer is set and the table is already Busy.
    if (table->GetTable().Get("onStartEating").IsCallable()) table->GetTable()["onStartEating"].CallMethod0();
}

// Ends the meal: the table becomes dirty and the patients hold a sitting pose. The table also
// decides here whether the group skips the counter.
void CustomerGroup::EnterLookingForCounterPosition() {
    Table* table = GetAssignedTable();
    if (!table) return;
    // This table takes its own path: it returns before the table is marked dirty and before any
    // payment is handled.
    if (table->GetName() == kZQTable) {
        SetState(State::ZQ);
        KX::KXVector<ZQ*> zqs = FindZQs();
        if (zqs.Count() > 0) zqs[0]->SetStartPending(true);
        return;
    }
    table->SetTableState(TableState::Dirty);
    const KX::utf8string tablePose = TextField(table, "sitAnimation", KX::utf8string("sit_idle"));
    for (const KX::WeakPtr<Customer>& link : m_Customers) {
        Customer* customer = link.Lock().Get();
        if (!customer || customer->IsObsolete()) continue;
        const Chair* chair = customer->GetChair();
        // The chair's own pose comes first; the table's is for patients without a chair.
        PlayPose(customer, chair ? chair->GetSitAnimation() : tablePose);
    }
    // Kept on the group because EnterPaying reads it later to choose its path.
    m_SkipCounter = table->GetTable().Get("skipCounter").AsBool();
    if (m_SkipCounter && m_PaysMoney) HandleCustomerPay();
}

void CustomerGroup::EnterWaitingForTableClick() {
    Table* table = GetAssignedTable();
    if (table) table->SetOverheadAnimation(KX::utf8string("exclamation"), nullptr, KX::utf8string(), 2);
    // The table's orderAnimation counts only in the lying level; elsewhere the pose is "order"
    // whatever the table says.
    const KX::utf8string pose =
        IsLyingLevel() ? TextField(table, "orderAnimation", KX::utf8string("lay_right")) : KX::utf8string("order");
    for (const KX::WeakPtr<Customer>& link : m_Customers) {
        Customer* customer = link.Lock().Get();
        if (customer && !customer->IsObsolete()) PlayPose(customer, pose);
    }
}

void CustomerGroup::EnterPaying() {
    if (m_OrderOverhead) RemoveOrderOverhead(true);
    m_SkipRegister = m_SkipCounter;
    // A group that skips the counter pays right here if it pays at all, and needs neither the mood
    // reset nor the click change below.
    if (m_SkipCounter) {
        if (m_PaysMoney) HandleCustomerPay();
        return;
    }
    if (m_Place != "counter") {
        m_MoodTimer.SetTime(0);
        UpdateHeartSprites();
    }
    if (Customer* main = GetMainCustomer()) main->SetClickable(false);
}

// The handler is told first, while the group still holds its table, in the same order as when a
// group is sent to the counter. Hearts and overheads are taken down after the group has let go of
// table and room.
void CustomerGroup::EnterLeaving() {
    if (CustomerGroupHandler* handler = GetHandler()) handler->OnGroupLeaving(this);
    LeaveTable(false);
    LeaveRoom();
    ReleaseHeartsNode();
    RemoveOrderOverhead(true);
    if (Customer* main = GetMainCustomer()) {
        main->RemoveOverhead(true);
        main->SetClickable(false);
    }
}

// Rewinds the timer as well, so that time spent in the previous state does not count against the
// new duration.
void CustomerGroup::SetStateTimer(int32_t duration) {
    m_StateTimer.SetDuration(duration);
    m_StateTimer.SetTime(0);
}

void CustomerGroup::OnInitialized() {
    // A group whose state was already set, for instance by a script, keeps it and is not put
    // through the arrival steps.
    if (m_State != State::None) return;
    // The handler must be resolved before it can be told of the group, and its OnGroupAdded may
    // already change the state, which is why the state is read again below.
    ResolveHandler();
    if (CustomerGroupHandler* handler = GetHandler()) handler->OnGroupAdded(this);
    // A handler with no room sends the group away at once; brought back to
    // the lookout, it would take a table while its patients walk out, and
    // the table would keep it once the last of them is gone.
    const bool turnedAway = m_State == State::Leaving;
    if (!turnedAway) SetState(State::Lookout);
    StartArrivalClock();
    // The challenge has heard it leave already; it never arrived to be served.
    if (Challenge* challenge = ChallengeManager::ShiftChallenge(); challenge && !turnedAway)
        challenge->OnGroupArrived(this);
    if (Customer* main = GetMainCustomer()) {
        // Remembered for EnterWaitingAtLookout, which compares the main patient's position with
        // it.
        m_LookoutX = main->GetX();
        m_LookoutY = main->GetY();
    }
}

// Hands the script's clock sprite over to the level's animations and then forgets it. Without an
// animation root the clock gets no blink or fade, but the field is cleared all the same.
void CustomerGroup::StartArrivalClock() {
    KX::LuaVar table = GetTable();
    if (!table.IsTable()) return;
    auto* clock = dynamic_cast<KX::Sprite*>(table.Get("clockSprite").ToLuaObject());
    Level* level = GetCurrentLevel();
    if (clock && level && level->GetAnimationRoot()) {
        const KX::Color white(1.0f, 1.0f, 1.0f);
        const KX::Color red(1.0f, 0.0f, 0.0f);
        auto blink = std::make_shared<KX::ModifierBlinkColor>(white, red, 0, 0, kClockBlinkMs, kClockBlinkMs, 0, false);
        blink->SetClient(clock);
        level->GetAnimationRoot()->AtEnd(blink);
        auto fade = std::make_shared<KX::ModifierAlpha>(0.0f, kClockFadeMs, false, KX::Easing());
        fade->SetClient(clock);
        auto gone = std::make_shared<KX::ModifierObsolete>();
        gone->SetClient(clock);
        // The steps are chained: 800 ms of showing, then a fade of 400 ms, then the sprite is made
        // obsolete. Removal must come last, or the fade would have nothing to act on.
        blink->Also(std::make_shared<KX::ModifierDelay>(kClockShowMs))->AtEnd(fade)->AtEnd(gone);
    }
    // Sets the field to nil, so the script table no longer refers to a sprite that is about to go
    // and a second call finds no clock to animate.
    table["clockSprite"] = KX::LuaVar(table.GetState());
}
