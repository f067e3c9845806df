#pragma once
// LuaTask: a task whose steps are functions of its own Lua table: start,
// update, finish, click, skip, getWorkTarget and getMouseOverObject. Each
// step looks its function up anew, so scripts may replace them at any time.
// Its cancel step is the plain task's: cancelling calls no script function.

#include "source/cm/actors/Task.h"

class LuaTask : public Task {
public:
    LuaTask();
    ~LuaTask() override;

    bool OnStart() override;
    bool OnUpdate(int ms) override;
    void OnFinish() override;
    bool OnClick(float x, float y) override;
    bool OnSkip() override;
    Target GetWorkTarget() override;
    KX::SmartPtr<KX::GameNode> GetMouseOverObject() override;

    // The task's setup, then the step functions of the description (a string
    // is compiled as an expression).
    void Setup(const KX::LuaVar& description) override;

    const KX::utf8string& GetAnimName() const { return m_AnimName; }
    void SetAnimName(const KX::utf8string& name) { m_AnimName = name; }

    class LuaTaskFactory;
    // "LuaTask" with base "Task".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // The function under the key, or nil when the key holds nothing true.
    KX::LuaVar StepFunction(const char* key) const;
    // Calls the step when present: nothing (or nil) back counts as yes.
    bool AskDefaultingToYes(const char* key);

    KX::utf8string m_AnimName;
};

class LuaTask::LuaTaskFactory : public KX::SharedFactoryFor<LuaTask> {};
