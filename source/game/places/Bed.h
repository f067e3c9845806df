#pragma once
// Bed: a table at which one patient lies. Turning dirty is announced to the
// level and to the bed's own script and shows the bed's own overhead; the
// bed is cleaned only while its patient waits for it, and a patient who
// waits to order keeps it occupied when it is reset.

#include <cstdint>

#include "engine/core/RefCount.h"
#include "source/game/places/Table.h"

class Bed : public Table {
public:
    Bed();
    ~Bed() override;

    // --- replaced operations ---
    // Dirty never cleans itself here and shows "dirtyBusyImage".
    void SetTableState(int32_t state) override;
    // Occupied while the group waits for the cleaning to order, else empty.
    void ResetTableState() override;
    // Only a dirty bed whose group waits for the cleaning.
    bool NeedsCleaning() override;

    // The level object that shows the patient lying here; null when unset or gone.
    Object* GetFakeCustomer() const { return m_FakeCustomer.Lock().Get(); }
    void SetFakeCustomer(Object* object) { m_FakeCustomer = object; }
    // On a dirty bed: the "exclamation" overhead in place of the one shown;
    // false, changing nothing, on any other.
    bool ShowDirtyExclamation();

    // --- Lua ---
    class BedFactory;
    // "Bed" with base "Table".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // Moves the overhead to the bed's "dirtyPosition" when it has one.
    void PlaceOverheadAtDirtyPosition();

    // Weak: the figure belongs to the level.
    KX::WeakPtr<Object> m_FakeCustomer;
};

// Registered under "Bed": a bed set up from the description, then laid out.
class Bed::BedFactory : public KX::FactoryFor<Bed> {};
