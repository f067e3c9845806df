#pragma once
// Customer: one patient of a customer group. It walks, queues and sits like
// every character and leaves the patient's logic to its group: it forwards
// its arrivals, clicks and work events there, and shows the group's mood as
// an appearance layer. The group link is weak: the group may finish first.

#include <cfloat>
#include <memory>

#include "engine/core/RefCount.h"
#include "engine/math/Point_t.h"
#include "source/game/characters/MazCharacter.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/products/Order.h"

class Customer : public MazCharacter {
public:
    // The order balloon hangs this far above the anchor unless described.
    static constexpr float DefaultOrderOffsetY = 20.0f;
    // An exit point at this x means the customer has none.
    static constexpr float NoExit = FLT_MAX;
    // Layer weights of the mood and selection appearances.
    static constexpr int32_t MoodLayer = 2;
    static constexpr int32_t SelectedLayer = 0x100;

    Customer();
    // Shares the group link.
    Customer(const Customer& other);
    ~Customer() override;

    void Setup(const KX::LuaVar& description) override;

    // --- overrides ---
    KX::Pointf GetFloaterPosition() override;
    void CollectAnimationLayers(const KX::utf8string& name, AnimationLayerList& layers) override;
    bool OnWorkStart(WorkTask* task) override;
    void OnWorkFinish(WorkTask* task) override;
    // Only a group waiting at the lookout may be picked.
    bool OnClick() override;
    // Plays the current animation again so that the highlight layer follows.
    void SetSelected(bool selected) override;
    void LeaveQueuePosition() override;
    void OnArrived(const Target& target) override;
    KX::SmartPtr<MazCharacter> Clone() override;

    // --- group ---
    // Null once the group is gone.
    CustomerGroup* GetGroup() const { return m_Group.Lock().Get(); }
    // Links the object when it is a group; anything else clears the link.
    void SetGroup(KX::LuaObject* object);
    // Sends the group, of which this is the main patient, to the place class
    // name: the counter's queue, the waiting table or a table it may use (the
    // clicked station, or one found). False when refused, changing nothing.
    bool MoveGroupToStation(const KX::utf8string& name, CustomerGroup* group, Object* station);

    // --- accessors ---
    bool IsWalkingToIntermediateLeave() const { return m_WalkingToIntermediateLeave; }
    void SetWalkingToIntermediateLeave(bool walking) { m_WalkingToIntermediateLeave = walking; }
    bool HoldsWaitSpotPassage() const { return m_HoldsWaitSpotPassage; }
    void SetHoldsWaitSpotPassage(bool holds) { m_HoldsWaitSpotPassage = holds; }
    bool IsWalkingToOutsidePoint() const { return m_WalkingToOutsidePoint; }
    void SetWalkingToOutsidePoint(bool walking) { m_WalkingToOutsidePoint = walking; }
    const KX::Pointf& GetExitPoint() const { return m_ExitPoint; }
    bool HasExitPoint() const { return m_ExitPoint.x != NoExit; }
    bool ShowsMoodAppearance() const { return m_ShowMoodAppearance; }
    int32_t GetLovesCorraFactor() const { return m_LovesCorraFactor; }
    Order* GetOrder() const { return m_Order.get(); }
    void SetOrder(const std::shared_ptr<Order>& order) { m_Order = order; }

    // --- Lua ---
    class CustomerFactory;
    // "Customer" with base "MazCharacter", registering "MazCharacter" first when missing.
    static void RegisterLuaClass(KX::LuaState* state);

private:
    bool m_WalkingToIntermediateLeave = false;
    bool m_HoldsWaitSpotPassage = false;
    bool m_WalkingToOutsidePoint = false;
    KX::WeakPtr<CustomerGroup> m_Group;
    KX::Pointf m_ExitPoint{NoExit, NoExit};
    bool m_ShowMoodAppearance = true;
    int32_t m_LovesCorraFactor = 3;
    std::shared_ptr<Order> m_Order;
};

// Registered under "Customer": a patient set up from the description, then laid out.
class Customer::CustomerFactory : public KX::FactoryFor<Customer> {};
