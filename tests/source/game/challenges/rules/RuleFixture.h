#pragma once
// What the rule tests share: the level controller with patients, tables and
// a hero's tray of the table queue tests, a rule set up from a description
// and made the shift's challenge, groups of one patient of a given customer
// type, orders, and the manager's level time driven by hand.

#include <memory>
#include <string>

#include "engine/script/LuaVar.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/products/Order.h"
#include "source/game/products/Tray.h"
#include "tests/source/game/places/TableQueueTestSupport.h"

namespace RuleTest {

class RuleFixture : public QueueTest::QueueFixture {
protected:
    // The rule of that class set up from the keys and given to the shift.
    template <class Rule>
    std::shared_ptr<Rule> Make(const std::string& keys = "") {
        auto rule = std::make_shared<Rule>();
        rule->Setup(world.Run("return { " + keys + " }"));
        shift->challenges.SetCurrentChallenge(rule);
        return rule;
    }
    ChallengeManager& Manager() { return shift->challenges; }
    // One level tick of the challenge, at that level time.
    void At(float levelTimeMs) { Manager().Update(10, levelTimeMs); }
    // Level ticks of stepMs from the manager's level time up to the time.
    void TickTo(float levelTimeMs, float stepMs = 10.0f) {
        for (float t = Manager().GetLevelTime() + stepMs; t <= levelTimeMs; t += stepMs) At(t);
    }
    // A group of one patient of that customer type, named.
    CustomerGroup* Typed(const std::string& name, const std::string& type) {
        CustomerGroup* group = Group(1);
        group->SetName(KX::utf8string(name));
        Member(group, 0)->GetTable()["traits"] = type;
        return group;
    }
    // A group of one patient seated at a table of its own.
    CustomerGroup* Seated(const std::string& name, const std::string& type = "adult") {
        CustomerGroup* group = Typed(name, type);
        group->AssignTable(AddSeats(name + "_table", 1));
        return group;
    }
    // Gives the group an order of one step of those products ("'water', 'pill'").
    Order* GiveOrder(CustomerGroup* group, const std::string& products) {
        auto order = std::make_shared<Order>();
        order->Setup(world.Run("return { steps = { { " + products + " } } }"));
        group->SetOrder(order);
        return group->GetOrder();
    }
    // The hero and her tray of that many places.
    Tray* HeroTray(int places) {
        Character* hero = AddCharacter("hero", 300, 330);
        shift->SetHero(KX::SmartPtr<Character>(hero));
        Tray* tray = shift->AddTray(nullptr, true, places);
        tray->SetMainTray(true);
        return tray;
    }
};

}  // namespace RuleTest
