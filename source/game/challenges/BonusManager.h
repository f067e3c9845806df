#pragma once
// BonusManager: the level's clean-bonus chain and the shift's finish flag.
// Dirty tables cleaned one after another, by the hero or the cleaner, build
// a chain; every cleaning that ends with a chain of two or more shows a
// "cleanTip" floater at its table worth the level value "cleanBonus<step>".
// A chain runs while cleanings keep starting inside its window
// ((bonus time + clean duration) x multiplier), which widens with every
// bonus. Objects report their work tasks, the level ticks it. No finish
// delay is ever set, so the level's wait on it passes at once.

#include <cstdint>

#include "engine/core/BaseObject.h"
#include "engine/core/SharedFactory.h"
#include "engine/script/LuaObject.h"

class Task;

class BonusManager : public KX::BaseObject, public KX::LuaObject {
public:
    BonusManager();
    ~BonusManager() override;

    // A work task started at an object, or a character started working there.
    virtual void OnWorkTaskStarted(Task* task);
    // A work task at an object ended, before the challenge hears of it.
    virtual void OnWorkTaskEnded(Task* task);
    // Every level tick of the shift.
    virtual void Update(int dtMs);
    virtual void StartFinishDelay();
    virtual bool IsFinishDelayOver() const { return m_FinishCountdown <= 0; }

    // The chain window in milliseconds.
    int GetChainWindow() const { return (m_BonusTime + m_CleanDuration) * m_Multiplier; }
    int GetChainCount() const { return m_ChainCount; }
    int GetChainTime() const { return m_ChainTime; }
    int GetMultiplier() const { return m_Multiplier; }

    class BonusManagerFactory;
    // "BonusManager" with base "LuaObject".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void ShowBonus(Task* task);

    int m_ChainCount = 0;
    bool m_HeroCleanStarted = false;
    int m_ChainTime = 0;
    bool m_CleanerCleaning = false;
    bool m_HeroCleaning = false;
    int m_BonusTime = 7000;
    int m_Multiplier = 1;
    int m_CleanDuration = 2000;
    bool m_Finishing = false;
    int m_FinishCountdown = 0;
};

class BonusManager::BonusManagerFactory : public KX::SharedFactoryFor<BonusManager> {};
