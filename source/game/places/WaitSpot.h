#pragma once
// WaitSpot: the shift's waiting zone, a queue station named "waitzone" where
// groups wait between treatments until the player sends them on. It lines
// them up, seats them on its own chairs ("<name>_chair1..n"), shows the menu
// balloon of a group that orders while waiting and frees lines and chairs
// when a group moves on. With the queue full, one refused group waits at
// the intermediate point and every further one outside. While the spot is
// closed, the level's spawn triggers bring nobody.

#include <cstdint>

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/math/Point_t.h"
#include "source/cm/objects/QueueStation.h"
#include "source/game/places/CustomerGroupHandler.h"

class Chair;

class WaitSpot : public QueueStation, public CustomerGroupHandler {
public:
    // The waiting zone's own table, where groups wait without losing hearts,
    // and its first chair, which the spot never seats anyone on.
    inline static const KX::utf8string kTableName{"table_wait-1"};
    inline static const KX::utf8string kFirstChairName{"table_wait-1_chair1"};

    WaitSpot();
    ~WaitSpot() override;

    // Does nothing: the queue station's delayed rearranging never runs here.
    void Tick(int elapsedMs) override;
    // Collects the spot's chairs, numbered from 1 without gaps.
    void OnLevelInitialized() override;

    // --- handler slots ---
    // The first mood drop time from the main customer, then the queue.
    void OnGroupAdded(CustomerGroup* group) override;
    // A free line as for a table queue; refused groups wait aside or outside
    // and try again.
    bool Enqueue(CustomerGroup* group) override;
    int32_t GetMaxGroupSize() override;
    // Patience lasts until the mood would reach 0; the group sits down here
    // unless it came back from a step.
    void StartLookout(CustomerGroup* group) override;
    void OnPatienceExpired(CustomerGroup* group) override;
    void OnGroupArrived(CustomerGroup* group) override;
    // Only a group at the waiting table sits down.
    void SeatGroup(CustomerGroup* group) override;
    // The menu balloon while the group picks from the menu, else its order balloon.
    void PlayOrderAnimation(CustomerGroup* group, bool keepMoodTime) override;
    void OnGroupLeaving(CustomerGroup* group) override;
    void AwardQuickBonus(CustomerGroup* group, bool flag) override;

    // --- the wait spot's own operations, in their order ---
    virtual bool IsGroupBeingServed(CustomerGroup* group);
    // Each live member takes the first free chair while one is left.
    virtual void SeatOnWaitChairs(CustomerGroup* group);

    // Null when every chair is in use.
    Chair* FirstFreeChair();
    // The wait chair the customer holds; null for none.
    Chair* GetWaitChair(const Customer* customer) const;

    const KX::KXVector<KX::SmartPtr<Chair>>& GetChairs() const { return m_Chairs; }
    const KX::Pointf& GetIntermediateLeave() const { return m_IntermediateLeave; }
    void SetIntermediateLeave(const KX::Pointf& point) { m_IntermediateLeave = point; }
    const KX::Pointf& GetOutsidePoint() const { return m_OutsidePoint; }
    void SetOutsidePoint(const KX::Pointf& point) { m_OutsidePoint = point; }
    bool IsIntermediatePointFree() const { return m_IntermediatePointFree; }
    const KX::utf8string& GetPlaceClass() const { return m_PlaceClass; }
    void SetPlaceClass(const KX::utf8string& placeClass) { m_PlaceClass = placeClass; }
    bool HasInfiniteLookoutPatience() const { return m_InfiniteLookoutPatience; }
    void SetInfiniteLookoutPatience(bool infinite) { m_InfiniteLookoutPatience = infinite; }

    bool IsOpen() const override { return m_Open; }
    void SetOpen(bool open) { m_Open = open; }

    // --- Lua ---
    class WaitSpotFactory;
    // "WaitSpot" with base "QueueStation".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void ReleaseWaitChair(const Customer* customer);

    KX::Pointf m_IntermediateLeave{0.0f, 0.0f};
    KX::Pointf m_OutsidePoint{0.0f, 0.0f};
    bool m_IntermediatePointFree = true;
    KX::utf8string m_PlaceClass;
    bool m_InfiniteLookoutPatience = false;
    KX::KXVector<KX::SmartPtr<Chair>> m_Chairs;
    // Who holds each chair of m_Chairs, by the same index.
    KX::KXVector<KX::WeakPtr<Customer>> m_ChairHolders;
    bool m_Open = true;
};

// Registered under "WaitSpot": a wait spot set up from the description, then laid out.
class WaitSpot::WaitSpotFactory : public KX::FactoryFor<WaitSpot> {};
