#pragma once
// QueuePosition: one waiting place of a queue: where a character waits (a
// point, or a level object's work place) and the character assigned to it.
// The place holds its character and what its target names weakly; a place
// outliving its queue no longer names one.

#include <cstdint>

#include "engine/core/BaseObject.h"
#include "engine/core/RefCount.h"
#include "engine/core/SharedFactory.h"
#include "engine/script/LuaObject.h"
#include "source/cm/paths/Target.h"

class Character;
class Object;
class Queue;

class QueuePosition : public KX::BaseObject, public KX::LuaObject {
public:
    QueuePosition();
    explicit QueuePosition(const Target& target);
    ~QueuePosition() override;

    // The place's line and its index in it; -1 outside a queue.
    int32_t GetLine() const;
    int32_t GetIndexInLine() const;
    // The object the target names as an actor, else null.
    Object* GetTargetObject() const;

    // Names the character (weakly); null clears it.
    void SetOccupant(Character* character);
    // The character while it lives.
    Character* GetOccupant() const;
    bool IsFree() const { return GetOccupant() == nullptr; }
    // Drops the character, and the character's link back when it points here.
    void ClearOccupant();

    const Target& GetTarget() const { return m_Target; }
    void SetTarget(const Target& target) { m_Target = target; }
    Queue* GetQueue() const { return m_Queue; }
    void SetQueue(Queue* queue) { m_Queue = queue; }

    // "QueuePosition" with base "LuaObject"; no members of its own.
    static void RegisterLuaClass(KX::LuaState* state);
    class QueuePositionFactory;

private:
    Target m_Target;
    KX::WeakPtr<Character> m_Occupant;
    Queue* m_Queue = nullptr;
};

class QueuePosition::QueuePositionFactory : public KX::SharedFactoryFor<QueuePosition> {};
