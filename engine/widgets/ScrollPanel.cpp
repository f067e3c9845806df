/*
 * Places a content sprite inside a smaller window by one fraction per axis, 0 at the start and 1
 * at the end. A bar's "valueChanged" leads through OnScrollX or OnScrollY to ScrollToFraction,
 * which moves the area and writes the clamped fraction back to the bar. Size changes run through
 * SetWidth and SetHeight, which move the bars, grow the area and renew the clip rectangle.
 * Attaching a bar does not do this by itself, so Setup applies both sizes again once bars and
 * content are in place.
 */
#include "engine/widgets/ScrollPanel.h"

#include <algorithm>

#include "engine/framework/ScrollMessageData.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/LuaNodeValue.h"
#include "engine/widgets/ScrollNode.h"
#include "engine/widgets/Slider.h"

namespace KX {

namespace {

// How far the clip rectangle reaches beyond the window on an unclipped axis.
constexpr float kUnclipped = 99999.0f;

// NaN comes out as 0, because std::max keeps its first argument when the comparison fails.
float Clamp01(float value) { return std::min(1.0f, std::max(0.0f, value)); }

}  // namespace

ScrollPanel::ScrollPanel() : m_ScrollArea(new Sprite(0.0f, 0.0f)) {
    AddChild(m_ScrollArea.Get());
    m_ScrollArea->SetName("Scroll Area");
    BindLuaClass("ScrollPanel");
}

ScrollPanel::~ScrollPanel() {
    // The node was built with a plain pointer to this panel, so it has to let go of it before the
    // panel is gone, even if something else still holds the node.
    if (m_ScrollNode) m_ScrollNode->DetachPanel();
    m_ScrollNode = nullptr;
    m_HorizontalScroll = nullptr;
    m_VerticalScroll = nullptr;
    m_ScrollArea = nullptr;
}

// ---------------------------------------------------------------------------
// Content and size

void ScrollPanel::AddContent(const SmartPtr<GameNode>& node) {
    if (!node) return;
    // Nodes that are not sprites are added too, but have no size to grow the area by.
    m_ScrollArea->AddChildShared(node);
    auto* sprite = dynamic_cast<Sprite*>(node.Get());
    if (!sprite) return;
    // The far edge in the area's coordinates: x 100, anchor 20 and width 50 give 130. The area
    // only grows here, so content added later cannot shrink it.
    const float right = sprite->GetX() - sprite->GetAnchor().x + sprite->GetWidth();
    if (right > m_ScrollArea->GetWidth()) m_ScrollArea->SetWidth(right);
    const float bottom = sprite->GetY() - sprite->GetAnchor().y + sprite->GetHeight();
    if (bottom > m_ScrollArea->GetHeight()) m_ScrollArea->SetHeight(bottom);
}

void ScrollPanel::SetScrollAreaWidth(float width) { m_ScrollArea->SetWidth(width); }

void ScrollPanel::SetScrollAreaHeight(float height) { m_ScrollArea->SetHeight(height); }

float ScrollPanel::GetVisibleWidth() const {
    return GetWidth() - (m_VerticalScroll ? m_VerticalScroll->GetWidth() : 0.0f);
}

float ScrollPanel::GetVisibleHeight() const {
    return GetHeight() - (m_HorizontalScroll ? m_HorizontalScroll->GetHeight() : 0.0f);
}

void ScrollPanel::SetVisibleWidth(float width) {
    // The inverse of GetVisibleWidth. SetWidth may still raise the result to fit a bar, so the
    // visible width can end up larger than asked for.
    SetWidth(width + (m_VerticalScroll ? m_VerticalScroll->GetWidth() : 0.0f));
}

void ScrollPanel::SetWidth(float width) {
    // The horizontal bar counts with its end buttons: a bar of 100 with two buttons of 16 keeps
    // the panel at least 132 wide.
    if (m_HorizontalScroll) width = std::max(width, m_HorizontalScroll->GetTotalWidth());
    if (m_VerticalScroll) {
        width = std::max(width, m_VerticalScroll->GetWidth());
        // Uses the width after both minimums are applied; placed earlier, the bar could miss the
        // right edge.
        m_VerticalScroll->SetX(width - m_VerticalScroll->GetWidth());
    }
    // The size must be stored before the next steps, which read it back through GetVisibleWidth.
    Sprite::SetSize(width, GetHeight());
    if (GetVisibleWidth() > m_ScrollArea->GetWidth()) m_ScrollArea->SetWidth(GetVisibleWidth());
    UpdateContentClipping();
}

void ScrollPanel::SetHeight(float height) {
    if (m_VerticalScroll) height = std::max(height, m_VerticalScroll->GetTotalHeight());
    if (m_HorizontalScroll) {
        height = std::max(height, m_HorizontalScroll->GetHeight());
        m_HorizontalScroll->SetY(height - m_HorizontalScroll->GetHeight());
    }
    Sprite::SetSize(GetWidth(), height);
    if (GetVisibleHeight() > m_ScrollArea->GetHeight()) m_ScrollArea->SetHeight(GetVisibleHeight());
    UpdateContentClipping();
}

void ScrollPanel::UpdateContentClipping() {
    const float w = GetVisibleWidth();
    const float h = GetVisibleHeight();
    // An unclipped axis starts at -99999 and is lengthened by twice that, so with h = 100 it runs
    // from -99999 to 100099. The scroll position does not enter the rectangle; only a change of
    // size or of the flags calls for a new one.
    if (m_ClipLeftRight && m_ClipTopBottom)
        m_ScrollArea->SetClipRect(Rectf(0.0f, 0.0f, w, h));
    else if (m_ClipLeftRight)
        m_ScrollArea->SetClipRect(Rectf(0.0f, -kUnclipped, w, h + 2.0f * kUnclipped));
    else if (m_ClipTopBottom)
        m_ScrollArea->SetClipRect(Rectf(-kUnclipped, 0.0f, w + 2.0f * kUnclipped, h));
    else
        m_ScrollArea->RemoveClipShape();
}

void ScrollPanel::SetContentClippingLeftRight(bool on) {
    if (on == m_ClipLeftRight) return;
    m_ClipLeftRight = on;
    UpdateContentClipping();
}

void ScrollPanel::SetContentClippingTopBottom(bool on) {
    if (on == m_ClipTopBottom) return;
    m_ClipTopBottom = on;
    UpdateContentClipping();
}

void ScrollPanel::SetContentClipping(bool on) {
    SetContentClippingLeftRight(on);
    SetContentClippingTopBottom(on);
}

// ---------------------------------------------------------------------------
// Scrolling

void ScrollPanel::SetEnabled(bool enabled) {
    m_Enabled = enabled;
    if (m_HorizontalScroll) m_HorizontalScroll->SetEnabled(enabled);
    if (m_VerticalScroll) m_VerticalScroll->SetEnabled(enabled);
}

float ScrollPanel::GetScrollFractionY() const {
    // An area of 500 in a window of 300 has an overflow of 200, so y = -50 gives 0.25. The result
    // is not clamped: an area pulled down to y = 20 gives -0.1. Content that fits gives 0, which
    // also avoids dividing by zero.
    const float overflow = m_ScrollArea->GetHeight() - GetVisibleHeight();
    return overflow <= 0.0f ? 0.0f : -(m_ScrollArea->GetY() / overflow);
}

void ScrollPanel::SetScrollFractionY(float fraction) { ScrollToFraction(fraction, false); }

void ScrollPanel::OnScrollX(Slider* bar) {
    // The bar's value is used as the fraction itself, so a bar needs the range 0 to 1. On a range
    // of 0 to 100, a value of 50 would be clamped to 1.
    if (bar) ScrollToFraction(bar->GetValue(), true);
}

void ScrollPanel::OnScrollY(Slider* bar) {
    if (bar) ScrollToFraction(bar->GetValue(), false);
}

void ScrollPanel::ScrollToFraction(float fraction, bool horizontal) {
    const float f = Clamp01(fraction);
    const float overflow =
        horizontal ? m_ScrollArea->GetWidth() - GetVisibleWidth() : m_ScrollArea->GetHeight() - GetVisibleHeight();
    // Scrolling forward moves the area towards negative coordinates: overflow 200 and f = 0.25
    // give -50. Content that fits is put back at 0.
    const float position = overflow > 0.0f ? -(overflow * f) : 0.0f;
    if (horizontal)
        m_ScrollArea->SetX(position);
    else
        m_ScrollArea->SetY(position);
    // Hold the bar: its value event may replace it.
    SmartPtr<Slider> bar = horizontal ? m_HorizontalScroll : m_VerticalScroll;
    // This can call back into ScrollToFraction through "valueChanged". The nested call sets the
    // same value, for which Slider::SetValue fires nothing, so the loop ends there.
    if (bar) bar->SetValue(f);
}

void ScrollPanel::SetHorizontalScroll(const SmartPtr<Slider>& bar) { SetScrollBar(m_HorizontalScroll, bar, true); }

void ScrollPanel::SetVerticalScroll(const SmartPtr<Slider>& bar) { SetScrollBar(m_VerticalScroll, bar, false); }

void ScrollPanel::SetScrollBar(SmartPtr<Slider>& slot, const SmartPtr<Slider>& bar, bool horizontal) {
    // Setting the same bar again must not mark it obsolete, as it stays in use.
    if (slot && slot != bar) slot->SetObsolete(true);
    slot = bar;
    if (!bar) return;
    AddChildShared(bar);
    // The decrease button lies before the bar's own origin, so the bar moves along its axis to
    // make room: with a button 16 wide, x goes from 0 to 16.
    if (Button* decrease = bar->GetDecreaseButton()) {
        if (horizontal)
            bar->SetX(bar->GetX() + decrease->GetWidth());
        else
            bar->SetY(bar->GetY() + decrease->GetHeight());
    }
    LuaVar table = bar->GetTable();
    if (table.IsTable()) {
        // The function is kept in the bar's own table, where strong references could keep the bar
        // and the panel alive. Weak ones turn a late event into a no-op.
        WeakPtr<ScrollPanel> self(this);
        WeakPtr<Slider> weakBar(bar);
        table["valueChanged"].BindFunction([self, weakBar, horizontal]() {
            SmartPtr<ScrollPanel> panel = self.Lock();
            SmartPtr<Slider> scrolled = weakBar.Lock();
            if (!panel || !scrolled) return;
            horizontal ? panel->OnScrollX(scrolled.Get()) : panel->OnScrollY(scrolled.Get());
        });
    }
    // A far end of 0 counts as a track nobody has set. Explicit ends are left alone.
    if ((horizontal ? bar->GetMaxPos().x : bar->GetMaxPos().y) == 0.0f) bar->FitRangeToKnob();
}

void ScrollPanel::CreateScrollNode(bool horizontal) {
    if (!m_ScrollNode) m_ScrollNode = new ScrollNode(this, horizontal);
    AddChildShared(m_ScrollNode);
}

bool ScrollPanel::OnScroll(const ScrollMessageData& scroll) {
    // Only the sign of the amount is used, to choose the button: -3 goes to the decrease button.
    // The content is not moved here; that is left to whoever handles "onScroll" on the button.
    auto fire = [](Slider* bar, float amount) {
        if (!bar) return;
        Button* button = amount < 0.0f ? bar->GetDecreaseButton() : bar->GetIncreaseButton();
        if (button) button->FireEvent("onScroll");
    };
    fire(m_HorizontalScroll.Get(), scroll.x);
    fire(m_VerticalScroll.Get(), scroll.y);
    return false;
}

void ScrollPanel::ResetInputState() {
    if (m_HorizontalScroll) m_HorizontalScroll->ResetInputState();
    if (m_VerticalScroll) m_VerticalScroll->ResetInputState();
}

// ---------------------------------------------------------------------------
// Description

void ScrollPanel::Setup(const LuaVar& description) {
    Sprite::Setup(description);
    iInputListener::Setup(description);
    if (description.IsTable()) {
        float size = 0.0f;
        // Goes through the panel's own setter, so that the bar minimums, the area's growth and the
        // clipping apply as well.
        if (description.TryGetFloat("width", size)) SetWidth(size);
        if (description.TryGetFloat("height", size)) SetHeight(size);
        const LuaVar components = description.Get("components");
        if (components.IsTable()) {
            for (LuaTableIterator it(components); !it.AtEnd(); it.Next()) {
                SmartPtr<GameNode> node;
                // Only nodes reported as kDescription become content; any other result is passed
                // over.
                if (NodeFromLuaValue(it.Value(), node) == LuaNodeSource::kDescription) AddContent(node);
            }
        }
    }
    // Both bars are fitted here, so a vertical bar given before its knob is
    // fitted as well.
    if (m_HorizontalScroll && m_HorizontalScroll->GetMaxPos().x == 0.0f) m_HorizontalScroll->FitRangeToKnob();
    if (m_VerticalScroll && m_VerticalScroll->GetMaxPos().y == 0.0f) m_VerticalScroll->FitRangeToKnob();
    // Not a no-op: with the current size the setters still enforce the bar minimums, move the bars
    // to their edges and fit area and clipping to the space the bars leave.
    SetWidth(GetWidth());
    SetHeight(GetHeight());
}

// ---------------------------------------------------------------------------
// Lua

void ScrollPanel::RegisterLuaClass(LuaState* state) {
    if (!state) return;
    LuaVar classTable = DefineLuaClass<Sprite>(state, "ScrollPanel", "Sprite");
    RegisterLuaMethods(classTable);
}

void ScrollPanel::RegisterLuaMethods(LuaVar& classTable) {
    LuaState* state = classTable.GetState();
    if (!state) return;
    iInputListener::RegisterLuaMethods(classTable);
    LuaClassBinder<ScrollPanel> bind(state, classTable);
    // A slider object, or a description of one; anything else removes the bar.
    auto slider = [](const LuaVar& value) {
        SmartPtr<Slider> bar;
        NodeFromLuaValue(value, bar);
        return bar;
    };
    auto sliderTable = [](ScrollPanel* self, Slider* bar) -> LuaVar {
        return bar ? bar->GetTable() : LuaVar(self->GetTable().GetState());
    };
    bind.Property(
        "horizontalScroll", [sliderTable](ScrollPanel* self) { return sliderTable(self, self->GetHorizontalScroll()); },
        [slider](ScrollPanel* self, const LuaVar& value) { self->SetHorizontalScroll(slider(value)); });
    bind.Property(
        "verticalScroll", [sliderTable](ScrollPanel* self) { return sliderTable(self, self->GetVerticalScroll()); },
        [slider](ScrollPanel* self, const LuaVar& value) { self->SetVerticalScroll(slider(value)); });
    // The panel only stores the locks; scrolling by a bar does not test them.
    bind.Property(
        "scrollLockX", [](ScrollPanel* self) { return self->GetScrollLockX(); },
        [](ScrollPanel* self, bool on) { self->SetScrollLockX(on); });
    bind.Property(
        "scrollLockY", [](ScrollPanel* self) { return self->GetScrollLockY(); },
        [](ScrollPanel* self, bool on) { self->SetScrollLockY(on); });
    bind.Setter("doContentClippingLeftRight",
                [](ScrollPanel* self, bool on) { self->SetContentClippingLeftRight(on); });
    bind.Setter("doContentClippingTopBottom",
                [](ScrollPanel* self, bool on) { self->SetContentClippingTopBottom(on); });
    bind.Setter("contentClipping", [](ScrollPanel* self, bool on) { self->SetContentClipping(on); });
    bind.Setter("scrollTickDistance", [](ScrollPanel* self, float distance) { self->SetScrollTickDistance(distance); });
    bind.Setter("outOfBoundsMultiplier",
                [](ScrollPanel* self, float multiplier) { self->SetOutOfBoundsMultiplier(multiplier); });
    // Needs no null check: the constructor creates the area and only the destructor lets go of it.
    bind.Getter("scrollArea", [](ScrollPanel* self) { return self->GetScrollArea()->GetTable(); });
    // The same entry the bar's "valueChanged" uses, so a script can pass a slider itself; a null
    // one is ignored.
    bind.Method("onScrollX", [](ScrollPanel* self, Slider* bar) { self->OnScrollX(bar); });
    bind.Method("onScrollY", [](ScrollPanel* self, Slider* bar) { self->OnScrollY(bar); });
}

}  // namespace KX
