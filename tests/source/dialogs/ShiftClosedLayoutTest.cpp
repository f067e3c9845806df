// The demo's shift-closed notice as a player sees it, drawn for real with its
// own pictures while it holds: its ribbon across the middle of the screen,
// the caption on the ribbon.

#include <gtest/gtest.h>

#include <string>

#include "engine/framework/AnimTree.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "source/dialogs/ShiftClosedDialog.h"
#include "tests/source/dialogs/CardDrawSupport.h"

namespace {

// Popped in at 1.2 s, popping out from 3 s.
constexpr int kHoldingMs = 2000;
constexpr int kNoticeTickMs = 16;
// The demo's screen of 2048 x 1536 units drawn on the canvas's width.
constexpr float kScreenScale = float(CardDraw::kWidth) / 2048.0f;

class ShiftClosedLayoutTest : private CardDraw::TurnFirst, public ::testing::Test {
protected:
    ShiftClosedLayoutTest() : world(CardDraw::kGame.c_str()) {}

    void SetUp() override {
        ASSERT_TRUE(canvas.Open()) << "no OpenGL window";
        ASSERT_TRUE(world.Started());
        pictures = std::make_unique<CardDraw::DemoPictures>(world, canvas);
        ASSERT_TRUE(pictures->copied) << "the content build's pictures";
        for (const char* file : {"content/engine/sprites.lua", "content/script/Text.lua", "content/script/Episodes.lua",
                                 "content/script/LevelDone.lua"})
            world.Run(CardDraw::SourceFile(file));
        ASSERT_NE(world.ShowProbeScene(), nullptr);
        root = new KX::GameNode(KX::utf8string("screen"));
        root->AddChild(canvas.Ground().Get());
        KX::Scene* scene = world.App().GetSceneManager()->GetActiveScene().Get();
        notice = CreateDialogOf<ShiftClosedDialog>(scene, KX::utf8string("shift_close"));
        ASSERT_TRUE(notice);
        root->AddChild(notice.Get());
        notice->Show();
        for (int ms = 0; ms < kHoldingMs; ms += kNoticeTickMs) world.App().GetAnimTree()->Advance(kNoticeTickMs);
        // Where the game laid it out on its screen, drawn smaller.
        notice->SetUniformScale(kScreenScale);
        notice->SetLocation(notice->GetX() * kScreenScale, notice->GetY() * kScreenScale);
    }

    CardDraw::Region Made(const char* name) {
        KX::GameNode* node = notice->FindChild(KX::utf8string(name), true);
        EXPECT_NE(node, nullptr) << name;
        return node ? CardDraw::Made(canvas, root.Get(), node) : CardDraw::Region();
    }

    CardDraw::Canvas canvas;
    LevelTest::LevelWorld world;
    std::unique_ptr<CardDraw::DemoPictures> pictures;
    KX::SmartPtr<KX::GameNode> root;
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
