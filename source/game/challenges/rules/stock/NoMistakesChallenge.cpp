/*
 * Tightens the category restriction: a product that leaves the tray undelivered fails at once, and
 * the final check wants the hero's tray to be found and empty.
 */
#include "source/game/challenges/rules/stock/NoMistakesChallenge.h"

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/level/Level.h"
#include "source/game/products/Tray.h"
#include "source/game/shift/level/MazLevel.h"

NoMistakesChallenge::NoMistakesChallenge() { BindLuaClass("NoMistakesChallenge"); }

void NoMistakesChallenge::OnProductRemovedFromTray(KX::Sprite*, bool delivered) {
    if (!delivered) FailNow();
}

bool NoMistakesChallenge::IsCompleted() {
    MazLevel* level = MazLevel::GetCurrent();
    // Without a level or a tray this is null, and the answer below is then false rather than a
    // pass by default.
    Tray* tray = level ? level->FindTrayOfCharacter(GetLevelHero(), true) : nullptr;
    return tray && tray->GetProducts().IsEmpty();
}

void NoMistakesChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<NoMistakesChallenge> binder(
        state, KX::DefineLuaClass<OrderOnlyProductCategoriesChallenge>(state, "NoMistakesChallenge",
                                                                       "OrderOnlyProductCategoriesChallenge"));
    (void)binder;
}
