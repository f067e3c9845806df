#pragma once
// What the rule tests share: the group tests' level controller, current and
// with a challenge manager, with its places, groups, tray and floaters;
// the rule made by class name from a description, as the manager makes it,
// and given to that manager.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectFactory.h"
#include "source/cm/feedback/BonusFloater.h"
#include "source/cm/feedback/FloaterLayer.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "source/game/challenges/Challenge.h"
#include "source/game/challenges/ChallengeManager.h"
#include "tests/source/game/patients/CustomerGroupTestSupport.h"

namespace RuleTest {

class ProductRuleFixture : public GroupTest::GroupFixture {
protected:
    ProductRuleFixture() {
        shift->SetFloaterLayer(dynamic_cast<FloaterLayer*>(shift->GetLayer(10)));
        world.Run("floaters = { generic = { text = 'generic', textSize = 17 } }");
    }

    // The rule of that class, made from the description's keys (Lua table
    // text without braces), given to the shift's manager.
    template <class T = Challenge>
    std::shared_ptr<T> Make(const std::string& className, const std::string& keys = "") {
        const KX::LuaVar description = world.Run("return { class = '" + className + "', " + keys + " }");
        std::shared_ptr<KX::BaseObject> made =
            world.App().GetObjectFactory()->CreateSharedObjectFromDescription(description);
        auto rule = std::dynamic_pointer_cast<T>(made);
        if (rule) Manager().SetCurrentChallenge(rule);
        return rule;
    }

    // The hero's tray as the level finds it: one of the level's trays whose
    // queue serves every actor.
    Tray* HeroTray() {
        Tray* tray = shift->AddTray(nullptr, true, 20);
        tray->GetQueue(nullptr);
        return tray;
    }

    ChallengeManager& Manager() { return shift->challenges; }
    // A manager of its own for one case of a table, since an outcome is
    // final; the level still hands its events to the rule.
    std::shared_ptr<ChallengeManager> OwnManager(const std::shared_ptr<Challenge>& rule) {
        auto manager = std::make_shared<ChallengeManager>();
        manager->SetCurrentChallenge(rule);
        return manager;
    }
    // The manager's Lua methods, as the level script calls them.
    KX::LuaVar CallManager(const std::string& call) {
        world.State()->GetGlobals()["challengeManager"] = Manager().GetTable();
        return world.Run("return challengeManager:" + call);
    }
    // The shift's products with their settings (Lua table text of
    // productSettings).
    void Products(const std::vector<std::string>& names, const std::string& settings) {
        for (const std::string& name : names) shift->AddPossibleProduct(KX::utf8string(name));
        world.Run("level.productSettings = " + settings);
    }

    // Every floater shown so far, in order.
    std::vector<BonusFloater*> Floaters() {
        std::vector<BonusFloater*> shown;
        for (const auto& weak : shift->GetFloaterLayer()->GetSequences())
            if (KX::SmartPtr<FloaterSequence> sequence = weak.Lock())
                for (const auto& floater : sequence->GetFloaters()) shown.push_back(floater.Lock().Get());
        return shown;
    }
};

}  // namespace RuleTest
