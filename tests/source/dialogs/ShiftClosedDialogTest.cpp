// The shift-closed notice: its music, jingle and removal times, the start of
// its two nodes, and that it takes no click.

#include "source/dialogs/ShiftClosedDialog.h"

#include <gtest/gtest.h>

#include "engine/widgets/Label.h"
#include "tests/source/dialogs/CardTestSupport.h"

namespace {

// Shows a ShiftClosedDialog built from a small Lua description and moves simulated time forward to
// check what it has done by given moments. ShowClosed builds and shows the dialog, Frames runs the
// clock, and the tests then read the recorded sounds and fades in cards, or the scale and alpha of
// the two nodes. Frames takes a further span of time, so a test that wants an absolute moment
// subtracts cards.now first.
class ShiftClosedDialogTest : public CardTest::CardWorld {
protected:
    KX::SmartPtr<ShiftClosedDialog> ShowClosed(const char* initial) {
        // The initial text is pasted in between two fields of the table, so it must be empty or
        // end with a comma.
        world.Run(std::string("dialogs.shift_close_test = { class = 'ShiftClosedDialog', name = 'shift_close', ") +
                  initial +
                  " children = { { class = 'Sprite', name = 'back' },"
                  " { class = 'Label', name = 'level_closed', font = 'main_font:fonts', text = 'Closed' } } }");
        KX::SmartPtr<ShiftClosedDialog> dialog = ShowCounted<ShiftClosedDialog>("shift_close_test");
        // Runs before any frame does, and only for a dialog that was made. The first test expects
        // the first fade within one frame of the start.
        if (dialog) cards.NoteFade();
        return dialog;
    }
    static KX::Sprite* Node(ShiftClosedDialog& dialog, const char* name) {
        return dialog.FindChild<KX::Sprite>(KX::utf8string(name), true);
    }
};

TEST_F(ShiftClosedDialogTest, TheMusicFadesTheJinglePlaysAndTheDialogLeavesOnTime) {
    KX::SmartPtr<ShiftClosedDialog> dialog = ShowClosed("");
    ASSERT_TRUE(dialog);
    // Stops 8 ms short of the jingle's time; the next 16 ms carry the clock from 992 to 1008, so a
    // jingle that is early or late fails.
    Frames(992);
    EXPECT_EQ(cards.FirstPlayed("day_end:sound"), -1);
    Frames(16);
    EXPECT_NEAR(cards.FirstPlayed("day_end:sound"), 1000, CardTest::kFrameMs);
    // Still there at 3728 ms and gone 32 ms later, at 3760, which holds the removal to that
    // window.
    Frames(3728 - cards.now);
    EXPECT_TRUE(Active()->HasDialog(KX::utf8string("shift_close")));
    Frames(32);
    EXPECT_FALSE(Active()->HasDialog(KX::utf8string("shift_close")));
    // Runs on to about 5260 ms, past the end of the second fade, which starts near 3500 and lasts
    // 1500.
    Frames(1500);
    ASSERT_EQ(cards.fades.size(), 2u);
    EXPECT_FLOAT_EQ(cards.fades[0].volume, 0.0f);
    EXPECT_EQ(cards.fades[0].ms, 1000);
    EXPECT_LE(cards.fades[0].atMs, CardTest::kFrameMs);
    EXPECT_FLOAT_EQ(cards.fades[1].volume, 1.0f);
    EXPECT_EQ(cards.fades[1].ms, 1500);
    EXPECT_NEAR(cards.fades[1].atMs, 3500, CardTest::kFrameMs);
    EXPECT_FLOAT_EQ(cards.music->m_Volume, 1.0f);
    EXPECT_EQ(Number("closes"), 0);
}

TEST_F(ShiftClosedDialogTest, BothNodesPopInFromTheirStartValuesTheLabelLater) {
    // Without initialAnimValues both nodes start from 0. The last case gives the scale as the
    // string '2', which is read as a number, and an alpha of 7, which is cut to 1.
    struct Case {
        const char* initial;
        float scale;
        float alpha;
    } const cases[] = {
        {"", 0.0f, 0.0f},
        {"initialAnimValues = { scale = 0.3, alpha = 0.8 },", 0.3f, 0.8f},
        {"initialAnimValues = { scale = '2', alpha = 7 },", 2.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initial);
        KX::SmartPtr<ShiftClosedDialog> dialog = ShowClosed(c.initial);
        ASSERT_TRUE(dialog);
        KX::Sprite* back = Node(*dialog, "back");
        KX::Sprite* label = Node(*dialog, "level_closed");
        ASSERT_NE(label, nullptr);
        ASSERT_TRUE(back && label);
        for (KX::Sprite* node : {back, label}) {
            EXPECT_FLOAT_EQ(node->GetScaleX(), c.scale);
            EXPECT_FLOAT_EQ(node->GetColor().alpha, c.alpha);
        }
        Frames(1184);
        EXPECT_FLOAT_EQ(back->GetColor().alpha, 1.0f);
        EXPECT_FLOAT_EQ(label->GetColor().alpha, c.alpha) << "the label waits 200 ms more";
        Frames(400);
        EXPECT_FLOAT_EQ(label->GetColor().alpha, 1.0f);
        EXPECT_NEAR(back->GetScaleX(), 1.0f, 1e-4);
        EXPECT_NEAR(label->GetScaleX(), 1.0f, 1e-4);
        // Outlasts the removal, so the next case can show a dialog of the same name in a scene
        // without this one.
        Frames(3000);
        EXPECT_FALSE(Active()->HasDialog(KX::utf8string("shift_close")));
    }
}

TEST_F(ShiftClosedDialogTest, TheBackdropDipsThenBothSwellAndPopOutTheLabelAHundredMsBehind) {
    KX::SmartPtr<ShiftClosedDialog> dialog = ShowClosed("");
    ASSERT_TRUE(dialog);
    KX::Sprite* back = Node(*dialog, "back");
    KX::Sprite* label = Node(*dialog, "level_closed");
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(back && label);
    // Grown past its size, the backdrop dips to 0.9 at 1200 ms before it settles.
    Frames(1200);
    EXPECT_NEAR(back->GetScaleX(), 0.9f, 0.01f);
    Frames(2992 - cards.now);
    EXPECT_NEAR(back->GetScaleX(), 1.0f, 1e-4) << "held until 3000 ms";
    EXPECT_NEAR(label->GetScaleX(), 1.0f, 1e-4);
    // The backdrop swells to 1.08 by 3150 ms, the label 100 ms later.
    Frames(3152 - cards.now);
    EXPECT_NEAR(back->GetScaleX(), 1.08f, 0.01f);
    // Being 100 ms behind, the label stands where the backdrop stood at 3052 ms, about a third of
    // the way through its swell.
    EXPECT_LT(label->GetScaleX(), 1.07f);
    EXPECT_GT(label->GetScaleX(), 1.0f);
    // At 3456 ms the backdrop has all but gone, shrunk to half; the label is still fading.
    Frames(3456 - cards.now);
    EXPECT_LT(back->GetColor().alpha, 0.05f);
    EXPECT_NEAR(back->GetScaleX(), 0.5f, 0.03f);
    EXPECT_GT(label->GetColor().alpha, 0.25f);
    EXPECT_GT(label->GetScaleX(), 0.6f);
}

// The input handler passes nothing to a node whose input is off.
TEST_F(ShiftClosedDialogTest, ItTakesNoInput) {
    KX::SmartPtr<ShiftClosedDialog> dialog = ShowClosed("");
    ASSERT_TRUE(dialog);
    // Well inside the holding time, so input is off while the notice rests and not just while it
    // moves.
    Frames(2000);
    EXPECT_FALSE(dialog->IsSelfInputActive());
    EXPECT_FALSE(dialog->IsChildrenInputActive());
    EXPECT_TRUE(Active()->HasDialog(KX::utf8string("shift_close")));
    EXPECT_EQ(Number("closes"), 0);
}

}  // namespace
