#pragma once
// Removal: the pulling minigame. The objects (splinters) come out one after
// another in the description's order, each along the way its animated arrow
// shows: the player presses just behind the current object, inside a band
// along its axis, and drags past a line beyond it. Pulling out the last one
// wins; the frame's time running out loses. The variation picked for the
// difficulty decides the objects, their order and their directions.

#include <cstdint>

#include "engine/core/KXVector.h"
#include "engine/math/Point_t.h"
#include "source/cm/level/Timer.h"
#include "source/minigames/HostedMinigame.h"

class Removal : public HostedMinigame {
public:
    static constexpr int kHorizontal = 0;
    static constexpr int kVertical = 1;

    Removal();
    ~Removal() override;

    // The game for the frame, of a variation of that difficulty; empty when
    // the table has no variation. A description that cannot be played still
    // makes one, marked for the frame to end as failed.
    static KX::SmartPtr<Removal> Create(MinigameDialog* host, const KX::utf8string& difficulty);

    void Tick(int elapsedMs) override;
    bool OnMouseLeftDown(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftUp(const KX::MouseMessageData& mouse) override;

    int GetTaskCount() const { return m_TaskCount; }
    int GetRemoved() const { return m_Removed; }
    int GetCurrent() const { return m_Current; }
    bool IsDragging() const { return m_Dragging; }
    KX::Sprite* GetItem(int index) const;
    KX::Sprite* GetArrow() const { return m_Arrow.Get(); }

    class RemovalFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void Build();
    void BuildShapes();
    // The arrow over object `index`; hidden past the last one.
    void PlaceArrow(int index);
    void EndDrag();
    // Whether a press at the point may start pulling the current object.
    bool IsBehindCurrent(const KX::Pointf& at) const;
    bool IsInBand(const KX::Pointf& at) const;
    bool IsPastPullLine(const KX::Pointf& at) const;
    void PullOutCurrent();

    KX::LuaVar m_Table;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_Items;
    KX::KXVector<int32_t> m_Directions;
    KX::KXVector<uint8_t> m_Flipped;
    KX::SmartPtr<KX::Sprite> m_Arrow;
    int32_t m_TaskCount = 0;
    int32_t m_Removed = 0;
    int32_t m_Current = 0;
    int32_t m_Band = 0;
    int32_t m_PullDistance = 0;
    int32_t m_IdleMs = 5000;
    int32_t m_ArrowFrameMs = 250;
    bool m_Debug = false;
    Timer m_DragTimer{0, 0, true};
    Timer m_ArrowTimer{0, 0, true};
    bool m_Dragging = false;
    KX::Pointf m_Pointer{0.0f, 0.0f};
    int32_t m_PressCount = 0;
};

// Registered under "Removal".
class Removal::RemovalFactory : public KX::FactoryFor<Removal> {};
