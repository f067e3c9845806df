/*
 * Tracks runs of one product name on the tray and fails once a run is as long as the goal. The
 * last name and the run length come from ProductRunChallenge, whose Setup resets them.
 */
#include "source/game/challenges/rules/products/DontMakeXSameProductsInARow.h"

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Sprite.h"

DontMakeXSameProductsInARow::DontMakeXSameProductsInARow() { BindLuaClass("DontMakeXSameProductsInARow"); }

void DontMakeXSameProductsInARow::OnProductAddedToTray(KX::Sprite* product) {
    if (!product) return;
    const KX::utf8string name = product->GetName();
    if (name == m_LastProduct) {
        // With a goal of 3, A, A, B, A, A only reaches 2, but one more A fails.
        if (++m_RunLength >= m_Goal) FailNow();
    } else {
        m_RunLength = 1;
    }
    m_LastProduct = name;
}

void DontMakeXSameProductsInARow::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<DontMakeXSameProductsInARow> binder(
        state, KX::DefineLuaClass<Challenge>(state, "DontMakeXSameProductsInARow", "Challenge"));
    (void)binder;
}
