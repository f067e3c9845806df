#pragma once
// ComboOnlyScoresChallenge: only checkouts of enough payments score. The bar
// shows the patients waiting to pay at the counter against the combo size
// (the goal grows with a longer line); a smaller checkout earns nothing and
// its payments show "COMBO_FAILED". Wins on the third star; at the end the
// first star passes.

#include "engine/core/RefCount.h"
#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class Counter;

class ComboOnlyScoresChallenge : public Challenge {
public:
    ComboOnlyScoresChallenge();

    void Setup(const KX::LuaVar& description) override;
    void Update(int dtMs) override;
    void OnCheckout(int paymentCount) override;
    std::shared_ptr<KX::Modifier> GetScoreFloater(FloaterSequence* sequence, BonusFloater* score,
                                                  const std::shared_ptr<KX::Modifier>& root,
                                                  const std::shared_ptr<KX::Modifier>& chain) override;
    bool OnStarReached(int stars) override { return IsThirdStar(stars); }
    bool IsCompleted() override { return FirstStarScoreReached(); }
    bool CompletesOnGoal() override { return false; }

    int GetComboSize() const { return m_ComboSize; }

    class ComboOnlyScoresChallengeFactory;
    // "ComboOnlyScoresChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    int m_ComboSize = 2;
    KX::WeakPtr<Counter> m_PayCounter;
};

class ComboOnlyScoresChallenge::ComboOnlyScoresChallengeFactory
    : public KX::SharedFactoryFor<ComboOnlyScoresChallenge> {};
