#pragma once
// The game's icon, drawn from MazIcon.svg at the sizes the build makes and
// built into the program as PNG pictures, smallest first.

#include <vector>

#include "engine/framework/ProgramIcon.h"

std::vector<KX::ProgramIconFile> MazIconFiles();
