/*
 * Creates a station's queue from its description and delays rearranging it. Setup makes the queue
 * and passes on its options, OnLevelInitialized lays out the places, and ScheduleRearrange sets a
 * flag that Tick turns into one Rearrange call after the delay.
 */
#include "source/cm/objects/QueueStation.h"

#include "engine/core/ObjectFactory.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/Queue.h"

QueueStation::QueueStation() { BindLuaClass("QueueStation"); }

QueueStation::~QueueStation() { m_Queue.reset(); }

void QueueStation::Setup(const KX::LuaVar& description) {
    Station::Setup(description);
    // Has to follow the base Setup, which could otherwise put an exit position back.
    m_ExitPos = KX::Pointf(0.0f, 0.0f);
    m_Queue.reset();
    if (!description.IsTable()) return;
    KX::ObjectFactory* factory = KX::ObjectFactory::GetMain();
    const KX::LuaVar queueDesc = description.Get("queueDesc");
    if (factory && queueDesc.IsTable())
        m_Queue = std::dynamic_pointer_cast<Queue>(factory->CreateSharedObjectFromDescription(queueDesc));
    // An object of another class fails the cast and leaves the station without a queue, just like
    // a missing "queueDesc".
    if (!m_Queue) return;
    m_Queue->SetCollapse(IsTrue(description.Get("collapse")));
    m_Queue->SetRearrange(IsTrue(description.Get("rearrange")));
    m_Queue->SetGroupedLines(IsTrue(description.Get("groupedLines")));
    m_Queue->SetOnlyEnterAtBack(IsTrue(description.Get("onlyEnterAtBack")));
}

void QueueStation::Tick(int elapsedMs) {
    if (!m_RearrangePending) return;
    m_RearrangeElapsed += elapsedMs;
    if (m_RearrangeElapsed < m_RearrangeDelay) return;
    // With a delay of 500 and ticks of 200 this is reached at 600, and the extra 100 is dropped.
    // Both fields are reset before rearranging, so a request made meanwhile starts a new wait.
    m_RearrangeElapsed = 0;
    m_RearrangePending = false;
    // Rearranging calls into characters and scripts; the queue stays while it runs.
    const std::shared_ptr<Queue> queue = m_Queue;
    if (queue) queue->Rearrange();
}

void QueueStation::ScheduleRearrange() { m_RearrangePending = true; }

void QueueStation::OnLevelInitialized() {
    if (Queue* queue = GetQueue()) queue->CreatePositions();
}

void QueueStation::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<Station>(state, "QueueStation", "Station");
    using Q = QueueStation;
    KX::LuaClassBinder<QueueStation> bind(state, classTable);
    bind.Getter("queue", [](Q* q) -> KX::LuaObject* { return q->GetQueue(); })
        .Property(
            "queTime", [](Q* q) { return q->m_RearrangeDelay; }, [](Q* q, int ms) { q->m_RearrangeDelay = ms; })
        .Method("onLevelInitialized", [](Q* q) { q->OnLevelInitialized(); });
}
