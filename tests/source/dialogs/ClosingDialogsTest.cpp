// The game's closing dialogs: a click on their button runs their script's
// onClose once, however often it is clicked, and fades them out of the scene.

#include <gtest/gtest.h>

#include "engine/widgets/Button.h"
#include "source/dialogs/MazDialog.h"
#include "tests/source/dialogs/DayEndTestSupport.h"

namespace {

class ClosingDialogsTest : public DayEndTest::DayEndFixture {};

TEST_F(ClosingDialogsTest, TheirButtonClosesThemOnceAndTakesThemOutOfTheScene) {
    ASSERT_NE(Open("levelDesc = { class = 'MazLevel' }"), nullptr);
    world.Run(R"(
        local function closing(class, button)
            return { class = class, children = { { class = 'Button', name = button } } }
        end
        dialogs.endgame = closing('EndGameDialog', 'close')
        dialogs.credits = closing('CreditsDialog', 'close')
    )");
    for (const char* name : {"endgame", "credits"}) {
        SCOPED_TRACE(name);
        KX::SmartPtr<KX::Dialog> dialog = Active()->CreateDialog(KX::utf8string(name));
        ASSERT_TRUE(dialog);
        EXPECT_NE(dynamic_cast<MazDialog*>(dialog.Get()), nullptr);
        world.State()->GetGlobals()["closing"] = dialog->GetTable();
        world.Run("closes = 0; closing.onClose = function(self) closes = closes + 1 end");
        Active()->ShowDialog(dialog);
        auto* button = dialog->FindChild<KX::Button>(KX::utf8string("close"), true);
        ASSERT_NE(button, nullptr);
        button->Click();
        button->Click();
        EXPECT_EQ(world.Run("return closes").ToNumber(), 1);
        // Without a fade time set, the fade ends at the next step.
        Advance(DayEndTest::kFrameMs);
        EXPECT_FALSE(Active()->HasDialog(KX::utf8string(name)));
    }
}

}  // namespace
