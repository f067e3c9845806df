#pragma once
// Table: a seat for one customer group.

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "source/cm/Object.h"
#include "source/game/CustomerGroup.h"

class Table : public Object {
public:
    Table() = default;
    ~Table() override = default;

    const KX::utf8string& GetTableName() const { return m_TableName; }
    void SetTableName(const KX::utf8string& name) { m_TableName = name; }
    const KX::WeakPtr<CustomerGroup>& GetSeatedGroup() const { return m_SeatedGroup; }
    void SetSeatedGroup(CustomerGroup* group) { m_SeatedGroup = group; }
    // Set by the upgrade shop on a table it upgraded.
    bool IsUpgradeMarked() const { return m_UpgradeMark; }
    void SetUpgradeMark(bool marked) { m_UpgradeMark = marked; }
    // 3: left dirty by its group.
    int GetTableState() const { return m_TableState; }
    void SetTableState(int state) { m_TableState = state; }
    // The child that holds the plates, made when a character sits down.
    void CreatePlatesNode() {}
    // The seated characters' top parts drawn above everything else of the table.
    void BringTopPartsToFront() {}

private:
    KX::utf8string m_TableName;
    KX::WeakPtr<CustomerGroup> m_SeatedGroup;
    bool m_UpgradeMark = false;
    int m_TableState = 0;
};
