/*
 * Implements a button that keeps a checked state and can belong to a group in which checking one
 * switch unchecks the others. A completed click goes through SetChecked, as do descriptions and
 * scripts, so group handling and the "checkedChanged" event live in one place. The checked look
 * comes from the second half of the image's frames, chosen after Button has picked a frame for the
 * input state. An optional extra sprite enlarges the area that reacts to the mouse.
 */
#include "engine/widgets/Switch.h"

#include "engine/framework/MouseMessageData.h"
#include "engine/script/LuaMethodProperty.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"

namespace KX {

// The name must match the class that RegisterLuaClass defines.
Switch::Switch(float x, float y, const std::shared_ptr<Image>& image) : Button(x, y, image) { BindLuaClass("Switch"); }

Switch::~Switch() { m_ExtraSprite = nullptr; }

void Switch::SetChecked(bool checked) {
    // Setting the same state again is silent, so already unchecked members of a group fire no
    // event.
    if (checked == IsChecked()) return;
    // Event handlers run below and may drop the last reference to this switch; the hold lasts
    // until the method returns.
    SmartPtr<GameNode> hold = HoldIfOwned(this);
    if (checked && IsGrouped() && GetParent()) {
        // The search starts at the root, so a group spans the whole tree and not just siblings. A
        // switch without a parent unchecks no others.
        GameNode* top = GetParent();
        while (top->GetParent()) top = top->GetParent();
        // The others are cleared first, so their handlers run while this switch still reads as
        // unchecked. Passing false never enters this branch again, which ends the recursion.
        GameNode::VisitTree(top, [this](GameNode* node) {
            auto* other = dynamic_cast<Switch*>(node);
            if (other && other != this && other->m_Group == m_Group) other->SetChecked(false);
            return eTraverseContinue;
        });
    }
    SetStateFlag(kChecked, checked);
    if (GetTable().IsTable()) FireEvent("checkedChanged");
}

bool Switch::IsInside(float x, float y) {
    if (m_ExtraSprite && m_ExtraSprite->IsInside(x, y)) return true;
    return Button::IsInside(x, y);
}

bool Switch::HasFrameForState(int state) const { return state == 6 || state >= 8; }

void Switch::UpdateFrameToInputState() {
    Button::UpdateFrameToInputState();
    const std::shared_ptr<Image>& image = GetImage();
    const int32_t count = GetFrameCount();
    if (IsChecked()) {
        // With 8 frames, a Button choice of 1 becomes 5 when checked. A grouped switch that does
        // not react when checked uses base 0 and so shows frame 4 in every input state.
        const int32_t base = IsGrouped() && !m_ReactWhenChecked ? 0 : GetFrame();
        SetFrame(base + count / 2);
    }
    if (!image || count <= 1) SetCurrentFeedbackAlpha(1.0f);
}

// Returns true only for a release inside an enabled switch that was pressed.
bool Switch::OnMouseLeftUp(const MouseMessageData& mouse) {
    SmartPtr<GameNode> hold = HoldIfOwned(this);
    const bool inside = IsInside(mouse.x, mouse.y);
    bool taken = false;
    if (!inside) {
        SetStateFlag(kHighlight, false);
    } else if (!IsEnabled()) {
        PlaySound("disabled");
        SetStateFlag(kHighlight, true);
    } else if (!(GetState() & kPressed)) {
        SetStateFlag(kHighlight, true);
    } else {
        // A click cannot uncheck a grouped switch, but it still fires "onClick".
        if (!IsGrouped() || !IsChecked()) {
            SetChecked(!IsChecked());
            // The state is read again because a "checkedChanged" handler may have altered it.
            if (IsChecked())
                PlaySound("on");
            else if (!IsGrouped())
                PlaySound("off");
        }
        FireEvent("onClick");
        taken = true;
        SetStateFlag(kHighlight, false);
    }
    // Cleared last on every path, since the branches above still need to see the press.
    SetStateFlag(kPressed, false);
    return taken;
}

// Takes an object or a name. A null object clears the extra sprite; an object that is no Sprite,
// or a name not found, leaves the present one.
void Switch::SetExtraLabel(const LuaVar& value) {
    LuaObject* object = nullptr;
    if (value.TryToObject(object)) {
        if (!object)
            m_ExtraSprite = nullptr;
        else if (auto* sprite = dynamic_cast<Sprite*>(object))
            m_ExtraSprite = sprite;
        return;
    }
    if (!value.IsString()) return;
    const utf8string name = value.ToString();
    // Looks below this switch first and then from each ancestor, so the nearest scope wins. The
    // first match ends the search even if it is no Sprite, which clears the pointer.
    for (const GameNode* scope = this; scope; scope = scope->GetParent()) {
        if (GameNode* found = scope->FindChild(name, true)) {
            m_ExtraSprite = dynamic_cast<Sprite*>(found);
            return;
        }
    }
}

void Switch::Setup(const LuaVar& description) {
    Button::Setup(description);
    if (!description.IsTable()) return;
    float group = 0.0f;
    // Must precede "checked", because SetChecked uses the group to decide which switches to clear.
    if (description.TryGetFloat("group", group)) SetGroup(static_cast<int32_t>(group));
    bool checked = false;
    if (description.TryGetBool("checked", checked)) SetChecked(checked);
    utf8string sound;
    if (description.TryGetString("onSound", sound)) SetSound("on", sound);
    if (description.TryGetString("offSound", sound)) SetSound("off", sound);
}

void Switch::Describe(LuaVar& description) {
    Button::Describe(description);
    if (!description.IsTable()) return;
    // Every group but "none" is written, so group 0 survives a round trip.
    if (IsGrouped()) description["group"] = m_Group;
    // Written only when set; Setup leaves the state alone if the key is missing.
    if (IsChecked()) description["checked"] = true;
}

void Switch::Reset() {
    Button::Reset();
    m_Group = kUngrouped;
    // Marked before the pointer is dropped, as the sprite cannot be reached through this switch
    // afterwards.
    if (m_ExtraSprite) m_ExtraSprite->SetObsolete(true);
    m_ExtraSprite = nullptr;
}

// ---------------------------------------------------------------------------
// Lua

void Switch::RegisterLuaClass(LuaState* state) {
    if (!state) return;
    LuaVar classTable = DefineLuaClass<Button>(state, "Switch", "Button");
    RegisterLuaMethods(classTable);
}

void Switch::RegisterLuaMethods(LuaVar& classTable) {
    LuaState* state = classTable.GetState();
    if (!state) return;
    LuaClassBinder<Switch> bind(state, classTable);
    // Setters name their property in the fourth argument and getters in the fifth, so setChecked
    // and isChecked share "checked", while "grouped" has only a getter.
    BindMethodProperty(
        bind, "setChecked", [](Switch* self, bool on) { self->SetChecked(on); }, "checked", nullptr);
    BindMethodProperty(
        bind, "setGroup", [](Switch* self, int group) { self->SetGroup(group); }, "group", nullptr);
    BindMethodProperty(
        bind, "setExtraLabel", [](Switch* self, const LuaVar& value) { self->SetExtraLabel(value); }, "extraSprite",
        nullptr);
    BindMethodProperty(
        bind, "isChecked", [](Switch* self) { return self->IsChecked(); }, nullptr, "checked");
    BindMethodProperty(
        bind, "getGroup", [](Switch* self) { return self->GetGroup(); }, nullptr, "group");
    BindMethodProperty(
        bind, "isGrouped", [](Switch* self) { return self->IsGrouped(); }, nullptr, "grouped");
    BindMethodProperty(
        bind, "getExtraLabel",
        [](Switch* self) -> LuaVar {
            Sprite* extra = self->GetExtraSprite();
            return extra ? extra->GetTable() : LuaVar(self->GetTable().GetState());
        },
        nullptr, "extraSprite");
    bind.Property(
        "reactWhenChecked", [](Switch* self) { return self->GetReactWhenChecked(); },
        [](Switch* self, bool on) { self->SetReactWhenChecked(on); });
}

}  // namespace KX
