#pragma once
// SoreSpot: the magnifying-glass minigame. The player holds the button and
// drags a glass over a picture of the patient; hidden sore spots show while
// they lie under the glass's lens, and a spot that stays under it for the
// scan duration is found. Finding every spot wins; the frame's time running
// out loses. Releasing the button leaves the glass where it is, so spots
// under it keep scanning.

#include <cstdint>

#include "engine/core/KXVector.h"
#include "engine/math/Point_t.h"
#include "engine/math/Rectangle_t.h"
#include "source/cm/level/Timer.h"
#include "source/minigames/HostedMinigame.h"

namespace KX {
class Button;
}

class SoreSpot : public HostedMinigame {
public:
    // The lens square's side per unit of "MagnifyingGlassScale".
    static constexpr float kLensSide = 150.0f;
    // The glass sits this far up and left of the pointer.
    static constexpr float kGlassOffset = 50.0f;
    // A spot's timer while it is not being scanned.
    static constexpr int kIdleTimerMs = 100000;
    static constexpr int kFoundMarkMs = 800;

    SoreSpot();
    ~SoreSpot() override;

    // The game for the frame, of a variation of that difficulty; marked
    // unplayable (ended failed by the frame) when a node is not of the class
    // it must be or there is no background picture; empty without any
    // variation.
    static KX::SmartPtr<SoreSpot> Create(MinigameDialog* host, const KX::utf8string& difficulty);

    void Tick(int elapsedMs) override;
    bool OnMouseLeftDown(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftUp(const KX::MouseMessageData& mouse) override;
    bool OnMouseMove(const KX::MouseMessageData& mouse) override;

    int GetSpotCount() const { return m_SpotCount; }
    int GetSpotsFound() const { return m_SpotsFound; }
    KX::Button* GetSpot(int id) const;
    bool IsFound(int id) const;
    const Timer* GetScanTimer(int id) const;
    KX::Sprite* GetMagnifyingGlass() const { return m_MagnifyingGlass.Get(); }
    const KX::Rectf& GetLensRect() const { return m_LensRect; }
    const KX::Rectf& GetBackgroundRect() const { return m_BackgroundRect; }
    float GetScanDuration() const { return m_ScanDuration; }
    bool IsPressed() const { return m_Pressed != 0; }

    class SoreSpotFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void Build();
    void BuildShapes();
    // The glass follows the pointer inside the background; spots under its
    // lens show and scan, the others hide and start over.
    void MoveGlass(const KX::Pointf& pointer);
    void ScanSpots(int elapsedMs);
    void Find(int id);

    KX::LuaVar m_Table;
    KX::KXVector<KX::SmartPtr<KX::Button>> m_Spots;
    KX::KXVector<Timer> m_ScanTimers;
    KX::KXVector<uint8_t> m_Found;
    int32_t m_SpotCount = 0;
    int32_t m_SpotsFound = 0;
    KX::SmartPtr<KX::Sprite> m_MagnifyingGlass;
    KX::Rectf m_LensRect;
    float m_MagnifyingGlassScale = 1.0f;
    int32_t m_OffsetMag = 65;
    float m_ScanDuration = 1000.0f;
    KX::Rectf m_BackgroundRect;
    bool m_HasBackground = false;
    uint8_t m_Pressed = 0;
};

// Registered under "SoreSpot".
class SoreSpot::SoreSpotFactory : public KX::FactoryFor<SoreSpot> {};
