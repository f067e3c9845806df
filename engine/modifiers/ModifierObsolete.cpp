#include "engine/modifiers/ModifierObsolete.h"

namespace KX {

int ModifierObsolete::Tick(int ms) {
    Finish();
    return ms;
}

void ModifierObsolete::Finish() {
    SetFinishedBit();
    ObsoleteClient();
}

}  // namespace KX
