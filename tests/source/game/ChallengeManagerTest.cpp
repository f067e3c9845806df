// The challenge manager hands what the level reports on to its current
// challenge.

#include <gtest/gtest.h>

#include <memory>

#include "engine/widgets/Sprite.h"
#include "source/game/ChallengeManager.h"

namespace {

// Keeps the last product it was handed, so the test can compare pointers after the manager has
// passed one on.
class ShownRecorder : public Challenge {
public:
    void OnTrayProductShown(KX::Sprite* product) override { shown = product; }
    KX::Sprite* shown = nullptr;
};

TEST(ChallengeManagerTest, ALandedProductReachesTheCurrentChallengeAndNoneIsNoFault) {
    ChallengeManager manager;
    KX::SmartPtr<KX::Sprite> product(new KX::Sprite());
    // No challenge is set yet, so the call has nobody to reach and must simply return.
    manager.OnTrayProductShown(product.Get());

    auto challenge = std::make_shared<ShownRecorder>();
    manager.SetCurrentChallenge(challenge);
    manager.OnTrayProductShown(product.Get());
    EXPECT_EQ(challenge->shown, product.Get());
}

}  // namespace
