// The level controller's answer to a click and to a press: after the level's
// own dispatch the entertainer loses its selection, a click on the kitchen
// floor sends the hero to its home spot, two patients of groups waiting at
// the lookout exchange their tables, and a picked patient answers. A press
// closes a challenge bar that was opened only for a while.

#include "engine/framework/MouseMessageData.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/script/LuaTableRef.h"
#include "engine/sound/ModifierSound.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundServices.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/WalkToTask.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/Animation.h"
#include "source/cm/paths/Target.h"
#include "source/game/challenges/ChallengeBar.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/patients/CustomerGroupStates.h"
#include "source/game/places/CustomerGroupHandler.h"
#include "source/game/places/Table.h"
#include "source/game/products/Tray.h"
#include "source/game/products/TrayQueue.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/game/staff/StationaryCharacter.h"

namespace {

constexpr int kChallengeBarCloseMs = 3000;

// The hero is combining ingredients while one of its queues shows a balloon.
bool IsCombining(const Tray* tray, const Object* hero) {
    if (!tray) return false;
    for (const std::unique_ptr<TrayQueue>& queue : tray->GetQueues()) {
        if (queue->GetCharacter() == hero && queue->GetCompoundBalloon()) return true;
    }
    return false;
}

bool Contains(const KX::utf8string& text, const char* part) { return text.Find(KX::utf8string(part)) >= 0; }

// The group's handler is told it loses the group; a group without one is skipped.
void TellHandlerLeaving(CustomerGroup& group) {
    if (CustomerGroupHandler* handler = group.GetHandler()) handler->OnGroupLeaving(&group);
}

}  // namespace

bool MazLevel::HandleClick(const KX::MouseMessageData& mouse) {
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    // What was under the pointer before the dispatch moved anything.
    const KX::SmartPtr<Object> clicked(GetMouseOverObject());
    const bool taken = Level::HandleClick(mouse);

    if (const KX::SmartPtr<StationaryCharacter> entertainer = m_Entertainer.Lock()) {
        if (entertainer.Get() != clicked.Get()) entertainer->SetSelected(false);
    }
    if (!taken) SendHeroHome(mouse);
    ResetLastClickedCustomer(clicked.Get());
    if (!clicked) return taken;

    Customer* customer = dynamic_cast<Customer*>(clicked.Get());
    m_ClickedCustomer = customer;
    const KX::SmartPtr<Customer> last = m_LastClickedCustomer.Lock();
    if (last && customer) ExchangeTables(*last, *customer);
    m_LastClickedCustomer = customer;
    if (Contains(clicked->GetName(), "Customer")) AnswerPick(customer);
    return taken;
}

void MazLevel::SendHeroHome(const KX::MouseMessageData& mouse) {
    if (!m_IsGamePlayLevel || !IsPlaying() || IsShiftFinishing()) return;
    const KX::SmartPtr<Character> hero = m_Hero;
    if (!hero) return;
    const KX::Pointf point = GlobalToLocal(mouse.x, mouse.y);
    const float dx = point.x - m_KitchenArea.x;
    const float dy = point.y - m_KitchenArea.y;
    if (!(dx >= 0.0f && dx < m_KitchenArea.width && dy >= 0.0f && dy < m_KitchenArea.height)) return;
    // The hero stays put while it combines ingredients.
    if (IsCombining(FindTrayOfCharacter(hero.Get(), true), hero.Get())) return;

    KX::LuaVar table = GetTable();
    if (IsTrue(table.Get("beforeAddWorkTaskOnClick")) &&
        IsTrue(table["beforeAddWorkTaskOnClick"].CallMethod({KX::LuaVar(table.GetState()), hero->GetTable()})))
        return;
    const KX::LuaVar home = table.Get("heroPosition");
    if (!home.IsTable()) return;
    auto walk = std::make_shared<WalkToTask>(Target(home));
    walk->SetPlayDefaultOnFinish(true);
    walk->SetDirectionOnFinish(Character::DirectionDown);
    hero->AddTask(walk);
    GetLevelAnimationRoot()->AtEnd(
        std::make_shared<KX::ModifierSound>(KX::utf8string("button:default"), 1.0f, 0.0f, 1.0f, 0));
}

void MazLevel::ResetLastClickedCustomer(Object* clicked) {
    const KX::SmartPtr<Customer> last = m_LastClickedCustomer.Lock();
    if (!last || last.Get() == clicked) return;
    CustomerGroup* selected = GetClickedGroup();
    if (!selected || selected->GetMainCustomer() == last.Get() || !IsShiftRunning()) return;
    last->PlayDefaultAnimationWithMood();
}

void MazLevel::ExchangeTables(Customer& first, Customer& second) {
    const KX::SmartPtr<CustomerGroup> a(first.GetGroup());
    const KX::SmartPtr<CustomerGroup> b(second.GetGroup());
    if (!a || !b || a == b) return;
    if (a->GetState() != CustomerGroupState::WaitingAtLookout || b->GetState() != CustomerGroupState::WaitingAtLookout)
        return;
    const KX::SmartPtr<Table> tableA(a->GetAssignedTable());
    const KX::SmartPtr<Table> tableB(b->GetAssignedTable());
    if (!tableA || !tableB) return;
    // Each table must suit the other group's next step by its name.
    if (!Contains(tableA->GetName(), b->GetCurrentStepName().c_str()) ||
        !Contains(tableB->GetName(), a->GetCurrentStepName().c_str()))
        return;

    a->LeaveTable(false);
    b->LeaveTable(false);
    a->AssignTable(tableB.Get());
    b->AssignTable(tableA.Get());
    a->SetState(CustomerGroupState::None);
    b->SetState(CustomerGroupState::None);
    a->SetState(CustomerGroupState::WalkingToTable);
    b->SetState(CustomerGroupState::WalkingToTable);
    TellHandlerLeaving(*a);
    TellHandlerLeaving(*b);
    a->SetPlace(tableB->GetPlace());
    b->SetPlace(tableA->GetPlace());
    a->ResolveHandler();
    b->ResolveHandler();
    a->SetWorkLocationIndex(a->GetWorkLocationIndex() + 1);
    b->SetWorkLocationIndex(b->GetWorkLocationIndex() + 1);
    // One pair is exchanged at most once.
    first.SetClickable(false);
    second.SetClickable(false);
}

void MazLevel::AnswerPick(Customer* customer) {
    if (const std::shared_ptr<KX::Sound> sound =
            KX::GetSoundResource(nullptr, KX::utf8string("gen_character_select:sound")))
        sound->PlaySample(1.0f, 0.0f, 1.0f, false);
    if (!customer) return;
    const CustomerGroup* group = customer->GetGroup();
    Animation order;
    order.animation = KX::utf8string(group && group->IsDressroomTable() ? "order_normal" : "order");
    order.startFrame = -1;
    order.endFrame = -1;
    customer->PlayAnimation(order);
}

Customer* MazLevel::GetLastClickedCustomer() const { return m_LastClickedCustomer.Lock().Get(); }

Customer* MazLevel::GetClickedCustomer() const { return m_ClickedCustomer.Lock().Get(); }

bool MazLevel::OnMouseLeftDown(const KX::MouseMessageData& mouse) {
    if (const KX::SmartPtr<ChallengeBar> bar = m_ChallengeBar) {
        if (!bar->IsPinned() && IsTrue(bar->GetTable().Get("isOpen"))) bar->Open(false, kChallengeBarCloseMs, false);
    }
    return Level::OnMouseLeftDown(mouse);
}
