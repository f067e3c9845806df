#pragma once
// Bandaid: the bandaging minigame. The patient's knee shows scratches and a
// few loose bandaids; the player picks one up (it follows the pointer over a
// drop shadow) and lets it go over the scratch of the same shape and
// orientation, where it sticks when it is let go close enough; any other
// drop sends it back. Every bandaid stuck wins; the frame's time running
// out loses. The variation picked for the difficulty decides the shapes.

#include <cstdint>

#include "engine/core/KXVector.h"
#include "engine/math/Point_t.h"
#include "source/minigames/HostedMinigame.h"

namespace KX {
class Button;
}

class Bandaid : public HostedMinigame {
public:
    Bandaid();
    ~Bandaid() override;

    // The game for the frame, of a variation of that difficulty; empty when
    // the description cannot make one.
    static KX::SmartPtr<Bandaid> Create(MinigameDialog* host, const KX::utf8string& difficulty);

    void Tick(int elapsedMs) override;
    bool OnMouseLeftDown(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftUp(const KX::MouseMessageData& mouse) override;
    // A bandaid button: picks that bandaid up.
    void OnClick(int id) override;

    int GetHeld() const { return m_Held; }
    int GetPlacedCount() const { return m_PlacedCount; }
    int GetBandaidCount() const { return m_BandaidCount; }
    KX::Button* GetBandaid(int id) const;
    KX::Sprite* GetScratch(int index) const;
    KX::Sprite* GetStuck(int id) const;
    KX::Sprite* GetShadow() const { return m_Shadow.Get(); }

    class BandaidFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // The nodes of the chosen variation; false when the description is
    // unusable (no shadow, fewer scratches than bandaids).
    bool Build();

    KX::LuaVar m_Table;
    KX::KXVector<KX::SmartPtr<KX::Button>> m_Bandaids;
    KX::KXVector<KX::Pointf> m_HomePositions;
    KX::KXVector<uint8_t> m_Placed;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_Stuck;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_Scratches;
    int32_t m_BandaidCount = 0;
    int32_t m_PlacedCount = 0;
    int32_t m_Held = -1;
    KX::SmartPtr<KX::Sprite> m_Background;
    KX::SmartPtr<KX::Sprite> m_Knee;
    KX::SmartPtr<KX::Sprite> m_Shadow;
};

// Registered under "Bandaid".
class Bandaid::BandaidFactory : public KX::FactoryFor<Bandaid> {};
