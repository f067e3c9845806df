/*
 * Connects one walking patient to the group that decides for it. Setup places the overhead and
 * exit point, and afterwards work events, arrivals and lookout clicks are passed to the group
 * through a weak link that is locked for each call. The drawing side reads back from the group:
 * its mood becomes an animation layer, so a change of mood or selection shows once the animation
 * is played again. With the group gone, the patient falls back to the plain object's behaviour or
 * ignores the event.
 */
#include "source/game/patients/Customer.h"

#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/CharacterStates.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/Station.h"

Customer::Customer() {
    BindLuaClass("Customer");
    SetState(CharacterState::Idle);
}

// The copy starts idle whatever the original was doing, and points at the same Order object rather
// than at one of its own. It knows the group, but nothing here adds it to the group's member list;
// that takes AddCustomer.
Customer::Customer(const Customer& other)
    : MazCharacter(other),
      m_WalkingToIntermediateLeave(other.m_WalkingToIntermediateLeave),
      m_HoldsWaitSpotPassage(other.m_HoldsWaitSpotPassage),
      m_WalkingToOutsidePoint(other.m_WalkingToOutsidePoint),
      m_Group(other.m_Group),
      m_ExitPoint(other.m_ExitPoint),
      m_ShowMoodAppearance(other.m_ShowMoodAppearance),
      m_LovesCorraFactor(other.m_LovesCorraFactor),
      m_Order(other.m_Order) {
    BindLuaClass("Customer");
    SetState(CharacterState::Idle);
}

Customer::~Customer() = default;

KX::SmartPtr<MazCharacter> Customer::Clone() { return KX::SmartPtr<MazCharacter>(new Customer(*this)); }

void Customer::Setup(const KX::LuaVar& description) {
    Character::Setup(description);
    // The look is always the one the group's state asks for.
    GetDefaultAnimation().animation = KX::utf8string();
    PlayAnimation(Animation(GetCurrentAnimation()));

    const KX::LuaVar exit = description.Get("exit");
    // Without an exit table the point keeps its NoExit value, which HasExitPoint tests.
    if (exit.IsTable()) exit.ToPoint(m_ExitPoint);

    const KX::LuaVar offset = description.Get("orderOffsetY");
    const float orderOffsetY = offset.IsNumber() ? static_cast<float>(offset.ToNumber()) : DefaultOrderOffsetY;
    // The offset counts down from the sprite's top. With the default 20, an anchor y of 120, a
    // height of 120 and a floor of 0, the overhead sits at y -100 and its floor value is 100.
    SetOverheadPositionY(orderOffsetY - GetAnchor().y);
    m_OverheadFloor = GetHeight() + GetFloor() - orderOffsetY;
    m_OverheadFloorLift = m_OverheadFloor;
    UpdateOverheadPosition();
}

// The cast gives null for null and for objects of another class, which is what clears the link.
void Customer::SetGroup(KX::LuaObject* object) { m_Group = dynamic_cast<CustomerGroup*>(object); }

KX::Pointf Customer::GetFloaterPosition() {
    if (Station* station = GetStation()) return station->GetFloaterPosition();
    return SpriteExt::GetFloaterPosition();
}

void Customer::CollectAnimationLayers(const KX::utf8string& name, AnimationLayerList& layers) {
    Character::CollectAnimationLayers(name, layers);
    const KX::SmartPtr<CustomerGroup> group = m_Group.Lock();
    if (m_ShowMoodAppearance && group) {
        const KX::LuaState* state = KX::LuaState::GetMain();
        KX::LuaVar appearances = state ? KX::LuaState::GetMain()->GetGlobals().Get("moodAppearances") : KX::LuaVar();
        KX::utf8string mood;
        // Lua lists start at 1 while moods count from 0, so mood 0 reads entry 1. If
        // moodAppearances is no table, the layer is still added, with an empty name.
        if (appearances.IsTable()) appearances.Get(group->GetMood() + 1).TryToString(mood);
        layers.layers.PushBack({mood, MoodLayer});
    }
    if (IsSelected()) layers.layers.PushBack({KX::utf8string("selected"), SelectedLayer});
}

bool Customer::OnWorkStart(WorkTask* task) {
    // The group's answer replaces the plain object's here, whereas OnWorkFinish informs both, the
    // group first.
    if (const KX::SmartPtr<CustomerGroup> group = m_Group.Lock()) return group->OnWorkStart(task);
    return Object::OnWorkStart(task);
}

void Customer::OnWorkFinish(WorkTask* task) {
    if (const KX::SmartPtr<CustomerGroup> group = m_Group.Lock()) group->OnWorkFinish(task);
    Object::OnWorkFinish(task);
}

bool Customer::OnClick() {
    const KX::SmartPtr<CustomerGroup> group = m_Group.Lock();
    if (!group || group->GetState() != CustomerGroupState::WaitingAtLookout) return false;
    // The next station the player clicks receives the picked group.
    if (Level* level = GetCurrentLevel()) level->SetClickedGroup(group.Get());
    // The click counts as handled even when there is no level to note the picked group.
    return true;
}

void Customer::SetSelected(bool selected) {
    if (selected == IsSelected()) return;
    // The flag has to change before the replay, because CollectAnimationLayers asks IsSelected to
    // decide on the highlight layer.
    Object::SetSelected(selected);
    const Animation& current = GetCurrentAnimation();
    PlayAnimationByName(current.animation, current.cycles, Animation::kStay, -1, Animation::kPlayDefault, false,
                        Animation::kStoryUnset, -1, -1, Animation::FrozenFrames());
}

void Customer::LeaveQueuePosition() {
    Character::LeaveQueuePosition();
    const KX::SmartPtr<CustomerGroup> group = m_Group.Lock();
    if (!group) return;
    const KX::utf8string& state = group->GetState();
    // Just the two walking states move on to the queue; a group in another state, such as one that
    // is leaving, keeps it.
    if (state == CustomerGroupState::WalkingToCounterFromTable || state == CustomerGroupState::WalkingToCounter)
        group->SetState(CustomerGroupState::InQueueAtCounter);
}

void Customer::OnArrived(const Target& target) {
    if (const KX::SmartPtr<CustomerGroup> group = m_Group.Lock()) group->OnCustomerArrived(this, target);
}

void Customer::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaClassBinder<Customer> bind(state, KX::DefineLuaClass<MazCharacter>(state, "Customer", "MazCharacter"));
    // The group reads as nil in Lua once it is gone. Setting showCustomerMoodAppearance merely
    // stores the flag, so the look follows when the layers are next collected.
    bind.Getter("group",
                [state](Customer* c) {
                    CustomerGroup* group = c->GetGroup();
                    return group ? group->GetTable() : KX::LuaVar(state);
                })
        .Member("lovesCorraFactor", &Customer::m_LovesCorraFactor)
        .Setter("showCustomerMoodAppearance",
                [](Customer* c, const KX::LuaVar& value) { c->m_ShowMoodAppearance = value.ToBoolean(); });
}
