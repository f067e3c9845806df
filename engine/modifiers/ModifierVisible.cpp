/*
 * A one-shot change of visibility: Tick runs Finish, which locks the client and applies the mode
 * to it. A client that is gone still leaves the modifier finished.
 */
#include "engine/modifiers/ModifierVisible.h"

#include "engine/framework/GameNode.h"

namespace KX {

ModifierVisible::ModifierVisible(int32_t mode) : m_Mode(mode) {}

ModifierVisible::ModifierVisible(bool visible) : m_Mode(visible ? kShow : kHide) {}

ModifierVisible::~ModifierVisible() = default;

int ModifierVisible::Tick(int ms) {
    Finish();
    return ms;
}

void ModifierVisible::Finish() {
    SetFinishedBit();
    SmartPtr<GameNode> client = LockClient();
    if (!client) return;
    if (m_Mode == kHide) {
        client->SetVisible(false);
    } else if (m_Mode == kShow) {
        client->SetVisible(true);
    } else {
        // Reached by kToggle and unknown modes; the new state depends on the client's visibility
        // at this moment, not at construction.
        client->SetVisible(!client->IsVisible());
    }
}

std::shared_ptr<ModifierVisible> CreateVisibleModifier(const SmartPtr<GameNode>& node, bool visible) {
    auto modifier = std::make_shared<ModifierVisible>(visible);
    modifier->SetClient(node.Get());
    return modifier;
}

}  // namespace KX
