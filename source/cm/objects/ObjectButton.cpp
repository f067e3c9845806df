/*
 * Passes the input state of a button on to the level object it covers. The base button works out
 * its state first, then the object, reached through a weak pointer, is told to show it. Once the
 * object is gone, the button goes on working alone.
 */
#include "source/cm/objects/ObjectButton.h"

#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/Object.h"

ObjectButton::ObjectButton(Object* object) : KX::Button(0.0f, 0.0f, nullptr), m_Object(object) {
    if (object) FitToObject(object);
}

// Resets the object along with the button, so it does not keep showing a hover or press from a
// button that no longer exists.
ObjectButton::~ObjectButton() { ResetInputState(); }

bool ObjectButton::IsInside(float x, float y) {
    KX::LuaVar table = GetTable();
    if (table.IsTable() && IsTrue(table.Get("isInsideOverride"))) {
        KX::LuaState* state = table.GetState();
        return IsTrue(
            table["isInsideOverride"].CallMethod({KX::LuaVar::FromNumber(state, x), KX::LuaVar::FromNumber(state, y)}));
    }
    return KX::Button::IsInside(x, y);
}

void ObjectButton::UpdateFrameToInputState() {
    KX::Button::UpdateFrameToInputState();
    // The lock keeps the object alive until the calls below return.
    const KX::SmartPtr<Object> object = m_Object.Lock();
    if (!object) return;
    const bool highlight = (GetState() & kHighlight) != 0;
    const bool pressed = (GetState() & kPressed) != 0;
    // Only hover and press together show as down. A press with the pointer moved off shows as
    // highlighted, and neither flag turns the highlight off.
    if (highlight && pressed) {
        object->SetIsDown(true);
    } else {
        object->SetHighlighted(highlight || pressed);
    }
}

void ObjectButton::ResetInputState() {
    KX::Button::ResetInputState();
    if (KX::SmartPtr<Object> object = m_Object.Lock()) object->ResetInputState();
}

void ObjectButton::FitToObject(Object* object) {
    if (!object) return;
    // Values are taken once, so a later move or resize of the object needs another call.
    SetSize(object->GetWidth(), object->GetHeight());
    SetLocation(object->GetX(), object->GetY());
    SetAnchor(object->GetAnchor());
}
