// The demo HUD's challenge bar in the two windows a player plays in: a
// 1024 x 768 window, 2048 units across, and a 1280 x 1024 screen, 2048
// units across as the game fits it (the height follows) or 1920 where the
// height is kept. Made as the shift makes it and left where it put itself,
// the bar lies wholly inside the window with a gap to its right edge, open
// with its rule and closed with only its round part showing, the rule's
// icon in the middle of the ring either way; every challenge and daily
// shift of the demo gives the bar a rule that reads whole on its panel, in
// English and in German, and an icon that is drawn.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/ObjectFactory.h"
#include "engine/framework/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/game/challenges/ChallengeBar.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

constexpr DemoDraw::Rgb kBarPaper = 0xF7F3E8;
constexpr DemoDraw::Rgb kEmptyRing = 0xB9C2C9;
// The ring's radius in units: the middle of its stroke.
constexpr float kRingMiddle = 54.0f;
// What of the window's right edge the bar leaves clear, in units.
constexpr float kEdgeGap = 8.0f;
constexpr DemoDraw::Rgb kIconCross = 0xF6C945;

struct PlayerWindow {
    int width, height;
    float unitWidth, unitHeight;
};

std::string GameInWindow(const PlayerWindow& window) {
    return std::string(GameTest::kHeadlessScript) + "{ name = 'GameWindow', width = " + std::to_string(window.width) +
           ", height = " + std::to_string(window.height) + ", unitWidth = " + std::to_string(int(window.unitWidth)) +
           ", unitHeight = " + std::to_string(int(window.unitHeight)) + " },\n{ name = 'Renderer' },\n";
}

class ChallengeBarWindowEdge : public DemoDraw::DemoWorld, public ::testing::WithParamInterface<PlayerWindow> {
protected:
    ChallengeBarWindowEdge() : DemoWorld(GameInWindow(GetParam())), m_Window(GetParam()) {}

    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        ASSERT_NE(world.ShowProbeScene(), nullptr);
        ASSERT_FLOAT_EQ(world.App().GetGameWindow()->GetUnitWidth(), m_Window.unitWidth);
        RunCheckoutFile("content/script/Hud.lua");
        const KX::LuaVar hud = world.State()->GetGlobals().Get("scenes").Get("game").Get("guiHud");
        KX::SmartPtr<KX::RefCount> made =
            KX::ObjectFactory::GetMain()->CreateObjectFromDescription(hud.Get("children").Get(1));
        bar = KX::SmartPtrCast<ChallengeBar>(made);
        ASSERT_TRUE(bar);
        bar->Show(false);
        bar->SetIcon(Picture("challenge-icon6:ward"));
        Scene()->AddChild(bar.Get());
    }
    KX::Scene* Scene() { return world.App().GetSceneManager()->GetActiveScene().Get(); }

    // The bar's panel slid to where its table says, open or closed.
    void SlideTo(const char* key) {
        const KX::LuaVar x = bar->GetTable().Get(key);
        ASSERT_TRUE(x.IsNumber()) << key;
        bar->GetSlider()->SetX(float(x.ToNumber()));
    }

    void ExpectInside(KX::Sprite* sprite, const char* what) {
        const DemoDraw::ScreenRect place = DemoDraw::ScreenPlaceOf(sprite);
        EXPECT_GE(place.left, 0.0f) << what;
        EXPECT_LE(place.right, m_Window.unitWidth - kEdgeGap) << what;
        EXPECT_GE(place.top, 0.0f) << what;
    }

    // Nothing of the bar is drawn along the window's right edge: the
    // columns there, over the bar's height, show what is behind it.
    void ExpectClearEdge() {
        const DemoDraw::ScreenRect panel = DemoDraw::ScreenPlaceOf(bar->GetSlider());
        const float right = m_Window.unitWidth;
        const DemoDraw::Rgb behind = At(right - 2.0f, 4.0f);
        EXPECT_TRUE(All(right - kEdgeGap, panel.top - 40.0f, right, panel.bottom + 40.0f, Is(behind)))
            << std::hex << At(right - 4.0f, panel.MiddleY());
    }

    // The round part's ring drawn whole, the empty ring on its right as on
    // its left, with the rule's icon in its middle: the icon of the daily
    // shifts, a clipboard with a gold cross.
    void ExpectWholeRingAroundTheIcon() {
        KX::Button* circle = bar->GetCircle();
        const float x = circle->GetScreenX();
        const float y = circle->GetScreenY();
        EXPECT_TRUE(Near(At(x, y), kIconCross, 24)) << std::hex << At(x, y);
        for (const float dx : {-kRingMiddle, kRingMiddle})
            EXPECT_TRUE(Near(At(x + dx, y), kEmptyRing)) << dx << ": " << std::hex << At(x + dx, y);
    }

    std::shared_ptr<KX::Image> Picture(const std::string& name) {
        return world.App().GetResourceManager()->GetImage(KX::utf8string(name.c_str()));
    }

    KX::SmartPtr<ChallengeBar> bar;

private:
    PlayerWindow m_Window;
};

TEST_P(ChallengeBarWindowEdge, OpenTheWholePanelAndItsRightEndShowInsideTheWindow) {
    SlideTo("openX");
    Draw(Scene());
    ExpectInside(bar->GetSlider(), "panel");
    ExpectInside(bar->GetCircle(), "round part");
    const DemoDraw::ScreenRect panel = DemoDraw::ScreenPlaceOf(bar->GetSlider());
    const float inside = panel.right - 30.0f;
    EXPECT_TRUE(Near(At(inside, panel.MiddleY()), kBarPaper)) << std::hex << At(inside, panel.MiddleY());
    ExpectClearEdge();
    ExpectWholeRingAroundTheIcon();
}

TEST_P(ChallengeBarWindowEdge, ClosedItsWholeRoundPartShowsInsideTheWindow) {
    SlideTo("closedX");
    Draw(Scene());
    ExpectInside(bar->GetCircle(), "round part");
    ExpectClearEdge();
    ExpectWholeRingAroundTheIcon();
}

// Every challenge and daily shift of the demo, as the shift gives its bar
// the rule's text and the icon named after the shift and its room.
TEST_P(ChallengeBarWindowEdge, EveryChallengeAndDailyShiftGivesItsBarARuleThatReadsWholeAndAnIcon) {
    RunCheckoutFile("content/script/Episodes.lua");
    SlideTo("openX");
    KX::Label* text = bar->GetTextLabel();
    ASSERT_NE(text, nullptr);
    const DemoDraw::ScreenRect panel = DemoDraw::ScreenPlaceOf(bar->GetSlider());
    const KX::LuaVar globals = world.State()->GetGlobals();
    for (const char* language : {"", "de.lproj/"}) {
        SCOPED_TRACE(language);
        if (*language) RunCheckoutFile((std::string("content/") + language + "script/Text.lua").c_str());
        const KX::LuaVar texts = globals.Get("texts");
        int rules = 0;
        for (int episode = 1; episode <= 2; ++episode) {
            const KX::utf8string room = globals.Get("episodeLevels").Get(episode).Get("room").ToString();
            for (int shift = 1; shift <= 6; ++shift) {
                const KX::LuaVar entry = globals.Get("challenges").Get(episode).Get(shift);
                if (!entry.IsTable()) continue;
                SCOPED_TRACE(std::to_string(episode) + "/" + std::to_string(shift));
                ++rules;
                EXPECT_TRUE(entry.Get("class").IsString());
                const KX::LuaVar rule = texts.Get(entry.Get("description").ToString().c_str());
                ASSERT_TRUE(rule.IsString());
                text->SetText(rule.ToString());
                const DemoDraw::ScreenRect place = DemoDraw::ScreenPlaceOf(text);
                EXPECT_GE(place.left, panel.left);
                EXPECT_LE(place.right, panel.right - 10.0f);
                EXPECT_GE(place.top, panel.top);
                EXPECT_LE(place.bottom, panel.bottom);
                const std::string icon = "challenge-icon" + std::to_string(shift) + ":" + room.c_str();
                bar->SetIcon(Picture(icon));
                Draw(Scene());
                const float x = bar->GetCircle()->GetScreenX();
                const float y = bar->GetCircle()->GetScreenY();
                EXPECT_LT(Count(x - 30.0f, y - 30.0f, x + 30.0f, y + 30.0f, Is(kBarPaper)),
                          Count(x - 30.0f, y - 30.0f, x + 30.0f, y + 30.0f, [](DemoDraw::Rgb) { return true; }) * 3 / 4)
                    << icon << " is not drawn in the ring";
            }
        }
        EXPECT_EQ(rules, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(PlayersWindows, ChallengeBarWindowEdge,
                         ::testing::Values(PlayerWindow{1024, 768, 2048.0f, 1536.0f},
                                           PlayerWindow{1280, 1024, 2048.0f, 1639.0f},
                                           PlayerWindow{1280, 1024, 1920.0f, 1536.0f}),
                         [](const ::testing::TestParamInfo<PlayerWindow>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" +
                                    std::to_string(int(info.param.unitWidth));
                         });

}  // namespace
