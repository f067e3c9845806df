// The demo's shift-closed notice as a player sees it, drawn for real with its
// own pictures while it holds: its ribbon across the middle of the screen,
// the caption on the ribbon.

#include <gtest/gtest.h>

#include <string>

#include "engine/framework/AnimTree.h"
#include "source/dialogs/ShiftClosedDialog.h"
#include "tests/source/dialogs/CardDrawSupport.h"

namespace {

// Popped in at 1.2 s, popping out from 3 s.
constexpr int kHoldingMs = 2000;
constexpr int kNoticeTickMs = 16;
// The demo's screen of 2048 x 1536 units drawn on the canvas's width.
constexpr float kScreenScale = float(CardDraw::kWidth) / 2048.0f;

class ShiftClosedLayoutTest : public CardDraw::CardWorld {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Start({"content/script/LevelDone.lua"}));
        notice = ShowCard<ShiftClosedDialog>("shift_close");
        ASSERT_TRUE(notice);
        for (int ms = 0; ms < kHoldingMs; ms += kNoticeTickMs) world.App().GetAnimTree()->Advance(kNoticeTickMs);
        // Where the game laid it out on its screen, drawn smaller.
        notice->SetUniformScale(kScreenScale);
        notice->SetLocation(notice->GetX() * kScreenScale, notice->GetY() * kScreenScale);
    }

    CardDraw::Region Made(const char* name) { return MadeBy(notice.Get(), name); }

    KX::SmartPtr<ShiftClosedDialog> notice;
};

TEST_F(ShiftClosedLayoutTest, ItsRibbonCrossesTheMiddleOfTheScreenWithTheCaptionOnIt) {
    // The ribbon as it shows without its caption over it.
    KX::GameNode* label = notice->FindChild(KX::utf8string("level_closed"), true);
    ASSERT_NE(label, nullptr);
    label->SetVisible(false);
    const CardDraw::Region ribbon = Made("back");
    label->SetVisible(true);
    const CardDraw::Region caption = Made("level_closed");
    // 900 x 260 units of ribbon, a little under a fifth of that in pixels.
    ASSERT_GT(ribbon.Count(), 5000);
    EXPECT_NEAR(ribbon.MeanX(), 1024.0 * kScreenScale, 2.0);
    EXPECT_GT(ribbon.Top(), 0);
    EXPECT_LT(ribbon.Bottom(), int(1536.0f * kScreenScale));
    EXPECT_GT(caption.Count(), 100);
    EXPECT_EQ(caption.OutsideOf(ribbon), 0);
}

}  // namespace
