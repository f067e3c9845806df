/*
 * Sets up a group of patients, keeps their shared mood timing and exposes the group to Lua. Setup
 * links the members, derives the mood timer from the main patient's values and counts the orders
 * to expect; a group allowed to start empty gets its timing when AddCustomer brings the first
 * member. The first member is the main patient, and the group's timing hangs on it. Members are
 * held by weak links, so they are locked before use and may turn out to be gone. Scripts change
 * the order, table, mood and state through the bindings registered here.
 */
#include "source/game/patients/CustomerGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/NumberFormat.h"
#include "engine/core/ObjectFactory.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Task.h"
#include "source/cm/actors/WorkTask.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/NodeCollect.h"
#include "source/game/patients/Customer.h"
#include "source/game/places/Table.h"
#include "source/game/products/Order.h"
#include "source/game/products/Step.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/game/staff/ZQ.h"

namespace {

// Without a main Lua state this is an empty value, so callers test IsTable before reading from it.
KX::LuaVar Globals() {
    KX::LuaState* state = KX::LuaState::GetMain();
    return state ? state->GetGlobals() : KX::LuaVar();
}

// A missing global reads as 0.
float GlobalNumber(const KX::LuaVar& globals, const char* name) {
    const KX::LuaVar value = globals.IsTable() ? globals.Get(name) : KX::LuaVar();
    // A value of the wrong type counts as missing too, and so does every name when there is no Lua
    // state.
    return value.IsNumber() ? static_cast<float>(value.ToNumber()) : 0.0f;
}

// Outside a shift the difficulty changes nothing.
// A member given as an engine object is taken as it is; a description is
// created in the level first.
Customer* CustomerFrom(const KX::LuaVar& value) {
    // An engine object of another class gives null and is not offered to the level.
    if (KX::LuaObject* object = value.ToLuaObject()) return dynamic_cast<Customer*>(object);
    Level* level = GetCurrentLevel();
    if (!level) return nullptr;
    return dynamic_cast<Customer*>(level->Add(value).Get());
}

}  // namespace

CustomerGroup::CustomerGroup() {
    BindLuaClass("CustomerGroup");
    CreateHeartsNode();
    // This has to run before ArmHeartBreak, which builds its timer from the delay read here.
    ReadMoodGlobals();
}

CustomerGroup::~CustomerGroup() {
    ReleaseHeartsNode();
    // The patients leave the level with their group.
    for (const KX::WeakPtr<Customer>& link : m_Customers)
        if (KX::SmartPtr<Customer> customer = link.Lock())
            if (!customer->IsObsolete()) customer->SetObsolete(true);
    // The level must not keep a destroyed group as the picked one, or the next station click would
    // be given a dead pointer.
    Level* level = GetCurrentLevel();
    if (level && level->GetClickedGroup() == this) level->SetClickedGroup(nullptr);
}

void CustomerGroup::ReadMoodGlobals() {
    const KX::LuaVar globals = Globals();
    m_MoodStartDecreaseAnimRelative = GlobalNumber(globals, "MoodStartDecreaseAnimRelative");
    m_MoodStartShakeTimeMS = GlobalNumber(globals, "MoodStartShakeTimeMS");
    m_MoodHeartsAppearLapse = GlobalNumber(globals, "MoodHeartsAppearLapse");
    m_MoodFillDuration = GlobalNumber(globals, "MoodFillDuration");
    m_HeartsEatingHideDelay = GlobalNumber(globals, "HeartsEatingHideDelay");
    // Both hide delays start out equal, taken from the one global.
    m_HeartsHideDelay = m_HeartsEatingHideDelay;
    // The delay is cut to whole units: 1500.9 becomes 1500.
    m_HeartBreakDelayTime = KX::TruncateToInt(GlobalNumber(globals, "HeartBreakDelayTime"));
    if (globals.IsTable()) m_HeartAnimationParameters = globals.Get("HeartAnimationParameters");
}

void CustomerGroup::Setup(const KX::LuaVar& description) {
    KX::GameNode::Setup(description);

    const KX::LuaVar members = description.Get("customers");
    if (members.IsTable()) {
        for (int i = 1; i <= members.GetLength(); ++i) {
            Customer* customer = CustomerFrom(members.Get(i));
            // Entries that do not yield a Customer are skipped, so the group can end up smaller
            // than the described list.
            if (!customer) continue;
            m_Customers.PushBack(KX::WeakPtr<Customer>(customer));
            customer->SetGroup(this);
        }
    }
    // An empty group is discarded before any timer or Lua field is set. With allowConstructEmpty
    // it carries on, and the first AddCustomer sets the mood timer.
    if (!description.Get("allowConstructEmpty").ToBoolean() && m_Customers.Count() == 0) {
        SetObsolete(true);
        return;
    }

    const KX::LuaVar startMood = description.Get("startMood");
    if (startMood.IsNumber()) {
        // A fractional start mood is cut, so 2.9 gives 2, and SetMood then clamps it to the
        // allowed range.
        SetMood(KX::TruncateToInt(startMood.ToNumber()));
        ChangeMood(0);
    }

    // The group starts with the queue multiplier; AddCustomer may choose the table multiplier
    // instead for a first member who joins at a table.
    if (Customer* main = GetMainCustomer()) SetMoodDropTime(main, main->CalcValue("queueMoodDurationMultiplier", 1.0f));
    ArmHeartBreak();

    KX::LuaVar table = GetTable();
    // Scripts get a new list holding the patients' own tables. The index grows only for links that
    // still lock, so the list has no gaps.
    KX::LuaVar list = table.NewTable();
    int index = 0;
    for (const KX::WeakPtr<Customer>& link : m_Customers)
        if (KX::SmartPtr<Customer> customer = link.Lock()) list[++index] = customer->GetTable();
    table["customers"] = list;

    if (description.Get("quickBonus").ToBoolean()) m_QuickBonus = 1;

    // The locations are read from the group's own Lua table, not from the description argument.
    const KX::LuaVar locations = table.Get("worklocation");
    if (locations.IsTable())
        for (int i = 1; i <= locations.GetLength(); ++i) m_WorkLocations.PushBack(locations.Get(i).AsString());

    // Orders per table and work locations add up: nrOrdersPerTable {2, 1} with two work locations
    // gives 5. The running sum is cut after each entry, so {1.5, 1.5} counts as 2, not 3.
    m_OrderCount = 0;
    const KX::LuaVar perTable = table.Get("nrOrdersPerTable");
    if (perTable.IsTable())
        for (int i = 1; i <= perTable.GetLength(); ++i)
            m_OrderCount = KX::TruncateToInt(m_OrderCount + perTable.Get(i).ToNumberOrZero());
    m_OrderCount += m_WorkLocations.Count();

    table["size"] = static_cast<int>(m_Customers.Count());
    // Just the first work location decides this; "table_dressroom" further down the list has no
    // effect.
    if (m_WorkLocations.Count() > 0 && m_WorkLocations[0] == "table_dressroom") m_DressroomTable = true;
}

int32_t CustomerGroup::MainMoodDropTime(Customer* main) {
    // Without a main patient the drop time is 0, and so is the timer duration computed from it.
    return main ? KX::TruncateToInt(main->CalcValue("moodDropTime", 0.0f)) : 0;
}

float CustomerGroup::MetadifficultyMoodMultiplier() {
    auto* level = MazLevel::GetCurrent();
    return level ? level->GetMetadifficultyValue("metadifficultyMoodMultiplier") : 1.0f;
}

void CustomerGroup::SetMoodDropTime(Customer* main, float multiplier) {
    const int32_t base = MainMoodDropTime(main);
    // The product is formed in double and rounded once at the end. A base of 2501 with multiplier
    // 1 and difficulty 0.5 gives 1250.5 and so 1250, while 2503 gives 1251.5 and so 1252.
    const double scaled = static_cast<double>(base) * multiplier * MetadifficultyMoodMultiplier();
    // Halves go to the even neighbour.
    m_MoodTimer.SetDuration(static_cast<int32_t>(std::nearbyint(scaled)));
    // A new duration also restarts the count, so time already run under the old one is dropped.
    m_MoodTimer.SetTime(0);
}

void CustomerGroup::ArmHeartBreak() {
    // The timer is replaced as a whole, so arming again starts the delay from the beginning.
    m_HeartBreakTimer = Timer(m_HeartBreakDelayTime, 0, true);
    m_HeartBreakArmed = true;
}

void CustomerGroup::AddCustomer(Customer* customer) {
    if (!customer) return;
    KX::LuaVar table = GetTable();
    KX::LuaVar list = table.Get("customers");
    // The Lua list is created on demand, since the group's table may not hold one yet.
    if (!list.IsTable()) {
        list = table.NewTable();
        table["customers"] = list;
    }
    list[list.GetLength() + 1] = customer->GetTable();
    // This must be read before the push below, after which the count is at least 1.
    const bool first = m_Customers.Count() == 0;
    m_Customers.PushBack(KX::WeakPtr<Customer>(customer));
    customer->SetGroup(this);
    table["size"] = static_cast<int>(m_Customers.Count());
    if (first) {
        // A first member with a moodDropTime of 8000 gets 16000 at a table and 8000 elsewhere, by
        // the default multipliers and before difficulty. Later members leave the running timers
        // alone.
        const float multiplier = m_Place == "table" ? customer->CalcValue("tableStartMoodDropTimeMultiplier", 2.0f)
                                                    : customer->CalcValue("queueMoodDurationMultiplier", 1.0f);
        SetMoodDropTime(customer, multiplier);
        ArmHeartBreak();
    }
    // Playing the current animation again lets the group's mood layer appear. It comes after
    // SetGroup because the layer is taken from the linked group.
    customer->PlayAnimation(Animation(customer->GetCurrentAnimation()));
}

Customer* CustomerGroup::GetMainCustomer() const {
    // If the first member is gone the result is null, even when others are still there; nobody
    // moves up to take the role.
    return m_Customers.Count() > 0 ? m_Customers[0].Lock().Get() : nullptr;
}

KX::GameNode* CustomerGroup::GetPlaceObject() const {
    if (Table* table = GetAssignedTable()) return table;
    return GetMainCustomer();
}

KX::utf8string CustomerGroup::GetTablePlace() const {
    // A place set on the group, for instance by a script, takes precedence over the table's.
    if (!m_Place.IsEmpty()) return m_Place;
    Table* table = GetAssignedTable();
    return table ? table->GetPlace() : KX::utf8string();
}

void CustomerGroup::SetOrderFromScript(const KX::LuaVar& value) {
    std::shared_ptr<Order> order;
    Order* given = nullptr;
    // Three forms are accepted: an existing order object, a description table or a product name.
    // They are tried in this order, so an object is not mistaken for a description.
    if (value.TryToObject(given)) {
        // Only an order some owner shares can become the group's.
        if (given) order = std::dynamic_pointer_cast<Order>(given->weak_from_this().lock());
    } else if (value.IsTable()) {
        // The description may name its own class; without a text there, "Order" is created.
        const KX::LuaVar className = value.Get("class");
        const KX::utf8string name = className.IsString() ? className.ToString() : KX::utf8string("Order");
        if (KX::ObjectFactory* factory = KX::ObjectFactory::GetMain())
            order = factory->CreateSharedObjectAs<Order>(name, value);
    } else if (value.IsString()) {
        // A bare text makes an order of one step with that one product.
        order = std::make_shared<Order>();
        order->AddStep()->AddProduct(value.ToString());
    }
    // A value that gives no order, nil included, leaves the current one in place, so a script
    // cannot clear the order this way.
    if (order) SetOrder(order);
}

void CustomerGroup::SetTableFromScript(const KX::LuaVar& value) {
    Table* table = nullptr;
    // A text is looked up as an object name in the level. An unknown name, or an object that is no
    // Table, leaves the assignment unchanged.
    if (!value.TryToObject(table) && value.IsString())
        if (Level* level = GetCurrentLevel()) table = dynamic_cast<Table*>(level->GetObject(value.ToString()));
    if (table) AssignTable(table);
}

void CustomerGroup::ModifyOverheadPosition(const KX::LuaVar& position) {
    // Just y is used; an x in the position is ignored.
    const KX::LuaVar y = position.IsTable() ? position.Get("y") : KX::LuaVar();
    if (Table* table = GetAssignedTable())
        table->SetOverheadPositionY(y.IsNumber() ? static_cast<float>(y.ToNumber()) : -1.0f);
}

// This clamps and stores, nothing more. A script that assigns mood goes through ChangeMood with
// the difference instead.
void CustomerGroup::SetMood(int32_t mood) { m_Mood = std::min(std::max(mood, MinMood), MaxMood); }

// A hand-over begins: the bonuses it earns collect in a fresh record, unless
// the work only ends the visit.
bool CustomerGroup::OnWorkStart(WorkTask*) {
    if (m_State != CustomerGroupState::WaitingForTableClick)
        if (MazLevel* level = MazLevel::GetCurrent()) level->BeginPendingBonuses();
    // The group itself does not refuse work; Customer::OnWorkStart passes this answer on.
    return true;
}

void CustomerGroup::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<KX::GameNode>(state, "CustomerGroup", "GameNode");
    // The bindings sit in a function of their own so that a derived class can put them on its own
    // class table, as CrimeSceneMarkerCustomerGroup does.
    RegisterLuaMethods(classTable);
}

// The methods are called through the group pointer, so a derived class's overrides, such as
// CarerCustomerGroup's Leave and DoThinkingAppearance, also answer calls from Lua.
void CustomerGroup::RegisterLuaMethods(KX::LuaVar& classTable) {
    KX::LuaState* state = classTable.GetState();
    if (!state) return;
    using G = CustomerGroup;
    KX::LuaClassBinder<CustomerGroup> bind(state, classTable);
    // Null objects become nil in Lua. The state is captured by value because the bound getters
    // outlive this call.
    const auto object = [state](KX::LuaObject* object) { return object ? object->GetTable() : KX::LuaVar(state); };
    // Assignments go through the group's own operations where a plain store would not do: with
    // mood 3, setting mood to 5 calls ChangeMood(2), and setting state calls SetState.
    bind.Property(
            "order", [object](G* g) { return object(g->m_Order.get()); },
            [](G* g, const KX::LuaVar& value) { g->SetOrderFromScript(value); })
        .Property(
            "mood", [](G* g) { return g->m_Mood; }, [](G* g, int32_t mood) { g->ChangeMood(mood - g->m_Mood); })
        .Property(
            "state", [](G* g) { return g->m_State; }, [](G* g, const KX::utf8string& value) { g->SetState(value); })
        .Getter("main", [](G* g) -> KX::LuaObject* { return g->GetMainCustomer(); })
        .Getter("moodTimer", [](G* g) -> KX::LuaObject* { return &g->m_MoodTimer; })
        .Property(
            "table", [object](G* g) { return object(g->GetAssignedTable()); },
            [](G* g, const KX::LuaVar& value) { g->SetTableFromScript(value); })
        .Getter("overheadObject",
                [](G* g) -> KX::LuaObject* { return dynamic_cast<KX::LuaObject*>(g->GetPlaceObject()); })
        .Getter("stateTimer", [](G* g) -> KX::LuaObject* { return &g->m_StateTimer; })
        .Member("checkoutQueueStationName", &G::m_CheckoutQueueStationName)
        .Member("skipRegister", &G::m_SkipRegister)
        .Member("skipCounter", &G::m_SkipCounter)
        .Member("place", &G::m_Place)
        .Getter("tablePlace", [](G* g) { return g->GetTablePlace(); })
        .Member("isBlockingForShiftFinish", &G::m_BlockingForShiftFinish)
        .Member("minigame", &G::m_Minigame)
        .Member("minigameDiff", &G::m_MinigameDiff)
        .Member("characterAnimation", &G::m_CharacterAnimation)
        .Member("animFrameTime", &G::m_AnimFrameTime)
        .Member("onlyAction", &G::m_OnlyAction)
        .Setter("moodDropEnabled", [](G* g, bool enabled) { g->m_MoodDropEnabled = enabled; })
        .Setter("moodForceShow", [](G* g, bool show) { g->m_MoodForceShow = show; })
        .Setter("maySwitchFromDirtyTable", [](G* g, bool may) { g->m_MaySwitchFromDirtyTable = may; })
        .Method("addCustomer", [](G* g, Customer* customer) { g->AddCustomer(customer); })
        .Method("onStateEnter", [](G* g, const KX::utf8string& state) { g->OnStateEnter(state); })
        .Method("onStateLeave", [](G* g, const KX::utf8string& state) { g->OnStateLeave(state); })
        .Method("onInitialized", [](G* g) { g->OnInitialized(); })
        .Method("leave", [](G* g, bool served) { g->Leave(served); })
        .Method("handleCustomerPay", [](G* g) { g->HandleCustomerPay(); })
        // A text frame time names the level value that gives each member its own.
        .Method("playAnimation",
                [](G* g, const KX::LuaVar& description) {
                    // The frame time is looked at separately because a name cannot serve as a
                    // number; anything that is not text passes an empty name.
                    const KX::LuaVar frameTime = description.IsTable() ? description.Get("frameTime") : KX::LuaVar();
                    g->PlayAnimation(Animation(description),
                                     frameTime.IsString() ? frameTime.ToString() : KX::utf8string());
                })
        .Method("doThinkingAppearance", [](G* g) { g->DoThinkingAppearance(); })
        .Method("cancelWalkToTable", [](G* g) { g->CancelWalkToTable(); })
        .Method("resolveHandler", [](G* g) { g->ResolveHandler(); })
        .Method("onWorkFinish", [](G* g, WorkTask* task) { g->OnWorkFinish(task); })
        .Method(
            "deliverProductsFromTray",
            [](G* g, Task* task, const KX::utf8string& product) { return g->DeliverProductsFromTray(task, product); })
        .Method("createOrderOverhead", [](G* g, bool first) { g->CreateOrderOverhead(first); })
        .Method("onDoneEating", [](G* g) { g->OnDoneEating(); })
        .Method("stopEatingSound", [](G* g) { g->StopEatingSound(); })
        .Method("modifyOverheadPosition",
                [](G* g, const KX::LuaVar& position) { g->ModifyOverheadPosition(position); });
    // The mood methods (resetMoodDropTimer, isMoodDropping, ...) live with the mood.
    RegisterMoodLuaMethods(classTable);
    // calculateTipScore, createCoinWithTrail and createFloatingHeart live with the paying.
    RegisterPayingLuaMethods(classTable);
}

int32_t GetIntValue(SpriteExt* object, const KX::utf8string& name, int32_t defaultValue) {
    // The default travels through a float, which holds whole numbers exactly up to 16777216;
    // 16777217 would come back as 16777216. Fractions are cut, so 2.9 gives 2.
    return object ? KX::TruncateToInt(object->CalcValue(name, static_cast<float>(defaultValue))) : defaultValue;
}

// The list is empty when there is no level. Its pointers are raw and own nothing, so use them at
// once rather than store them.
KX::KXVector<ZQ*> FindZQs() {
    KX::KXVector<ZQ*> zqs;
    if (Level* level = GetCurrentLevel()) CollectAll(level->GetGameLayer(), zqs, true);
    return zqs;
}
