#pragma once

// KX::ModifierLuaNewChild: when the chain reaches it, creates a node from a
// description with the object factory and adds it to its client as the last
// child. Only sprites are added; any other object is released at once.

#include "engine/modifiers/Modifier.h"

namespace KX {

class ModifierLuaNewChild : public Modifier {
public:
    explicit ModifierLuaNewChild(const LuaVar& description);

    int Tick(int ms) override;
    void Finish() override;

private:
    LuaVar m_Description;
};

}  // namespace KX
