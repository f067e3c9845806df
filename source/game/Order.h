#pragma once
// Order: what a customer asked for, as a list of steps; each step expects a
// number of items.

#include <memory>

#include "engine/core/BaseObject.h"
#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/script/LuaObject.h"
#include "source/game/OrderBalloon.h"

class Order : public KX::BaseObject, public KX::LuaObject {
public:
    struct Step {
        int expectedCount = 0;
    };

    Order() { BindLuaClass("Order"); }
    ~Order() override = default;

    // A step per entry of the description's list "steps" ({count = n}).
    void Setup(const KX::LuaVar& description) override {
        KX::LuaObject::Setup(description);
        const KX::LuaVar steps = description.IsTable() ? description.Get("steps") : KX::LuaVar();
        for (int i = 1; steps.IsTable() && i <= steps.GetLength(); ++i) {
            int count = 0;
            steps.Get(i).TryGetInt(KX::utf8string("count"), count);
            m_Steps.PushBack(Step{count});
        }
    }

    void AddStep() { m_Steps.PushBack(Step()); }
    int GetCurrentStepIndex() const { return m_CurrentStep; }
    int GetStepCount() const { return m_Steps.Count(); }
    void SetCurrentStepIndex(int index) { m_CurrentStep = index; }
    Step* GetStep(int index) { return index >= 0 && index < m_Steps.Count() ? &m_Steps[index] : nullptr; }
    KX::SmartPtr<OrderBalloon> CreateBalloon(int horizontalSlotCount, int maxSlotCount, bool /*animated*/) {
        return KX::SmartPtr<OrderBalloon>(new OrderBalloon(horizontalSlotCount, maxSlotCount));
    }

private:
    KX::KXVector<Step> m_Steps;
    int m_CurrentStep = 0;
};
