#pragma once

// KX::ModifierDelay: waits for a number of milliseconds, or, while its
// remaining time is negative, until a watched modifier has finished or is gone.

#include "engine/modifiers/Modifier.h"

namespace KX {

class ModifierDelay : public Modifier {
public:
    // A negative time is taken as 0.
    explicit ModifierDelay(int ms = 0);
    ~ModifierDelay() override;

    int Tick(int ms) override;
    void Setup(const LuaVar& description) override;

    // Waits until m has finished or is gone.
    void Watch(const Ptr& m);
    int GetRemaining() const { return m_Remaining; }

    static void RegisterLuaClass(LuaState* state);

    class ModifierDelayFactory;

private:
    int m_Remaining;
    std::weak_ptr<Modifier> m_Watched;
};

// Registered under "ModifierDelay": a delay of 0 ms, set up from the description.
class ModifierDelay::ModifierDelayFactory : public SharedFactoryFor<ModifierDelay> {};

// A delay of that many milliseconds (negative counts as 0), without client.
std::shared_ptr<ModifierDelay> CreateDelayModifier(int ms);

}  // namespace KX
