// Crime-scene markers: the requests each reads from the level description,
// the heroine's own requests (a product picked at random, her work counted
// in ticks, the points, an optional minigame), the hand-over from one marker
// to the next, and the queue that holds patients back from a busy marker.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WorkTask.h"
#include "source/cm/feedback/FloaterLayer.h"
#include "source/game/places/CrimeSceneMarker.h"
#include "source/game/places/CrimeSceneMarkerQueue.h"
#include "source/game/places/TableState.h"
#include "source/game/products/Order.h"
#include "source/game/products/OrderBalloon.h"
#include "source/game/products/Tray.h"
#include "source/game/profile/Player.h"
#include "tests/source/game/patients/CustomerGroupTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using Texts = std::vector<std::string>;

// Turned into plain strings so a whole list can be compared with a literal in one EXPECT_EQ, order
// and length included.
Texts TextsOf(const KX::KXVector<KX::utf8string>& list) {
    Texts texts;
    for (const KX::utf8string& text : list) texts.push_back(text.Bytes());
    return texts;
}

// Markers A (active, then B) and B (waiting), each serving one heroine's
// request of product P or Q.
const char* const kTwoMarkers = R"(
    levelDesc = {
        activeCrimeSceneMarkers = {
            { tableName = 'A', active = 'true', nextTable = 'B', requests = 'dolven;x', delays = '100;0' },
            { tableName = 'B', active = false, requests = 'dolven', delays = '0' },
        },
        dolvenProducts = 'P;Q', dolvenAnimations = 'search;dust', dolvenTimeAnimations = '5000;5000',
    }
    floaters = { dolven_request = { text = 'points' } }
)";

// Tests make markers with Marker, set them up with Init and step them with Tick; Work and
// StartAndBring play the heroine's part by calling the marker directly, so she does not have to
// walk there.
class CrimeSceneMarkerTest : public GroupTest::GroupFixture {
protected:
    CrimeSceneMarkerTest() {
        if (!level->GetTaskSystem()) level->CreateTaskSystem();
        shift->SetFloaterLayer(dynamic_cast<FloaterLayer*>(shift->GetLayer(10)));
        hero = AddCharacter("dolven", 300, 400);
        hero->SetAppearanceEntry(KX::utf8string("base"), KX::utf8string("nurse"), 0);
        shift->SetHero(KX::SmartPtr<Character>(hero));
        tray = shift->AddTray(nullptr, true, 3);
        tray->SetMainTray(true);
        // Fixes the random product pick from run to run; where two products are possible, the
        // tests still read the pick through GetProductIndex and do not count on P or Q.
        KX::Random::Seed(11);
    }

    // The marker with its one chair, set up from the level description.
    CrimeSceneMarker* Marker(const std::string& name, const std::string& keys = "") {
        auto* marker = dynamic_cast<CrimeSceneMarker*>(Add("{ class = 'CrimeSceneMarker', name = '" + name +
                                                           "', x = 100, y = 100, visible = false" +
                                                           (keys.empty() ? "" : ", " + keys) + " }"));
        // The tests reach this chair as GetChair(0); its name is the marker's plus "_chair1", and
        // it is in the level before Init runs.
        AddChair(name + "_chair1", 100, 120);
        return marker;
    }
    // Kept apart from Marker so that all markers are in the level first and the test chooses in
    // which order they are set up.
    static void Init(std::initializer_list<CrimeSceneMarker*> markers) {
        for (CrimeSceneMarker* marker : markers) marker->OnLevelInitialized();
    }
    static void Tick(std::initializer_list<CrimeSceneMarker*> markers, int count, int ms = 16) {
        // One round ticks each marker once, in list order, before the next round begins. In
        // Tick({a, b}, 1) a change A makes to B is in place before B's own tick.
        for (int i = 0; i < count; ++i)
            for (CrimeSceneMarker* marker : markers) marker->Tick(ms);
    }
    // The heroine's work at the marker ends, as the task system would end it.
    void Work(CrimeSceneMarker* marker) {
        // Nothing is queued: the finished task is handed straight to the marker, and this helper
        // holds it just for the length of the call.
        auto work = std::make_shared<WorkTask>();
        work->SetWorkObject(marker);
        work->SetActor(hero);
        marker->OnWorkFinish(work.get());
    }
    // The marker's current product, "#"-named as on the tray.
    static std::string Wanted(CrimeSceneMarker* marker) {
        return "#" + marker->GetDolvenProducts()[marker->GetProductIndex()].Bytes();
    }
    void Abilities(const std::string& list) {
        Player* player = GetCurrentGamePlayer();
        ASSERT_NE(player, nullptr);
        // The list replaces the player's whole entry. With { 0, 0, 0, 0, 2 } the fifth value is 2,
        // which cuts the heroine's work by 2 times 5 %.
        player->GetTable()["_dolvenAbilities"] = world.Run("return " + list);
    }
    std::string Playing() const { return hero->GetCurrentAnimation().animation.Bytes(); }
    void Play(const char* name) {
        hero->PlayAnimationByName(KX::utf8string(name), -1, Animation::kStay, 100, Animation::kPlayDefault, false,
                                  Animation::kStoryUnset, -1, -1, Animation::FrozenFrames());
    }
    // The request started and the heroine brought its product.
    void StartAndBring(CrimeSceneMarker* marker) {
        // One tick is enough for a delay of 0, or for a request already shown; with a longer delay
        // the caller has to tick beforehand.
        Tick({marker}, 1);
        // A failed ASSERT leaves only this helper, so a caller that must not go on wraps the call
        // in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(marker->IsDolvenRequestActive());
        tray->AddProduct(KX::utf8string(Wanted(marker)), KX::LuaVar());
        Work(marker);
    }

    Character* hero = nullptr;
    Tray* tray = nullptr;
};

TEST_F(CrimeSceneMarkerTest, TheLevelDescriptionGivesEachMarkerItsRequestsDelaysAndNextTable) {
    world.Run(R"(
        levelDesc = {
            activeCrimeSceneMarkers = {
                { tableName = 'A', active = true, nextTable = 'C', requests = 'dolven;;x', delays = '0x10;5;' },
                { tableName = 'other', active = 'true', requests = 'y', delays = '1' },
                { tableName = 'A', active = 'true', requests = 'z;', delays = '#20' },
                { tableName = 'B', active = 'false', nextTable = 'C', requests = 'x', delays = '7' },
            },
            dolvenProducts = 'P;;Q;', dolvenAnimations = 'search', dolvenTimeAnimations = '100;200',
        }
    )");
    CrimeSceneMarker* a = Marker("A");
    CrimeSceneMarker* b = Marker("B");
    CrimeSceneMarker* c = Marker("C");
    // C comes first, so it is set up before A and B, which both name it as their next table.
    Init({c, a, b});

    EXPECT_EQ(TextsOf(a->GetRequests()), (Texts{"dolven", "", "x", "z"}))
        << "an empty piece between two ';' counts, a trailing one does not; entries of one name append";
    // Delays are read as hexadecimal after 0x or #: 0x10 is 16 and #20 is 32. The lists are filled
    // separately, 4 requests against 3 delays, so A's second entry puts 32 at the index of "x",
    // not of "z".
    EXPECT_EQ(std::vector<int32_t>(a->GetDelays().begin(), a->GetDelays().end()), (std::vector<int32_t>{16, 5, 32}));
    EXPECT_EQ(a->GetCurrentRequest(), "dolven");
    EXPECT_EQ(a->GetCurrentDelay(), 16);
    EXPECT_EQ(a->GetNextTable(), "C");
    EXPECT_TRUE(a->IsActive()) << "the boolean true activates too";
    EXPECT_TRUE(a->IsVisible());
    EXPECT_TRUE(a->IsClickable());
    EXPECT_EQ(TextsOf(a->GetDolvenProducts()), (Texts{"P", "", "Q"}));
    EXPECT_EQ(TextsOf(a->GetDolvenTimeAnimations()), (Texts{"100", "200"}));

    EXPECT_FALSE(b->IsActive());
    EXPECT_EQ(b->GetNextTable(), "C");
    EXPECT_FALSE(c->IsActive()) << "B handed over before its next table was read";
    EXPECT_TRUE(c->GetRequests().IsEmpty());

    // A second initialisation starts the lists afresh.
    a->OnLevelInitialized();
    // Without the fresh start the same four would be appended again and make 8.
    EXPECT_EQ(a->GetRequests().Count(), 4);
}

TEST_F(CrimeSceneMarkerTest, TheHeroinesRequestRunsFromItsBalloonToItsPointsAndMarkerBTakesOver) {
    world.Run(kTwoMarkers);
    Picture("iconP:" + shift->GetIconSection().Bytes(), 30, 30);
    Picture("iconQ:" + shift->GetIconSection().Bytes(), 30, 30);
    CrimeSceneMarker* a = Marker("A", "width = 80");
    CrimeSceneMarker* b = Marker("B");
    Init({a, b});
    // A count of 1 lets the finished request bring nrRequests to 0, which ends the marker's turn.
    // The custom order is planted only to see it dropped.
    world.Run("A.nrRequests = 1 A.customOrder = { 'Z' }");
    Abilities("{ 0, 0, 0, 0, 2 }");
    // Planted so the later checks can see that, once the balloon is gone, the marker has the
    // overhead position it had before.
    a->SetOverheadPositionX(3.0f);
    a->SetOverheadPositionY(4.0f);

    Tick({a, b}, 1, 50);
    EXPECT_FALSE(a->IsDolvenRequestActive()) << "50 of the 100 ms have passed";
    Tick({a, b}, 1, 50);
    ASSERT_TRUE(a->IsDolvenRequestActive());
    EXPECT_EQ(a->GetTableState(), TableState::Occupied);
    EXPECT_TRUE(a->GetChair(0)->IsInUse());
    auto* balloon = dynamic_cast<OrderBalloon*>(a->GetOverhead().Get());
    ASSERT_NE(balloon, nullptr);
    const std::string product = a->GetDolvenProducts()[a->GetProductIndex()].Bytes();
    ASSERT_EQ(balloon->GetSlots().Count(), 1);
    EXPECT_EQ(balloon->GetSlots()[0]->GetImage(), pictures["icon" + product + ":" + shift->GetIconSection().Bytes()]);
    EXPECT_FLOAT_EQ(a->GetOverheadPosition().x, 90.0f);
    EXPECT_FLOAT_EQ(a->GetOverheadPosition().y, 50.0f);
    ASSERT_NE(a->GetOrder(), nullptr);
    EXPECT_EQ(a->GetOrder()->GetCurrentStep()->GetItemsToDeliver()[0].name.Bytes(), "#" + product);
    EXPECT_TRUE(world.Run("return A.customOrder == nil").ToBoolean()) << "the marker's own order is dropped";
    Tick({a, b}, 20);
    EXPECT_TRUE(a->IsDolvenRequestActive()) << "nothing brought yet: the balloon waits";
    EXPECT_TRUE(a->GetChair(0)->IsInUse());

    // The heroine brings the product: it leaves the tray and she works.
    tray->AddProduct(KX::utf8string("#" + product), KX::LuaVar());
    // A second product that must stay: the count of 1 after the work shows that just the wanted
    // one was taken.
    tray->AddProduct(KX::utf8string("#other"), KX::LuaVar());
    Work(a);
    EXPECT_EQ(tray->GetProducts().Count(), 1);
    EXPECT_FALSE(a->IsClickable());
    EXPECT_EQ(a->GetDolvenTimer(), 4500) << "5000 less 5 % for each of the two levels";
    EXPECT_EQ(Playing(), product == "P" ? "search" : "dust");
    EXPECT_TRUE(hero->IsWalkingSuppressed());
    // Interrupts the work animation; OnWorkStart, called here without a task, has to put it back.
    Play("wave");
    a->OnWorkStart(nullptr);
    EXPECT_EQ(Playing(), product == "P" ? "search" : "dust") << "a new work start plays the work again";

    const int score = shift->GetScore().GetValue();
    // Each tick takes 10 off the timer whatever its milliseconds, so 4500 needs 450 ticks; after
    // 449 of them 10 are left.
    Tick({a, b}, 449);
    EXPECT_TRUE(a->IsDolvenRequestActive());
    EXPECT_EQ(shift->GetScore().GetValue(), score);
    const int sequences = shift->GetFloaterLayer()->GetSequences().Count();
    // Only A is ticked, which leaves A's finished state and B's untouched one to be looked at
    // before the hand-over in the next round.
    Tick({a}, 1);
    EXPECT_FALSE(a->IsDolvenRequestActive());
    EXPECT_EQ(shift->GetScore().GetValue(), score + 10);
    EXPECT_EQ(shift->GetFloaterLayer()->GetSequences().Count(), sequences + 1);
    const KX::LuaVar floater = world.Run("return floaters.dolven_request");
    EXPECT_EQ(floater.Get("x").ToNumber(), hero->GetX());
    EXPECT_EQ(floater.Get("y").ToNumber(), hero->GetY());
    EXPECT_EQ(floater.Get("extraLabelValue").ToNumber(), 10);
    EXPECT_EQ(Playing(), "idle");
    EXPECT_FALSE(hero->IsWalkingSuppressed());
    EXPECT_TRUE(a->IsClickable());
    EXPECT_EQ(a->GetOverhead(), nullptr);
    EXPECT_FLOAT_EQ(a->GetOverheadPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(a->GetOverheadPosition().y, 4.0f);
    EXPECT_EQ(a->GetOrder(), nullptr);
    EXPECT_FALSE(a->GetChair(0)->IsInUse());
    EXPECT_EQ(a->GetTableState(), TableState::Empty);
    EXPECT_EQ(TextsOf(a->GetRequests()), Texts{"x"});
    EXPECT_EQ(a->GetCurrentRequest(), "x");
    EXPECT_EQ(world.Run("return A.nrRequests").ToNumber(), 0);

    EXPECT_FALSE(a->IsActive());
    EXPECT_FALSE(b->IsActive());
    // A is ticked before B in this round, so B is already active when its own tick comes; its
    // request, with a delay of 0, is up by the end of the following round.
    Tick({a, b}, 1);
    EXPECT_TRUE(a->HasPassedOn());
    EXPECT_TRUE(b->IsActive()) << "A is done and hands over to B";
    EXPECT_TRUE(b->IsVisible());
    EXPECT_TRUE(b->IsClickable());
    Tick({a, b}, 1);
    EXPECT_TRUE(b->IsDolvenRequestActive());
    EXPECT_FALSE(a->IsDolvenRequestActive());
}

TEST_F(CrimeSceneMarkerTest, ARequestShownWhenTheMarkerClosesWaitsUnservedAndUnpaid) {
    // The ward's closing takes every object's clicks before she has brought
    // anything: the request is not hers to end, nor B's to take over.
    world.Run(kTwoMarkers);
    CrimeSceneMarker* a = Marker("A");
    CrimeSceneMarker* b = Marker("B");
    Init({a, b});
    a->SetNrRequests(1);
    Tick({a, b}, 10);
    ASSERT_TRUE(a->IsDolvenRequestActive());
    const int score = shift->GetScore().GetValue();
    // Clicks are off during her work as well, so the marker must not take an unclickable state
    // alone as a sign that she is working.
    a->SetClickable(false);
    Tick({a, b}, 200);
    EXPECT_TRUE(a->IsDolvenRequestActive());
    EXPECT_NE(a->GetOverhead(), nullptr) << "the balloon still asks";
    EXPECT_EQ(shift->GetScore().GetValue(), score) << "nothing was served";
    EXPECT_EQ(a->GetNrRequests(), 1);
    EXPECT_TRUE(a->IsActive());
    EXPECT_FALSE(b->IsActive());
    EXPECT_FALSE(b->IsDolvenRequestActive());

    // Clickable again, it is served as ever.
    a->SetClickable(true);
    tray->AddProduct(KX::utf8string(Wanted(a)), KX::LuaVar());
    Work(a);
    // 500 ticks at 10 each use up the whole 5000, as no ability shortens it; the hand-over then
    // needs one round more.
    Tick({a, b}, 500);
    EXPECT_FALSE(a->IsDolvenRequestActive());
    EXPECT_EQ(shift->GetScore().GetValue(), score + 10);
    Tick({a, b}, 1);
    EXPECT_TRUE(b->IsActive());
}

TEST_F(CrimeSceneMarkerTest, AtClosingTheUnservedRequestGoesUnpaidAndNoneStartsButOneUnderWayEndsPaid) {
    // The ward closes: patients go home, and a marker's request nobody has
    // begun to serve goes with them; none asks anew.
    world.Run(kTwoMarkers);
    CrimeSceneMarker* a = Marker("A");
    CrimeSceneMarker* b = Marker("B");
    Init({a, b});
    a->SetNrRequests(1);
    Tick({a, b}, 10);
    ASSERT_TRUE(a->IsDolvenRequestActive());
    const int score = shift->GetScore().GetValue();
    shift->isShiftClosed = true;
    Tick({a, b}, 1);
    EXPECT_FALSE(a->IsDolvenRequestActive());
    EXPECT_EQ(a->GetOverhead(), nullptr) << "a balloon over a closed ward";
    EXPECT_EQ(a->GetTableState(), TableState::Empty);
    EXPECT_EQ(shift->GetScore().GetValue(), score) << "nothing was served";
    // A dropped request is not counted as done, so nrRequests keeps its 1.
    EXPECT_EQ(a->GetNrRequests(), 1);
    Tick({a, b}, 300);
    EXPECT_FALSE(a->IsDolvenRequestActive()) << "a request started after closing";
    EXPECT_EQ(a->GetOverhead(), nullptr);

    // A request she has begun to work when the ward closes is hers to end.
    world.Run(kTwoMarkers);
    CrimeSceneMarker* c = Marker("A");
    shift->isShiftClosed = false;
    Init({c});
    c->SetNrRequests(1);
    // Ten ticks of 16 ms make 160 and use up the delay of 100, which the single tick in
    // StartAndBring could not.
    Tick({c}, 10);
    ASSERT_NO_FATAL_FAILURE(StartAndBring(c));
    shift->isShiftClosed = true;
    // Closing and switched-off clicks now apply together, and the work begun earlier still runs
    // out within the 600 ticks, 500 being needed.
    c->SetClickable(false);
    Tick({c}, 600);
    EXPECT_FALSE(c->IsDolvenRequestActive());
    EXPECT_EQ(shift->GetScore().GetValue(), score + 10);
}

TEST_F(CrimeSceneMarkerTest, TheHeroinesWorkLastsItsTimeInTicksWhateverTheFrameTime) {
    for (const int frameMs : {16, 250}) {
        // A different name per frame time gives each round a marker and a level entry of its own.
        const std::string name = "M" + std::to_string(frameMs);
        world.Run("levelDesc = { activeCrimeSceneMarkers = { { tableName = '" + name +
                  "', active = 'true', requests = 'dolven', delays = '0' } }, dolvenProducts = 'P', "
                  "dolvenAnimations = 'search', dolvenTimeAnimations = '5000' }");
        CrimeSceneMarker* marker = Marker(name);
        Init({marker});
        StartAndBring(marker);
        EXPECT_EQ(marker->GetDolvenTimer(), 5000) << frameMs << " ms: no ability, no shortening";
        // At 16 ms 500 ticks are 8 seconds and at 250 ms they are 125, yet both run out on the
        // 500th tick.
        Tick({marker}, 499, frameMs);
        EXPECT_TRUE(marker->IsDolvenRequestActive()) << frameMs;
        Tick({marker}, 1, frameMs);
        EXPECT_FALSE(marker->IsDolvenRequestActive()) << frameMs;
    }
}

TEST_F(CrimeSceneMarkerTest, WorkCountsOnlyWhenItHandsTheProductOverThroughTheOrder) {
    world.Run(kTwoMarkers);
    struct Case {
        const char* what;
        const char* onTray;  // "" for the wanted product
        const char* script;
        bool counts;
    };
    const Case cases[] = {
        {"the wanted product", "", "", true},
        {"another product", "#nothing", "", false},
        {"the script took the delivery over", "", "function level:onDeliver() return true end", false},
    };
    int index = 0;
    for (const Case& c : cases) {
        // Takes away the hook an earlier case may have set before this case's own script runs.
        world.Run(std::string("level.onDeliver = nil ") + c.script);
        const std::string name = "A" + std::to_string(index++);
        // The first entry is renamed each round, as a marker picks its requests up by tableName;
        // Lua counts from 1, so this is the entry that began as A.
        world.Run("levelDesc.activeCrimeSceneMarkers[1].tableName = '" + name + "'");
        CrimeSceneMarker* marker = Marker(name);
        Init({marker});
        marker->SetNrRequests(1);
        Tick({marker}, 10);
        ASSERT_TRUE(marker->IsDolvenRequestActive()) << c.what;
        while (!tray->GetProducts().IsEmpty()) tray->RemoveProduct(tray->GetProducts()[0].Get());
        tray->AddProduct(KX::utf8string(*c.onTray ? c.onTray : Wanted(marker).c_str()), KX::LuaVar());
        Work(marker);
        EXPECT_EQ(marker->IsClickable(), !c.counts) << c.what;
        EXPECT_EQ(marker->GetDolvenTimer() > 0, c.counts) << c.what;
        // When the work does not count, the product stays on the tray, also where the script's
        // onDeliver returned true.
        EXPECT_EQ(tray->GetProducts().IsEmpty(), c.counts) << c.what;
        // 600 ticks exceed the 500 that counted work needs, so a request still up afterwards was
        // not being worked.
        Tick({marker}, 600);
        EXPECT_EQ(marker->IsDolvenRequestActive(), !c.counts) << c.what;
    }
}

TEST_F(CrimeSceneMarkerTest, WithoutProductsNoRequestStartsAndMissingEntriesPlayNothingAndLastNoTime) {
    world.Run(R"(
        levelDesc = {
            activeCrimeSceneMarkers = {
                { tableName = 'E', active = 'true', requests = 'dolven', delays = '0' },
            },
        }
    )");
    CrimeSceneMarker* empty = Marker("E");
    Init({empty});
    {
        // Covers just these 50 ticks. The request stays pending through all of them, yet the
        // message is expected once and not once per tick.
        KX::TestSupport::LogCapture log;
        Tick({empty}, 50);
        EXPECT_EQ(log.Count("dolvenProducts"), 1) << log.Text();
    }
    EXPECT_FALSE(empty->IsDolvenRequestActive());
    EXPECT_EQ(empty->GetOverhead(), nullptr);
    EXPECT_FALSE(empty->GetChair(0)->IsInUse());
    EXPECT_EQ(empty->GetTableState(), TableState::Empty);
    EXPECT_EQ(empty->GetCurrentRequest(), "dolven") << "the request stays pending";

    // A product without its animation and time: the heroine's own animation
    // plays on, and her work ends at the next tick.
    world.Run("levelDesc.activeCrimeSceneMarkers[1].tableName = 'F' levelDesc.dolvenProducts = 'P;'");
    CrimeSceneMarker* bare = Marker("F");
    Init({bare});
    Play("wave");
    StartAndBring(bare);
    EXPECT_FALSE(bare->IsClickable());
    EXPECT_EQ(bare->GetDolvenTimer(), 0);
    EXPECT_EQ(Playing(), "wave");
    Tick({bare}, 1);
    EXPECT_FALSE(bare->IsDolvenRequestActive());
}

TEST_F(CrimeSceneMarkerTest, AProductWithAMinigameShortensTheWorkAndOpensTheShiftsMinigame) {
    world.Run(kTwoMarkers);
    // With P as the single product, the random pick cannot miss the one that has a minigame.
    world.Run(
        "levelDesc.dolvenProducts = 'P' level.productDolvenSettings = { P = { minigame = 'xray' } } "
        "levelDesc.xray = { 'easy', 'hard' }");
    // The order gives the indices used below: lung is 0, xray is 1.
    shift->ReadMinigames(world.Run("return { minigames = { 'lung', 'xray' } }"));
    CrimeSceneMarker* a = Marker("A");
    Init({a});
    Abilities("{ 0, 0, 0, 0, 2 }");
    Tick({a}, 10);
    ASSERT_TRUE(a->IsDolvenRequestActive());
    EXPECT_EQ(a->GetOrder()->GetTable().Get("minigame").AsString(), "xray");
    tray->AddProduct(KX::utf8string("#P"), KX::LuaVar());
    Work(a);
    EXPECT_TRUE(a->IsMinigamePending()) << "found though the delivered item has left the step";
    EXPECT_EQ(a->GetMinigameId(), "xray");
    // A minigame puts 300 in place of the product's 5000, and the two ability levels take 30 off;
    // 27 ticks of 10 then finish it.
    EXPECT_EQ(a->GetDolvenTimer(), 270) << "300 less 10 %";
    EXPECT_EQ(shift->GetMinigameVariant(1), "easy");

    Tick({a}, 27);
    EXPECT_FALSE(a->IsDolvenRequestActive());
    EXPECT_FALSE(a->IsMinigamePending());
    EXPECT_EQ(shift->GetMinigamePlayCount(1), 1);
    // The variant moves on with the play count: with nothing played it is the first of the xray
    // list, after one play the second.
    EXPECT_EQ(shift->GetMinigameVariant(1), "hard");

    // An id that is no minigame, or not one of the shift's, opens nothing.
    for (const char* id : {"lab", "yoga"}) {
        a->LaunchMinigame(KX::utf8string(id));
        EXPECT_EQ(shift->GetMinigamePlayCount(0), 0) << id;
        EXPECT_EQ(shift->GetMinigamePlayCount(1), 1) << id;
    }
}

TEST_F(CrimeSceneMarkerTest, AdvancingPaysARunningRequestEvenWithNoRequestLeftToCount) {
    world.Run(kTwoMarkers);
    CrimeSceneMarker* a = Marker("A");
    Init({a});
    Tick({a}, 10);
    ASSERT_TRUE(a->IsDolvenRequestActive());
    const int score = shift->GetScore().GetValue();
    // Ends the request without any work done. Payment depends on a request being up, while the
    // countdown and the removal from the list depend on nrRequests.
    a->AdvanceRequest(1);
    EXPECT_FALSE(a->IsDolvenRequestActive());
    EXPECT_EQ(shift->GetScore().GetValue(), score + 10);
    EXPECT_EQ(a->GetRequests().Count(), 2) << "nrRequests is 0: no request is removed";
    a->AdvanceRequest(1);
    EXPECT_EQ(shift->GetScore().GetValue(), score + 10) << "paid once";

    // A patient's request counts down and moves on to the next one.
    a->SetNrRequests(2);
    // Starting from 2, this call takes off "dolven" and its delay of 100, leaving "x" with 0; the
    // second call empties the list and ends the marker's turn.
    a->AdvanceRequest(1);
    EXPECT_EQ(a->GetNrRequests(), 1);
    EXPECT_EQ(a->GetCurrentRequest(), "x");
    EXPECT_EQ(a->GetCurrentDelay(), 0);
    EXPECT_TRUE(a->IsActive());
    a->AdvanceRequest(1);
    EXPECT_TRUE(a->GetRequests().IsEmpty());
    EXPECT_FALSE(a->IsActive());
}

TEST_F(CrimeSceneMarkerTest, HandingOverHidesTheSpentMarkersCompanionAndClickingPicksTheWorkSpot) {
    world.Run(kTwoMarkers);
    Object* tape = Add("{ class = 'Object', name = 'tape', x = 0, y = 0 }");
    tape->SetVisible(true);
    CrimeSceneMarker* a = Marker("A", "obj = 'tape'");
    Init({a});
    a->SetWorkPos(KX::Pointf(5.0f, 6.0f));
    a->OnLevelInitialized();
    EXPECT_EQ(a->GetCompanionObject(), "tape");
    // This spot serves while the heroine's request is up; the click before that leaves the
    // position at (5, 6).
    world.Run("A.dolvenWorkPosition = { x = 40, y = 60 }");

    EXPECT_FALSE(a->OnClick());
    EXPECT_EQ(a->GetWorkPos(), KX::Pointf(5.0f, 6.0f));
    Tick({a}, 10);
    ASSERT_TRUE(a->IsDolvenRequestActive());
    EXPECT_FALSE(a->OnClick());
    EXPECT_EQ(a->GetWorkPos(), KX::Pointf(40.0f, 60.0f));

    EXPECT_TRUE(tape->IsVisible());
    // With 1 left to count, advancing spends the marker, which is what lets it hand over.
    world.Run("A.nrRequests = 1");
    a->AdvanceRequest(1);
    EXPECT_TRUE(tape->IsVisible()) << "handed over only at the next tick";
    // A reservation puts the hand-over off and does not cancel it: it comes at the first tick
    // after the reservation ends.
    a->SetReserved(true);
    Tick({a}, 1);
    EXPECT_TRUE(tape->IsVisible()) << "a reserved marker does not hand over";
    a->SetReserved(false);
    Tick({a}, 1);
    EXPECT_FALSE(tape->IsVisible());
}

TEST_F(CrimeSceneMarkerTest, TheQueueSeatsAPatientOnlyAtAnEmptyMarkerWithoutTheHeroinesRequest) {
    world.Run(kTwoMarkers);
    CrimeSceneMarker* a = Marker("A");
    Init({a});
    CrimeSceneMarkerQueue queue;
    CustomerGroup* group = Group(1);
    Customer* patient = group->GetMainCustomer();
    EXPECT_FALSE(queue.CanSeatCustomer(nullptr));
    EXPECT_FALSE(queue.CanSeatCustomer(patient)) << "no marker yet";
    // The heroine's request is shown before the patient is sent there.
    Tick({a}, 10);
    ASSERT_TRUE(a->IsDolvenRequestActive());
    group->AssignTable(a);
    // An empty marker and a mood of 5 would both allow seating, so the refusal can come only from
    // the heroine's request.
    a->SetTableState(TableState::Empty);
    group->SetMood(5);
    EXPECT_FALSE(queue.CanSeatCustomer(patient)) << "the heroine's request is shown there";
    // Ends the request. No tick follows, so no new one starts and the cases below turn on mood and
    // state alone.
    a->AdvanceRequest(1);

    struct Case {
        const char* what;
        int mood;
        int state;
        bool seats;
    };
    // Mood 2 still seats and 1 does not; the occupied case uses mood 5 so that mood cannot be the
    // reason for its refusal.
    for (const Case& c :
         {Case{"mood 2 at an empty marker", 2, TableState::Empty, true}, Case{"mood 1", 1, TableState::Empty, false},
          Case{"occupied marker", 5, TableState::Occupied, false}}) {
        group->SetMood(c.mood);
        a->SetTableState(c.state);
        EXPECT_EQ(queue.CanSeatCustomer(patient), c.seats) << c.what;
    }
}

}  // namespace
