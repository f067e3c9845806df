// The demo's own front-end dialogs, as its scripts describe them: each is
// made as its class with every child its class looks for.

#include <gtest/gtest.h>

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

}  // namespace
