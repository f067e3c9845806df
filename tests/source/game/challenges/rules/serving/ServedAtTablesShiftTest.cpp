// Serving rules heard through a played visit: two groups seated at their own
// tables order, the hero fills her tray once with what both ordered and
// serves them one after the other in one piece of work each, so the rules
// hear the groups' own delivery hooks.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "source/cm/actors/WorkTask.h"
#include "source/game/challenges/rules/serving/ServeCustomerOfTypeChallenge.h"
#include "source/game/challenges/rules/serving/ServeTwoTablesFromSingleTrayChallenge.h"
#include "source/game/patients/CustomerGroupStates.h"
#include "tests/source/game/challenges/rules/RuleFixture.h"

namespace {

class ServedAtTables : public RuleTest::RuleFixture {
protected:
    ServedAtTables() {
        PrepareVisit();
        world.Run("function level:onWorkStart(task) return false end");
        tray = HeroTray(4);
        hero = shift->GetHero();
        for (int n = 1; n <= 2; ++n) {
            const std::string name = "T" + std::to_string(n);
            const float x = 300.0f * n;
            tables[n - 1] = AddTable(name, x, 300, "skipCounter = true, workPos = { " + std::to_string(x) + ", 330 }");
            AddChair(name + "_chair1", x, 330.0f);
            tables[n - 1]->OnLevelInitialized();
        }
    }
    // A group of one of that type seated at the table, ordering soon.
    CustomerGroup* Arriving(int table, const std::string& type) {
        CustomerGroup* group = Typed("group" + std::to_string(table), type);
        world.State()->GetGlobals()["p"] = Member(group, 0)->GetTable();
        world.Run("for k, v in pairs({ thinkTime = 500, eatTime = 800 }) do p[k] = v end");
        group->GetTable()["orderSize"] = 2;
        group->AssignTable(tables[table]);
        group->OnInitialized();
        group->SetMoodDropEnabled(false);
        return group;
    }
    // Plays until both groups order, then serves the first and the second.
    void ServeBoth(CustomerGroup* first, CustomerGroup* second) {
        for (int ms = 0; ms < 10000 && !(Ordering(first) && Ordering(second)); ms += 10) Frame();
        ASSERT_TRUE(Ordering(first) && Ordering(second));
        for (CustomerGroup* group : {first, second}) {
            auto serve = std::make_shared<WorkTask>();
            serve->SetActor(hero);
            serve->SetWorkObject(group->GetAssignedTable());
            ASSERT_TRUE(group->GetAssignedTable()->OnWorkStart(serve.get()));
            group->GetAssignedTable()->OnWorkFinish(serve.get());
        }
    }
    void Fill() {
        for (const char* product : {"#pill", "#water", "#pill", "#water"})
            tray->AddProduct(KX::utf8string(product), KX::LuaVar());
    }
    static bool Ordering(CustomerGroup* group) { return group->GetState() == CustomerGroupState::Ordering; }
    void Frame() {
        TickGroups(10);
        hero->UpdateTasks(10);
        tree->Advance(10);
    }

    Tray* tray = nullptr;
    Character* hero = nullptr;
    Table* tables[2] = {};
};

TEST_F(ServedAtTables, TwoTablesServedFromOneFillOfTheTrayCountOnce) {
    auto rule = Make<ServeTwoTablesFromSingleTrayChallenge>("goal = 1");
    CustomerGroup* first = Arriving(0, "adult");
    CustomerGroup* second = Arriving(1, "adult");
    Fill();
    ServeBoth(first, second);
    EXPECT_EQ(rule->GetProgress(), 1);
    EXPECT_TRUE(Manager().IsCompleted());
}

TEST_F(ServedAtTables, OnlyTheServedGroupsOfTheRulesCustomerTypeCount) {
    auto rule = Make<ServeCustomerOfTypeChallenge>("id = 'child', goal = 2");
    CustomerGroup* child = Arriving(0, "child");
    CustomerGroup* adult = Arriving(1, "adult");
    Fill();
    ServeBoth(adult, child);
    EXPECT_EQ(rule->GetProgress(), 1);
    EXPECT_FALSE(Manager().IsCompleted());
}

}  // namespace
