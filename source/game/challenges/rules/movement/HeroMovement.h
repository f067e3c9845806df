#pragma once
// What the movement rules read of the level: the hero's walking, and the
// walked pixels in metres by the script's "pixelsPerMeter".

class Character;

namespace HeroMovement {

// A walk task in the character's list: it walks or is about to.
bool HasWalkTask(const Character& character);
// The same while its walking is not paused.
bool IsWalking(const Character& character);

// The Lua global "pixelsPerMeter" as a positive scale. Without one the
// distance cannot become metres: false, with one log entry per rule (the
// rule keeps the flag), so a broken level does not flood the log.
bool PixelsPerMeter(float& scale, bool& warned);

}  // namespace HeroMovement
