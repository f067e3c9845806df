#pragma once
// CatchMiceChallenge: takes over the timing of the level's mice and shows
// one at each of its show times, spread over the shift; each mouse the
// player finds counts one. The level owns its mice and the scripts may
// remove one at any time, so the rule holds them weakly.

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "source/game/challenges/Challenge.h"

class CatchMiceChallenge : public Challenge {
public:
    // Draws for a free mouse before the last one shown is taken again.
    static constexpr int kPickDraws = 999;

    CatchMiceChallenge();

    void Setup(const KX::LuaVar& description) override;
    void Update(int dtMs) override;
    bool OnMouseFound(Object* mouse) override;

    // Level times in ms, in the order worked out.
    const KX::KXVector<int>& GetShowTimes() const { return m_ShowTimes; }
    int GetNextShowIndex() const { return m_NextShowIndex; }
    // The mice still in the level.
    int CountMice() const;

    class CatchMiceChallengeFactory;
    // "CatchMiceChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void ComputeShowTimes();
    void TakeOverMice();
    // A mouse that is neither shown nor showing, preferably not the last one
    // shown; null when none is free.
    KX::SmartPtr<Object> PickMouse();

    int m_Appearances = 1;
    int m_Deviation = 0;
    int m_ShowTime = 0;
    int m_NextShowIndex = 0;
    bool m_RemoveFoundMice = false;
    KX::KXVector<int> m_ShowTimes;
    KX::KXVector<KX::WeakPtr<Object>> m_Mice;
    KX::WeakPtr<Object> m_LastShown;
};

class CatchMiceChallenge::CatchMiceChallengeFactory : public KX::SharedFactoryFor<CatchMiceChallenge> {};
