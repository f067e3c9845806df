#pragma once
// CrimeSceneMarkerCustomerGroup: the group seated at a crime-scene marker.
// While the marker has its last request left, the group does not order from
// its own settings: it orders one product of the marker's list (never the one
// the level's markers chose last, when there is a choice) and then the cast
// member's treatment, "character". The marker moves on to its next request
// when the group that ordered there leaves.

#include "source/game/patients/CustomerGroup.h"

class CrimeSceneMarker;

class CrimeSceneMarkerCustomerGroup : public CustomerGroup {
public:
    CrimeSceneMarkerCustomerGroup();
    ~CrimeSceneMarkerCustomerGroup() override;

    // --- replaced operations ---
    // The base's step end, then the marker takes clicks again.
    void OnStepDone() override;
    // Ordering marks the marker's request as taken; leaving after that moves
    // the marker on, once.
    void EnterState(const KX::utf8string& state) override;
    // The marker's two-step order while it has one request left; the usual
    // order otherwise.
    void CreateOrder() override;

    // --- added operations ---
    // At a marker whose current request is the heroine's: her tray's products
    // go to the order, and unmatched ones fly to the marker's overhead.
    // Without a table, the usual hand-over and its result; false otherwise.
    virtual bool DeliverAtMarker(Task* task, const KX::utf8string& stepName);
    // DeliverAtMarker only while the heroine's request is current; false.
    virtual bool DeliverForDolven(Task* task);

    // The group's table as a marker; null for any other table or none.
    CrimeSceneMarker* GetMarker() const;

    // --- Lua ---
    class CrimeSceneMarkerCustomerGroupFactory;
    // "CrimeSceneMarkerCustomerGroup" with base "CustomerGroup" and the group's methods.
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // The first step's product names: one entry of the marker's list, the
    // level's last choice updated, or the group's custom order, used once.
    KX::KXVector<KX::utf8string> FirstStepProducts(const KX::utf8string& tableProducts);
};

// Registered under "CrimeSceneMarkerCustomerGroup": a group set up from its description.
class CrimeSceneMarkerCustomerGroup::CrimeSceneMarkerCustomerGroupFactory
    : public KX::FactoryFor<CrimeSceneMarkerCustomerGroup> {};
