// The level host: with the framework's own, a level runs as without a game,
// even while the game has a current profile.

#include "source/cm/level/LevelHost.h"

#include <gtest/gtest.h>

#include <memory>

#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Object.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

// The framework's own host while it lives; then the one before it again.
class FrameworkHost {
public:
    FrameworkHost() : m_Saved(SetLevelHost(nullptr)) {}
    ~FrameworkHost() { SetLevelHost(m_Saved); }
    FrameworkHost(const FrameworkHost&) = delete;
    FrameworkHost& operator=(const FrameworkHost&) = delete;

private:
    std::shared_ptr<LevelHost> m_Saved;
};

TEST(LevelHost, TheFrameworksOwnHostKnowsNoProfileAndMakesNoHintsOrOrders) {
    LevelTest::LevelWorld world;
    ASSERT_TRUE(world.Started());
    ASSERT_TRUE(GetLevelHost().GetPlace().hasProfile) << "the game's host sees its first profile";
    FrameworkHost framework;

    const LevelHost::Place place = GetLevelHost().GetPlace();
    EXPECT_FALSE(place.hasProfile);
    EXPECT_FALSE(place.hasEpisodes);
    EXPECT_EQ(place.room, -1);
    EXPECT_EQ(GetLevelHost().GetUpgradeSelection(KX::utf8string("sofa")), "");
    EXPECT_EQ(GetLevelHost().GetUpgradeStatus(KX::utf8string("sofa")), 0);

    Level* level = world.MakeLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(world.Run("return hints == nil").ToBoolean());
    auto* desk = dynamic_cast<Object*>(
        level->GetGameLayer()->AddChildFromDescription(world.Run("return { class = 'Object', name = 'desk' }")));
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(desk->CreateOrder(KX::LuaVar()), nullptr);
    desk->UpdateOrderOverhead(false);
    EXPECT_EQ(desk->GetOverhead(), nullptr);
}

}  // namespace
