#pragma once
// What the table queue and placing tests share: the level controller with
// tables, chairs and patients of the seat tests, a table queue of three
// lines (2, 4 and 4 places, named "tq" since an object named "table" would
// hide the Lua table library), groups of any size, a seeded random source
// and what a handler's running out of patience tells.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Random.h"
#include "source/cm/actors/QueueTask.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/feedback/FloaterLayer.h"
#include "source/cm/objects/Queue.h"
#include "source/cm/objects/QueuePosition.h"
#include "source/game/places/CustomerGroupHandler.h"
#include "source/game/places/TableQueue.h"
#include "tests/source/game/places/TableTestSupport.h"

namespace QueueTest {

// Lines of 2, 4 and 4 places.
const char* const kLines244 =
    "queueDesc = { class = 'Queue', positions = { { {0, 0}, {10, 0} }, "
    "{ {0, 100}, {10, 100}, {20, 100}, {30, 100} }, { {0, 200}, {10, 200}, {20, 200}, {30, 200} } } }";

// The fixture's recording challenge that also writes down each mood it hears of.
class MoodRecordingChallenge : public ProductTest::RecordingChallenge {
public:
    void OnMoodChanged(int mood) override { log.push_back("mood " + std::to_string(mood)); }
};

class QueueFixture : public TableTest::SeatFixture {
protected:
    QueueFixture() {
        if (!level->GetTaskSystem()) level->CreateTaskSystem();
        KX::Random::Seed(2024);
    }
    ~QueueFixture() override {
        groups.clear();
        bystanders.clear();
    }

    // What a whole visit needs: the top and floater layers, floaters for the
    // payment, every order a glass of water and a pill, and the level's
    // waiting line "table".
    TableQueue* PrepareVisit() {
        level->SetTopLayer(level->GetLayer(8));
        shift->SetFloaterLayer(dynamic_cast<FloaterLayer*>(shift->GetLayer(10)));
        world.Run(
            "levelDesc = { metadifficultyMoodMultiplier = 1 } "
            "floaters = { checkout = { text = '', bonus = { text = '%s' } }, moodTip = { text = '', bonus = { text = "
            "'%s' } } } "
            "level.generateOrderDescription = function() return { class = 'Order', steps = { { 'water', 'pill' } } "
            "} end");
        auto* queue = dynamic_cast<TableQueue*>(level->GetGameLayer()->AddChildFromDescription(
            world.Run(std::string("return { class = 'TableQueue', name = 'table', ") + kLines244 + " }")));
        if (queue) queue->OnLevelInitialized();
        return queue;
    }

    TableQueue* AddQueue(const std::string& keys = kLines244, const std::string& name = "tq") {
        auto* queue = dynamic_cast<TableQueue*>(Add("{ class = 'TableQueue', name = '" + name + "', " + keys + " }"));
        if (queue) queue->OnLevelInitialized();
        return queue;
    }
    // A table with that many chairs, laid out.
    Table* AddSeats(const std::string& name, int chairs, const std::string& extra = "") {
        Table* table = AddTable(name, 100, 100, extra);
        for (int n = 1; n <= chairs; ++n) AddChair(name + "_chair" + std::to_string(n), 100, 100);
        table->OnLevelInitialized();
        return table;
    }
    CustomerGroup* Group(int size, const std::string& place = "table") {
        KX::SmartPtr<CustomerGroup> group = MakeGroup();
        groups.push_back(group);
        group->SetPlace(KX::utf8string(place));
        for (int i = 0; i < size; ++i)
            AddCustomer("g" + std::to_string(groups.size()) + "_" + std::to_string(i), group.Get());
        return group.Get();
    }
    // Moves the tables, in that order, to the end of the game layer's children.
    void PutLast(const std::vector<Table*>& tables) {
        for (Table* table : tables) {
            KX::SmartPtr<Table> keep(table);
            KX::GameNode::AppendChild(level->GetGameLayer(), table);
        }
    }
    Customer* Member(CustomerGroup* group, int i) { return group->GetCustomers()[i].Lock().Get(); }
    // Runs out the group's patience at the handler; gives what the shift's
    // challenge heard meanwhile (moods and leaving) and how often the angry
    // sound was asked for.
    std::pair<std::vector<std::string>, int> ExpirePatience(CustomerGroupHandler* handler, CustomerGroup* group) {
        CmTest::SoundRecorder sounds;
        auto heard = std::make_shared<MoodRecordingChallenge>();
        shift->challenges.SetCurrentChallenge(heard);
        handler->OnPatienceExpired(group);
        shift->challenges.SetCurrentChallenge(challenge);
        int angry = 0;
        for (const std::string& sound : sounds.asked) angry += sound == "customer_becomes_angry:sound";
        return {heard->log, angry};
    }
    // A character of no group holding the place, so that its line is taken.
    void Occupy(TableQueue* queue, int line) {
        KX::SmartPtr<Character> character(new Character());
        bystanders.push_back(character);
        character->SetQueuePosition(queue->GetQueue()->GetLines()[line][0]);
    }
    static std::pair<int, int> Where(Customer* customer) {
        const auto position = customer->GetQueuePosition();
        return position ? std::make_pair(position->GetLine(), position->GetIndexInLine()) : std::make_pair(-1, -1);
    }
    // One frame of play: the level's task system, every member of every
    // group, then every group still in play.
    void TickGroups(int ms) {
        level->Tick(ms);
        for (const KX::SmartPtr<CustomerGroup>& group : groups)
            for (const KX::WeakPtr<Customer>& link : group->GetCustomers())
                if (Customer* customer = link.Lock().Get()) customer->Tick(ms);
        for (const KX::SmartPtr<CustomerGroup>& group : groups)
            if (!group->IsObsolete()) group->Tick(ms);
    }
    // The customer's tasks in the task system, in order.
    std::vector<Task*> TasksOf(Customer* customer) {
        KX::KXVector<Task*> found;
        level->GetTaskSystem()->CountTasks([customer](Task* task) { return task->GetActor() == customer; }, &found);
        return std::vector<Task*>(found.begin(), found.end());
    }

    std::vector<KX::SmartPtr<CustomerGroup>> groups;
    std::vector<KX::SmartPtr<Character>> bystanders;
};

}  // namespace QueueTest
