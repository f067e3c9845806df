// What is new on the floor is introduced once per room: recorded in every
// shift, celebrated from the second shift on, in reading order, and never
// for a faded sprite; a bigger tray the player works with once per size.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/Label.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/View.h"
#include "source/game/products/Tray.h"
#include "tests/source/dialogs/DayEndTestSupport.h"

namespace {

// Four floor sprites: two in one row (y 100 and 120), one below it, one faded.
const char* const kIntroductionsLevel = R"(
texts.NEW_THING = 'New!'
texts.BIGGER_TRAY = 'Bigger tray!'
levelDesc = {
    class = 'MazLevel',
    values = { closeDelay = 100000, maxTraySize = 3 },
    objects = {
        { class = 'SpriteExt', name = 'right', x = 300, y = 100, introductionTextId = 'NEW_THING' },
        { class = 'SpriteExt', name = 'left', x = 100, y = 120, introductionTextId = 'NEW_THING' },
        { class = 'SpriteExt', name = 'below', x = 50, y = 130, introductionTextId = 'NEW_THING' },
        { class = 'SpriteExt', name = 'faded', x = 10, y = 10, alpha = 0.05, introductionTextId = 'NEW_THING' },
    },
}
)";

class MazLevelIntroductionsTest : public DayEndTest::DayEndFixture {
protected:
    // The celebrations' bursts (a picture with its caption) on the HUD
    // layer, by their x, in order.
    std::vector<float> Bursts() {
        std::vector<float> xs;
        for (KX::GameNode::ChildIterator child(level->GetLayer(3)); child; ++child)
            if (dynamic_cast<KX::Label*>(child->GetFirstChild())) xs.push_back(child->GetX());
        return xs;
    }
    int Captions(const char* text) {
        int count = 0;
        for (KX::GameNode::ChildIterator child(level->GetLayer(3)); child; ++child)
            if (auto* label = dynamic_cast<KX::Label*>(child->GetFirstChild())) count += label->GetText() == text;
        return count;
    }
};

TEST_F(MazLevelIntroductionsTest, TheFirstShiftRecordsEverythingAndCelebratesNothing) {
    player->SetCurrentLevel(1, 1, 2);
    // The shift's start ends in the level's own member.
    ASSERT_NE(Open(kIntroductionsLevel), nullptr);
    for (const char* key : {"ward_right", "ward_left", "ward_below", "ward_faded"})
        EXPECT_TRUE(player->HasSeenIntroduction(KX::utf8string(key))) << key;
    EXPECT_TRUE(Bursts().empty());
    // Later shifts do not celebrate what was recorded.
    player->SetCurrentLevel(1, 2, 1);
    ASSERT_NE(Open(kIntroductionsLevel), nullptr);
    EXPECT_TRUE(Bursts().empty());
}

TEST_F(MazLevelIntroductionsTest, ALaterShiftCelebratesNewShownSpritesInReadingOrder) {
    player->SetCurrentLevel(1, 2, 1);
    ASSERT_NE(Open(kIntroductionsLevel), nullptr);
    const std::vector<float> celebrated = Bursts();
    // y 100 and 120 are one row, read by x; y 130 is the next row.
    const float viewX = level->GetView() ? level->GetView()->GetPosition().x : 0.0f;
    EXPECT_EQ(celebrated, (std::vector<float>{100 - viewX, 300 - viewX, 50 - viewX}));
    EXPECT_TRUE(player->HasSeenIntroduction(KX::utf8string("ward_faded")));
}

TEST_F(MazLevelIntroductionsTest, AShownTrayBiggerThanTheLevelsIsCelebratedOnceAndAHiddenOneOnlyLater) {
    player->SetCurrentLevel(1, 2, 1);
    ASSERT_NE(Open(kIntroductionsLevel), nullptr);
    level->AddTray(nullptr, true, 3);
    level->AddTray(nullptr, true, 5);
    Tray* hidden = level->AddTray(nullptr, false, 6);
    level->OnShiftStartEnd();
    EXPECT_TRUE(player->HasSeenIntroduction(KX::utf8string("ward_TRAY-3"))) << "no bigger: recorded only";
    EXPECT_TRUE(player->HasSeenIntroduction(KX::utf8string("ward_TRAY-5")));
    EXPECT_FALSE(player->HasSeenIntroduction(KX::utf8string("ward_TRAY-6")));
    EXPECT_EQ(Captions("Bigger tray!"), 1);

    hidden->SetDisplayed(true);
    level->OnShiftStartEnd();
    EXPECT_TRUE(player->HasSeenIntroduction(KX::utf8string("ward_TRAY-6")));
    EXPECT_EQ(Captions("Bigger tray!"), 2) << "the size 5 tray is not celebrated again";
}

}  // namespace
