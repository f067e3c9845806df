#pragma once
// ProductsFallFromTrayChallenge: now and then one or two ordinary products
// fall off the hero's tray: a warning sound and blink come first, then the
// level's "fallByTree" animation plays and the products drop when it ends;
// the next fall is drawn then. Wins on the third star; at the end the first
// star passes.

#include "engine/core/SharedFactory.h"
#include "engine/core/utf8string.h"
#include "source/game/challenges/Challenge.h"

class ProductsFallFromTrayChallenge : public Challenge {
public:
    ProductsFallFromTrayChallenge();

    void Setup(const KX::LuaVar& description) override;
    void Update(int dtMs) override;
    bool OnStarReached(int stars) override { return IsThirdStar(stars); }
    bool IsCompleted() override { return FirstStarScoreReached(); }
    bool CompletesOnGoal() override { return false; }
    bool ShowsProgress() const override { return false; }

    // Time left until the next fall; parked far off while a fall plays.
    float GetFallTimer() const { return m_FallTimer; }
    bool IsWarned() const { return m_Warned; }
    // One or two ordinary products drop, the tray blinks and the next fall is drawn.
    void DropProducts();

    class ProductsFallFromTrayChallengeFactory;
    // "ProductsFallFromTrayChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void DrawFallTimer();

    float m_FallTimer = 0.0f;
    bool m_Warned = false;
    int m_WarningAnticipation = 0;
    KX::utf8string m_AudioWarning;
};

class ProductsFallFromTrayChallenge::ProductsFallFromTrayChallengeFactory
    : public KX::SharedFactoryFor<ProductsFallFromTrayChallenge> {};
