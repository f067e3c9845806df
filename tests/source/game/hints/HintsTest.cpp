// The hint engine's dialogs inside a running shift: the pause a hint holds,
// its never-show entry, the input it takes and the clicks that close it, its
// save and callbacks, the queue shown one dialog a frame, the switches that
// stop it, and the callers' faults it survives.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/MouseMessageData.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Layer.h"
#include "source/dialogs/HintDialog.h"
#include "source/dialogs/HintDialogDescription.h"
#include "tests/source/game/hints/HintsTestSupport.h"
#include "tests/support/CommandRecordingScene.h"
#include "tests/support/LogCapture.h"

namespace {

using Description = HintDialogDescription;

// Opens hint dialogs over a live level and follows them from the first frame to their removal: the
// input they hold back, what closes them, and the pauses, saves and seen marks they leave. Dialogs
// come either straight from a description made by About() or through the engine's queue, which
// Frame() works off, while SceneFrame() ages and fades what is open. The tests share one geometry:
// the subject is a square of 100 at (500, 500), so a LeftAt event at 550 is over it and one at 50
// is beside it. Tests that open several hints remove one before they show the next.
KX::MouseMessageData LeftAt(float x, float y) { return KX::MouseMessageData(x, y, KX::MouseMessageData::kLeft); }

class HintDialogInLevelTest : public HintsTest::HintsFixture {
protected:
    void SetUp() override {
        HintsTest::HintsFixture::SetUp();
        subject = new KX::Sprite();
        subject->SetSize(100.0f, 100.0f);
        subject->SetLocation(500.0f, 500.0f);
        // Hangs in the scene's component node and not in the level; the test of a hint without a
        // parent depends on this place.
        scene->GetComponents()->AddChild(subject.Get());
    }
    // The subject serves twice: as the target of the pointer and as the area that presses and
    // releases are measured against. With inDialogLayer set, the dialog does not go under its
    // target's parent.
    std::shared_ptr<Description> About(const char* id, uint32_t flags = Description::kDefaultFlags) {
        auto description = std::make_shared<Description>();
        description->hintId = id;
        description->flags = flags;
        description->subjects.PushBack(KX::WeakPtr<KX::Sprite>(subject.Get()));
        description->target = subject.Get();
        description->inDialogLayer = true;
        return description;
    }
    KX::SmartPtr<KX::Sprite> subject;
};

TEST_F(HintDialogInLevelTest, AHintPausesTheLevelTakesInputOutsideItsSubjectAndClosesOnAReleaseOverIt) {
    // Counts are compared with this starting value, so pauses the fixture may already hold do not
    // matter.
    const int pauses = level->GetPauseCount();
    const KX::SmartPtr<HintDialog> dialog = Hints::ShowHintDialog(About("SEAT_TIP"), KX::utf8string("hint"));
    ASSERT_FALSE(dialog.IsNull());
    EXPECT_EQ(level->GetPauseCount(), pauses + 1);
    EXPECT_TRUE(level->IsPaused());
    EXPECT_TRUE(player->IsNeverShowHint(KX::utf8string("SEAT_TIP"))) << "seen from the moment it shows";
    EXPECT_FALSE(player->CanShowHint(KX::utf8string("ANOTHER_TIP"))) << "one hint at a time";

    EXPECT_TRUE(dialog->OnMouseLeftDown(LeftAt(50, 50))) << "a press beside the subject is taken";
    EXPECT_FALSE(dialog->OnMouseLeftDown(LeftAt(550, 550))) << "a press over it passes to the level";
    EXPECT_TRUE(dialog->GetCursorRequest().IsActive()) << "the clickable cursor over the subject";
    EXPECT_TRUE(dialog->OnMouseLeftUp(LeftAt(50, 50)));
    EXPECT_EQ(dialog->GetState(), KX::Dialog::kStateShown) << "a release beside it does not close";
    // False although it closes the hint: the release is passed on, so one click can both end the
    // hint and act on the level.
    EXPECT_FALSE(dialog->OnMouseLeftUp(LeftAt(550, 550)));
    EXPECT_EQ(dialog->GetState(), MazDialog::kStateHiding);
    EXPECT_EQ(level->GetPauseCount(), pauses + 1) << "held through the fade";
    // Closing just starts the fade; the pause is given back when the dialog leaves the scene,
    // which these 400 ms are long enough to reach.
    for (int t = 0; t < 400; t += HintsTest::kFrameMs) SceneFrame();
    EXPECT_FALSE(scene->HasDialog(KX::utf8string("DIALOG_HINT")));
    EXPECT_EQ(level->GetPauseCount(), pauses);
    EXPECT_FALSE(level->IsPaused());
}

TEST_F(HintDialogInLevelTest, InputFlagsDecideWhatTheHintTakesAndWhatClosesIt) {
    struct Case {
        uint32_t flags;
        // "Taken" means that the handler returned true and the level gets nothing; "closes" means
        // that the dialog left its shown state.
        bool pressBesideTaken, pressOverTaken, releaseBesideCloses, releaseOverCloses;
    };
    // A button alone neither holds input back nor closes on a release. In the last case a release
    // over the subject does not count as a click inside, so the hint blocks everything here and
    // stays open.
    const Case cases[] = {
        {Description::ShowButton, false, false, false, false},
        {Description::HintAnytime, true, false, false, true},
        {Description::kDefaultFlags, true, false, false, true},
        {Description::BlockInputToLevel | Description::CloseOnClickInside, true, true, false, false},
    };
    for (const Case& c : cases) {
        // Round 0 releases beside the subject and round 1 over it. Each needs a new dialog,
        // because the release may have closed the one before.
        for (int release = 0; release < 2; ++release) {
            // The same id opens eight times in this test, so ShowHintDialog does not itself turn
            // away a hint that was seen; callers that want it once must ask first.
            const KX::SmartPtr<HintDialog> dialog =
                Hints::ShowHintDialog(About("FLAG_TIP", c.flags), KX::utf8string("hint"));
            ASSERT_FALSE(dialog.IsNull());
            EXPECT_EQ(dialog->OnMouseLeftDown(LeftAt(50, 50)), c.pressBesideTaken) << c.flags;
            EXPECT_EQ(dialog->OnMouseLeftDown(LeftAt(550, 550)), c.pressOverTaken) << c.flags;
            const float at = release ? 550.0f : 50.0f;
            dialog->OnMouseLeftUp(LeftAt(at, at));
            const bool closes = release ? c.releaseOverCloses : c.releaseBesideCloses;
            EXPECT_EQ(dialog->GetState() != KX::Dialog::kStateShown, closes) << c.flags << " release " << release;
            // Taken out at once without waiting for a fade, so the next round starts with no hint
            // open.
            scene->RemoveDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
        }
    }
}

TEST_F(HintDialogInLevelTest, ACloseAnywhereHintIgnoresEveryCloseForItsFirstHalfSecondThenSavesAndReports) {
    std::vector<std::string> closed;
    const std::shared_ptr<Description> description =
        About("OK_TIP", Description::ShowButton | Description::CloseOnClickAnywhere);
    // The list is captured by reference and has to outlive the dialog. It is declared first, and
    // the dialog has left the scene before the test ends.
    description->onClosed = [&closed](const KX::utf8string& id) { closed.push_back(id.Bytes()); };
    world.Run("hooked = 0");
    // The script returns a function, which becomes the hook; its counter shows whether it ran and
    // how often.
    description->closeHook = world.Run("return function() hooked = hooked + 1 end");
    const KX::SmartPtr<HintDialog> dialog = Hints::ShowHintDialog(description, KX::utf8string("hint"));
    ASSERT_FALSE(dialog.IsNull());
    ASSERT_TRUE(dialog->GetOkButton()->IsVisible());
    const std::string profiles = world.Content().ProfilesPath();
    // With the old file gone, whatever is found after the close was written by it.
    std::remove(profiles.c_str());

    for (int t = 0; t < 300; t += HintsTest::kFrameMs) SceneFrame();
    // Tries both ways of closing at about 300 ms, inside the half second in which neither has an
    // effect.
    dialog->GetOkButton()->Click();
    dialog->Close();
    EXPECT_EQ(dialog->GetState(), KX::Dialog::kStateShown) << "too young: the button and a caller both ignored";
    EXPECT_TRUE(closed.empty());

    // Slightly more than the first 300 ms, so that the two loops together pass 600 and the hint is
    // clearly old enough.
    for (int t = 0; t < 304; t += HintsTest::kFrameMs) SceneFrame();
    ASSERT_GT(dialog->GetShownTime(), 600);
    dialog->GetOkButton()->Click();
    EXPECT_EQ(dialog->GetState(), MazDialog::kStateHiding);
    EXPECT_EQ(closed, std::vector<std::string>{"OK_TIP"});
    EXPECT_EQ(world.Run("return hooked").ToNumber(), 1.0);
    EXPECT_FALSE(GameTest::ReadWholeFile(profiles).empty()) << "the players saved at the close";
    // Deleted a second time while the dialog is still fading: a save at the removal would bring
    // the file back, and the check below would see it.
    std::remove(profiles.c_str());
    for (int t = 0; t < 400; t += HintsTest::kFrameMs) SceneFrame();
    EXPECT_TRUE(GameTest::ReadWholeFile(profiles).empty()) << "saved once, not again at the removal";
    EXPECT_EQ(closed.size(), 1u);
}

TEST_F(HintDialogInLevelTest, AHintWithoutAParentGoesUnderTheTargetsParentOutsideTheGameScene) {
    const std::shared_ptr<Description> description = About("PARENT_TIP");
    description->inDialogLayer = false;
    const KX::SmartPtr<HintDialog> dialog = Hints::ShowHintDialog(description, KX::utf8string("hint"));
    ASSERT_FALSE(dialog.IsNull());
    EXPECT_EQ(dialog->GetParent(), subject->GetParent());
    // Its place in the tree makes no difference to the lookup: the scene still finds the dialog by
    // name.
    EXPECT_TRUE(scene->HasDialog(KX::utf8string("DIALOG_HINT")));
}

TEST_F(HintDialogInLevelTest, TryShowHintRunsTheShowOnlyForAnUnseenHintAndSurvivesAnEmptyOne) {
    int shown = 0;
    // The last argument is a condition that returns false here, and the show still runs. The
    // second call leaves it out.
    EXPECT_TRUE(Hints::TryShowHint(
        KX::utf8string("FRESH"), [&shown] { ++shown; }, [] { return false; }));
    EXPECT_EQ(shown, 1);
    // Marked by hand, because the function passed in merely counts and opens no dialog that would
    // mark the hint as seen.
    Hints::SetNeverShowHint(KX::utf8string("FRESH"));
    EXPECT_FALSE(Hints::TryShowHint(KX::utf8string("FRESH"), [&shown] { ++shown; }));
    EXPECT_EQ(shown, 1);

    // Starts listening just before the faulty call. Calling an empty std::function would throw, so
    // the engine has to answer false and log the id instead.
    KX::TestSupport::LogCapture log;
    EXPECT_FALSE(Hints::TryShowHint(KX::utf8string("EMPTY"), std::function<void()>()));
    EXPECT_TRUE(log.Contains("EMPTY")) << "the caller's fault is logged";
}

TEST_F(HintDialogInLevelTest, CreateHintTakesItsDescriptionFromTheHintTableAndNeedsATarget) {
    // The entry below names its target by string, so the sprite needs this name to be found.
    subject->SetName(KX::utf8string("sign"));
    world.Run("hintDesc = { TABLE_TIP = { target = 'sign', pointerType = 'TopLeft', flags = 'HintAnytime' } }");
    const KX::SmartPtr<HintDialog> dialog = Hints::CreateHint(KX::utf8string("TABLE_TIP"), nullptr);
    ASSERT_FALSE(dialog.IsNull());
    EXPECT_EQ(dialog->GetDescription()->target.Lock().Get(), static_cast<KX::GameNode*>(subject.Get()));
    // The flags and the pointer type are written as names in the table and arrive as values;
    // 'HintAnytime' stands for 0x3E.
    EXPECT_EQ(dialog->GetDescription()->flags, 0x3Eu);
    EXPECT_EQ(dialog->GetDescription()->pointerType, Description::PointerTopLeft);
    scene->RemoveDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
    // With neither a table entry nor a node there is nothing to point at, so no dialog is made.
    // Below, a node alone is enough.
    EXPECT_TRUE(Hints::CreateHint(KX::utf8string("NO_TARGET_TIP"), nullptr).IsNull());
    const KX::SmartPtr<HintDialog> plain = Hints::CreateHint(KX::utf8string("PLAIN_TIP"), subject.Get());
    ASSERT_FALSE(plain.IsNull());
    EXPECT_EQ(plain->GetDescription()->hintId, "PLAIN_TIP") << "keeps its id without an entry";
}

// The node a hint is created about is what closes it: the table's own
// subject names (its layout's first table) give way to it, and a hint whose
// table names none closes on it all the same.
TEST_F(HintDialogInLevelTest, CreateHintMakesTheNodeItIsAboutTheSubjectThatAReleaseOverClosesIt) {
    // The layout's own table lies from 100 to 200, well away from the subject, so the release at
    // 150 is over this one and not over the subject.
    KX::SmartPtr<KX::Sprite> other = new KX::Sprite();
    other->SetSize(100.0f, 100.0f);
    other->SetLocation(100.0f, 100.0f);
    other->SetName(KX::utf8string("table1"));
    scene->GetComponents()->AddChild(other.Get());
    world.Run(
        "hintDesc = { NAMED_TIP = { target = 'table1', subjects = { 'table1' }, flags = 'HintAnytime' },"
        " BARE_TIP = { target = 'table1', flags = 'HintAnytime' } }");
    // The first entry lists a subject that must be replaced, the second lists none and must be
    // given one. Both name another target than the node passed in.
    for (const char* id : {"NAMED_TIP", "BARE_TIP"}) {
        const KX::SmartPtr<HintDialog> dialog = Hints::CreateHint(KX::utf8string(id), subject.Get());
        ASSERT_FALSE(dialog.IsNull()) << id;
        const Description& description = *dialog->GetDescription();
        EXPECT_EQ(description.target.Lock().Get(), static_cast<KX::GameNode*>(subject.Get())) << id;
        ASSERT_EQ(description.subjects.Count(), 1) << id;
        EXPECT_EQ(description.subjects[0].Lock().Get(), subject.Get()) << id;
        dialog->OnMouseLeftUp(LeftAt(150, 150));
        EXPECT_EQ(dialog->GetState(), KX::Dialog::kStateShown) << id << ": the table's name no longer closes it";
        dialog->OnMouseLeftUp(LeftAt(550, 550));
        EXPECT_EQ(dialog->GetState(), MazDialog::kStateHiding) << id;
        scene->RemoveDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
    }
}

TEST_F(HintDialogInLevelTest, TheQueueKeepsOneDialogAnIdAndOpensOneAFrame) {
    ASSERT_TRUE(hints->QueueHintDialog(KX::utf8string("FIRST_TIP"), false));
    EXPECT_FALSE(hints->QueueHintDialog(KX::utf8string("FIRST_TIP"), false)) << "one queued dialog an id";
    ASSERT_TRUE(hints->QueueSubjectHintDialog(KX::utf8string("SECOND_TIP"), subject.Get(), Description::kDefaultFlags,
                                              Description::PointerAuto));
    EXPECT_EQ(hints->GetDialogQueue().Count(), 2);
    // Marked as seen without ever being queued, so the refusal that follows comes from the mark
    // and not from a double id.
    Hints::SetNeverShowHint(KX::utf8string("SEEN_TIP"));
    EXPECT_FALSE(hints->QueueSubjectHintDialog(KX::utf8string("SEEN_TIP"), subject.Get(), Description::kDefaultFlags,
                                               Description::PointerAuto));
    EXPECT_TRUE(hints->QueueSubjectHintDialog(KX::utf8string("SEEN_TIP"), subject.Get(),
                                              Description::kDefaultFlags | Description::HintShowMultipleTimes,
                                              Description::PointerAuto))
        << "shown ones come again when the flags ask";

    // Gives an empty string when no hint is open, which matches none of the ids.
    auto openId = [this] {
        const KX::SmartPtr<KX::Dialog> open = scene->FindDialog(KX::utf8string("DIALOG_HINT"));
        auto* hint = dynamic_cast<HintDialog*>(open.Get());
        return hint ? hint->GetDescription()->hintId.Bytes() : std::string();
    };
    Frame();
    EXPECT_EQ(openId(), "FIRST_TIP");
    // Three were waiting, FIRST_TIP, SECOND_TIP and SEEN_TIP. One frame opened the first and left
    // two.
    EXPECT_EQ(hints->GetDialogQueue().Count(), 2);
    // The open dialog has to go first, as the next one waits while a hint is up.
    scene->RemoveDialog(scene->FindDialog(KX::utf8string("DIALOG_HINT")));
    Frame();
    EXPECT_EQ(openId(), "SECOND_TIP") << "the next id on the next frame";
}

TEST_F(HintDialogInLevelTest, WithHintsSwitchedOffQueuedDialogsWait) {
    ASSERT_TRUE(hints->QueueHintDialog(KX::utf8string("WAITING_TIP"), false));
    world.App().GetSettings()->GetTable()["usehints"] = false;
    Frame();
    EXPECT_FALSE(scene->HasDialog(KX::utf8string("DIALOG_HINT")));
    // The entry is kept and not dropped, so switching hints back on opens it on the next frame
    // without queueing it again.
    EXPECT_EQ(hints->GetDialogQueue().Count(), 1);
    world.App().GetSettings()->GetTable()["usehints"] = true;
    Frame();
    EXPECT_TRUE(scene->HasDialog(KX::utf8string("DIALOG_HINT")));
}

// A shift left for another scene may tick on a while; its queued tips wait
// in it and never open over the level the player went on to.
TEST_F(HintDialogInLevelTest, QueuedDialogsOfALevelLeftBehindDoNotOpenOverTheCurrentLevel) {
    ASSERT_TRUE(hints->QueueHintDialog(KX::utf8string("LEFT_BEHIND_TIP"), false));
    KX::SmartPtr<MazLevel> next(new MazLevel());  // the new level is the current one
    world.Root()->AddChild(next.Get());
    // A queued dialog normally opens within one frame, so five give a wrong opening ample time to
    // show.
    for (int frame = 0; frame < 5; ++frame) Frame();
    EXPECT_FALSE(scene->HasDialog(KX::utf8string("DIALOG_HINT")));
    EXPECT_EQ(hints->GetDialogQueue().Count(), 1);
}

TEST_F(HintDialogInLevelTest, TheTrayFullTipPointsAtTheHerosTrayOnce) {
    hints->GetTable();
    // Makes the engine reachable as the global "hints", since the calls below go through its
    // script functions.
    world.State()->GetGlobals()["hints"] = hints->GetTable();
    world.Run("hints:doTrayFullTip()");
    const KX::SmartPtr<KX::Dialog> open = scene->FindDialog(KX::utf8string("DIALOG_HINT"));
    auto* hint = dynamic_cast<HintDialog*>(open.Get());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->GetDescription()->target.Lock().Get(), static_cast<KX::GameNode*>(tray));
    EXPECT_EQ(hint->GetDescription()->targetAnchor.kind, KX::AnchorPoint::Top);
    EXPECT_EQ(hint->GetDescription()->flags, 66u);
    EXPECT_TRUE(player->IsNeverShowHint(KX::utf8string("TrayFull")));
    // Completing a sequence marks its hint as seen without a dialog having been shown for it.
    world.Run("hints:successfulSequence('make #tea')");
    EXPECT_TRUE(player->IsNeverShowHint(KX::utf8string("make #tea")));
}

TEST_F(HintDialogInLevelTest, TheMeltingProductsHintPointsFromBelowLeftAtTheProductsTopRightOnce) {
    Hints::ShowMeltingProductsHint(subject.Get());
    auto* hint = dynamic_cast<HintDialog*>(scene->FindDialog(KX::utf8string("DIALOG_HINT")).Get());
    ASSERT_NE(hint, nullptr);
    const std::shared_ptr<Description> description = hint->GetDescription();
    EXPECT_EQ(description->hintId, "MeltingProducts");
    EXPECT_EQ(description->target.Lock().Get(), static_cast<KX::GameNode*>(subject.Get()));
    EXPECT_EQ(description->pointerType, Description::PointerBottomLeft);
    EXPECT_EQ(description->targetAnchor.kind, KX::AnchorPoint::TopRight);
    EXPECT_EQ(description->flags, 66u);
    // Removed before the second call, so it is the seen mark that keeps the hint away and not a
    // dialog still open.
    scene->RemoveDialog(KX::SmartPtr<KX::Dialog>(hint));
    Hints::ShowMeltingProductsHint(subject.Get());
    EXPECT_FALSE(scene->HasDialog(KX::utf8string("DIALOG_HINT"))) << "once a player";
}

TEST_F(HintDialogInLevelTest, AQueuedDialogTakesTheArrowAwayAndNoArrowComesWhileTheChooserIsUpOrAStoryRuns) {
    Add("{ class = 'Object', name = 'sign', x = 300, y = 100 }");
    world.Run("function sign:needsHintArrow() return true end");
    // The manual arrow has no delay, so one frame is enough to bring it up.
    Frame();
    ASSERT_EQ(ShownArrow(), "Manual arrow for 'sign'");
    // Held here because the engine lets go of the arrow when the dialog opens, and the sprite's
    // end is checked afterwards.
    const KX::SmartPtr<SpriteExt> sprite = hints->GetCurrentArrow()->sprite;
    ASSERT_TRUE(hints->QueueHintDialog(KX::utf8string("QUEUED_TIP"), false));
    // One frame does both: the queued dialog opens and the arrow loses its place.
    Frame();
    EXPECT_TRUE(scene->HasDialog(KX::utf8string("DIALOG_HINT")));
    EXPECT_EQ(hints->GetCurrentArrow(), nullptr);
    for (int t = 0; t < 320; t += HintsTest::kFrameMs) world.App().GetAnimTree()->Advance(HintsTest::kFrameMs);
    EXPECT_TRUE(sprite->IsObsolete()) << "its arrow shrank away";
    scene->RemoveDialog(scene->FindDialog(KX::utf8string("DIALOG_HINT")));

    struct Case {
        const char* what;
        std::function<void()> stop, resume;
    } const cases[] = {
        {"the chooser", [this] { shift->SetShiftState(ShiftState::Chooser); },
         [this] { shift->SetShiftState(ShiftState::Running); }},
        {"a story", [this] { level->StartStory(false, false, false); }, [this] { level->EndStory(false, false); }},
    };
    for (const Case& c : cases) {
        // A new engine starts without the arrow from before, so the five frames show whether one
        // comes up during the stop.
        hints = new Hints();
        level->AddChild(hints.Get());
        c.stop();
        for (int i = 0; i < 5; ++i) Frame();
        EXPECT_EQ(ShownArrow(), "") << c.what;
        c.resume();
        Frame();
        EXPECT_EQ(ShownArrow(), "Manual arrow for 'sign'") << c.what;
        c.stop();
        Frame();
        // Stopping after the arrow is up tells the two apart: the chooser keeps new arrows from
        // coming but leaves this one, while a story takes it away.
        EXPECT_EQ(ShownArrow(), c.what == std::string("a story") ? "" : "Manual arrow for 'sign'") << c.what;
        // Undoes the stop, so the next case starts with the shift running again.
        c.resume();
    }
}

TEST_F(HintDialogInLevelTest, ABlockedMoveShowsTheLevelAMouseFarAwayAndTickingSubjectsTickWithTheHint) {
    // Records the x of each move the level is told about, so both the number of moves and the
    // place can be checked.
    world.Run("moved = {} function level:onMouseMoved(x, y) moved[#moved + 1] = x end");
    const KX::SmartPtr<HintDialog> dialog = Hints::ShowHintDialog(About("MOVE_TIP"), KX::utf8string("hint"));
    ASSERT_FALSE(dialog.IsNull());
    EXPECT_TRUE(dialog->OnMouseMove(KX::MouseMessageData(50, 50, 0)));
    // The handler is called directly and not through the scene, so a move it passes on reaches
    // nobody here and the list keeps its one entry.
    EXPECT_FALSE(dialog->OnMouseMove(KX::MouseMessageData(550, 550, 0)));
    EXPECT_EQ(world.Run("return #moved").ToNumber(), 1);
    // The real x was 50. The level is told of a place far outside, so nothing in it reacts to a
    // mouse that the hint has taken.
    EXPECT_EQ(world.Run("return moved[1]").ToNumber(), 99999);
    scene->RemoveDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));

    // A subject that ticks counts its ticks.
    Object* clock = Add("{ class = 'Object', name = 'clock', x = 500, y = 500 }");
    world.Run("ticks = 0 function clock:onTick(ms) ticks = ticks + 1 end");
    // The same clock serves both rounds, first without DoSubjectTick and then with it, so the flag
    // is what makes the difference.
    for (const bool ticking : {false, true}) {
        auto description = std::make_shared<Description>();
        description->hintId = ticking ? "TICK_TIP" : "STILL_TIP";
        description->flags = Description::kDefaultFlags | (ticking ? Description::DoSubjectTick : 0u);
        description->subjects.PushBack(KX::WeakPtr<KX::Sprite>(clock));
        description->target = clock;
        description->inDialogLayer = true;
        const KX::SmartPtr<HintDialog> hint = Hints::ShowHintDialog(description, KX::utf8string("hint"));
        ASSERT_FALSE(hint.IsNull());
        // Reset after the hint is open, so ticks from showing it are left out and three are
        // expected from the three calls below.
        world.Run("ticks = 0");
        for (int i = 0; i < 3; ++i) hint->Tick(HintsTest::kFrameMs);
        EXPECT_EQ(world.Run("return ticks").ToNumber(), ticking ? 3 : 0) << ticking;
        scene->RemoveDialog(KX::SmartPtr<KX::Dialog>(hint.Get()));
    }
}

TEST_F(HintDialogInLevelTest, TheSceneIsToldOfEachHintItOpensByTheHintsId) {
    // The recording scene must be in place before the hint opens, or the command would not reach
    // it.
    KX::Test::CommandRecordingScene* recorder = KX::Test::ShowCommandRecordingScene(world.App());
    ASSERT_NE(recorder, nullptr);
    const KX::SmartPtr<HintDialog> dialog = Hints::ShowHintDialog(About("COMMAND_TIP"), KX::utf8string("hint"));
    ASSERT_FALSE(dialog.IsNull());
    EXPECT_EQ(recorder->commands, std::vector<std::string>{"COMMAND_TIP"});
    // The dialog itself is the sender, so a scene can get from the command to the hint that was
    // opened.
    EXPECT_EQ(recorder->senders, std::vector<KX::GameNode*>{dialog.Get()});
}

TEST_F(HintDialogInLevelTest, AHintAboutTheObjectBeingPressedCancelsThePress) {
    // Hit anywhere in its square of 100 at the origin.
    Object* bell = Add("{ class = 'Object', name = 'bell', clickable = true, y = 100 }");
    bell->SetSize(100.0f, 100.0f);
    world.Run("function bell:isInside(x, y) return x >= 0 and x < 100 and y >= 0 and y < 100 end");
    // The mouse moves to the bell before the button goes down, as it would in play.
    level->OnMouseMove(KX::MouseMessageData(50, 50, 0));
    level->OnMouseLeftDown(LeftAt(50, 50));
    ASSERT_EQ(level->GetPressedObject(), bell);
    const std::shared_ptr<Description> description = About("BELL_TIP");
    // The bell is the second subject after the fixture's sprite, so the pressed object is found
    // anywhere in the list and not just at its head.
    description->subjects.PushBack(KX::WeakPtr<KX::Sprite>(bell));
    ASSERT_FALSE(Hints::ShowHintDialog(description, KX::utf8string("hint")).IsNull());
    EXPECT_EQ(level->GetPressedObject(), nullptr);
}

}  // namespace
