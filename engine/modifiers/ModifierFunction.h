#pragma once

// KX::ModifierFunction: runs a native callable exactly once, in the tick in
// which the chain reaches it (or earlier when someone finishes it), and passes
// the whole tick on.

#include <functional>
#include <type_traits>

#include "engine/modifiers/Modifier.h"

namespace KX {

class ModifierFunction : public Modifier {
public:
    explicit ModifierFunction(std::function<void()> function);

    int Tick(int ms) override;
    void Finish() override;

private:
    std::function<void()> m_Function;
};

// A function modifier in a shared pointer, ready to be linked.
std::shared_ptr<ModifierFunction> CreateFunctionModifier(std::function<void()> function);
// The same with the node as its client when it is a game node (none for
// anything else, or null).
std::shared_ptr<ModifierFunction> CreateFunctionModifier(BaseObject* node, std::function<void()> function);
// Calls the node's function with the node, its client. A node that died
// before the chain got there is not called.
std::shared_ptr<ModifierFunction> CreateFunctionModifier(GameNode* node, void (*function)(GameNode*));

// Calls the member on the object, which is also the client when it is a
// game node. A counted object (a node) is held weakly: one that died before
// the chain got there is not called.
template <class T>
std::shared_ptr<ModifierFunction> CreateFunctionModifier(T* object, void (T::*member)()) {
    BaseObject* node = nullptr;
    if constexpr (std::is_base_of_v<BaseObject, T>) node = object;
    if constexpr (std::is_base_of_v<RefCount, T>) {
        WeakPtr<T> weak(object);
        return CreateFunctionModifier(node, [weak, member] {
            if (SmartPtr<T> alive = weak.Lock()) (alive.Get()->*member)();
        });
    } else {
        return CreateFunctionModifier(node, [object, member] { (object->*member)(); });
    }
}

}  // namespace KX
