// The challenge manager hands what the level reports on to its current
// challenge.

#include <gtest/gtest.h>

#include <memory>

#include "engine/widgets/Sprite.h"
#include "source/game/challenges/ChallengeManager.h"

namespace {

class ShownRecorder : public Challenge {
public:
    void OnTrayProductShown(KX::Sprite* product) override { shown = product; }
    KX::Sprite* shown = nullptr;
};

TEST(ChallengeManagerTest, ALandedProductReachesTheCurrentChallengeAndNoneIsNoFault) {
    ChallengeManager manager;
    KX::SmartPtr<KX::Sprite> product(new KX::Sprite());
    manager.OnTrayProductShown(product.Get());

    auto challenge = std::make_shared<ShownRecorder>();
    manager.SetCurrentChallenge(challenge);
    manager.OnTrayProductShown(product.Get());
    EXPECT_EQ(challenge->shown, product.Get());
}

// A rule that takes star 2 or above as completing, counting each question.
class StarRule : public Challenge {
public:
    bool OnStarReached(int stars) override {
        ++asked;
        return stars >= 2;
    }
    int asked = 0;
};

TEST(ChallengeManagerTest, AStarCompletesTheChallengeOnlyWhenItsRuleSaysSoAndASettledOneIsNotAsked) {
    ChallengeManager manager;
    EXPECT_FALSE(manager.OnStarReached(3));  // no challenge: no fault, nothing completed

    auto rule = std::make_shared<StarRule>();
    manager.SetCurrentChallenge(rule);
    EXPECT_FALSE(manager.OnStarReached(1));
    EXPECT_FALSE(manager.IsCompleted());
    EXPECT_TRUE(manager.OnStarReached(2));
    EXPECT_TRUE(manager.IsCompleted());
    EXPECT_FALSE(manager.OnStarReached(3));
    EXPECT_EQ(rule->asked, 2);

    ChallengeManager failed;
    auto other = std::make_shared<StarRule>();
    failed.SetCurrentChallenge(other);
    failed.Fail(-1);
    EXPECT_FALSE(failed.OnStarReached(3));
    EXPECT_FALSE(failed.IsCompleted());
    EXPECT_EQ(other->asked, 0);
}

}  // namespace
