// The daily challenge's card, on the demo's own description: the challenge
// shown at once or revealed when the opening draws it, the stars and
// diamonds of its shift, the clock, "play", and what closing and removal
// tell the daily challenges manager and the card's owner.

#include "source/dialogs/DailyDialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/framework/TaskTickUpdate.h"
#include "engine/io/DataManager.h"
#include "engine/platform/Time.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/cm/objects/ThresholdSprite.h"
#include "source/game/profile/MazDailyChallengesManager.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/source/dialogs/CardTestSupport.h"

namespace {

// Drives the daily challenge card through a scene, its manager and a player whose profile the
// tests alter. The fixture puts a pool of one challenge on disk, starts the manager and leaves it
// with nothing drawn, so a test picks the card's path: draw first and the card opens complete, or
// open first and the card reveals what its own opening drew. Time is stepped by hand, nodes before
// animations, and results are read from named nodes, logged sounds and the manager's challenge.
// This constant is the length of one step, so moments in the reveal are known only to the nearest
// 10 ms.
constexpr int kDailyStepMs = 10;
// One turn in radians, 360 degrees times pi / 180, because the tests compare it with node
// rotations.
constexpr float kFullTurn = 360.0f * 0.017453292f;

// Episode 1's second shift is its daily shift, with a goal and the daily
// star rewards.
const char* const kDailyEpisodes = R"(
episodeLevels = { { shifts = { { { "a1.lua" } }, { { "a_daily.lua" } } } } }
challenges = { { [2] = { goal = 12500 } } }
scoreDefinitions = { { {}, {}, {}, { daily1Star = 1, daily2Star = 2, daily3Star = 5.7 } } }
scenes.game = { class = "Scene", name = "game" }
texts.DIGIT_GROUPING_SYMBOL = ","
texts.DAILY_TEST = "Earn %g coins, %g at least"
)";

// One challenge with one hero, drawn only while the card is open; a window
// of a day.
const char* const kDailyPool = R"(
forceHour = false
startOnlyWithDialog = true
availabilityTime = 86400
timeForNewHour = 10
timeForNewMinute = 0
dailychallenges = { { chId = "d1", episodeId = 1, shiftId = 2, chImageId = "rule_pic",
                      locationImageId = "place_pic", descriptionTextId = "DAILY_TEST" } }
heroes = { { heroId = "h1", heroImageId = "hero_pic", unavailableForChallenges = {} } }
)";

// Two clocks run here and they don't move together. The member now is the system time in date
// units and changes only when a test adds to it; cards.now is the running time in milliseconds
// that Steps advances. A long run of Steps therefore leaves the day's window where it was.
class DailyDialogTest : public CardTest::CardWorld {
protected:
    void SetUp() override {
        CardWorld::SetUp();
        // A failed ASSERT in the base set-up returns only from that function, so without this
        // check the rest would go on with a world that isn't ready.
        if (HasFatalFailure()) return;
        KX::SetSystemTimeSource([this] { return now; });
        player = UseEpisodes(kDailyEpisodes);
        ASSERT_NE(player, nullptr);
        // The pool has to be on disk before Start. A test that wants another pool writes the file
        // again and calls Start again.
        GameTest::WriteWholeFile("script/DailyChallenges.lua", kDailyPool);
        daily = player->GetDailyChallengesManager();
        ASSERT_NE(daily, nullptr);
        daily->Start();
        // With startOnlyWithDialog set and no card open, starting must draw nothing; the reveal
        // test depends on this empty state.
        ASSERT_FALSE(daily->GetChallenge());
    }
    // The time source captures the fixture, so it has to be taken out before the fixture is
    // destroyed, or a later time query would read a dead object.
    void TearDown() override { KX::SetSystemTimeSource(nullptr); }

    // The day's challenge drawn before the card opens.
    void DrawChallenge() {
        // Mode 1 registers with the manager as an open card does, which permits a draw, and mode 0
        // withdraws again. The challenge stays drawn afterwards, so the card opened next finds it
        // ready.
        daily->SetMode(1);
        daily->SetMode(0);
        ASSERT_TRUE(daily->GetChallenge());
    }
    // Gives null when the card can't be made, which callers must assert on. The returned pointer
    // is the test's own hold on the card, so its state can still be read after the scene has
    // removed it.
    KX::SmartPtr<DailyDialog> Open() {
        KX::SmartPtr<DailyDialog> card = CreateDialogOf<DailyDialog>(Active(), KX::utf8string("daily_dialog"));
        if (card) Active()->ShowDialog(KX::SmartPtr<KX::Dialog>(card.Get()));
        return card;
    }
    // Steps of 10 ms: the scene's nodes, then the animations.
    void Steps(int ms) {
        // The clock moves first, so whatever happens in a step is stamped with that step's end. A
        // span that isn't a multiple of 10 is rounded up: 16 ms would run two steps, 20 ms in all.
        for (int done = 0; done < ms; done += kDailyStepMs) {
            cards.now += kDailyStepMs;
            KX::TaskTickUpdate::TickTree(Active(), kDailyStepMs);
            world.App().GetAnimTree()->Advance(kDailyStepMs);
        }
    }
    template <class T = KX::Sprite>
    static T* Node(DailyDialog& card, const std::string& name) {
        return card.FindChild<T>(KX::utf8string(name.c_str()), true);
    }
    static std::string Text(DailyDialog& card, const std::string& name) {
        auto* label = Node<KX::Label>(card, name);
        return label ? label->GetText().c_str() : "<none>";
    }
    std::string Requested() { return world.App().GetSceneManager()->GetRequestedName().c_str(); }
    // The card's own input and its children's are separate switches, and the card counts as usable
    // only with both on.
    static bool InputOn(DailyDialog& card) { return card.IsSelfInputActive() && card.IsChildrenInputActive(); }

    int64_t now = KX::ParseDateTime("2026-05-04 12:00:00.0");
    MazPlayer* player = nullptr;
    MazDailyChallengesManager* daily = nullptr;
    CardTest::NamedPictures pictures{"rule_pic", "place_pic", "hero_pic", "diamond_empty_little:shift_start_ui"};
};

TEST_F(DailyDialogTest, AChallengeAlreadyDrawnShowsAtOnceWithInputOn) {
    DrawChallenge();
    KX::SmartPtr<DailyDialog> card = Open();
    ASSERT_TRUE(card);
    EXPECT_TRUE(InputOn(*card));
    ASSERT_NE(Node(*card, "challenge_img"), nullptr);
    EXPECT_EQ(Node(*card, "challenge_img")->GetImage(), pictures["rule_pic"]);
    ASSERT_NE(Node(*card, "location_img"), nullptr);
    EXPECT_EQ(Node(*card, "location_img")->GetImage(), pictures["place_pic"]);
    ASSERT_NE(Node(*card, "hero_img"), nullptr);
    EXPECT_EQ(Node(*card, "hero_img")->GetImage(), pictures["hero_pic"]);
    for (const char* name : {"challenge_img", "location_img", "hero_img"}) {
        ASSERT_NE(Node(*card, name), nullptr);
        EXPECT_FLOAT_EQ(Node(*card, name)->GetScaleX(), 1.0f) << name;
    }
    for (const char* name : {"descriptionText", "play", "close", "numDiamonds3"}) {
        ASSERT_NE(Node(*card, name), nullptr);
        EXPECT_FLOAT_EQ(Node(*card, name)->GetColor().alpha, 1.0f) << name;
    }
    // Both %g places take the same goal, 12500 from the challenges table, written with the
    // grouping symbol the texts define.
    EXPECT_EQ(Text(*card, "descriptionText"), "Earn 12,500 coins, 12,500 at least");
    ASSERT_NE(Node(*card, "generatingText"), nullptr);
    EXPECT_FLOAT_EQ(Node(*card, "generatingText")->GetColor().alpha, 0.0f);
    // Longer than the whole reveal, which takes about 3700 ms, so a reveal started by mistake
    // would have played its sounds by now.
    Steps(6000);
    EXPECT_TRUE(cards.TimesPlayed("coin_1:sound").empty());
    EXPECT_TRUE(cards.TimesPlayed("trophy_unlocked:sound").empty());
}

// The demo's times: 300 ms before the note blinks, 1500 ms of it, 500 ms
// between the pictures and after the last, a fade of 400 ms.
TEST_F(DailyDialogTest, AChallengeTheOpeningDrawsIsRevealedInTurnAndInputComesOnOnlyAtTheEnd) {
    // No DrawChallenge here: showing the card is what makes the manager draw, and that is what
    // selects the reveal.
    KX::SmartPtr<DailyDialog> card = Open();
    ASSERT_TRUE(card);
    ASSERT_TRUE(daily->GetChallenge());
    EXPECT_FALSE(card->IsSelfInputActive());
    EXPECT_FALSE(card->IsChildrenInputActive());
    for (const char* name : {"challenge_img", "location_img", "hero_img"}) {
        ASSERT_NE(Node(*card, name), nullptr);
        EXPECT_FLOAT_EQ(Node(*card, name)->GetScaleX(), 0.0f) << name;
    }
    for (const char* name : {"descriptionText", "play", "close", "numDiamonds1", "numDiamonds3"}) {
        ASSERT_NE(Node(*card, name), nullptr);
        EXPECT_FLOAT_EQ(Node(*card, name)->GetColor().alpha, 0.0f) << name;
    }

    const int start = cards.now;
    int inputAt = -1;
    float brightest = 0.0f;
    // Stops at the first step with input on; the 6000 ms limit keeps a card that never enables it
    // from hanging the test, and inputAt then stays -1 and fails below.
    while (cards.now - start < 6000 && inputAt < 0) {
        Steps(kDailyStepMs);
        // The note blinks, so its alpha at one moment proves little; the peak over the run shows
        // it was really seen. The null check is needed because the note leaves the card during the
        // loop.
        if (KX::Sprite* note = Node(*card, "generatingText")) brightest = std::max(brightest, note->GetColor().alpha);
        if (InputOn(*card)) inputAt = cards.now - start;
    }
    EXPECT_GT(brightest, 0.5f);
    const auto at = [&](const char* sound) { return cards.FirstPlayed(sound) - start; };
    // The sums behind these moments: 300 + 1500 = 1800 for the first picture, then 2300 and 2800
    // for the others. A further 500 wait and the 400 fade give 3700, when the trophy sounds and
    // input comes on.
    EXPECT_NEAR(at("coin_1:sound"), 1800, 20);
    EXPECT_NEAR(at("coin_2:sound"), 2300, 20);
    EXPECT_NEAR(at("coin_3:sound"), 2800, 20);
    EXPECT_NEAR(at("trophy_unlocked:sound"), 3700, 40);
    EXPECT_NEAR(inputAt, 3700, 40);
    // After a reveal the note is gone from the tree, unlike on a card that opened complete, where
    // it stays at alpha 0.
    EXPECT_EQ(Node(*card, "generatingText"), nullptr);
    for (const char* name : {"challenge_img", "location_img", "hero_img"}) {
        ASSERT_NE(Node(*card, name), nullptr);
        EXPECT_FLOAT_EQ(Node(*card, name)->GetScaleX(), 1.0f) << name;
    }
    for (const char* name : {"descriptionText", "play", "close", "numDiamonds2"}) {
        ASSERT_NE(Node(*card, name), nullptr);
        EXPECT_FLOAT_EQ(Node(*card, name)->GetColor().alpha, 1.0f) << name;
    }
}

// Visibility is spelled as one letter per star, v for visible and h for hidden. With two stars
// won, the full stars read "vvh" and the empty ones and diamond boxes "hhv", and the counts are 0,
// 0 and 5. The third reward is 5.7 in the script and shows as 5; a best score of -1 shows as 0.
TEST_F(DailyDialogTest, UnwonStarsShowTheDiamondsTheyStillPayAndWonOnesNone) {
    struct Case {
        int stars;
        int best;
        const char* score;
        const char* full;   // star_full1..3
        const char* empty;  // star_empty1..3
        const char* boxes;  // diamond_bg1..3
        const char* counts[3];
    } const cases[] = {
        {0, -1, "0", "hhh", "vvv", "vvv", {"1", "2", "5"}},
        {2, 4321, "4321", "vvh", "hhv", "hhv", {"0", "0", "5"}},
        {3, 9000, "9000", "vvv", "hhh", "hhh", {"0", "0", "0"}},
    };
    DrawChallenge();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        // A reference into the player's own statistics, so the values must be set before Open for
        // the new card to show them.
        ShiftStatistics& record = player->GetShiftStatisticsFor(1, 2);
        record.cplv = c.stars;
        record.hhs = c.best;
        KX::SmartPtr<DailyDialog> card = Open();
        ASSERT_TRUE(card);
        const auto shown = [&](const char* prefix) {
            std::string out;
            for (int i = 1; i <= 3; ++i) out += Node(*card, prefix + std::to_string(i))->IsVisible() ? 'v' : 'h';
            return out;
        };
        EXPECT_EQ(Text(*card, "scoreValue"), c.score);
        EXPECT_EQ(shown("star_full"), c.full);
        EXPECT_EQ(shown("star_empty"), c.empty);
        EXPECT_EQ(shown("diamond_bg"), c.boxes);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Text(*card, "numDiamonds" + std::to_string(i + 1)), c.counts[i]) << i + 1;
            const bool won = i < c.stars;
            ASSERT_NE(Node(*card, "little_diamond_" + std::to_string(i + 1)), nullptr);
            // The little diamond has the empty picture exactly while its star is unwon: with two
            // stars, the first two carry another picture and the third the empty one.
            EXPECT_EQ(Node(*card, "little_diamond_" + std::to_string(i + 1))->GetImage() ==
                          pictures["diamond_empty_little:shift_start_ui"],
                      !won)
                << i + 1;
        }
        Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(card.Get()));
    }
}

TEST_F(DailyDialogTest, TheCardDarkensWhatLiesBehindItOnlyWhenItsDescriptionAsks) {
    // The description is changed before the card is created, as the flag is checked straight after
    // creation. The nil case removes the key, and a missing key must count as false.
    for (const char* darken : {"true", "false", "nil"}) {
        SCOPED_TRACE(darken);
        world.Run(std::string("dialogs.daily_dialog.darkenBackground = ") + darken);
        KX::SmartPtr<DailyDialog> card = CreateDialogOf<DailyDialog>(Active(), KX::utf8string("daily_dialog"));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->doDarkenBackground, std::string(darken) == "true");
        Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(card.Get()));
    }
}

TEST_F(DailyDialogTest, TheScoreRowIsCentredTitleBeforeValue) {
    DrawChallenge();
    player->GetShiftStatisticsFor(1, 2).hhs = 123456;
    KX::SmartPtr<DailyDialog> card = Open();
    ASSERT_TRUE(card);
    auto* title = Node<KX::Label>(*card, "scoreTitle");
    ASSERT_NE(title, nullptr);
    auto* value = Node<KX::Label>(*card, "scoreValue");
    ASSERT_NE(value, nullptr);
    // Laid out 10 units either side of the middle.
    const float total = title->GetWidth() + 10.0f + value->GetWidth() + 10.0f;
    // With a title 100 wide and a value 60 wide the total is 180, which puts the title at -90 and
    // the value at -90 + 100 + 30 = 40.
    EXPECT_FLOAT_EQ(title->GetX(), -total / 2.0f);
    EXPECT_FLOAT_EQ(value->GetX(), -total / 2.0f + title->GetWidth() + 30.0f);
    // The left anchor makes the title's x its left edge, which the sum above relies on.
    EXPECT_EQ(title->GetAnchor().kind, KX::AnchorPoint::Left);
}

// In the first case 9 h 5 min 7 s are 32707 s of 86400, so about 0.621 of the window has passed,
// and the little hand stands 7/60 of a turn back from zero. The share passed stays within 0 and 1:
// 100 hours left of a 24-hour window gives 0, though the hours still read "100", and a negative
// time left gives 1 with zeros on the clock.
TEST_F(DailyDialogTest, TheClockReadsTheTimeLeftAndTurnsWithTheTimeGoneBy) {
    struct Case {
        int window;
        int left;
        const char* h;
        const char* m;
        const char* s;
        float passed;
        float seconds;  // the little hand, in turns
    } const cases[] = {
        {86400000, (9 * 3600 + 5 * 60 + 7) * 1000, "09", "05", "07", 1.0f - 32707.0f / 86400.0f, -7.0f / 60.0f},
        {86400000, 0, "00", "00", "00", 1.0f, 0.0f},
        {86400000, 100 * 3600000, "100", "00", "00", 0.0f, 0.0f},
        // An empty window: no time passed; time already over: none left.
        {0, 5000, "00", "00", "05", 0.0f, -5.0f / 60.0f},
        {3600000, -2500, "00", "00", "00", 1.0f, 0.0f},
    };
    DrawChallenge();
    KX::SmartPtr<DailyDialog> card = Open();
    ASSERT_TRUE(card);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        card->ShowTime(c.window, c.left);
        EXPECT_EQ(Text(*card, "timeH"), c.h);
        EXPECT_EQ(Text(*card, "timeM"), c.m);
        EXPECT_EQ(Text(*card, "timeS"), c.s);
        ASSERT_NE(Node(*card, "clock_pointer"), nullptr);
        EXPECT_NEAR(Node(*card, "clock_pointer")->GetRotation(), c.passed * kFullTurn, 1e-4);
        ASSERT_NE(Node<ThresholdSprite>(*card, "clock_frame_passed"), nullptr);
        EXPECT_NEAR(Node<ThresholdSprite>(*card, "clock_frame_passed")->GetProgress(), c.passed, 1e-6);
        ASSERT_NE(Node(*card, "clock_pointer_little"), nullptr);
        EXPECT_NEAR(Node(*card, "clock_pointer_little")->GetRotation(), c.seconds * kFullTurn, 1e-4);
    }
    // Every frame reads the manager: a day's window started at noon, 9 h
    // 5 min 7 s before its end.
    now += (14 * 3600 + 54 * 60 + 53) * int64_t(KX::kTimeUnitsPerSecond);
    // 24:00:00 less the 14:54:53 added leaves 09:05:07. The manager has to take in the new time
    // before the card's next step reads it, and Steps doesn't move the system time, so the seconds
    // stay exact.
    daily->Update(0);
    Steps(kDailyStepMs);
    EXPECT_EQ(Text(*card, "timeH") + ":" + Text(*card, "timeM") + ":" + Text(*card, "timeS"), "09:05:07");
}

TEST_F(DailyDialogTest, PlayStartsTheChallengesShiftOutsideTheShop) {
    DrawChallenge();
    player->GetProperties()["startInShop"] = true;
    KX::SmartPtr<DailyDialog> card = Open();
    ASSERT_TRUE(card);
    const std::string before = Requested();
    // A command the card doesn't know must not request a scene.
    card->HandleCommand(KX::utf8string("retry"), nullptr);
    EXPECT_EQ(Requested(), before);
    ASSERT_NE(Node<KX::Button>(*card, "play"), nullptr);
    Node<KX::Button>(*card, "play")->Click();
    EXPECT_EQ(Requested(), "game");
    EXPECT_EQ(world.App().GetSceneManager()->GetBundleName(KX::utf8string("game")), "bundle_room1_2");
    EXPECT_EQ(player->GetEpisode(), 1);
    EXPECT_EQ(player->GetShift(), 2);
    EXPECT_FALSE(player->GetProperties().Get("startInShop").ToBoolean());
    // The flag has to be stored as false, not erased: a missing value could also convert to false
    // and pass the check above.
    EXPECT_TRUE(player->GetProperties().Get("startInShop").IsBoolean());
}

TEST_F(DailyDialogTest, WithoutAChallengeOnlyTheClockAndCloseShowAndPlayIsDisabled) {
    // The script runs from top to bottom, so the empty table appended here replaces the pool's one
    // challenge while its other settings stay.
    GameTest::WriteWholeFile("script/DailyChallenges.lua", std::string(kDailyPool) + "dailychallenges = {}\n");
    daily->Start();
    KX::SmartPtr<DailyDialog> card = Open();
    ASSERT_TRUE(card);
    ASSERT_FALSE(daily->GetChallenge());
    for (const char* name : {"challenge_img", "hero_img", "location_img", "descriptionText", "generatingText",
                             "scoreValue", "score_bg", "star_empty1", "star_full2", "diamond_bg3", "numDiamonds1"}) {
        ASSERT_NE(Node(*card, name), nullptr);
        EXPECT_FALSE(Node(*card, name)->IsVisible()) << name;
    }
    for (const char* name : {"close", "clock_pointer", "timeH"}) EXPECT_TRUE(Node(*card, name)->IsVisible()) << name;
    auto* play = Node<KX::Button>(*card, "play");
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE(play->IsEnabled());
    const std::string before = Requested();
    // Sent straight to the card, past the disabled button, because the command itself must also be
    // refused when there is no challenge.
    card->HandleCommand(KX::utf8string("play"), nullptr);
    EXPECT_EQ(Requested(), before);
    // With nothing to reveal there is no wait, so input is on from the start.
    EXPECT_TRUE(InputOn(*card));
}

// While the card is open the manager may draw a challenge; once it is
// closed or gone it may not. The owner hears of the removal once.
TEST_F(DailyDialogTest, ClosingAndRemovalUnregisterAndTheOwnerHearsOfTheRemovalOnce) {
    // Tells whether the manager still counts a card as open: with the challenge cleared, an update
    // draws a new one only then. When it returns true it leaves that new challenge in place.
    const auto drawsWhileCleared = [this] {
        daily->ClearCurrentChallenge();
        daily->Update(kDailyStepMs);
        return daily->GetChallenge() != nullptr;
    };
    KX::SmartPtr<DailyDialog> card = Open();
    ASSERT_TRUE(card);
    int removed = 0;
    card->SetOnRemoved([&removed] { ++removed; });
    EXPECT_TRUE(drawsWhileCleared());
    // Outlasts the reveal of about 3700 ms, so the card takes input by the time "close" is
    // clicked.
    Steps(4000);
    const std::filesystem::path profiles(world.Content().ProfilesPath());
    // Deleted so that its return after the click proves that closing saved the profiles.
    std::filesystem::remove(profiles);
    ASSERT_NE(Node<KX::Button>(*card, "close"), nullptr);
    Node<KX::Button>(*card, "close")->Click();
    EXPECT_TRUE(std::filesystem::exists(profiles));
    EXPECT_FALSE(drawsWhileCleared());
    // Closing and removal are separate moments: the manager is let go at the click, but the owner
    // is told only once the card has left its scene.
    EXPECT_EQ(removed, 0);

    // Registered again in the meantime (as by another card), the manager is
    // let go once more when the card leaves its scene.
    daily->SetMode(1);
    Steps(1000);
    EXPECT_TRUE(card->IsObsolete());
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(drawsWhileCleared());
    // Marking the card obsolete a second time must not call the owner again.
    card->SetObsolete(true);
    EXPECT_EQ(removed, 1);
}

// A card whose scene goes is neither closed nor removed: it lets the manager
// go when it is released.
TEST_F(DailyDialogTest, ACardReleasedWithItsSceneLetsTheManagerGo) {
    // Made by the data manager and never handed to a scene, so neither closing nor removal by a
    // scene can do the unregistering.
    KX::SmartPtr<KX::Dialog> card = world.App().GetDataManager()->CreateDialog(KX::utf8string("daily_dialog"));
    ASSERT_TRUE(dynamic_cast<DailyDialog*>(card.Get()));
    card->Show();
    daily->ClearCurrentChallenge();
    // A draw here proves that Show alone registered the card; without this check the last
    // expectation could pass for a card that never registered.
    daily->Update(kDailyStepMs);
    EXPECT_TRUE(daily->GetChallenge());
    // Dropping the test's pointer releases the card, and the update after it must then draw
    // nothing.
    card = nullptr;
    daily->ClearCurrentChallenge();
    daily->Update(kDailyStepMs);
    EXPECT_FALSE(daily->GetChallenge());
}

}  // namespace
