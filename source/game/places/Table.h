#pragma once
// Table: the place where one patient group sits during its visit. It owns
// the chairs whose names continue its own (T_chair1, T_chair2, ...), shows
// plates in front of the seated patients while they eat, and runs through
// its states (empty, occupied, busy, dirty and back) with the look, work
// position and script hook of each. A click on it sends the group the player
// picked to sit here.

#include <cstdint>

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/math/Point_t.h"
#include "source/cm/objects/Object.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/TableState.h"

namespace KX {
class Sprite;
}

class Chair;
class Character;

class Table : public Object {
public:
    Table();
    ~Table() override;

    // --- replaced operations ---
    // Seated patients fade their highlight with the table's.
    void Tick(int elapsedMs) override;
    // A point on a patient who has a chair to itself is a point on the table.
    bool DefaultIsInside(float x, float y) override;
    bool OnClick() override;
    void SetMouseState(int32_t state) override;

    // --- the table's own operations, in their order ---
    // Collects the chairs, the decorations and the level's data for this table.
    virtual void OnLevelInitialized();
    // A change of state with its plates, work position, overhead and hook.
    virtual void SetTableState(int32_t state);
    virtual bool AllowsWork(Character* character);
    virtual void ResetTableState();
    virtual void UpdateCustomerHighlight();
    virtual bool NeedsCleaning();
    virtual void UpdatePlates(int32_t state);
    virtual void PlayPlaceAnimation();
    virtual void PlayLeaveAnimation();
    virtual void PlayLeaveWithTableAnimation();

    // --- chairs and group ---
    // The chair named after the table with the number index + 1; null when
    // the table has none of that name.
    Chair* GetChair(int32_t index) const;
    // The first chair, in chair order, that the character occupies.
    Chair* GetChairOf(Character* character) const;
    const KX::KXVector<KX::SmartPtr<Chair>>& GetChairs() const { return m_Chairs; }
    // Null once the group is gone.
    CustomerGroup* GetCustomerGroup() const { return m_Group.Lock().Get(); }
    void SetGroup(CustomerGroup* group) { m_Group = group; }
    void StandUpCustomers();
    // A coin jumps out of the table with the text of its sound beside it;
    // the parameters are the scripts' (origX, origY, duration, height,
    // useTail, coinSound). The table itself does not change.
    void DoCoinAnimation(const KX::LuaVar& parameters);
    // The child that holds the plates, made once.
    void CreatePlatesNode();
    // Seated patients' top parts go last among the children, above the plates.
    void BringTopPartsToFront();
    KX::GameNode* GetPlatesNode() const { return m_PlatesNode.Get(); }
    const KX::KXVector<KX::SmartPtr<KX::Sprite>>& GetPlates() const { return m_Plates; }

    // --- accessors ---
    int32_t GetTableState() const { return m_TableState; }
    bool IsReserved() const { return m_Reserved; }
    void SetReserved(bool reserved) { m_Reserved = reserved; }
    const KX::utf8string& GetPlace() const { return m_Place; }
    bool GetSkipThink() const { return m_SkipThink; }
    int32_t GetMinGroupSize() const { return m_MinGroupSize; }
    // The tests a table passes for any group of that size before its place
    // and state count: in play, free of groups, room for every member (gone
    // ones count) and no more chairs' worth of minimum than members.
    bool TakesGroupOf(int32_t size) const {
        return IsUsedInGameplay() && !GetCustomerGroup() && size >= m_MinGroupSize && size <= GetChairs().Count();
    }
    bool HasCustomOrder() const { return m_HasCustomOrder; }
    const KX::utf8string& GetCustomOrderProducts() const { return m_CustomOrderProducts; }
    const KX::utf8string& GetOnUseTableName() const { return m_OnUseTableName; }
    const KX::utf8string& GetOnLeaveTableName() const { return m_OnLeaveTableName; }
    const KX::Pointf& GetCleanPosition() const { return m_CleanPosition; }
    const KX::Pointf& GetEntertainPosition() const { return m_EntertainPosition; }
    const KX::Pointf& GetSparklePosition() const { return m_SparklePosition; }
    int32_t GetCleanDirection() const { return m_CleanDirection; }
    const KX::utf8string& GetCleanAnimation() const { return m_CleanAnimation; }
    // The level data's "tableName", which the upgrade shop groups tables by.
    const KX::utf8string& GetTableName() const { return m_TableName; }
    void SetTableName(const KX::utf8string& name) { m_TableName = name; }

    // --- work at the table (TableWork.cpp) ---
    // What a work task does here follows its worker and the table: the
    // level's entertainer entertains the seated group, an allowed worker
    // cleans a dirty table, and anyone else serves the group.
    bool OnWorkStart(WorkTask* task) override;
    void OnWorkFinish(WorkTask* task) override;
    // A cut-short cleaning leaves the table dirty.
    void OnWorkCancel(WorkTask* task) override;
    // A cleaning ran its course: the table is empty again.
    virtual void OnWorkDone(Task* task);

    // --- Lua ---
    class TableFactory;
    // "Table" with base "Object".
    static void RegisterLuaClass(KX::LuaState* state);

protected:
    // Stores the state alone, for a seat that announces its changes its own way.
    void StoreTableState(int32_t state) { m_TableState = state; }

private:
    // The chairs T_chair1, T_chair2, ... up to the first missing number,
    // sorted by world floor, then by name.
    void CollectChairs();
    void MoveDecorations();
    void ReadLevelDescription();
    // The plate of one chair; null when the level's script wants none.
    KX::SmartPtr<KX::Sprite> MakePlate(Chair* chair);
    void DropPlates();
    // The overhead and work position of a table that became dirty.
    void ShowDirty();
    void PlayAnimationOnAnimatedObject(int32_t id);
    // The level script's fireTrigger with the name and this table.
    void FireLevelTrigger(const char* name);
    // --- work at the table ---
    bool StartEntertaining(WorkTask* task, Character* entertainer);
    bool StartCleaning(WorkTask* task, Character* worker);
    bool StartServing(WorkTask* task, CustomerGroup* group);
    bool MayClean(Character* worker);

    bool m_Reserved = false;
    KX::utf8string m_OnLeaveTableName;
    KX::utf8string m_OnUseTableName;
    KX::utf8string m_WorkCharacterName;
    KX::Pointf m_SavedWorkPosition{0.0f, 0.0f};
    int32_t m_CleanDirection = 0;
    bool m_HasCustomOrder = false;
    KX::utf8string m_CustomOrderProducts;
    KX::utf8string m_OtherObjectClick;
    KX::utf8string m_TimerObject;
    KX::utf8string m_AnimatedObject;
    KX::utf8string m_TestTableName;
    // 0 plays nothing on the animated object.
    int32_t m_OnPlaceAnimationId = 0;
    int32_t m_OnLeaveAnimationId = 0;
    int32_t m_OnLeaveWithTableAnimationId = 0;
    KX::WeakPtr<CustomerGroup> m_Group;
    int32_t m_TableState = TableState::Empty;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_Plates;
    KX::KXVector<KX::SmartPtr<Chair>> m_Chairs;
    KX::utf8string m_CleanAnimation{"clean"};
    KX::Pointf m_CleanPosition{0.0f, 0.0f};
    KX::Pointf m_EntertainPosition{0.0f, 0.0f};
    KX::Pointf m_SparklePosition{0.0f, 0.0f};
    KX::Pointf m_CorraPos{0.0f, 0.0f};
    KX::utf8string m_Place{"table"};
    bool m_SkipThink = false;
    bool m_AutoClean = false;
    bool m_NoPlates = false;
    int32_t m_MinGroupSize = 1;
    bool m_HighlightCustomers = false;
    KX::SmartPtr<KX::GameNode> m_PlatesNode;
    KX::utf8string m_TableName;
};

// Registered under "Table": a table set up from the description, then laid out.
class Table::TableFactory : public KX::FactoryFor<Table> {};
