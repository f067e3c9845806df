/*
 * Adds one to the progress for a delivered order when the reported mood is exactly 8 and the order
 * was not served at a counter.
 */
#include "source/game/challenges/rules/serving/ServeEcstaticTablesChallenge.h"

#include "engine/script/LuaObject.h"

namespace {

constexpr int kEcstaticMood = 8;

}  // namespace

ServeEcstaticTablesChallenge::ServeEcstaticTablesChallenge() { BindLuaClass("ServeEcstaticTablesChallenge"); }

void ServeEcstaticTablesChallenge::OnOrderDelivered(CustomerGroup*, int mood, const KX::utf8string& placeType) {
    // The mood is compared for equality, so 7 or 9 leaves the count alone.
    if (mood == kEcstaticMood && placeType != "counter") SetProgress(m_Progress + 1);
}

void ServeEcstaticTablesChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "ServeEcstaticTablesChallenge", "Challenge");
}
