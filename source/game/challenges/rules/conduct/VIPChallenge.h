#pragma once
// VIPChallenge: groups marked "vip" by the level come first. While a VIP
// group waits at its table with its alert shown, serving another group fails
// when the rule has a "servedWrong" text; a VIP group leaving unserved always
// fails (after the scripts' "challengeLost" animation when there is one).
// Passes at the end of the shift unless failed.
//
// Each VIP group keeps its alert sprite in its script table ("alert") with a
// flag telling whether it is shown ("alertShown"): the alert is hidden both
// when the group is served and when it leaves, and only hiding a shown alert
// may lower the count of waiting VIPs.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class VIPChallenge : public Challenge {
public:
    VIPChallenge();

    void OnOrderCreated(CustomerGroup* group, Order* order) override;
    void OnOrderDelivered(CustomerGroup* group, int mood, const KX::utf8string& placeType) override;
    void OnDeliveredToGroup(CustomerGroup* group) override;
    void OnGroupLeave(CustomerGroup* group, bool served) override;
    bool IsCompleted() override { return AlwaysTrue(); }
    bool IsPassUnlessFailed() override { return AlwaysTrue(); }
    bool ShowsProgress() const override { return AlwaysFalse(); }

    // VIP groups whose alert is shown.
    int GetVipCount() const { return m_VipCount; }

    class VIPChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void ShowAlert(CustomerGroup* group);
    void HideAlert(CustomerGroup* group);
    void FailForLeaving(CustomerGroup* group);

    int m_VipCount = 0;
};

class VIPChallenge::VIPChallengeFactory : public KX::SharedFactoryFor<VIPChallenge> {};
