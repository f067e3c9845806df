#include <gtest/gtest.h>

#include "engine/script/LuaState.h"

TEST(LuaState, Opens) {
    KX::LuaState state;
    EXPECT_NE(state.GetL(), nullptr);
}
