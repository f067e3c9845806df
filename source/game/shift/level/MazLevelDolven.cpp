// What the crime-scene markers ask of the shift: the variant of a minigame's
// next start and the level script's settings of the heroine's products.

#include "engine/script/LuaState.h"
#include "source/game/shift/level/MazLevel.h"

KX::utf8string MazLevel::GetMinigameVariant(int index) const {
    // The same walk through the level description's list as the difficulty.
    return GetMinigameDifficulty(index);
}

KX::LuaVar MazLevel::GetDolvenProductSettings(const KX::utf8string& product) {
    const KX::LuaVar settings = GetTable().Get("productDolvenSettings");
    return settings.IsTable() ? settings.Get(product) : KX::LuaVar(GetTable().GetState());
}
