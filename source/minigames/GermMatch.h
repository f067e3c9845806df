#pragma once
// GermMatch: the germ hunting minigame. A crowd of wobbling germs of several
// kinds and, for the kinds to hunt, counter labels with how many germs of
// that kind are still to find. A germ of a hunted kind vanishes with a right
// mark and counts its label down; any other germ turns red and stays. Every
// hunted germ found wins; the frame's time running out loses.
//
// The counters are listed in kind order: the counter at position k counts
// germ kind k. A description that breaks this for a hunted kind cannot be
// played and ends failed at once.

#include <cstdint>

#include "engine/core/KXVector.h"
#include "source/cm/level/Timer.h"
#include "source/minigames/HostedMinigame.h"

namespace KX {
class Button;
class Label;
}  // namespace KX

class GermMatch : public HostedMinigame {
public:
    static constexpr int kWobbleMs = 300;

    GermMatch();
    ~GermMatch() override;

    // The game for the frame, of a variation of that difficulty; empty when
    // the table has no variation; marked unplayable when its counters do not
    // fit its germs.
    static KX::SmartPtr<GermMatch> Create(MinigameDialog* host, const KX::utf8string& difficulty);

    void Tick(int elapsedMs) override;
    // Only the germ buttons take the player's clicks.
    bool OnMouseLeftDown(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftUp(const KX::MouseMessageData& mouse) override;
    // A germ button was clicked.
    void OnClick(int id) override;

    int GetGermCount() const { return m_Germs.Count(); }
    KX::Button* GetGerm(int id) const;
    int GetGermKind(int id) const;
    int GetCounterCount() const { return m_Counters.Count(); }
    KX::Label* GetCounter(int position) const;
    int GetToFind() const { return m_ToFind; }
    int GetFound() const { return m_Found; }
    int GetWobblePhase() const { return m_WobblePhase; }

    class GermMatchFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void Build();
    void MakeDecoration(KX::LuaVar shape);
    void MakeCounter(KX::LuaVar shape, int entry);
    void MakeGerm(KX::LuaVar shape, int entry);
    // Every hunted germ kind has its counter at the position of its kind.
    void CheckCounters();
    bool IsHunted(int kind) const;
    void WobbleGerms();

    KX::KXVector<KX::SmartPtr<KX::Button>> m_Germs;
    KX::KXVector<int32_t> m_GermKinds;
    KX::KXVector<KX::SmartPtr<KX::Label>> m_Counters;
    KX::KXVector<int32_t> m_CounterKinds;
    int32_t m_ToFind = 0;
    int32_t m_Found = 0;
    Timer m_WobbleTimer{0, 0, true};
    int32_t m_WobblePhase = 0;
};

// Registered under "GermMatch".
class GermMatch::GermMatchFactory : public KX::FactoryFor<GermMatch> {};
