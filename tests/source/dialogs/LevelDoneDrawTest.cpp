// The level-done card after a failed shift, drawn for real (Mesa under
// Xvfb) and read back: both buttons' captions show, white on the buttons.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/framework/GameNode.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/dialogs/LevelDoneDialog.h"
#include "source/game/profile/EndLevelInfo.h"
#include "tests/source/dialogs/DrawTestSupport.h"
#include "tests/support/TestFont.h"

namespace {

constexpr uint32_t kCardGround = 0x204060;
constexpr uint32_t kButtonFace = 0x303030;

// The card at a tenth of its size at (64, 20) on the 128-pixel canvas: its
// two buttons (placed by their top left corner), each 40 x 12 from x 41 and
// 87 and y 45, with a caption of 16 pixels in the middle.
class LevelDoneDrawTest : private DialogDrawTest::TurnFirst, public ::testing::Test {
protected:
    LevelDoneDrawTest() : world(DialogDrawTest::kWindowedGame.c_str()) {}

    void SetUp() override {
        if (!drawn.Open()) GTEST_SKIP() << "no OpenGL window";
        ASSERT_TRUE(world.Started());
        world.Run("texts = texts or {}; texts.BUTTON_MAP = 'MM'");
        root = new KX::GameNode(KX::utf8string("drawn"));
        root->AddChild(new KX::Sprite(0.0f, 0.0f, drawn.Solid(kCardGround, 128, 128)));
        card = new LevelDoneDialog();
        card->doDarkenBackground = false;
        card->SetLocation(64.0f, 20.0f);
        card->SetUniformScale(0.1f);
        KX::SmartPtr<KX::Sprite> window(new KX::Sprite(0.0f, -700.0f));
        window->SetName("score_window");
        const std::shared_ptr<KX::Font> font = KX::TestSupport::MakeDejaVuSans(160.0f);
        for (const char* name : {"continue", "retry"}) {
            KX::SmartPtr<KX::Button> button(new KX::Button(0.0f, 0.0f, drawn.Solid(kButtonFace, 400, 120)));
            button->SetName(name);
            KX::SmartPtr<KX::Label> caption(new KX::Label());
            caption->SetFont(font);
            caption->SetTextSize(160.0f);
            caption->SetText(KX::utf8string("MM"));
            button->SetLabel(caption);
            if (std::string(name) == "retry") button->SetX(230.0f);
            window->AddChild(button.Get());
        }
        card->AddComponent(window.Get(), false);
        card->Setup(world.Run("return {}"));
        card->SetSize(MazDialog::kStandardWidth, MazDialog::kStandardHeight);
        root->AddChild(card.Get());
        auto info = std::make_shared<EndLevelInfo>();
        info->m_Score = 500;
        info->m_Star1Score = 1000;
        card->SetEndLevelInfo(info);
    }

    // Pixels near white in the box around the point.
    int WhiteAround(int cx, int cy, int halfWidth, int halfHeight) const {
        int white = 0;
        for (int y = cy - halfHeight; y <= cy + halfHeight; ++y)
            for (int x = cx - halfWidth; x <= cx + halfWidth; ++x) {
                const uint32_t p = drawn.Pixel(x, y);
                white += ((p >> 16) & 0xFF) > 0x90 && ((p >> 8) & 0xFF) > 0x90 && (p & 0xFF) > 0x90;
            }
        return white;
    }

    LevelTest::LevelWorld world;
    SpriteExtTest::DrawnLevel drawn;
    KX::SmartPtr<KX::GameNode> root;
    KX::SmartPtr<LevelDoneDialog> card;
};

TEST_F(LevelDoneDrawTest, AFailedShiftShowsTheCaptionsOfBothButtons) {
    card->Show();
    // Showing lays the card out at the middle of the window's height: back
    // onto the canvas, where its entrance would have brought it.
    card->SetLocation(64.0f, 20.0f);
    drawn.Draw(root.Get());
    // The map button moved to x -230 and the retry button to 230.
    EXPECT_EQ(drawn.Pixel(43, 51), kButtonFace);
    EXPECT_EQ(drawn.Pixel(89, 51), kButtonFace);
    EXPECT_GT(WhiteAround(61, 51, 14, 5), 10) << "the map button's caption";
    EXPECT_GT(WhiteAround(107, 51, 14, 5), 10) << "the retry button's caption";
}

}  // namespace
