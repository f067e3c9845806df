#pragma once
// ObjectButton: a button laid exactly over a level object, so the engine's
// button machinery (input states, frames, sounds, click handler) serves it.
// The shop and room menus make them over the objects they offer; the object
// keeps its button in its Lua field "objectButton" so the button follows the
// object's look. The button does not keep the object alive.

#include "engine/core/RefCount.h"
#include "engine/widgets/Button.h"

class Object;

class ObjectButton : public KX::Button {
public:
    explicit ObjectButton(Object* object);
    ~ObjectButton() override;

    // A script's "isInsideOverride" answers when it is set (an error answers
    // false); otherwise the button's own test.
    bool IsInside(float x, float y) override;
    // The object, while it lives, shows the button's hover and press.
    void UpdateFrameToInputState() override;
    void ResetInputState() override;

    // The object's size, location and anchor; nothing for null.
    void FitToObject(Object* object);
    Object* GetObject() const { return m_Object.Lock().Get(); }

private:
    KX::WeakPtr<Object> m_Object;
};
