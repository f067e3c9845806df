#pragma once

// KX::ModifierRoot: the root of a modifier tree. It is created finished, so a
// tick never runs it and passes the whole time to its children; the purge
// never removes it, and cancelling it cancels everything below it.

#include "engine/modifiers/Modifier.h"

namespace KX {

class ModifierRoot : public Modifier {
public:
    explicit ModifierRoot(const utf8string& name);

    void SetDone(bool done) override;
    bool IsFinished() const override;
    Ptr FindByName(const utf8string& name) override;

    static void RegisterLuaClass(LuaState* state);
};

}  // namespace KX
