#pragma once
// GestureCustomerGroup: a group treated at a special station, whose treatment
// the level scripts drive step by step. Its mood keeps falling while it is
// treated (Eating) and stands still while the gesture hides and while it
// waits at the lookout; its treatment runs until the scripts end it; walking
// off to pay or leaving lets the hero waiting at the station go; and its
// hearts stand at a scripted spot or over the station, fading out while the
// gesture hides.

#include <cstdint>

#include "engine/core/utf8string.h"
#include "source/game/patients/CustomerGroup.h"

class GestureCustomerGroup : public CustomerGroup {
public:
    GestureCustomerGroup();
    ~GestureCustomerGroup() override;

    // --- replaced operations ---
    // The ordinary gates (paused, disabled, a story, the shift finishing),
    // then the states that rest: unlike the ordinary group it drops while
    // Eating and rests in HidingGesture, Lookout and WaitingAtLookout.
    bool IsMoodDropping() override;
    // Eating and HidingGesture are the gesture's own; paying or leaving first
    // lets the station's waiting hero go.
    void EnterState(const KX::utf8string& state) override;
    // In Eating and HidingGesture at a table, the gesture's own placing and
    // fading; the ordinary hearts otherwise.
    void CreateMoodHearts(int32_t elapsedMs) override;

    // --- script operations ---
    void CompleteStep() { ++m_CompletedSteps; }
    void SetNumberOfSteps(int32_t steps) { m_StepCount = steps; }
    // The hearts show the present mood and the mood clock starts over.
    void ResetMoodStep();
    // "STATION_GESTURE_TIP", once per profile, pointing at the script's tipTarget.
    void DoGestureTip();

    int32_t GetCompletedSteps() const { return m_CompletedSteps; }
    int32_t GetStepCount() const { return m_StepCount; }

    // --- Lua ---
    class GestureCustomerGroupFactory;
    // "GestureCustomerGroup" with base "CustomerGroup" and the group's
    // methods, plus completeStep, setNumberOfSteps, resetMoodStep, doGestureTip.
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void EnterEating();
    // Step by step the hearts lose their alpha; hearts at 0 stay there.
    void FadeHearts(int32_t elapsedMs);
    // Over the target (the station's overhead, else the station).
    void PlaceHeartsOn(KX::GameNode* target);

    int32_t m_CompletedSteps = 0;
    int32_t m_StepCount = 1;
};

// Registered under "GestureCustomerGroup": a group set up from its description.
class GestureCustomerGroup::GestureCustomerGroupFactory : public KX::FactoryFor<GestureCustomerGroup> {};

// A special group's tip, offered once per profile: a hint dialog pointing at
// the target (none when null), closed by a click anywhere, input kept from
// the level.
void OfferStationTip(const KX::utf8string& tipId, KX::GameNode* target);
