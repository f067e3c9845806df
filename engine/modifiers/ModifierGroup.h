#pragma once

// KX::ModifierGroup: a modifier whose contents run side by side and whose own
// children start only when all of its contents, with everything queued after
// them, have completed. Groups give a chain a name (the tree finds, pauses,
// completes and cancels animations by name) and lend their client to the
// modifiers inside them that have none.

#include "engine/modifiers/Modifier.h"

namespace KX {

class ModifierGroup : public Modifier {
public:
    explicit ModifierGroup(const utf8string& name = utf8string());

    int TickChildren(int ms, int key) override;
    bool IsDone() const override;
    bool HasContents() const override;
    bool IsFinished() const override;
    void OnNodeRemoved(const GameNode* node) override;
    SmartPtr<GameNode> FindInheritedClient() override;
    Ptr AtEnd(const Ptr& m) override;
    Ptr FindByName(const utf8string& name) override;
    bool RemoveChild(Modifier* m) override;
    void InsertChildAfter(Modifier* after, const Ptr& m) override;

    void RemoveContents();
    Ptr GetContent(int index) const;
    const List& GetContents() const { return m_Contents; }

    static void RegisterLuaClass(LuaState* state);

    class ModifierGroupFactory;

private:
    List m_Contents;
};

// Registered under "ModifierGroup": a group with the empty name.
class ModifierGroup::ModifierGroupFactory : public SharedFactoryFor<ModifierGroup> {};

}  // namespace KX
