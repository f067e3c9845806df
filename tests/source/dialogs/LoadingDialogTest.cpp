// The loading dialog: its black background stands where the scripts put it,
// whether they say so in the description or later, and only a table moves
// it; it shows at once at its full size; with stretching on, showing it
// draws the background over its other children. The demo's description
// puts its band where the description says.

#include <gtest/gtest.h>

#include <string>

#include "engine/widgets/Sprite.h"
#include "source/dialogs/LoadingDialog.h"
#include "tests/source/dialogs/DialogTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using DialogTest::DialogWorld;

const char* const kLoadingDialog = R"(
dialogs.test_loading = { class = 'LoadingDialog', name = 'test_loading', width = 800, height = 600,
    backgroundPosition = { x = 100, y = 200 },
    children = {
        { class = 'Sprite', name = 'blackBg_Sprite', draw = 'color', color = { r = 0, g = 0, b = 0 },
          width = 50, height = 50 },
        { class = 'Sprite', name = 'word', width = 10, height = 10 } } }
)";

class LoadingDialogTest : public DialogWorld {
protected:
    void SetUp() override {
        DialogWorld::SetUp();
        world.Run(kLoadingDialog);
    }
    KX::Pointf Background(LoadingDialog* dialog) { return dialog->GetBlackBackground()->GetLocation(); }
};

TEST_F(LoadingDialogTest, TheBackgroundStandsWhereTheScriptsPutItAndOnlyATableMovesIt) {
    KX::SmartPtr<LoadingDialog> dialog = ShowCounted<LoadingDialog>("test_loading");
    ASSERT_TRUE(dialog);
    ASSERT_NE(dialog->GetBlackBackground(), nullptr);
    EXPECT_EQ(Background(dialog.Get()), KX::Pointf(100, 200)) << "set by the description before the sprite was found";
    // No pop-in: full size and alpha the moment it shows.
    EXPECT_EQ(dialog->GetScaleX(), 1.0f);
    EXPECT_EQ(dialog->GetColor().alpha, 1.0f);

    world.Run("d.backgroundPosition = { x = 5, y = 6 }");
    EXPECT_EQ(Background(dialog.Get()), KX::Pointf(5, 6));
    for (const char* value : {"7", "'x'", "nil"}) {
        world.Run(std::string("d.backgroundPosition = ") + value);
        EXPECT_EQ(Background(dialog.Get()), KX::Pointf(5, 6)) << value;
    }
}

TEST_F(LoadingDialogTest, StretchedTheBackgroundIsDrawnLastAtItsPlace) {
    KX::SmartPtr<LoadingDialog> dialog = CreateDialogOf<LoadingDialog>(Active(), KX::utf8string("test_loading"));
    ASSERT_TRUE(dialog);
    KX::Sprite* background = dialog->GetBlackBackground();
    ASSERT_NE(background, nullptr);
    ASSERT_NE(background->GetParent()->GetLastChild(), background);
    background->SetLocation(0, 0);
    dialog->SetStretchBackground(true);
    Active()->ShowDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
    EXPECT_EQ(dialog->GetLastChild(), background);
    EXPECT_EQ(background->GetLocation(), KX::Pointf(100, 200));
}

TEST_F(LoadingDialogTest, WithoutItsBackgroundItSaysSoAndStillShows) {
    world.Run(
        "dialogs.bare_loading = { class = 'LoadingDialog', name = 'bare_loading', "
        "backgroundPosition = { x = 1, y = 2 } }");
    KX::TestSupport::LogCapture log;
    KX::SmartPtr<LoadingDialog> dialog = ShowCounted<LoadingDialog>("bare_loading");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(log.Count("has no sprite \"blackBg_Sprite\""), 1) << log.Text();
    world.Run("d.backgroundPosition = { x = 3, y = 4 }");
    EXPECT_EQ(dialog->GetState(), KX::Dialog::kStateShown);
}

TEST_F(LoadingDialogTest, TheDemosBandStandsAtItsBackgroundPosition) {
    KX::SmartPtr<LoadingDialog> dialog = CreateDialogOf<LoadingDialog>(Active(), KX::utf8string("loading"));
    ASSERT_TRUE(dialog);
    ASSERT_NE(dialog->GetBlackBackground(), nullptr);
    const KX::LuaVar place = world.Run("return dialogs.loading.backgroundPosition");
    EXPECT_EQ(Background(dialog.Get()),
              KX::Pointf(static_cast<float>(place.Get("x").AsNumber()), static_cast<float>(place.Get("y").AsNumber())));
}

}  // namespace
