// A seated group between arrival and payment: its thinking look, the menu
// that turns into a question mark, its eating animations and status objects,
// the end of eating, the pay balloon while the counter is full, the treat
// burst and the hints it offers once.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierParticles.h"
#include "source/cm/actors/Task.h"
#include "source/cm/feedback/FloaterLayer.h"
#include "source/game/products/OrderBalloon.h"
#include "source/game/profile/Player.h"
#include "source/game/staff/Hero.h"
#include "tests/source/game/patients/CustomerGroupTestSupport.h"

namespace {

namespace State = CustomerGroupState;
// Every frame count below is a multiple of this step: 188 frames make 3008 ms, the first to reach
// a limit of 3000, and 32 frames make 512 ms, the first to reach 500.
constexpr int kFrameMs = 16;

class MealTest : public GroupTest::GroupFixture {
protected:
    MealTest() {
        AddHandler();
        floaters = new FloaterLayer();
        level->SetFloaterLayer(floaters.Get());
    }

    // A group of patients that play their animations and keep their hearts.
    CustomerGroup* Patients(int size) {
        // The members are held weakly, so each Lock() result is used without a check only because
        // the group was made on this line and is still whole.
        CustomerGroup* group = Group(size);
        for (const KX::WeakPtr<Customer>& member : group->GetCustomers()) {
            member.Lock()->SetDefaultSection("ward");
            member.Lock()->SetBaseAnimation(KX::utf8string("body"));
        }
        // Some tests run hundreds of frames. A heart lost on the way would bring a hidden order
        // back and spoil the counts, so the timed loss is switched off; direct mood changes still
        // work.
        group->SetMoodDropEnabled(false);
        return group;
    }
    // A group of that many patients seated at the table "T" (at y 300).
    CustomerGroup* Seated(int size, const std::string& tableExtra = "") {
        // The name is fixed, so a test calls this once. The table is also kept in the fixture's
        // field, and tableExtra is pasted into its script description as further keys.
        table = AddTable("T", 0, 300, tableExtra);
        CustomerGroup* group = Patients(size);
        group->ResolveHandler();
        group->AssignTable(table);
        return group;
    }
    // Runs the group's whole tick. Tests that want one step only call ShowMenu or OnDoneEating
    // themselves instead.
    void Frames(CustomerGroup* group, int count) {
        for (int i = 0; i < count; ++i) group->Tick(kFrameMs);
    }
    static std::string Playing(SpriteExt* sprite) { return sprite->GetCurrentAnimation().animation.Bytes(); }
    // No overhead at all reads as an empty name, so comparing with "" is how a test says that
    // nothing hangs there.
    static std::string OverheadName(SpriteExt* sprite) {
        return sprite->GetOverhead() ? sprite->GetOverhead()->GetBaseAnimation().Bytes() : "";
    }
    // The particle bursts queued on the level's animation root.
    std::shared_ptr<KX::ModifierParticles> LastBurst() {
        // Each later burst replaces the one found before, so the last in the root's order is
        // returned, or null when there is none. Modifiers of other kinds are skipped by the cast.
        std::shared_ptr<KX::ModifierParticles> last;
        for (const std::shared_ptr<KX::Modifier>& m : shift->GetAnimationRoot()->GetContents())
            if (auto burst = std::dynamic_pointer_cast<KX::ModifierParticles>(m)) last = burst;
        return last;
    }

    // Null until Seated has run; tests that only use Patients must not touch it.
    Table* table = nullptr;
    KX::SmartPtr<FloaterLayer> floaters;
};

TEST_F(MealTest, ThinkingShowsThePoseAndTheBubbleWhereTheGroupWaits) {
    // At the counter, without a table: no pose, the bubble over the main patient.
    CustomerGroup* atCounter = Patients(1);
    atCounter->SetPlace(KX::utf8string("counter"));
    Customer* waiting = atCounter->GetMainCustomer();
    // The pose is noted first, because the check is that thinking leaves it as it was, whatever it
    // is.
    const std::string before = Playing(waiting);
    atCounter->DoThinkingAppearance();
    EXPECT_EQ(Playing(waiting), before);
    EXPECT_EQ(OverheadName(waiting), "think_icon");
    EXPECT_EQ(waiting->GetOverheadFrameTime(), 0) << "no level value: frame time 0";

    // Seated: every member reads in the table's pose; the bubble sits at five
    // sixths of the main patient's height, in the table's coordinates.
    world.Run("level.values = { thinkIconFrameTime = 120.7 }");
    CustomerGroup* seated = Seated(2, "thinkAnimation = 'sit_think', adaptToCustomerHeight = true");
    Customer* main = seated->GetMainCustomer();
    // Five sixths of a height of 120 are 100, so the bubble belongs at 400 - 100 = 300 in the
    // level.
    main->SetY(400.0f);
    main->SetHeight(120.0f);
    seated->DoThinkingAppearance();
    for (const KX::WeakPtr<Customer>& member : seated->GetCustomers()) {
        EXPECT_EQ(Playing(member.Lock().Get()), "sit_think");
        EXPECT_EQ(member.Lock()->GetCurrentAnimation().cycles, -1);
    }
    EXPECT_EQ(OverheadName(table), "think_icon");
    // Once there is a table the bubble hangs on it alone; the patient that carried it at the
    // counter case gets none.
    EXPECT_EQ(OverheadName(main), "");
    // The level height of 300 less the table's own y of 300 is 0, and the fixed 5 on top leaves 5.
    EXPECT_FLOAT_EQ(table->GetOverheadPosition().y, 400.0f - 100.0f - 300.0f + 5.0f);
    // The script value 120.7 is cut, not rounded, which would give 121.
    EXPECT_EQ(table->GetOverheadFrameTime(), 120);
}

TEST_F(MealTest, AHiddenBubbleStillTakesItsFrameTime) {
    world.Run("level.values = { thinkIconFrameTime = 90 }");
    CustomerGroup* group = Seated(1);
    // GetTable() is the group's own script table here, not the table it sits at, so the flag
    // belongs to this group.
    group->GetTable()["hideThinkingBubble"] = true;
    group->DoThinkingAppearance();
    // This table names no thinkAnimation, so the built-in reading pose is played. Hiding the
    // bubble does not hide the pose.
    EXPECT_EQ(Playing(group->GetMainCustomer()), "sit_read_right");
    EXPECT_EQ(table->GetOverheadFrameTime(), 90);
    EXPECT_EQ(table->GetOverhead(), nullptr);
}

TEST_F(MealTest, TheMenuTurnsIntoAQuestionMarkOnItsFrameAndCountsAgainOnceShown) {
    world.Run("level.showMenuForShortTimeDuration = 3000");
    CustomerGroup* group = Seated(1);
    KX::SmartPtr<OrderBalloon> balloon(new OrderBalloon());
    // The balloon is in place before the state is entered, since the countdown works on the
    // group's order overhead.
    group->SetOrderOverhead(balloon.Get());
    group->SetState(State::Ordering);
    ASSERT_EQ(group->GetShowMenuForShortTimeDuration(), 3000);

    // 187 frames make 2992 ms, 8 short of the limit; the next frame makes 3008 and passes it.
    Frames(group, 187);
    EXPECT_TRUE(balloon->IsOrderShown());
    Frames(group, 1);
    EXPECT_FALSE(balloon->IsOrderShown()) << "the 188th frame hides the products";
    EXPECT_EQ(group->GetShowMenuForShortTimeDuration(), 3000) << "reloaded from the level";

    // 4800 ms would use up the whole 3000 if the count went on behind the question mark, so an
    // untouched value proves the pause.
    Frames(group, 300);
    EXPECT_EQ(group->GetShowMenuForShortTimeDuration(), 3000) << "paused while hidden";
    // Showing the products by hand is enough to start the count again, and it starts from the full
    // time: the same 187 and 1 frames are needed.
    balloon->SetOrderShown(true);
    Frames(group, 187);
    EXPECT_TRUE(balloon->IsOrderShown());
    Frames(group, 1);
    EXPECT_FALSE(balloon->IsOrderShown());

    // A level without the value: the products stay.
    world.Run("level.showMenuForShortTimeDuration = nil");
    balloon->SetOrderShown(true);
    // The level's value is read on entering Ordering, so the group has to leave the state and come
    // back for the missing value to be noticed.
    group->SetState(State::Thinking);
    group->SetState(State::Ordering);
    // With -1 nothing is counted down; the 6400 ms that follow are more than twice the former
    // limit.
    EXPECT_EQ(group->GetShowMenuForShortTimeDuration(), -1);
    Frames(group, 400);
    EXPECT_TRUE(balloon->IsOrderShown());
}

TEST_F(MealTest, EatingPlaysThePrefixOrTheFirstWorkAnimationOfTheProduct) {
    // #tea is listed twice to show that the search stops at its first entry, giving "sip" and not
    // "gulp". #cake is not listed at all.
    world.Run(
        "level.workAnimation = { { product = '#tea', anim = 'sip' }, { product = '#soup', anim = 'spoon' },"
        "                        { product = '#tea', anim = 'gulp' } }");
    CustomerGroup* group = Seated(2, "consumeAnimationPrefix = 'bandage', orderAnimationPlayMode = 'Ping pong'");
    // Only the main patient gets a frame time of its own, so the two members can be told apart
    // below.
    group->GetMainCustomer()->GetTable()["consumeFrameTime"] = 33.9;
    struct Case {
        const char* product;
        const char* expected;
    };
    // A listed product wins over the table's prefix; #cake has no entry and therefore falls back
    // to "bandage".
    for (const Case& c : {Case{"#cake", "bandage"}, Case{"#tea", "sip"}, Case{"#soup", "spoon"}}) {
        group->SetCurrentProduct(KX::utf8string(c.product));
        group->PlayConsumeAnimations();
        for (const KX::WeakPtr<Customer>& member : group->GetCustomers()) {
            const Animation& playing = member.Lock()->GetCurrentAnimation();
            EXPECT_EQ(playing.animation.Bytes(), c.expected) << c.product;
            EXPECT_EQ(playing.cycles, -1);
            EXPECT_EQ(playing.playbackType, Animation::kPingPong);
        }
    }
    // 33.9 is cut to 33, and the second member, which has no value, keeps -1.
    EXPECT_EQ(group->GetMainCustomer()->GetCurrentAnimation().frameTime, 33);
    EXPECT_EQ(group->GetCustomers()[1].Lock()->GetCurrentAnimation().frameTime, -1);

    // An empty prefix falls back to the plain treatment.
    table->GetTable()["consumeAnimationPrefix"] = KX::utf8string();
    // #cake again, because a listed product would never get as far as looking at the prefix.
    group->SetCurrentProduct(KX::utf8string("#cake"));
    group->PlayConsumeAnimations();
    EXPECT_EQ(Playing(group->GetMainCustomer()), "work_ground");
}

TEST_F(MealTest, TheStatusObjectsFollowTheEatingProgress) {
    world.Run("progress = {}");
    CustomerGroup* group = Seated(1, "animatedObject = 'monitor'");
    // The script function stands in for the table's own handler and writes down each progress it
    // is given, in order, in a global list.
    table->GetTable()["updateStatusObjects"] = world.Run("return function(p) progress[#progress + 1] = p end");
    // The time has to be 0 before Eating is entered. Dividing by it is what the first check is
    // about: the progress must come out as 1.
    group->GetMainCustomer()->GetTable()["eatTime"] = 0;
    group->SetState(State::Eating);
    group->ShowMenu(kFrameMs);
    group->GetMainCustomer()->GetTable()["eatTime"] = 1000;
    group->SetState(State::Thinking);
    group->OverwriteState(State::Eating);
    // The timer is set by hand after the state is written, so that 250 of 1000 ms gives exactly a
    // quarter.
    group->GetStateTimer().SetDuration(1000);
    group->GetStateTimer().SetTime(250);
    group->ShowMenu(kFrameMs);
    const KX::LuaVar progress = world.State()->GetGlobals().Get("progress");
    // Only the first and the last report are looked at, so further reports in between do not
    // matter. The list is a Lua one and starts at 1.
    ASSERT_GE(progress.GetLength(), 2);
    EXPECT_DOUBLE_EQ(progress.Get(1).ToNumber(), 1.0) << "an eating time of 0 is over at once";
    EXPECT_DOUBLE_EQ(progress.Get(progress.GetLength()).ToNumber(), 0.25);
}

TEST_F(MealTest, TheEndOfEatingStopsTheLoopAndLetsTheHeroGoAfterACharacterStep) {
    KX::SmartPtr<Hero> hero(new Hero());
    hero->SetDefaultSection("ward");
    hero->SetBaseAnimation(KX::utf8string("body"));
    level->GetGameLayer()->AddChild(hero.Get());
    shift->SetHero(KX::SmartPtr<Character>(hero.Get()));
    CustomerGroup* group = Seated(1);
    // The idle case below expects this 40 as its frame time; the walking case expects 120 and so
    // does not take it over.
    group->SetAnimFrameTime(40);
    struct Case {
        bool busy;
        const char* animation;
        int frameTime;
        int cycles;
    };
    const std::shared_ptr<Task> task = std::make_shared<Task>();
    // The busy case comes first. Its task is removed at the end of the round, which leaves the
    // hero free for the idle case.
    for (const Case& c : {Case{true, "walk", 120, -1}, Case{false, "idle", 40, 1}}) {
        if (c.busy) hero->AddOwnTask(task);
        // The end of eating clears the suppressed walking, the character step and the loop, so
        // each round has to set them up anew.
        hero->SetSuppressWalking(true);
        group->SetCharacterStepActive(true);
        group->GetMainCustomer()->LoopSample(KX::utf8string("customer_eating_1_loop"), 1.0f, 0.0f, 1.0f);
        group->OverwriteState(State::Eating);
        group->OnDoneEating();
        EXPECT_EQ(group->GetMainCustomer()->GetLoopSampleName().Bytes(), "");
        EXPECT_FALSE(group->IsCharacterStepActive());
        EXPECT_FALSE(hero->IsWalkingSuppressed());
        EXPECT_EQ(Playing(hero.Get()), c.animation);
        EXPECT_EQ(hero->GetCurrentAnimation().frameTime, c.frameTime);
        EXPECT_EQ(hero->GetCurrentAnimation().cycles, c.cycles);
        hero->RemoveTask(task.get());
    }

    // Without a character step the hero is left alone.
    hero->PlayAnimationByName(KX::utf8string("carry"), -1, Animation::kStay, -1, 0, false, Animation::kStoryUnset, -1,
                              -1, Animation::FrozenFrames());
    // The last round left the character step inactive. With walking suppressed and a distinct
    // animation playing, any interference with the hero would show.
    hero->SetSuppressWalking(true);
    group->OverwriteState(State::Eating);
    group->OnDoneEating();
    EXPECT_EQ(Playing(hero.Get()), "carry");
    EXPECT_TRUE(hero->IsWalkingSuppressed());
}

TEST_F(MealTest, AGroupWaitingForTheCounterShowsThePayBalloonUntilItsWayIsFree) {
    Picture("pay_icon:room1_icons", 50, 50);
    world.Run("level.resourceSection = 'room1'");
    CustomerGroup* group = Patients(1);
    Customer* main = group->GetMainCustomer();
    // No counter was added to this level, so the search for a place cannot succeed and the group
    // stays in this state.
    group->OverwriteState(State::LookingForCounterPositionToPay);
    group->ShowMenu(kFrameMs);
    auto* balloon = dynamic_cast<OrderBalloon*>(main->GetOverhead().Get());
    ASSERT_NE(balloon, nullptr) << "no counter: the group waits with the pay balloon";
    ASSERT_EQ(balloon->GetSlots().Count(), 1);
    // The picture's section is made from the level's resourceSection: 'room1' gives "room1_icons".
    EXPECT_EQ(balloon->GetSlots()[0]->GetImage(), pictures["pay_icon:room1_icons"]);
    EXPECT_EQ(balloon->GetMarginX(), 64);
    EXPECT_EQ(balloon->GetMaxSlotsPerRow(), 1);
    group->ShowMenu(kFrameMs);
    EXPECT_NE(main->GetOverhead().Get(), balloon) << "a new balloon every frame it waits";

    for (const char* onTheWay : {"WalkingToCounter", "InQueueAtCounter"}) {
        // A balloon is hung up by hand for each state, so that the empty overhead afterwards is
        // the work of ShowMenu.
        main->SetOverhead(CreatePayBalloon(), nullptr, KX::utf8string(), 2);
        group->OverwriteState(KX::utf8string(onTheWay));
        group->ShowMenu(kFrameMs);
        EXPECT_EQ(main->GetOverhead(), nullptr) << onTheWay;
    }
}

TEST_F(MealTest, AGroupNotAdmittedAtTheLookoutShowsItsStationsIconEveryFrame) {
    Player* player = GetCurrentGamePlayer();
    ASSERT_NE(player, nullptr);
    // The icon is named after the work location given in Setup, 'bath', and its section after the
    // profile's current episode, so the test builds the name from the player instead of fixing it.
    const std::string icon = "icon#bath:room" + std::to_string(player->GetEpisode()) + "_icons";
    Picture(icon, 40, 40);
    auto* handler =
        dynamic_cast<GroupTest::RecordingHandler*>(level->GetGameLayer()->FindChild(KX::utf8string("table"), false));
    ASSERT_NE(handler, nullptr);
    CustomerGroup* group = Patients(1);
    group->Setup(world.Run("return { allowConstructEmpty = true, worklocation = { 'bath' } }"));
    group->ResolveHandler();
    KX::SmartPtr<OrderBalloon> balloon(new OrderBalloon());
    // The slot starts without a picture, so any picture found in it later was set by ShowMenu.
    balloon->AddSlot(nullptr);
    group->SetOrderOverhead(balloon.Get());
    group->OverwriteState(State::WaitingAtLookout);

    // The admitted case must come first: once a refusal has filled the slot, an untouched balloon
    // could no longer be recognised.
    handler->admits = true;
    group->ShowMenu(kFrameMs);
    EXPECT_EQ(balloon->GetSlots()[0]->GetImage(), nullptr) << "admitted: the balloon is left alone";
    handler->admits = false;
    group->ShowMenu(kFrameMs);
    EXPECT_EQ(balloon->GetSlots()[0]->GetImage(), pictures[icon]);
    // Emptying the slot makes the next call prove that the icon is set each time and not just on
    // the first refusal.
    balloon->GetSlots()[0]->SetImage(nullptr);
    group->ShowMenu(kFrameMs);
    EXPECT_EQ(balloon->GetSlots()[0]->GetImage(), pictures[icon]);
}

TEST_F(MealTest, AGroupWithNoStationAheadKeepsItsBalloonsIconAtTheLookout) {
    auto* handler =
        dynamic_cast<GroupTest::RecordingHandler*>(level->GetGameLayer()->FindChild(KX::utf8string("table"), false));
    ASSERT_NE(handler, nullptr);
    handler->admits = false;
    // Unlike the test above, this group is given no work location, so there is no station icon to
    // replace the ordered one.
    CustomerGroup* group = Patients(1);
    group->ResolveHandler();
    const std::string ordered = "icon#water";
    Picture(ordered, 40, 40);
    KX::SmartPtr<OrderBalloon> balloon(new OrderBalloon());
    balloon->AddSlot(pictures[ordered]);
    group->SetOrderOverhead(balloon.Get());
    group->OverwriteState(State::WaitingAtLookout);
    group->ShowMenu(kFrameMs);
    EXPECT_EQ(balloon->GetSlots()[0]->GetImage(), pictures[ordered]);
}

TEST_F(MealTest, ATreatmentBurstsOverTheServedObjectAndChangesTheMood) {
    CustomerGroup* group = Seated(1);
    table->SetFloaterPositionY(-50.0f);
    // The spot is read from the table after its offset is set; the burst is expected 10 units
    // below it.
    const KX::Pointf expected = table->GetFloaterPosition();
    group->PlayTreatEffect(-2);
    // The change is applied although the fixture has switched the timed loss of hearts off.
    EXPECT_EQ(group->GetMood(), CustomerGroup::StartMood - 2);
    std::shared_ptr<KX::ModifierParticles> burst = LastBurst();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->GetEmitterName().Bytes(), "treat_blast");
    EXPECT_FLOAT_EQ(burst->GetX(), expected.x);
    EXPECT_FLOAT_EQ(burst->GetY(), expected.y + 10.0f);
    EXPECT_FLOAT_EQ(burst->GetScale(), 2.0f);
    EXPECT_EQ(burst->LockClient().Get(), floaters.Get());
}

TEST_F(MealTest, HintsAreOfferedOncePerProfileAndDirtyTablesOnlyPastTheFirstShifts) {
    Player* player = GetCurrentGamePlayer();
    ASSERT_NE(player, nullptr);
    CustomerGroup* group = Seated(1);
    const KX::utf8string dirty("DirtyTables");
    // The profile's never-show mark serves as the trace of an offer: it is set once the hint has
    // been given, so no hint window has to be looked at.
    group->ShowDirtyTablesHint();
    EXPECT_FALSE(player->IsNeverShowHint(dirty)) << "a profile at its first shifts is not told";
    player->UnlockLevel(1, 3);
    ASSERT_GT(player->GetUnlockedShift(), 2);
    group->ShowDirtyTablesHint();
    EXPECT_TRUE(player->IsNeverShowHint(dirty));

    // The catalog tip is offered from the 500th millisecond of the menu on.
    const KX::utf8string catalog("STATION_CATALOG_TIP");
    group->OverwriteState(State::OrderingMenu);
    // 31 frames make 496 ms, 4 short of the 500; one more makes 512.
    Frames(group, 31);
    EXPECT_FALSE(player->IsNeverShowHint(catalog));
    Frames(group, 1);
    EXPECT_TRUE(player->IsNeverShowHint(catalog));

    group->ShowBathTip();
    EXPECT_TRUE(player->IsNeverShowHint(KX::utf8string("STATION_BATH_TIP")));
}

}  // namespace
