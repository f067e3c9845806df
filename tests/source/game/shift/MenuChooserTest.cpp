/*
 * Checks which stations the chooser marks with sparkles and buttons, which choices it announces in
 * a dialog, how it moves the player's shift records, and when its phase closes and the shift
 * starts. A test first sets records and the tutorial step on the player and then calls Show, which
 * writes a small level script and opens the scene on it. That order matters, because without
 * `skip` the chooser has already run when Show returns. With `skip` the test calls Prepare itself.
 * Results are read back from the node tree, the scene's dialogs, the hook log and the records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/framework/AnimTree.h"
#include "engine/framework/Scene.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Object.h"
#include "source/cm/objects/ObjectButton.h"
#include "source/dialogs/ProductUnlockedDialog.h"
#include "source/game/metagame/UpgradeMenu.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/shift/MenuChooser.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"
#include "tests/source/game/shift/ShiftTestSupport.h"

namespace {

// Two ice stations at one place and one at another, a tea station that is
// hidden and a plain object; each ice place is in use with its own choice, so
// the level's setup leaves the stations as they are. The shop sells the
// plain object when the level has one.
constexpr const char* kChooserLevel = R"(
    local function choice() return { goal = 100, images = { "station:demo" } } end
    productGroups = { { ice = { choice(), choice(), choice(), choice() }, tea = { choice() } } }
    levelDesc = { class = "MazLevel", layoutId = "chooser_room",
        onLevelInitialized = function() log("initialised") end,
        objects = {
            { class = "Object", name = "ice_a", productGroup = "ice", productPlace = 1, x = 100, y = 100 },
            { class = "Object", name = "ice_b", productGroup = "ice", productPlace = 1, x = 300, y = 100 },
            { class = "Object", name = "ice_c", productGroup = "ice", productPlace = 2, x = 500, y = 100 },
            { class = "Object", name = "tea", productGroup = "tea", productPlace = 1, x = 700, y = 100 },
            { class = "Object", name = "plain", x = 900, y = 100 },
        } }
    ShopUpgrades = { chooser_room = { { object = "plain", price = 10 } } }
)";

// `dialogs or {}` keeps dialogs that an earlier script has set. The children carry only a class
// and a name, as the tests read the dialog's group and choice and not its texts.
constexpr const char* kUnlockedDialog = R"(
    dialogs = dialogs or {}
    dialogs.product_unlocked = { class = "ProductUnlockedDialog", children = {
        { class = "Label", name = "dialogTitle" }, { class = "Sprite", name = "productImage_Sprite" },
        { class = "Sprite", name = "bonusIcon_Sprite" }, { class = "Label", name = "productTitle" },
        { class = "Label", name = "bonusName_Label" },
    } }
)";

class MenuChooserTest : public ShiftTest::ShiftFixture {
protected:
    // Replaces the base fixture's default start-up script; SetUp loads the demo effects on top of
    // this one.
    MenuChooserTest() : ShiftFixture(CmTest::kScriptWithEffects.c_str()) {}

    void SetUp() override {
        // Runs first because it fills `player`. A failed assertion in there returns only from the
        // base method, but `player` is then still null, so the cast gives null and the check below
        // stops the test.
        ShiftFixture::SetUp();
        maz = dynamic_cast<MazPlayer*>(player);
        ASSERT_NE(maz, nullptr);
        ASSERT_TRUE(CmTest::LoadDemoEffects(world));
        world.Run(kUnlockedDialog);
        // The key ends in the productPlace number: "1" covers ice_a and ice_b, "2" covers ice_c.
        for (const char* place : {"1", "2"})
            maz->SetUpgradeSelection(KX::utf8string("choices_ward_ice_") + place, place, false);
        maz->SetUpgradeSelection(KX::utf8string("choices_ward_tea_1"), "1", false);
        // At step 3 announcements do appear; the tutorial test lowers the step to 1 before it
        // opens the level.
        maz->SetProductTutorialStep(3);
    }

    // The level as shift `shift` of episode 1; the chooser runs by itself
    // unless `skip` (the test then drives it).
    MazLevel* Show(int shift, bool skip, const std::string& extra = "") {
        // Has to come before Open, which builds the level at once. The three numbers name the same
        // entry as episodeLevels[1].shifts[shift][1] below.
        player->SetCurrentLevel(1, shift, 1);
        std::string script = std::string(kChooserLevel) + extra;
        // Joined on without a separator, so `extra` has to end in a line break. It runs as part of
        // the level file, before the level is built.
        if (skip) script += "episodeLevels[1].shifts[" + std::to_string(shift) + "][1].skipChooser = true\n";
        return Open(script);
    }

    // Looks at direct children only. Obsolete ones are left out, so a mark that is already removed
    // but still linked does not count.
    static int Sparkles(Object* object) {
        int count = 0;
        for (KX::GameNode* child = object->GetFirstChild(); child; child = child->GetNextSibling())
            count += child->GetTag() == MenuChooser::kSparkleTag && !child->IsObsolete();
        return count;
    }
    // The objects with a button over them, by name.
    std::vector<std::string> ButtonsOver() {
        // Sorted before returning, so that the comparison does not depend on the order in which
        // the buttons were added to the layer.
        std::vector<std::string> names;
        for (KX::GameNode* child = level->GetLayer5()->GetFirstChild(); child; child = child->GetNextSibling()) {
            auto* button = dynamic_cast<ObjectButton*>(child);
            if (button && !button->IsObsolete() && button->GetObject())
                names.push_back(button->GetObject()->GetName().c_str());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Pairs of product group and choice, in the order of the scene's dialog list, without dialogs
    // that are already obsolete.
    std::vector<std::pair<std::string, int>> Announced() {
        std::vector<std::pair<std::string, int>> shown;
        const auto& dialogs = scene->GetDialogs();
        for (int i = 0; i < dialogs.Count(); ++i) {
            auto* dialog = dynamic_cast<ProductUnlockedDialog*>(dialogs[i].Get());
            if (dialog && !dialog->IsObsolete())
                shown.emplace_back(dialog->GetProductGroup().c_str(), dialog->GetChoice());
        }
        return shown;
    }
    Object* Get(const char* name) { return level->GetObject(KX::utf8string(name)); }
    // Reads episode 1 and the ice group only; the tea record is asked for directly.
    int Status(int choice) { return maz->GetShiftRecord(1, "ice", choice); }

    MazPlayer* maz = nullptr;
};

TEST_F(MenuChooserTest, NewChoicesAreAnnouncedOnceSeenOnesOnlySparkleAndEveryStatusOfNewsEndsAtFive) {
    // Choices 1, 2 and 3 start at 2, 5 and 7, and choice 4 has no record. Prepare lifts only the
    // 2, to 5; it neither lowers the 7 nor gives choice 4 a record.
    for (const auto& [choice, status] : std::vector<std::pair<int, int>>{{1, 2}, {2, 5}, {3, 7}})
        maz->SetShiftRecordIfHigher(1, "ice", choice, status);
    ASSERT_NE(Show(2, true), nullptr);

    level->GetMenuChooser()->Prepare();
    EXPECT_EQ(Status(1), 5);
    EXPECT_EQ(Status(2), 5);
    EXPECT_EQ(Status(3), 7);
    EXPECT_EQ(Status(4), 0);
    // Both stations of the place sparkle; the other place has no news.
    EXPECT_EQ(Sparkles(Get("ice_a")), 1);
    EXPECT_EQ(Sparkles(Get("ice_b")), 1);
    // A record names a group and a choice but no place, and this station of the second place is
    // expected to be marked as well.
    EXPECT_EQ(Sparkles(Get("ice_c")), 1);
    EXPECT_EQ(Sparkles(Get("tea")), 0);
    // Choice 2 already stood at 5, so it gets no dialog; only choice 1, which came in at 2, is
    // announced.
    EXPECT_EQ(Announced(), (std::vector<std::pair<std::string, int>>{{"ice", 1}}));
    // Every product place gets its button, whatever its news; a plain object none.
    EXPECT_EQ(ButtonsOver(), (std::vector<std::string>{"ice_a", "ice_b", "ice_c", "tea"}));
    EXPECT_TRUE(Get("ice_a")->GetTable().Get("objectButton").IsTable());

    // A second run shows nothing new, and the old marks go first.
    level->GetMenuChooser()->RemoveChooserMarks();
    level->GetMenuChooser()->Prepare();
    EXPECT_EQ(Sparkles(Get("ice_a")), 1);
    EXPECT_EQ(ButtonsOver().size(), 4u);
    // This is still the first run's dialog: removing the marks leaves it in the scene, and choice
    // 1 now stands at 5, so the second run adds none.
    EXPECT_EQ(Announced().size(), 1u);
}

TEST_F(MenuChooserTest, AHiddenStationIsNotMarked) {
    maz->SetShiftRecordIfHigher(1, "tea", 1, 2);
    ASSERT_NE(Show(2, true), nullptr);
    // Hidden after the level is built but before Prepare, which looks at visibility when it runs.
    Get("tea")->SetVisible(false);
    level->GetMenuChooser()->Prepare();
    EXPECT_EQ(Sparkles(Get("tea")), 0);
    // The record keeps its 2 instead of moving to 5, so the news is not used up by a station that
    // cannot be seen.
    EXPECT_EQ(maz->GetShiftRecord(1, "tea", 1), 2);
    EXPECT_TRUE(Announced().empty());
}

TEST_F(MenuChooserTest, BeforeTheProductTutorialTheFirstShiftAnnouncesNothingAndCountsIceTwoAsAnnounced) {
    maz->SetShiftRecordIfHigher(1, "ice", 1, 2);
    maz->SetProductTutorialStep(1);
    ASSERT_NE(Show(1, true), nullptr);
    level->GetMenuChooser()->Prepare();
    // The record moves from 2 to 5 although no dialog is shown, and choice 2, which had no record,
    // is put at 4.
    EXPECT_EQ(Status(1), 5);
    EXPECT_EQ(Status(2), 4);
    EXPECT_EQ(Sparkles(Get("ice_a")), 1);
    EXPECT_TRUE(Announced().empty());
}

TEST_F(MenuChooserTest, WithoutAShopStartEndsThePhaseAtOnceAndStartsTheShift) {
    maz->SetShiftRecordIfHigher(1, "ice", 1, 2);
    // The level's tasks are being skipped when the choice begins.
    ASSERT_NE(Show(2, false, "levelDesc.preInitializeLevel = function() taskSystem.skipping = true end\n"), nullptr);
    EXPECT_FALSE(level->IsChooserOpen());
    EXPECT_EQ(Count("initialised"), 1);
    // The script switched skipping on in preInitializeLevel, so finding it off shows that it was
    // reset on the way.
    EXPECT_FALSE(level->GetTaskSystem()->IsSkipping());
    EXPECT_TRUE(level->GetLayer(3)->IsVisible());
    // ButtonsOver reads layer 5, so the buttons go together with their layer.
    for (int index : {5, 6}) EXPECT_TRUE(level->GetLayer(index)->IsObsolete()) << index;
    EXPECT_EQ(Sparkles(Get("ice_a")), 0);
    EXPECT_TRUE(ButtonsOver().empty());
    // The announcement still stands in the scene.
    EXPECT_EQ(Announced().size(), 1u);
}

TEST_F(MenuChooserTest, AShopOnSaleKeepsThePhaseOpenUntilTheChoiceContinues) {
    maz->SetShiftRecordIfHigher(1, "ice", 1, 2);
    // The added line runs after kChooserLevel has made levelDesc, so the table it inserts into
    // exists.
    ASSERT_NE(Show(2, false, "table.insert(levelDesc.objects, { class = 'UpgradeMenu', name = 'UpgradeMenu' })\n"),
              nullptr);
    auto* shop = dynamic_cast<UpgradeMenu*>(Get("UpgradeMenu"));
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(level->IsChooserOpen());
    EXPECT_EQ(Count("initialised"), 0);
    EXPECT_EQ(Sparkles(Get("ice_a")), 1);
    // ShopUpgrades lists one item for chooser_room, the plain object, hence one button.
    EXPECT_EQ(shop->GetButtonCount(), 1);
    EXPECT_FALSE(level->GetLayer(3)->IsVisible());

    scene->HandleCommand("choice_continue", nullptr);
    // Closing is given 300 ms of animation time before the checks; the tree moves only when it is
    // advanced.
    world.App().GetAnimTree()->Advance(300);
    EXPECT_FALSE(level->IsChooserOpen());
    EXPECT_EQ(Count("initialised"), 1);
    EXPECT_EQ(Sparkles(Get("ice_a")), 0);
    EXPECT_TRUE(ButtonsOver().empty());
    EXPECT_EQ(shop->GetButton(0), nullptr);
    EXPECT_TRUE(level->GetLayer(3)->IsVisible());
}

TEST_F(MenuChooserTest, TheWasOpenFlagIsClearedTwoHundredMillisecondsAfterTheChooserCloses) {
    ASSERT_NE(Show(2, true), nullptr);
    MenuChooser* chooser = level->GetMenuChooser();
    // Set by hand, because the chooser was skipped and never opened here.
    chooser->SetWasOpen(true);
    chooser->CloseChooser();
    // 199 ms and then 1 ms meet the 200 ms limit exactly: the flag must hold just before it and be
    // gone on it.
    world.App().GetAnimTree()->Advance(199);
    EXPECT_TRUE(chooser->WasOpen());
    world.App().GetAnimTree()->Advance(1);
    EXPECT_FALSE(chooser->WasOpen());
}

}  // namespace
