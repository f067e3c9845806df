#pragma once
// KX::ScrollPanel: a window onto a larger content node, the scroll area, with
// up to two sliders as horizontal and vertical scroll bars. Moving a bar
// moves the content; the panel keeps the bars at its right and bottom edges,
// keeps the area at least as large as the visible window and clips the
// content to that window. On request a scroll node (KX::ScrollNode) adds
// drag, glide and wheel scrolling along one axis. Scripts create it as the
// class "ScrollPanel" and fill it through "components".

#include "engine/core/Factory.h"
#include "engine/core/RefCount.h"
#include "engine/framework/iInputListener.h"
#include "engine/widgets/Sprite.h"

namespace KX {

class ScrollNode;
class Slider;

class ScrollPanel : public Sprite, public iInputListener {
public:
    static constexpr float kDefaultScrollTickDistance = 64.0f;
    static constexpr float kDefaultOutOfBoundsMultiplier = 0.5f;

    ScrollPanel();
    ~ScrollPanel() override;

    // Adds the node to the scroll area, which grows to hold a sprite.
    virtual void AddContent(const SmartPtr<GameNode>& node);

    // --- GameNode and Sprite (also the listener's slots) ---
    void Setup(const LuaVar& description) override;
    bool IsInputListener() const override { return true; }
    void ResetInputState() override;
    void SetWidth(float width) override;
    void SetHeight(float height) override;

    // --- iInputListener ---
    bool OnScroll(const ScrollMessageData& scroll) override;

    void SetScrollAreaWidth(float width);
    void SetScrollAreaHeight(float height);
    void SetVisibleWidth(float width);
    float GetVisibleWidth() const;
    float GetVisibleHeight() const;
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_Enabled; }
    // The vertical scroll position as a fraction: 0 the start, 1 the end.
    float GetScrollFractionY() const;
    void SetScrollFractionY(float fraction);
    // Attach a bar (none removes the bar of that axis).
    void SetHorizontalScroll(const SmartPtr<Slider>& bar);
    void SetVerticalScroll(const SmartPtr<Slider>& bar);
    // A bar's value moves the content.
    void OnScrollX(Slider* bar);
    void OnScrollY(Slider* bar);
    void SetContentClippingLeftRight(bool on);
    void SetContentClippingTopBottom(bool on);
    void SetContentClipping(bool on);
    // The drag scroller along one axis; the axis is fixed by the first call.
    void CreateScrollNode(bool horizontal);

    Sprite* GetScrollArea() const { return m_ScrollArea.Get(); }
    Slider* GetHorizontalScroll() const { return m_HorizontalScroll.Get(); }
    Slider* GetVerticalScroll() const { return m_VerticalScroll.Get(); }
    ScrollNode* GetScrollNode() const { return m_ScrollNode.Get(); }
    bool GetScrollLockX() const { return m_ScrollLockX; }
    bool GetScrollLockY() const { return m_ScrollLockY; }
    void SetScrollLockX(bool on) { m_ScrollLockX = on; }
    void SetScrollLockY(bool on) { m_ScrollLockY = on; }
    float GetScrollTickDistance() const { return m_ScrollTickDistance; }
    void SetScrollTickDistance(float distance) { m_ScrollTickDistance = distance; }
    float GetOutOfBoundsMultiplier() const { return m_OutOfBoundsMultiplier; }
    void SetOutOfBoundsMultiplier(float multiplier) { m_OutOfBoundsMultiplier = multiplier; }

    // --- Lua ---
    class ScrollPanelFactory;
    static void RegisterLuaClass(LuaState* state);
    static void RegisterLuaMethods(LuaVar& classTable);

private:
    void SetScrollBar(SmartPtr<Slider>& slot, const SmartPtr<Slider>& bar, bool horizontal);
    // The area's position on one axis for a bar fraction.
    void ScrollToFraction(float fraction, bool horizontal);
    void UpdateContentClipping();

    SmartPtr<Sprite> m_ScrollArea;
    SmartPtr<Slider> m_HorizontalScroll;
    SmartPtr<Slider> m_VerticalScroll;
    SmartPtr<ScrollNode> m_ScrollNode;
    bool m_ClipLeftRight = true;
    bool m_ClipTopBottom = true;
    bool m_ScrollLockX = false;
    bool m_ScrollLockY = false;
    bool m_Enabled = true;
    float m_ScrollTickDistance = kDefaultScrollTickDistance;
    float m_OutOfBoundsMultiplier = kDefaultOutOfBoundsMultiplier;
};

// Registered under "ScrollPanel".
class ScrollPanel::ScrollPanelFactory : public FactoryFor<ScrollPanel> {};

}  // namespace KX
