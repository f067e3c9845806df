// The demo HUD's challenge bar in the two windows a player plays in: a
// 1024 x 768 window, 2048 units across, and a 1280 x 1024 screen, 1920
// units across. Made as the shift makes it and left where it put itself,
// the bar lies wholly inside the window, open with its rule and closed
// with only its round part showing, and what lies at its right end is
// drawn; every rule of the demo reads whole on its panel, in English and
// in German.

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

struct PlayerWindow {
    int width, height;
    float unitWidth;
};

std::string GameInWindow(const PlayerWindow& window) {
    return std::string(GameTest::kHeadlessScript) + "{ name = 'GameWindow', width = " + std::to_string(window.width) +
           ", height = " + std::to_string(window.height) + ", unitWidth = " + std::to_string(int(window.unitWidth)) +
           ", unitHeight = 1536 },\n{ name = 'Renderer' },\n";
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
        EXPECT_LE(place.right, m_Window.unitWidth) << what;
        EXPECT_GE(place.top, 0.0f) << what;
    }

    // The round part's ring drawn whole: the empty ring on its right as on
    // its left, its disc in the middle.
    void ExpectWholeRing() {
        KX::Button* circle = bar->GetCircle();
        const float x = circle->GetScreenX();
        const float y = circle->GetScreenY();
        EXPECT_TRUE(Near(At(x, y), kBarPaper)) << std::hex << At(x, y);
        for (const float dx : {-kRingMiddle, kRingMiddle})
            EXPECT_TRUE(Near(At(x + dx, y), kEmptyRing)) << dx << ": " << std::hex << At(x + dx, y);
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
    ExpectWholeRing();
}

TEST_P(ChallengeBarWindowEdge, ClosedItsWholeRoundPartShowsInsideTheWindow) {
    SlideTo("closedX");
    Draw(Scene());
    ExpectInside(bar->GetCircle(), "round part");
    ExpectWholeRing();
}

TEST_P(ChallengeBarWindowEdge, EveryRuleOfTheDemoReadsWholeOnTheOpenPanelInEachLanguage) {
    SlideTo("openX");
    KX::Label* text = bar->FindChild<KX::Label>(KX::utf8string("text"), true);
    ASSERT_NE(text, nullptr);
    const DemoDraw::ScreenRect panel = DemoDraw::ScreenPlaceOf(bar->GetSlider());
    for (const char* language : {"", "de.lproj/"}) {
        SCOPED_TRACE(language);
        if (*language) RunCheckoutFile((std::string("content/") + language + "script/Text.lua").c_str());
        const KX::LuaVar texts = world.State()->GetGlobals().Get("texts");
        int rules = 0;
        for (int episode = 1; episode <= 2; ++episode) {
            for (int shift = 1; shift <= 6; ++shift) {
                const std::string id = "CHALLENGE" + std::to_string(episode) + "_" + std::to_string(shift);
                const KX::LuaVar rule = texts.Get(id.c_str());
                if (!rule.IsString()) continue;
                SCOPED_TRACE(id);
                ++rules;
                text->SetText(rule.ToString());
                const DemoDraw::ScreenRect place = DemoDraw::ScreenPlaceOf(text);
                EXPECT_GE(place.left, panel.left);
                EXPECT_LE(place.right, panel.right - 10.0f);
                EXPECT_GE(place.top, panel.top);
                EXPECT_LE(place.bottom, panel.bottom);
            }
        }
        EXPECT_EQ(rules, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(PlayersWindows, ChallengeBarWindowEdge,
                         ::testing::Values(PlayerWindow{1024, 768, 2048.0f}, PlayerWindow{1280, 1024, 1920.0f}),
                         [](const ::testing::TestParamInfo<PlayerWindow>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
