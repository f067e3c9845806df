// Where patients pay and where they leave: the name of the level's counter
// and a random exit of its first area.

#include "engine/core/NumberFormat.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "source/cm/level/Area.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

const KX::utf8string kCounter{"counter"};
// Exits are drawn over this many slots each, so that the draw stays even.
constexpr int kSlotsPerExit = 10000;

}  // namespace

KX::utf8string MazLevel::GetCounterName() {
    if (GetObject(kCounter)) return kCounter;
    for (int digit = 0; digit <= 9; ++digit) {
        const KX::utf8string name = kCounter + KX::IntToString(digit);
        if (GetObject(name)) return name;
    }
    return KX::utf8string();
}

int MazLevel::GetRandomExitIndex() {
    // A level without an area has nowhere else to send patients than exit 0.
    if (GetAreas().IsEmpty()) return 0;
    const int exits = GetAreas()[0]->GetExitList().Count();
    if (exits == 0) return 0;
    const int bits = static_cast<int>(KX::Random::Get().NextBits(32));
    return KX::IntModulo(bits, exits * kSlotsPerExit) / kSlotsPerExit;
}
