#pragma once
// What the dialog tests that draw for real share: the game started headless
// with a small game window, and the turn on the virtual display taken before
// anything opens a window (a base listed before the test's own).

#include <string>

#include "tests/source/cm/objects/SpriteExtTestSupport.h"
#include "tests/support/DisplayTurn.h"

namespace DialogDrawTest {

inline const std::string kWindowedGame = std::string(GameTest::kHeadlessScript) +
                                         "{ name = 'GameWindow', width = 256, height = 192, unitWidth = 1024, "
                                         "unitHeight = 768 },\n";

struct TurnFirst {
    KX::Test::DisplayTurn turn;
};

}  // namespace DialogDrawTest
