#pragma once
// BedCustomerGroup: the group of a patient treated lying in a bed. While it
// waits and while it leaves, the bed shows its own lying figure in place of
// the walking patients; the bed is cleaned before the patient orders (when
// it was dirty on arrival) and before it pays; a further step follows only
// while the patient is in a good enough mood; the hearts hang over the bed's
// overhead; and a tip about beds is offered once the treatment is over.

#include <cstdint>

#include "engine/core/RefCount.h"
#include "source/game/patients/CustomerGroup.h"

class BedCustomerGroup : public CustomerGroup {
public:
    BedCustomerGroup();
    ~BedCustomerGroup() override;

    // --- replaced operations ---
    // Never once the patient has been cleaned while waiting to pay.
    bool IsMoodDropping() override;
    // A further step only at mood 2 or more, or after a first "#menu" step;
    // else the patient waits for the cleaning to pay, and the bed tip.
    void OnStepDone() override;
    // Hides or shows the patients, takes the order pose while waiting for
    // the cleaning, and leaves a dirty bed without letting it go.
    void EnterState(const KX::utf8string& state) override;
    // Over the bed's overhead; nothing changes once the patient is cleaned.
    void CreateMoodHearts(int32_t elapsedMs) override;
    // A group whose own bed is dirty may move to a bed in any state.
    bool FitsTable(Table* table) override;

    // --- added operations ---
    // Lets the bed go without touching its reservation; a dirty bed becomes free.
    virtual void ReleaseBed();
    // The seated pose while the bed is cleaned; only while waiting for it.
    virtual void DoCleaningAppearance();
    // The walking patients hidden and the bed's lying figure shown, or the reverse.
    virtual void SetLyingInBed(bool lying);
    // The bed tip, once per profile, pointing at the bed.
    void ShowBedTip();

    bool IsCleaned() const { return m_Cleaned; }
    // The overhead the hearts last hung on; null when none or gone.
    KX::GameNode* GetHeartsAnchor() const { return m_HeartsAnchor.Lock().Get(); }

    // --- Lua ---
    class BedCustomerGroupFactory;
    // "BedCustomerGroup" with base "CustomerGroup" and the group's methods,
    // plus doCleaningAppearance.
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // The order pose for both waits for the cleaning.
    void PlayOrderPose();

    // Weak: the overhead belongs to the bed or the patient and may go first.
    KX::WeakPtr<KX::GameNode> m_HeartsAnchor;
    bool m_Cleaned = false;
};

// Registered under "BedCustomerGroup": a group set up from its description.
class BedCustomerGroup::BedCustomerGroupFactory : public KX::FactoryFor<BedCustomerGroup> {};
