#pragma once
// What the view task tests share: a started game with a real window whose
// unit size a test sets, the level controller (current, with its twelve
// layers and a task system) and a character that runs the tasks. The window
// shares the display with the tests that click, so it waits for its turn
// before the game opens it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectFactory.h"
#include "engine/framework/GameWindowAbstract.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/Task.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/game/shift/level/MazLevel.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"
#include "tests/support/DisplayTurn.h"

namespace ViewTaskTest {

inline const std::string kWindowedScript =
    std::string(GameTest::kHeadlessScript) +
    "{ name = 'GameWindow', width = 256, height = 192, unitWidth = 1024, unitHeight = 768 },\n";

struct DisplayTurnFirst {
    KX::Test::DisplayTurn turn;
};

class ViewTaskFixture : private DisplayTurnFirst, public CmTest::ObjectFixture {
protected:
    ViewTaskFixture() : CmTest::ObjectFixture("Level", kWindowedScript) {
        shift = new MazLevel();
        Adopt(shift);
        shift->CreateTaskSystem();
        actor = dynamic_cast<Character*>(Add("{ class = 'Character', name = 'director' }"));
    }
    ~ViewTaskFixture() override { tasks.clear(); }

    KX::GameWindowAbstract* Window() { return world.App().GetGameWindow().get(); }
    void SetWindow(float width, float height) { Window()->SetUnitSize(width, height); }

    // The task of that class made from the description (Lua table text
    // without the class) and handed to the director.
    template <class T>
    std::shared_ptr<T> Make(const char* cls, const std::string& description) {
        KX::LuaVar table = world.Run("return " + description);
        table["class"] = cls;
        auto task =
            std::dynamic_pointer_cast<T>(world.App().GetObjectFactory()->CreateSharedObjectFromDescription(table));
        tasks.push_back(task);
        if (task && actor) actor->AddTask(task);
        return task;
    }
    // Updates the director's tasks in steps of ms, count times.
    void Run(int ms, int count = 1) {
        for (int i = 0; i < count; ++i) actor->UpdateTasks(ms);
    }

    MazLevel* shift = nullptr;
    Character* actor = nullptr;
    std::vector<std::shared_ptr<Task>> tasks;
};

}  // namespace ViewTaskTest
