// A waiting group's mood: how far its mood timer moves in 16 ms frames at
// each kind of place, the loss of a heart with its rest, changes and gains
// of mood with their sounds, looks and leaving, the entertainer's reward,
// and the nine hearts that show it.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/modifiers/ModifierGroup.h"
#include "source/cm/feedback/FloaterLayer.h"
#include "source/cm/objects/Station.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/Chair.h"
#include "source/game/places/Table.h"
#include "source/game/products/Order.h"
#include "source/game/products/OrderBalloon.h"
#include "source/game/profile/Player.h"
#include "source/game/scenery/MoodModifier.h"
#include "source/game/shift/ShiftState.h"
#include "tests/source/game/places/TableTestSupport.h"

namespace {

// Writes down what groups tell the shift's challenge about their mood.
class MoodChallenge : public Challenge {
public:
    // Changes of mood and visits go into one list, so a test can check their order as well as
    // their number.
    void OnMoodChanged(int mood) override { log.push_back("mood " + std::to_string(mood)); }
    void OnGroupEntertained(CustomerGroup*, bool belowEcstatic) override {
        log.push_back(std::string("entertained") + (belowEcstatic ? " below ecstatic" : ""));
    }
    std::vector<std::string> log;
};

// Every test starts with one group at the lookout, and most drive UpdateMood directly, so that
// only the mood moves. The script values are chosen to make the sums come out in whole 16 ms
// frames or in easy fractions.
class MoodTest : public TableTest::SeatFixture {
protected:
    MoodTest() {
        // The top layer has to be there before the first group is made, because the hearts are
        // hung on it when they are built.
        level->SetTopLayer(level->GetLayer(8));
        floaters = new FloaterLayer();
        level->SetFloaterLayer(floaters.Get());
        shift->challenges.SetCurrentChallenge(moods);
        // The 30 units of height are the full fill of a heart; the draining test measures its 15
        // against them.
        for (const char* name :
             {"mood_heart_little:gamescene", "mood_heart_little_golden:gamescene", "mood_heart_empty:gamescene",
              "mood_heart_golden:gamescene", "mood_heart:gamescene", "big_heart:gamescene"})
            Picture(name, 40, 30);
        // All difficulty multipliers are 1, so drop times are not scaled, and the rest of 48 ms is
        // three frames. chairModifier and chairmodifier differ only in case yet are two values:
        // 0.2 counts for a bought chair at a table, 0.3 for a decorated wait-zone chair.
        world.Run(
            "levelDesc = { metadifficultyMoodMultiplier = { 1, 1, 1 } }\n"
            "MoodStartDecreaseAnimRelative = 0.6 MoodStartShakeTimeMS = 50 MoodFillDuration = 300\n"
            "HeartBreakDelayTime = 48 MoodHeartsAppearLapse = 100 HeartsEatingHideDelay = 1000\n"
            "HeartAnimationParameters = { loseHeartSound = 'heart_breaks:sound', jumpDuration = 100 }\n"
            "moodModifiers = { chairModifier = 0.2, traysModifier = 0.1, chairmodifier = 0.3, plant = 0.25,\n"
            "                  radio = 0.125 }\n"
            "floaters = { addHearts = { text = 'hearts' } }");
        // The modifiers are collected, and the register's strength counted,
        // on the level's first look: the plants count once bought.
        plants = {Modifier("plant1", "moodId = 'plant', isGlobal = true"),
                  Modifier("plant2", "moodId = 'plant', isGlobal = true")};
        // The register is bought from the start, but it counts only for groups in the counter's
        // queue, so the other tests are not slowed by it.
        Modifier("register", "moodId = 'radio', isCashRegister = true")->SetUpgradeMark(true);
        // Made last, because working out its drop speed is already a look at the modifiers; one
        // added later would be missed.
        group = Waiting("p");
    }

    // A group of one patient waiting at the lookout, its heart's drop time
    // 160 ms at full speed, its rest over.
    CustomerGroup* Waiting(const std::string& patientName) {
        // The list owns the groups, so the plain pointer returned here stays valid while the list
        // grows.
        groups.push_back(MakeGroup());
        CustomerGroup* made = groups.back().Get();
        Customer* patient = AddCustomer(patientName, made);
        // The drop time must be in the patient's script table before the timer is reset, as the
        // reset takes the heart's duration from it.
        patient->GetTable()["moodDropTime"] = 160;
        made->OverwriteState(CustomerGroupState::WaitingAtLookout);
        made->UpdateMoodDropSpeed(0.0f);
        made->ResetMoodDropTimer();
        // An armed heart break would hold the timer for the first three frames and shift every
        // count in the tests.
        made->SetHeartBreakArmed(false);
        return made;
    }
    void Frames(CustomerGroup* g, int count) {
        for (int i = 0; i < count; ++i) g->UpdateMood(16);
    }
    // Hearts come in the order of the node's children, which is also their order from left to
    // right; index i is the heart of mood i.
    std::vector<KX::Sprite*> Hearts(CustomerGroup* g) {
        std::vector<KX::Sprite*> hearts;
        for (KX::GameNode* child = g->GetHeartsNode()->GetFirstChild(); child; child = child->GetNextSibling())
            hearts.push_back(dynamic_cast<KX::Sprite*>(child));
        return hearts;
    }
    // The fill is the heart's first child, drawn within it; tests tell the two apart by their
    // pictures.
    static KX::Sprite* Fill(KX::Sprite* heart) { return dynamic_cast<KX::Sprite*>(heart->GetFirstChild()); }
    int Asked(const std::string& sound) const {
        int count = 0;
        // Each exact match adds one, since the comparison counts as 0 or 1. The recorder notes
        // that a sound was asked for, not that it was heard.
        for (const std::string& name : sounds.asked) count += name == sound;
        return count;
    }
    MoodModifier* Modifier(const std::string& name, const std::string& keys) {
        return dynamic_cast<MoodModifier*>(Add("{ class = 'MoodModifier', name = '" + name + "', " + keys + " }"));
    }

    CmTest::SoundRecorder sounds;
    KX::SmartPtr<FloaterLayer> floaters;
    std::shared_ptr<MoodChallenge> moods = std::make_shared<MoodChallenge>();
    // Index 0 is the fixture's own group; groups made by a test follow from 1 on.
    std::vector<KX::SmartPtr<CustomerGroup>> groups;
    CustomerGroup* group = nullptr;
    // Not bought at first, so they slow nothing until a test marks them.
    std::vector<MoodModifier*> plants;
};

TEST_F(MoodTest, EachFrameTheMoodTimerMovesByTheTruncatedShareOfItsPlace) {
    struct Case {
        const char* place;
        std::function<void(CustomerGroup*, Customer*)> arrange;
        int32_t perFrame;
    };
    int tables = 0;
    const auto atTable = [&](const std::string& name, bool upgraded, float extra) {
        // The inner function is run long after atTable has returned, so it copies name, upgraded
        // and extra; only the counter, which lives in the test, is shared by reference.
        return [=, &tables](CustomerGroup* g, Customer*) {
            Table* table = AddTable(name.empty() ? "T" + std::to_string(++tables) : name, 0, 0);
            g->AssignTable(table);
            g->UpdateMoodDropSpeed(extra);
            // Marked after the speed, so that only the table's share tells.
            table->SetUpgradeMark(upgraded);
        };
    };
    // Each result is the 16 ms times the speed and the share of the place, cut to whole
    // milliseconds. Half speed gives 8. The upgraded table's 6, 3 and 0 fit a share of 0.4: 6.4,
    // 3.2 and 0.64. The decorated chair gives 16 * 0.7 = 11.2, so 11.
    const Case cases[] = {
        {"the lookout", [](CustomerGroup*, Customer*) {}, 16},
        {"a plain table at half speed", atTable("", false, 0.5f), 8},
        {"an upgraded table at full speed", atTable("", true, 0.0f), 6},
        {"an upgraded table at half speed", atTable("", true, 0.5f), 3},
        {"an upgraded table at the slowest speed", atTable("", true, 0.9f), 0},
        {"the wait-zone table", atTable("table_wait-1", false, 0.0f), 0},
        {"the way out of the wait spot",
         [](CustomerGroup*, Customer* patient) { patient->SetWalkingToOutsidePoint(true); }, 0},
        {"a decorated wait-zone chair",
         [this](CustomerGroup*, Customer* patient) {
             // Station waitzone_chair3 counts as decorated because the player's list for room1
             // holds 'chair_03'; there is no such entry for chair 4.
             dynamic_cast<Station*>(Add("{ class = 'Station', name = 'waitzone_chair3' }"))->Place(patient);
         },
         11},
        {"a plain wait-zone chair at the slowest speed",
         [this](CustomerGroup* g, Customer* patient) {
             dynamic_cast<Station*>(Add("{ class = 'Station', name = 'waitzone_chair4' }"))->Place(patient);
             // 0.95 would leave a speed of 0.05 and 0.8 ms, cut to 0. The speed is held at 0.1
             // instead, which gives 1.6 and so 1.
             g->UpdateMoodDropSpeed(0.95f);
         },
         1},
    };
    Player* player = GetCurrentGamePlayer();
    ASSERT_NE(player, nullptr);
    // The list has to be in the profile before the loop, since the cases place their patients and
    // run their frames there.
    player->GetTable()["room1"] = world.Run("return { 'lamp', 'chair_03' }");
    int n = 0;
    for (const Case& c : cases) {
        CustomerGroup* g = Waiting("patient" + std::to_string(++n));
        // A duration far beyond three frames keeps a heart from being lost, which would set the
        // timer back.
        g->GetMoodTimer().SetDuration(100000);
        c.arrange(g, g->GetMainCustomer());
        // Three frames tell cutting each frame from cutting the sum: at 6.4 ms a frame the timer
        // must show 18, while the whole sum of 19.2 would show 19.
        Frames(g, 3);
        EXPECT_EQ(g->GetMoodTimer().GetTime(), 3 * c.perFrame) << c.place;
    }
}

TEST_F(MoodTest, BoughtChairsTraysAndModifiersSlowTheDropButNeverStopIt) {
    Table* table = AddTable("T", 0, 0);
    Chair* chair = AddChair("T_chair1", 0, 0);
    table->OnLevelInitialized();
    CustomerGroup* seated = Waiting("seated");
    chair->Place(seated->GetMainCustomer());
    seated->AssignTable(table);

    struct Case {
        const char* what;
        std::function<void()> arrange;
        float extra;
        float rate;
    };
    // The cases build on each other, as nothing bought is taken back: 1 - 0.2 = 0.8, then 0.8 -
    // 0.1 = 0.7. Taking another 0.7 would leave 0, where the rate stops at 0.1.
    const Case cases[] = {
        {"nothing bought", [] {}, 0.0f, 1.0f},
        {"a bought chair", [&] { chair->SetUpgradeMark(true); }, 0.0f, 0.8f},
        {"a bought chair and trays", [&] { table->SetUpgradeMark(true); }, 0.0f, 0.7f},
        {"a speed used up", [] {}, 0.7f, 0.1f},
    };
    for (const Case& c : cases) {
        c.arrange();
        seated->UpdateMoodDropSpeed(c.extra);
        EXPECT_FLOAT_EQ(seated->GetMoodDropRate(), c.rate) << c.what;
    }

    for (MoodModifier* plant : plants) plant->SetUpgradeMark(true);
    // The rate is stored, not worked out when read, so it must be updated after each purchase or
    // change of state. This group has no table, so neither chair nor trays count for it: 1 - 2 *
    // 0.25 = 0.5.
    group->UpdateMoodDropSpeed(0.0f);
    EXPECT_FLOAT_EQ(group->GetMoodDropRate(), 0.5f) << "two bought global modifiers of 0.25";
    group->OverwriteState(CustomerGroupState::InQueueAtCounter);
    // The register takes another 0.125 from the 0.5.
    group->UpdateMoodDropSpeed(0.0f);
    EXPECT_FLOAT_EQ(group->GetMoodDropRate(), 0.375f) << "the counter's queue takes the register's too";
}

TEST_F(MoodTest, AHeartGoesExactlyAtItsTimeTheOvershootCarriesAndTheNextWaitsForTheRest) {
    // 160 * 1.01 = 161.6, a value that rounds to 162 and is cut to 161, so the two ways of setting
    // the duration can be told apart. Despite its name it applies to this group at the lookout.
    world.Run("level.values = { counterMoodDurationMultiplier = 1.01 }");
    group->GetHeartsNode()->SetAlpha(1.0f);
    group->ResetMoodDropTimer();
    ASSERT_EQ(group->GetMoodTimer().GetDuration(), 162) << "a reset rounds 161.6";
    group->SetHeartBreakArmed(false);
    // Put back to 160 so that ten frames of 16 ms reach the limit exactly; nine make 144.
    group->GetMoodTimer().SetDuration(160);
    Frames(group, 9);
    EXPECT_EQ(group->GetMood(), 7);
    EXPECT_EQ(group->GetMoodTimer().GetTime(), 144);
    EXPECT_FALSE(group->HasMoodEverDropped());

    // Reaching the time is enough, it need not be passed. Nothing is left over here, so the next
    // heart starts at 0.
    Frames(group, 1);
    EXPECT_EQ(group->GetMood(), 6) << "160 ms reach a heart of 160";
    EXPECT_TRUE(group->HasMoodEverDropped());
    EXPECT_TRUE(group->IsHeartBreakArmed());
    EXPECT_EQ(group->GetMoodTimer().GetTime(), 0);
    EXPECT_EQ(group->GetMoodTimer().GetDuration(), 161) << "after a loss 161.6 is truncated";
    EXPECT_EQ(Asked("heart_breaks:sound"), 1);
    EXPECT_EQ(moods->log, (std::vector<std::string>{"mood 6"}));

    // The rest of 48 ms holds the timer for three frames.
    Frames(group, 3);
    // 48 ms are used up by exactly three frames, and those frames are not added to the timer.
    EXPECT_FALSE(group->IsHeartBreakArmed());
    EXPECT_EQ(group->GetMoodTimer().GetTime(), 0);
    // 160 ms are still 1 short of the new heart's 161. The next frame makes 176, and the 15 left
    // over count towards the heart after it.
    Frames(group, 10);
    EXPECT_EQ(group->GetMood(), 6);
    Frames(group, 1);
    EXPECT_EQ(group->GetMood(), 5);
    EXPECT_EQ(group->GetMoodTimer().GetTime(), 15) << "176 ms ran past a heart of 161";
}

TEST_F(MoodTest, TheTimerRestsWhereTheGroupDoesNotWait) {
    namespace S = CustomerGroupState;
    for (const KX::utf8string* state : {&S::None, &S::WalkingToTable, &S::WaitingAtDirtyTable, &S::Thinking, &S::Eating,
                                        &S::Leaving, &S::WalkingToCounterFromTable, &S::WalkingToCounter}) {
        // The state is written directly, which puts the group in each state without having to
        // build the tables, counters and orders that lead there.
        group->OverwriteState(*state);
        EXPECT_FALSE(group->IsMoodDropping()) << state->Bytes();
    }
    for (const KX::utf8string* state :
         {&S::Lookout, &S::WaitingAtLookout, &S::Ordering, &S::InQueueAtCounter, &S::Paying}) {
        group->OverwriteState(*state);
        EXPECT_TRUE(group->IsMoodDropping()) << state->Bytes();
    }
    // The loop ended in Paying, where the timer runs, so from here on each switch alone is what
    // stops it. Each is undone before the next is tried.
    group->SetMoodDropPaused(true);
    EXPECT_FALSE(group->IsMoodDropping()) << "paused";
    group->SetMoodDropPaused(false);
    level->IncPaused();
    EXPECT_FALSE(group->IsMoodDropping()) << "level paused";
    level->DecPaused();
    shift->SetShiftState(ShiftState::Finishing);
    EXPECT_FALSE(group->IsMoodDropping()) << "shift finishing";
    shift->SetShiftState(ShiftState::None);
    group->SetMoodDropEnabled(false);
    EXPECT_FALSE(group->IsMoodDropping()) << "disabled";
}

TEST_F(MoodTest, MoodChangesStayInRangeWithTheirSoundsAndEcstasyEndsTheDrop) {
    struct Case {
        int32_t from, delta, to;
        const char* sound;
    };
    // 7 + 5 is held at 8 and 1 - 3 at 0. The start moods are all different, because they also name
    // the patients.
    const Case cases[] = {
        {7, 5, 8, nullptr},
        {1, -3, 0, "customer_becomes_angry:sound"},
        {2, -1, 1, "customer_becomes_annoyed:sound"},
        {4, 0, 4, nullptr},
    };
    for (const Case& c : cases) {
        CustomerGroup* g = Waiting("patient" + std::to_string(c.from));
        g->SetMood(c.from);
        // Cleared after the start mood is set, so that only the sounds of the change itself are
        // counted.
        sounds.asked.clear();
        g->ChangeMood(c.delta);
        EXPECT_EQ(g->GetMood(), c.to) << c.from << " + " << c.delta;
        EXPECT_EQ(g->IsMoodDropEnabled(), c.to != CustomerGroup::MaxMood) << c.from << " + " << c.delta;
        EXPECT_EQ(g->HasMoodEverDropped(), c.delta < 0);
        // A case without a sound is not checked for silence; nullptr just means that no sound is
        // expected of it here.
        if (c.sound) {
            EXPECT_EQ(Asked(c.sound), 1) << c.from << " + " << c.delta;
        }
    }
    // A change of 0 is told as well, while the start moods set with SetMood leave no entry.
    EXPECT_EQ(moods->log, (std::vector<std::string>{"mood 8", "mood 0", "mood 1", "mood 4"}));
    // The first case's group, at index 1, is the one that reached the highest mood. Its timer is
    // given the longest possible duration and set back to 0.
    CustomerGroup* ecstatic = groups[1].Get();
    EXPECT_EQ(ecstatic->GetMoodTimer().GetDuration(), INT_MAX);
    EXPECT_EQ(ecstatic->GetMoodTimer().GetTime(), 0);
}

TEST_F(MoodTest, FallingBelowAngryLeavesAndAGroupWithoutHeartsIgnoresChanges) {
    group->SetMood(0);
    // At mood 0 there is no heart left to lose, so one more step down sends the group away instead
    // of changing the number.
    group->ChangeMood(-1);
    EXPECT_EQ(group->GetState(), CustomerGroupState::Leaving);
    EXPECT_TRUE(shift->GetLeaveIfArrivingAngry());
    EXPECT_EQ(group->GetHeartsNode(), nullptr) << "hidden, then let go on leaving";
    EXPECT_TRUE(group->IsWaitingForCounterSpace()) << "no counter with room";
    EXPECT_TRUE(group->HasMoodEverDropped());

    CustomerGroup* gone = Waiting("q");
    // Without its hearts node a group counts as done with its mood: the change is dropped whole,
    // not held at a limit.
    gone->ReleaseHeartsNode();
    gone->ChangeMood(-3);
    EXPECT_EQ(gone->GetMood(), CustomerGroup::StartMood);
}

TEST_F(MoodTest, PatientsTakeTheLookOfTheirMoodAndPlace) {
    Table* table = AddTable("T", 0, 0);
    // The table can be reached from scripts under its own name; the looks below are built by
    // adding an ending to this animation.
    world.Run("T.orderAnimation = 'sit_order_left'");
    Customer* patient = group->GetMainCustomer();
    patient->SetBaseAnimation(KX::utf8string("patient"));
    // The look a patient falls back to when neither its table nor the wait zone has one for its
    // state.
    patient->GetDefaultAnimation().animation = "idle";
    struct Case {
        const char* place;
        bool atTable;
        const KX::utf8string* state;
        bool dressroom;
        int32_t from, delta;
        const char* look;
    };
    // The mood after the change decides: 6 + 1 = 7 is happy, 6 - 5 = 1 is sick but only with the
    // dressroom table, and 3 + 1 = 4 is normal even there. In the wait zone 0 gives "sit_dead".
    // The last case sits at a table without ordering, so the order animation is not used.
    const Case cases[] = {
        {"", true, &CustomerGroupState::Ordering, false, 6, 1, "sit_order_left_happy"},
        {"", true, &CustomerGroupState::Ordering, true, 6, -5, "sit_order_left_sick_normal"},
        {"", true, &CustomerGroupState::Ordering, true, 3, 1, "sit_order_left_normal"},
        {"waitzone", false, &CustomerGroupState::WaitingAtLookout, false, 1, -1, "sit_dead"},
        {"", true, &CustomerGroupState::WaitingAtLookout, false, 3, 1, "idle"},
    };
    for (const Case& c : cases) {
        // Every case starts from walking, so a look left over from the case before cannot pass the
        // check.
        patient->PlayAnimation(Animation(KX::utf8string("walk"), 0, 100, Animation::kStay, 0, false, 2, -1, -1, {}));
        group->SetPlace(KX::utf8string(c.place));
        group->AssignTable(c.atTable ? table : nullptr);
        group->OverwriteState(*c.state);
        group->SetDressroomTable(c.dressroom);
        group->SetMood(c.from);
        group->ChangeMood(c.delta);
        EXPECT_EQ(patient->GetCurrentAnimation().animation.Bytes(), c.look) << c.look;
    }
}

TEST_F(MoodTest, GainedHeartsAreAnimatedNotDroppedAndChimeOnceEach) {
    group->SetMood(6);
    // Only 2 of the 3 hearts fit below the limit of 8. The shown hearts and the floater follow
    // those 2, while the chime is asked for once for each of the 3.
    group->AddHearts(3);
    EXPECT_EQ(group->GetMood(), CustomerGroup::MaxMood);
    EXPECT_EQ(group->GetHeartsShown(), 2);
    EXPECT_FALSE(group->IsMoodDropEnabled());
    EXPECT_FALSE(group->IsMoodDropping());
    EXPECT_EQ(group->GetMoodTimer().GetDuration(), INT_MAX);
    EXPECT_EQ(Asked("gain_1heart:sound"), 3);
    EXPECT_EQ(moods->log, (std::vector<std::string>{"mood 8"}));
    const std::vector<KX::Sprite*> hearts = Hearts(group);
    // The eight hearts below the current one are small and golden; the current heart, index 8,
    // shows its gold in its fill.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(hearts[i]->GetImage(), pictures["mood_heart_little_golden:gamescene"]) << i;
    EXPECT_EQ(Fill(hearts[8])->GetImage(), pictures["mood_heart_golden:gamescene"]);

    // Nothing drained, so the next frame pops the gained hearts at once,
    // and a floater tells how many were gained.
    EXPECT_TRUE(floaters->GetSequences().IsEmpty());
    // The hearts wait for UpdateMood to be popped, so the floater comes with this frame and not
    // with AddHearts itself.
    Frames(group, 1);
    EXPECT_EQ(group->GetHeartsShown(), 0);
    EXPECT_EQ(group->GetMood(), CustomerGroup::MaxMood);
    EXPECT_EQ(floaters->GetSequences().Count(), 1);
    EXPECT_EQ(world.Run("return floaters.addHearts.extraLabelValue").ToNumber(), 2);
}

TEST_F(MoodTest, HeartsAreBuiltWideAndLaidOutCloserAndSmallerForAMood) {
    const std::vector<KX::Sprite*> built = Hearts(group);
    ASSERT_EQ(built.size(), 9u);
    EXPECT_EQ(group->GetHeartsNode()->GetParent(), level->GetTopLayer());
    EXPECT_EQ(group->GetHeartsNode()->GetColor().alpha, 0.0f);
    for (int i = 0; i < 9; ++i) {
        // Nine hearts 33 apart are centred on the node: the first stands at -4 * 33 = -132, the
        // fifth at 0. After the layout the step is 20 and the first is at -80.
        EXPECT_FLOAT_EQ(built[i]->GetX(), -132.0f + 33.0f * i) << i;
        EXPECT_FALSE(Fill(built[i])->IsVisible()) << i;
    }
    group->SetMood(3);
    group->UpdateHeartSprites();
    const std::vector<KX::Sprite*> laid = Hearts(group);
    for (int i = 0; i < 9; ++i) {
        EXPECT_FLOAT_EQ(laid[i]->GetX(), -80.0f + 20.0f * i) << i;
        EXPECT_FLOAT_EQ(laid[i]->GetScaleX(), 0.75f) << i;
        // The current heart is an empty picture with its fill shown on top, which is what lets it
        // drain; the others need no fill.
        EXPECT_EQ(laid[i]->GetImage(), pictures[i == 3 ? "mood_heart_empty:gamescene" : "mood_heart_little:gamescene"])
            << i;
        EXPECT_EQ(Fill(laid[i])->IsVisible(), i == 3) << i;
    }
    // Laying the hearts out also arms the heart break, so a test that counts frames after it has
    // to disarm it first.
    EXPECT_TRUE(group->IsHeartBreakArmed());
}

TEST_F(MoodTest, HeartsShowOverTheWaitingPatientAndFadeWhileTheGroupIsBusy) {
    // Added to the patient's own heart position: -100 - 10 gives the -110 expected below.
    world.Run("HeartAnimationParameters.bubbleYDisplacement = -10");
    CustomerGroup* g = Waiting("placed");
    // The patient's script table is put under a global name so that the script line after it can
    // write the position.
    world.State()->GetGlobals()["placed"] = g->GetMainCustomer()->GetTable();
    world.Run("placed.moodHeartPos = { x = 5, y = -100 }");
    g->CreateMoodHearts(16);
    KX::Sprite* hearts = g->GetHeartsNode();
    // The hearts were built on the top layer; placing them moves the node under the patient, so
    // their position is now relative to it.
    EXPECT_EQ(hearts->GetParent(), g->GetMainCustomer());
    EXPECT_EQ(hearts->GetColor().alpha, 1.0f);
    EXPECT_FLOAT_EQ(hearts->GetX(), 5.0f);
    EXPECT_FLOAT_EQ(hearts->GetY(), -110.0f);
    EXPECT_EQ(Hearts(g)[0]->GetColor().alpha, 0.0f) << "each heart fades in in turn";

    g->OverwriteState(CustomerGroupState::Thinking);
    // 100 ms take away a tenth, which fits the 1000 ms of HeartsEatingHideDelay. The 2000 ms after
    // it go far past the end, and the alpha stops at 0.
    g->CreateMoodHearts(100);
    EXPECT_FLOAT_EQ(hearts->GetColor().alpha, 0.9f);
    g->CreateMoodHearts(2000);
    EXPECT_EQ(hearts->GetColor().alpha, 0.0f);
}

TEST_F(MoodTest, AnEatingGroupsGainedHeartsHangOverItsTableWhereItsBalloonWas) {
    // Served with its current heart draining, the gained heart refills it
    // first; with nothing drained the gained hearts pop at once, before the
    // hearts are next placed. Either way they show over the table.
    for (const bool draining : {true, false}) {
        CustomerGroup* served = Waiting(draining ? "drained" : "full");
        Table* table = AddTable(draining ? "T1" : "T2", 300, 400);
        // With the table at 300, 400 the overhead spot is 310, 350, the base of the last two
        // checks.
        table->SetOverheadPositionX(10.0f);
        table->SetOverheadPositionY(-50.0f);
        served->AssignTable(table);
        auto order = std::make_shared<Order>();
        order->AddStep()->AddProduct("tea");
        served->SetOrder(order);
        served->SetMood(6);
        served->OverwriteState(CustomerGroupState::Ordering);
        served->CreateOrderOverhead(false);
        KX::GameNode* balloon = served->GetOrderOverhead();
        ASSERT_NE(balloon, nullptr);
        // Worked out while the balloon still exists. The hearts keep this height above the
        // overhead spot after the balloon is gone, when it can no longer be asked.
        const float overBalloon = 3.0f - balloon->GetHeight();
        // 120 of 160 ms leave a quarter of the heart, below the 0.6 at which draining starts. At 0
        // ms the heart is full and its fill stays negative.
        served->GetMoodTimer().SetTime(draining ? 120 : 0);
        served->CreateMoodHearts(16);
        KX::Sprite* hearts = served->GetHeartsNode();
        EXPECT_EQ(hearts->GetParent(), balloon);
        EXPECT_FLOAT_EQ(hearts->GetY(), overBalloon);
        ASSERT_EQ(served->GetHeartFill() >= 0.0f, draining);

        // Served: the group gains a heart and eats, its balloon gone. One
        // frame in the order of the group's tick moves the hearts to the
        // top layer, over the table's overhead spot.
        served->AddHearts(1);
        // SetState and not OverwriteState, because entering Eating is what takes the order balloon
        // away.
        served->SetState(CustomerGroupState::Eating);
        ASSERT_EQ(served->GetOrderOverhead(), nullptr);
        served->UpdateMood(16);
        // The drained heart is still being refilled after one frame, so its gained heart is
        // waiting; the full one has popped already.
        EXPECT_EQ(served->GetHeartsShown() > 0, draining);
        EXPECT_EQ(served->GetClickTarget(served->GetMainCustomer()), table) << draining;
        served->CreateMoodHearts(16);
        EXPECT_EQ(hearts->GetParent(), level->GetTopLayer()) << draining;
        EXPECT_EQ(hearts->GetColor().alpha, 1.0f) << draining;
        EXPECT_FLOAT_EQ(hearts->GetX(), 310.0f) << draining;
        EXPECT_FLOAT_EQ(hearts->GetY(), 350.0f + overBalloon) << draining;
    }
}

// A hidden order comes back only when its patient loses heart: the loss
// shows the products again, for the level's whole showing time.
TEST_F(MoodTest, AHeartLostWhileOrderingShowsAHiddenOrderAgainForTheWholeShowingTime) {
    world.Run("level.showMenuForShortTimeDuration = 3000");
    group->AssignTable(AddTable("T", 0, 0));
    auto order = std::make_shared<Order>();
    order->AddStep()->AddProduct("tea");
    group->SetOrder(order);
    group->OverwriteState(CustomerGroupState::Ordering);
    group->CreateOrderOverhead(false);
    auto* balloon = dynamic_cast<OrderBalloon*>(group->GetOrderOverhead());
    ASSERT_NE(balloon, nullptr);
    // Both a hidden and a shown order are tried, as the loss must give the full showing time in
    // either case.
    for (const bool hiddenBefore : {true, false}) {
        balloon->SetOrderShown(!hiddenBefore);
        const int32_t mood = group->GetMood();
        // Ten frames are exactly the 160 ms of a heart, so one is lost and nothing is carried into
        // the second round.
        Frames(group, 10);
        ASSERT_EQ(group->GetMood(), mood - 1) << hiddenBefore;
        EXPECT_TRUE(balloon->IsOrderShown()) << hiddenBefore;
        EXPECT_EQ(balloon->FindChild(KX::utf8string("questionmark"), true), nullptr) << hiddenBefore;
        EXPECT_EQ(group->GetShowMenuForShortTimeDuration(), 3000) << hiddenBefore;
        // The loss has armed the rest. Left on, it would take three of the next ten frames and the
        // second heart would not go in time.
        group->SetHeartBreakArmed(false);
    }
}

TEST_F(MoodTest, TheCurrentHeartDrainsFromBelowOnceLessThanTheShareIsLeft) {
    group->SetMood(5);
    group->UpdateHeartSprites();
    group->GetMoodTimer().SetDuration(1000);
    // 300 of 1000 ms leave 0.7. Above the share of 0.6 the heart counts as whole, which is told by
    // a fill of -1.
    group->GetMoodTimer().SetTime(300);
    group->UpdateMoodHearts();
    EXPECT_EQ(group->GetHeartFill(), -1.0f) << "0.7 left is above 0.6";

    group->GetMoodTimer().SetTime(700);
    group->UpdateMoodHearts();
    // 0.3 left of a threshold of 0.6: the lower half of the 30-unit fill.
    EXPECT_FLOAT_EQ(group->GetHeartFill(), 15.0f);
    const std::vector<KX::Sprite*> hearts = Hearts(group);
    KX::Sprite* fill = Fill(hearts[5]);
    ASSERT_TRUE(fill->GetClipShape());
    const KX::Rectf clip = fill->GetClipShape()->GetBounds();
    // Coordinates start at the heart's middle, so y from 0 to 15 is the lower half of a picture 30
    // high. The clip is 50 wide around a picture of 40, which leaves 5 to spare on each side.
    EXPECT_FLOAT_EQ(clip.x, -25.0f);
    EXPECT_FLOAT_EQ(clip.y, 0.0f);
    EXPECT_FLOAT_EQ(clip.width, 50.0f);
    EXPECT_FLOAT_EQ(clip.height, 15.0f);
    // Hearts above the current mood are hidden, not shown empty.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(hearts[i]->IsVisible(), i <= 5) << i;

    // A change of mood shows every fill whole again.
    group->ChangeMood(1);
    EXPECT_FALSE(fill->GetClipShape());
}

TEST_F(MoodTest, TheLastMomentsOfAHeartShakeItUntilTheMoodChanges) {
    Table* table = AddTable("T", 0, 0);
    group->AssignTable(table);
    group->UpdateMoodDropSpeed(0.0f);
    group->GetHeartsNode()->SetAlpha(1.0f);
    group->UpdateHeartSprites();
    // Needed after UpdateHeartSprites, which arms the rest; otherwise the timer would not move in
    // the next frame.
    group->SetHeartBreakArmed(false);
    group->GetMoodTimer().SetDuration(1000);
    Frames(group, 1);
    EXPECT_FALSE(level->GetAnimationRoot()->FindByName(KX::utf8string("shakeHeart_T")));
    // One more frame makes 956 and leaves 44 ms, less than the 50 at which the shaking starts. The
    // shake is named after the table, so it can be looked up.
    group->GetMoodTimer().SetTime(940);
    Frames(group, 1);
    EXPECT_TRUE(level->GetAnimationRoot()->FindByName(KX::utf8string("shakeHeart_T")));
    EXPECT_EQ(group->GetHeartsNode()->GetTag(), 1);
    // A change of mood must end both signs of the shake, the modifier and the node's tag, or the
    // new heart would go on shaking.
    group->ChangeMood(1);
    EXPECT_FALSE(level->GetAnimationRoot()->FindByName(KX::utf8string("shakeHeart_T")));
    EXPECT_EQ(group->GetHeartsNode()->GetTag(), 0);
}

TEST_F(MoodTest, AnEntertainerCheersAGroupOnce) {
    Table* table = AddTable("T", 0, 0);
    table->SetFloaterPositionX(30.0f);
    table->SetFloaterPositionY(-40.0f);
    group->AssignTable(table);
    group->SetMood(6);
    // A heart already partly used up: the reward also sets the timer back, so the patient starts
    // the gained heart afresh.
    group->GetMoodTimer().SetTime(90);
    group->FinishBeingEntertained();
    EXPECT_EQ(group->GetMood(), 7);
    EXPECT_EQ(group->GetMoodTimer().GetTime(), 0);
    EXPECT_EQ(Asked("customer_happy:sound"), 1);
    auto* heart = dynamic_cast<KX::Sprite*>(floaters->GetFirstChild());
    ASSERT_NE(heart, nullptr);
    EXPECT_EQ(heart->GetImage(), pictures["big_heart:gamescene"]);
    EXPECT_FLOAT_EQ(heart->GetX(), table->GetFloaterPosition().x);
    EXPECT_FLOAT_EQ(heart->GetY(), table->GetFloaterPosition().y);

    group->FinishBeingEntertained();
    EXPECT_EQ(group->GetMood(), 7) << "once only";
    // The visit is told after the change of mood it caused. The second call adds nothing to the
    // list.
    EXPECT_EQ(moods->log, (std::vector<std::string>{"mood 7", "entertained below ecstatic"}));

    // An ecstatic group has nothing to gain, yet the visit is told.
    CustomerGroup* happy = Waiting("q");
    happy->SetMood(CustomerGroup::MaxMood);
    happy->FinishBeingEntertained();
    EXPECT_EQ(moods->log.back(), "entertained");
    // Still the one sound of the first group, as the ecstatic one gained no heart.
    EXPECT_EQ(Asked("customer_happy:sound"), 1);
}

TEST_F(MoodTest, OnlyAnExplicitNoKeepsAGroupArrivingAngry) {
    struct Case {
        const char* value;
        bool leaves;
    } const cases[] = {{"nil", true}, {"false", false}, {"true", true}, {"0", true}};
    // A missing value counts as yes, although nil is false in Lua, and 0 counts as yes because Lua
    // takes any number as true. Only false keeps the group.
    for (const Case& c : cases) {
        group->GetTable()["leaveIfArriveAtTableAngry"] = world.Run(std::string("return ") + c.value);
        EXPECT_EQ(group->LeavesIfArrivingAngry(), c.leaves) << c.value;
    }
}

}  // namespace
