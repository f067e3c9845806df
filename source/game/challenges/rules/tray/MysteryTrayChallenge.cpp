/*
 * Replaces the image on the first child of a product shown on the tray; the product sprite itself
 * keeps its name, and one whose first child is no sprite stays unchanged.
 */
#include "source/game/challenges/rules/tray/MysteryTrayChallenge.h"

#include "engine/script/LuaObject.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/WidgetServices.h"

MysteryTrayChallenge::MysteryTrayChallenge() { BindLuaClass("MysteryTrayChallenge"); }

void MysteryTrayChallenge::OnTrayProductShown(KX::Sprite* product) {
    auto* icon = product ? dynamic_cast<KX::Sprite*>(product->GetFirstChild()) : nullptr;
    if (icon) icon->SetImage(KX::GetImageResource(KX::utf8string("mystery_product")));
}

void MysteryTrayChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "MysteryTrayChallenge", "Challenge");
}
