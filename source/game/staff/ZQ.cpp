#include "source/game/staff/ZQ.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/ObjectFactory.h"
#include "engine/math/Random.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/level/Level.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/products/Order.h"
#include "source/game/products/OrderBalloon.h"
#include "source/game/products/Tray.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/game/staff/Judge.h"

namespace {

// The balloon shows one icon in one cell.
constexpr int32_t kBalloonSlotsPerRow = 1;
constexpr int32_t kBalloonMaxIcons = 1;
constexpr int32_t kOverheadPop = 2;
// Judge orders in a row after which the next order is a served one.
constexpr int32_t kJudgeOrdersBeforeServed = 3;
constexpr int32_t kPausePerTick = 10;

bool IsShiftRunning() {
    Level* level = GetCurrentLevel();
    return level && level->IsShiftRunning();
}

Judge* FirstJudge() {
    const KX::KXVector<Judge*> judges = FindJudges();
    return judges.IsEmpty() ? nullptr : judges[0];
}

}  // namespace

ZQ::ZQ() { BindLuaClass("ZQ"); }

void ZQ::MakeOrder() {
    KX::SmartPtr<OrderBalloon> balloon(new OrderBalloon(kBalloonSlotsPerRow, kBalloonMaxIcons));
    SetOverhead(KX::SmartPtr<SpriteExt>(balloon.Get()), nullptr, KX::utf8string(), kOverheadPop);

    int32_t kind = static_cast<int32_t>(KX::Random::Get().NextBits(32) % 2u);
    if (m_JudgeOrderCount >= kJudgeOrdersBeforeServed) {
        kind = ServedOrder;
        m_JudgeOrderCount = 0;
    } else if (kind == JudgeOrder) {
        ++m_JudgeOrderCount;
    }
    m_OrderKind = kind;

    const KX::KXVector<KX::utf8string>& products = kind == JudgeOrder ? m_JudgeProducts : m_ServedProducts;
    // An empty list has no product to show: the balloon stays without an icon.
    m_ChosenIndex = -1;
    m_IconName = KX::utf8string();
    if (!products.IsEmpty()) {
        m_ChosenIndex = static_cast<int32_t>(KX::Random::Get().NextBits(32) % uint32_t(products.Count()));
        Level* level = GetCurrentLevel();
        m_IconName = KX::utf8string("icon") + products[m_ChosenIndex] + ":" +
                     (level ? level->GetIconSection() : KX::utf8string());
    } else {
        KX_LOG_WARNING("ZQ %s: no products for an order of kind %d", GetName().c_str(), kind);
    }

    if (Judge* judge = FirstJudge()) {
        judge->SetSustain(kind == JudgeOrder);
        judge->SetClickable(true);
        if (kind == ServedOrder) m_AcceptsWork = true;
    }

    if (!m_IconName.IsEmpty()) balloon->AddSlot(KX::GetImageResource(m_IconName));
    balloon->UpdateLayout(1);
}

void ZQ::ScheduleNewOrder(int32_t pause) {
    m_NewOrderPending = true;
    m_PauseCountdown = pause;
}

void ZQ::StopOrders() {
    m_StartPending = false;
    m_NewOrderPending = false;
    m_AcceptsWork = false;
    SetClickable(false);
    RemoveOverhead(true);
    if (Judge* judge = FirstJudge()) judge->SetClickable(false);
}

void ZQ::Tick(int elapsedMs) {
    MazCharacter::Tick(elapsedMs);
    // The flag waits for the shift: the first order never comes before it runs.
    if (m_StartPending && IsShiftRunning()) {
        // A new treatment: a finish left over from a patient who gave up
        // before reading it must not end this one.
        m_Finished = false;
        StartScriptedAnimation("ZQ_start");
        MakeOrder();
        if (Judge* judge = FirstJudge()) judge->SetClickable(true);
        m_StartPending = false;
    }
    if (m_NewOrderPending) {
        // Counted in ticks, whatever their length.
        m_PauseCountdown -= kPausePerTick;
        if (m_PauseCountdown < 0) {
            RemoveOverhead(true);
            MakeOrder();
            m_NewOrderPending = false;
        }
    }
    SetClickable(m_AcceptsWork);
}

void ZQ::OnWorkFinish(WorkTask*) {
    KX_LOG_INFO("The work at the inspector %s is finished, whatever it was for", GetName().c_str());
    // Only a served order has a product the hero can bring.
    if (m_OrderKind != ServedOrder || m_ChosenIndex < 0 || m_ChosenIndex >= m_ServedProducts.Count()) return;
    auto* level = MazLevel::GetCurrent();
    Character* hero = GetLevelHero();
    Tray* tray = level && hero ? level->FindTrayOfCharacter(hero, true) : nullptr;
    if (!tray) return;

    KX::LuaState* state = GetTable().GetState();
    KX::LuaVar step = KX::LuaVar::NewTableOn(state);
    step[1] = m_ServedProducts[m_ChosenIndex];
    KX::LuaVar steps = KX::LuaVar::NewTableOn(state);
    steps[1] = step;
    KX::LuaVar description = KX::LuaVar::NewTableOn(state);
    description["steps"] = steps;
    description["class"] = KX::utf8string("Order");
    KX::ObjectFactory* factory = KX::ObjectFactory::GetMain();
    const std::shared_ptr<Order> order =
        factory ? std::dynamic_pointer_cast<Order>(factory->CreateSharedObjectFromDescription(description)) : nullptr;
    if (!order) return;

    KX::KXVector<KX::SmartPtr<KX::Sprite>> taken;
    KX::KXVector<OrderItem> items;
    const bool scriptTookOver = order->Deliver(GetTable(), taken, items, tray);
    if (taken.IsEmpty() || scriptTookOver) return;
    tray->RemoveProductsToTarget(taken, this);
    m_AcceptsWork = false;
    RemoveOverhead(true);
    // What she asked for is brought: the treatment is over, and her patient
    // reads this to pay and go. Nothing else ever ends a patient's wait here.
    m_Finished = true;
}

void ZQ::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazCharacter>(state, "ZQ", "MazCharacter");
}
