// The next-action rules: each frame, the arrows that would help the player
// now, and the station tips to queue.

#include <algorithm>

#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "source/cm/actors/Actor.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WalkToTask.h"
#include "source/cm/actors/WorkTask.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Object.h"
#include "source/dialogs/HintDialogDescription.h"
#include "source/game/app/MazApp.h"
#include "source/game/hints/HintArrowDescription.h"
#include "source/game/hints/Hints.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/Table.h"
#include "source/game/products/IngredientButton.h"
#include "source/game/products/Order.h"
#include "source/game/products/OrderBalloon.h"
#include "source/game/products/Tray.h"
#include "source/game/products/TrayQueue.h"
#include "source/game/profile/Player.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/game/staff/StationaryCharacter.h"

namespace {

using Names = KX::KXVector<KX::utf8string>;

// The order an object holds, which the game made for it.
Order* OrderAt(Object* object) { return dynamic_cast<Order*>(object->GetOrder()); }

// Lies above the sums the order, cleaner and entertainer rules work out, and above the 999999 a
// scripted arrow gets by default.
constexpr float kTopImportance = 100000000.0f;
constexpr int kIngredientPrepare = 1;
constexpr int kIngredientAvailable = 2;
constexpr int kTableDirty = 3;
constexpr int kAlmostDecayMs = 500;
constexpr uint32_t kStationTipFlags = HintDialogDescription::kDefaultFlags;

// Follows Lua's own idea of truth: only a missing value and false fail, so a 0 set by a script
// still counts as true.
bool Truthy(const KX::LuaVar& value) { return value.HasValue() && !(value.IsBoolean() && !value.ToBoolean()); }

// Without a current player nothing counts as unseen, so the rules that ask here stay quiet.
bool Unseen(const KX::utf8string& id) {
    const Player* player = GetCurrentGamePlayer();
    return player && player->CanShowHint(id);
}

template <class T>
int Occurrences(const KX::KXVector<T>& list, const T& value) {
    return static_cast<int>(std::count(list.begin(), list.end(), value));
}

template <class T>
bool Contains(const KX::KXVector<T>& list, const T& value) {
    return Occurrences(list, value) > 0;
}

// The text up to its last "."; the whole text without one.
KX::utf8string BeforeLastDot(const KX::utf8string& text) {
    const int dot = text.ReverseFindChar('.');
    return dot >= 0 ? text.Substring(0, dot) : text;
}

// Null covers three cases at once: no task, a task that is not work, and work without an object.
// Callers use it as the test for "has a target".
Object* TargetOf(Task* task) {
    auto* work = dynamic_cast<WorkTask*>(task);
    return work ? work->GetWorkObject() : nullptr;
}

// The actor's own work tasks that have a target.
void CollectOwnWork(Actor* actor, KX::KXVector<Task*>& out) {
    if (!actor) return;
    for (const std::weak_ptr<Task>& weak : actor->GetTasks()) {
        const std::shared_ptr<Task> task = weak.lock();
        // The list takes raw pointers and the lock ends with this pass, so it may be used only
        // while the tasks' owner keeps them, here within the same frame.
        if (task && TargetOf(task.get()) && task->GetActor() == actor) out.PushBack(task.get());
    }
}

// Goes by the kind of task alone: unlike CollectOwnWork it asks neither for a target nor who the
// task's actor is.
bool HasOwnTaskOf(Actor* actor, bool walk) {
    if (!actor) return false;
    for (const std::weak_ptr<Task>& weak : actor->GetTasks()) {
        const std::shared_ptr<Task> task = weak.lock();
        if (!task) continue;
        if (walk ? dynamic_cast<WalkToTask*>(task.get()) != nullptr : dynamic_cast<WorkTask*>(task.get()) != nullptr)
            return true;
    }
    return false;
}

// Compares by identity. The lists passed in hold only tasks with a target, so a null object
// matches nothing.
bool TargetedBy(const KX::KXVector<Task*>& tasks, const KX::GameNode* object) {
    for (Task* task : tasks)
        if (TargetOf(task) == object) return true;
    return false;
}

// The tables that no listed task already works at.
template <class T>
void RemoveTargetsInWork(KX::KXVector<T*>& objects, const KX::KXVector<Task*>& tasks) {
    // Rebuilding the list keeps the order of the survivors, which decides between equally angry
    // tables later on.
    KX::KXVector<T*> kept;
    for (T* object : objects)
        if (!TargetedBy(tasks, object)) kept.PushBack(object);
    objects = kept;
}

KX::utf8string IngredientNameOf(Object* object) { return object->GetTable().Get("ingredientName").AsString(); }

}  // namespace

// What the rules look at, gathered once per frame.
struct Hints::Frame {
    // The frame lives on the stack of CollectArrowCandidates and owns none of the nodes and tasks
    // it points at, so it must not outlast that call.
    KX::KXVector<Object*> objects;
    // May hold the same task twice, from an actor's own list and from the level's. It is only
    // searched, never counted, so that does no harm.
    KX::KXVector<Task*> workTasks;
    // Repeats are kept on purpose: an order that needs the same ingredient twice compares how
    // often the name occurs here.
    Names ingredientsInWork;
    KX::KXVector<Object*> orderCandidates;
    KX::KXVector<Table*> tables;
    KX::KXVector<IngredientButton*> ingredientButtons;
    Names trayProducts;
    Names comboProducts;
    // Set while the hero works at a table that has a group and is not dirty; no new order subject
    // is picked then.
    bool heroBusy = false;
    // Stays false while the hero is busy, because the tray is not asked then.
    bool trayFull = false;
};

// Gathers the frame first, then runs the numbered rules in order. Each rule only requests arrows;
// Tick calls ChooseArrow afterwards. The order matters: rule 2 needs the order candidates of rule
// 1, rule 4 may end the pass early, and rule 5 builds on the subject that rule 2 kept or dropped.
void Hints::CollectArrowCandidates() {
    auto* level = dynamic_cast<MazLevel*>(GetCurrentLevel());
    if (!level) return;
    // Each record starts the frame inactive, so a request from an earlier frame does not carry
    // over by itself.
    for (const std::shared_ptr<HintArrowDescription>& record : m_Arrows) record->active = false;

    Frame frame;
    if (LevelLayer* game = level->GetGameLayer()) {
        KX::GameNode::VisitTree(game, [&frame](KX::GameNode* node) {
            if (auto* object = dynamic_cast<Object*>(node)) frame.objects.PushBack(object);
            return KX::eTraverseContinue;
        });
    }
    StationaryCharacter* entertainer = level->GetEntertainer();
    Character* cleaner = level->GetCleaner();
    Character* hero = level->GetHero();
    KX::KXVector<Task*> entertainerWork;
    KX::KXVector<Task*> cleanerWork;
    CollectOwnWork(entertainer, entertainerWork);
    CollectOwnWork(cleaner, cleanerWork);
    for (Task* task : entertainerWork) frame.workTasks.PushBack(task);
    for (Task* task : cleanerWork) frame.workTasks.PushBack(task);
    KX::KXVector<Task*> levelWork;
    if (TaskSystem* tasks = level->GetTaskSystem()) {
        // The callback never reports a match, so the search serves as a walk over the tasks.
        tasks->FindTask([&levelWork](Task* task) {
            if (task->GetActor() && TargetOf(task)) levelWork.PushBack(task);
            return false;
        });
    }
    for (Task* task : levelWork) {
        frame.workTasks.PushBack(task);
        Object* target = TargetOf(task);
        const KX::LuaVar hook = target->GetTable().Get("getIngredientNameForHints");
        if (!hook.IsCallable()) continue;
        // Only the level's list is asked for ingredients, not the two actors' own lists, so a task
        // found in both does not add its ingredient twice. The target's table is passed by hand as
        // the script function's self.
        const KX::LuaVar name = hook.Call(target->GetTable());
        if (Truthy(name)) frame.ingredientsInWork.PushBack(name.AsString());
    }
    for (Task* task : levelWork) {
        auto* table = dynamic_cast<Table*>(TargetOf(task));
        // Tasks in this list have an actor, so a missing hero matches none of them.
        if (task->GetActor() == static_cast<Actor*>(hero) && table && table->GetCustomerGroup() &&
            table->GetTableState() != kTableDirty)
            frame.heroBusy = true;
    }
    for (const KX::SmartPtr<Tray>& tray : level->GetTrays()) {
        if (!tray) continue;
        for (const KX::SmartPtr<KX::Sprite>& product : tray->GetProducts())
            if (product) frame.trayProducts.PushBack(product->GetName());
        for (const std::unique_ptr<TrayQueue>& queue : tray->GetQueues()) {
            if (!queue || queue->GetCurrent().IsEmpty()) continue;
            const KX::utf8string combo = JoinIngredientNames(queue->GetCurrent());
            frame.comboProducts.PushBack(combo);
            Names pieces;
            combo.Split(pieces, KX::utf8string("#"));
            // The pieces get a leading "#" to match the form RequestOrderHints looks up: a combo
            // "a#b" adds "#a" and "#b".
            for (const KX::utf8string& piece : pieces) frame.ingredientsInWork.PushBack("#" + piece);
        }
    }
    if (!frame.heroBusy) {
        Tray* tray = level->FindTrayOfCharacter(hero, true);
        TrayQueue* queue = tray ? tray->GetQueue(hero) : nullptr;
        frame.trayFull = queue && queue->WillFillTray();
    }

    // 1. Per object.
    for (Object* object : frame.objects) {
        const KX::LuaVar& table = object->GetTable();
        if (table.CallMethodIsTrue("needsHintArrow")) {
            const KX::LuaVar importance = table.Get("hintArrowImportance");
            KX::utf8string id;
            // An object without a usable id gets one made from its name, so objects of the same
            // name share it.
            if (!table.Get("hintArrowId").TryToString(id) || id.IsEmpty())
                id = "Manual arrow for '" + object->GetName() + "'";
            const KX::LuaVar mayCancel = table.Get("mayCancelCurrentHint");
            const KX::LuaVar mayBeCancelled = table.Get("mayBeCancelledByOtherHint");
            // Only real numbers and booleans from the script are taken. Otherwise the importance
            // is 999999, the arrow may cancel the current one, and it may not be cancelled by
            // others.
            RequestArrow(importance.IsNumber() ? static_cast<float>(importance.ToNumber()) : 999999.0f, id, object,
                         HintArrowDescription::kNone, mayCancel.IsBoolean() ? mayCancel.ToBoolean() : true,
                         mayBeCancelled.IsBoolean() && mayBeCancelled.ToBoolean(), -1);
        }

        // The script's key first: most objects notify nobody.
        KX::utf8string notified;
        if (table.TryGetString("notifyObjectId", notified)) {
            const KX::utf8string stockId = "Stock" + object->GetName();
            // The seen check comes first and saves the level lookup once the hint is done. The
            // arrow goes to this object, not to the store that has run empty.
            Object* store = Unseen(stockId) ? level->GetObject(notified) : nullptr;
            if (store && static_cast<int>(store->CalcValue(KX::utf8string("initialMaxStock"), 0.0f)) > 0 &&
                store->GetStock().GetValue() < 1)
                RequestArrow(kTopImportance, stockId, object, HintArrowDescription::kNone, true, false, -1);
        }

        if (auto* customer = dynamic_cast<Customer*>(object)) {
            CustomerGroup* group = customer->GetGroup();
            // A group is represented by its main customer alone, so it enters the candidates once;
            // a customer without a group stands for itself.
            const bool counts = !group || group->GetMainCustomer() == customer;
            const KX::LuaVar prevent =
                group ? group->GetTable().Get("preventOrderHints") : table.Get("preventOrderHints");
            if (counts && !Truthy(prevent)) frame.orderCandidates.PushBack(object);
        }
        // This lets in anything else with an order and a visible order balloon. The last test
        // keeps a customer added just above from being listed twice.
        if (object->GetOrder() && dynamic_cast<OrderBalloon*>(object->GetOverhead().Get()) &&
            object->GetOverhead()->IsVisible() && !Truthy(table.Get("preventOrderHints")) &&
            !Contains(frame.orderCandidates, object))
            frame.orderCandidates.PushBack(object);

        if (auto* place = dynamic_cast<Table*>(object)) frame.tables.PushBack(place);
        auto* button = dynamic_cast<IngredientButton*>(object);
        if (!button) continue;
        const int state = button->GetState();
        if (state != kIngredientPrepare && state != kIngredientAvailable) continue;
        // A button that is still preparing is listed whatever it makes, since it can hold back an
        // order's arrow. An available one matters only when its ingredient name has a stage after
        // a dot.
        if (state == kIngredientPrepare || IngredientNameOf(button).ContainsChar('.'))
            frame.ingredientButtons.PushBack(button);
        const Timer& timer = button->GetStateTimer();
        if (!timer.IsRunningFlag()) continue;
        const char* key = "preparingHintId";
        if (state == kIngredientAvailable) {
            // With a duration of 5000 and a time of 4600, 400 ms are left and the decay tip is
            // chosen; at 4000 there are 1000 left and it is the first use tip. A negative duration
            // counts as nothing left.
            const int left = timer.GetDuration() < 0 ? 0 : timer.GetDuration() - timer.GetTime();
            key = left <= kAlmostDecayMs ? "almostDecayHintId" : "firstUseHintId";
        }
        KX::utf8string tip;
        // This is reached on each frame while the timer runs; QueueHintDialog turns down an id
        // that is already waiting.
        if (table.Get(key).TryToString(tip) && !tip.IsEmpty())
            QueueSubjectHintDialog(
                tip, button,
                state == kIngredientPrepare ? kStationTipFlags | HintDialogDescription::ShowButton : kStationTipFlags,
                HintDialogDescription::PointerAuto);
    }

    // 2. The order subject stays while its group keeps ordering.
    {
        KX::SmartPtr<Object> subject = m_OrderSubject.Lock();
        auto* customer = dynamic_cast<Customer*>(subject.Get());
        CustomerGroup* group = customer ? customer->GetGroup() : nullptr;
        // Only a customer in a group can be kept. Any other subject, and a group in
        // "OrderingMenu", is dropped here and has to be picked again by rule 5 at the lower base.
        const bool keep = group && group->GetState() == "Ordering" &&
                          !Truthy(customer->GetTable().Get("orderHintsDone")) && group->GetOrder() &&
                          Contains(frame.orderCandidates, static_cast<Object*>(customer));
        if (!keep) m_OrderSubject = nullptr;
    }

    // 3. Dirty tables for the cleaner.
    if (cleaner) {
        KX::KXVector<Table*> dirty;
        for (Table* table : frame.tables)
            if (table->NeedsCleaning()) dirty.PushBack(table);
        RemoveTargetsInWork(dirty, cleanerWork);
        for (Table* table : dirty) {
            CustomerGroup* group = table->GetCustomerGroup();
            if (group && group->GetState() == "WaitingAtDirtyTable")
                RequestArrow(1100.0f + static_cast<float>(8 - group->GetMood()) * 10.0f,
                             KX::utf8string("customers waiting at dirty table"), table, HintArrowDescription::kNone,
                             false, false, -1);
            else
                RequestArrow(700.0f, KX::utf8string("cleaner"), table, HintArrowDescription::kNone, false, false, -1);
        }
    }

    // 4. The entertainer for an angry table.
    if (entertainer && entertainer->IsStationaryActive() && Unseen("entertainer" + entertainer->GetName())) {
        const KX::utf8string id = "entertainer" + entertainer->GetName();
        KX::KXVector<Table*> angry;
        for (Table* table : frame.tables) {
            CustomerGroup* group = table->GetCustomerGroup();
            if (table->IsClickable() && table->IsInputActive() && group && group->GetMood() < 2) angry.PushBack(table);
        }
        RemoveTargetsInWork(angry, entertainerWork);
        if (!angry.IsEmpty()) {
            if (!entertainer->IsSelected()) {
                // While the entertainer walks or works no arrow is requested, but rule 5 still
                // runs.
                const bool idle = !HasOwnTaskOf(entertainer, true) && !HasOwnTaskOf(entertainer, false);
                for (Table* table : angry)
                    if (idle)
                        RequestArrow(100.0f + static_cast<float>(8 - table->GetCustomerGroup()->GetMood()) * 10.0f, id,
                                     entertainer, HintArrowDescription::kNone, false, false, -1);
            } else {
                Table* angriest = angry[0];
                for (Table* table : angry)
                    if (table->GetCustomerGroup()->GetMood() < angriest->GetCustomerGroup()->GetMood())
                        angriest = table;
                RequestArrow(kTopImportance, id, angriest, HintArrowDescription::kNone, false, false, 0);
                // With the entertainer selected the next click belongs to the table, so the order
                // rule is left out for this frame.
                return;
            }
        }
    }

    // 5. The next step of one customer's order.
    KX::SmartPtr<Object> subject = m_OrderSubject.Lock();
    // A subject kept from the last frame starts at 400 and a newly picked one at 300, which
    // favours finishing the same customer's order.
    float base = 100.0f;
    if (!subject) {
        base = 0.0f;
        for (Object* candidate : frame.orderCandidates) {
            auto* customer = dynamic_cast<Customer*>(candidate);
            CustomerGroup* group = customer ? customer->GetGroup() : nullptr;
            Order* order = group ? group->GetOrder() : OrderAt(candidate);
            // A busy hero rules out each new candidate, but not a subject that rule 2 has kept.
            if (!order || !order->GetCurrentStep() || frame.heroBusy) continue;
            if (customer) {
                const KX::utf8string& state = group ? group->GetState() : customer->GetState();
                Customer* main = group ? group->GetMainCustomer() : customer;
                if ((state != "Ordering" && state != "OrderingMenu") ||
                    (main && Truthy(main->GetTable().Get("orderHintsDone"))))
                    continue;
            }
            // The first candidate that fits wins, in the order the game layer was visited.
            subject = candidate;
            break;
        }
    }
    if (!subject) return;
    auto* customer = dynamic_cast<Customer*>(subject.Get());
    RequestOrderHints(subject.Get(), customer ? customer->GetGroup() : nullptr, base + 300.0f, frame);
    // Remembered even when no arrow was requested, so that rule 2 can hold on to the same customer
    // in the next frame.
    m_OrderSubject = subject.Get();
}

// Requests at most one arrow and returns whether it did. Missing items come first, as an arrow to
// the station for the next piece; when none leads to an arrow, a complete order points at the
// customer. If neither applies and the make hints for all items have been seen, the main customer
// is marked as done.
bool Hints::RequestOrderHints(Object* subject, CustomerGroup* group, float importance, const Frame& frame) {
    KX::GameNode* who = group ? group->GetPlaceObject() : subject;
    auto* whoSprite = dynamic_cast<SpriteExt*>(who);
    // Somebody is already on the way to this place or working there, so an arrow would come too
    // late.
    if (TargetedBy(frame.workTasks, who)) return false;
    Order* order = group ? group->GetOrder() : OrderAt(subject);
    Step* step = order ? order->GetCurrentStep() : nullptr;
    if (!step) return false;
    Level* level = GetCurrentLevel();
    KX::LuaState* state = level ? level->GetTable().GetState() : nullptr;
    KX::LuaVar pending = KX::LuaVar::NewTableOn(state);

    const KX::KXVector<OrderItem>& items = step->GetItemsToDeliver();
    Names seenItems;
    int seenMakes = 0;
    for (const OrderItem& entry : items) {
        const KX::utf8string& item = entry.name;
        seenItems.PushBack(item);
        // Ranks repeated items: for an order of two "a" with one ready, the first has n = 1 and is
        // covered, while the second has n = 2 and still needs an arrow.
        const int n = Occurrences(seenItems, item);
        const int onTray = Occurrences(frame.trayProducts, item);
        const int inCombo = Occurrences(frame.comboProducts, item);
        int partial = 0;
        for (const KX::utf8string& combo : frame.comboProducts) {
            if (combo == item) continue;
            // The script gets this table as its last argument. It is shared by the items, so the
            // counts carry over from one item to the next.
            pending[combo] = pending.Get(combo).ToNumberOrZero() + 1.0;
            // A combo that begins the item's name means the item is already started: "a" counts
            // for "a#b". Each such combo adds 101 to the importance, so started work comes before
            // new work.
            if (item.StartsWith(combo)) ++partial;
        }
        // With a full tray nothing more can be made, so only handing over an item already on it is
        // suggested.
        if (frame.trayFull) {
            if (onTray > 0) {
                RequestArrow(importance + 200.0f, KX::utf8string("deliver_products_tray_full"), whoSprite,
                             HintArrowDescription::kNone, false, false, -1);
                return true;
            }
            continue;
        }
        const KX::utf8string makeId = "make " + item;
        if (!Unseen(makeId)) {
            // Counted so that the end of the method can tell when no make hint is left to teach.
            ++seenMakes;
            continue;
        }
        if (onTray + inCombo >= n) continue;

        Names pieces;
        item.Split(pieces, KX::utf8string("#"));
        int chosen = -1;
        Names counted;
        for (int i = 0; i < pieces.Count(); ++i) {
            counted.PushBack(pieces[i]);
            const int k = Occurrences(counted, pieces[i]);
            // Picks the first piece not yet covered, counting repeats. For "a#b#a" with one "#a"
            // in work, the first "a" is covered and "b" is chosen; with "#b" in work too, it is
            // the second "a".
            if (pieces.Count() == 1 || Occurrences(frame.ingredientsInWork, "#" + pieces[i]) < k) {
                chosen = i;
                break;
            }
        }
        if (chosen < 0) continue;
        const KX::utf8string& piece = pieces[chosen];
        KX::utf8string wanted;
        // Asks for the chosen piece alone first, then for longer runs ending in it: for the last
        // piece of "a#b#c" that is "#c", "#b#c" and "#a#b#c". The first run with a fitting station
        // wins.
        for (int j = chosen; j >= 0; --j) {
            wanted = "#" + pieces[j] + wanted;
            SpriteExt* station = nullptr;
            const int lastDot = item.ReverseFindChar('.');
            const int lastHash = item.ReverseFindChar('#');
            // Holds only when the dot belongs to the last piece, as in "a#b.2". A button for
            // "a#b.1" then shares the stage "a#b" and is a station for it.
            if (pieces.Count() > 1 && !Contains(frame.ingredientsInWork, "#" + piece) && lastDot > lastHash) {
                const KX::utf8string stage = BeforeLastDot(item);
                for (IngredientButton* button : frame.ingredientButtons) {
                    if (BeforeLastDot(IngredientNameOf(button)) != stage) continue;
                    // The stage is already being prepared, so the player has to wait and gets no
                    // arrow for this order.
                    if (button->GetState() == kIngredientPrepare) return false;
                    station = button;
                }
            }
            if (!station && level) {
                const KX::LuaVar levelTable = level->GetTable();
                if (levelTable.Get("getObjectInLevelThatCanMakeIngredient").IsCallable()) {
                    const KX::LuaVar found = levelTable["getObjectInLevelThatCanMakeIngredient"].CallMethod(
                        {KX::LuaVar::FromString(state, wanted), KX::LuaVar::FromString(state, item), pending});
                    SpriteExt* object = nullptr;
                    if (found.TryToObject(object)) station = object;
                }
            }
            if (!station) continue;
            const KX::utf8string stationIngredient = IngredientNameOf(static_cast<Object*>(station));
            // A station whose own ingredient is already in work is passed over unless it is
            // exactly what is wanted; the next longer run is tried instead.
            if (Contains(frame.ingredientsInWork, stationIngredient) && stationIngredient != wanted) continue;
            RequestArrow(importance + 101.0f * static_cast<float>(partial), makeId, station,
                         HintArrowDescription::kNone, partial > 0, false, -1);
            return true;
        }
    }

    Names products = frame.comboProducts;
    for (const KX::utf8string& product : frame.trayProducts) products.PushBack(product);
    int count = 0;
    for (const KX::utf8string& product : products) {
        for (const OrderItem& entry : items) {
            if (entry.name != product) continue;
            ++count;
            // Each product counts once, even when the order lists its item several times.
            break;
        }
    }
    const bool all = count >= items.Count();
    // Had a full tray held one of the items, the loop above would have returned, so the matches
    // here are still in the queues and cannot be handed over yet.
    if (frame.trayFull && all) return false;
    if (all) {
        KX::utf8string id("deliver to customer");
        if (group) {
            Table* table = group->GetAssignedTable();
            // The table's name makes the id differ from table to table; a group without a table
            // shares "counter".
            id += table ? table->GetName() : KX::utf8string("counter");
        }
        RequestArrow(importance + 200.0f, id, whoSprite, HintArrowDescription::kNone, false, false, -1);
        return true;
    }
    if (!group) return false;
    if (group->GetOrder() && seenMakes < items.Count()) return false;
    // Both rule 2 and the search in rule 5 read this flag, so this group is no longer picked or
    // kept as the order subject.
    if (Customer* main = group->GetMainCustomer()) main->GetTable()["orderHintsDone"] = true;
    return false;
}
