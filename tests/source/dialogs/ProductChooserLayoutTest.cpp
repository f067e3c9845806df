// The demo's product panel before the ward's third day as a player sees it,
// drawn for real with its own pictures where the game puts it on its screen,
// in each language the demo speaks: its text whole inside the panel with its
// tab clear of it, and the tab slid down showing the line it covered, still
// on the panel.

#include <gtest/gtest.h>

#include <string>

#include "engine/widgets/Button.h"
#include "source/dialogs/ProductChooser.h"
#include "tests/source/dialogs/CardDrawSupport.h"

namespace {

// The demo's screen of 2048 x 1536 units drawn on the canvas's width.
constexpr float kPanelScreenScale = float(CardDraw::kWidth) / 2048.0f;

class ProductChooserLayoutTest : public CardDraw::CardWorld, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Start({"content/script/Dialogs.lua"}));
        if (*GetParam()) world.Run(CardDraw::SourceFile(GetParam()));
        panel = ShowCard<ProductChooser>("product_chooser");
        ASSERT_TRUE(panel);
        panel->SetUniformScale(kPanelScreenScale);
        panel->SetLocation(panel->GetX() * kPanelScreenScale, panel->GetY() * kPanelScreenScale);
        info = panel->FindChild<KX::Button>(KX::utf8string("info"), true);
        ASSERT_NE(info, nullptr);
    }

    CardDraw::Region Made(const char* name) { return MadeBy(panel.Get(), name); }
    // The panel alone, its children hidden.
    CardDraw::Region Body() {
        for (KX::GameNode* child = panel->GetFirstChild(); child; child = child->GetNextSibling())
            child->SetVisible(false);
        const CardDraw::Region body = CardDraw::Made(canvas, root.Get(), panel.Get());
        for (KX::GameNode* child = panel->GetFirstChild(); child; child = child->GetNextSibling())
            child->SetVisible(true);
        return body;
    }
    // The named text's pixels with the tab where it is, and all of them.
    void Text(const char* name, CardDraw::Region& shown, CardDraw::Region& whole) {
        shown = Made(name);
        info->SetVisible(false);
        whole = Made(name);
        info->SetVisible(true);
    }

    KX::SmartPtr<ProductChooser> panel;
    KX::Button* info = nullptr;
};

TEST_P(ProductChooserLayoutTest, ItsTextReadsWholeOnThePanelWithTheTabClearOfIt) {
    const CardDraw::Region body = Body();
    ASSERT_GT(body.Count(), 5000);
    CardDraw::Region shown, whole;
    Text("panel_text", shown, whole);
    ASSERT_GT(whole.Count(), 100);
    EXPECT_EQ(shown.Count(), whole.Count()) << "part of the text lies under the tab";
    EXPECT_EQ(whole.OutsideOf(body), 0);
    EXPECT_EQ(Made("info").OutsideOf(body), 0);
}

TEST_P(ProductChooserLayoutTest, TheTabSlidDownShowsTheLineItCoveredAndStaysOnThePanel) {
    const CardDraw::Region body = Body();
    info->SetLocation(info->GetX(), float(info->GetTable().Get("maxY").AsNumber()));
    CardDraw::Region shown, whole;
    Text("panel_more", shown, whole);
    ASSERT_GT(whole.Count(), 50);
    EXPECT_EQ(shown.Count(), whole.Count()) << "part of the line lies under the tab";
    EXPECT_EQ(whole.OutsideOf(body), 0);
    const CardDraw::Region tab = Made("info");
    ASSERT_GT(tab.Count(), 100);
    EXPECT_EQ(tab.OutsideOf(body), 0);
    Text("panel_text", shown, whole);
    EXPECT_EQ(shown.Count(), whole.Count()) << "part of the text lies under the tab";
}

INSTANTIATE_TEST_SUITE_P(Languages, ProductChooserLayoutTest,
                         ::testing::Values("", "content/de.lproj/script/Text.lua"));

}  // namespace
