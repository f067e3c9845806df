#pragma once
// KX::ScrollNode: turns a scroll panel into a touch-style scroller along one
// axis. The player presses on the content and drags it; after a quick
// release the content glides on and slows down; movement beyond the
// content's ends is damped and springs back; the wheel moves the content by
// fixed ticks. An invisible input node that the panel creates on request and
// keeps as its last child, so it sees the mouse before the content does.

#include <cstdint>

#include "engine/framework/GameNode.h"
#include "engine/framework/iInputListener.h"
#include "engine/math/Point_t.h"

namespace KX {

class ScrollPanel;

class ScrollNode : public GameNode, public iInputListener {
public:
    // A drag starts once the pointer is this far from the press along the axis.
    static constexpr float kDragThreshold = 25.0f;

    ScrollNode(ScrollPanel* panel, bool horizontal);
    ~ScrollNode() override;

    // Moves the content along the axis, damped beyond its ends.
    void Scroll(float dx, float dy);

    // --- GameNode (also the listener's slots) ---
    bool IsInputListener() const override { return true; }
    void ResetInputState() override;
    void Tick(int elapsedMs) override;

    // --- iInputListener ---
    bool OnMouseMove(const MouseMessageData& mouse) override;
    bool OnMouseLeftDown(const MouseMessageData& mouse) override;
    bool OnMouseLeftUp(const MouseMessageData& mouse) override;
    bool OnScroll(const ScrollMessageData& scroll) override;

    bool IsHorizontal() const { return m_Horizontal; }
    bool IsDragging() const { return m_Dragging; }
    bool IsPressed() const { return m_Pressed; }
    float GetGlideSpeed() const { return m_Horizontal ? m_GlideSpeed.x : m_GlideSpeed.y; }
    // The panel that owns the node; cleared when the panel goes.
    void DetachPanel() { m_Panel = nullptr; }

private:
    float Position() const;
    float Overflow() const;

    bool m_Dragging = false;
    bool m_Horizontal;
    ScrollPanel* m_Panel;
    bool m_Pressed = false;
    Pointf m_LastPosition;
    Pointf m_PressPosition;
    Pointf m_GlideSpeed;
    uint32_t m_PressTime = 0;
};

}  // namespace KX
