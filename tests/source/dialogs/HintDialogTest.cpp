// The hint dialog's placement on a 2048 x 1536 screen beside fixed targets:
// the region Auto chooses and writes back, the anchored branch, the centred
// hint, the whole-screen fallbacks, the arrows, and the height fitted to a
// DejaVu text in each of its three branches.

#include <gtest/gtest.h>

#include <memory>

#include "engine/framework/MouseMessageData.h"
#include "engine/framework/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Layer.h"
#include "engine/widgets/Sprite.h"
#include "source/cm/objects/Object.h"
#include "source/dialogs/HintDialog.h"
#include "source/dialogs/HintDialogDescription.h"
#include "source/game/hints/Hints.h"
#include "tests/source/cm/objects/SpriteExtTestSupport.h"
#include "tests/source/dialogs/DialogTestSupport.h"
#include "tests/source/dialogs/HintTestDialog.h"
#include "tests/support/DisplayTurn.h"
#include "tests/support/TestFont.h"

namespace {

using Description = HintDialogDescription;

// Gives each test a scene and a bare hint dialog under the name "hintprobe". A test makes a target
// with Target, wraps it in a description with Describe and passes that to Show, which goes through
// Hints::ShowHintDialog; the result is then read from the dialog and from the description, which
// both sides share.
class HintDialogLayoutTest : public DialogTest::DialogWorld {
protected:
    // The script adds dialogs.hintprobe to the world the base class sets up, so the base has to
    // run first. Show asks for that same name.
    void SetUp() override {
        DialogTest::DialogWorld::SetUp();
        world.Run(DialogTest::HintTestDialog("hintprobe"));
    }
    // The local smart pointer ends with this call, so the raw pointer returned relies on the
    // scene's component tree to keep the sprite. The cases that loop mark their target obsolete
    // when they are done with it.
    KX::Sprite* Target(float x, float y, float w, float h) {
        KX::SmartPtr<KX::Sprite> sprite(new KX::Sprite());
        sprite->SetSize(w, h);
        sprite->SetLocation(x, y);
        Active()->GetComponents()->AddChild(sprite.Get());
        return sprite.Get();
    }
    // Leaves flags at the description's own defaults, so a test adds to them with |= or replaces
    // them outright. The hintId "PROBE" is also the key under which a test can set the hint's
    // text.
    std::shared_ptr<Description> Describe(KX::GameNode* target, int pointer, int anchor = Description::NoAnchor) {
        auto description = std::make_shared<Description>();
        description->hintId = "PROBE";
        description->target = target;
        description->pointerType = pointer;
        description->targetAnchor = KX::AnchorPoint(anchor);
        description->inDialogLayer = true;
        return description;
    }
    // Takes the game's own way of opening a hint, so the dialog comes back already laid out, and
    // Auto has already been replaced in the description. Callers check for null before using it.
    KX::SmartPtr<HintDialog> Show(const std::shared_ptr<Description>& description) {
        return Hints::ShowHintDialog(description, KX::utf8string("hintprobe"));
    }
    // Arrows are indexed by the pointer constants, 0 for top left up to 3 for bottom right, so the
    // result compares directly with a pointerType. With no arrow visible it is -1, as for a
    // centred hint; with several visible the highest index wins.
    static int ShownArrow(HintDialog* dialog) {
        int shown = -1;
        for (int type = 0; type < 4; ++type)
            if (dialog->GetArrow(type) && dialog->GetArrow(type)->IsVisible()) shown = type;
        return shown;
    }
};

// One row of the placement table: the target, pointer and anchor go in; the area, the dialog's
// location, the pointer left in the description and the visible arrow are expected out.
struct LayoutCase {
    const char* what;
    float x, y, w, h;  // the target; w 0 for none
    int pointer;
    int anchor;
    KX::Rectf area;
    KX::Pointf at;
    int pointerAfter;
    int arrow;  // -1 for none
};

// The expected places follow from a panel of 680 x 680 kept 50 units off the target or anchor. In
// the first row the area ends at 1700 - 50 = 1650 and 1300 - 50 = 1250, so the panel stands at
// 1650 - 680 = 970 and 1250 - 680 = 570. Centred on the screen it stands at (2048 - 680) / 2 =
// 684. In the last row the area is just 668 high, so y becomes 668 - 680 = -12: Auto accepts a
// panel that sticks out when no region is larger.
TEST_F(HintDialogLayoutTest, PlacesTheDialogAsTheFormulasSay) {
    const LayoutCase cases[] = {
        // L 1650, R 1850, T 1250, B 1450: above-left is largest.
        {"bottom-right target, Auto", 1700, 1300, 100, 100, Description::PointerAuto, Description::NoAnchor,
         KX::Rectf(0, 0, 1650, 1250), KX::Pointf(970, 570), Description::PointerBottomRight, 3},
        // Anchor (250, 250): right of and below it by 50.
        {"top-left pointer at an anchor", 200, 200, 100, 100, Description::PointerTopLeft, KX::AnchorPoint::Center,
         KX::Rectf(300, 300, 1748, 1236), KX::Pointf(300, 300), Description::PointerTopLeft, 0},
        {"Auto at an anchor goes above and left", 1000, 800, 100, 100, Description::PointerAuto,
         KX::AnchorPoint::TopLeft, KX::Rectf(0, 0, 950, 750), KX::Pointf(270, 70), Description::PointerBottomRight, 3},
        // Anchor (1050, 750); the area twice the dialog's size plus 2 around it.
        {"centred on an anchor", 1000, 700, 100, 100, Description::PointerCentered, KX::AnchorPoint::Center,
         KX::Rectf(368, 68, 1364, 1364), KX::Pointf(710, 410), Description::PointerCentered, -1},
        {"centred without an anchor takes the screen", 1000, 700, 100, 100, Description::PointerCentered,
         Description::NoAnchor, KX::Rectf(0, 0, 2048, 1536), KX::Pointf(684, 428), Description::PointerCentered, -1},
        {"no target, corner pointer: that corner of the screen", 0, 0, 0, 0, Description::PointerBottomLeft,
         Description::NoAnchor, KX::Rectf(0, 0, 2048, 1536), KX::Pointf(0, 856), Description::PointerBottomLeft, 2},
        // Every region 924 x 668: the first wins.
        {"equal regions", 974, 718, 100, 100, Description::PointerAuto, Description::NoAnchor,
         KX::Rectf(0, 0, 924, 668), KX::Pointf(244, -12), Description::PointerBottomRight, 3},
    };
    for (const LayoutCase& c : cases) {
        // A width of 0 stands for no target, so the description then carries a null one and the
        // layout has the whole screen to work with.
        KX::Sprite* target = c.w > 0.0f ? Target(c.x, c.y, c.w, c.h) : nullptr;
        const std::shared_ptr<Description> description = Describe(target, c.pointer, c.anchor);
        const KX::SmartPtr<HintDialog> dialog = Show(description);
        ASSERT_FALSE(dialog.IsNull()) << c.what;
        const KX::Rectf& area = dialog->GetPlacementArea();
        EXPECT_EQ(area.x, c.area.x) << c.what;
        EXPECT_EQ(area.y, c.area.y) << c.what;
        EXPECT_EQ(area.width, c.area.width) << c.what;
        EXPECT_EQ(area.height, c.area.height) << c.what;
        EXPECT_EQ(dialog->GetLocation(), c.at) << c.what;
        // The description is shared with the dialog, so this sees what the layout wrote: Auto has
        // become a corner, while a pointer given by the caller is unchanged.
        EXPECT_EQ(description->pointerType, c.pointerAfter) << c.what;
        EXPECT_EQ(ShownArrow(dialog.Get()), c.arrow) << c.what;
        // All rows share one scene, so the dialog and its target are retired before the next row
        // adds its own.
        Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
        if (target) target->SetObsolete(true);
    }
}

TEST_F(HintDialogLayoutTest, AutoWritesItsChoiceBackSoTheNextLayoutIsAnchored) {
    const std::shared_ptr<Description> description = Describe(Target(1700, 1300, 100, 100), Description::PointerAuto);
    const KX::SmartPtr<HintDialog> dialog = Show(description);
    ASSERT_FALSE(dialog.IsNull());
    EXPECT_EQ(description->pointerType, Description::PointerBottomRight);
    // The anchor written back is the target's corner that faces the panel: a panel above and to
    // the left points with its bottom right corner at the target's top left.
    EXPECT_EQ(description->targetAnchor.kind, KX::AnchorPoint::TopLeft);
    // Anchored now at (1700, 1300): the area ends 50 before it.
    dialog->Layout();
    // The second layout takes the anchored branch yet has to give the same area and place as the
    // first, or a hint would jump when it is laid out again.
    EXPECT_EQ(dialog->GetPlacementArea().width, 1650.0f);
    EXPECT_EQ(dialog->GetPlacementArea().height, 1250.0f);
    EXPECT_EQ(dialog->GetLocation(), KX::Pointf(970, 570));
    // The arrows sit 23 and 29 units in from the dialog's corners.
    EXPECT_EQ(dialog->GetArrow(Description::PointerBottomRight)->GetLocation(), KX::Pointf(657, 651));
    // The opposite corner mirrors this one across the 680 x 680 panel: 680 - 23 = 657 and 680 - 29
    // = 651.
    EXPECT_EQ(dialog->GetArrow(Description::PointerTopLeft)->GetLocation(), KX::Pointf(23, 29));
}

TEST_F(HintDialogLayoutTest, TheHeightFitsATallTextInEachOfItsThreeBranches) {
    // Glyphs are measured through a renderer.
    KX::Test::DisplayTurn turn;
    SpriteExtTest::DrawnLevel drawn;
    if (!drawn.Open()) FAIL() << "no OpenGL window";
    if (!KX::TestSupport::HasDejaVuSans()) FAIL() << "DejaVu Sans is not installed";
    const auto font = KX::TestSupport::MakeDejaVuSans(48.0f);
    // Twelve repeats make a text too long for one line, so its height depends on the wrapping. The
    // checks below use the measured height, not a fixed number, and so don't hang on the font's
    // exact metrics.
    world.Run("texts.TALL = string.rep('a rather long hint text ', 12)");
    // Builds the dialog by hand instead of through Show, because font, text size and both heights
    // must be in place before SetDescription and ShowDialog; nothing here lays it out again
    // afterwards. The 10 x 10 target with a top left anchor puts the area's corner at (150,
    // anchorY + 50), clear of the target.
    auto Layout = [&](float anchorY, float minHeight) {
        const std::shared_ptr<Description> description =
            Describe(Target(100, anchorY, 10, 10), Description::PointerTopLeft, KX::AnchorPoint::TopLeft);
        description->hintId = "TALL";
        KX::SmartPtr<HintDialog> dialog = CreateDialogOf<HintDialog>(Active(), KX::utf8string("hintprobe"));
        dialog->GetTextLabel()->SetFont(font);
        dialog->GetTextLabel()->SetTextSize(48.0f);
        dialog->originalHeight = 100.0f;
        dialog->minHeight = minHeight;
        dialog->SetDescription(description);
        Active()->ShowDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
        return dialog;
    };
    // Plenty of room: the text's height plus the base.
    const KX::SmartPtr<HintDialog> roomy = Layout(0.0f, 100.0f);
    // With the anchor at 0 the area is 1536 - 50 = 1486 high. The height measured here also sets
    // the anchor for the two tight layouts below.
    const float text = roomy->GetTextLabel()->GetHeight();
    ASSERT_GT(text, 200.0f) << "several lines";
    EXPECT_EQ(roomy->GetHeight(), text + 100.0f);
    EXPECT_FALSE(roomy->GetOkButton()->IsVisible()) << "no room kept for a hidden OK button";

    // The area is 1536 - (y + 50) high; make it 100 short of the text.
    const float y = 1536.0f - 50.0f - (text + 100.0f - 100.0f);
    // The chosen y makes the area exactly as high as the text, while the panel wants 100 more. For
    // a text of 400, y is 1086, the area 1536 - 1136 = 400 and the wanted height 500. A minimum of
    // 2000 is not below the area, so it wins, even though it is taller than the screen.
    const KX::SmartPtr<HintDialog> kept = Layout(y, 2000.0f);
    EXPECT_EQ(kept->GetHeight(), 2000.0f) << "the minimum, being at least the area";
    // Same anchor, but a minimum of 100 is below the area, so the panel is cut to the area's
    // height.
    const KX::SmartPtr<HintDialog> cut = Layout(y, 100.0f);
    EXPECT_EQ(cut->GetHeight(), cut->GetPlacementArea().height) << "the area, the minimum being smaller";
    EXPECT_EQ(cut->GetPlacementArea().height, text);
}

// Asks for the description named "hint" instead of the probe, so the name and sizes checked here
// come from that description.
TEST_F(HintDialogLayoutTest, TheGameHintDescriptionMakesTheOpenHintWithItsSizes) {
    const std::shared_ptr<Description> description = Describe(Target(1700, 1300, 100, 100), Description::PointerAuto);
    description->flags |= Description::ShowButton;
    const KX::SmartPtr<HintDialog> dialog = Hints::ShowHintDialog(description, KX::utf8string("hint"));
    ASSERT_FALSE(dialog.IsNull());
    EXPECT_EQ(dialog->GetName(), "DIALOG_HINT");
    EXPECT_EQ(dialog->originalWidth, 900.0f);
    EXPECT_EQ(dialog->originalHeight, 180.0f);
    // The scene knows the dialog by the name inside its description, DIALOG_HINT, not by the key
    // "hint" it was made from.
    EXPECT_TRUE(Active()->HasDialog(KX::utf8string("DIALOG_HINT")));
    EXPECT_TRUE(dialog->GetOkButton()->IsVisible());
    // A visible OK button adds its own height plus 20 to what the panel needs; the height test
    // above covers the hidden one, which adds nothing.
    EXPECT_EQ(dialog->additionalOkButtonHeight, dialog->GetOkButton()->GetHeight() + 20.0f);
}

TEST_F(HintDialogLayoutTest, TheHeaderSaysTipOverAnOkButtonElseInstructionAndTheBodyIsTheHintsOwnText) {
    // Setting all three texts here lets the test tell which key each label used: the header picks
    // one of two by the ShowButton flag, the body follows the hintId from Describe.
    world.Run("texts.HINT_TIP = 'Tip' texts.HINT_INSTRUCTION = 'Do this' texts.PROBE = 'Seat the patients'");
    for (const bool button : {true, false}) {
        // A fresh description for each round, since showing a hint with Auto overwrites its
        // pointer and anchor.
        const std::shared_ptr<Description> description =
            Describe(Target(1700, 1300, 100, 100), Description::PointerAuto);
        if (button) description->flags |= Description::ShowButton;
        const KX::SmartPtr<HintDialog> dialog = Show(description);
        ASSERT_FALSE(dialog.IsNull());
        auto* header = dialog->FindChild<KX::Label>(KX::utf8string("tipHeader_Label"), true);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->GetText(), button ? "Tip" : "Do this");
        EXPECT_EQ(dialog->GetTextLabel()->GetText(), "Seat the patients");
        Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
    }
}

// In each case x grows first, and the slope's sign says whether y grows with it. Since y runs
// downwards, the top left arrow first moves into the panel and the bottom right one out of it,
// while the other two move right and up.
TEST_F(HintDialogLayoutTest, TheArrowBobsAlongTheDiagonalThroughItsCorner) {
    struct Case {
        int pointer;
        float slope;  // dy / dx of its bob
    } const cases[] = {{Description::PointerTopLeft, 1.0f},
                       {Description::PointerTopRight, -1.0f},
                       {Description::PointerBottomLeft, -1.0f},
                       {Description::PointerBottomRight, 1.0f}};
    for (const Case& c : cases) {
        // Around this target a 680 x 680 panel fits on all four sides: below right it spans 1100
        // to 1780 and 800 to 1480, above left it starts at (320, 20). So no placement gives way to
        // another corner, and the arrow asked for is the one shown.
        const KX::SmartPtr<HintDialog> dialog =
            Show(Describe(Target(1000, 700, 100, 100), c.pointer, KX::AnchorPoint::Center));
        ASSERT_FALSE(dialog.IsNull());
        KX::Sprite* arrow = dialog->GetArrow(c.pointer);
        ASSERT_TRUE(arrow->IsVisible());
        // Copied before time moves on, so the checks measure the shift alone and not where the
        // arrow rests.
        const KX::Pointf at = arrow->GetLocation();
        // A quarter of its 600 ms swing: 8 units out.
        Step(150);
        EXPECT_NEAR(arrow->GetX() - at.x, 8.0f, 0.5f) << c.pointer;
        EXPECT_NEAR(arrow->GetY() - at.y, 8.0f * c.slope, 0.5f) << c.pointer;
        Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
        Step(400);
    }
}

TEST_F(HintDialogLayoutTest, OnlyAHintAskingForItDarkensTheScreenBehindIt) {
    for (const bool darken : {true, false}) {
        const std::shared_ptr<Description> description =
            Describe(Target(1700, 1300, 100, 100), Description::PointerAuto);
        // The default flags do not darken, which the second round relies on.
        if (darken) description->flags |= Description::DoDarkenBackground;
        const KX::SmartPtr<HintDialog> dialog = Show(description);
        ASSERT_FALSE(dialog.IsNull());
        EXPECT_FLOAT_EQ(dialog->GetCoverColor().alpha, darken ? 0.5f : 0.0f) << darken;
        Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
    }
}

// A hint placed by a corner or a point of its target that would cover the
// target or leave the screen stands in the widest free corner beside the
// target instead; its description keeps the placement its caller asked for.
TEST_F(HintDialogLayoutTest, APlacementByHandThatCoversItsTargetOrLeavesTheScreenGivesWayToTheWidestFreeCorner) {
    // In the first case the panel would start at (1050, 750), over a target reaching to (1100,
    // 800). Below left offers 950 x 686, more than 950 x 650 above left or 898 x 686 below right,
    // so the panel goes to x = 950 - 680 = 270, y = 850. In the second, just 98 x 86 is left below
    // right of the target, and above left gives 1750 - 680 = 1070 and 1250 - 680 = 570.
    const struct {
        const char* what;
        float x, y;  // the target, 100 x 100
        int pointer, anchor;
        KX::Pointf at;
        int arrow;
    } cases[] = {
        // Right of and below its own top-left corner: over it. Below left
        // is the widest free corner (L 950, R 1150, T 650, B 850).
        {"over its target", 1000, 700, Description::PointerTopLeft, KX::AnchorPoint::TopLeft, KX::Pointf(270, 850),
         Description::PointerTopRight},
        // Below right of a target in the screen's corner: off the screen.
        {"off the screen", 1800, 1300, Description::PointerTopLeft, Description::NoAnchor, KX::Pointf(1070, 570),
         Description::PointerBottomRight},
    };
    for (const auto& c : cases) {
        KX::Sprite* target = Target(c.x, c.y, 100, 100);
        const std::shared_ptr<Description> description = Describe(target, c.pointer, c.anchor);
        const KX::SmartPtr<HintDialog> dialog = Show(description);
        ASSERT_FALSE(dialog.IsNull()) << c.what;
        EXPECT_EQ(dialog->GetLocation(), c.at) << c.what;
        // The arrow follows the corner really used, not the one asked for: the first case asks for
        // top left and shows top right.
        EXPECT_EQ(ShownArrow(dialog.Get()), c.arrow) << c.what;
        EXPECT_EQ(description->pointerType, c.pointer) << c.what;
        Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
        target->SetObsolete(true);
    }
}

// A hint that keeps the level's input and waits for a click on its subject
// leaves the player no way on when that subject cannot be clicked: it then
// closes on any click, as long as it offers no other way out.
TEST_F(HintDialogLayoutTest, AHintWaitingForItsSubjectClosesOnAnyClickWhileTheSubjectCannotBeClicked) {
    enum Subject { Shown, Hidden, InHiddenParent, ClickableObject, UnclickableObject, Gone };
    const uint32_t waits = Description().flags;  // blocks the level, closes on its subject
    // closesElsewhere is the answer expected for a click away from the subject. It is true where
    // three things meet: the level's input is blocked, there is no OK button, and the subject
    // cannot take a click.
    const struct Case {
        const char* what;
        Subject subject;
        uint32_t flags;
        bool closesElsewhere;
    } cases[] = {
        {"a subject in sight", Shown, waits, false},
        {"a hidden subject", Hidden, waits, true},
        {"a subject in a hidden layer", InHiddenParent, waits, true},
        {"a level object that takes clicks", ClickableObject, waits, false},
        {"a level object that takes none", UnclickableObject, waits, true},
        {"a subject gone", Gone, waits, true},
        {"an OK button to close it with", Hidden, waits | Description::ShowButton, false},
        {"the level's input let through", Hidden, Description::CloseOnClickSubject, false},
    };
    for (const Case& c : cases) {
        KX::SmartPtr<KX::Sprite> subject;
        KX::SmartPtr<KX::Sprite> holder(new KX::Sprite());
        Active()->GetComponents()->AddChild(holder.Get());
        // Whether a subject takes clicks is set on Object, so these two cases need one; the others
        // make do with a plain sprite.
        if (c.subject == ClickableObject || c.subject == UnclickableObject) {
            KX::SmartPtr<Object> object(new Object());
            object->SetClickable(c.subject == ClickableObject);
            subject = object.Get();
        } else {
            subject = new KX::Sprite();
        }
        subject->SetSize(100.0f, 100.0f);
        subject->SetLocation(1000.0f, 700.0f);
        holder->AddChild(subject.Get());
        if (c.subject == Hidden) subject->SetVisible(false);
        // The subject's own visible flag stays set here, so the dialog has to take its parents
        // into account to notice that it is out of sight.
        if (c.subject == InHiddenParent) holder->SetVisible(false);
        const std::shared_ptr<Description> description = Describe(subject.Get(), Description::PointerAuto);
        description->subjects.PushBack(KX::WeakPtr<KX::Sprite>(subject.Get()));
        description->flags = c.flags;
        const KX::SmartPtr<HintDialog> dialog = Show(description);
        ASSERT_FALSE(dialog.IsNull()) << c.what;
        // The subject goes after the hint has opened, so the dialog must judge it when asked about
        // a click, not once at the start. The test drops its own reference too.
        if (c.subject == Gone) {
            subject->SetObsolete(true);
            subject = nullptr;
        }
        EXPECT_EQ(dialog->WouldCloseAt(KX::Pointf(10.0f, 10.0f)), c.closesElsewhere) << c.what;
        if (c.subject == Shown) {
            // The middle of the subject, 1000 + 50 and 700 + 50: a click there must still close
            // the hint that ignores clicks elsewhere.
            EXPECT_TRUE(dialog->WouldCloseAt(KX::Pointf(1050.0f, 750.0f))) << c.what << ": a click on it";
        }
        Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
        holder->SetObsolete(true);
    }
}

// A hint without an OK button reads as a note: a click on its box closes it
// and goes no further, whether the hint waits for its subject or not; a
// hint with a button keeps its box for the button.
TEST_F(HintDialogLayoutTest, AClickOnTheBoxOfAHintWithoutAButtonClosesItAndGoesNoFurther) {
    const uint32_t waits = Description().flags;  // blocks the level, closes on its subject
    const struct Case {
        const char* what;
        uint32_t flags;
        bool closes;
    } cases[] = {
        {"waiting for its subject in sight", waits, true},
        {"letting the level's input through", Description::CloseOnClickSubject, true},
        {"with an OK button", waits | Description::ShowButton, false},
    };
    for (const Case& c : cases) {
        KX::Sprite* subject = Target(1000.0f, 700.0f, 100.0f, 100.0f);
        const std::shared_ptr<Description> description = Describe(subject, Description::PointerAuto);
        description->subjects.PushBack(KX::WeakPtr<KX::Sprite>(subject));
        description->flags = c.flags;
        const KX::SmartPtr<HintDialog> dialog = Show(description);
        ASSERT_FALSE(dialog.IsNull()) << c.what;
        // Moves the dialog's time just past kCloseGuardMs, so that the guard period cannot decide
        // whether the click closes it.
        dialog->Tick(HintDialog::kCloseGuardMs + 1);
        // Sixty units in from the panel's top left corner lies inside the box and off the subject,
        // so a close here is due to the box alone.
        const float x = dialog->GetScreenX() + 60.0f;
        const float y = dialog->GetScreenY() + 60.0f;
        EXPECT_EQ(dialog->WouldCloseAt(KX::Pointf(x, y)), c.closes) << c.what;
        const KX::MouseMessageData click(x, y, 0);
        // A true result means the dialog kept the event. It is demanded just where the hint
        // closes; with an OK button either result passes, and the state check below decides.
        EXPECT_TRUE(dialog->OnMouseLeftDown(click) || !c.closes) << c.what << ": the press reached the level";
        EXPECT_TRUE(dialog->OnMouseLeftUp(click) || !c.closes) << c.what << ": the click reached the level";
        // Checked after both press and release, so the real click has to agree with what
        // WouldCloseAt foretold.
        EXPECT_EQ(dialog->GetState() != KX::Dialog::kStateShown, c.closes) << c.what;
        Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
        subject->SetObsolete(true);
    }
}

}  // namespace
