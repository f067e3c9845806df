#pragma once
// Chair: the seat of one patient, belonging to a table.

#include <cstdint>

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "source/cm/Station.h"
#include "source/game/Table.h"

class Chair : public Station {
public:
    Chair() = default;
    ~Chair() override = default;

    // 0 up, 1 down, 2 left, 3 right: the way a seated character faces.
    int32_t GetDirection() const { return m_Direction; }
    void SetDirection(int32_t direction) override { m_Direction = direction; }
    const KX::utf8string& GetSitAnimation() const { return m_SitAnimation; }
    void SetSitAnimation(const KX::utf8string& name) { m_SitAnimation = name; }
    // Null when no table linked the chair, or the table is gone.
    Table* GetLinkedTable() const { return m_Table.Lock().Get(); }
    void SetLinkedTable(Table* table) { m_Table = table; }
    void StandUp() {}

private:
    int32_t m_Direction = 3;
    KX::utf8string m_SitAnimation = KX::utf8string("sit_idle_right");
    KX::WeakPtr<Table> m_Table;
};
