// The level-done card drawn for real (Mesa under Xvfb) and read back: after
// a failed shift both buttons' captions show, white on the buttons; after a
// won event day the bar shows up to where the score lies, and the check and
// the found mouse cover their empty marks.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/framework/AnimTree.h"
#include "engine/framework/GameNode.h"
#include "engine/framework/TaskTickUpdate.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/dialogs/LevelDoneDialog.h"
#include "source/game/profile/EndLevelInfo.h"
#include "source/game/profile/EpisodesConfig.h"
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
        if (!drawn.Open()) FAIL() << "no OpenGL window";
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

// Episode 1's fourth shift is an event day.
const char* const kDrawnEventDay = R"(
episodeLevels = { { shifts = { { { 'd1.lua' } }, { { 'd2.lua' } }, { { 'd3.lua' } }, { { 'd4.lua' } } } } }
challenges = { { [4] = { class = 'ScoreChallenge' } } }
)";

constexpr uint32_t kDrawnGround = 0x102030;
constexpr uint32_t kBarFill = 0xE0C020;
constexpr uint32_t kEmptyMark = 0x606060;
constexpr uint32_t kCheckMark = 0x20C040;
constexpr uint32_t kMouseMark = 0xC02080;

// The card at a tenth of its size with its middle at (64, 40): the bar 80
// pixels wide from x 24 and 10 high from y 40, its stars' marks at 20, 40
// and 60 pixels along it; the check's box 20 pixels wide centred on (34,
// 100), the mouse's on (94, 100), each mark drawn over its box.
class LevelDoneMarksDrawTest : private DialogDrawTest::TurnFirst, public ::testing::Test {
protected:
    LevelDoneMarksDrawTest() : world(DialogDrawTest::kWindowedGame.c_str()) {}

    void SetUp() override {
        ASSERT_TRUE(drawn.Open()) << "no OpenGL window";
        ASSERT_TRUE(world.Started());
        world.Run(kDrawnEventDay);
        auto config = std::make_shared<EpisodesConfig>();
        config->Setup(world.State()->GetGlobals());
        world.App().SetEpisodesConfig(config);
        root = new KX::GameNode(KX::utf8string("drawn"));
        root->AddChild(new KX::Sprite(0.0f, 0.0f, drawn.Solid(kDrawnGround, 128, 128)));
        card = new LevelDoneDialog();
        card->doDarkenBackground = false;
        KX::SmartPtr<KX::Sprite> window(new KX::Sprite(0.0f, 0.0f));
        window->SetName("score_window");
        Add(window.Get(), "bar", -400.0f, 0.0f, drawn.Solid(kBarFill, 800, 100), false);
        for (int n = 1; n <= 3; ++n)
            Add(window.Get(), std::to_string(n) + "star", -400.0f + 200.0f * n, 0.0f, nullptr, false);
        Add(window.Get(), "challenge_check_empty", -300.0f, 600.0f, drawn.Solid(kEmptyMark, 200, 200), true);
        Add(window.Get(), "challenge_check", -300.0f, 600.0f, drawn.Solid(kCheckMark, 200, 200), true);
        Add(window.Get(), "mouse_empty", 300.0f, 600.0f, drawn.Solid(kEmptyMark, 200, 200), true);
        Add(window.Get(), "mouse", 300.0f, 600.0f, drawn.Solid(kMouseMark, 200, 200), true);
        card->AddComponent(window.Get(), false);
        card->Setup(world.Run("return { displayScoreDuration = 1000 }"));
        card->SetSize(MazDialog::kStandardWidth, MazDialog::kStandardHeight);
        card->SetUniformScale(0.1f);
        root->AddChild(card.Get());
    }
    static void Add(KX::Sprite* window, const std::string& name, float x, float y,
                    const std::shared_ptr<KX::Image>& image, bool centred) {
        KX::SmartPtr<KX::Sprite> node(new KX::Sprite(x, y, image));
        node->SetName(KX::utf8string(name.c_str()));
        if (centred) node->SetAnchorKind(KX::AnchorPoint::Center);
        window->AddChild(node.Get());
    }
    // The whole card played: its entrance, the count-up and its marks.
    void Play(int ms) {
        for (int done = 0; done < ms; done += 16) {
            KX::TaskTickUpdate::TickTree(root.Get(), 16);
            world.App().GetAnimTree()->Advance(16);
        }
        // Back where the entrance would have brought it on this canvas.
        card->SetLocation(64.0f, 40.0f);
        drawn.Draw(root.Get());
    }

    LevelTest::LevelWorld world;
    SpriteExtTest::DrawnLevel drawn;
    KX::SmartPtr<KX::GameNode> root;
    KX::SmartPtr<LevelDoneDialog> card;
};

TEST_F(LevelDoneMarksDrawTest, AWonEventDayFillsTheBarToItsScoreAndCoversTheCheckAndMouseBoxes) {
    auto info = std::make_shared<EndLevelInfo>();
    info->m_Episode = 1;
    info->m_Shift = 4;
    info->m_Won = true;
    info->m_Score = 7000;
    info->m_Star1Score = 1000;
    info->m_Star2Score = 3000;
    info->m_Star3Score = 6000;
    info->m_ScoreBarMax = 8000;
    info->m_ChallengeCompleted = true;
    info->m_ChallengeTokensAwarded = true;
    info->m_FoundMouse = true;
    card->SetEndLevelInfo(info);
    card->Show();
    // Halfway through the count-up the bar shows halfway to where it
    // stops (35 of its 80 pixels); of the marks only their empty boxes.
    Play(LevelDoneDialog::kEntranceMs + 500);
    EXPECT_EQ(drawn.Pixel(52, 45), kBarFill);
    EXPECT_EQ(drawn.Pixel(66, 45), kDrawnGround);
    EXPECT_EQ(drawn.Pixel(34, 100), kEmptyMark);
    EXPECT_EQ(drawn.Pixel(94, 100), kEmptyMark);
    Play(2500);
    // 7000 lies halfway from star 3 (6000) to the cap (8000): the bar
    // shows to 70 of its 80 pixels.
    EXPECT_EQ(drawn.Pixel(92, 45), kBarFill);
    EXPECT_EQ(drawn.Pixel(96, 45), kDrawnGround);
    // Both marks grown to the whole of their boxes.
    for (int dx : {-9, 0, 9})
        for (int dy : {-9, 0, 9}) {
            EXPECT_EQ(drawn.Pixel(34 + dx, 100 + dy), kCheckMark) << dx << "," << dy;
            EXPECT_EQ(drawn.Pixel(94 + dx, 100 + dy), kMouseMark) << dx << "," << dy;
        }
}

}  // namespace
