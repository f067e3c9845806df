// What working out the possible products leaves in the profile: the product
// choices of the level's places.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/cm/objects/Object.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/shift/level/MazLevel.h"
#include "tests/source/game/shift/ShiftTestSupport.h"

namespace {

// Two tea places of one choice, a soup place and a tap of no group. Without
// product pictures every place is left out of the level; Use puts it back,
// and the soup stays out.
constexpr const char* kChoicesScript = R"(
    episodeLevels = { { room = "ward" } }
    levelDesc = {
        class = "MazLevel",
        objects = {
            { class = "Object", name = "tea_a", productGroup = "tea", productChoice = 2 },
            { class = "Object", name = "tea_b", productGroup = "tea", productChoice = 2 },
            { class = "Object", name = "soup", productGroup = "soup", productChoice = 1 },
            { class = "Object", name = "tap" },
        },
    }
)";

class MazLevelProductChoicesTest : public ShiftTest::ShiftFixture {
protected:
    void Use(MazLevel* shift, const char* name) {
        Object* object = shift->GetObject(name);
        ASSERT_NE(object, nullptr) << name;
        object->GetTable()["dontUseInLevel"] = false;
    }
};

TEST_F(MazLevelProductChoicesTest, EachUsedGroupsChoiceIsRecordedOnceInTheProfile) {
    auto* profile = dynamic_cast<MazPlayer*>(player);
    ASSERT_NE(profile, nullptr);
    MazLevel* shift = Open(kChoicesScript);
    ASSERT_NE(shift, nullptr);
    for (const char* name : {"tea_a", "tea_b"}) Use(shift, name);
    shift->DeterminePossibleProducts();
    const KX::KXVector<KX::utf8string>& choices = profile->GetGameStatistics().GetChoicesMade();
    ASSERT_EQ(choices.Count(), 1);
    EXPECT_EQ(choices[0], "ward_tea_2");
}

}  // namespace
