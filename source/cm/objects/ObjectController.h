#pragma once
// ObjectController: objects that act as one for clicks, selection and mouse
// state (a counter drawn from several sprites, a bed and its headboard). The
// members hold the controller; it holds them back by plain pointers, and each
// member leaves it when it dies. The first member's script hooks answer for
// the group.

#include <cstdint>

#include "engine/core/BaseObject.h"
#include "engine/core/KXVector.h"

class Object;

class ObjectController : public KX::Interface {
public:
    ObjectController() = default;
    ~ObjectController() override = default;

    // Appends, duplicates included.
    void AddObject(Object* object);
    // The first equal entry leaves; nothing when it is absent.
    void RemoveObject(Object* object);
    Object* GetFirstObject() const { return m_Objects.IsEmpty() ? nullptr : m_Objects[0]; }
    const KX::KXVector<Object*>& GetObjects() const { return m_Objects; }

    void SetClickable(bool clickable);
    void SetSelected(bool selected);
    void SetMouseState(int32_t state);
    // The first member's script hook of the same name, true when it answers
    // true in Lua terms.
    bool OnClick();
    bool OnMouseDown();
    bool OnMouseUp();
    void OnMouseOver();
    void OnMouseOut();

private:
    bool CallFirst(const char* hook);

    KX::KXVector<Object*> m_Objects;
};
