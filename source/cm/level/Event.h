#pragma once
// Event: the level script's event object. The level builds it from its
// description's "eventDesc" and ticks it while the level clock runs; the
// script's hooks are the fields of its table, and the class's defaults do
// nothing. Besides passing on ticks, mouse moves and clicks it watches for
// an idle player: from a share of the level time on, it asks the script's
// "getProgress" every tick and warns through "onInactivity" while the
// progress stays low, until the warning is taken.

#include "engine/core/BaseObject.h"
#include "engine/core/SharedFactory.h"
#include "engine/script/LuaObject.h"

class Object;

class Event : public KX::BaseObject, public KX::LuaObject {
public:
    Event();
    ~Event() override;

    void Setup(const KX::LuaVar& description) override;

    void SetupChallenge();
    // Whether the script's "onMouseMoved" took the move.
    bool OnMouseMoved(float x, float y, bool leftButtonHeld);
    void Tick(int elapsedMs);
    // The class's default "onClick": the event never takes a click itself.
    bool OnClick(Object* object);

    float GetInactivityWarningFraction() const { return m_InactivityWarningFraction; }
    float GetInactivityWarningProgress() const { return m_InactivityWarningProgress; }

    class EventFactory;
    // "Event" with base "LuaObject".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // Below 0 the watch is off, for good once a warning was taken.
    float m_InactivityWarningFraction = -1.0f;
    float m_InactivityWarningProgress = 0.0f;
};

class Event::EventFactory : public KX::SharedFactoryFor<Event> {};
