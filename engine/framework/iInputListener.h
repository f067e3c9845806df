#pragma once

#include "engine/core/BaseObject.h"

namespace KX {

class GameNode;
class KeyboardMessageData;
class LuaVar;
class MouseMessageData;
class ScaleMessageData;
class ScrollMessageData;
class TouchMessageData;

// The part of a node that takes input. The input handler offers each input
// message to the listeners of the tree, topmost first, until one answers
// true. A listener can switch off its own input, its children's input, or
// hide every listener drawn below it (modal).
//
// A node class that mixes this in answers true to GameNode::IsInputListener;
// its Reset, Setup, Describe and ResetInputState override both bases at once
// (the signatures are the node's).
class iInputListener : public Interface {
public:
    iInputListener() = default;
    ~iInputListener() override;

    // Flags back to on, on, off.
    virtual void Reset();
    // Reads "inputActive", "selfInputActive", "childrenInputActive" and
    // "modal", each only when it is a boolean.
    virtual void Setup(const LuaVar& description);
    // Writes the flags that differ from a fresh listener.
    virtual void Describe(LuaVar& description);

    // One handler per kind of input; true takes the message. The base takes
    // nothing.
    virtual bool OnKeyDown(const KeyboardMessageData& key);
    virtual bool OnKeyUp(const KeyboardMessageData& key);
    virtual bool OnChar(const KeyboardMessageData& key);
    virtual bool OnMouseMove(const MouseMessageData& mouse);
    virtual bool OnMouseLeftDown(const MouseMessageData& mouse);
    virtual bool OnMouseLeftUp(const MouseMessageData& mouse);
    virtual bool OnMouseMiddleDown(const MouseMessageData& mouse);
    virtual bool OnMouseMiddleUp(const MouseMessageData& mouse);
    virtual bool OnMouseRightDown(const MouseMessageData& mouse);
    virtual bool OnMouseRightUp(const MouseMessageData& mouse);
    virtual bool OnScroll(const ScrollMessageData& scroll);
    virtual bool OnCancel();
    virtual bool OnTouchBegin(const TouchMessageData& touch);
    virtual bool OnTouchMove(const TouchMessageData& touch);
    virtual bool OnTouchEnd(const TouchMessageData& touch);
    virtual bool OnScale(const ScaleMessageData& scale);

    // True keeps the children's hover and pressed states while the children's
    // input is off (the handler then leaves them alone).
    virtual bool KeepsChildrenInputState() const;
    // Drops hover and pressed states; nodes forward it to their own.
    virtual void ResetInputState();

    // Stores the flag; turning it off resets the input state once.
    void SetSelfInputActive(bool active);
    // Own and children's input together.
    void SetInputActive(bool active);
    void SetChildrenInputActive(bool active) { m_childrenInputActive = active; }
    void SetModal(bool modal) { m_modal = modal; }
    bool IsSelfInputActive() const { return m_selfInputActive; }
    bool IsChildrenInputActive() const { return m_childrenInputActive; }
    bool IsModal() const { return m_modal; }

    // Resets every node below the node (not the node itself), depth first in
    // child order.
    static void ResetInputStateOfChildren(GameNode* node);

    // Binds the listener's Lua properties and methods into the class table of
    // a class that mixes it in.
    static void RegisterLuaMethods(LuaVar& classTable);

private:
    bool m_selfInputActive = true;
    bool m_childrenInputActive = true;
    bool m_modal = false;
};

}  // namespace KX
