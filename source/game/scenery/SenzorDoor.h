#pragma once
// SenzorDoor: an automatic door. While the shift runs it opens whenever any
// character of the level stands within its sensor radius and closes in the
// first tick nobody does; at any time scripts may also report objects that
// enter or leave its zone through the object triggers "senzorDoor_onEnter"
// and "senzorDoor_onLeave" (argument "characterName"), and the door opens for
// the first one inside and closes after the last. Each movement plays its
// animation, held on its last frame, and its sound.

#include <cstdint>

#include "engine/core/Factory.h"
#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "source/cm/objects/Object.h"

class SenzorDoor : public Object {
public:
    static constexpr const char* kEnterTrigger = "senzorDoor_onEnter";
    static constexpr const char* kLeaveTrigger = "senzorDoor_onLeave";
    static constexpr const char* kOpenSound = "lab_door_open";
    static constexpr const char* kCloseSound = "lab_door_close";
    // Milliseconds per frame of both movements unless set.
    static constexpr int32_t kDefaultAnimationSpeed = 60;

    enum class Movement { Open, Close };

    SenzorDoor();
    ~SenzorDoor() override;

    // Does nothing at all (not even the object's own tick) while the current
    // level's shift is not running.
    void Tick(int elapsedMs) override;
    void HandleTrigger(const KX::utf8string& name, const KX::LuaVar& params) override;

    // Adds (or, leaving, removes) the level's object of that name; an empty
    // or unknown name changes nothing. The number of live objects inside.
    int UpdateObjectsInside(const KX::utf8string& name, bool leaving);
    void PlayDoorAnimation(Movement movement);

    bool IsClosed() const { return m_Closed; }
    float GetSenzorRadius() const { return m_SenzorRadius; }
    int32_t GetAnimationSpeed() const { return m_AnimationSpeed; }

    class SenzorDoorFactory;
    // "SenzorDoor" with base "Object", then its four settings as properties.
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // Objects destroyed meanwhile drop out; none is ever reached through the list.
    void PruneObjectsInside();

    KX::utf8string m_OpenDoorAnimation;
    KX::utf8string m_CloseDoorAnimation;
    int32_t m_AnimationSpeed = kDefaultAnimationSpeed;
    float m_SenzorRadius = 0.0f;
    bool m_Closed = true;
    // What the tick last played; the triggers leave it alone.
    bool m_ShownClosed = true;
    // Compared by identity only; weak, so that an object made later at a
    // freed address never counts as one inside.
    KX::KXVector<KX::WeakPtr<Object>> m_ObjectsInside;
};

// Registered under "SenzorDoor": a door set up from the description, then laid out.
class SenzorDoor::SenzorDoorFactory : public KX::FactoryFor<SenzorDoor> {};
