#pragma once
// CleanXTablesInARowChallenge: counts chains of the given number of table
// cleanings, each started within the bonus window of the one before, by the
// hero or the cleaner. One chain runs at a time and ends when its timer
// passes the whole chain's time.

#include "source/game/challenges/Challenge.h"

class CleanXTablesInARowChallenge : public Challenge {
public:
    CleanXTablesInARowChallenge();

    void Setup(const KX::LuaVar& description) override;
    void Update(int dtMs) override;
    void OnWorkTaskStarted(WorkTask* task) override;
    void OnObjectWorkTaskEnded(Task* task) override;

    int GetChainCount() const { return m_ChainCount; }
    int GetChainTimer() const { return m_ChainTimer; }
    bool IsCleaning() const { return m_Cleaning; }

    class CleanXTablesInARowChallengeFactory;
    // "CleanXTablesInARowChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    int m_TablesPerChain = 0;
    int m_ChainCount = 0;
    bool m_Cleaning = false;
    int m_ChainTimer = 0;
    bool m_CleanerStarted = false;
    bool m_HeroStarted = false;
    int m_BonusWindow = 7000;
    int m_CleanDuration = 2000;
};

class CleanXTablesInARowChallenge::CleanXTablesInARowChallengeFactory
    : public KX::SharedFactoryFor<CleanXTablesInARowChallenge> {};
