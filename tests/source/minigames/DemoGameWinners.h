#pragma once
// Players that win the demo's minigames: for each game id, a winner that
// plays the game shown in a frame with the demo's own table, through input
// as the window sends it, the way its tutorial page tells a player to.
// The shift test plays every game a patient can order with them; each
// game's demo test plays its difficulties.

#include <functional>
#include <map>
#include <string>

#include "engine/math/Point_t.h"

class MinigameDialog;

namespace DemoWin {

// Input into the shown frame, in the frame's own coordinates, delivered by
// the application's input handler.
class FrameInput {
public:
    virtual ~FrameInput() = default;
    virtual void Press(KX::Pointf at) = 0;
    virtual void Release(KX::Pointf at) = 0;
    // A move to the point, then one 16 ms frame of play.
    virtual void MoveTo(KX::Pointf at) = 0;
    // Frames of play of 16 ms each, as long as `ms` lasts, without input.
    virtual void Wait(int ms) = 0;
};

// Plays the game in the running frame until it is won; records a test
// failure (EXPECT/ADD_FAILURE) when it cannot.
using Winner = std::function<void(MinigameDialog& frame, FrameInput& input)>;

// Bandaid, germ match, laser, removal, ultrasound, vitamin.
const std::map<std::string, Winner>& FirstWinners();
// Blood pressure, lung, serum match, sore spot, x-ray, yoga.
const std::map<std::string, Winner>& SecondWinners();

}  // namespace DemoWin
