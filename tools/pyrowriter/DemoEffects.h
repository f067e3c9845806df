#pragma once
// Our own particle effects, as effect-file records:
//   "sparkle_burst": a one-shot burst of sparkles and glow (about 0.8 s);
//   "coin_shower":   coins falling and spinning for 1.5 s, each popping a
//                    few glints where it ends;
//   "fairy_dust":    an endless trail of soft dots drifting upwards.
//   "sparkle_table": twinkles over a freshly cleaned table (about 1.5 s).
// And small files for the fuzz target to start from.

#include <string>
#include <utility>
#include <vector>

#include "engine/particles/kit/PyroFileData.h"

namespace PyroTool {

PyroParticles::FileData DemoEffects();

// Named seed files: the smallest file, geometry with a mesh, nested
// sub-emitters, and a few shapes.
std::vector<std::pair<std::string, PyroParticles::FileData>> FuzzSeeds();

}  // namespace PyroTool
