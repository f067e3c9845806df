// The Lua class "Character". The state hooks are bound as methods, so a
// script may replace onStateEnter or onStateLeave per character or per class
// and SetState calls whatever the table holds.

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Character.h"
#include "source/cm/objects/Station.h"

namespace {

// A direction from a script: a number truncated, or one of the four names;
// -1 for anything else.
int32_t DirectionFromLua(const KX::LuaVar& value) {
    // A number is cut toward zero rather than rounded, so 2.9 gives 2 (left) and -0.5 gives 0
    // (up).
    if (value.IsNumber()) return static_cast<int32_t>(value.ToNumber());
    if (value.IsString()) return Character::DirectionFromName(value.ToString());
    return -1;
}

// Anything that is not a string, nil included, becomes the empty string, so a script that assigns
// nil to "state" clears it through SetState instead of raising an error.
KX::utf8string StringOrEmpty(const KX::LuaVar& value) { return value.IsString() ? value.ToString() : KX::utf8string(); }

}  // namespace

void Character::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<Object>(state, "Character", "Object");
    RegisterLuaMembers(classTable);
}

void Character::RegisterLuaMembers(KX::LuaVar& classTable) {
    // The state is taken from the table because the direction getter below captures it to build
    // its strings; a table without one gets no members at all.
    KX::LuaState* state = classTable.GetState();
    if (!state) return;
    using C = Character;
    KX::LuaClassBinder<Character> bind(state, classTable);
    bind.Property(
            "emotion", [](C* c) { return c->GetEmotion(); },
            [](C* c, const KX::LuaVar& value) { c->SetEmotion(StringOrEmpty(value)); })
        .Property(
            "direction",
            [state](C* c) {
                // The getter hands scripts a name, never the index. A direction outside the four
                // has no name and reads back as an empty value.
                const char* name = DirectionName(c->m_Direction);
                return name ? KX::LuaVar::FromString(state, KX::utf8string(name)) : KX::LuaVar();
            },
            [](C* c, const KX::LuaVar& value) {
                const int32_t direction = DirectionFromLua(value);
                // An unknown name or a value of another type arrives as -1 and leaves the
                // character facing as it was.
                if (direction >= 0) c->SetDirection(direction);
            })
        .Property(
            "state", [](C* c) { return c->m_State; },
            [](C* c, const KX::LuaVar& value) { c->SetState(StringOrEmpty(value)); })
        .Method("getState", [](C* c) { return c->m_State; })
        .Method("setState", [](C* c, const KX::LuaVar& value) { c->SetState(StringOrEmpty(value)); })
        .Getter("station", [](C* c) { return c->m_Station ? c->m_Station->GetTable() : KX::LuaVar(); })
        .Property("needsToExitForLevelEnd", &C::GetNeedsToExitForLevelEnd, &C::SetNeedsToExitForLevelEnd)
        .Property("doWalkToLock", &C::GetDoWalkToLock, &C::SetDoWalkToLock)
        .Setter("walkFrameDistanceHor", [](C* c, float distance) { c->m_WalkFrameDistanceHor = distance; })
        .Setter("walkFrameDistanceVer", [](C* c, float distance) { c->m_WalkFrameDistanceVer = distance; })
        .Setter("selectSound", [](C* c, const KX::LuaVar& value) { c->m_SelectSound = StringOrEmpty(value); })
        .Method("resetQueueLink", [](C* c, const KX::LuaVar& flag) { c->ResetQueueLink(flag.ToBoolean()); })
        .Method("onStateEnter",
                [](C* c, const KX::LuaVar& entered, const KX::LuaVar& previous) {
                    // This runs the C++ default directly and leaves m_State alone. A script that
                    // replaces the hook can still reach the default through the class, and
                    // non-string arguments arrive as empty text.
                    c->OnStateEnter(StringOrEmpty(entered), StringOrEmpty(previous));
                })
        .Method("onStateLeave", [](C* c, const KX::LuaVar& left, const KX::LuaVar& next) {
            // The state being left comes first and the one that follows second, mirroring
            // onStateEnter, where the new state comes first.
            c->OnStateLeave(StringOrEmpty(left), StringOrEmpty(next));
        });
}
