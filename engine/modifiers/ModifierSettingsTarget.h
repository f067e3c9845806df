#pragma once

// KX::ModifierSettingsTarget: the part shared by the modifiers that change a
// render property of their client (alpha, colour, scale, skew, rotation).
// Besides the weakly held client they keep a plain pointer to the client's
// KX::GraphicsSettings part, set and cleared together with the client, so a
// tick writes the property without a type test. A node that has no render
// state is refused: the modifier then has neither client nor target.
//
// The pointer is only followed while the client is alive (LockClient), so a
// node on its way out is never written to, whichever tree ticks the modifier.

#include "engine/framework/GameNode.h"
#include "engine/graphics/GraphicsSettings.h"
#include "engine/modifiers/Modifier.h"

namespace KX {

template <class Base>
class ModifierSettingsTarget : public Base {
public:
    using Base::Base;

    void SetClient(GameNode* node) override {
        GraphicsSettings* settings = dynamic_cast<GraphicsSettings*>(node);
        if (!settings) {
            ClearClient();
            return;
        }
        Base::SetClient(node);
        m_Target = settings;
        m_TargetNode = node;
    }

    void ClearClient() override {
        Base::ClearClient();
        m_Target = nullptr;
        m_TargetNode = nullptr;
    }

    // Animates the given render state: its node becomes the client; settings
    // that belong to no node leave the modifier with neither.
    void SetTargetSettings(GraphicsSettings* settings) {
        if (GameNode* node = dynamic_cast<GameNode*>(settings)) {
            SetClient(node);
        } else {
            ClearClient();
        }
    }

    GraphicsSettings* GetTargetSettings() const { return m_Target; }

protected:
    // The render state to write, or null when there is none or its node is gone.
    GraphicsSettings* LiveTarget() const {
        if (!m_Target) return nullptr;
        return this->LockClient() ? m_Target : nullptr;
    }

    // Whether a node leaving the tree is the one whose render state this is.
    bool IsTargetNode(const GameNode* node) const { return node && node == m_TargetNode && m_Target; }

    void ForgetTarget() {
        m_Target = nullptr;
        m_TargetNode = nullptr;
    }

    GraphicsSettings* m_Target = nullptr;
    const GameNode* m_TargetNode = nullptr;
};

}  // namespace KX
