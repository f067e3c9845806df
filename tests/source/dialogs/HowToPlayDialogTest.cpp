// The help pages' list, built with the demo's own pictures, item blueprint
// and font: an item for each text the prefix finds among the first
// itemsCount, each 30 units below the one before, its text below its
// picture and wrapped inside it; the scroll panel sized from its keys.

#include "source/dialogs/HowToPlayDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/Scene.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollNode.h"
#include "engine/widgets/ScrollPanel.h"
#include "engine/widgets/Slider.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

// A panel narrower than its list, with a bar to be placed; texts for the
// first and third items only, the third long enough to wrap.
const char* const kHelpLayout = R"(
dialogs.help_test = { class = 'HowToPlayDialog', name = 'help_test', textIdPrefix = 'HELP_', children = {
    { class = 'Label', name = 'title' },
    { class = 'ScrollPanel', name = 'scroll', width = 300, height = 500, scrollWidth = 1000, scrollAreaHeight = 700,
      verticalScroll = { class = 'Slider', name = 'slider', forceX = 1010, vertical = true, width = 30, height = 500,
                         button = { class = 'Button', width = 30, height = 60 } } } } }
texts.HELP_1 = 'Serve them quickly.'
texts.HELP_3 = 'A patient who waits too long loses her hearts one by one, and one who has lost them all leaves the ward.'
)";

class HowToPlayDialogTest : public DemoDraw::DemoWorld {
protected:
    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        ASSERT_NE(world.ShowProbeScene(), nullptr);
        RunCheckoutFile("content/script/Dialogs.lua");
        world.Run(kHelpLayout);
    }
    KX::Scene* Scene() { return world.App().GetSceneManager()->GetActiveScene().Get(); }

    // The test dialog with that itemsCount (Lua text), shown.
    KX::SmartPtr<HowToPlayDialog> Show(const char* itemsCount) {
        world.Run(std::string("dialogs.help_test.itemsCount = ") + itemsCount);
        KX::SmartPtr<HowToPlayDialog> dialog = CreateDialogOf<HowToPlayDialog>(Scene(), KX::utf8string("help_test"));
        if (dialog) Scene()->ShowDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
        return dialog;
    }
    static std::vector<std::string> ItemNames(KX::ScrollPanel* panel) {
        std::vector<std::string> names;
        for (KX::GameNode* item = panel->GetScrollArea()->GetFirstChild(); item; item = item->GetNextSibling())
            names.push_back(item->GetName().Bytes());
        return names;
    }
    static KX::Sprite* Image(KX::GameNode* item) { return item->FindChild<KX::Sprite>(KX::utf8string("image"), true); }
    static KX::Label* Text(KX::GameNode* item) { return item->FindChild<KX::Label>(KX::utf8string("text"), true); }
};

TEST_F(HowToPlayDialogTest, ItemsStandThirtyUnitsApartEachTextBelowItsPictureAndWrappedInsideIt) {
    KX::SmartPtr<HowToPlayDialog> dialog = Show("3");
    ASSERT_TRUE(dialog);
    KX::ScrollPanel* panel = dialog->GetScrollPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(ItemNames(panel), (std::vector<std::string>{"item0", "item2"}));
    KX::GameNode* first = panel->GetScrollArea()->FindChild(KX::utf8string("item0"), false);
    ASSERT_NE(first, nullptr);
    KX::GameNode* third = panel->GetScrollArea()->FindChild(KX::utf8string("item2"), false);
    ASSERT_NE(third, nullptr);

    // Each shows the picture of its place in the list, its text below it.
    const float height1 = Image(first)->GetHeight();
    ASSERT_GT(height1, 0.0f) << "the picture 1:help";
    EXPECT_EQ(Image(third)->GetImage(), KX::GetImageResource(KX::utf8string("3:help")));
    EXPECT_FLOAT_EQ(first->GetY(), 0.0f);
    EXPECT_FLOAT_EQ(first->GetX(), 500.0f) << "the middle of the list";
    EXPECT_FLOAT_EQ(Text(first)->GetY(), height1 + 30.0f);
    EXPECT_EQ(Text(first)->GetText(), KX::utf8string("Serve them quickly."));
    const float firstBottom = first->GetY() + Text(first)->GetY() + Text(first)->GetHeight();
    EXPECT_FLOAT_EQ(third->GetY() - firstBottom, 30.0f);

    // The long text wraps at the picture's width less 15, onto more lines.
    const float width3 = Image(third)->GetWidth();
    EXPECT_FLOAT_EQ(Text(third)->GetMaxWidth(), width3 - 15.0f);
    EXPECT_LE(Text(third)->GetWidth(), width3 - 15.0f);
    EXPECT_GT(Text(third)->GetHeight(), 1.5f * Text(first)->GetHeight());

    // The last item has no gap below it; the panel and its bar from their keys.
    EXPECT_FLOAT_EQ(panel->GetScrollArea()->GetHeight(),
                    third->GetY() + Text(third)->GetY() + Text(third)->GetHeight());
    EXPECT_FLOAT_EQ(panel->GetScrollArea()->GetWidth(), 1000.0f);
    EXPECT_FLOAT_EQ(panel->GetVisibleWidth(), 1000.0f);
    EXPECT_FLOAT_EQ(panel->GetVerticalScroll()->GetX(), 1010.0f);
    ASSERT_NE(panel->GetScrollNode(), nullptr) << "the list can be dragged";
    EXPECT_EQ(panel->GetScrollNode()->GetParent(), panel);
}

// How many items are tried, read as the description gives it.
TEST_F(HowToPlayDialogTest, TheCountIsReadAsANumberAndTruncated) {
    const struct {
        const char* itemsCount;
        std::vector<std::string> items;
        bool gapAfterLast;
    } cases[] = {
        {"nil", {}, false},
        {"0", {}, false},
        {"'x'", {}, false},
        {"true", {"item0"}, false},
        {"'1'", {"item0"}, false},
        // Items 1 and 2 are tried; 2 has no text, so a gap is left after item 1.
        {"2.9", {"item0"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.itemsCount);
        KX::SmartPtr<HowToPlayDialog> dialog = Show(c.itemsCount);
        ASSERT_TRUE(dialog);
        KX::ScrollPanel* panel = dialog->GetScrollPanel();
        EXPECT_EQ(ItemNames(panel), c.items);
        float height = 0.0f;
        if (!c.items.empty()) {
            KX::GameNode* item = panel->GetScrollArea()->GetFirstChild();
            height = Text(item)->GetY() + Text(item)->GetHeight() + (c.gapAfterLast ? 30.0f : 0.0f);
        }
        EXPECT_FLOAT_EQ(panel->GetScrollArea()->GetHeight(), height);
        Scene()->RemoveDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
    }
}

}  // namespace
