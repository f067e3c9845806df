#pragma once
// BlockedTraySlotsChallenge: some of the hero's tray slots are locked for the
// shift: a product that lands in one is locked too (it cannot be clicked away
// or delivered) until removals ahead of it move it into a free slot. At the
// end the first star passes.

#include <vector>

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class BlockedTraySlotsChallenge : public Challenge {
public:
    BlockedTraySlotsChallenge();

    // Locks the slots of "blockedSlots" (numbers 1..capacity).
    void Setup(const KX::LuaVar& description) override;
    void OnTrayCountChanged(int oldCount, int newCount, int capacity, bool delivered) override;
    bool IsCompleted() override { return FirstStarScoreReached(); }

    bool IsSlotBlocked(int index) const {
        return index >= 0 && index < static_cast<int>(m_BlockedSlots.size()) && m_BlockedSlots[index];
    }

    class BlockedTraySlotsChallengeFactory;
    // "BlockedTraySlotsChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // One flag per slot of the tray as it was at setup, slot 1 first.
    std::vector<bool> m_BlockedSlots;
};

class BlockedTraySlotsChallenge::BlockedTraySlotsChallengeFactory
    : public KX::SharedFactoryFor<BlockedTraySlotsChallenge> {};
