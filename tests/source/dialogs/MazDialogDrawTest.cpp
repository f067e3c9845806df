// The game's dialog drawn for real (Mesa under Xvfb) and read back: the
// darkened backdrop behind it and the close button at its top right corner.

#include <gtest/gtest.h>

#include <string>

#include "engine/framework/GameNode.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Sprite.h"
#include "source/dialogs/MazDialog.h"
#include "tests/source/dialogs/DrawTestSupport.h"

namespace {

constexpr uint32_t kGround = 0x80C040;
constexpr uint32_t kCloseColour = 0xE02020;

// A green ground over the whole drawing window and, above it, a dialog of
// 120 x 120 units centred on the window's middle (64, 64) whose only
// part is a red "close" button of 10 x 10 placed at (5, 5).
class MazDialogDrawTest : private DialogDrawTest::TurnFirst, public ::testing::Test {
protected:
    MazDialogDrawTest() : world(DialogDrawTest::kWindowedGame.c_str()) {}

    void SetUp() override {
        if (!drawn.Open()) FAIL() << "no OpenGL window";
        ASSERT_TRUE(world.Started());
        root = new KX::GameNode(KX::utf8string("drawn"));
        root->AddChild(new KX::Sprite(0.0f, 0.0f, drawn.Solid(kGround, 128, 128)));
        dialog = new MazDialog();
        dialog->SetName("framed");
        dialog->SetWidth(120.0f);
        dialog->SetHeight(120.0f);
        dialog->SetAnchorKind(KX::AnchorPoint::Center);
        dialog->SetLocation(64.0f, 64.0f);
        KX::SmartPtr<KX::Button> close(new KX::Button(5.0f, 5.0f, drawn.Solid(kCloseColour, 10, 10)));
        close->SetName("close");
        dialog->AddComponent(close.Get(), false);
        root->AddChild(dialog.Get());
    }

    void ShowAndDraw() {
        dialog->Show();
        drawn.Draw(root.Get());
    }

    LevelTest::LevelWorld world;
    SpriteExtTest::DrawnLevel drawn;
    KX::SmartPtr<KX::GameNode> root;
    KX::SmartPtr<MazDialog> dialog;
};

TEST_F(MazDialogDrawTest, ShownItDarkensEverythingBehindItToHalf) {
    ShowAndDraw();
    const uint32_t halved = (kGround >> 1) & 0x7F7F7F;
    for (const auto& p : {std::pair<int, int>{2, 2}, {64, 64}, {125, 120}}) {
        SCOPED_TRACE(testing::Message() << p.first << "," << p.second);
        EXPECT_TRUE(SpriteExtTest::DrawnLevel::Near(drawn.Pixel(p.first, p.second), halved))
            << std::hex << drawn.Pixel(p.first, p.second);
    }
}

TEST_F(MazDialogDrawTest, WithoutDarkeningTheGroundShowsAsItIs) {
    dialog->doDarkenBackground = false;
    ShowAndDraw();
    EXPECT_EQ(drawn.Pixel(2, 2), kGround);
    EXPECT_EQ(drawn.Pixel(64, 64), kGround);
}

TEST_F(MazDialogDrawTest, ItsCloseButtonSits42UnitsInFromItsRightEdgeAnd60BelowItsTop) {
    dialog->doDarkenBackground = false;
    ShowAndDraw();
    // Right edge 124, top edge 4: the button's centre at (82, 64).
    EXPECT_EQ(drawn.Pixel(82, 64), kCloseColour);
    EXPECT_EQ(drawn.Pixel(78, 60), kCloseColour);
    EXPECT_EQ(drawn.Pixel(86, 68), kCloseColour);
    EXPECT_EQ(drawn.Pixel(74, 64), kGround);
    EXPECT_EQ(drawn.Pixel(82, 72), kGround);
    // Not where its description put it, from the dialog's centre.
    EXPECT_EQ(drawn.Pixel(64 + 10, 64 + 10), kGround);
}

}  // namespace
