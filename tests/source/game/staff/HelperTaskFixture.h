#pragma once
// What the helper task tests share: the table fixture's level controller
// with its task system, and tasks made by class name from a description and
// handed to an actor, kept alive for the test.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectFactory.h"
#include "source/cm/actors/Actor.h"
#include "source/cm/actors/Task.h"
#include "source/cm/actors/TaskSystem.h"
#include "tests/source/game/places/TableTestSupport.h"

namespace HelperTaskTest {

class HelperTaskFixture : public TableTest::SeatFixture {
protected:
    explicit HelperTaskFixture(const std::string& commandScript = ProductTest::kScriptWithInput)
        : TableTest::SeatFixture(commandScript) {
        shift->CreateTaskSystem();
        system = shift->GetTaskSystem();
    }
    ~HelperTaskFixture() override { tasks.clear(); }

    // The task of that class made from the description (Lua table text
    // without the class), handed to the actor when one is given.
    template <class T>
    std::shared_ptr<T> Make(const char* cls, const std::string& description, Actor* actor = nullptr) {
        KX::LuaVar table = world.Run("return " + description);
        table["class"] = cls;
        auto task =
            std::dynamic_pointer_cast<T>(world.App().GetObjectFactory()->CreateSharedObjectFromDescription(table));
        tasks.push_back(task);
        if (task && actor) actor->AddTask(task);
        return task;
    }

    TaskSystem* system = nullptr;
    std::vector<std::shared_ptr<Task>> tasks;
};

}  // namespace HelperTaskTest
