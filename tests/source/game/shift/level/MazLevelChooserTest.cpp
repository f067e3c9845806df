/*
 * Checks how building a level turns a player's progress counts into a status for each product
 * choice, and how those statuses decide which scripted objects stay. Each test writes progress to
 * the profile first and then opens the level, because setup reads the counts at that moment.
 * Progress added later takes effect through an explicit check on the running level, which raises
 * the status and shows a popup. The profile is the state that the tests and the level share.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/framework/AnimTree.h"
#include "engine/framework/GameTree.h"
#include "engine/framework/SceneManager.h"
#include "engine/io/PlayerManager.h"
#include "engine/widgets/BorderSprite.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Object.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/scenes/GameScene.h"
#include "tests/source/game/shift/ShiftTestSupport.h"

namespace {

// The places of two product groups: "tea" with its three choices, and
// "soup", whose two open places share one unlocked choice.
constexpr const char* kPlacesScript = R"(
    productGroups = { {
        tea = { { goal = 5 }, { goal = 10 }, { goal = 0 } },
        soup = { { goal = 5 }, { goal = 10 } },
    } }
    levelDesc = {
        class = "MazLevel",
        objects = {
            { class = "Object", name = "soup_1", productGroup = "soup", productPlace = 1, productChoice = 9 },
            { class = "Object", name = "soup_2a", productGroup = "soup", productPlace = 2, productChoice = 9 },
            { class = "Object", name = "soup_2b", productGroup = "soup", productPlace = 2, productChoice = 9 },
        },
    }
)";

class MazLevelChooserTest : public ShiftTest::ShiftFixture {
protected:
    // The base set-up runs first; a failed cast stops here, so no test body runs with a null
    // profile.
    void SetUp() override {
        ShiftFixture::SetUp();
        profile = dynamic_cast<MazPlayer*>(player);
        ASSERT_NE(profile, nullptr);
    }

    MazLevel* Build() { return Open(kPlacesScript); }

    MazPlayer* profile = nullptr;
};

TEST_F(MazLevelChooserTest, SetupRecordsWhichChoicesAreUnlockedAndHandsSpareChoicesToOpenPlaces) {
    profile->AddProgressCount(1, "tea", 12);
    profile->AddProgressCount(1, "soup", 7);
    MazLevel* level = Build();
    ASSERT_NE(level, nullptr);

    // 12 reaches the first goal (5) but not the second (5 + 10); a choice
    // without a goal is free.
    EXPECT_EQ(profile->GetShiftRecord(1, "tea", 1), 1);
    EXPECT_EQ(profile->GetShiftRecord(1, "tea", 2), 0);
    EXPECT_EQ(profile->GetShiftRecord(1, "tea", 3), 8);

    // Soup progress of 7 passes the goal of 5 but not 5 + 10 = 15, so one choice is free for two
    // open places. Place 1 takes it, replacing the scripted 9, and both objects of place 2 go.
    Object* first = level->GetObject("soup_1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetProductChoice(), 1);
    for (const char* name : {"soup_2a", "soup_2b"}) EXPECT_EQ(level->GetObject(name), nullptr) << name;
}

TEST_F(MazLevelChooserTest, WithNoOpenPlaceNoObjectChangesAndStatusesOnlyRise) {
    profile->AddProgressCount(1, "soup", 7);
    // With no tea progress setup would record 0 for this choice, so a stored 5 shows that a higher
    // status survives.
    profile->SetShiftRecordIfHigher(1, "tea", 2, 5);
    // Every soup place is in use.
    for (const char* place : {"1", "2"})
        profile->SetUpgradeSelection(KX::utf8string("choices_ward_soup_") + place, "2", false);
    MazLevel* level = Build();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(profile->GetShiftRecord(1, "tea", 2), 5);
    for (const char* name : {"soup_1", "soup_2a", "soup_2b"}) EXPECT_NE(level->GetObject(name), nullptr) << name;
}

TEST_F(MazLevelChooserTest, AChoiceUnlockedDuringTheShiftIsAnnouncedOnceAndOneSeenAtSetupNever) {
    profile->AddProgressCount(1, "tea", 5);
    MazLevel* level = Build();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(profile->GetShiftRecord(1, "tea", 1), 1);

    // The announcement is a popup panel over the whole game.
    KX::GameNode* root = world.App().GetTreeRoot().Get();
    ASSERT_NE(root, nullptr);
    const auto popups = [root] {
        int count = 0;
        for (KX::GameNode* child = root->GetFirstChild(); child; child = child->GetNextSibling())
            count += dynamic_cast<KX::BorderSprite*>(child) != nullptr;
        return count;
    };
    // Counted as a baseline, so panels already under the root do not matter.
    const int before = popups();
    // 5 + 10 = 15 reaches the second goal exactly.
    profile->AddProgressCount(1, "tea", 10);
    level->CheckProductChoicesUnlocked("tea");
    // The first call has already raised the status to 2, so the repeat must add no second popup.
    level->CheckProductChoicesUnlocked("tea");
    EXPECT_EQ(profile->GetShiftRecord(1, "tea", 1), 1);
    EXPECT_EQ(profile->GetShiftRecord(1, "tea", 2), 2);
    EXPECT_EQ(popups(), before + 1);
    // A group the script does not define is ignored without a popup.
    level->CheckProductChoicesUnlocked("no such group");
    EXPECT_EQ(popups(), before + 1);
}

}  // namespace
