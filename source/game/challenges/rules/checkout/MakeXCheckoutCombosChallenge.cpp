/*
 * Reads the smallest checkout that counts from the description, apart from the goal, which says
 * how many are needed.
 */
#include "source/game/challenges/rules/checkout/MakeXCheckoutCombosChallenge.h"

#include "engine/core/NumberFormat.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaVar.h"

MakeXCheckoutCombosChallenge::MakeXCheckoutCombosChallenge() { BindLuaClass("MakeXCheckoutCombosChallenge"); }

void MakeXCheckoutCombosChallenge::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    const KX::LuaVar least = description.IsTable() ? description.Get("minCustomers") : KX::LuaVar();
    // A fraction is cut off, so 3.7 becomes 3; without a number the threshold goes back to 2.
    m_MinCustomers = least.IsNumber() ? KX::TruncateToInt(least.ToNumber()) : 2;
}

void MakeXCheckoutCombosChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "MakeXCheckoutCombosChallenge", "Challenge");
}
