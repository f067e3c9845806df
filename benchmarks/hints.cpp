// One frame of the hint engine's arrows in a busy shift: the next-action
// rules walk 300 objects (12 tables whose groups order two-piece products,
// stations that name what they make, scripted objects that ask for no
// arrow) and request their arrows, then the arrow of the frame is chosen.
// Goal: at most 0.3 ms a frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "benchmarks/ShiftLevel.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Object.h"
#include "source/game/hints/Hints.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/Table.h"
#include "source/game/products/Order.h"
#include "source/game/shift/level/MazLevel.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

// The setup builds a fixed shift once, and the timed loop then repeats only the collecting and
// choosing of arrows, with no world tick between passes. Stations, tables with their groups, and
// orders are tied together by piece numbers, so the rules have a maker to find for each ordered
// piece. Plain objects fill the count up to kObjects.
constexpr int kObjects = 300;
constexpr int kGroups = 12;
constexpr int kStations = 20;

void BM_HintArrowFrame(benchmark::State& state) {
    ::setenv("KX_SOURCE_DIR", KX_SOURCE_DIR, 1);
    LevelTest::LevelWorld world;
    MazLevel* shift = bench::StartShiftLevel(world);
    KX::GameNode* layer = shift->GetGameLayer();
    // Gives null when the description makes something that is not an Object.
    auto add = [&](const std::string& description) {
        return dynamic_cast<Object*>(layer->AddChildFromDescription(world.Run("return " + description)));
    };
    int made = 0;
    for (int i = 0; i < kStations; ++i, ++made) {
        Object* station = add("{ class = 'Object', name = 'station" + std::to_string(i) + "' }");
        // The global is rebound for each station, so the script line after it reaches the one just
        // made.
        world.State()->GetGlobals()["station"] = station->GetTable();
        world.Run("station.ingredientName = '#piece" + std::to_string(i) + "'");
    }
    // Finds the maker by the digits that end the name: '#piece7' leads to 'station7', and a name
    // without closing digits to 'station0'.
    world.Run(R"(
        function level:getObjectInLevelThatCanMakeIngredient(w, item, pending)
            return level:getObject('station' .. (string.match(w, '(%d+)$') or '0'))
        end)");
    for (int g = 0; g < kGroups; ++g) {
        Table* table = dynamic_cast<Table*>(add("{ class = 'Table', name = 'table" + std::to_string(g) + "' }"));
        KX::SmartPtr<CustomerGroup> group(new CustomerGroup());
        layer->AddChild(group.Get());
        for (int c = 0; c < 2; ++c, made += 1) {
            KX::SmartPtr<Customer> customer(new Customer());
            layer->AddChild(customer.Get());
            customer->SetGroup(group.Get());
            group->AddCustomer(customer.Get());
        }
        group->AssignTable(table);
        auto order = std::make_shared<Order>();
        Step* step = order->AddStep();
        // Group 0 orders '#piece0#piece1' and then '#piece2'; group 11 orders 11 with 12, then 13.
        // The remainder keeps each number below kStations, so a station exists for it even if more
        // groups are added.
        step->AddProduct(
            KX::utf8string("#piece" + std::to_string(g % kStations) + "#piece" + std::to_string((g + 1) % kStations)));
        step->AddProduct(KX::utf8string("#piece" + std::to_string((g + 2) % kStations)));
        group->SetOrder(order);
        // No tick runs here to bring the group to this state, so it is written directly.
        group->OverwriteState(KX::utf8string("Ordering"));
        ++made;
    }
    // 20 stations, 24 customers and one count for each of the 12 groups make 56, so 244 objects
    // are added here.
    while (made < kObjects) {
        Object* object = add("{ class = 'Object' }");
        world.State()->GetGlobals()["o"] = object->GetTable();
        world.Run("function o:needsHintArrow() return false end");
        ++made;
    }
    KX::SmartPtr<Hints> hints(new Hints());
    shift->AddChild(hints.Get());

    for (auto _ : state) {
        hints->CollectArrowCandidates();
        hints->ChooseArrow(16);
    }
    state.counters["objects"] = made;
    // Read after the loop, so it shows what the last frame left.
    state.counters["arrows"] = hints->GetArrows().Count();
}

}  // namespace

BENCHMARK(BM_HintArrowFrame)->Unit(benchmark::kMicrosecond);
