#pragma once
// CrimeSceneMarkerQueue: the table queue that sends crime-scene patients to
// the markers. A patient waits while its marker serves the heroine's own
// request.

#include "source/game/places/TableQueue.h"

class CrimeSceneMarkerQueue : public TableQueue {
public:
    CrimeSceneMarkerQueue();
    ~CrimeSceneMarkerQueue() override;

    // A good enough mood, an empty marker and no heroine's request there.
    bool CanSeatCustomer(Customer* customer) override;

    // --- Lua ---
    class CrimeSceneMarkerQueueFactory;
    // "CrimeSceneMarkerQueue" with base "TableQueue".
    static void RegisterLuaClass(KX::LuaState* state);
};

class CrimeSceneMarkerQueue::CrimeSceneMarkerQueueFactory : public KX::FactoryFor<CrimeSceneMarkerQueue> {};
