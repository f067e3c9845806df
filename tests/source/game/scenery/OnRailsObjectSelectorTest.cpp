// The selector of on-rails objects over playing time: which objects it takes,
// when it releases them (start delay, spawn interval, the maximum enabled),
// and when it holds still (not playing, paused, shift finishing).

#include "source/game/scenery/OnRailsObjectSelector.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "source/game/scenery/OnRailsObject.h"
#include "source/game/shift/ShiftState.h"
#include "tests/source/game/products/ProductTestSupport.h"

namespace {

constexpr int kSelectorFrameMs = 20;

class OnRailsObjectSelectorTest : public ProductTest::ProductFixture {
protected:
    void SetUp() override {
        shift->SetShiftState(ShiftState::Running);
        KX::Random::Get().SetSeed(77);
        for (const char* name : {"owl", "cat", "fox"}) {
            rails.push_back(dynamic_cast<OnRailsObject*>(
                Add(std::string("{ class = 'OnRailsObject', name = '") + name + "', enableMovement = false }")));
        }
    }

    // The selector "pets" with those script settings, given the three animals.
    OnRailsObjectSelector* AddSelector(const std::string& settings = "") {
        selector = dynamic_cast<OnRailsObjectSelector*>(Add("{ class = 'OnRailsObjectSelector', name = 'pets' }"));
        world.Run(settings + " pets:setupObjectsList({ 'owl', 'cat', 'fox' })");
        return selector;
    }

    int Enabled() const {
        int count = 0;
        for (OnRailsObject* rail : rails) count += rail->IsOnRailsObjectEnabled() ? 1 : 0;
        return count;
    }

    // Frames until `ms` of ticks have passed; the play times at which the
    // number of enabled objects rose.
    std::vector<int> Run(int ms) {
        std::vector<int> releases;
        for (int end = now + ms; now < end;) {
            const int before = Enabled();
            selector->Tick(kSelectorFrameMs);
            now += kSelectorFrameMs;
            if (Enabled() > before) releases.push_back(now);
        }
        return releases;
    }

    std::vector<OnRailsObject*> rails;
    OnRailsObjectSelector* selector = nullptr;
    int now = 0;
};

TEST_F(OnRailsObjectSelectorTest, TheListTakesOnlyOnRailsObjectsAndHidesThem) {
    Add("{ class = 'Object', name = 'crate' }");
    selector = dynamic_cast<OnRailsObjectSelector*>(Add("{ class = 'OnRailsObjectSelector', name = 'pets' }"));
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(world.Run("return pets.random").ToBoolean());
    EXPECT_EQ(world.Run("return pets.minSpawnTime").ToNumber(), 2000);
    EXPECT_EQ(world.Run("return pets.maxSpawnTime").ToNumber(), 2000);
    EXPECT_EQ(world.Run("return pets.maxEnabledObjects").ToNumber(), 0);
    EXPECT_EQ(world.Run("return pets.startDelay").ToNumber(), 5000);

    world.Run("pets.maxEnabledObjects = 5 pets:setupObjectsList({ 'owl', 'crate', 'nobody', 'cat', 'fox' })");
    ASSERT_EQ(selector->GetObjects().Count(), 3);
    EXPECT_EQ(selector->GetObjects()[0].Get(), rails[0]);
    EXPECT_EQ(selector->GetObjects()[1].Get(), rails[1]);
    EXPECT_EQ(selector->GetCandidates().Count(), 3);
    EXPECT_EQ(selector->maxEnabledObjects, 3) << "lowered to the number found";
    for (OnRailsObject* rail : rails) {
        EXPECT_FALSE(rail->IsOnRailsObjectEnabled());
        EXPECT_FALSE(rail->IsVisible());
    }

    // A new list replaces the old one; one that finds nothing releases nothing.
    world.Run("pets:setupObjectsList({ 'crate' })");
    EXPECT_TRUE(selector->GetObjects().IsEmpty());
    EXPECT_EQ(selector->maxEnabledObjects, 0);
    EXPECT_TRUE(Run(20000).empty());
}

TEST_F(OnRailsObjectSelectorTest, TwoAtMostReleasedAtTheStartDelayAndEverySpawnInterval) {
    AddSelector("pets.maxEnabledObjects = 2 pets.minSpawnTime = 3000 pets.maxSpawnTime = 3000");
    // The first playing tick after 5000 ms, then 3000 ms of counted time later.
    EXPECT_EQ(Run(30000), (std::vector<int>{5020, 8020}));
    EXPECT_EQ(Enabled(), 2);

    // The one released first goes back: nothing happens while the last one stays.
    OnRailsObject* last = selector->GetLastEnabled();
    OnRailsObject* first = nullptr;
    for (OnRailsObject* rail : rails)
        if (rail->IsOnRailsObjectEnabled() && rail != last) first = rail;
    ASSERT_NE(first, nullptr);
    first->SetOnRailsObjectEnabled(false);
    EXPECT_TRUE(Run(10000).empty());

    // Once the last one goes back too, the timer counts from 0 again.
    last->SetOnRailsObjectEnabled(false);
    const int parked = now;
    const std::vector<int> again = Run(10000);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0], parked + 3000);
    EXPECT_EQ(again[1], parked + 6000);
}

TEST_F(OnRailsObjectSelectorTest, WithoutAMaximumOnlyTheFirstIsEverReleased) {
    AddSelector();
    EXPECT_EQ(Run(5000), std::vector<int>{});
    EXPECT_EQ(Run(40), std::vector<int>{5020});
    selector->GetLastEnabled()->SetOnRailsObjectEnabled(false);
    EXPECT_TRUE(Run(30000).empty());
    EXPECT_EQ(Enabled(), 0);
}

TEST_F(OnRailsObjectSelectorTest, NothingCountsOrIsReleasedWhileTheShiftDoesNotPlayOrFinishes) {
    AddSelector("pets.maxEnabledObjects = 2 pets.minSpawnTime = 3000 pets.maxSpawnTime = 3000");
    shift->SetShiftState(ShiftState::PreShift);
    Run(10000);
    EXPECT_EQ(selector->GetStartTimer(), 0);

    // A paused level is not ticked at all.
    shift->SetShiftState(ShiftState::Running);
    shift->IncPaused();
    for (int t = 0; t < 10000; t += kSelectorFrameMs) world.Tick(kSelectorFrameMs);
    EXPECT_EQ(selector->GetStartTimer(), 0);
    EXPECT_EQ(Enabled(), 0);
    shift->DecPaused();

    EXPECT_EQ(Run(6000), std::vector<int>{10000 + 5020}) << "the start delay counts playing time only";
    Run(1000);
    const int spawnTimer = selector->GetSpawnTimer();
    EXPECT_GT(spawnTimer, 0);
    shift->SetShiftState(ShiftState::FinishStart);
    EXPECT_TRUE(Run(20000).empty());
    EXPECT_EQ(selector->GetSpawnTimer(), spawnTimer);
    EXPECT_EQ(Enabled(), 1);
}

TEST_F(OnRailsObjectSelectorTest, SpawnIntervalsStayWithinTheirBounds) {
    selector = AddSelector();
    struct Case {
        int min, max, low, high;
    };
    // min above max + 1 still gives a value: between max + 2 and min.
    for (const Case& c : {Case{1000, 2000, 1000, 2000}, Case{3000, 3000, 3000, 3000}, Case{2001, 2000, 2001, 2001},
                          Case{5000, 2000, 2002, 5000}}) {
        selector->minSpawnTime = c.min;
        selector->maxSpawnTime = c.max;
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            world.Run("pets:setupSpawnTime()");
            seen.insert(selector->GetSpawnTime());
        }
        EXPECT_GE(*seen.begin(), c.low) << c.min << ".." << c.max;
        EXPECT_LE(*seen.rbegin(), c.high) << c.min << ".." << c.max;
        if (c.min < c.max) {
            EXPECT_GT(seen.size(), 100u) << "spread over the range";
        }
    }
    // Over a short range both ends are drawn, and everything between.
    selector->minSpawnTime = 1000;
    selector->maxSpawnTime = 1003;
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        world.Run("pets:setupSpawnTime()");
        seen.insert(selector->GetSpawnTime());
    }
    EXPECT_EQ(seen, (std::set<int>{1000, 1001, 1002, 1003}));
}

TEST_F(OnRailsObjectSelectorTest, TheChoiceIsRandomEvenWithRandomOff) {
    std::set<OnRailsObject*> chosen;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        KX::Random::Get().SetSeed(seed);
        AddSelector("if pets then pets.random = false end");
        world.Run("pets.random = false");
        now = 0;
        Run(5100);
        ASSERT_NE(selector->GetLastEnabled(), nullptr);
        chosen.insert(selector->GetLastEnabled());
        selector->SetObsolete(true);
    }
    EXPECT_EQ(chosen.size(), 3u);
}

}  // namespace
