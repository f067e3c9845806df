#pragma once
// Lung: the listening minigame. The chest shows circles to listen at, one
// click each; a circle over a finding uncovers its hidden spot, ticks the
// next box under the header and shows a right mark, any other circle a wrong
// one. Every finding found wins; the frame's time running out loses. The
// variation picked for the difficulty decides the circles and the findings.

#include <cstdint>

#include "engine/core/KXVector.h"
#include "source/minigames/HostedMinigame.h"

namespace KX {
class Button;
}

class Lung : public HostedMinigame {
public:
    // The reveal id of a circle over no finding.
    static constexpr int kWrongCircle = -1;

    Lung();
    ~Lung() override;

    // The game for the frame, of a variation of that difficulty; empty when
    // the description has no variation. A description that cannot be played
    // still makes a game, marked for the frame to end as failed.
    static KX::SmartPtr<Lung> Create(MinigameDialog* host, const KX::utf8string& difficulty);

    // The circles and the frame do all the work: the base's tick and touch
    // hooks must not run for this game.
    void Tick(int elapsedMs) override;
    bool OnMouseLeftDown(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftUp(const KX::MouseMessageData& mouse) override;
    // A circle, by its id.
    void OnClick(int id) override;

    int GetCircleCount() const { return m_Circles.Count(); }
    KX::Button* GetCircle(int id) const;
    int GetRevealId(int id) const;
    KX::Sprite* GetSpot(int index) const;
    int GetTasks() const { return m_Tasks; }
    int GetFound() const { return m_Found; }

    class LungFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void Build();

    KX::LuaVar m_Table;
    KX::KXVector<KX::SmartPtr<KX::Button>> m_Circles;
    KX::KXVector<int32_t> m_RevealIds;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_Spots;
    int32_t m_Tasks = 0;
    int32_t m_Found = 0;
};

// Registered under "Lung".
class Lung::LungFactory : public KX::FactoryFor<Lung> {};
