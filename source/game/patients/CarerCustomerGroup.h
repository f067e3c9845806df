#pragma once
// CarerCustomerGroup: a carer who brings a baby. While the group waits at the
// lookout, a level sprite (the carer sprite) stands in for the hidden walking
// carer. Seated, the carer takes one of the table's two cradle chairs, at
// random; after thinking it walks to the action position of the product it
// orders and is served there. A carer that leaves unserved first calms the
// baby and walks back to the cradle. The chosen cradle's baby id is appended
// to the carer's pose names.

#include <cstdint>

#include "engine/math/Point_t.h"
#include "source/cm/level/Timer.h"
#include "source/game/patients/CustomerGroup.h"

class CarerCustomerGroup : public CustomerGroup {
public:
    // Both the carer's arrivals count within this distance on each axis.
    static constexpr float kArrivalTolerance = 10.0f;
    static constexpr int32_t kDefaultCalmDurationMs = 500;

    CarerCustomerGroup();
    ~CarerCustomerGroup() override;

    // The base's description, then the "entrance" point the carer leaves by.
    void Setup(const KX::LuaVar& description) override;

    // --- replaced operations ---
    // Not while the carer walks, thinks, calms the baby or leaves.
    bool IsMoodDropping() override;
    // The carer's part of the state, then the base's, then the ordering pose.
    void EnterState(const KX::utf8string& state) override;
    // At the group's own spot over the table while it is treated.
    void CreateMoodHearts(int32_t elapsedMs) override;
    // A served carer leaves only by Leave or the scripts.
    void LeaveServed() override;
    // Unserved at a table: the baby is calmed first.
    void Leave(bool served) override;
    // The carer alone, onto cradle chair actionIndex.
    void SitDown() override;
    // Draws the cradle and walks the carer to it.
    void QueueCustomerTasks() override;
    void DoThinkingAppearance() override;
    // The carer walks to the entrance.
    void LeaveRoom() override;
    void ShowMenu(int elapsedMs) override;
    void OnCustomerArrived(Customer* customer, const Target& target) override;
    // Clicks and work always go to the object asked for.
    KX::GameNode* GetClickTarget(KX::GameNode* fallback) override;

    // --- added operations ---
    // Shows or hides the carer sprite, when the level has it.
    virtual void SetCarerVisible(bool visible);

    // "_" and the chosen cradle's entry of the table's babyId; empty without one.
    KX::utf8string GetBabyId() const;
    // With the carer sprite shown: gives up the assigned table and asks the
    // handler for one to walk to.
    void CheckCarerCharacter();
    // Each true when a walk was started or nothing could be done, false when
    // the carer already stands at the goal.
    bool WalkToActionPosition();
    bool WalkToCradle();
    void SetBabyObjectVisible(bool visible);
    // Places the table's overhead over that level point, at the carer's head height.
    void MoveTableOverheadTo(float x, float y);

    int32_t GetActionIndex() const { return m_ActionIndex; }
    void SetActionIndex(int32_t index) { m_ActionIndex = index; }
    const KX::Pointf& GetEntrance() const { return m_Entrance; }
    const KX::utf8string& GetCarerCharacter() const { return m_CarerCharacter; }
    const KX::Pointf& GetSavedOverheadPosition() const { return m_SavedOverheadPosition; }
    Timer& GetCalmTimer() { return m_CalmTimer; }

    // --- Lua ---
    class CarerCustomerGroupFactory;
    // "CarerCustomerGroup" with base "CustomerGroup" and the group's methods,
    // plus getBabyId and resetMoodStep.
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // The carer sprite's name, taken from the table while still unknown.
    const KX::utf8string& CarerCharacterName();
    // One of the table's poses, the baby id appended, at the carer's reading frame time.
    void PlayCarerPose(const char* key);
    void EnterCalmBaby();

    Timer m_CalmTimer{0, 0, true};
    int32_t m_ActionIndex = 0;
    KX::Pointf m_Entrance{0.0f, 0.0f};
    KX::utf8string m_CarerCharacter;
    KX::Pointf m_SavedOverheadPosition{-5000.0f, -5000.0f};
};

// Registered under "CarerCustomerGroup": a group set up from its description.
class CarerCustomerGroup::CarerCustomerGroupFactory : public KX::FactoryFor<CarerCustomerGroup> {};
