#pragma once
// ServeTwoTablesFromSingleTrayChallenge: counts each second table serve made
// without putting a product on the tray in between; serves elsewhere neither
// count nor break the pair; completes on the goal.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class ServeTwoTablesFromSingleTrayChallenge : public Challenge {
public:
    ServeTwoTablesFromSingleTrayChallenge();

    void OnOrderDelivered(CustomerGroup* group, int mood, const KX::utf8string& placeType) override;
    void OnProductAddedToTray(KX::Sprite* product) override;

    class ServeTwoTablesFromSingleTrayChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    int m_TableServes = 0;
};

class ServeTwoTablesFromSingleTrayChallenge::ServeTwoTablesFromSingleTrayChallengeFactory
    : public KX::SharedFactoryFor<ServeTwoTablesFromSingleTrayChallenge> {};
