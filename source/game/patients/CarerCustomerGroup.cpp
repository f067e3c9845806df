/*
 * Runs the visit of a carer who comes with a baby: sit at one of two chairs, think, walk to an
 * action position, order, and go back to the cradle if leaving unserved. QueueCustomerTasks draws
 * m_ActionIndex, which then selects the chair, the baby's id and the baby object alike. ShowMenu
 * moves the states that end by time and OnCustomerArrived those that end with a walk; when a walk
 * is not needed, EnterState moves on at once. An unserved Leave passes through CalmBaby and
 * WalkToCradle before the base Leave, so the outcome is stored first.
 */
#include "source/game/patients/CarerCustomerGroup.h"

#include <cmath>
#include <memory>

#include "engine/core/NumberFormat.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WalkToTask.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/Animation.h"
#include "source/cm/paths/Target.h"
#include "source/game/patients/Customer.h"
#include "source/game/places/Chair.h"
#include "source/game/places/CustomerGroupHandler.h"
#include "source/game/places/Table.h"
#include "source/game/products/Order.h"
#include "source/game/products/Step.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

namespace State = CustomerGroupState;
namespace CarerState = CarerCustomerGroupState;

// Used when the table names no pose of its own; the baby's id is still added to it.
const char* const kDefaultPose = "sit_order";
// Replaces an overhead at once, pops in a new one.
constexpr int32_t kOverheadPopMode = 2;

// The cast is there because GetTable is not const; the value is only read. Without a table the
// result is an empty value, which callers treat as a missing setting.
KX::LuaVar TableValue(const Table* table, const char* key) {
    return table ? const_cast<Table*>(table)->GetTable().Get(key) : KX::LuaVar();
}

// Entry index (1 the first) of a list, nil when the list is no table.
KX::LuaVar ListEntry(const KX::LuaVar& list, int index) { return list.IsTable() ? list.Get(index) : KX::LuaVar(); }

KX::Pointf PointOf(const KX::LuaVar& value) {
    KX::Pointf point(0.0f, 0.0f);
    value.ToPoint(point);
    return point;
}

// Each axis is compared on its own, so the area is a square around the point, and a distance equal
// to the tolerance no longer counts as near.
bool IsNear(const KX::Pointf& a, float x, float y) {
    return std::fabs(a.x - x) < CarerCustomerGroup::kArrivalTolerance &&
           std::fabs(a.y - y) < CarerCustomerGroup::kArrivalTolerance;
}

// The table's own script method, with the table as self; a level may leave it out.
void CallTableMethod(Table* table, const char* method) {
    if (!table) return;
    KX::LuaVar script = table->GetTable();
    if (script.IsTable() && script.Get(method).IsCallable()) script[method].CallMethod0();
}

void WalkTo(Customer* customer, const Target& target) {
    // Earlier tasks are cancelled first so that an old walk does not compete with the new one. The
    // customer must not be null.
    if (TaskSystem* tasks = GetLevelTaskSystem()) tasks->CancelTasksFor(customer, false);
    auto walk = std::make_shared<WalkToTask>(target);
    walk->SetPlayDefaultOnFinish(true);
    customer->AddTask(walk);
}

}  // namespace

CarerCustomerGroup::CarerCustomerGroup() { BindLuaClass("CarerCustomerGroup"); }

CarerCustomerGroup::~CarerCustomerGroup() = default;

void CarerCustomerGroup::Setup(const KX::LuaVar& description) {
    CustomerGroup::Setup(description);
    const KX::LuaVar entrance = description.Get("entrance");
    // The entrance is optional, and m_Entrance keeps its value without one. LeaveRoom later uses
    // it as the exit.
    if (entrance.IsTable()) m_Entrance = PointOf(entrance);
}

// ---------------------------------------------------------------------------
// Baby, carer sprite and table overhead

KX::utf8string CarerCustomerGroup::GetBabyId() const {
    // Script lists start at 1 while m_ActionIndex is 0 or 1, hence the + 1. With index 1 and a
    // second entry "b" the result is "_b", a suffix for pose and emotion names; a missing or false
    // entry gives an empty string.
    const KX::LuaVar entry = ListEntry(TableValue(GetAssignedTable(), "babyId"), m_ActionIndex + 1);
    return IsTrue(entry) ? KX::utf8string("_") + entry.AsString() : KX::utf8string();
}

const KX::utf8string& CarerCustomerGroup::CarerCharacterName() {
    Table* table = GetAssignedTable();
    // Looked up until a name is found and then kept, so the carer can still be shown again after
    // the group has lost its table.
    if (m_CarerCharacter.IsEmpty() && table) m_CarerCharacter = TableValue(table, "carerCharacter").AsString();
    return m_CarerCharacter;
}

void CarerCustomerGroup::SetCarerVisible(bool visible) {
    const KX::utf8string& name = CarerCharacterName();
    Level* level = GetCurrentLevel();
    if (name.IsEmpty() || !level) return;
    if (SpriteExt* carer = level->GetSpriteExt(name)) carer->SetVisible(visible);
}

// Called while waiting at the lookout, once a table is held. If the level's carer sprite is
// visible, the group gives up that table and asks the handler for one again; a hidden or missing
// sprite leaves things as they are.
void CarerCustomerGroup::CheckCarerCharacter() {
    const KX::utf8string& name = CarerCharacterName();
    Level* level = GetCurrentLevel();
    SpriteExt* carer = !name.IsEmpty() && level ? level->GetSpriteExt(name) : nullptr;
    if (!carer || !carer->IsVisible()) return;
    LeaveTable(false);
    if (CustomerGroupHandler* handler = GetHandler()) handler->FindTable(this, true);
}

void CarerCustomerGroup::SetBabyObjectVisible(bool visible) {
    // Uses the same index as GetBabyId, so the object shown or hidden belongs to the baby whose id
    // is used in the poses.
    const KX::LuaVar entry = ListEntry(TableValue(GetAssignedTable(), "babyObjects"), m_ActionIndex + 1);
    if (!IsTrue(entry)) return;
    if (auto* baby = dynamic_cast<SpriteExt*>(entry.ToLuaObject())) baby->SetVisible(visible);
}

void CarerCustomerGroup::MoveTableOverheadTo(float x, float y) {
    Table* table = GetAssignedTable();
    if (!table) return;
    Customer* main = GetMainCustomer();
    // The overhead is placed relative to the table and raised by five sixths of the customer's
    // height. With y 300, a table at 250 and a height of 120, the offset is 300 - 250 - 100 = -50.
    const float head = main ? main->GetHeight() * 5.0f / 6.0f : 0.0f;
    table->SetOverheadPositionX(x - table->GetX());
    table->SetOverheadPositionY(y - table->GetY() - head);
}

// ---------------------------------------------------------------------------
// Walks

void CarerCustomerGroup::QueueCustomerTasks() {
    // Draws 0 or 1 before any check, so the index is set even when no walk can start. It must stay
    // unchanged during the visit, since SitDown and WalkToCradle look up the same chair with it.
    m_ActionIndex = KX::IntModulo(static_cast<int>(KX::Random::Get().NextBits(32)), 2);
    Customer* main = GetMainCustomer();
    Table* table = GetAssignedTable();
    if (!main) return;
    if (TaskSystem* tasks = GetLevelTaskSystem()) tasks->CancelTasksFor(main, false);
    main->PlayDefaultAnimation();
    if (Chair* chair = table ? table->GetChair(m_ActionIndex) : nullptr) WalkTo(main, Target(chair, true));
}

void CarerCustomerGroup::SitDown() {
    Table* table = GetAssignedTable();
    if (Chair* chair = table ? table->GetChair(m_ActionIndex) : nullptr) chair->Place(GetMainCustomer());
}

// False means the carer already stands there, and EnterState then goes on to Ordering itself.
// After a started walk, OnCustomerArrived does that instead.
bool CarerCustomerGroup::WalkToActionPosition() {
    Customer* main = GetMainCustomer();
    Table* table = GetAssignedTable();
    if (!main || !table) return true;
    main->SetEmotion(TableValue(table, "walkEmotion").AsString() + GetBabyId());

    // This index already counts from 1, unlike m_ActionIndex, so it is used without adding 1. The
    // first item of the first step can choose another position through "carerActionIndex": a value
    // of 2 takes the second entry.
    int index = 1;
    Order* order = GetOrder();
    Step* first = order ? order->GetStep(0) : nullptr;
    if (first && !first->GetItemsToDeliver().IsEmpty()) {
        auto* level = MazLevel::GetCurrent();
        const KX::LuaVar settings =
            level ? level->GetProductSettings(first->GetItemsToDeliver()[0].name) : KX::LuaVar();
        const KX::LuaVar setting = settings.IsTable() ? settings.Get("carerActionIndex") : KX::LuaVar();
        if (setting.IsNumber()) index = KX::TruncateToInt(setting.ToNumber());
    }
    const KX::Pointf pos = PointOf(ListEntry(TableValue(table, "actionPositions"), index));
    // Leaves before the table's overhead, work and floater positions are changed, as they move
    // only together with the carer.
    if (IsNear(pos, main->GetWorldX(), main->GetWorldY())) return false;

    WalkTo(main, Target(pos));
    MoveTableOverheadTo(pos.x, pos.y);
    const KX::LuaVar deliverPositions = TableValue(table, "deliverPositions");
    // The work position is passed on as it stands in the list, while the floater below is turned
    // into an offset: 420 with a table at x 400 becomes 20.
    if (IsTrue(deliverPositions)) table->SetWorkPos(PointOf(ListEntry(deliverPositions, index)));
    const KX::LuaVar deliverFloaters = TableValue(table, "deliverFloaters");
    if (IsTrue(deliverFloaters)) {
        const KX::Pointf floater = PointOf(ListEntry(deliverFloaters, index));
        table->SetFloaterPositionX(floater.x - table->GetX());
        table->SetFloaterPositionY(floater.y - table->GetY());
    }
    return true;
}

// Returns false when no walk is needed or possible, which makes EnterState finish the leaving at
// once.
bool CarerCustomerGroup::WalkToCradle() {
    Customer* main = GetMainCustomer();
    if (!main) return true;
    if (TaskSystem* tasks = GetLevelTaskSystem()) tasks->CancelTasksFor(main, false);
    main->PlayDefaultAnimation();
    Table* table = GetAssignedTable();
    Chair* chair = table ? table->GetChair(m_ActionIndex) : nullptr;
    // Without its cradle the carer leaves from where it stands rather than
    // waiting for a walk that cannot start.
    if (!chair || IsNear(chair->GetCharacterPos(), main->GetWorldX(), main->GetWorldY())) return false;
    WalkTo(main, Target(chair, true));
    // Undoes the shift made for the action position, using the place stored by
    // DoThinkingAppearance. The table cannot be null here, since the chair came from it.
    table->SetOverheadPositionX(m_SavedOverheadPosition.x);
    table->SetOverheadPositionY(m_SavedOverheadPosition.y);
    return true;
}

// ---------------------------------------------------------------------------
// States

void CarerCustomerGroup::PlayCarerPose(const char* key) {
    const KX::LuaVar value = TableValue(GetAssignedTable(), key);
    // Only a string counts as a pose name. With no such value and the baby id "_b", the pose
    // played is "sit_order_b".
    const KX::utf8string name = (value.IsString() ? value.ToString() : KX::utf8string(kDefaultPose)) + GetBabyId();
    PlayAnimation(Animation(name, -1, -1, Animation::kStay, Animation::kPlayDefault, false, Animation::kStoryUnset, -1,
                            -1, Animation::FrozenFrames()),
                  KX::utf8string("readFrameTime"));
}

void CarerCustomerGroup::DoThinkingAppearance() {
    Table* table = GetAssignedTable();
    auto* place = dynamic_cast<SpriteExt*>(GetPlaceObject());
    // Stored before the walk to the action position moves the overhead, so that WalkToCradle can
    // put it back.
    if (table) m_SavedOverheadPosition = table->GetOverheadPosition();
    PlayCarerPose("thinkAnimation");
    if (!place) return;
    Level* level = GetCurrentLevel();
    place->SetOverheadFrameTime(level ? KX::TruncateToInt(level->CalcValue("thinkIconFrameTime", 0.0f)) : 0);
    // Sets the icon near the carer's head, relative to the place: with y 300, height 120 and the
    // place at 250, that is 300 - 100 + 5 - 250 = -45.
    if (Customer* main = GetMainCustomer())
        place->SetOverheadPositionY(main->GetWorldY() - main->GetHeight() * 5.0f / 6.0f + 5.0f - place->GetY());
    place->SetOverheadAnimation(KX::utf8string("think_icon"), table, KX::utf8string(), kOverheadPopMode);
}

void CarerCustomerGroup::EnterCalmBaby() {
    Table* table = GetAssignedTable();
    CallTableMethod(table, "removeCarerClickable");
    CallTableMethod(table, "stopMechanic");
    // IsMoodDropping checks this switch, so the mood stays put while the baby is calmed.
    SetMoodDropEnabled(false);
    PlayCarerPose("calmAnimation");
    const KX::LuaVar sound = TableValue(table, "calmBabySound");
    if (sound.IsString() && !sound.ToString().IsEmpty())
        PlaySampleByName(sound.ToString(), 1.0f, SpritePan(GetMainCustomer()), 1.0f);
    const KX::LuaVar duration = TableValue(table, "calmDuration");
    m_CalmTimer.SetDuration(duration.IsNumber() ? KX::TruncateToInt(duration.ToNumber()) : kDefaultCalmDurationMs);
    // Restarted from zero; ShowMenu advances it and starts the walk to the cradle when it runs
    // out. A duration that is not a number gives the default one.
    m_CalmTimer.SetTime(0);
    m_CalmTimer.SetRunningFlag(true);
    if (auto* place = dynamic_cast<SpriteExt*>(GetPlaceObject())) place->RemoveOverhead(true);
}

// The carer's own reactions come first and the base handling follows for every state, so a new
// branch must not return early if the base is to take part.
void CarerCustomerGroup::EnterState(const KX::utf8string& state) {
    Customer* main = GetMainCustomer();
    Table* table = GetAssignedTable();
    if (state == State::Lookout || state == State::WaitingAtLookout) {
        if (main) main->SetVisible(false);
    } else if (state == State::WalkingToTable) {
        if (main) main->SetVisible(true);
        // The level's carer sprite and the walking customer stand for the same person: one is
        // hidden as the other appears, and OnCustomerArrived swaps them back at the end.
        SetCarerVisible(false);
    } else if (state == State::Thinking) {
        SetBabyObjectVisible(false);
        if (Chair* chair = table ? table->GetChair(m_ActionIndex) : nullptr)
            MoveTableOverheadTo(chair->GetWorkPos().x, chair->GetWorkPos().y);
    } else if (state == CarerState::WalkToActionPosition) {
        if (auto* place = dynamic_cast<SpriteExt*>(GetPlaceObject())) place->RemoveOverhead(true);
        // No walk means no arrival call, so the step to Ordering has to be made here.
        if (!WalkToActionPosition()) {
            SetState(State::Ordering);
            CallTableMethod(table, "makeCarerClickable");
        }
    } else if (state == CarerState::WalkToCradle) {
        if (!WalkToCradle()) CustomerGroup::Leave(HasLeftServed());
    } else if (state == CarerState::CalmBaby) {
        EnterCalmBaby();
    } else if (state == State::Leaving) {
        SetBabyObjectVisible(true);
        // Clears the emotion WalkToActionPosition set, whose name includes the baby's id.
        if (main) main->SetEmotion(KX::utf8string());
    } else if (state == State::Eating) {
        CallTableMethod(table, "removeCarerClickable");
    } else if (state == CarerState::HidingGesture) {
        UpdateHeartSprites();
        ResetMoodDropTimer();
    }
    CustomerGroup::EnterState(state);
    // Comes after the base call so that the pose with the baby is the last one played. Without a
    // baby id, the outcome of the base call stands.
    if (state == State::Ordering && !GetBabyId().IsEmpty()) PlayCarerPose("orderAnimation");
}

// Moves on the states that end by time and leaves the rest to the base. The calm timer is advanced
// here with the elapsed time, whereas the state timer is only read.
void CarerCustomerGroup::ShowMenu(int elapsedMs) {
    const KX::utf8string& state = GetState();
    CustomerGroupHandler* handler = GetHandler();
    if (state == CarerState::CalmBaby) {
        m_CalmTimer.Advance(elapsedMs);
        if (m_CalmTimer.IsExpired()) SetState(CarerState::WalkToCradle);
    } else if (state == State::Thinking) {
        if (GetStateTimer().IsExpired()) SetState(CarerState::WalkToActionPosition);
    } else if (state == State::Lookout) {
        // A group that is not admitted, or has no handler, waits at the lookout.
        if (!handler || !handler->AdmitGroup(this)) SetState(State::WaitingAtLookout);
    } else if (state == State::WaitingAtLookout) {
        if (!handler) return;
        // A table already held is not searched for again, but the carer sprite is checked on each
        // pass.
        if (HasTable() || handler->FindTable(this, false)) CheckCarerCharacter();
        if (!GetStateTimer().IsExpired()) return;
        // The handler is fetched afresh because the calls above may have changed the group's link
        // to it.
        if (CustomerGroupHandler* still = GetHandler()) still->OnPatienceExpired(this);
    } else {
        CustomerGroup::ShowMenu(elapsedMs);
    }
}

void CarerCustomerGroup::OnCustomerArrived(Customer* customer, const Target& target) {
    const KX::utf8string& state = GetState();
    if (state == CarerState::WalkToActionPosition) {
        // The same two steps EnterState takes when no walk was needed; keep both places alike.
        SetState(State::Ordering);
        CallTableMethod(GetAssignedTable(), "makeCarerClickable");
        return;
    }
    if (state == CarerState::WalkToCradle) {
        // Calls the base version on purpose: the group may still hold its table, and its own Leave
        // would send an unserved one back to CalmBaby. The outcome was stored by the first Leave.
        CustomerGroup::Leave(HasLeftServed());
        return;
    }
    if (state == State::Leaving) {
        if (Customer* main = GetMainCustomer()) main->SetVisible(false);
        SetCarerVisible(true);
    }
    CustomerGroup::OnCustomerArrived(customer, target);
}

void CarerCustomerGroup::Leave(bool served) {
    // Stored before anything else, since an unserved group leaves for good only after the calming
    // and the walk, when this argument is gone.
    SetLeftServed(served);
    // The shift's challenge hears of it from the base Leave, after the walk back to the cradle.
    if (HasTable() && !served) {
        SetState(CarerState::CalmBaby);
        return;
    }
    CustomerGroup::Leave(served);
}

void CarerCustomerGroup::LeaveServed() {}

void CarerCustomerGroup::LeaveRoom() {
    Customer* main = GetMainCustomer();
    if (!main) return;
    KX::LuaVar script = main->GetTable();
    KX::LuaState* lua = script.GetState();
    KX::LuaVar exit = KX::LuaVar::NewTableOn(lua);
    exit["x"] = m_Entrance.x;
    exit["y"] = m_Entrance.y;
    // The walk out is done by the customer's script method. Its arguments are made on the
    // customer's own Lua state, and the exit is the entrance read in Setup.
    script["leaveRoom"].CallMethod({KX::LuaVar::FromNumber(lua, 0), exit, KX::LuaVar::FromBool(lua, HasLeftServed())});
}

// ---------------------------------------------------------------------------
// Mood

bool CarerCustomerGroup::IsMoodDropping() {
    if (IsMoodDropPaused() || !IsMoodDropEnabled()) return false;
    if (Level* level = GetCurrentLevel())
        if (level->GetPauseCount() > 0) return false;
    if (MazLevel* maz = MazLevel::GetCurrent())
        if (maz->IsShiftFinishing()) return false;
    static const KX::utf8string* const kResting[] = {&State::None,
                                                     &State::Lookout,
                                                     &State::WaitingAtLookout,
                                                     &State::WalkingToTable,
                                                     &State::WaitingAtDirtyTable,
                                                     &State::Thinking,
                                                     &State::Leaving,
                                                     &State::WalkingToCounterFromTable,
                                                     &CarerState::WalkToCradle,
                                                     &CarerState::WalkToActionPosition,
                                                     &CarerState::CalmBaby,
                                                     &State::WalkingToCounter};
    const KX::utf8string& state = GetState();
    for (const KX::utf8string* resting : kResting)
        if (state == *resting) return false;
    return true;
}

void CarerCustomerGroup::CreateMoodHearts(int32_t elapsedMs) {
    Table* table = GetAssignedTable();
    KX::Sprite* hearts = GetHeartsNode();
    const KX::LuaVar spot = GetTable().Get("moodHeartsGesturePosition");
    // The special place applies only while Eating and only if the script gives one; otherwise the
    // base places the hearts.
    if (!IsTrue(spot) || GetState() != State::Eating || !table || !hearts) {
        CustomerGroup::CreateMoodHearts(elapsedMs);
        return;
    }
    const KX::Pointf pos = PointOf(spot);
    // Attached once and then left alone, so repeated calls do not add the hearts again.
    if (hearts->GetParent() != table) table->AddChild(hearts);
    // The position is cut to whole numbers before the table's place is taken off: 120.7 with a
    // table at x 100 gives 20.
    hearts->SetLocation(static_cast<float>(KX::TruncateToInt(pos.x)) - table->GetX(),
                        static_cast<float>(KX::TruncateToInt(pos.y)) - table->GetY());
    UpdateMoodHearts();
}

// Hands back the node it was given, so no other node takes its place.
KX::GameNode* CarerCustomerGroup::GetClickTarget(KX::GameNode* fallback) { return fallback; }

// ---------------------------------------------------------------------------
// Lua

void CarerCustomerGroup::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<CustomerGroup>(state, "CarerCustomerGroup", "CustomerGroup");
    CustomerGroup::RegisterLuaMethods(classTable);
    KX::LuaClassBinder<CarerCustomerGroup> bind(state, classTable);
    bind.Method("getBabyId", [](CarerCustomerGroup* g) { return g->GetBabyId(); });
    // Scripts get the same heart refresh and timer restart that entering HidingGesture performs.
    bind.Method("resetMoodStep", [](CarerCustomerGroup* g) {
        g->UpdateHeartSprites();
        g->ResetMoodDropTimer();
    });
}
