// The end-of-story card: its side pictures beside the picture, its fade-in,
// the buttons brought to the middle without the social link, continue
// outside a shift (the map, asked once) and the marquee faded out on close.
// Continue inside a shift is followed through the level's triggers.

#include "source/dialogs/EndGameDialog.h"

#include "source/dialogs/CreditsDialog.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/SceneManager.h"
#include "engine/widgets/Button.h"
#include "tests/source/dialogs/DialogTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// Builds end-of-story cards from Lua descriptions inside a headless game and checks where their
// parts stand, how they fade and what continue and close do. The fixture adds a small card with
// known sizes to the dialog descriptions that the base fixture has loaded, so expected positions
// can be worked out by hand. Most tests show that card through ShowCounted, which counts its
// onClose calls in the Lua global "closes", and then move the animations on with Step. The last
// test uses the demo's own descriptions instead.
const char* const kCardDescription = R"(
dialogs.test_end = { class = 'EndGameDialog', children = {
    { class = 'Sprite', name = 'marquee_Sprite', width = 50, height = 20 },
    { class = 'Sprite', name = 'picture_Sprite', width = 400, height = 300 },
    { class = 'Sprite', name = 'pictureLeft_Sprite', width = 200, height = 300 },
    { class = 'Sprite', name = 'pictureRight_Sprite', width = 300, height = 300 },
    { class = 'Label', name = 'endText_Label' },
    { class = 'Button', name = 'shareFB_Button', x = -150 },
    { class = 'Button', name = 'continue_Button', x = 150 } } }
)";

class EndGameDialogTest : public DialogTest::DialogWorld {
protected:
    // A failed ASSERT in the base SetUp only returns from that function, so the failure is checked
    // here before any Lua is run on a world that may not have started.
    void SetUp() override {
        DialogWorld::SetUp();
        if (HasFatalFailure()) return;
        world.Run(kCardDescription);
    }
    std::string Requested() { return world.App().GetSceneManager()->GetRequestedName().c_str(); }
};

// Positions are centres measured from the picture's centre: the left one stands at -(400 / 2 + 200
// / 2) = -300, the right one at 400 / 2 + 300 / 2 = 350. The unequal side widths show that each
// side uses its own width.
TEST_F(EndGameDialogTest, TheSidePicturesStandBesideThePictureAndTheCardFadesIn) {
    KX::SmartPtr<EndGameDialog> card = ShowCounted<EndGameDialog>("test_end");
    ASSERT_TRUE(card);
    EXPECT_FLOAT_EQ(card->GetPictureLeft()->GetX(), -300.0f);
    EXPECT_FLOAT_EQ(card->GetPictureRight()->GetX(), 350.0f);
    // Headless, the card stands for the window.
    KX::GameWindowAbstract* window = KX::Dialog::GetGameWindow();
    EXPECT_FLOAT_EQ(card->GetMarquee()->GetX(), (window ? window->GetUnitWidth() : card->GetWidth()) / 2.0f);
    EXPECT_FLOAT_EQ(card->GetColor().alpha, 0.0f);
    EXPECT_FLOAT_EQ(card->GetScaleX(), 1.0f) << "no pop-in";
    Step(240);
    // Eased by x squared: a quarter at half time.
    EXPECT_NEAR(card->GetColor().alpha, 0.25f, 0.05f);
    // 240 + 272 = 512 ms in all, which must be enough for the fade-in to end at full alpha.
    Step(272);
    EXPECT_FLOAT_EQ(card->GetColor().alpha, 1.0f);
}

TEST_F(EndGameDialogTest, OnlyAFalseSocialSwitchBringsBothButtonsToTheMiddle) {
    struct Case {
        const char* doFacebook;
        float share, next;
    };
    // The string 'no' and nil both leave the described places of -150 and 150; just the boolean
    // false moves the buttons to 0.
    for (const Case& c :
         {Case{"false", 0, 0}, Case{"true", -150, 150}, Case{"'no'", -150, 150}, Case{"nil", -150, 150}}) {
        SCOPED_TRACE(c.doFacebook);
        world.Run(std::string("doFacebook = ") + c.doFacebook);
        // The card is made but not shown, so the buttons must already have their places when
        // creation returns.
        KX::SmartPtr<EndGameDialog> card = CreateDialogOf<EndGameDialog>(Active(), KX::utf8string("test_end"));
        ASSERT_TRUE(card);
        EXPECT_FLOAT_EQ(card->GetShareButton()->GetX(), c.share);
        EXPECT_FLOAT_EQ(card->GetContinueButton()->GetX(), c.next);
        Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(card.Get()));
    }
    // The global lives in the Lua state, so it is cleared once the cases are done.
    world.Run("doFacebook = nil");
}

TEST_F(EndGameDialogTest, ContinueOutsideAShiftAsksForTheMapOnceAndLeavesTheCardOpen) {
    KX::SmartPtr<EndGameDialog> card = ShowCounted<EndGameDialog>("test_end");
    ASSERT_TRUE(card);
    // The click requests the scene "map" without closing: the count stays 0 and the scene still
    // has the dialog, but the card's own input goes off.
    card->GetContinueButton()->Click();
    EXPECT_EQ(Requested(), "map");
    EXPECT_EQ(Number("closes"), 0);
    EXPECT_TRUE(Active()->HasDialog(card->GetName()));
    EXPECT_FALSE(card->IsSelfInputActive());
    EXPECT_FALSE(card->GetContinueButton()->IsSelfInputActive() && card->IsChildrenInputActive());
    // A second click finds the input off.
    card->Close();
    // Close is called directly, bringing the count to exactly 1, so a further close caused by the
    // click below would show as 2.
    ASSERT_EQ(Number("closes"), 1);
    card->GetContinueButton()->Click();
    EXPECT_EQ(Number("closes"), 1);
}

TEST_F(EndGameDialogTest, ClosingFadesTheMarqueeOutAndTakesItAway) {
    KX::SmartPtr<EndGameDialog> card = ShowCounted<EndGameDialog>("test_end");
    ASSERT_TRUE(card);
    Step(512);
    // This reference keeps the sprite alive after the closing card gives it up, so its alpha and
    // obsolete mark can still be read.
    KX::SmartPtr<KX::Sprite> marquee(card->GetMarquee());
    card->Close();
    EXPECT_EQ(Number("closes"), 1);
    // After 240 of 500 ms a linear fade leaves 1 - 0.48 = 0.52, inside the tolerance; the next
    // step brings the total to 528 ms, past the end.
    Step(240);
    EXPECT_NEAR(marquee->GetColor().alpha, 0.5f, 0.05f) << "linear over 500 ms";
    Step(288);
    EXPECT_FLOAT_EQ(marquee->GetColor().alpha, 0.0f);
    EXPECT_TRUE(marquee->IsObsolete());
}

TEST_F(EndGameDialogTest, ACardWithoutItsPartsIsLoggedAndStillShowsAndCloses) {
    world.Run("dialogs.bare_end = { class = 'EndGameDialog' }");
    KX::TestSupport::LogCapture capture;
    KX::SmartPtr<EndGameDialog> card = ShowCounted<EndGameDialog>("bare_end");
    ASSERT_TRUE(card);
    EXPECT_TRUE(capture.Contains("\"continue_Button\""));
    // With no button to click, the handler is called directly; it and Close must both cope with
    // the absent children.
    card->OnContinue();
    card->Close();
    EXPECT_EQ(Number("closes"), 1);
}

}  // namespace

namespace {

// The demo's own card and credits, as its scripts describe them: made as
// their classes with every part they look for.
TEST_F(EndGameDialogTest, TheDemosCardAndCreditsHaveEveryPart) {
    // The capture starts before either dialog is made, so messages logged during creation are
    // counted too.
    KX::TestSupport::LogCapture log;
    KX::SmartPtr<EndGameDialog> card = CreateDialogOf<EndGameDialog>(Active(), KX::utf8string("endgame"));
    ASSERT_TRUE(card);
    Active()->ShowDialog(KX::SmartPtr<KX::Dialog>(card.Get()));
    EXPECT_TRUE(Active()->HasDialog(KX::utf8string("endgame")));
    KX::SmartPtr<CreditsDialog> credits = CreateDialogOf<CreditsDialog>(Active(), KX::utf8string("credits"));
    ASSERT_TRUE(credits);
    Active()->ShowDialog(KX::SmartPtr<KX::Dialog>(credits.Get()));
    EXPECT_EQ(log.Count("has no usable part"), 0) << log.Text();
}

}  // namespace
