/*
 * Keeps a listener's three input flags in step with Lua, and answers false for every kind of input
 * so that a derived class overrides just the handlers it needs. Turning a listener's own input off
 * runs through SetSelfInputActive, which calls the virtual ResetInputState on the change from on
 * to off; Setup, SetInputActive and the Lua properties share that path. The children's flag and
 * the modal flag are plain stores without such a side effect.
 */
#include "engine/framework/iInputListener.h"

#include "engine/framework/GameNode.h"
#include "engine/script/LuaVar.h"
#include "engine/script/LuaWrapper.h"

namespace KX {

iInputListener::~iInputListener() = default;

void iInputListener::Reset() {
    m_selfInputActive = true;
    m_childrenInputActive = true;
    m_modal = false;
}

void iInputListener::Setup(const LuaVar& description) {
    if (!description.IsTable()) return;
    // Keys that are missing leave their flag as it was, so Setup on a listener already in use is a
    // partial update.
    bool value = false;
    // Read before the two narrower keys so that they can override it: inputActive = false with
    // childrenInputActive = true ends with own input off and the children's on.
    if (description.TryGetBool("inputActive", value)) SetInputActive(value);
    if (description.TryGetBool("selfInputActive", value)) SetSelfInputActive(value);
    if (description.TryGetBool("childrenInputActive", value)) m_childrenInputActive = value;
    if (description.TryGetBool("modal", value)) m_modal = value;
}

void iInputListener::Describe(LuaVar& description) {
    // Both flags off collapse into the one key that Setup spreads over both again. Flags at their
    // defaults are left out, so the description restores the same state only on a listener that
    // has its default flags.
    if (!m_selfInputActive && !m_childrenInputActive) {
        description["inputActive"] = false;
    } else {
        if (!m_selfInputActive) description["selfInputActive"] = false;
        if (!m_childrenInputActive) description["childrenInputActive"] = false;
    }
    if (m_modal) description["modal"] = true;
}

bool iInputListener::OnKeyDown(const KeyboardMessageData&) { return false; }
bool iInputListener::OnKeyUp(const KeyboardMessageData&) { return false; }
bool iInputListener::OnChar(const KeyboardMessageData&) { return false; }
bool iInputListener::OnMouseMove(const MouseMessageData&) { return false; }
bool iInputListener::OnMouseLeftDown(const MouseMessageData&) { return false; }
bool iInputListener::OnMouseLeftUp(const MouseMessageData&) { return false; }
bool iInputListener::OnMouseMiddleDown(const MouseMessageData&) { return false; }
bool iInputListener::OnMouseMiddleUp(const MouseMessageData&) { return false; }
bool iInputListener::OnMouseRightDown(const MouseMessageData&) { return false; }
bool iInputListener::OnMouseRightUp(const MouseMessageData&) { return false; }
bool iInputListener::OnScroll(const ScrollMessageData&) { return false; }
bool iInputListener::OnCancel() { return false; }
bool iInputListener::OnTouchBegin(const TouchMessageData&) { return false; }
bool iInputListener::OnTouchMove(const TouchMessageData&) { return false; }
bool iInputListener::OnTouchEnd(const TouchMessageData&) { return false; }
bool iInputListener::OnScale(const ScaleMessageData&) { return false; }
bool iInputListener::KeepsChildrenInputState() const { return false; }
void iInputListener::ResetInputState() {}

void iInputListener::SetSelfInputActive(bool active) {
    // Without this check, switching off a listener that is already off would run ResetInputState
    // again.
    if (active == m_selfInputActive) return;
    // Stored before the reset, so an override of ResetInputState already sees the input as off.
    m_selfInputActive = active;
    if (!active) ResetInputState();
}

void iInputListener::SetInputActive(bool active) {
    // Only the listener's own state can be reset here; states held by the children stay until
    // ResetInputStateOfChildren is called.
    SetSelfInputActive(active);
    m_childrenInputActive = active;
}

void iInputListener::ResetInputStateOfChildren(GameNode* node) {
    if (!node) return;
    // The walk holds the node it is on, so a reset that releases nodes (a
    // script reacting to it) cannot pull the walk's ground away.
    GameNode::VisitTree(node, [node](GameNode* visited) {
        // The visit includes the starting node, which is filtered out here.
        if (visited != node) visited->ResetInputState();
        return eTraverseContinue;
    });
}

// --- Lua ---

void iInputListener::RegisterLuaMethods(LuaVar& classTable) {
    LuaState* state = classTable.GetState();
    if (!state) return;
    LuaClassBinder<iInputListener> bind(state, classTable);
    bind.Property(
        "selfInputActive", [](iInputListener* self) { return self->IsSelfInputActive(); },
        [](iInputListener* self, bool active) { self->SetSelfInputActive(active); });
    bind.Property(
        "childrenInputActive", [](iInputListener* self) { return self->IsChildrenInputActive(); },
        [](iInputListener* self, bool active) { self->SetChildrenInputActive(active); });
    bind.Setter("inputActive", [](iInputListener* self, bool active) { self->SetInputActive(active); });
    bind.Method("resetInputState", [](iInputListener* self) { self->ResetInputState(); });
    // A listener is not itself a GameNode, so the script passes the node whose subtree is to be
    // reset.
    bind.Method("resetInputStateOfChildren", [](iInputListener*, GameNode* node) { ResetInputStateOfChildren(node); });
}

}  // namespace KX
