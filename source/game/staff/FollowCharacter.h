#pragma once
// FollowCharacter: a staff helper without a fixed spot. It keeps to the
// object it follows: each time it is sent back it picks, among the wait
// positions of its script table, the one nearest to that object, and it is
// sent back again every time its return timer runs out while it has no work.

#include "engine/core/utf8string.h"
#include "source/game/staff/StationaryCharacter.h"

class Object;

class FollowCharacter : public StationaryCharacter {
public:
    FollowCharacter();
    FollowCharacter(const FollowCharacter& other);

    // --- overrides ---
    KX::SmartPtr<MazCharacter> Clone() override;
    // The entry of waitPositions nearest to the followed object, closer than
    // 10000 units; otherwise where the helper stands.
    KX::Pointf GetWaitPosition() override;
    // Sent back, then the return timer runs again from 0.
    void BackToWaitPosition() override;
    // A walk given to an active helper cancels all its running tasks first.
    bool AcceptTask(Task* task) override;

    // The object the level script's resolveActor names by the follow name;
    // null when it answers nothing that is an object.
    Object* ResolveFollowObject();

    const KX::utf8string& GetFollowObject() const { return m_FollowObject; }
    void SetFollowObject(const KX::utf8string& name) { m_FollowObject = name; }

    class FollowCharacterFactory;
    // "FollowCharacter" with base "StationaryCharacter", registering that first when missing.
    static void RegisterLuaClass(KX::LuaState* state);

private:
    KX::utf8string m_FollowObject;
};

// Registered under "FollowCharacter": a helper set up from the description, then laid out.
class FollowCharacter::FollowCharacterFactory : public KX::FactoryFor<FollowCharacter> {};
