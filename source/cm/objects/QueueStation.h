#pragma once
// QueueStation: a station with a queue of waiting places in front of it. It
// makes its queue from its description and hands it the four arrangement
// options of its own description, lays the places out once the level's
// objects exist, and rearranges the queue a delay after being asked.
//
// Its tick is the delayed rearrangement alone: a plain queue station runs no
// animation, highlight or task update. Kinds that need both call the object's
// tick and this one themselves.

#include <cstdint>
#include <memory>

#include "source/cm/objects/Station.h"

class Queue;

class QueueStation : public Station {
public:
    QueueStation();
    ~QueueStation() override;

    // --- overrides ---
    void Tick(int elapsedMs) override;
    Queue* GetQueue() const override { return m_Queue.get(); }
    // Leaving a queue station never moves the character: the exit position is
    // cleared whatever the description says.
    void Setup(const KX::LuaVar& description) override;

    // --- the queue station's own operations, in their order ---
    // Asking again while one waits does not restart the delay.
    virtual void ScheduleRearrange();
    // Lays the queue's places out; later calls do nothing.
    virtual void OnLevelInitialized();
    // Whether arrivals may come now: a plain queue station is always open; a
    // closed one named "waitzone" holds the level's spawns back.
    virtual bool IsOpen() const { return true; }

    // --- accessors ---
    int32_t GetRearrangeDelay() const { return m_RearrangeDelay; }
    void SetRearrangeDelay(int32_t ms) { m_RearrangeDelay = ms; }
    bool IsRearrangePending() const { return m_RearrangePending; }
    int32_t GetRearrangeElapsed() const { return m_RearrangeElapsed; }

    // --- Lua ---
    class QueueStationFactory;
    // "QueueStation" with base "Station".
    static void RegisterLuaClass(KX::LuaState* state);

protected:
    int32_t m_RearrangeDelay = 500;
    bool m_RearrangePending = false;
    int32_t m_RearrangeElapsed = 0;
    std::shared_ptr<Queue> m_Queue;
};

// Registered under "QueueStation": a queue station set up from the description, then laid out.
class QueueStation::QueueStationFactory : public KX::FactoryFor<QueueStation> {};
