#pragma once
// SwipeSpriteLight: a sprite that scrolls itself sideways between stops (x
// positions in its own coordinates, such as the middle of a page). The
// player drags it within its limits, throws it (a throw slower than 40 units
// per mouse message coasts on), or its owner sends it to a stop; after a drag
// it glides until a stop lies under the needle, a fixed x of the parent. It
// hands mouse input to its children itself, so that a press that turns into
// a drag never clicks them. Its script's scrollStart and scrollStop (table,
// stop) are called when it starts moving and comes to rest; its owner may
// watch the stop changing through a callback. Created as the class
// "SwipeSpriteLight" (base "Sprite").
//
// A stop index outside the stops is clamped to them (99 keeps the current
// one); without stops nothing moves. Stops given without limits get limits
// that keep every stop reachable under the needle.

#include <functional>
#include <vector>

#include "engine/core/Factory.h"
#include "engine/framework/iInputListener.h"
#include "engine/framework/iMessageListener.h"
#include "engine/widgets/Sprite.h"

class SwipeSpriteLight : public KX::Sprite, public KX::iInputListener, public KX::iMessageListener {
public:
    // The window was restored: the widget is placed on its stop again.
    static constexpr int kWindowRestoredMessage = 519;
    // ScrollToStop's index that keeps the current stop.
    static constexpr int kKeepStop = 99;
    // Throws at least this fast settle at once; slower ones coast first.
    static constexpr float kInertiaBelow = 40.0f;
    static constexpr float kMinGlideSpeed = 70.0f;
    static constexpr float kSlowDownWithin = 1000.0f;

    using StopChangedCallback = std::function<void(int stop, bool started)>;

    SwipeSpriteLight();
    ~SwipeSpriteLight() override;

    // --- GameNode and Sprite (also the listener's slots) ---
    void Reset() override;
    void Describe(KX::LuaVar& description) override;
    void Setup(const KX::LuaVar& description) override;
    void Layout() override;
    void Tick(int elapsedMs) override;
    bool IsInputListener() const override { return true; }
    void ResetInputState() override;

    // --- iInputListener ---
    bool OnMouseMove(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftDown(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftUp(const KX::MouseMessageData& mouse) override;
    // The children's input is off only because the widget forwards it: the
    // handler must leave their hover and pressed states to the widget.
    bool KeepsChildrenInputState() const override { return true; }

    // --- iMessageListener ---
    void OnMessage(const KX::Message& message) override;

    void SetStopChangedCallback(StopChangedCallback callback) { m_StopChangedCallback = std::move(callback); }
    // Derived limits follow the needle.
    void SetNeedlePosition(float x);
    float GetNeedlePosition() const { return m_NeedlePosition; }
    void SetSwipeEnabled(bool enabled) { m_SwipeEnabled = enabled; }
    bool IsSwipeEnabled() const { return m_SwipeEnabled; }
    bool IsAtFirstStop() const;
    bool IsAtLastStop() const;
    void ScrollToStop(int index);
    void GlideToStop(int index, float speed);
    void ScrollToPreviousStop(float speed);
    void ScrollToNextStop(float speed);
    // Input children: each direct child and, after it, its own children, when
    // they are visible, not obsolete, input listeners and sprites; the walk
    // ends at the first visit that answers true.
    bool ForEachInputChild(const std::function<bool(KX::Sprite*, KX::iInputListener*)>& visitor);
    // Stops at the middles of the named sprites among the children, in the
    // order of their x, when there are at least two.
    void GetStopsFromChildren();
    // Where the needle lies between the stops: 1.5 halfway from stop 1 to 2.
    float GetFractionalStop() const;

    const std::vector<float>& GetStops() const { return m_Stops; }
    float GetTargetStop() const { return m_TargetStop; }
    float GetScrollLimitMin() const { return m_ScrollLimitMin; }
    float GetScrollLimitMax() const { return m_ScrollLimitMax; }
    bool IsStopped() const { return m_Stopped; }
    bool IsDragging() const { return m_Dragging; }

    // Shared by every scroller: units the mouse must move before a press
    // becomes a drag (a fifteenth of the window's width after a layout).
    static float GetDragThreshold();
    static void SetDragThreshold(float units);

    class SwipeSpriteLightFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void ScrollStep();
    float Clamped(float x) const;
    // The stop index within the stops (kKeepStop keeps the current one).
    int ClampedStop(int index) const;
    void DeriveLimits();
    void NotifyStopChanged(int stop, bool started);
    void CallScript(const char* name);
    bool InHitArea(const KX::MouseMessageData& mouse);

    std::vector<float> m_Stops;
    float m_TargetStop = 0.0f;
    float m_ScrollLimitMin = -12288.0f;
    float m_ScrollLimitMax = 0.0f;
    float m_NeedlePosition = 1024.0f;
    bool m_MouseDown = false;
    bool m_Dragging = false;
    bool m_Moved = false;
    bool m_Scrolling = false;
    bool m_Slowing = false;
    bool m_Stopped = true;
    bool m_WasStopped = true;
    bool m_SwipeEnabled = true;
    float m_LastMouseX = 0.0f;
    float m_LastMouseY = 0.0f;
    float m_MouseDownX = 0.0f;
    float m_MouseDownY = 0.0f;
    float m_DragStartX = 0.0f;
    float m_DragStartY = 0.0f;
    float m_ThrowSpeed = 0.0f;
    float m_GlideSpeed = 0.0f;
    std::function<float(float)> m_EaseA;
    std::function<float(float)> m_EaseB;
    StopChangedCallback m_StopChangedCallback;
    // The limits come from the stops, so they move with the needle.
    bool m_DerivedLimits = false;
    bool m_WindowRestored = false;
};

// Registered under "SwipeSpriteLight".
class SwipeSpriteLight::SwipeSpriteLightFactory : public KX::FactoryFor<SwipeSpriteLight> {};
