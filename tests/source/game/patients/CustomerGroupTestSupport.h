#pragma once
// What the group state and tick tests share: a place that writes down what a
// group asks of it, groups of patients in the level, and the level script's
// hooks around every state change written down in one trace.

#include <string>
#include <vector>

#include "source/cm/objects/Object.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/CustomerGroupHandler.h"
#include "source/game/products/Order.h"
#include "tests/source/game/places/TableTestSupport.h"

namespace GroupTest {

// A handler that admits, enqueues and finds tables only when told to.
class RecordingHandler : public Object, public CustomerGroupHandler {
public:
    void OnGroupAdded(CustomerGroup*) override { calls.push_back("added"); }
    bool Enqueue(CustomerGroup*) override {
        calls.push_back("enqueue");
        return enqueues;
    }
    bool AdmitGroup(CustomerGroup*) override {
        calls.push_back("admit");
        return admits;
    }
    void StartLookout(CustomerGroup*) override { calls.push_back("lookout"); }
    bool FindTable(CustomerGroup*, bool) override {
        calls.push_back("find");
        return false;
    }
    void SeatGroup(CustomerGroup*) override { calls.push_back("seat"); }
    void PlayOrderAnimation(CustomerGroup*, bool keepMoodTime) override {
        calls.push_back(keepMoodTime ? "order keep" : "order");
    }
    void OnGroupLeaving(CustomerGroup*) override { calls.push_back("leaving"); }

    std::vector<std::string> calls;
    bool admits = false;
    bool enqueues = false;
};

class GroupFixture : public TableTest::SeatFixture {
protected:
    // The level's three state hooks append "<hook> <state>" to the Lua list `trace`.
    void TraceStates() {
        world.Run(
            "trace = {} "
            "function level:onCustomerGroupStateLeave(g, s) trace[#trace + 1] = 'leave ' .. s end "
            "function level:onCustomerGroupStateEnter(g, s) trace[#trace + 1] = 'enter ' .. s end "
            "function level:onCustomerGroupStateEntered(g, s) trace[#trace + 1] = 'entered ' .. s end");
    }
    std::vector<std::string> Trace() {
        std::vector<std::string> lines;
        const KX::LuaVar trace = world.State()->GetGlobals().Get("trace");
        for (int i = 1; i <= trace.GetLength(); ++i) lines.push_back(trace.Get(i).ToString().Bytes());
        return lines;
    }
    // The handler the groups of that place resolve to.
    RecordingHandler* AddHandler(const std::string& place = "table") {
        KX::SmartPtr<RecordingHandler> handler(new RecordingHandler());
        handler->SetName(KX::utf8string(place));
        level->GetGameLayer()->AddChild(handler.Get());
        return handler.Get();
    }
    // A group of that many patients, known to scripts as "g", its patients
    // as "p1", "p2", ...
    CustomerGroup* Group(int size, const std::string& values = "") {
        KX::SmartPtr<CustomerGroup> group = MakeGroup();
        group->SetName(KX::utf8string("g"));
        level->GetGameLayer()->AddChild(group.Get());
        world.State()->GetGlobals()["g"] = group->GetTable();
        for (int i = 1; i <= size; ++i) {
            Customer* patient = AddCustomer("p" + std::to_string(i), group.Get());
            if (!values.empty())
                world.Run("for k, v in pairs({ " + values + " }) do p" + std::to_string(i) + "[k] = v end");
            (void)patient;
        }
        return group.Get();
    }
};

// Every step of the group's order as its remaining product names joined by "+".
inline std::vector<std::string> Steps(const CustomerGroup* group) {
    std::vector<std::string> steps;
    Order* order = group->GetOrder();
    for (int s = 0; order && s < order->GetStepCount(); ++s) {
        std::string step;
        for (const OrderItem& item : order->GetStep(s)->GetItemsToDeliver())
            step += (step.empty() ? "" : "+") + item.name.Bytes();
        steps.push_back(step);
    }
    return steps;
}

}  // namespace GroupTest
