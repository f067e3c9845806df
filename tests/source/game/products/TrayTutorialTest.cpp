// Removing a product from the tray while the level runs its tutorial hands
// over to the tutorial's script.

#include <gtest/gtest.h>

#include <string>

#include "source/cm/actors/TaskSystem.h"
#include "source/game/products/Tray.h"
#include "tests/source/game/products/ProductTestSupport.h"

namespace {

class TrayTutorialTest : public ProductTest::ProductFixture {
protected:
    void SetUp() override {
        shift->CreateTaskSystem();
        // The function is defined on the global taskSystem, so the task system has to be created
        // before this script runs. The replacement records its call and starts nothing; tostring
        // turns a nil argument into the text "nil", where joining nil itself would raise an error.
        world.Run(
            "started = {}\n"
            "function taskSystem:createAnimation(name, params, root)\n"
            "    started[#started + 1] = name .. ' ' .. tostring(params) .. ' ' .. tostring(root)\n"
            "end");
        tray = AddTray();
        ASSERT_NE(tray, nullptr);
    }

    // Every animation the task system was asked for, with its arguments.
    std::string Started() { return world.Run("return table.concat(started, ';')").AsString().Bytes(); }

    Tray* tray = nullptr;
};

TEST_F(TrayTutorialTest, OnlyARunningTutorialLocksTheTrayAndStartsItsNextPart) {
    struct Case {
        const char* tutorialActive;
        bool runs;
    };
    // The number 1 and the string 'true' are both truthy in Lua, yet they leave the tutorial off:
    // the flag has to be the boolean true.
    const Case cases[] = {{"true", true}, {"false", false}, {"nil", false}, {"1", false}, {"'true'", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tutorialActive);
        world.Run(std::string("started = {} level.tutorialActive = ") + c.tutorialActive);
        // The running case leaves the tray locked, so the tray is unlocked again before the next
        // case.
        tray->SetClickable(true);
        tray->RemoveProduct(tray->AddProduct(KX::utf8string("#a"), KX::LuaVar()));
        EXPECT_EQ(shift->IsTutorialActive(), c.runs);
        EXPECT_EQ(tray->IsOnlyClickable(), !c.runs);
        EXPECT_EQ(Started(), c.runs ? "tutorial6 nil nil" : "");
    }
}

TEST_F(TrayTutorialTest, AScriptThatReplacesTheRemovalStillHandsOverToTheTutorial) {
    // Returning true replaces the usual removal: the product still leaves the list, but it is not
    // tagged Leaving.
    world.Run("level.tutorialActive = true level.onRemoveProductFromTray = function() return true end");
    KX::Sprite* a = tray->AddProduct(KX::utf8string("#a"), KX::LuaVar());
    tray->RemoveProduct(a);
    EXPECT_TRUE(tray->GetProducts().IsEmpty());
    EXPECT_NE(a->GetTag(), TrayProductTag::Leaving);
    EXPECT_FALSE(tray->IsOnlyClickable());
    EXPECT_EQ(Started(), "tutorial6 nil nil");
}

}  // namespace
