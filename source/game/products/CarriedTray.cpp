/*
 * Shows the tray in a worker's hands: Follow keeps the caller's flag in step with the carried
 * tray, and AppendLayer turns that flag into an animation layer.
 */
#include "source/game/products/CarriedTray.h"

#include "source/cm/actors/Character.h"
#include "source/game/products/Tray.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

const KX::utf8string kTrayLayer("tray");

}  // namespace

void CarriedTray::Follow(Character& character, bool& shown) {
    auto* level = MazLevel::GetCurrent();
    Tray* tray = level ? level->FindTrayOfCharacter(&character, true) : nullptr;
    if (!tray) return;
    const bool holdsProducts = !tray->GetProducts().IsEmpty();
    if (holdsProducts == shown) return;
    // Changed before the animation is played, because AppendLayer needs the new value.
    shown = holdsProducts;
    character.PlayDefaultAnimation();
}

void CarriedTray::AppendLayer(Character& character, bool shown, SpriteExt::AnimationLayerList& layers) {
    if (!shown || character.IsLocked()) return;
    auto* level = MazLevel::GetCurrent();
    if (level && !level->IsShiftFinishing()) layers.layers.PushBack(SpriteExt::AnimationLayer{kTrayLayer, LayerWeight});
}
