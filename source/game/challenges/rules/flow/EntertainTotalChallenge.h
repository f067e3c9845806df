#pragma once
// EntertainTotalChallenge: the entertainer cheers up groups the goal's
// number of times, of whatever customer types; a group cheered twice counts
// twice.

#include <unordered_map>

#include "source/game/challenges/Challenge.h"

class EntertainTotalChallenge : public Challenge {
public:
    EntertainTotalChallenge();

    void OnGroupEntertained(CustomerGroup* group, bool belowTopMood) override;
    void RecalculateProgress() override;

    // Entertainments per customer type.
    const std::unordered_map<KX::utf8string, int>& GetCounts() const { return m_Counts; }

    class EntertainTotalChallengeFactory;
    // "EntertainTotalChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    std::unordered_map<KX::utf8string, int> m_Counts;
};

class EntertainTotalChallenge::EntertainTotalChallengeFactory : public KX::SharedFactoryFor<EntertainTotalChallenge> {};
