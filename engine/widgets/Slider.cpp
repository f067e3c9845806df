/*
 * Converts between a number and a point on a straight track, in both directions. SetValue goes
 * from value to knob through PlaceKnob, while DragTo goes from pointer to knob and derives the
 * value from it; both report through "valueChanged". The mouse handlers keep the drag state in the
 * knob button's pressed flag and in the grab offset, so without a knob there is no mouse input.
 * The setters for track ends and orientation only store their values: PlaceKnob and LayoutButtons
 * must run afterwards for the change to show.
 */
#include "engine/widgets/Slider.h"

#include <cmath>

#include "engine/framework/MouseMessageData.h"
#include "engine/math/AnchorPoint.h"
#include "engine/math/MathUtil.h"
#include "engine/script/LuaMethodProperty.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/LuaNodeValue.h"
#include "engine/widgets/WidgetServices.h"

namespace KX {

namespace {

// Anchor kinds of the end buttons.
constexpr int kAnchorTop = 1;
constexpr int kAnchorLeft = 3;
// For a knob made from an image name, so that its middle sits on the holder's position.
constexpr int kAnchorCenter = 4;
constexpr int kAnchorRight = 5;
constexpr int kAnchorBottom = 7;

// Clearing the slot alone would leave the button a child of the slider or the knob holder, so it
// is marked obsolete first. An empty slot is fine.
void Discard(SmartPtr<Button>& button) {
    if (button) button->SetObsolete(true);
    button = nullptr;
}

}  // namespace

// The holder exists from the start, so PlaceKnob can use it unchecked, but it becomes a child only
// in Setup.
Slider::Slider() : m_KnobHolder(new GameNode()) { BindLuaClass("Slider"); }

Slider::~Slider() {
    m_Button = nullptr;
    m_IncreaseButton = nullptr;
    m_DecreaseButton = nullptr;
    m_KnobHolder = nullptr;
}

// ---------------------------------------------------------------------------
// Value and knob

void Slider::PlaceKnob() {
    const float range = m_MaxValue - m_MinValue;
    // An empty range has no fraction: the knob rests at the minimum.
    const float t = range != 0.0f ? std::fabs((m_Value - m_MinValue) / range) : 0.0f;
    // With values 0 to 100 and a track from x 10 to 90, the value 25 gives t = 0.25 and x = 30.
    // The fraction is not clamped, so 120 puts the knob past the end at 106. A reversed range
    // works too: from 100 to 0, the value 25 gives 0.75.
    m_KnobHolder->SetX(m_MinPos.x + (m_MaxPos.x - m_MinPos.x) * t);
    m_KnobHolder->SetY(m_MinPos.y + (m_MaxPos.y - m_MinPos.y) * t);
}

void Slider::SetValue(float value) {
    const float old = m_Value;
    // Stored without clamping; keeping to the range is up to the caller, as StepUp and StepDown
    // do.
    m_Value = value;
    PlaceKnob();
    // Fired after the knob is placed, so a listener sees the finished state. Silence on an equal
    // value lets a listener write the value back without looping, which the scroll panel relies
    // on.
    if (!(value == old)) FireEvent("valueChanged");
}

void Slider::SetMinValue(float value) {
    // The current value is neither changed nor reported; only its place on the track shifts.
    m_MinValue = value;
    PlaceKnob();
}

void Slider::SetMaxValue(float value) {
    m_MaxValue = value;
    PlaceKnob();
}

void Slider::SetEnabled(bool enabled) {
    if (enabled == m_Enabled) return;
    m_Enabled = enabled;
    for (Button* button : {m_Button.Get(), m_IncreaseButton.Get(), m_DecreaseButton.Get()})
        if (button) button->SetEnabled(enabled);
}

// With a range of 0 to 1, a step down from 0.05 stops at 0. A further step leaves the value equal,
// so no event is fired.
void Slider::StepDown() { SetValue(std::max(m_MinValue, m_Value - (m_MaxValue - m_MinValue) / 10.0f)); }

void Slider::StepUp() { SetValue(std::min(m_MaxValue, m_Value + (m_MaxValue - m_MinValue) / 10.0f)); }

float Slider::GetTotalWidth() const {
    float width = GetWidth();
    // End buttons lie outside the slider's own rectangle and add length only along its axis: 100
    // plus two buttons of 16 is 132, while a vertical slider reports its plain width.
    if (!m_Vertical) {
        if (m_DecreaseButton) width += m_DecreaseButton->GetWidth();
        if (m_IncreaseButton) width += m_IncreaseButton->GetWidth();
    }
    return width;
}

float Slider::GetTotalHeight() const {
    float height = GetHeight();
    if (m_Vertical) {
        if (m_DecreaseButton) height += m_DecreaseButton->GetHeight();
        if (m_IncreaseButton) height += m_IncreaseButton->GetHeight();
    }
    return height;
}

// Positions follow from the size and orientation at the time of the call, so it has to run again
// after either changes.
void Slider::LayoutButtons() {
    const float w = GetWidth();
    const float h = GetHeight();
    auto place = [](Button* button, int anchor, float x, float y) {
        if (!button) return;
        button->SetAnchorKind(anchor);
        button->SetLocation(x, y);
    };
    if (m_Vertical) {
        // Anchored by its bottom at y = 0, the button sits just above the track; the increase
        // button hangs below it from y = h. Rounding down keeps the middle on a whole coordinate:
        // a width of 15 gives 7.
        place(m_DecreaseButton.Get(), kAnchorBottom, std::floor(w * 0.5f), 0.0f);
        place(m_IncreaseButton.Get(), kAnchorTop, std::floor(w * 0.5f), h);
    } else {
        place(m_DecreaseButton.Get(), kAnchorRight, 0.0f, std::floor(h * 0.5f));
        place(m_IncreaseButton.Get(), kAnchorLeft, w, std::floor(h * 0.5f));
    }
}

void Slider::FitRangeToKnob() {
    if (m_Button) {
        const float w = GetWidth();
        const float h = GetHeight();
        if (m_Vertical) {
            // The ends are positions of the knob's middle, half a knob inside the slider. A slider
            // 20 wide and 200 high with a knob 30 high gets a track from (10, 15) to (10, 185).
            // Without a knob the old ends stay.
            const float knob = m_Button->GetHeight();
            m_MinPos = Pointf(w * 0.5f, knob * 0.5f);
            m_MaxPos = Pointf(w * 0.5f, h - knob * 0.5f);
        } else {
            const float knob = m_Button->GetWidth();
            m_MinPos = Pointf(knob * 0.5f, h * 0.5f);
            m_MaxPos = Pointf(w - knob * 0.5f, h * 0.5f);
        }
    }
    PlaceKnob();
}

void Slider::DragTo(float x, float y) {
    // The grab offset already contains the slider's screen position, so p is relative to the
    // slider. It comes from the last OnMouseLeftDown, which must have run before a drag.
    const Pointf p(x - m_GrabOffset.x, y - m_GrabOffset.y);
    const Pointf at = GlobalToLocal(p.x, p.y);
    const Pointf origin = GlobalToLocal(0.0f, 0.0f);
    // Subtracting the converted origin cancels the shift in GlobalToLocal, since p has already
    // lost the slider's position. What remains is the slider's scale and rotation.
    const Pointf d(at.x - origin.x, at.y - origin.y);
    Pointf c;
    // A pointer beside or beyond the track still gives a point on it, so the value stays within
    // the range.
    ClosestPointOnSegment(d, m_MinPos, m_MaxPos, &c);
    m_KnobHolder->SetLocation(c.x, c.y);
    const float track = std::hypot(m_MaxPos.x - m_MinPos.x, m_MaxPos.y - m_MinPos.y);
    // A track of one point has no fraction: the value is the minimum.
    const float along = track > 0.0f ? std::hypot(c.x - m_MinPos.x, c.y - m_MinPos.y) / track : 0.0f;
    // The reverse of PlaceKnob: on a track from x 10 to 90, c.x = 30 is 20 of 80, so 0.25, and a
    // range of 0 to 100 gives 25.
    m_Value = m_MinValue + (m_MaxValue - m_MinValue) * along;
    // Unlike SetValue, this fires on each call, even when the value has not moved.
    FireEvent("valueChanged");
}

// ---------------------------------------------------------------------------
// Buttons

void Slider::SetButton(const LuaVar& value) { SetButtonOfRole(Role::kKnob, value); }
void Slider::SetIncreaseButton(const LuaVar& value) { SetButtonOfRole(Role::kIncrease, value); }
void Slider::SetDecreaseButton(const LuaVar& value) { SetButtonOfRole(Role::kDecrease, value); }

void Slider::SetButtonOfRole(Role role, const LuaVar& value) {
    SmartPtr<Button> made;
    // A string is read as an image name only after it failed to give a node. Any other value
    // without a node leaves made null, which empties the slot.
    if (NodeFromLuaValue(value, made) == LuaNodeSource::kNothing && value.IsString()) {
        made = new Button(0.0f, 0.0f, GetImageResource(value.ToString()));
        if (role == Role::kKnob) made->SetAnchorKind(kAnchorCenter);
    }

    SmartPtr<Button>& slot = role == Role::kKnob       ? m_Button
                             : role == Role::kIncrease ? m_IncreaseButton
                                                       : m_DecreaseButton;
    // Assigning the button already in the slot must not discard it.
    if (slot != made) Discard(slot);
    slot = made;
    if (!made) return;
    if (role == Role::kKnob) {
        m_KnobHolder->AddChildShared(made);
        // The slider handles the mouse for the knob, testing IsInside and setting the state flags
        // itself, so the knob takes no input of its own.
        made->SetSelfInputActive(false);
        // The value is unchanged, so this only places the knob.
        SetValue(m_Value);
        return;
    }
    AddChildShared(made);
    LuaVar table = made->GetTable();
    if (table.IsTable()) {
        // The button's table may outlive the slider, so the click handler holds it weakly and does
        // nothing once it is gone.
        WeakPtr<Slider> self(this);
        const bool up = role == Role::kIncrease;
        table["onClick"].BindFunction([self, up]() {
            if (SmartPtr<Slider> slider = self.Lock()) up ? slider->StepUp() : slider->StepDown();
        });
    }
    LayoutButtons();
}

// ---------------------------------------------------------------------------
// Mouse

void Slider::CallHook(const char* name) {
    const LuaVar& table = GetTable();
    if (!table.IsTable()) return;
    const LuaVar hook = table.Get(name);
    // The hook receives the slider's table as its argument. A missing hook is normal and skipped.
    if (hook.IsCallable()) hook.Call(table);
}

bool Slider::OnMouseLeftDown(const MouseMessageData& mouse) {
    if (!m_Button || !m_Enabled) return false;
    const bool onKnob = m_Button->IsInside(mouse.x, mouse.y);
    if (!onKnob && !Sprite::IsInside(mouse.x, mouse.y)) return false;
    // A press on the track uses the slider's position alone, so the knob's holder jumps to the
    // pointer. A press on the knob adds the distance from holder to pointer: slider at x 100,
    // holder at 130 and pointer at 133 give 103, and DragTo gets 133 - 103 = 30, where the knob
    // already is.
    m_GrabOffset = GetScreenLocation();
    if (onKnob) {
        const Pointf holder = m_KnobHolder->GetScreenLocation();
        m_GrabOffset.x += mouse.x - holder.x;
        m_GrabOffset.y += mouse.y - holder.y;
    }
    DragTo(mouse.x, mouse.y);
    // This flag is the drag state that OnMouseMove and OnMouseLeftUp read. It is set after DragTo,
    // so "valueChanged" comes before the hook.
    m_Button->SetStateFlag(Button::kPressed, true);
    m_Button->SetStateFlag(Button::kHighlight, true);
    CallHook("onMouseLeftDownIn");
    return true;
}

bool Slider::OnMouseMove(const MouseMessageData& mouse) {
    if (!m_Enabled || !m_Button) return false;
    // The pointer's position is not tested during a drag, so the knob keeps following outside the
    // slider.
    if (m_Button->GetState() & Button::kPressed)
        DragTo(mouse.x, mouse.y);
    else
        m_Button->SetStateFlag(Button::kHighlight, m_Button->IsInside(mouse.x, mouse.y));
    return false;
}

bool Slider::OnMouseLeftUp(const MouseMessageData& mouse) {
    if (!m_Button) return false;
    // The hook below may replace the knob; the extra reference keeps this one alive until its
    // flags are cleared.
    SmartPtr<Button> knob = m_Button;
    const bool onKnob = knob->IsInside(mouse.x, mouse.y);
    bool taken = false;
    if (m_Enabled && (onKnob || Sprite::IsInside(mouse.x, mouse.y)) && (knob->GetState() & Button::kPressed)) {
        CallHook("onMouseLeftUpIn");
        taken = true;
    }
    knob->SetStateFlag(Button::kHighlight, onKnob);
    // Cleared even when the release is outside or the slider is disabled; otherwise the next move
    // would go on dragging.
    knob->SetStateFlag(Button::kPressed, false);
    return taken;
}

void Slider::ResetInputState() {
    for (Button* button : {m_Button.Get(), m_IncreaseButton.Get(), m_DecreaseButton.Get()})
        if (button) button->ResetInputState();
}

// ---------------------------------------------------------------------------
// Description

void Slider::Setup(const LuaVar& description) {
    // Setup may run more than once, and the holder must be added only the first time.
    if (!m_KnobHolder->GetParent()) AddChildShared(m_KnobHolder);
    if (description.IsTable()) {
        description.TryGetBool("vertical", m_Vertical);
        description.TryGetFloat("minX", m_MinPos.x);
        description.TryGetFloat("minY", m_MinPos.y);
        description.TryGetFloat("maxX", m_MaxPos.x);
        description.TryGetFloat("maxY", m_MaxPos.y);
        float number = 0.0f;
        if (description.TryGetFloat("minValue", number)) SetMinValue(number);
        if (description.TryGetFloat("maxValue", number)) SetMaxValue(number);
        // Fires "valueChanged" if the value differs, with range and track ends already read but
        // before Sprite::Setup has run.
        if (description.TryGetFloat("value", number)) SetValue(number);
    }
    Sprite::Setup(description);
    iInputListener::Setup(description);
    // Layout reads the slider's size, so it waits until Sprite::Setup has taken the description.
    LayoutButtons();
    PlaceKnob();
}

void Slider::Describe(LuaVar& description) {
    Sprite::Describe(description);
    iInputListener::Describe(description);
    if (!description.IsTable()) return;
    // Only values that differ from the defaults are written. The defaults here must match those in
    // Reset and in the member initialisers, or a described slider would come back different.
    if (!m_Enabled) description["enabled"] = false;
    if (m_Vertical) description["vertical"] = true;
    if (m_MinPos.x != 0.0f) description["minX"] = m_MinPos.x;
    if (m_MinPos.y != 0.0f) description["minY"] = m_MinPos.y;
    if (m_MaxPos.x != 0.0f) description["maxX"] = m_MaxPos.x;
    if (m_MaxPos.y != 0.0f) description["maxY"] = m_MaxPos.y;
    if (m_MinValue != 0.0f) description["minValue"] = m_MinValue;
    if (m_MaxValue != 1.0f) description["maxValue"] = m_MaxValue;
    if (m_Value != 0.0f) description["value"] = m_Value;
}

void Slider::Reset() {
    Sprite::Reset();
    iInputListener::Reset();
    m_Enabled = true;
    // Assigned directly, so no event is fired, and the knob holder stays where it is until the
    // next PlaceKnob.
    m_Value = 0.0f;
    m_MinValue = 0.0f;
    m_MaxValue = 1.0f;
    m_Vertical = false;
    m_MinPos = Pointf();
    m_MaxPos = Pointf();
    m_GrabOffset = Pointf();
    Discard(m_Button);
    Discard(m_IncreaseButton);
    Discard(m_DecreaseButton);
}

// ---------------------------------------------------------------------------
// Lua

void Slider::RegisterLuaClass(LuaState* state) {
    if (!state) return;
    LuaVar classTable = DefineLuaClass<Sprite>(state, "Slider", "Sprite");
    RegisterLuaMethods(classTable);
}

void Slider::RegisterLuaMethods(LuaVar& classTable) {
    LuaState* state = classTable.GetState();
    if (!state) return;
    iInputListener::RegisterLuaMethods(classTable);

    LuaClassBinder<Slider> bind(state, classTable);
    auto buttonTable = [](Button* button, Slider* self) -> LuaVar {
        return button ? button->GetTable() : LuaVar(self->GetTable().GetState());
    };
    auto pointTable = [](Slider* self, const Pointf& point) -> LuaVar {
        // A fresh table each time: changing its x in a script does not reach the slider, which
        // needs a whole point assigned.
        LuaVar table = LuaVar::NewTableOn(self->GetTable().GetState());
        table["x"] = point.x;
        table["y"] = point.y;
        return table;
    };
    // The last two arguments name the property for writing and for reading, with nullptr for the
    // side an entry does not serve. A readable and writable property therefore takes two entries.
    BindMethodProperty(
        bind, "setButton", [](Slider* self, const LuaVar& value) { self->SetButton(value); }, "button", nullptr);
    // The property is written as "incButton" but read as "increaseButton"; the decrease button
    // follows the same pattern.
    BindMethodProperty(
        bind, "setIncreaseButton", [](Slider* self, const LuaVar& value) { self->SetIncreaseButton(value); },
        "incButton", nullptr);
    BindMethodProperty(
        bind, "setDecreaseButton", [](Slider* self, const LuaVar& value) { self->SetDecreaseButton(value); },
        "decButton", nullptr);
    BindMethodProperty(
        bind, "setEnabled", [](Slider* self, bool on) { self->SetEnabled(on); }, "enabled", nullptr);
    BindMethodProperty(
        bind, "setValue", [](Slider* self, float value) { self->SetValue(value); }, "value", nullptr);
    BindMethodProperty(
        bind, "setMinValue", [](Slider* self, float value) { self->SetMinValue(value); }, "minValue", nullptr);
    BindMethodProperty(
        bind, "setMaxValue", [](Slider* self, float value) { self->SetMaxValue(value); }, "maxValue", nullptr);
    BindMethodProperty(
        bind, "setVertical", [](Slider* self, bool on) { self->SetVertical(on); }, "vertical", nullptr);
    // Only stores the point; the knob moves at the next PlaceKnob, for example when a value is
    // set.
    BindMethodProperty(
        bind, "setMinPos", [](Slider* self, const Pointf& p) { self->SetMinPos(p.x, p.y); }, "minPos", nullptr);
    BindMethodProperty(
        bind, "setMaxPos", [](Slider* self, const Pointf& p) { self->SetMaxPos(p.x, p.y); }, "maxPos", nullptr);
    BindMethodProperty(
        bind, "getButton", [buttonTable](Slider* self) { return buttonTable(self->GetButton(), self); }, nullptr,
        "button");
    BindMethodProperty(
        bind, "getIncreaseButton", [buttonTable](Slider* self) { return buttonTable(self->GetIncreaseButton(), self); },
        nullptr, "increaseButton");
    BindMethodProperty(
        bind, "getDecreaseButton", [buttonTable](Slider* self) { return buttonTable(self->GetDecreaseButton(), self); },
        nullptr, "decreaseButton");
    BindMethodProperty(
        bind, "isEnabled", [](Slider* self) { return self->IsEnabled(); }, nullptr, "enabled");
    BindMethodProperty(
        bind, "getValue", [](Slider* self) { return self->GetValue(); }, nullptr, "value");
    BindMethodProperty(
        bind, "getMinValue", [](Slider* self) { return self->GetMinValue(); }, nullptr, "minValue");
    BindMethodProperty(
        bind, "getMaxValue", [](Slider* self) { return self->GetMaxValue(); }, nullptr, "maxValue");
    BindMethodProperty(
        bind, "isVertical", [](Slider* self) { return self->IsVertical(); }, nullptr, "vertical");
    BindMethodProperty(
        bind, "getMinPos", [pointTable](Slider* self) { return pointTable(self, self->GetMinPos()); }, nullptr,
        "minPos");
    BindMethodProperty(
        bind, "getMaxPos", [pointTable](Slider* self) { return pointTable(self, self->GetMaxPos()); }, nullptr,
        "maxPos");
    BindMethodProperty(
        bind, "getTotalWidth", [](Slider* self) { return self->GetTotalWidth(); }, nullptr, "totalWidth");
    BindMethodProperty(
        bind, "getTotalHeight", [](Slider* self) { return self->GetTotalHeight(); }, nullptr, "totalHeight");
}

}  // namespace KX
