/*
 * Checks two on/off switches, which default to on and follow script globals, and a device id that
 * is empty until a source is installed.
 */
#include <gtest/gtest.h>

#include "engine/core/AppSwitches.h"
#include "tests/support/ScriptTestState.h"

namespace {

TEST(AppSwitches, BooleanGlobalsWithDefaults) {
    EXPECT_TRUE(KX::IsFacebookEnabled());
    EXPECT_TRUE(KX::IsMoreGamesEnabled());
    EXPECT_EQ(KX::GetUniqueDeviceId(), "");
    KX::Test::ScriptTestState lua(false);
    EXPECT_TRUE(KX::IsFacebookEnabled());
    // A quoted 'false' is a string, not a boolean, so it leaves the switch on.
    lua.Run("doFacebook = 'false' doMoreGames = false");
    EXPECT_TRUE(KX::IsFacebookEnabled());
    EXPECT_FALSE(KX::IsMoreGamesEnabled());
    lua.Run("doFacebook = false");
    EXPECT_FALSE(KX::IsFacebookEnabled());
    KX::SetDeviceIdSource([]() { return KX::utf8string("ABC123"); });
    EXPECT_EQ(KX::GetUniqueDeviceId(), "ABC123");
    KX::SetDeviceIdSource(nullptr);
}

}  // namespace
