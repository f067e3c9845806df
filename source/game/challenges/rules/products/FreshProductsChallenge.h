#pragma once
// Products of the watched categories (every product without "fresh") may
// stay on the hero's tray at most the goal's milliseconds: older ones expire
// with a floater. The ring shows the time the oldest has left; the rule
// completes on the third star and passes at the end on the first star's
// score.

#include "source/game/challenges/Challenge.h"
#include "source/game/challenges/rules/CategoryList.h"

class FreshProductsChallenge : public Challenge {
public:
    FreshProductsChallenge();
    void Setup(const KX::LuaVar& description) override;
    void Update(int dtMs) override;
    void OnProductAddedToTray(KX::Sprite* product) override;
    bool OnStarReached(int stars) override { return IsThirdStar(stars); }
    bool IsCompleted() override { return FirstStarScoreReached(); }
    bool CompletesOnGoal() override { return AlwaysFalse(); }
    bool BlinksOnProgress() const override { return AlwaysFalse(); }
    float GetAlertFraction() override { return kAlertFraction; }

    class FreshProductsChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    bool IsWatched(KX::Sprite* product) const;
    void Expire(KX::Sprite* product);

    CategoryList::List m_Categories;
};

class FreshProductsChallenge::FreshProductsChallengeFactory : public KX::SharedFactoryFor<FreshProductsChallenge> {};
