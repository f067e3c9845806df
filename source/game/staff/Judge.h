#pragma once
// Judge: the ZQ's partner. A click on the judge answers the ZQ's judge
// order: sustained, the ZQ makes a new order after a pause; overruled,
// nothing more happens. Either way the judge waits for the next order
// before it can be clicked again.

#include "engine/core/KXVector.h"
#include "source/game/characters/MazCharacter.h"

class Judge : public MazCharacter {
public:
    Judge();
    ~Judge() override = default;

    // --- overrides ---
    // Plays the leave animation once the shift runs, when asked to leave.
    void Tick(int elapsedMs) override;
    // Always handled.
    bool OnClick() override;

    bool IsLeavePending() const { return m_LeavePending; }
    void SetLeavePending(bool pending) { m_LeavePending = pending; }
    // The answer the next click gives.
    bool IsSustain() const { return m_Sustain; }
    void SetSustain(bool sustain) { m_Sustain = sustain; }

    class JudgeFactory;
    // "Judge" with base "MazCharacter", registering "MazCharacter" first when missing.
    static void RegisterLuaClass(KX::LuaState* state);

private:
    bool m_LeavePending = false;
    bool m_Sustain = false;
};

// Registered under "Judge": a character set up from the description, then laid out.
class Judge::JudgeFactory : public KX::FactoryFor<Judge> {};

// Every judge under the current level's game layer; empty without a level.
KX::KXVector<Judge*> FindJudges();

// Starts the scripted animation of that name on the current level's task system.
void StartScriptedAnimation(const char* name);
