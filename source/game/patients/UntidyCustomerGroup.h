#pragma once
// UntidyCustomerGroup: a group with a child who makes a mess. Once served it
// does not eat: it plays ("Playing"). The child is replaced on screen by a
// fake customer, a dropper placed in the level ("fakeCustomer1" or
// "fakeCustomer2", chosen by the order's "#restock1"/"#restock2" items), which
// the level scripts make drop a product while the mood stands still. When the
// dropper is done the child comes back where the fake customer stands, the
// group goes to pay and a tip points the player at the child.

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "source/game/patients/CustomerGroup.h"

class DropperObject;

namespace UntidyCustomerGroupState {

inline const KX::utf8string Playing("Playing");

}  // namespace UntidyCustomerGroupState

class UntidyCustomerGroup : public CustomerGroup {
public:
    UntidyCustomerGroup();
    ~UntidyCustomerGroup() override;

    // --- replaced operations ---
    // Every delivery leads to "Playing", whatever steps the order still has.
    void AdvanceAfterDelivery() override;
    // Leaving "Playing" turns the mood drop back on and stops the fake
    // customer; leaving Ordering clears the table's extra highlight.
    void OnStateLeave(const KX::utf8string& state) override;
    // The ordinary entry, then "Playing": the fake customer takes the child's
    // place and look. Without a fake customer or a chair to stand it at, the
    // group goes on to pay at once.
    void EnterState(const KX::utf8string& state) override;
    // Only while playing: the child is back where the fake customer stands,
    // the group goes to pay and the tip is offered.
    void OnDropDone() override;

    // Null before "Playing", when none was usable, and once it is gone.
    DropperObject* GetFakeCustomer() const;

    // --- Lua ---
    class UntidyCustomerGroupFactory;
    // "UntidyCustomerGroup" with base "CustomerGroup" and the group's methods.
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void EnterPlaying();
    // The dropper the order's last "#restock" item names, its drop product set.
    DropperObject* ChooseFakeCustomer();

    // Weak: the fake customer is the level's and may go before the group.
    KX::WeakPtr<DropperObject> m_FakeCustomer;
    // Set while a game with a fake customer runs, so that leaving it undoes
    // only what entering it did.
    bool m_FakeStarted = false;
};

// Registered under "UntidyCustomerGroup": a group set up from its description.
class UntidyCustomerGroup::UntidyCustomerGroupFactory : public KX::FactoryFor<UntidyCustomerGroup> {};
