/*
 * Turns presses, drags, releases and wheel input into movement of a panel's content along one
 * axis. Drag steps, wheel ticks, glide and spring back all end in Scroll, which damps the step,
 * moves the area, calls the script hook and sets the scroll bar. A press records place and time,
 * and the release of a drag leaves a glide speed that Tick uses up. Tick does nothing while the
 * press lasts.
 */
#include "engine/widgets/ScrollNode.h"

#include <cmath>

#include "engine/framework/MouseMessageData.h"
#include "engine/framework/ScrollMessageData.h"
#include "engine/math/MathUtil.h"
#include "engine/platform/Time.h"
#include "engine/widgets/ScrollPanel.h"
#include "engine/widgets/Slider.h"

namespace KX {

namespace {

// Glide: a release speed of |d|^0.7 * 8000 / t units per second, ignored
// below 3000, slowed by 10000 units per second squared.
constexpr float kGlideExponent = 0.7f;
constexpr float kGlideScale = 8000.0f;
constexpr float kMinGlideSpeed = 3000.0f;
constexpr float kGlideDeceleration = 10000.0f;
// Spring back from beyond an end.
constexpr float kSpringMaxSpeed = 3000000.0f;
constexpr float kSpringAcceleration = 35000.0f;

// Cut to 32 bits; the unsigned difference of two readings survives a wrap.
uint32_t NowMs() { return static_cast<uint32_t>(GetTimeMs()); }

// Averages over the whole press: 100 units in 50 ms give about 4019, in 100 ms about 2009, which
// yields 0. The caller must rule out 0 ms.
float ReleaseSpeed(float distance, uint32_t ms) {
    const float speed = std::pow(std::fabs(distance), kGlideExponent) * kGlideScale / static_cast<float>(ms);
    if (speed < kMinGlideSpeed) return 0.0f;
    return distance < 0.0f ? -speed : speed;
}

}  // namespace

ScrollNode::ScrollNode(ScrollPanel* panel, bool horizontal) : m_Horizontal(horizontal), m_Panel(panel) {}

ScrollNode::~ScrollNode() = default;

// Runs from 0 at the content's start to minus Overflow() at its end; callers check m_Panel first.
float ScrollNode::Position() const {
    Sprite* area = m_Panel->GetScrollArea();
    return m_Horizontal ? area->GetX() : area->GetY();
}

float ScrollNode::Overflow() const {
    Sprite* area = m_Panel->GetScrollArea();
    return m_Horizontal ? area->GetWidth() - m_Panel->GetVisibleWidth()
                        : area->GetHeight() - m_Panel->GetVisibleHeight();
}

void ScrollNode::Scroll(float dx, float dy) {
    if (!m_Panel || !m_Panel->IsEnabled()) return;
    // Holds the panel while the script hook runs, since later lines still use it.
    SmartPtr<ScrollPanel> panel(m_Panel);
    const float d = m_Horizontal ? dx : dy;
    const float p = Position();
    const float overflow = Overflow();
    const float mult = panel->GetOutOfBoundsMultiplier();
    float q = p + d;
    if ((d < 0.0f && p < -overflow) || (d > 0.0f && p > 0.0f)) {
        q = p + mult * d;
    } else if (d < 0.0f && q < -overflow) {
        // Only the part past the end is damped: with overflow 100, multiplier 0.5 and p -90, a
        // step of -30 gives -120, then -110.
        q = (q + overflow) * mult - overflow;
    } else if (d > 0.0f && q > 0.0f) {
        q = q * mult;
    }
    if (std::isnan(q)) q = 0.0f;
    if (q != p) {
        Sprite* area = panel->GetScrollArea();
        m_Horizontal ? area->SetX(q) : area->SetY(q);
        const LuaVar& table = panel->GetTable();
        if (table.IsTable()) {
            const LuaVar hook = table.Get("valueChanged");
            if (hook.ToBoolean()) hook.Call(table, LuaVar::FromBool(table.GetState(), m_Horizontal));
        }
    }
    // Done even for a step of 0, so Tick keeps the bar in line with content moved elsewhere.
    SmartPtr<Slider> bar(m_Horizontal ? panel->GetHorizontalScroll() : panel->GetVerticalScroll());
    if (bar) {
        float f = 0.0f;
        if (overflow > 0.0f) {
            f = -q / overflow;
            f = f <= 0.0f ? 0.0f : std::min(f, 1.0f);
        }
        bar->SetValue(f);
    }
}

bool ScrollNode::OnMouseLeftDown(const MouseMessageData& mouse) {
    if (!m_Panel || !m_Panel->IsEnabled() || !m_Panel->GetScrollArea()->IsInside(mouse.x, mouse.y)) return false;
    m_Pressed = true;
    m_LastPosition = m_PressPosition = Pointf(mouse.x, mouse.y);
    m_Dragging = false;
    m_PressTime = NowMs();
    return false;
}

bool ScrollNode::OnMouseMove(const MouseMessageData& mouse) {
    if (!m_Pressed || !m_Panel) {
        m_Dragging = false;
        return false;
    }
    const float diff = m_Horizontal ? mouse.x - m_LastPosition.x : mouse.y - m_LastPosition.y;
    if (!m_Dragging) {
        // m_LastPosition is still the press point here, so small moves add up and the first step
        // covers the whole distance.
        if (std::fabs(diff) <= kDragThreshold) return false;
        m_Dragging = true;
        // A drag is no click: the content's pressed buttons let go.
        ResetInputStateOfChildren(m_Panel->GetScrollArea());
        // Asked again because a reset that comes back to this node clears the flag.
        if (!m_Dragging) return false;
    }
    m_Horizontal ? Scroll(diff, 0.0f) : Scroll(0.0f, diff);
    m_LastPosition = Pointf(mouse.x, mouse.y);
    return false;
}

bool ScrollNode::OnMouseLeftUp(const MouseMessageData& mouse) {
    if (m_Dragging) {
        const uint32_t elapsed = NowMs() - m_PressTime;
        // A release in the press's own millisecond has no speed: no glide.
        if (elapsed == 0) {
            m_GlideSpeed = Pointf();
        } else {
            m_GlideSpeed.x = ReleaseSpeed(mouse.x - m_PressPosition.x, elapsed);
            m_GlideSpeed.y = ReleaseSpeed(mouse.y - m_PressPosition.y, elapsed);
        }
    }
    const bool wasPressed = m_Pressed;
    m_Pressed = false;
    if (!wasPressed) {
        m_Dragging = false;
        return false;
    }
    // True only after a drag; the flag outlives the release until a later press, move or reset.
    return m_Dragging;
}

bool ScrollNode::OnScroll(const ScrollMessageData& scroll) {
    if (!m_Panel) return true;
    const float factor = scroll.fromWheel ? m_Panel->GetScrollTickDistance() : 1.0f;
    const float dy = scroll.y * factor;
    // A horizontal node takes the wheel's y as its own movement.
    const float dx = m_Horizontal && scroll.fromWheel ? dy : scroll.x;
    Scroll(dx, dy);
    return true;
}

void ScrollNode::Tick(int elapsedMs) {
    if (!m_Panel || !m_Panel->IsEnabled() || m_Pressed) return;
    const float ms = static_cast<float>(elapsedMs);
    float& v = m_Horizontal ? m_GlideSpeed.x : m_GlideSpeed.y;
    const float slow = ms * kGlideDeceleration / 1000.0f;
    // v refers to the stored speed, so the loss lasts: 16 ms take off 160, and the clamp stops at
    // 0 instead of reversing.
    v = v > 0.0f ? std::max(0.0f, v - slow) : std::min(0.0f, v + slow);

    const float p = Position();
    const float overflow = Overflow();
    float q = p;
    if (p < -overflow || p > 0.0f) {
        const float target = (p < -overflow || -overflow >= p) ? -overflow : 0.0f;
        MoveTowards(ms, q, target, v, kSpringMaxSpeed, kSpringAcceleration, kSpringAcceleration, true);
    } else {
        q = p + v * ms / 1000.0f;
    }
    m_Horizontal ? Scroll(q - p, 0.0f) : Scroll(0.0f, q - p);
}

// Leaves the glide speed alone, so a glide can go on at the next tick.
void ScrollNode::ResetInputState() {
    if (m_Panel) m_Panel->ResetInputState();
    m_Dragging = false;
    m_Pressed = false;
}

}  // namespace KX
