#pragma once
// Queue: the waiting places in front of a queue station, grouped into lines
// (index 0 of a line is its front). It answers which free place a newcomer
// takes, whether a place counts as the front, and counts; on request it
// reassigns waiting characters: closing gaps in a line, moving a whole line
// forward into one that emptied, and shifting characters from a long line
// into a short one, by the four options its station sets. It never moves a
// character itself: characters walk to the places they are assigned.

#include <cstdint>
#include <memory>

#include "engine/core/BaseObject.h"
#include "engine/core/KXVector.h"
#include "engine/core/SharedFactory.h"
#include "engine/script/LuaObject.h"

class Character;
class QueuePosition;

class Queue : public KX::BaseObject, public KX::LuaObject {
public:
    using PositionPtr = std::shared_ptr<QueuePosition>;
    using Line = KX::KXVector<PositionPtr>;

    Queue();
    ~Queue() override;

    // Keeps the description's "positions" for CreatePositions.
    void Setup(const KX::LuaVar& description) override;
    // Lays out the lines once, when the level's objects exist.
    void CreatePositions();
    // The place a newcomer should take; empty when none is free.
    PositionPtr FindFreePosition();
    // Closing gaps, advancing grouped lines, balancing lines, each by its option.
    void Rearrange();
    bool IsAtFront(const QueuePosition* position) const;

    int32_t GetLineOf(const QueuePosition* position) const;
    int32_t GetIndexInLineOf(const QueuePosition* position) const;
    bool Contains(const QueuePosition* position) const { return GetLineOf(position) >= 0; }
    int32_t GetLineCount() const { return m_Lines.Count(); }
    int32_t GetPositionCount() const;
    int32_t GetFreePositionCount() const;
    bool IsEmpty() const { return GetFreePositionCount() == GetPositionCount(); }
    bool IsLineEmpty(int32_t line) const;
    void ClearLine(int32_t line);
    // The characters of all taken places, line 0 first, each line front to back.
    KX::LuaVar GetCharacters() const;
    // Exchanges the two places' characters; one alone simply moves.
    void SwapOccupants(QueuePosition* a, QueuePosition* b);

    const KX::KXVector<Line>& GetLines() const { return m_Lines; }
    void SetCollapse(bool collapse) { m_Collapse = collapse; }
    void SetRearrange(bool rearrange) { m_Rearrange = rearrange; }
    void SetGroupedLines(bool grouped) { m_GroupedLines = grouped; }
    void SetOnlyEnterAtBack(bool onlyAtBack) { m_OnlyEnterAtBack = onlyAtBack; }

    class QueueFactory;
    // "Queue" with base "LuaObject".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    PositionPtr FindFreePositionInShortestLine() const;
    PositionPtr FindFrontmostFreePosition() const;
    void CollapseLines();
    void AdvanceGroupedLines();
    void BalanceLines();

    KX::KXVector<Line> m_Lines;
    bool m_Collapse = false;
    bool m_Rearrange = false;
    bool m_GroupedLines = false;
    bool m_OnlyEnterAtBack = false;
};

class Queue::QueueFactory : public KX::SharedFactoryFor<Queue> {};
