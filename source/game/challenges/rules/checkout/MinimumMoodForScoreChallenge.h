#pragma once
// MinimumMoodForScoreChallenge: payments of groups whose mood is below the
// goal less one earn nothing and show the rule's "fail" text. Wins on the
// third star; at the end the first star passes.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class MinimumMoodForScoreChallenge : public Challenge {
public:
    MinimumMoodForScoreChallenge();

    void OnCheckout(int paymentCount) override;
    std::shared_ptr<KX::Modifier> GetScoreFloater(FloaterSequence* sequence, BonusFloater* score,
                                                  const std::shared_ptr<KX::Modifier>& root,
                                                  const std::shared_ptr<KX::Modifier>& chain) override;
    bool OnStarReached(int stars) override { return IsThirdStar(stars); }
    bool IsCompleted() override { return FirstStarScoreReached(); }
    bool ShowsProgress() const override { return false; }

    class MinimumMoodForScoreChallengeFactory;
    // "MinimumMoodForScoreChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);
};

class MinimumMoodForScoreChallenge::MinimumMoodForScoreChallengeFactory
    : public KX::SharedFactoryFor<MinimumMoodForScoreChallenge> {};
