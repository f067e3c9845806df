// The map's small windows of the demo drawn in a real window of 1280 x 1024
// with their own pictures and fonts, and read back: the three surprise box
// windows, the notice of too few diamonds and the card of our other game.
// Every text stays inside its window and every caption inside its button,
// nothing lies under a button, and the close buttons wear their picture.

#include <gtest/gtest.h>

#include <string>

#include "engine/framework/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/dialogs/CrossPromotionDialog.h"
#include "source/dialogs/MazDialog.h"
#include "source/dialogs/SurpriseBoxDialog.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

const std::string kBoxWindowsGame = std::string(GameTest::kHeadlessScript) +
                                    "{ name = 'GameWindow', width = 1280, height = 1024, unitWidth = 2048, "
                                    "unitHeight = 1536 },\n{ name = 'Renderer' },\n";

// The close buttons' red (art/boxes/button_close.svg, art/cards/card_close.svg).
bool Reddish(DemoDraw::Rgb p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return r > 150 && r > g + 50 && r > b + 50;
}

class BoxDialogsDrawTest : public DemoDraw::DemoWorld {
protected:
    BoxDialogsDrawTest() : DemoDraw::DemoWorld(kBoxWindowsGame) {}
    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        ASSERT_NE(world.ShowProbeScene(), nullptr);
        RunCheckoutFile("content/branding/branding.lua");
        RunCheckoutFile("content/script/Dialogs.lua");
        RunCheckoutFile("content/script/GameScenes.lua");
        RunCheckoutFile("content/script/MetagameRoom.lua");
        for (const char* name : {"crossPromotion", "no_diamonds"})
            world.Run(std::string("dialogs.") + name + ".doShowAnimation = false");
    }
    static bool Dark(DemoDraw::Rgb p) { return Near(p, 0x000000, 70); }
    static bool Light(DemoDraw::Rgb p) { return Near(p, 0xFFFFFF, 40); }
    KX::Scene* Scene() { return world.App().GetSceneManager()->GetActiveScene().Get(); }

    KX::SmartPtr<KX::Dialog> Open(const char* name) {
        KX::SmartPtr<KX::Dialog> dialog = Scene()->CreateDialog(KX::utf8string(name));
        if (auto* card = dynamic_cast<CrossPromotionDialog*>(dialog.Get())) card->SetGameIndex(0);
        if (dialog) Scene()->ShowDialog(dialog);
        return dialog;
    }

    // Each label of the window (a button's caption inside its button, any
    // other inside the window) shows dark or light letters; no label
    // reaches under a button it is not the caption of.
    void ExpectTextsInside(KX::Dialog* dialog, const DemoDraw::ScreenRect& paper) {
        KX::GameNode::VisitTree(dialog, [&](KX::GameNode* node) {
            auto* label = dynamic_cast<KX::Label*>(node);
            if (!label || label->GetText().IsEmpty() || !label->IsVisible()) return KX::eTraverseContinue;
            const DemoDraw::ScreenRect t = DemoDraw::ScreenPlaceOf(label);
            SCOPED_TRACE(label->GetText().c_str());
            auto* button = dynamic_cast<KX::Button*>(label->GetParent());
            const DemoDraw::ScreenRect box = button ? DemoDraw::ScreenPlaceOf(button) : paper;
            EXPECT_GE(t.left, box.left - 1.0f);
            EXPECT_LE(t.right, box.right + 1.0f);
            EXPECT_GE(t.top, box.top - 1.0f);
            EXPECT_LE(t.bottom, box.bottom + 1.0f);
            EXPECT_GT(Count(t.left, t.top, t.right, t.bottom, [](DemoDraw::Rgb p) { return Dark(p) || Light(p); }), 30);
            if (button) {
                // The button itself clear of the panel's rim.
                EXPECT_LE(box.bottom, paper.bottom - 16.0f);
                EXPECT_GE(box.left, paper.left + 16.0f);
                EXPECT_LE(box.right, paper.right - 16.0f);
            } else {
                KX::GameNode::VisitTree(dialog, [&](KX::GameNode* other) {
                    auto* b = dynamic_cast<KX::Button*>(other);
                    if (!b || !b->IsVisible()) return KX::eTraverseContinue;
                    const DemoDraw::ScreenRect r = DemoDraw::ScreenPlaceOf(b);
                    const bool apart = t.right <= r.left || t.left >= r.right || t.bottom <= r.top || t.top >= r.bottom;
                    EXPECT_TRUE(apart) << "under the button " << b->GetName().c_str();
                    return KX::eTraverseContinue;
                });
            }
            return KX::eTraverseContinue;
        });
    }
    void ExpectClosePicture(KX::Button* close) {
        ASSERT_NE(close, nullptr);
        const DemoDraw::ScreenRect c = DemoDraw::ScreenPlaceOf(close);
        EXPECT_GT(c.right - c.left, 20.0f);
        EXPECT_GT(Count(c.left, c.top, c.right, c.bottom, Reddish), 100) << "the close button has its picture";
    }
};

TEST_F(BoxDialogsDrawTest, EachSurpriseBoxWindowKeepsItsTextsInsideAndWearsItsFrameTitleAndCloseButton) {
    for (const char* name : {"surprisebox_closed", "surprisebox_available", "surprisebox_spent"}) {
        SCOPED_TRACE(name);
        KX::SmartPtr<KX::Dialog> dialog = Open(name);
        auto* window = dynamic_cast<SurpriseBoxDialog*>(dialog.Get());
        ASSERT_NE(window, nullptr);
        Draw(Scene());
        const DemoDraw::ScreenRect paper = DemoDraw::ScreenPlaceOf(window);
        // In the middle of the window (taller than the game's 1536 units at
        // 5 : 4), the frame's gold around the panel.
        const auto& gameWindow = world.App().GetGameWindow();
        ASSERT_NE(gameWindow, nullptr);
        EXPECT_NEAR(paper.MiddleX(), gameWindow->GetUnitWidth() / 2.0f, 2.0f);
        EXPECT_NEAR(paper.MiddleY(), gameWindow->GetUnitHeight() / 2.0f, 2.0f);
        const DemoDraw::ScreenRect frame = DemoDraw::ScreenPlaceOf(window->GetFrame());
        EXPECT_LT(frame.left, paper.left);
        EXPECT_GT(Count(frame.left, paper.MiddleY(), paper.left, paper.MiddleY() + 40.0f, Is(0xF4C430, 40)), 20);
        ExpectTextsInside(window, paper);
        ExpectClosePicture(window->GetCloseButton());
        // The picture of the box stands on the panel, above the message.
        auto* picture = window->FindChild<KX::Sprite>(KX::utf8string("picture"), false);
        ASSERT_NE(picture, nullptr);
        const DemoDraw::ScreenRect p = DemoDraw::ScreenPlaceOf(picture);
        // The box wears the colour the map draws it in, opened or not, and
        // never another.
        EXPECT_GT(Count(p.left, p.top, p.right, p.bottom, Is(0xE76F51, 20)), 200);
        EXPECT_LT(Count(p.left, p.top, p.right, p.bottom, Is(0xE86A8A, 20)), 20) << "a box of another colour";
        Scene()->RemoveDialog(dialog);
    }
}

TEST_F(BoxDialogsDrawTest, TheNoticeAndTheCardOfOurOtherGameKeepTheirTextsInsideAndShowTheirPictures) {
    for (const char* name : {"no_diamonds", "crossPromotion"}) {
        SCOPED_TRACE(name);
        KX::SmartPtr<KX::Dialog> dialog = Open(name);
        ASSERT_TRUE(dialog);
        Draw(Scene());
        const DemoDraw::ScreenRect paper = DemoDraw::ScreenPlaceOf(dialog.Get());
        ExpectTextsInside(dialog.Get(), paper);
        ExpectClosePicture(dialog->FindChild<KX::Button>(KX::utf8string("close"), true));
        if (std::string(name) == "crossPromotion") {
            auto* card = dynamic_cast<CrossPromotionDialog*>(dialog.Get());
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->GetTitle()->GetText(), "Muffin Morning");
            const DemoDraw::ScreenRect g = DemoDraw::ScreenPlaceOf(card->GetGameImage());
            EXPECT_NEAR(g.right - g.left, 640.0f, 1.0f);
            // The awning's rose stripes across the picture's top.
            EXPECT_GT(Count(g.left, g.top, g.right, g.top + 70.0f, Is(0xE86A8A, 30)), 500);
        }
        Scene()->RemoveDialog(dialog);
    }
}

}  // namespace
