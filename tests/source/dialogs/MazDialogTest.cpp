// The game's dialog base: its pop-in and fade-out on the scene's tree, their
// sounds, closing by its buttons, a second close and a click outside, the
// hooks that run once whatever way leads out, its flags in Lua, its onClose
// as code text, the placement of its close button and title, and what is
// left when it is gone.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/modifiers/Modifier.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/dialogs/MazDialog.h"
#include "source/dialogs/YesNoDialog.h"
#include "tests/source/dialogs/DialogTestSupport.h"

namespace {

using DialogTest::DialogWorld;

// A card over a paused shift, closed by its button or a click beside it.
const char* const kPauseCard = R"(
dialogs.pause_card = { class = 'MazDialog', name = 'pause_card', image = 'dialog_panel:default', width = 1200,
    height = 720, anchor = 'center', autoCenter = true, closeOnClickOutside = true, children = {
    { class = 'Button', name = 'close', image = 'button:default', anchor = 'center', x = 0, y = 230,
      onClick = function() scene:getDialog('pause_card'):close() end } } }
)";

// Each test builds its dialogs from entries in the Lua table `dialogs`, moves time on with Step
// and reads the outcome from the dialog, from the scene and from the Lua counters `closes` and
// `hides`. Those counters belong to the world and not to a dialog, so they add up over a test
// unless it sets them back to 0.
class MazDialogTest : public DialogWorld {
protected:
    void SetUp() override {
        DialogWorld::SetUp();
        // This comes after the base set-up because the script only adds an entry to `dialogs`;
        // with no such table yet, the assignment would be a Lua error.
        world.Run(kPauseCard);
    }
    // Besides showing the question, ShowCounted leaves it in Lua as `d`, which is how later
    // scripts set its flags or take its handlers.
    KX::SmartPtr<YesNoDialog> Question() { return ShowCounted<YesNoDialog>("yes_no"); }
};

TEST_F(MazDialogTest, PopsInOvershootingToAbout114PercentAt300MsAndSettlesOnItsScaleAt400) {
    // The scale a dialog has before it is shown becomes the scale it settles on, except that 0
    // counts as 1, so a dialog left at nothing still grows to full size.
    struct Case {
        float shownAt;
        float target;
    };
    for (const Case c : {Case{1.0f, 1.0f}, Case{0.0f, 1.0f}, Case{0.8f, 0.8f}}) {
        SCOPED_TRACE(c.shownAt);
        KX::SmartPtr<YesNoDialog> dialog = CreateDialogOf<YesNoDialog>(Active(), KX::utf8string("yes_no"));
        ASSERT_TRUE(dialog);
        // The scale has to be set before the show, which reads it as the target and then starts
        // the dialog from 0.
        dialog->SetUniformScale(c.shownAt);
        Active()->ShowDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
        EXPECT_EQ(dialog->GetScaleX(), 0.0f);
        EXPECT_EQ(dialog->GetColor().alpha, 0.0f);
        Step(304);
        // Dividing by the target lets one figure serve all cases: a dialog meant for 0.8 stands
        // near 0.8 * 1.14 = 0.912 at this moment.
        EXPECT_NEAR(dialog->GetScaleX() / c.target, 1.14f, 0.02f);
        EXPECT_EQ(dialog->GetScaleY(), dialog->GetScaleX());
        // 304 + 96 = 400, the end of the pop-in.
        Step(96);
        EXPECT_NEAR(dialog->GetScaleX(), c.target, 1e-4f);
        EXPECT_NEAR(dialog->GetColor().alpha, 1.0f, 1e-4f);
        // It takes input while it pops in, as it was shown.
        EXPECT_TRUE(dialog->IsSelfInputActive());
        Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
    }
}

TEST_F(MazDialogTest, TheShowSoundPlaysOncePerShowAndTheHideSoundOncePerFade) {
    KX::SmartPtr<YesNoDialog> dialog = Question();
    ASSERT_TRUE(dialog);
    Step(32);
    EXPECT_EQ(TakeSounds(), 1);
    dialog->GetNoButton()->Click();
    Step(32);
    // One again, not two: the show sound was taken by the count before, so this one is the fade's.
    EXPECT_EQ(TakeSounds(), 1);
    Step(400);
    EXPECT_FALSE(Active()->HasDialog(KX::utf8string("yes_no")));

    // Shown again, it sounds again, once.
    Active()->ShowDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
    Step(32);
    EXPECT_EQ(TakeSounds(), 1);
    Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));

    // Without the pop-in it is shown at once at its own scale, with its sound;
    // silenced, it plays nothing either way.
    world.Run("dialogs.quiet = { class = 'MazDialog', name = 'quiet', doShowAnimation = false }");
    KX::SmartPtr<MazDialog> plain = ShowCounted("quiet");
    ASSERT_TRUE(plain);
    // With the flag off there is no animation to hand back, so callers must be ready for null.
    EXPECT_EQ(plain->StartShowAnimation(), nullptr);
    EXPECT_EQ(plain->GetScaleX(), 1.0f);
    Step(32);
    EXPECT_EQ(TakeSounds(), 1);
    Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(plain.Get()));
    // This changes the description, not the dialog built from it earlier; only the one created on
    // the next line is silent.
    world.Run("dialogs.quiet.playShowHideSound = false");
    plain = ShowCounted("quiet");
    plain->Close();
    Step(400);
    // The sounds were not counted between show and close, so this single zero covers both.
    EXPECT_EQ(TakeSounds(), 0);
}

TEST_F(MazDialogTest, YesTurnsInputOffAtOnceAndTheDialogLeavesAt200MsWithoutOnClose) {
    // The steps below are chosen around this value: 192 ms falls just short of the fade's end and
    // 192 + 16 = 208 ms just past it.
    ASSERT_EQ(Number("dialogFadeTime"), 200);
    KX::SmartPtr<YesNoDialog> dialog = Question();
    ASSERT_TRUE(dialog);
    Step(400);
    dialog->GetYesButton()->Click();
    EXPECT_FALSE(dialog->IsSelfInputActive());
    EXPECT_FALSE(dialog->IsChildrenInputActive());
    // Answering does not go through Close(), so the state never becomes kStateHiding; while the
    // dialog fades, only the input switched off shows that it is leaving.
    EXPECT_EQ(dialog->GetState(), KX::Dialog::kStateShown);
    Step(192);
    EXPECT_TRUE(Active()->HasDialog(KX::utf8string("yes_no")));
    EXPECT_GT(dialog->GetColor().alpha, 0.0f);
    Step(16);
    EXPECT_FALSE(Active()->HasDialog(KX::utf8string("yes_no")));
    // The two hooks differ: onClose belongs to Close(), while the hide hook runs however the
    // dialog leaves.
    EXPECT_EQ(Number("closes"), 0);
    EXPECT_EQ(Number("hides"), 1);
}

TEST_F(MazDialogTest, APressAndReleaseOutsideClosesItOnceThroughOnClose) {
    struct Case {
        bool popup;
        bool pressInside;
        bool releaseInside;
        bool closes;
        // What OnMouseLeftUp returns: true when the dialog keeps the release for itself. A pop-up
        // closes as well but returns false, leaving the click to whatever lies beneath.
        bool releaseTaken;
    };
    // Both halves of the click must fall outside. A drag that starts or ends on the dialog leaves
    // it open, and its release is not taken.
    const Case cases[] = {
        {false, false, false, true, true},
        {true, false, false, true, false},
        {false, true, false, false, false},
        {false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.popup << c.pressInside << c.releaseInside);
        world.Run("closes = 0");
        KX::SmartPtr<YesNoDialog> dialog = Question();
        ASSERT_TRUE(dialog);
        // The pop-in is run to its end first, so that the inside and outside points are judged
        // against the dialog at its settled scale.
        Step(400);
        dialog->popup = c.popup;
        const KX::Pointf inside = dialog->GetGlobalCenter();
        // A full width and height from the centre is half a size beyond the edges: for a dialog
        // 600 wide, 600 from the centre is 300 past its right edge.
        const KX::Pointf outside(inside.x + dialog->GetWidth(), inside.y + dialog->GetHeight());
        ASSERT_TRUE(dialog->IsInside(inside.x, inside.y));
        ASSERT_FALSE(dialog->IsInside(outside.x, outside.y));
        dialog->OnMouseLeftDown(At(c.pressInside ? inside : outside));
        EXPECT_EQ(dialog->OnMouseLeftUp(At(c.releaseInside ? inside : outside)), c.releaseTaken);
        // onClose has already run when the release returns, not at the end of the fade; the same
        // check after the step shows that the fade's end does not run it again.
        EXPECT_EQ(Number("closes"), c.closes ? 1 : 0);
        EXPECT_EQ(dialog->GetState(), c.closes ? MazDialog::kStateHiding : int(KX::Dialog::kStateShown));
        Step(208);
        EXPECT_EQ(Active()->HasDialog(KX::utf8string("yes_no")), !c.closes);
        EXPECT_EQ(Number("closes"), c.closes ? 1 : 0);
        Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
    }
}

TEST_F(MazDialogTest, ASecondCloseWhileHidingRunsOnCloseAgainAndRemovesAtOnce) {
    KX::SmartPtr<YesNoDialog> dialog = Question();
    ASSERT_TRUE(dialog);
    // Closed while it still pops in: the fade starts from where the pop-in is.
    Step(96);
    dialog->Close();
    EXPECT_EQ(dialog->GetState(), MazDialog::kStateHiding);
    EXPECT_TRUE(Active()->HasDialog(KX::utf8string("yes_no")));
    dialog->Close();
    // Close() does not hold back a repeated call, so an onClose hook must bear running twice for
    // one show.
    EXPECT_EQ(Number("closes"), 2);
    EXPECT_FALSE(Active()->HasDialog(KX::utf8string("yes_no")));
    EXPECT_EQ(dialog->GetState(), KX::Dialog::kStateClosed);
}

TEST_F(MazDialogTest, ADialogNotShownOrWithoutTheFadeLeavesAtOnceAfterOnClose) {
    KX::SmartPtr<YesNoDialog> fadeless = Question();
    ASSERT_TRUE(fadeless);
    // Written through Lua after the show: the flag is looked at when the dialog closes, not when
    // it appears.
    world.Run("d.doHideAnimation = false");
    fadeless->Close();
    EXPECT_EQ(Number("closes"), 1);
    EXPECT_FALSE(Active()->HasDialog(KX::utf8string("yes_no")));

    KX::SmartPtr<YesNoDialog> unshown = CreateDialogOf<YesNoDialog>(Active(), KX::utf8string("yes_no"));
    ASSERT_TRUE(unshown);
    // This dialog was created without ShowCounted, so the counting hooks are put on by hand. The
    // count goes on from the 1 above, hence the 2 below.
    Count(unshown.Get());
    unshown->Close();
    EXPECT_EQ(Number("closes"), 2);
    EXPECT_FALSE(Active()->HasDialog(KX::utf8string("yes_no")));
}

TEST_F(MazDialogTest, ItsHidingRunsOnceWhateverWayLeadsOutOfTheScene) {
    // Each way out, then the fade's end, which takes it out of the scene again.
    const char* const ways[] = {"second close", "scene empties", "removed", "fade only"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        world.Run("hides = 0");
        KX::SmartPtr<YesNoDialog> dialog = Question();
        ASSERT_TRUE(dialog);
        // Every way begins with a running fade, so the hide hook could be reached twice: by the
        // way out and by the fade's end.
        dialog->Close();
        // Compared as a std::string, since == between two C strings would compare their addresses.
        // "fade only" matches none of the branches and lets the fade finish by itself.
        const std::string w = way;
        if (w == "second close") dialog->Close();
        if (w == "scene empties") Active()->RemoveAllDialogs();
        if (w == "removed") Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
        Step(400);
        // One more removal, of a dialog already out of the scene, must not run the hook again
        // either.
        Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
        EXPECT_EQ(Number("hides"), 1);
    }
}

TEST_F(MazDialogTest, ItsFlagsArePropertiesInLuaAndTheShowAndHideFlagsOnlyWritten) {
    KX::SmartPtr<MazDialog> dialog = CreateDialogOf<MazDialog>(Active(), KX::utf8string("pause_card"));
    ASSERT_TRUE(dialog);
    world.State()->GetGlobals()["d"] = dialog->GetTable();
    // The description's own key reached the property.
    EXPECT_TRUE(dialog->closeOnClickOutside);
    // Values are taken by Lua's idea of truth: 1 and 'yes' count as true, nil as false.
    world.Run("d.popup = 1; d.closeOnClickOutside = nil; d.doDarkenBackground = false; d.playShowHideSound = 'yes'");
    EXPECT_TRUE(dialog->popup);
    EXPECT_FALSE(dialog->closeOnClickOutside);
    EXPECT_FALSE(dialog->doDarkenBackground);
    EXPECT_TRUE(dialog->playShowHideSound);
    // Reading gives back a real boolean, not the value written: the 1 given to popup comes back as
    // true.
    EXPECT_TRUE(world.Run("return d.popup == true and d.closeOnClickOutside == false").ToBoolean());
    world.Run("d.doShowAnimation = false; d.doHideAnimation = 0");
    EXPECT_FALSE(dialog->doShowAnimation);
    // 0 is true in Lua, unlike in C++, so writing 0 leaves the fade on.
    EXPECT_TRUE(dialog->doHideAnimation);
    // The flag was just set to false, yet reads as nil: scripts can set the show flag but cannot
    // ask for it.
    EXPECT_TRUE(world.Run("return d.doShowAnimation == nil").ToBoolean());
}

TEST_F(MazDialogTest, OnCloseAsCodeTextRunsOnceAtSetupWithSelfAndItsResultIsTheHook) {
    world.Run(R"(
        setups = 0
        dialogs.coded = { class = 'MazDialog', name = 'coded',
            onClose = "setups = setups + 1; local me = self; return function(s) closedSelf = (s == me) end" }
        dialogs.plain = { class = 'MazDialog', name = 'plain', onClose = function(s) closedPlain = true end }
    )");
    KX::SmartPtr<MazDialog> coded = CreateDialogOf<MazDialog>(Active(), KX::utf8string("coded"));
    ASSERT_TRUE(coded);
    world.State()->GetGlobals()["d"] = coded->GetTable();
    // The text has run before anything closes the dialog. It is a factory: the function it returns
    // becomes onClose, and the text itself is kept under __onCloseString.
    EXPECT_EQ(Number("setups"), 1);
    EXPECT_TRUE(
        world.Run("return type(d.onClose) == 'function' and d.__onCloseString == dialogs.coded.onClose").ToBoolean());
    coded->Close();
    EXPECT_EQ(Number("setups"), 1);
    // The hook's argument is the same table that the text saw as `self`.
    EXPECT_TRUE(world.Run("return closedSelf").ToBoolean());

    // An onClose given as a function is used as it is, with no set-up run.
    KX::SmartPtr<MazDialog> plain = CreateDialogOf<MazDialog>(Active(), KX::utf8string("plain"));
    ASSERT_TRUE(plain);
    plain->Close();
    EXPECT_TRUE(world.Run("return closedPlain").ToBoolean());
}

TEST_F(MazDialogTest, ANamedCentredDialogPutsItsCloseButtonAndTitleAtItsTop) {
    // parts() builds new tables on each call, so the two descriptions do not share their children.
    world.Run(R"(
        local function parts() return { { class = 'Button', name = 'close', x = 5, y = 6 },
                                         { class = 'Label', name = 'dialogTitle', x = 7, y = 8 } } end
        dialogs.centred = { class = 'MazDialog', width = 1000, height = 600, anchor = 'center', children = parts() }
        dialogs.cornered = { class = 'MazDialog', width = 1000, height = 600, children = parts() }
    )");
    struct Case {
        const char* description;
        const char* name;
        float closeX, closeY, titleX, titleY;
    };
    // Positions count from the centre of a 1000 x 600 dialog, whose right edge is at 500 and top
    // at -300. The button goes to 500 - 42 = 458 and -300 + 60 = -240, the title to 0 and -300 +
    // 50 = -250. The other cases miss a condition and keep the 5, 6, 7 and 8 of their description.
    for (const Case& c :
         {Case{"centred", "centred", 458.0f, -240.0f, 0.0f, -250.0f}, Case{"centred", "", 5.0f, 6.0f, 7.0f, 8.0f},
          Case{"cornered", "cornered", 5.0f, 6.0f, 7.0f, 8.0f}}) {
        SCOPED_TRACE(std::string(c.description) + "/" + c.name);
        KX::SmartPtr<MazDialog> dialog = CreateDialogOf<MazDialog>(Active(), KX::utf8string(c.description));
        ASSERT_TRUE(dialog);
        // The first two cases build the same description and part only here, so the placement is
        // decided after creation, by the name the dialog has when it is shown.
        dialog->SetName(KX::utf8string(c.name));
        dialog->doShowAnimation = false;
        Active()->ShowDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
        auto* close = dialog->FindChild<KX::Button>(KX::utf8string("close"), true);
        ASSERT_NE(close, nullptr);
        auto* title = dialog->FindChild<KX::Label>(KX::utf8string("dialogTitle"), true);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(close->GetX(), c.closeX);
        EXPECT_EQ(close->GetY(), c.closeY);
        EXPECT_EQ(title->GetX(), c.titleX);
        EXPECT_EQ(title->GetY(), c.titleY);
        Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
    }
}

TEST_F(MazDialogTest, GoneWhileFadingItsAnimationIsCancelledAndItsHandlersDoNothing) {
    // Three handles that outlive the dialog: the weak one tells when it is gone, the other two
    // keep its fade and its Yes button alive to be tried afterwards.
    KX::WeakPtr<YesNoDialog> weak;
    std::shared_ptr<KX::Modifier> fade;
    KX::SmartPtr<KX::Button> yes;
    {
        // The strong pointer lives only in this block; held any longer, it would keep the dialog
        // alive and the weak pointer would still lock.
        KX::SmartPtr<YesNoDialog> dialog = Question();
        ASSERT_TRUE(dialog);
        weak = KX::WeakPtr<YesNoDialog>(dialog.Get());
        yes = dialog->GetYesButton();
        // The Lua handler is kept under a name of its own, so that it can be called once the
        // dialog is gone.
        world.Run("answer = d.yes");
        dialog->Close();
        fade = dialog->GetAnimation();
        ASSERT_TRUE(fade);
        EXPECT_FALSE(fade->IsDoneFlag());
        Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
    }
    KX::GameNode::PurgeObsolete(Active());
    // The Lua globals `d` and `answer` still exist here, so neither of them may own the dialog.
    ASSERT_FALSE(weak.Lock());
    EXPECT_TRUE(fade->IsDoneFlag());
    Step(400);
    // The handlers outlive their dialog; pressed now they reach nothing.
    yes->Click();
    world.Run("answer()");
    // The one hide came from the removal; the cancelled fade, the button and the Lua handler add
    // none.
    EXPECT_EQ(Number("hides"), 1);
}

TEST_F(MazDialogTest, ThePauseCardClosesByItsButtonAndFadesOut) {
    KX::SmartPtr<MazDialog> menu = ShowCounted("pause_card");
    ASSERT_TRUE(menu);
    // Black at half alpha behind it.
    const KX::Color cover = menu->GetCoverColor();
    EXPECT_EQ(cover.alpha, 0.5f);
    // The sum is 0 only if no channel has any colour, so the ground behind is halved and not
    // tinted.
    EXPECT_EQ(cover.red + cover.green + cover.blue, 0.0f);
    ASSERT_NE(menu->FindChild<KX::Button>(KX::utf8string("close"), true), nullptr);
    menu->FindChild<KX::Button>(KX::utf8string("close"), true)->Click();
    // The card's onClick finds the dialog by name through the scene and calls its close(), so
    // onClose runs here, unlike after the question's Yes.
    EXPECT_EQ(Number("closes"), 1);
    EXPECT_EQ(menu->GetState(), MazDialog::kStateHiding);
    Step(208);
    EXPECT_FALSE(Active()->HasDialog(KX::utf8string("pause_card")));
}

TEST_F(MazDialogTest, APopupIsModalOnlyWhileThePointerIsOverIt) {
    KX::SmartPtr<YesNoDialog> dialog = Question();
    ASSERT_TRUE(dialog);
    Step(400);
    const KX::Pointf inside = dialog->GetGlobalCenter();
    const KX::Pointf outside(inside.x + dialog->GetWidth(), inside.y + dialog->GetHeight());
    // Not a pop-up: its modality is left as its description set it.
    const bool modal = dialog->IsModal();
    // Both moves are made before popup is set, to show that the pointer alone changes nothing for
    // an ordinary dialog.
    dialog->OnMouseMove(At(outside));
    dialog->OnMouseMove(At(inside));
    EXPECT_EQ(dialog->IsModal(), modal);
    dialog->popup = true;
    dialog->OnMouseMove(At(outside));
    // Modality follows the last move, so a pop-up stops being modal as soon as the pointer leaves
    // it.
    EXPECT_FALSE(dialog->IsModal());
    dialog->OnMouseMove(At(inside));
    EXPECT_TRUE(dialog->IsModal());
}

TEST_F(MazDialogTest, TheEndOfAnEntranceOfItsOwnTurnsInputBackOnAndKeepsTheState) {
    KX::SmartPtr<YesNoDialog> dialog = Question();
    ASSERT_TRUE(dialog);
    // Input is switched off by hand, as an entrance might do while it runs, and the end of the
    // entrance is then called directly instead of waiting for an animation.
    dialog->SetSelfInputActive(false);
    dialog->SetChildrenInputActive(false);
    dialog->OnShowAnimationFinished();
    EXPECT_TRUE(dialog->IsSelfInputActive());
    EXPECT_TRUE(dialog->IsChildrenInputActive());
    // The finished animation is let go, so nothing is left for a later close to mistake for a
    // running entrance.
    EXPECT_EQ(dialog->GetAnimation(), nullptr);
    EXPECT_EQ(dialog->GetState(), KX::Dialog::kStateShown);
}

}  // namespace
