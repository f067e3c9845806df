/*
 * Checks a run only when the product changes: the run just ended must be at least as long as the
 * goal. The last name and the length are kept in ProductRunChallenge and reset by its Setup.
 */
#include "source/game/challenges/rules/products/MakeXSameProductsInARowChallenge.h"

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Sprite.h"

MakeXSameProductsInARowChallenge::MakeXSameProductsInARowChallenge() {
    BindLuaClass("MakeXSameProductsInARowChallenge");
}

void MakeXSameProductsInARowChallenge::OnProductAddedToTray(KX::Sprite* product) {
    if (!product) return;
    const KX::utf8string name = product->GetName();
    // With a goal of 3, A, A, A, A, B is accepted and B starts at 1, while A, A, B fails.
    if (name == m_LastProduct) {
        ++m_RunLength;
    } else if (m_RunLength < m_Goal) {
        // The shift's first product starts the first run: nothing was cut short.
        if (m_LastProduct.IsEmpty())
            m_RunLength = 1;
        else
            FailNow();
    } else {
        m_RunLength = 1;
    }
    m_LastProduct = name;
}

void MakeXSameProductsInARowChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<MakeXSameProductsInARowChallenge> binder(
        state, KX::DefineLuaClass<Challenge>(state, "MakeXSameProductsInARowChallenge", "Challenge"));
    (void)binder;
}
