/*
 * Spreads clicks, selection and mouse state over a group of objects. State changes go to every
 * member in the order they joined, while script hooks are asked of the first member alone, so the
 * order of joining decides who answers. The list holds plain pointers, so a member must be removed
 * before it is destroyed.
 */
#include "source/cm/objects/ObjectController.h"

#include "engine/framework/GameNode.h"
#include "engine/script/LuaTableRef.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/Object.h"

void ObjectController::AddObject(Object* object) { m_Objects.PushBack(object); }

void ObjectController::RemoveObject(Object* object) {
    for (Object** entry = m_Objects.begin(); entry != m_Objects.end(); ++entry) {
        if (*entry == object) {
            // Erasing invalidates the loop's pointer, so the search has to end here. A second
            // entry for the same object would stay.
            m_Objects.Erase(entry);
            return;
        }
    }
}

// The members are walked over a copy: a member's hook may leave the group.
void ObjectController::SetClickable(bool clickable) {
    // A member that joins during the walk is not reached by this call.
    const KX::KXVector<Object*> members = m_Objects;
    for (Object* object : members) object->SetClickable(clickable);
}

void ObjectController::SetSelected(bool selected) {
    const KX::KXVector<Object*> members = m_Objects;
    for (Object* object : members) object->SetSelected(selected);
}

void ObjectController::SetMouseState(int32_t state) {
    const KX::KXVector<Object*> members = m_Objects;
    for (Object* object : members) object->SetMouseState(state);
}

bool ObjectController::CallFirst(const char* hook) {
    Object* first = GetFirstObject();
    // An empty group answers false, the same as a hook that declines.
    if (!first) return false;
    // The script may drop the object while its hook runs.
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(first);
    KX::LuaVar table = first->GetTable();
    return IsTrue(table[hook].CallMethod0());
}

bool ObjectController::OnClick() { return CallFirst("onClick"); }
bool ObjectController::OnMouseDown() { return CallFirst("onMouseDown"); }
bool ObjectController::OnMouseUp() { return CallFirst("onMouseUp"); }
// Hover hooks have no say in what follows, so their answer is dropped.
void ObjectController::OnMouseOver() { CallFirst("onMouseOver"); }
void ObjectController::OnMouseOut() { CallFirst("onMouseOut"); }
