// The demo's own front-end dialogs, as its scripts describe them: each is
// made as its class with every child its class looks for.

#include <gtest/gtest.h>

#include "engine/framework/KeyboardMessageData.h"
#include "engine/io/PlayerManager.h"
#include "engine/widgets/InputLabel.h"
#include "source/dialogs/MapOverlay.h"
#include "source/dialogs/MenuDialog.h"
#include "source/dialogs/NameInputDialog.h"
#include "source/dialogs/PlayerSelectDialog.h"
#include "source/dialogs/SettingsDialog.h"
#include "tests/source/dialogs/DialogTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using DialogTest::DialogWorld;

class DemoFrontEndDialogsTest : public DialogWorld {};

template <class D>
bool MadeAs(KX::Scene* scene, const char* name) {
    KX::SmartPtr<D> dialog = CreateDialogOf<D>(scene, KX::utf8string(name));
    if (!dialog) return false;
    scene->ShowDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
    scene->RemoveDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
    return true;
}

TEST_F(DemoFrontEndDialogsTest, EachIsMadeAsItsClassWithEveryChildItLooksFor) {
    KX::TestSupport::LogCapture log;
    EXPECT_TRUE(MadeAs<MapOverlay>(Active(), "map_overlay"));
    EXPECT_TRUE(MadeAs<MenuDialog>(Active(), "main_menu"));
    EXPECT_TRUE(MadeAs<PlayerSelectDialog>(Active(), "player_select"));
    EXPECT_TRUE(MadeAs<NameInputDialog>(Active(), "new_player"));
    EXPECT_TRUE(MadeAs<SettingsDialog>(Active(), "settings"));
    EXPECT_EQ(log.Count("goes without"), 0) << log.Text();
    EXPECT_EQ(log.Count("go without"), 0) << log.Text();
    EXPECT_EQ(log.Count("makes nothing"), 0) << log.Text();
    // The overlay's menu is the side menu with the map's five buttons.
    KX::SmartPtr<MapOverlay> overlay = CreateDialogOf<MapOverlay>(Active(), KX::utf8string("map_overlay"));
    Active()->ShowDialog(KX::SmartPtr<KX::Dialog>(overlay.Get()));
    overlay->HandleCommand(KX::utf8string("menu"), nullptr);
    KX::SmartPtr<MenuDialog> menu = KX::SmartPtrCast<MenuDialog>(Active()->FindDialog(KX::utf8string("main_menu")));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->GetButtons().Count(), 5);
}

// The demo writes the name field's limit as a number: typed in letter by
// letter, a name stops at sixteen and the player is made with those.
TEST_F(DemoFrontEndDialogsTest, ANewPlayersNameStopsAtSixteenLetters) {
    KX::SmartPtr<NameInputDialog> input = CreateDialogOf<NameInputDialog>(Active(), KX::utf8string("new_player"));
    ASSERT_TRUE(input);
    Active()->ShowDialog(KX::SmartPtr<KX::Dialog>(input.Get()));
    KX::InputLabel* field = input->GetInput();
    ASSERT_NE(field, nullptr);
    field->SetFocused(true);
    const std::string typed = "Quentin-Augustus1";
    ASSERT_EQ(typed.size(), 17u);
    for (char letter : typed)
        field->OnChar(KX::KeyboardMessageData(letter, KX::utf8string(std::string(1, letter).c_str()), 0, false));
    EXPECT_EQ(field->GetText(), KX::utf8string("Quentin-Augustus"));
    input->OnOkClick();
    const auto& current = world.App().GetPlayerManager()->GetCurrentPlayer();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetName(), KX::utf8string("Quentin-Augustus"));
}

}  // namespace
