#pragma once
// ServeProductOfCategoryChallenge: counts the delivered products whose
// category (the level's product settings) is the rule's "id", each item of a
// delivery on its own; completes on the goal.

#include <map>

#include "engine/core/SharedFactory.h"
#include "engine/core/utf8string.h"
#include "source/game/challenges/Challenge.h"

class ServeProductOfCategoryChallenge : public Challenge {
public:
    ServeProductOfCategoryChallenge();

    void OnProductDelivered(CustomerGroup* group, const KX::utf8string& customerType,
                            const KX::utf8string& product) override;
    void RecalculateProgress() override;

    class ServeProductOfCategoryChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    std::map<KX::utf8string, int> m_DeliveredPerCategory;
};

class ServeProductOfCategoryChallenge::ServeProductOfCategoryChallengeFactory
    : public KX::SharedFactoryFor<ServeProductOfCategoryChallenge> {};
