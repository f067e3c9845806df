// The credits: the column of heads and names built from the texts under
// composed ids with its spacing, the scroll that waits, runs at its speed
// and closes the credits after its end time, the labels hidden off screen,
// the setups by variant and by completion, and the end credits over a level.

#include "source/dialogs/CreditsDialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/GameWindowAbstract.h"
#include "engine/platform/PlatformIdentity.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollNode.h"
#include "engine/widgets/ScrollPanel.h"
#include "engine/widgets/WidgetServices.h"
#include "source/dialogs/MapOverlay.h"
#include "tests/source/dialogs/DialogTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFont.h"

namespace {

// A dialog of the credits' parts, its setups telling by text size which
// was used; spacing values that differ from each other.
const char* const kCreditsDescription = R"(
local function label(name) return { class = 'Label', name = name, font = 'f', text = 'x', visible = false } end
local function setup(size) return { textSize = size } end
dialogs.test_credits = { class = 'CreditsDialog', children = {
    { class = 'ScrollPanel', name = 'scroll_Panel' }, { class = 'Label', name = 'version_Label', font = 'f' },
    label('sectionHead_Label'), label('sectionCredit_Label'), label('thanksTo_Label'), label('copyright_Label'),
    { class = 'Sprite', name = 'background', width = 100, height = 100, visible = false },
    { class = 'Sprite', name = 'logo', width = 10, height = 10 } },
    spacing = { start = 100, endCreditsStart = 300, preName = 40, name = 30, postName = 70, postHead = 50 },
    delays = { startTime = 2000, endTime = 500 },
    topHeaderSetup = setup(41), headerSetup = setup(42), nameSetup = setup(43),
    allDoneTopHeaderSetup = setup(51), allDoneHeaderSetup = setup(52), allDoneNameSetup = setup(53) }
-- Sections 1 and 3 only: section 1 with three names, the second of two
-- lines; section 3 a head alone.
texts.CREDITS1 = 'Makers'
texts.CREDITS1_0 = 'First'
texts.CREDITS1_1 = 'Second\nline'
texts.CREDITS1_2 = 'Third'
texts.CREDITS3 = 'Tools'
texts.CREDITS_THANKS_3 = 'Our own line'
)";

// The fixture shows the credits of kCreditsDescription with fonts of a known kind, and steps them
// by hand. SetUp swaps the font service, Show creates and opens a dialog, Frames moves time on,
// and Texts reads the column back. Tests that need other delays, texts or globals change them in
// the script before Show, because the column is already being built when Show returns.
class CreditsDialogTest : public DialogTest::DialogWorld {
protected:
    void SetUp() override {
        DialogWorld::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be checked
        // here before its world is used.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(KX::TestSupport::HasDejaVuSans());
        m_Saved = KX::GetWidgetServices();
        // A copy of the current services, so that replacing getFont leaves the other services as
        // they were.
        KX::WidgetServices services = m_Saved;
        services.getFont = [this](const KX::utf8string&, float size) {
            // The lookup inserts an empty pointer for a new size and the next line fills it, so
            // each size is made once. The key drops fractions: 41.0 and 41.5 would share a font,
            // which does not matter for the whole sizes used here.
            std::shared_ptr<KX::Font>& font = m_Fonts[static_cast<int>(size)];
            if (!font) font = KX::TestSupport::MakeDejaVuSans(size);
            return font;
        };
        KX::SetWidgetServices(services);
        world.Run(kCreditsDescription);
        // Headless, the dialog's standard size stands for the window.
        KX::GameWindowAbstract* window = KX::Dialog::GetGameWindow();
        unitHeight = window ? window->GetUnitHeight() : MazDialog::kStandardHeight;
    }
    // The getFont lambda holds this fixture's address, so the saved services must be back in place
    // before the fixture is destroyed.
    void TearDown() override { KX::SetWidgetServices(m_Saved); }

    // The end credits mode has to be set before ShowDialog, since the first lines are placed with
    // the mode's start spacing and text setups during the showing. The close counter is attached
    // before it too. A dialog that could not be created comes back null for the caller to assert
    // on.
    KX::SmartPtr<CreditsDialog> Show(bool endCredits = false) {
        KX::SmartPtr<CreditsDialog> credits = CreateDialogOf<CreditsDialog>(Active(), KX::utf8string("test_credits"));
        if (!credits) return credits;
        if (endCredits) credits->SetEndCreditsMode();
        Count(credits.Get());
        Active()->ShowDialog(KX::SmartPtr<KX::Dialog>(credits.Get()));
        return credits;
    }
    // Frames of the dialog's tick and the animations.
    void Frames(CreditsDialog& credits, int ms) {
        // Two clocks run side by side: Tick drives the dialog's own waiting and scrolling, the
        // animation tree drives the fades. A time that is not a multiple of the step is rounded up
        // to whole steps.
        for (int done = 0; done < ms; done += DialogTest::kStepMs) {
            credits.Tick(DialogTest::kStepMs);
            world.App().GetAnimTree()->Advance(DialogTest::kStepMs);
        }
    }
    // The texts in the order of the label list, which is the order of the column from top to
    // bottom.
    static std::vector<std::string> Texts(const CreditsDialog& credits) {
        std::vector<std::string> texts;
        for (const auto& label : credits.GetLabels()) texts.push_back(label->GetText().c_str());
        return texts;
    }

    // The column starts one screen height below the top of the scroll area, so expected positions
    // are worked out from this and not from a fixed number.
    float unitHeight = 0.0f;

private:
    KX::WidgetServices m_Saved;
    // Fonts by whole text size, kept for the length of one test.
    std::map<int, std::shared_ptr<KX::Font>> m_Fonts;
};

TEST_F(CreditsDialogTest, TheColumnFollowsTheSpacingRulesAndEndsBelowTheCopyright) {
    world.Run("TEXT_COPYRIGHT = '(c) the Maz team'");
    KX::SmartPtr<CreditsDialog> credits = Show();
    ASSERT_TRUE(credits);
    // Section 2 has no texts and is passed over without ending the column at section 1. The "x" is
    // the thanks label's text from the layout, and the last line comes from the global set above.
    EXPECT_EQ(Texts(*credits),
              (std::vector<std::string>{"Makers", "First", "Second\nline", "Third", "Tools", "x", "(c) the Maz team"}));
    const auto& labels = credits->GetLabels();
    ASSERT_EQ(labels.size(), 7u);
    ASSERT_EQ(labels[2]->GetLineCount(), 2);
    const float y0 = 100.0f + unitHeight;
    // Head; "preName" before the first name, "name" before the others; the
    // two-line name pushes the next one down by one more "name"; "postName"
    // after a section with names; a head alone is followed by "postHead".
    const float expected[] = {y0, y0 + 40, y0 + 70, y0 + 130, y0 + 200, y0 + 250 + 600, y0 + 250 + 1200};
    for (size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(labels[i]->GetY(), expected[i]);
        EXPECT_FLOAT_EQ(labels[i]->GetX(), 0.0f);
        // The labels are children of the scroll area, so their y is a place in the column and does
        // not change as the panel scrolls.
        EXPECT_EQ(labels[i]->GetParent(), credits->GetScrollPanel()->GetScrollArea());
    }
    // The first section (index 1) takes the top header's setup, the other
    // heads the header's, names, thanks and copyright the name's.
    const float sizes[] = {41, 43, 43, 43, 42, 43, 43};
    for (size_t i = 0; i < labels.size(); ++i) EXPECT_FLOAT_EQ(labels[i]->GetTextSize(), sizes[i]) << i;
    const KX::Label& copyright = *labels.back();
    EXPECT_FLOAT_EQ(credits->GetScrollPanel()->GetScrollArea()->GetHeight(),
                    std::floor(copyright.GetHeight() * copyright.GetScaleY()) + y0 + 1450 + 200);
    // Without the global, the copyright is the text's.
    Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(credits.Get()));
    // With the global gone, the last line falls back to CREDITS_THANKS_3.
    world.Run("TEXT_COPYRIGHT = nil");
    credits = Show();
    ASSERT_TRUE(credits);
    EXPECT_EQ(Texts(*credits).back(), "Our own line");
}

TEST_F(CreditsDialogTest, TheScrollWaitsRunsAPassInAbout67SecondsAndClosesAfterItsEndTime) {
    // The map's overlay, its buttons faded out by the menu.
    world.Run(R"(dialogs.test_overlay = { class = 'MapOverlay', name = 'MapOverlay',
                 children = { { class = 'Button', name = 'play' } } })");
    KX::SmartPtr<KX::Dialog> overlay = Active()->CreateDialog(KX::utf8string("test_overlay"));
    ASSERT_TRUE(overlay);
    Active()->ShowDialog(overlay);
    ASSERT_TRUE(Active()->HasDialog(KX::utf8string("MapOverlay")));
    auto* play = overlay->FindChild<KX::Sprite>(KX::utf8string("play"), true);
    ASSERT_NE(play, nullptr);
    // Set by hand to the state the menu would leave, so that the fade back at the end of the
    // credits can be seen.
    play->SetAlpha(0.0f);

    KX::SmartPtr<CreditsDialog> credits = Show();
    ASSERT_TRUE(credits);
    KX::ScrollPanel* panel = credits->GetScrollPanel();
    // Just short of the start time of 2000 ms.
    Frames(*credits, 1984);
    EXPECT_FLOAT_EQ(panel->GetScrollFractionY(), 0.0f) << "held for the start time";
    // Everything starts below the screen.
    for (const auto& label : credits->GetLabels()) EXPECT_FALSE(label->IsVisible()) << label->GetText().c_str();

    int ms = 0;
    // The limit on the time keeps a scroll that never reaches its end from hanging the test; the
    // check after the loop then fails instead.
    while (panel->GetScrollFractionY() < 1.0f && ms < 100000) {
        Frames(*credits, DialogTest::kStepMs);
        ms += DialogTest::kStepMs;
    }
    // A whole pass in 66667 ms is a fraction of 0.015 per second. The tolerance takes in the 16 ms
    // of start time still left and the rounding to whole steps.
    EXPECT_NEAR(ms, 66667, 100);
    // At the end the copyright stands on screen, the first head above it.
    EXPECT_TRUE(credits->GetLabels().back()->IsVisible());
    EXPECT_FALSE(credits->GetLabels().front()->IsVisible());
    for (const auto& label : credits->GetLabels()) {
        // GetScreenY gives the anchor's place, so the anchor is taken off to get the top edge. A
        // label counts as on screen with a margin of 10 units at both ends: one 40 high is shown
        // with its top at -49, as its bottom is at -9, and hidden at -50.
        const float top = label->GetScreenY() - label->GetAnchor().y;
        EXPECT_EQ(label->IsVisible(), top + label->GetHeight() > -10 && top < unitHeight + 10);
    }

    // The end time is 500 ms: 480 ms is still inside it, and the 32 ms that follow bring the total
    // to 512.
    Frames(*credits, 480);
    EXPECT_EQ(Number("closes"), 0) << "still within the end time";
    EXPECT_FLOAT_EQ(play->GetColor().alpha, 0.0f);
    Frames(*credits, 32);
    EXPECT_EQ(Number("closes"), 1);
    EXPECT_FALSE(panel->IsSelfInputActive());
    Frames(*credits, 400);
    EXPECT_FLOAT_EQ(play->GetColor().alpha, 1.0f) << "the overlay's buttons fade back in";
    Active()->RemoveDialog(overlay);
}

TEST_F(CreditsDialogTest, APressedScrollNodeAndAnEndTimeOfZeroHoldTheCredits) {
    // This replaces the whole table, so endTime is missing and reads as zero, which holds the
    // scroll even though there is no start time to wait for.
    world.Run("dialogs.test_credits.delays = { startTime = 0 }");
    KX::SmartPtr<CreditsDialog> credits = Show();
    ASSERT_TRUE(credits);
    KX::ScrollPanel* panel = credits->GetScrollPanel();
    Frames(*credits, 1000);
    EXPECT_FLOAT_EQ(panel->GetScrollFractionY(), 0.0f) << "no end time: the credits stand";
    EXPECT_FLOAT_EQ(credits->GetDelay("endTime"), 0.0f);

    // The new table takes effect on the open dialog. Its missing startTime reads as zero, so only
    // the pressed node can hold the scroll from here on.
    credits->SetDelays(world.Run("return { endTime = 100 }"));
    KX::ScrollNode* node = panel->GetScrollNode();
    ASSERT_NE(node, nullptr);
    KX::Sprite* area = panel->GetScrollArea();
    const KX::Pointf inside(area->GetScreenX() + 10, area->GetScreenY() + 10);
    node->OnMouseLeftDown(At(inside));
    ASSERT_TRUE(node->IsPressed());
    // Taken after the press, so the comparison does not depend on whether the scroll had already
    // moved.
    const float held = panel->GetScrollFractionY();
    Frames(*credits, 160);
    EXPECT_FLOAT_EQ(panel->GetScrollFractionY(), held);
    node->OnMouseLeftUp(At(inside));
    Frames(*credits, 160);
    EXPECT_GT(panel->GetScrollFractionY(), held);
    // A release on the credits is taken and closes nothing.
    EXPECT_TRUE(credits->OnMouseLeftUp(At(KX::Pointf(1, 1))));
    EXPECT_EQ(Number("closes"), 0);
}

TEST_F(CreditsDialogTest, AColumnTooLongForOneFrameIsBuiltBelowTheScreenBeforeItScrolls) {
    // Sections 1 to 7 of 50 names each: more lines than one frame places.
    world.Run(R"(
        dialogs.test_credits.delays = { startTime = 0, endTime = 500 }
        for i = 1, 7 do
            texts['CREDITS' .. i] = 'Head ' .. i
            for j = 0, 49 do texts['CREDITS' .. i .. '_' .. j] = 'Name ' .. j end
        end
    )");
    KX::SmartPtr<CreditsDialog> credits = Show();
    ASSERT_TRUE(credits);
    EXPECT_FALSE(credits->IsBuilt());
    // Showing the dialog places exactly the first frame's lines. The single tick below must finish
    // the rest, so a smaller kLinesPerFrame may need fewer names in this test.
    ASSERT_EQ(credits->GetLabels().size(), static_cast<size_t>(CreditsDialog::kLinesPerFrame));
    for (const auto& label : credits->GetLabels()) EXPECT_FALSE(label->IsVisible());
    credits->Tick(DialogTest::kStepMs);
    ASSERT_TRUE(credits->IsBuilt());
    const auto& labels = credits->GetLabels();
    ASSERT_EQ(labels.size(), 7u + 350u + 2u);
    // The lines run on across the frames as in one: each head follows the
    // section before it, the names go on where the first frame stopped.
    const float y0 = 100.0f + unitHeight;
    // Label 0 is the first head and labels 1 to 50 are its names, so label 50 is the last name, 49
    // steps of 30 below the first. Label 51 is the second head, 70 further down.
    EXPECT_FLOAT_EQ(labels[50]->GetY(), y0 + 40 + 30 * 49);
    EXPECT_FLOAT_EQ(labels[51]->GetY(), y0 + 40 + 30 * 49 + 70);
    const size_t last = CreditsDialog::kLinesPerFrame;
    // The step of 30 holds only if the first frame stops between two names of one section. A
    // kLinesPerFrame that put a head or a first name at this index would need another distance.
    EXPECT_FLOAT_EQ(labels[last]->GetY(), labels[last - 1]->GetY() + 30);
    // Label 356 is the last name of section 7. As that section has names, 70 is added after it and
    // not 50, and then the 600 before the thanks.
    EXPECT_FLOAT_EQ(labels[357]->GetY(), labels[356]->GetY() + 70 + 600);
    Frames(*credits, 160);
    EXPECT_GT(credits->GetScrollPanel()->GetScrollFractionY(), 0.0f);
}

// The side menu's credits on the map, with the demo's overlay, menu and
// credits: the copy of the overlay's logo scrolls away inside the column,
// and the end of the credits brings the logo back.
TEST_F(CreditsDialogTest, TheMenusCreditsCarryTheLogosCopyInTheColumnAndGiveTheLogoBackAtTheEnd) {
    KX::SmartPtr<MapOverlay> overlay = CreateDialogOf<MapOverlay>(Active(), KX::utf8string("map_overlay"));
    ASSERT_TRUE(overlay);
    Active()->ShowDialog(KX::SmartPtr<KX::Dialog>(overlay.Get()));
    // The credits are reached by the same commands a player's clicks send, overlay to menu to
    // credits, so that the handing over of the logo is part of the test.
    overlay->HandleCommand(KX::utf8string("menu"), nullptr);
    KX::SmartPtr<KX::Dialog> menu = Active()->FindDialog(KX::utf8string("main_menu"));
    ASSERT_TRUE(menu);
    menu->HandleCommand(KX::utf8string("credits"), menu.Get());
    KX::SmartPtr<CreditsDialog> credits =
        KX::SmartPtrCast<CreditsDialog>(Active()->FindDialog(KX::utf8string("credits")));
    ASSERT_TRUE(credits);
    auto* logo = overlay->FindChild<KX::Sprite>(KX::utf8string("logo"), true);
    ASSERT_NE(logo, nullptr);
    // The overlay's own logo is invisible while its copy is in the column, otherwise two would be
    // seen.
    EXPECT_FLOAT_EQ(logo->GetColor().alpha, 0.0f);
    int copies = 0;
    for (KX::GameNode* child = credits->GetScrollPanel()->GetScrollArea()->GetFirstChild(); child;
         child = child->GetNextSibling())
        copies += child->GetName() == "logo" ? 1 : 0;
    EXPECT_EQ(copies, 1) << "the logo's copy scrolls with the column";

    credits->SetDelays(world.Run("return { startTime = 0, endTime = 16 }"));
    // The raised speed and short delays let the wait, the whole pass and the closing fit into the
    // 160 ms below.
    credits->scrollSpeed = 10.0f;
    Frames(*credits, 160);
    // Either outcome will do: the dialog has left the scene, or it is still there but no longer in
    // the shown state.
    EXPECT_FALSE(Active()->HasDialog(KX::utf8string("credits")) && credits->GetState() == KX::Dialog::kStateShown);
    EXPECT_FLOAT_EQ(logo->GetColor().alpha, 1.0f);
    Active()->RemoveDialog(menu);
    Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(overlay.Get()));
}

TEST_F(CreditsDialogTest, TheTableSettersTakeOnlyTablesAndAnOmittedKeyReadsZero) {
    KX::SmartPtr<CreditsDialog> credits = CreateDialogOf<CreditsDialog>(Active(), KX::utf8string("test_credits"));
    ASSERT_TRUE(credits);
    world.State()->GetGlobals()["c"] = credits->GetTable();
    // Setters are reached both as methods and by assignment. A table replaces the old one whole,
    // so "start" drops from 100 to 0 when only "name" is given, while the string given to delays
    // is refused and startTime stays 2000.
    world.Run("c:setSpacing({ name = 7 }); c.delays = 'no'; c:setPositioning(nil); c:setScrollSpeed(0.5)");
    EXPECT_FLOAT_EQ(credits->GetSpacing("name"), 7.0f);
    EXPECT_FLOAT_EQ(credits->GetSpacing("start"), 0.0f);
    EXPECT_FLOAT_EQ(credits->GetDelay("startTime"), 2000.0f);
    EXPECT_FLOAT_EQ(credits->scrollSpeed, 0.5f);
    world.Run("c.scrollWidth = 900; c.positioning = { finaleCreditsX = 12 }");
    EXPECT_FLOAT_EQ(credits->scrollWidth, 900.0f);
    EXPECT_FLOAT_EQ(credits->GetPositioning("finaleCreditsX"), 12.0f);
    Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(credits.Get()));
}

TEST_F(CreditsDialogTest, OnceTheGameIsCompletedTheMenuCreditsUseTheAllDoneSetupsAndTheEndCreditsNever) {
    MazPlayer* player = UseEpisodes(
        "episodeLevels = { { shifts = { { { 'a.lua' } }, { { 'b_challenge.lua' } }, { { 'c.lua' } }, "
        "{ { 'd_daily.lua' } } } } }");
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(CreditsDialog::IsGameCompleted());
    // The 4 lies past the third shift, the last one that counts; the fourth, 'd_daily.lua', does
    // not have to be finished for the game to be complete.
    player->UnlockLevel(1, 4);
    ASSERT_TRUE(CreditsDialog::IsGameCompleted()) << "the last regular shift is the third";
    for (const bool end : {false, true}) {
        SCOPED_TRACE(end ? "end credits" : "menu credits");
        KX::SmartPtr<CreditsDialog> credits = Show(end);
        ASSERT_TRUE(credits);
        ASSERT_GE(credits->GetLabels().size(), 2u);
        // Both passes run with the game completed, so the sizes differ by mode alone: 51 and 53
        // are the all-done setups, 41 and 43 the usual ones.
        EXPECT_FLOAT_EQ(credits->GetLabels()[0]->GetTextSize(), end ? 41.0f : 51.0f);
        EXPECT_FLOAT_EQ(credits->GetLabels()[1]->GetTextSize(), end ? 43.0f : 53.0f);
        Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(credits.Get()));
    }
}

TEST_F(CreditsDialogTest, TheMenuCreditsFadeTheirBackdropInBesideThePanelAndShowTheVersion) {
    KX::SmartPtr<CreditsDialog> credits = Show();
    ASSERT_TRUE(credits);
    auto* background = credits->FindChild<KX::Sprite>(KX::utf8string("background"), true);
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->IsVisible());
    EXPECT_FLOAT_EQ(background->GetColor().alpha, 0.0f);
    // The negative scale mirrors the backdrop and widens it by a fifth. Its x is at the panel's
    // right edge, found below from the panel's x, anchor and width.
    EXPECT_FLOAT_EQ(background->GetScaleX(), -1.2f);
    const KX::ScrollPanel& panel = *credits->GetScrollPanel();
    EXPECT_FLOAT_EQ(background->GetX(), panel.GetX() - panel.GetAnchor().x + panel.GetWidth());
    ASSERT_NE(credits->FindChild(KX::utf8string("logo"), true), nullptr);
    EXPECT_FALSE(credits->FindChild(KX::utf8string("logo"), true)->IsVisible());
    Frames(*credits, 320);
    EXPECT_FLOAT_EQ(background->GetColor().alpha, 1.0f);
    EXPECT_FALSE(credits->GetLabels().empty());
    ASSERT_NE(credits->FindChild<KX::Label>(KX::utf8string("version_Label"), true), nullptr);
    EXPECT_EQ(credits->FindChild<KX::Label>(KX::utf8string("version_Label"), true)->GetText(), KX::GetPlatformPrefix());
}

TEST_F(CreditsDialogTest, TheEndCreditsFadeInLetPressesThroughAndWaitForAMemorableMoment) {
    world.Run("dialogs.test_credits.delays = { startTime = 0, endTime = 100 }");
    world.Run("dialogs.memorable_moment_ingame = { class = 'MazDialog' }");
    KX::SmartPtr<CreditsDialog> credits = Show(true);
    ASSERT_TRUE(credits);
    EXPECT_FALSE(credits->IsModal());
    EXPECT_FLOAT_EQ(credits->GetColor().alpha, 0.0f);
    EXPECT_FALSE(credits->GetScrollPanel()->IsSelfInputActive());
    EXPECT_FLOAT_EQ(credits->GetScrollPanel()->GetScrollArea()->GetX(), -31.0f);
    // The end credits start from endCreditsStart, 300, where the menu's start from 100.
    EXPECT_FLOAT_EQ(credits->GetLabels().front()->GetY(), 300.0f + unitHeight);
    EXPECT_FALSE(credits->OnMouseLeftDown(At(KX::Pointf(5, 5))));

    KX::SmartPtr<KX::Dialog> moment = Active()->CreateDialog(KX::utf8string("memorable_moment_ingame"));
    ASSERT_TRUE(moment);
    Active()->ShowDialog(moment);
    // With a start time of zero, only the open dialog can be holding the scroll here. It is a
    // plain MazDialog, so its name is what marks it as the moment.
    Frames(*credits, 1000);
    EXPECT_FLOAT_EQ(credits->GetScrollPanel()->GetScrollFractionY(), 0.0f) << "held while the moment is open";
    Active()->RemoveDialog(moment);
    Frames(*credits, 2000);
    EXPECT_GT(credits->GetScrollPanel()->GetScrollFractionY(), 0.0f);
    // The 1000 ms of the hold and the 2000 ms after it make up the 3 s, so the fade goes on while
    // the scroll is held.
    EXPECT_FLOAT_EQ(credits->GetColor().alpha, 1.0f) << "faded in over 3 s";
}

TEST_F(CreditsDialogTest, ALayoutWithoutItsPartsIsLoggedOnceAndBuildsNothing) {
    world.Run("dialogs.bare_credits = { class = 'CreditsDialog' }");
    KX::TestSupport::LogCapture capture;
    // Two separate dialogs of the same layout, so the record of what was already logged has to
    // outlast a single dialog.
    for (int i = 0; i < 2; ++i) {
        KX::SmartPtr<CreditsDialog> credits = CreateDialogOf<CreditsDialog>(Active(), KX::utf8string("bare_credits"));
        ASSERT_TRUE(credits);
        Active()->ShowDialog(KX::SmartPtr<KX::Dialog>(credits.Get()));
        // A tick must do no harm without a scroll panel, label templates or a column.
        credits->Tick(16);
        EXPECT_TRUE(credits->GetLabels().empty());
        Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(credits.Get()));
    }
    const std::string logged = capture.Text();
    size_t count = 0;
    // Counts each mention of the missing part in the captured log, going on one character after
    // the last find.
    for (size_t at = logged.find("\"scroll_Panel\""); at != std::string::npos;
         at = logged.find("\"scroll_Panel\"", at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << logged;
}

}  // namespace
