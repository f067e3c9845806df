/*
 * Ties a waiting place to its character and its queue without owning either. Line and index are
 * looked up in the queue on each call, so they follow changes to its lines.
 */
#include "source/cm/objects/QueuePosition.h"

#include "source/cm/actors/Character.h"
#include "source/cm/objects/Queue.h"

QueuePosition::QueuePosition() { BindLuaClass("QueuePosition"); }

QueuePosition::QueuePosition(const Target& target) : m_Target(target) { BindLuaClass("QueuePosition"); }

QueuePosition::~QueuePosition() = default;

int32_t QueuePosition::GetLine() const { return m_Queue ? m_Queue->GetLineOf(this) : -1; }

int32_t QueuePosition::GetIndexInLine() const { return m_Queue ? m_Queue->GetIndexInLineOf(this) : -1; }

Object* QueuePosition::GetTargetObject() const {
    return m_Target.GetKind() == Target::Actor ? m_Target.GetObject() : nullptr;
}

void QueuePosition::SetOccupant(Character* character) { m_Occupant = character; }

Character* QueuePosition::GetOccupant() const { return m_Occupant.Lock().Get(); }

void QueuePosition::ClearOccupant() {
    KX::SmartPtr<Character> character = m_Occupant.Lock();
    if (!character) return;
    // Cleared before the character is told, so a call back into this place finds it free. A
    // character already linked to another place keeps that link.
    m_Occupant.Reset();
    if (character->GetQueuePosition().get() == this) character->ResetQueueLink(false);
}

void QueuePosition::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<KX::LuaObject>(state, "QueuePosition", "LuaObject");
}
