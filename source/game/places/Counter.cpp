/*
 * Runs the desk where patients queue to order and to pay. A group is admitted into the queue,
 * shows its order standing, and afterwards either moves on to its next step or pays here. The
 * queue line of the main patient ties the parts together, as it picks both the work position and
 * the bag. A bag's tag records that it is shown: the paying step sets it, and the leaving step
 * reads it to decide on a fade.
 */
#include "source/game/places/Counter.h"

#include <algorithm>
#include <string>

#include "engine/framework/GameNode.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierObsolete.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/Queue.h"
#include "source/cm/objects/QueuePosition.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/game/challenges/Challenge.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/patients/CustomerGroupStates.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

const KX::utf8string kCounterStep{"counter"};
const KX::utf8string kWaitzone{"waitzone"};
const KX::utf8string kRegisterAnimation{"register"};
// A bag shows while its tag is set.
constexpr int kBagShown = 1;
constexpr int32_t kBagFadeMs = 850;
constexpr int32_t kBagSparkles = 20;
constexpr float kBagSparkleLift = 20.0f;

}  // namespace

Counter::Counter() : m_BagContainer(new KX::GameNode()) {
    AddChild(m_BagContainer.Get());
    BindLuaClass("Counter");
}

Counter::~Counter() = default;

void Counter::Setup(const KX::LuaVar& description) {
    QueueStation::Setup(description);
    // Cleared before the table check, so a description without workPositions leaves no positions
    // and patients keep their own.
    m_WorkPositions.Clear();
    const KX::LuaVar positions = description.IsTable() ? description.Get("workPositions") : KX::LuaVar();
    if (!positions.IsTable()) return;
    for (int i = 1; i <= positions.GetLength(); ++i) {
        KX::Pointf point(0.0f, 0.0f);
        positions.Get(i).ToPoint(point);
        m_WorkPositions.PushBack(point);
    }
}

void Counter::OnLevelInitialized() {
    QueueStation::OnLevelInitialized();
    if (Queue* queue = GetQueue()) SetPlaces(queue->GetPositionCount());
    CollectBags();
}

void Counter::CollectBags() {
    Level* level = GetCurrentLevel();
    const KX::LuaVar script = GetTable();
    if (!level || !script.IsTable()) return;
    // Reads "bag1", "bag2" and so on up to the first key that names no sprite; with bag1, bag2 and
    // bag4 set, bag4 is not reached. The bag found first belongs to row 0.
    for (int i = 1;; ++i) {
        const KX::LuaVar name = script.Get(KX::utf8string("bag") + std::to_string(i).c_str());
        SpriteExt* bag = name.IsString() && !name.ToString().IsEmpty() ? level->GetSpriteExt(name.ToString()) : nullptr;
        if (!bag) return;
        // A sprite already collected is passed over, so collecting again neither adds it twice nor
        // hides a bag that is showing.
        if (std::find(m_Bags.begin(), m_Bags.end(), KX::SmartPtr<SpriteExt>(bag)) != m_Bags.end()) continue;
        m_Bags.PushBack(KX::SmartPtr<SpriteExt>(bag));
        // Present but transparent until a patient pays in its row.
        bag->SetVisible(true);
        bag->SetAlpha(0.0f);
    }
}

bool Counter::DefaultIsInside(float x, float y) { return Object::DefaultIsInside(x, y); }

bool Counter::OnClick() {
    Level* level = GetCurrentLevel();
    CustomerGroup* group = level ? level->GetClickedGroup() : nullptr;
    // The click counts as handled even when no group is picked or its next step lies elsewhere.
    if (group && group->GetCurrentStepName() == kCounterStep) group->AssignToStation(this);
    return true;
}

void Counter::Tick(int elapsedMs) {
    Object::Tick(elapsedMs);
    QueueStation::Tick(elapsedMs);
    Level* level = GetCurrentLevel();
    SetClickable(level && level->GetClickedGroup());
    const Queue* queue = GetQueue();
    // Gives the number of patients as long as each line has one place: 4 lines with 1 place free
    // make 3 patients.
    m_CustomersAtCounter = queue ? queue->GetLineCount() - queue->GetFreePositionCount() : 0;
    if (m_CustomersAtCounter == 0 || !level) return;
    ChallengeManager* challenges = level->GetChallengeManager();
    if (Challenge* challenge = challenges ? challenges->GetCurrentChallenge() : nullptr)
        challenge->OnCustomersAtCounter(m_CustomersAtCounter);
}

int32_t Counter::RowOf(const Customer* customer) {
    const std::shared_ptr<QueuePosition> position = customer ? customer->GetQueuePosition() : nullptr;
    return position ? position->GetLine() : -1;
}

int32_t Counter::GetMaxGroupSize() {
    const Queue* queue = GetQueue();
    // Groups are admitted one patient at a time, however many places are free.
    return queue ? std::min(queue->GetFreePositionCount(), 1) : 0;
}

bool Counter::SendGroupIntoQueue(Queue* queue, CustomerGroup* group) {
    if (!group) return false;
    const bool sent = group->JoinQueue(queue, false);
    group->SetState(CustomerGroupState::WalkingToCounter);
    return sent;
}

void Counter::LeaveOutOfPatience(CustomerGroup* group) {
    // Angry with all that goes with it: the sound, the look, the hearts and the challenge.
    if (group) group->LeaveAngry();
}

void Counter::ShowOrderStanding(CustomerGroup* group) {
    if (!group) return;
    if (Customer* main = group->GetMainCustomer()) main->SetClickable(true);
    group->CreateOrderOverhead(true);
}

void Counter::TakeLineWorkPosition(Customer* customer, const KX::KXVector<KX::Pointf>& workPositions) {
    // RowOf also answers -1 for a null customer, so the range check keeps the pointer from being
    // used when it is null.
    const int32_t line = RowOf(customer);
    if (line >= 0 && line < workPositions.Count()) customer->SetWorkPos(workPositions[line]);
}

bool Counter::AdmitGroup(CustomerGroup* group) { return SendGroupIntoQueue(GetQueue(), group); }

void Counter::OnPatienceExpired(CustomerGroup* group) { LeaveOutOfPatience(group); }

void Counter::StartPaying(Customer* customer) {
    CustomerGroup* group = customer ? customer->GetGroup() : nullptr;
    if (!group) return;
    // The line is that of the group's main patient, who need not be the customer passed in.
    TakeLineWorkPosition(group->GetMainCustomer(), m_WorkPositions);
    group->SetState(CustomerGroupState::Paying);
    m_HasCustomers = true;
}

void Counter::PlayOrderAnimation(CustomerGroup* group, bool) { ShowOrderStanding(group); }

void Counter::ContinueAfterOrder(CustomerGroup* group) {
    if (!group) return;
    // The step name decides the way on: a name means there is more to visit, an empty one means
    // the group pays here.
    const KX::utf8string next = group->GetCurrentStepName();
    if (!next.IsEmpty()) {
        // On through the waiting zone to the next step.
        group->SetHasOrdered(true);
        group->SetPlace(kWaitzone);
        // The handler is resolved while the place is still the waiting zone. Setting the next
        // step's place first would resolve it for that step instead.
        group->ResolveHandler();
        if (Customer* main = group->GetMainCustomer()) main->SetClickable(true);
        group->SetPlace(next);
        group->UpdateOrderCount(true);
        group->SetState(CustomerGroupState::WaitingAtLookout);
        return;
    }
    group->SetState(CustomerGroupState::Paying);
    // A state hook may have sent the group elsewhere.
    if (group->GetState() != CustomerGroupState::Paying) return;
    const int32_t row = RowOf(group->GetMainCustomer());
    // Covers a patient without a queue place, whose row is -1, as well as a row for which no bag
    // was collected.
    if (row < 0 || row >= m_Bags.Count()) return;
    m_Bags[row]->SetTag(kBagShown);
    m_Bags[row]->SetAlpha(1.0f);
}

void Counter::FadeOutBag(KX::GameNode* bag, bool remove) {
    // Cleared at once rather than after the fade, so the bag no longer counts as shown and another
    // leaving patient does not start a second fade on it.
    bag->SetTag(0);
    auto fade = std::make_shared<KX::ModifierAlpha>(1.0f, 0.0f, kBagFadeMs);
    fade->SetClient(bag);
    if (std::shared_ptr<KX::ModifierGroup> root = GetLevelAnimationRoot()) root->AtEnd(fade);
    std::shared_ptr<KX::Modifier> last = fade;
    if (remove) {
        auto gone = std::make_shared<KX::ModifierObsolete>();
        gone->SetClient(bag);
        // The sparkles are tied to the last modifier of the chain, which is the removal when there
        // is one and otherwise the fade.
        last = fade->AtEnd(gone);
    }
    // The height offset depends on the bag: one 60 high gives 20 - 60 = -40.
    Effects::SparkleBurst(bag, KX::Pointf(0.0f, kBagSparkleLift - bag->GetHeight()), last, true, bag->GetWidth(),
                          kBagSparkles);
}

void Counter::OnGroupLeaving(CustomerGroup* group) {
    Customer* main = group ? group->GetMainCustomer() : nullptr;
    const std::shared_ptr<QueuePosition> position = main ? main->GetQueuePosition() : nullptr;
    if (!position || position->GetIndexInLine() != 0) return;
    const int32_t row = position->GetLine();
    if (row >= 0 && row < m_Bags.Count() && m_Bags[row]->GetTag() == kBagShown) {
        // The row's bag stays, only faded: the row's next payer shows it again.
        FadeOutBag(m_Bags[row].Get(), false);
    }
    // The row was read and its bag handled before this, because the patient gives up its queue
    // place here. The empty check below must come after it, or the leaving patient would still be
    // counted.
    main->ResetQueueLink(false);
    ScheduleRearrange();
    const Queue* queue = GetQueue();
    const bool empty = !queue || queue->IsEmpty();
    m_HasCustomers = !empty;
    if (!empty) return;
    MazLevel* level = MazLevel::GetCurrent();
    // Reached only with an empty queue, so the register does not play while other patients are
    // still in line.
    if (Object* cashRegister = level ? level->FindRegister() : nullptr)
        cashRegister->PlayAnimationByName(kRegisterAnimation, -1, Animation::kStay, -1, Animation::kPlayDefault, false,
                                          Animation::kStoryUnset, -1, -1, Animation::FrozenFrames());
}

void Counter::AwardQuickBonus(CustomerGroup* group, bool flag) {
    if (group) group->AwardQuickBonus(flag);
}

void Counter::SetBagsInactive() {
    // Fading marks a bag for removal only: the container keeps its children
    // until the level purges them, so the walk stays valid.
    for (KX::GameNode* child = m_BagContainer->GetFirstChild(); child; child = child->GetNextSibling())
        FadeOutBag(child, true);
}

void Counter::LimitRowCount(int32_t count) {
    Queue* queue = GetQueue();
    if (!queue) return;
    for (int32_t line = 0; line < queue->GetLineCount() - count; ++line) queue->ClearLine(line);
}

void Counter::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    using T = Counter;
    KX::LuaClassBinder<Counter> bind(state, KX::DefineLuaClass<QueueStation>(state, "Counter", "QueueStation"));
    bind.Getter("hasCustomers", [](T* t) { return t->m_HasCustomers; })
        .Method("setBagsInactive", [](T* t) { t->SetBagsInactive(); })
        .Method("limitRowCount", [](T* t, int count) { t->LimitRowCount(count); });
}
