#pragma once
// StationaryCharacter: a staff helper of the shift (the cleaner, the
// entertainer) with a spot of its own on the floor. It is sent to work like
// the hero, and some time after its last work ends it asks the scripts, once,
// to walk it back to its spot (the hook backToWaitPosition); the walk itself
// is the scripts' business. Its role, the helper type, picks its appearance
// and, for the entertainer, the tables it may work at. Made the level's hero,
// it carries the tray layer as the hero does.

#include <cstdint>

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/math/Point_t.h"
#include "source/cm/level/Timer.h"
#include "source/game/characters/MazCharacter.h"
#include "source/game/products/CarriedTray.h"

class StationaryCharacter : public MazCharacter {
public:
    static constexpr int32_t TrayLayer = CarriedTray::LayerWeight;
    static constexpr int32_t DefaultBackToSpotDuration = 4000;

    StationaryCharacter();
    // Keeps the spot, the return timer and the tray flag; the copy has no
    // role, no disallowed places and is active.
    StationaryCharacter(const StationaryCharacter& other);
    // Clears the Lua global named after its role ("entertainer", "cleaner").
    ~StationaryCharacter() override;

    // --- overrides ---
    // Counts the time since the last work while the shift runs, and sends
    // the helper back once when the count reaches the duration.
    void Tick(int elapsedMs) override;
    void CollectAnimationLayers(const KX::utf8string& name, AnimationLayerList& layers) override;
    // The entertainer also highlights the tables it can entertain at.
    void SetSelected(bool selected) override;
    KX::SmartPtr<MazCharacter> Clone() override;
    // The character's setup, then waitPosition and backToSpotDuration.
    void Setup(const KX::LuaVar& description) override;
    // A new walk replaces the running one at once while the helper is active.
    bool AcceptTask(Task* task) override;

    // --- the helper's own operations, in their order ---
    virtual KX::Pointf GetWaitPosition();
    // Stops the return timer and calls the script hook backToWaitPosition.
    virtual void BackToWaitPosition();

    // An empty list allows every place.
    bool IsWorkAllowedAtPlace(const KX::utf8string& place) const;
    // Shows the hint "EntertainerTutorial" once per player.
    void DoEntertainerTutorialTip();
    // Running again from 0.
    void ResetStationaryTimer();

    // --- accessors ---
    // Off once it leaves its post for the end of the shift.
    bool IsStationaryActive() const { return m_StationaryActive; }
    void SetStationaryActive(bool active) { m_StationaryActive = active; }
    void SetWaitPosition(const KX::Pointf& position) { m_WaitPosition = position; }
    const KX::utf8string& GetHelperType() const { return m_HelperType; }
    // Shows the role's appearance "helper" first, replaying the animation.
    void SetHelperType(const KX::utf8string& type);
    // Appends; the list is never cleared.
    void DisallowWorkAtPlace(const KX::utf8string& place) { m_DisallowedPlaces.PushBack(place); }
    const KX::KXVector<KX::utf8string>& GetDisallowedPlaces() const { return m_DisallowedPlaces; }
    const Timer& GetReturnTimer() const { return m_ReturnTimer; }
    bool IsTrayShown() const { return m_TrayShown; }

    class StationaryCharacterFactory;
    // "StationaryCharacter" with base "MazCharacter", registering "MazCharacter" first when missing.
    static void RegisterLuaClass(KX::LuaState* state);

private:
    bool IsLevelHero();
    // Whether the return timer may run this frame.
    bool IsReturnClockRunning();
    // Highlights the tables where a seated group can be entertained.
    void HighlightEntertainableTables(bool selected);

    KX::Pointf m_WaitPosition{0.0f, 0.0f};
    Timer m_ReturnTimer{DefaultBackToSpotDuration, 0, true};
    bool m_StationaryActive = true;
    KX::utf8string m_HelperType;
    KX::KXVector<KX::utf8string> m_DisallowedPlaces;
    bool m_TrayShown = false;
};

// Registered under "StationaryCharacter": a helper set up from the description, then laid out.
class StationaryCharacter::StationaryCharacterFactory : public KX::FactoryFor<StationaryCharacter> {};
