// The group's order: where it comes from (the level script's generator,
// spread over the visits of a custom-order group, or the table's fixed
// products), the settings its items take, and the balloons that show it.

#include <lua5.1/lua.hpp>

#include <algorithm>
#include <initializer_list>

#include "engine/core/KXVector.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/ObjectFactory.h"
#include "engine/math/AnchorPoint.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/LuaFields.h"
#include "source/cm/level/LuaTruth.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/Chair.h"
#include "source/game/places/CustomerGroupHandler.h"
#include "source/game/places/Table.h"
#include "source/game/places/WaitSpot.h"
#include "source/game/products/Order.h"
#include "source/game/products/OrderBalloon.h"
#include "source/game/products/Step.h"
#include "source/game/shift/ShiftSearch.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

constexpr int kBalloonSlots = 6;
constexpr int kBadgeFrames = 5;
// Replaces an overhead at once, pops in a new one.
constexpr int32_t kPopInMode = 2;
const KX::utf8string kUpgrade("_upgrade");
const char* const kMinigameTags[] = {"#sorespot",   "#bloodpressure", "#xray",    "#germmatch", "#bandaid", "#removal",
                                     "#serummatch", "#ultrasound",    "#vitamin", "#lung",      "#yoga",    "#laser"};

// Names must match a tag in full; a longer name that merely starts with one does not count.
bool IsMinigameTag(const KX::utf8string& name) {
    return std::any_of(std::begin(kMinigameTags), std::end(kMinigameTags),
                       [&](const char* tag) { return name == tag; });
}

KX::LuaVar ProductSettings(const KX::utf8string& name) {
    auto* level = MazLevel::GetCurrent();
    return level ? level->GetProductSettings(name) : KX::LuaVar();
}

bool IsMinigameProduct(const KX::utf8string& name, const KX::LuaVar& settings) {
    // Either sign is enough: a filled "minigame" field in the product's settings, or a name from
    // the fixed tag list for products whose settings lack it.
    return !TableField(settings, "minigame").AsString().IsEmpty() || IsMinigameTag(name);
}

// A list entry read as a number (0 when missing or not numeric), truncated.
int32_t EntryAt(const KX::LuaVar& list, int index) {
    const KX::LuaVar value = list.IsTable() ? list.Get(index) : KX::LuaVar();
    return value.IsNumber() ? KX::TruncateToInt(value.ToNumber()) : 0;
}

// Every piece between the separators, empty ones kept.
KX::KXVector<KX::utf8string> Split(const KX::utf8string& text, const char* separator) {
    KX::KXVector<KX::utf8string> pieces;
    const std::string& bytes = text.Bytes();
    size_t start = 0;
    for (;;) {
        const size_t at = bytes.find(separator, start);
        pieces.PushBack(KX::utf8string(bytes.substr(start, at == std::string::npos ? std::string::npos : at - start)));
        if (at == std::string::npos) return pieces;
        // Steps over one character, so the separator must be a single one. "a,,b" gives "a", an
        // empty piece and "b", and a text without separator comes back whole.
        start = at + 1;
    }
}

// fn(arguments...) as a plain call; nil when fn is no function or fails.
KX::LuaVar CallFunction(const KX::LuaVar& fn, std::initializer_list<KX::LuaVar> arguments) {
    lua_State* L = fn.GetLuaState();
    if (!L || !fn.IsCallable()) return KX::LuaVar();
    // The stack height is noted before the function and its arguments are pushed, so that the call
    // knows where its own part of the stack begins.
    const int base = lua_gettop(L);
    fn.PushOn(L);
    for (const KX::LuaVar& argument : arguments) argument.PushOn(L);
    return KX::LuaVar::CallPrepared(fn, static_cast<int>(arguments.size()), base);
}

// The level script's order description for the group; an empty table when
// the script has no generator or it answers no table.
KX::LuaVar GenerateDescription(CustomerGroup* group) {
    const KX::LuaVar script = group->GetTable();
    KX::LuaState* state = script.GetState();
    Level* level = GetCurrentLevel();
    const KX::LuaVar generator = level ? level->GetTable().Get("generateOrderDescription") : KX::LuaVar();
    // The group's script table goes along as third argument, so the generator can read and also
    // change the group's fields.
    KX::LuaVar description = CallFunction(generator, {script.Get("orderSteps"), script.Get("orderSize"), script});
    if (description.IsTable()) return description;
    KX_LOG_WARNING("Group %s: the level's generateOrderDescription gave no order description",
                   group->GetName().c_str());
    // Callers write into the description, "class" and "steps" for instance, so they must get a
    // real table and not nil.
    return KX::LuaVar::NewTableOn(state);
}

// The order the description makes, "Order" when it names no class; null
// when the factory makes something else or nothing.
std::shared_ptr<Order> MakeOrder(KX::LuaVar description) {
    // The description is a Lua table and shared by reference, so the class name written here also
    // appears in the caller's description.
    if (!IsTrue(description.Get("class"))) description["class"] = KX::utf8string("Order");
    KX::ObjectFactory* factory = KX::ObjectFactory::GetMain();
    if (!factory) return nullptr;
    return std::dynamic_pointer_cast<Order>(factory->CreateSharedObjectFromDescription(description));
}

KX::SmartPtr<KX::Sprite> CentredSprite(const KX::utf8string& image, float x, const char* name) {
    KX::SmartPtr<KX::Sprite> sprite(new KX::Sprite(x, 0.0f, KX::GetImageResource(image)));
    sprite->SetName(KX::utf8string(name));
    sprite->SetAnchorKind(KX::AnchorPoint::Center);
    return sprite;
}

// The treatment badge left of the balloon, showing how many are still to come.
void AddBadge(OrderBalloon* balloon, int32_t orderCount) {
    // Half the width to the left of the balloon's middle: a balloon 120 wide puts the badge at x
    // -60.
    KX::SmartPtr<KX::Sprite> badge =
        CentredSprite(KX::utf8string("treatment_count:gamescene"), -0.5f * balloon->GetWidth(), "OrderSize");
    // Frames start at 0: three treatments show frame 2, nine show the last frame 4, and a count of
    // zero or less shows frame 0.
    badge->SetFrame(std::clamp(orderCount - 1, 0, kBadgeFrames - 1));
    balloon->AddChild(badge.Get());
}

KX::utf8string PointerImage(int32_t orderKind) {
    const char* kind = orderKind == 1 ? "gesture" : orderKind == 2 ? "minigame" : "general";
    return KX::utf8string("balloon_pointer_") + kind + ":gamescene";
}

// Takes a node off the screen that its holder no longer knows as its overhead.
void RemoveNode(KX::GameNode* node, bool animated) {
    auto* sprite = dynamic_cast<KX::Sprite*>(node);
    // A hidden sprite, or a node that is no sprite, has nothing to animate and is dropped at once.
    if (animated && sprite && sprite->IsVisible())
        Effects::Pop(sprite, 0, 0, true, false, false, false);
    else
        node->SetObsolete(true);
}

bool IsPlaceUpgraded(const KX::utf8string& place) {
    Level* level = GetCurrentLevel();
    if (!level) return false;
    KX::KXVector<Table*> tables;
    ShiftSearch::CollectTables(level->GetGameLayer(), tables, true);
    bool any = false;
    for (Table* table : tables) {
        if (!table->IsVisible() || table->GetPlace() != place) continue;
        // One visible table without the mark settles it: the place counts as upgraded when all its
        // visible tables are. A place with no visible table does not.
        if (!table->GetUpgradeMark()) return false;
        any = true;
    }
    return any;
}

}  // namespace

void CustomerGroup::SetOrder(const std::shared_ptr<Order>& order) {
    // Without a main customer the order is still stored, but its items keep the settings they came
    // with.
    if (order && GetMainCustomer()) {
        for (int s = 0; s < order->GetStepCount(); ++s) {
            for (OrderItem& item : order->GetStep(s)->GetItemsToDeliver()) {
                const KX::LuaVar settings = ProductSettings(item.name);
                const KX::LuaVar ignoreHeroAnim = TableField(settings, "ignoreHeroAnim");
                const KX::LuaVar deliverSound = TableField(settings, "deliverSound");
                const KX::LuaVar happiness = TableField(settings, "increaseHappiness");
                item.noDefaultWorkStart = ignoreHeroAnim.IsBoolean() && ignoreHeroAnim.ToBoolean();
                item.deliverySound = deliverSound.IsString() ? deliverSound.ToString() : KX::utf8string();
                // Zero stands for no value of its own; CreateOrderOverhead then shows the single
                // heart.
                item.moodValue = happiness.IsNumber() ? KX::TruncateToInt(happiness.ToNumber()) : 0;
                // Written anew for each item, so the last item of the last step decides the kind.
                // A minigame outranks a gesture on the same product.
                m_OrderKind = IsTrue(TableField(settings, "gesture")) ? 1 : 0;
                m_MinigameOrder = IsMinigameProduct(item.name, settings);
                if (IsTrue(TableField(settings, "minigame")) || m_MinigameOrder) m_OrderKind = 2;
            }
        }
    }
    m_Order = order;
}

void CustomerGroup::CreateOrder() {
    // Counted first because the number serves as the one-based index of this visit in
    // nrOrdersPerTable.
    ++m_OrdersCreated;
    KX::LuaVar script = GetTable();
    KX::LuaState* state = script.GetState();
    Table* table = GetAssignedTable();
    auto* level = MazLevel::GetCurrent();
    const bool customOrder = IsTrue(script.Get("customOrder"));

    KX::LuaVar description;
    // The generator serves groups without a table, tables without fixed products, and custom-order
    // groups even at a table that has them.
    if (!table || !table->HasCustomOrder() || customOrder) {
        const KX::LuaVar orderSize = script.Get("orderSize");
        if (orderSize.IsNumber() && orderSize.ToNumber() == 0) {
            if (CustomerGroupHandler* handler = GetHandler()) handler->ContinueAfterOrder(this);
            // Nothing is ordered: the visit goes on as one without products
            // instead of waiting for a delivery that cannot come.
            m_OnlyAction = true;
            // Leaves before SetOrder, so m_Order stays what it was.
            return;
        }
        m_OnlyAction = false;
        description = GenerateDescription(this);
        if (customOrder) {
            // The generator describes all visits of the group together. The full list is kept
            // aside and the description gets a new one with this visit's share.
            const KX::LuaVar generated = description.Get("steps");
            KX::LuaVar steps = KX::LuaVar::NewTableOn(state);
            description["steps"] = steps;
            const KX::LuaVar perTable = script.Get("nrOrdersPerTable");
            const int32_t count = EntryAt(perTable, m_OrdersCreated);
            int32_t first = 1;
            // Skips the shares of earlier visits. With {2, 1, 3} the third visit starts at 1 + 2 +
            // 1 = 4 and takes steps 4, 5 and 6.
            for (int k = 1; k < m_OrdersCreated; ++k) first += EntryAt(perTable, k);
            // A visit without a share counts as served and earns its heart at once, as there will
            // be no delivery to do either.
            if (count == 0) {
                ++m_ServedProductCount;
                AddHearts(1);
                m_OnlyAction = true;
            }
            for (int i = first; i < first + count; ++i) {
                const KX::LuaVar step = generated.IsTable() ? generated.Get(i) : KX::LuaVar();
                // A share reaching past the generated steps just comes out shorter. Of each step
                // the first product is kept.
                if (!step.IsTable()) continue;
                const KX::utf8string product = step.Get(1).AsString();
                steps.AppendNewTable().AppendString(product);
                if (level) level->SetLastOrderKey(product);
            }
        }
    } else {
        description = KX::LuaVar::NewTableOn(state);
        const KX::utf8string& products = table->GetCustomOrderProducts();
        // A table whose product text is empty orders nothing; as with an empty share above, the
        // visit counts as served.
        if (products.IsEmpty()) {
            ++m_ServedProductCount;
            AddHearts(1);
            m_OnlyAction = true;
        } else {
            m_OnlyAction = false;
            // Commas part the alternatives, semicolons the steps within one: "a;b,c" offers either
            // "a" followed by "b", or "c" alone.
            KX::KXVector<KX::utf8string> choices = Split(products, ",");
            auto all = std::find(choices.begin(), choices.end(), KX::utf8string("all"));
            if (all != choices.end()) {
                // "all" is a placeholder and must go before the draw, or it could be picked as a
                // product. Other names in the list stay beside the level's products.
                choices.Erase(all);
                if (level)
                    for (const PossibleProduct& possible : level->GetPossibleProducts())
                        choices.PushBack(possible.name);
            }
            // The order given last is left out to avoid a repeat, but not when it is the sole
            // choice, which would leave nothing to draw from.
            if (choices.Count() > 1 && level) {
                auto last = std::find(choices.begin(), choices.end(), level->GetLastOrderKey());
                if (last != choices.end()) choices.Erase(last);
            }
            KX::utf8string chosen = products;
            if (choices.Count() > 0) {
                // The 32 random bits can be negative as an int, and a plain % would then give a
                // negative index.
                const int index = KX::IntModulo(static_cast<int>(KX::Random::Get().NextBits(32)), choices.Count());
                chosen = choices[index];
            }
            if (level) level->SetLastOrderKey(chosen);
            KX::LuaVar steps = KX::LuaVar::NewTableOn(state);
            description["steps"] = steps;
            script["customOrder"] = KX::LuaVar(state);
            for (const KX::utf8string& piece : Split(chosen, ";")) steps.AppendNewTable().AppendString(piece);
        }
    }

    // MakeOrder can give null, which is stored too; the steps below therefore test m_Order again.
    SetOrder(MakeOrder(description));

    if (IsTrue(script.Get("firstOrderMenu")) && table && m_Order) {
        auto menu = std::make_shared<Step>();
        // The first letter whose menu the level knows wins; if none is known, "#menu-z" stays.
        KX::utf8string product("#menu-z");
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            const KX::utf8string name = KX::utf8string("#menu-") + std::string(1, letter);
            if (level && level->IsValidProduct(name, false)) {
                product = name;
                break;
            }
        }
        for (int i = 0; i < m_Customers.Count(); ++i) menu->AddProduct(product);
        // Inserted after SetOrder has gone through the items, so the menu step takes no product
        // settings and does not affect the order's kind.
        m_Order->InsertStep(menu, 0);
    }

    // Read after the menu went in, so with a menu step in front the two flags describe the menu.
    // They go by the first item and replace what SetOrder left in m_MinigameOrder.
    Step* current = m_Order ? m_Order->GetStep(m_Order->GetCurrentStepIndex()) : nullptr;
    if (current && current->GetItemsToDeliver().Count() > 0) {
        const KX::utf8string& name = current->GetItemsToDeliver()[0].name;
        const KX::LuaVar settings = ProductSettings(name);
        m_GestureOrder = !TableField(settings, "gesture").AsString().IsEmpty();
        m_MinigameOrder = IsMinigameProduct(name, settings);
    } else {
        m_GestureOrder = false;
        m_MinigameOrder = false;
    }
}

void CustomerGroup::RegenerateCurrentStep() {
    // At a table the first step may be the menu that CreateOrder put in, which the generator knows
    // nothing about and must not overwrite.
    if (IsTrue(GetTable().Get("firstOrderMenu")) && HasTable()) return;
    const std::shared_ptr<Order> fresh = MakeOrder(GenerateDescription(this));
    if (m_Order) m_Order->ReplaceCurrentItems(fresh);
}

int32_t CustomerGroup::GetOrderMaxHorizontalSlotCount() const {
    const KX::LuaVar own = GetTable().Get("orderMaxHorizontalSlotCount");
    // The group's own script comes first, then its table, then two slots.
    if (own.IsNumber()) return KX::TruncateToInt(own.ToNumber());
    Table* table = GetAssignedTable();
    return table ? table->GetOrderMaxHorizontalSlotCount() : 2;
}

void CustomerGroup::CreateOrderOverhead(bool first) {
    if (!m_Order) return;
    KX::SmartPtr<OrderBalloon> balloon = m_Order->CreateBalloon(GetOrderMaxHorizontalSlotCount(), kBalloonSlots, first);
    // Kept besides the holder's own reference, so that RemoveOrderOverhead can tell whether the
    // holder still shows this balloon.
    m_OrderOverhead = balloon;
    Table* table = GetAssignedTable();
    SpriteExt* holder = table ? static_cast<SpriteExt*>(table) : GetMainCustomer();
    if (holder) holder->SetOverhead(balloon, m_Place == "table" ? table : nullptr, KX::utf8string(), kPopInMode);
    if (!first) return;

    // Drawn before the count drops at the end: with three orders left the badge shows frame 2 and
    // the count then becomes 2.
    AddBadge(balloon.Get(), m_OrderCount);
    const KX::utf8string pointer = PointerImage(m_OrderKind);
    if (KX::Sprite* tip = balloon->FindChild<KX::Sprite>(KX::utf8string("tip"), false))
        tip->SetImage(KX::GetImageResource(pointer));
    KX::SmartPtr<KX::Sprite> quick = CentredSprite(pointer, 0.0f, "tip_quickfill");
    quick->SetY(-7.0f);
    balloon->AddChild(quick.Get());
    // A second copy of the pointer image, remembered separately so it can be handled apart from
    // the balloon's own tip.
    m_QuickFillPointer = quick;

    int32_t hearts = 1;
    if (Step* step = m_Order->GetCurrentStep())
        for (const OrderItem& item : step->GetItemsToDeliver())
            if (item.moodValue > 0) hearts = item.moodValue;
    const KX::utf8string heart(hearts >= 2 ? "double_heart:gamescene" : "mood_heart_little:gamescene");
    KX::SmartPtr<KX::Sprite> icon = CentredSprite(heart, 0.5f * balloon->GetWidth(), "HeartIcon");
    balloon->AddChild(icon.Get());
    --m_OrderCount;
}

void CustomerGroup::UpdateOrderCount(bool decrement) {
    // A group with no station ahead has no icon to show: its balloon would
    // stand empty over the patient. The count still follows the visits.
    if (GetCurrentStepName().IsEmpty()) {
        if (decrement) --m_OrderCount;
        return;
    }
    // The pop sound goes with a real step forward: a mere refresh, with decrement false, rebuilds
    // the balloon silently.
    KX::SmartPtr<OrderBalloon> balloon = BuildStationBalloon(decrement);
    m_OrderOverhead = balloon;
    if (Customer* main = GetMainCustomer()) {
        KX::GameNode* parent = nullptr;
        Table* table = GetAssignedTable();
        Level* level = GetCurrentLevel();
        // At the wait spot the balloon is hung on the first chair's node instead of going without
        // a parent.
        if (table && table->GetName() == WaitSpot::kTableName && level)
            parent = level->GetObject(WaitSpot::kFirstChairName);
        main->SetOverhead(balloon, parent, KX::utf8string(), kPopInMode);
    }
    AddBadge(balloon.Get(), m_OrderCount);
    if (decrement) --m_OrderCount;
}

KX::SmartPtr<OrderBalloon> CustomerGroup::BuildStationBalloon(bool withSound) {
    if (withSound) PlaySampleByName(KX::utf8string("balloon_pops_up:sound"), 1.0f, 0.0f, 1.0f);
    Step station;
    // A temporary one-product step lets the order balloon draw a station like any product: "xray"
    // becomes "#xray", or "#xray_upgrade" once upgraded.
    station.AddProduct(KX::utf8string("#") + GetStationIconName(GetCurrentStepName()));
    KX::SmartPtr<OrderBalloon> balloon(new OrderBalloon());
    balloon->SetContentsFromStep(&station);
    balloon->UpdateLayout(station.GetItemsToDeliver().Count());
    return balloon;
}

KX::utf8string CustomerGroup::GetStationIconName(const KX::utf8string& station) const {
    if (station.Find(KX::utf8string("table_")) >= 0 || station.Find(KX::utf8string("station_")) >= 0) {
        KX::utf8string name;
        if (GetCurrentLevel()) {
            // Among the free tables one upgraded table is enough: with two plain ones and one
            // upgraded at "table_2" the icon is "table_2_upgrade".
            for (Table* table : ShiftSearch::GetFreeTables()) {
                if (table->GetPlace() != station) continue;
                if (name.IsEmpty()) name = table->GetPlace();
                // Several upgraded tables still name one upgraded icon.
                if (table->GetUpgradeMark() && !name.EndsWith(kUpgrade)) name += kUpgrade;
            }
        }
        // With no free table at that place the stricter test below decides, which looks at all
        // visible tables and wants each of them upgraded.
        if (!name.IsEmpty()) return name;
    }
    return IsPlaceUpgraded(station) ? station + kUpgrade : station;
}

void CustomerGroup::RemoveOrderOverhead(bool animated) {
    // The local pointer keeps the balloon alive while the holder lets go of it.
    if (KX::SmartPtr<KX::GameNode> overhead = m_OrderOverhead) {
        Table* table = GetAssignedTable();
        Customer* main = GetMainCustomer();
        SpriteExt* holder = table ? static_cast<SpriteExt*>(table) : main;
        // The holder may meanwhile show another overhead, which must stay. In that case just the
        // group's own balloon node is removed.
        if (holder && holder->GetOverhead().Get() == overhead.Get()) {
            holder->RemoveOverhead(animated);
        } else {
            const Chair* chair = main ? main->GetChair() : nullptr;
            // For a patient on the wait spot's first chair, the node UpdateOrderCount hangs the
            // balloon on, it vanishes without the pop.
            RemoveNode(overhead.Get(), animated && !(chair && chair->GetName() == WaitSpot::kFirstChairName));
        }
        m_OrderOverhead = nullptr;
    }
    // Stopped in either case, so the quick bonus does not run on when there was no balloon to
    // remove.
    m_QuickBonusTimer.SetRunningFlag(false);
}

KX::Pointf CustomerGroup::GetOverheadPosition() {
    Table* table = GetAssignedTable();
    SpriteExt* holder = table ? static_cast<SpriteExt*>(table) : GetMainCustomer();
    if (!holder) return KX::Pointf(0.0f, 0.0f);
    // The offset is relative to the holder: a holder at y 300 with offset -80 and a displacement
    // of 5 gives 225. Without a holder the origin is returned.
    const KX::Pointf& offset = holder->GetOverheadPosition();
    return KX::Pointf(holder->GetX() + offset.x, holder->GetY() + offset.y + m_BubbleYDisplacement);
}
