#pragma once

// KX::ModifierVisible: shows, hides or toggles its client in the tick that
// reaches it, and passes that tick's whole time on.

#include <cstdint>

#include "engine/modifiers/Modifier.h"

namespace KX {

class ModifierVisible : public Modifier {
public:
    static constexpr int32_t kHide = 0;
    static constexpr int32_t kShow = 1;
    static constexpr int32_t kToggle = 2;  // any other value toggles too

    explicit ModifierVisible(int32_t mode);
    explicit ModifierVisible(bool visible);
    ~ModifierVisible() override;

    int Tick(int ms) override;
    void Finish() override;

    int32_t GetMode() const { return m_Mode; }

private:
    int32_t m_Mode;
};

// A visibility modifier that shows or hides the node.
std::shared_ptr<ModifierVisible> CreateVisibleModifier(const SmartPtr<GameNode>& node, bool visible);

}  // namespace KX
